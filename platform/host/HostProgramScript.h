#pragma once

#include "HostPageCall.h"
#include "HostProperty.h"

#include <windows.h>

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The stand-in host runs its program files (".gd") as scripts: the file of the program's name
// holds, one per line, what the program gives back when it runs and what a property page does
// with its bag (README.md, "Program files"):
//
//   output INDEX = NUMBER       the program's numeric output INDEX after Run
//   set KEY TYPE VALUE          a page writes the property (types as in the project file)
//   confirm yes|no              whether the user confirms the page (yes when not given)
//   call NAME [ARG ...] ...     the page calls one of the module's exported page functions
//   initcmd ...                 the page edits its list of init commands (HostPageCall.h)
//
// Blank lines and lines starting with '#' are skipped.
struct HostProgramScript {
    std::map<ULONG, ULONG> outputs;
    // In the order of the file; every edit is written with the persist flag.
    std::vector<std::pair<std::wstring, HostProperty>> edits;
    bool confirmed = true;
    // The calls and init-command edits, in the order of the file, run while the page is shown.
    std::vector<HostPageAction> actions;
    // The file's name as errors name it.
    std::wstring name;
};

// A script file that breaks the format.
inline constexpr HRESULT kHostInvalidProgramFile = HRESULT_FROM_WIN32(ERROR_BAD_FORMAT);

// Reads a script from its UTF-8 bytes (a byte-order mark is skipped). kHostInvalidProgramFile,
// with one line "NAME:LINE: what is wrong" in error and script untouched, for a line that breaks
// the format, an output index or the confirmation given twice. Throws std::bad_alloc.
HRESULT ParseProgramScript(std::string_view bytes, const std::wstring& name, HostProgramScript& script,
                           std::wstring& error);
// Reads the script file at the path: the system's failure for a file that cannot be read
// (a missing file: 0x80070002, a missing folder: 0x80070003), with error naming the file.
// Throws std::bad_alloc.
HRESULT LoadProgramScript(const std::wstring& path, HostProgramScript& script, std::wstring& error);
