#pragma once

#include "qx/kfe/StringBase.h"

#include <windows.h>

// Where the process executable and a loaded module lie. Each throws WinError when the system
// cannot give the module's file name.
namespace qx::kfe::osdep {

// The executable's file, absolute.
StringBase<wchar_t> GetExePath();

// The executable's folder, absolute, ending with "\".
StringBase<wchar_t> GetExeDirectory();

// The executable's file name without its last extension (a.b.exe gives a.b).
StringBase<wchar_t> GetExeBaseName();

// The folder of a loaded module's file, absolute, ending with "\".
StringBase<wchar_t> GetModuleDirectory(HMODULE module);

} // namespace qx::kfe::osdep
