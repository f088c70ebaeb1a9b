#include "qx/kfe/osdep/FileTest.h"

#include "qx/kfe/Throw.h"
#include "qx/kfe/osdep/Path.h"
#include "qx/kfe/osdep/SymbolicLink.h"

#include <windows.h>

namespace qx::kfe::osdep {

namespace {

// Windows stops resolving a name after this many reparse points, so a longer chain could not
// be opened anyway.
constexpr unsigned kMaxLinksFollowed = 63;

} // namespace

bool IsFile(const StringBase<wchar_t>& path) {
    if (!IsAbsolutePath(path)) {
        QX_THROW(exception::InvalidArgument());
    }
    StringBase<wchar_t> current(path);
    for (unsigned followed = 0; IsSymbolicLink(current); ++followed) {
        if (followed == kMaxLinksFollowed) {
            return false;
        }
        try {
            current = ReadSymbolicLink(current);
        } catch (const exception::Exception&) {
            return false;
        }
        if (!IsAbsolutePath(current)) {
            return false;
        }
    }
    const DWORD attributes = ::GetFileAttributesW(current.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

} // namespace qx::kfe::osdep
