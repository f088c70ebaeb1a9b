#pragma once

#include "qx/kfe/StringBase.h"

// Path arithmetic on Windows paths with "\" as the only separator. A drive is one or two
// letters (of the process default locale) followed by ":".
namespace qx::kfe::osdep {

// True for "\\..." and for a drive followed by "\"; false for the empty path, a bare drive,
// a drive-relative path such as C:x and a path that starts with a single "\".
bool IsAbsolutePath(const StringBase<wchar_t>& path);
bool IsAbsolutePath(const StringBase<char>& path);

// name when it is absolute or dir is empty, else dir and name with one "\" between them
// unless dir already ends with one.
StringBase<wchar_t> CombinePath(const StringBase<wchar_t>& dir, const StringBase<wchar_t>& name);
StringBase<char> CombinePathA(const StringBase<char>& dir, const StringBase<char>& name);

// The units after the last "\", all of the path when it has none, and the empty text for a
// bare drive.
StringBase<wchar_t> GetFileNamePart(const StringBase<wchar_t>& path);

// The path without its last part and the separators before it; a root keeps its separator
// (C:\file gives C:\, \\server gives \\), and a path that is only a root, a drive or
// separators comes back whole. A name without separators gives the empty text.
StringBase<wchar_t> GetDirectoryPart(const StringBase<wchar_t>& path);

// Appends "\" unless the path ends with one. An empty path throws exception::InvalidArgument.
void AddTrailingSeparator(StringBase<wchar_t>& path);

// Throws WinError when the system cannot tell.
StringBase<wchar_t> GetCurrentDirectoryPath();

// The current directory for "." (any case), else the path taken in the current directory.
StringBase<wchar_t> GetAbsolutePath(const StringBase<wchar_t>& path);

} // namespace qx::kfe::osdep
