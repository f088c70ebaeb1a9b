/*
 * Splits and joins Windows paths as text, with the backslash as the only separator; the system is
 * asked for nothing but the current directory. DriveLength supports both the absolute test and the
 * splitting, and Combine uses that test to decide whether the directory matters. Inner "." and
 * ".." parts are left as they stand.
 */
#include "qx/kfe/osdep/Path.h"

#include "qx/kfe/DefaultLocale.h"
#include "qx/kfe/Throw.h"
#include "qx/kfe/osdep/WinError.h"

#include <locale>
#include <vector>
#include <windows.h>

namespace qx::kfe::osdep {

namespace {

template <typename T>
constexpr T kSeparator = static_cast<T>('\\');

template <typename T>
bool IsLetter(T unit) {
    // The default locale decides what a letter is, so drive detection depends on it.
    return std::use_facet<std::ctype<T>>(GetDefaultLocale()).is(std::ctype_base::alpha, unit);
}

// Units of a leading drive ("X:" or "XY:"), 0 when the path starts with none.
template <typename T>
std::uint32_t DriveLength(const StringBase<T>& path) {
    const std::uint32_t length = path.Length();
    const T* units = path.c_str();
    if (length >= 2 && IsLetter(units[0])) {
        if (units[1] == static_cast<T>(':')) {
            return 2;
        }
        if (length >= 3 && IsLetter(units[1]) && units[2] == static_cast<T>(':')) {
            return 3;
        }
    }
    return 0;
}

template <typename T>
bool IsAbsolute(const StringBase<T>& path) {
    const T* units = path.c_str();
    if (path.Length() >= 2 && units[0] == kSeparator<T> && units[1] == kSeparator<T>) {
        return true;
    }
    const std::uint32_t drive = DriveLength(path);
    // A drive alone is not enough: "C:\a" is absolute, while "C:" and "C:a" are not.
    return drive != 0 && path.Length() > drive && units[drive] == kSeparator<T>;
}

template <typename T>
StringBase<T> Combine(const StringBase<T>& dir, const StringBase<T>& name) {
    // An absolute name replaces the directory altogether. An empty name is still joined, which
    // leaves the directory ending in a separator.
    if (dir.IsEmpty() || IsAbsolute(name)) {
        return name;
    }
    if (*dir.At(dir.Length() - 1) == kSeparator<T>) {
        return dir + name;
    }
    StringBase<T> combined = dir + kSeparator<T>;
    combined.Append(name);
    return combined;
}

} // namespace

bool IsAbsolutePath(const StringBase<wchar_t>& path) {
    return IsAbsolute(path);
}

bool IsAbsolutePath(const StringBase<char>& path) {
    return IsAbsolute(path);
}

StringBase<wchar_t> CombinePath(const StringBase<wchar_t>& dir, const StringBase<wchar_t>& name) {
    return Combine(dir, name);
}

StringBase<char> CombinePathA(const StringBase<char>& dir, const StringBase<char>& name) {
    return Combine(dir, name);
}

StringBase<wchar_t> GetFileNamePart(const StringBase<wchar_t>& path) {
    // A bare drive holds no separator, so without this test "C:" would come back as a file name.
    if (path.Length() != 0 && DriveLength(path) == path.Length()) {
        return StringBase<wchar_t>();
    }
    const auto separator = path.RFind(kSeparator<wchar_t>);
    if (separator == StringBase<wchar_t>::npos) {
        return path;
    }
    return path.Substr(separator + 1);
}

StringBase<wchar_t> GetDirectoryPart(const StringBase<wchar_t>& path) {
    using Size = StringBase<wchar_t>::size_type;
    const Size restStart = DriveLength(path);
    const Size length = path.Length();
    const wchar_t* units = path.c_str();

    // The length serves as the "not found" mark, since a separator's index is at most length - 1.
    // The search stops at the drive's end.
    Size last = length;
    for (Size i = length; i > restStart; --i) {
        if (units[i - 1] == kSeparator<wchar_t>) {
            last = i - 1;
            break;
        }
    }
    if (last == length) {
        // No separator after the drive: a bare drive (or nothing) stays, a name has no directory.
        return restStart == length ? path : StringBase<wchar_t>();
    }

    bool onlySeparators = true;
    for (Size i = restStart; i < length; ++i) {
        if (units[i] != kSeparator<wchar_t>) {
            onlySeparators = false;
            break;
        }
    }
    // A root such as "C:\" is its own directory and keeps its separators.
    if (onlySeparators) {
        return path;
    }

    // Steps back over a run of separators so that none is left at the end: in "C:\a\\b" last is 5
    // and runStart becomes 4, which gives "C:\a".
    Size runStart = last;
    while (runStart > restStart && units[runStart - 1] == kSeparator<wchar_t>) {
        --runStart;
    }
    if (runStart == restStart) {
        // The run is the root's own separator (C:\file, \file, \\server).
        return path.Substr(0, last + 1);
    }
    return path.Substr(0, runStart);
}

void AddTrailingSeparator(StringBase<wchar_t>& path) {
    // A separator added to an empty path would turn it into the root.
    if (path.IsEmpty()) {
        QX_THROW(exception::InvalidArgument());
    }
    if (*path.At(path.Length() - 1) != kSeparator<wchar_t>) {
        path.Append(1, kSeparator<wchar_t>);
    }
}

StringBase<wchar_t> GetCurrentDirectoryPath() {
    // MAX_PATH + 1 covers every ordinary path; a longer one is read again with the room the
    // system asks for instead of being cut.
    std::vector<wchar_t> buffer(MAX_PATH + 1);
    for (;;) {
        const DWORD written = ::GetCurrentDirectoryW(static_cast<DWORD>(buffer.size()), buffer.data());
        if (written == 0) {
            QX_THROW(WinError());
        }
        if (written < buffer.size()) {
            return StringBase<wchar_t>(buffer.data(), written);
        }
        // When the buffer is too small, the system returns the size it needs including the NUL.
        // The loop asks again because the directory can change between the two calls.
        buffer.resize(written);
    }
}

StringBase<wchar_t> GetAbsolutePath(const StringBase<wchar_t>& path) {
    // Joined like any other name, "." would stay as a last part of the result.
    if (path == L".") {
        return GetCurrentDirectoryPath();
    }
    // The current directory is read even when the path is already absolute and replaces it, so
    // WinError can be thrown in that case too.
    return CombinePath(GetCurrentDirectoryPath(), path);
}

} // namespace qx::kfe::osdep
