#pragma once

#include "qx/kfe/StringBase.h"

#include <cstdint>

namespace qx::kfe::osdep {

// True when an absolute path names a reparse point whose tag is IO_REPARSE_TAG_SYMLINK; false
// for a relative path, a missing object and any other reparse point (a mount point, or a Unix
// symbolic link that Wine shows as a reparse point without a tag).
bool IsSymbolicLink(const StringBase<wchar_t>& path);

// The print name stored in a symbolic link, as the link holds it (possibly relative).
// Throws exception::NotImplemented when the system has no symbolic links (no
// CreateSymbolicLinkW), exception::InvalidArgument when the path is no symbolic link, and
// WinError when the link cannot be opened or read, or its data does not hold the print name
// it describes (ERROR_INVALID_REPARSE_DATA).
StringBase<wchar_t> ReadSymbolicLink(const StringBase<wchar_t>& path);

// The print name of symbolic-link reparse data as FSCTL_GET_REPARSE_POINT returns it, bytes
// being the count it reported. Offset and length are taken in whole units. Throws WinError
// (ERROR_INVALID_REPARSE_DATA) when the data is shorter than its fixed part or the name lies
// beyond the bytes returned.
StringBase<wchar_t> GetSymbolicLinkPrintName(const std::uint8_t* data, std::uint32_t bytes);

} // namespace qx::kfe::osdep
