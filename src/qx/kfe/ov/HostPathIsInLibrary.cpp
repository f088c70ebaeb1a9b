#include "qx/kfe/ov/HostPathIsInLibrary.h"

#include "qx/kfe/ov/HostPath.h"

namespace qx::kfe::ov {

namespace {

// 0 when the archive at the path's folder holds the path's last name. The folder is taken
// from a copy, so the caller's path stays as it was.
std::int32_t FindInFolderArchive(HostPath path) noexcept {
    HostPath copy = path;
    std::int32_t result = FPathToPath(&copy);
    if (result != 0) {
        return result;
    }
    if (copy == path) {
        // Not a copy: taking its folder would change the caller's path.
        return kHostArgumentError;
    }
    const ScopedHostPath ownedCopy(copy);
    char name[kHostNameCapacity] = {};
    result = FNamePtr(copy, name);
    if (result == 0) {
        result = FDirName(copy, copy);
    }
    if (result == 0) {
        result = FileInArchive(copy, name, 0);
    }
    return result;
}

} // namespace

std::int32_t HostPathIsInLibrary(const HostPath* path) noexcept {
    if (path == nullptr || *path == nullptr) {
        return 0;
    }
    if (const std::int32_t exists = FExists(*path); exists != 0) {
        return exists;
    }
    if (FindInFolderArchive(*path) == 0) {
        return 1;
    }
    return FileInOVLibp(*path) == 0 ? 1 : 0;
}

} // namespace qx::kfe::ov
