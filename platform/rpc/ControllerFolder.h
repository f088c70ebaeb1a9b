// Where the simulated controllers live: one description file per address, "<address>.xml",
// in the folder that the environment variable QXECATRPC_CONTROLLER_DIR names. The variable
// is read at every open, so a process (a test, the stand-in host) may set it at any time.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qxecatrpc {

inline constexpr wchar_t kControllerFolderVariable[] = L"QXECATRPC_CONTROLLER_DIR";

// The description file of an address; nothing when the folder is not set or the address
// cannot name a file of its own (empty, or holding anything but letters, digits, '.', '-'
// and '_', or not beginning with a letter or digit), as no server would answer there.
std::optional<std::wstring> ControllerDescriptionPath(std::string_view address);

// The bytes of the file, or why there are none: a file that is not there (or a folder) is a
// server that does not answer; one over the size limit is there but is no description.
struct DescriptionFileBytes {
    enum class Outcome { Read, Unreadable, TooLarge };
    Outcome outcome = Outcome::Unreadable;
    std::string bytes;
};

DescriptionFileBytes ReadDescriptionFile(const std::wstring& path);

} // namespace qxecatrpc
