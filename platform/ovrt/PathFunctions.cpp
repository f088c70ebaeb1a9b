/*
 * Exports the path functions of the C interface on top of HostPathObject and HostPathRegistry.
 * Text goes through Parse and then HandOut, which registers the new object and gives the caller
 * its pointer; later calls have the registry confirm a pointer before they read through it, and
 * FDestroyPath ends its life. Text that is not a path still yields an object, of kind
 * kHostPathNotAPath, and no error.
 */
#include "HostPathObject.h"

#include <windows.h>

#include <cstring>
#include <new>
#include <utility>

namespace {

ovrt::HostPathRegistry& Paths() {
    return ovrt::HostPathRegistry::Instance();
}

// Writes out only after the object is registered, so on failure the caller's pointer keeps its
// value.
HostError HandOut(HostPathObject value, HostPath* out) noexcept {
    try {
        const HostPath adopted = Paths().Adopt(new HostPathObject(std::move(value)));
        if (adopted == nullptr) {
            return kHostMemoryFull;
        }
        *out = adopted;
        return kHostNoError;
    } catch (const std::bad_alloc&) {
        return kHostMemoryFull;
    }
}

bool HasName(const HostPathObject& path) {
    return path.kind != kHostPathNotAPath && !path.names.empty();
}

} // namespace

extern "C" {

HostError HOST_RUNTIME_CALL FTextToPath(const char* text, int32_t length, HostPath* out) {
    if (out == nullptr || length < 0 || (text == nullptr && length > 0)) {
        return kHostArgumentError;
    }
    try {
        // Length 0 gives an empty relative path, and text may then be null.
        return HandOut(
            HostPathObject::Parse(length == 0 ? std::string_view{} : std::string_view(text, length)), out);
    } catch (const std::bad_alloc&) {
        return kHostMemoryFull;
    }
}

HostError HOST_RUNTIME_CALL FFileSystemCStrToPath(const char* text, HostPath* out) {
    if (out == nullptr || text == nullptr) {
        return kHostArgumentError;
    }
    try {
        return HandOut(HostPathObject::Parse(text), out);
    } catch (const std::bad_alloc&) {
        return kHostMemoryFull;
    }
}

HostError HOST_RUNTIME_CALL FPathToPath(HostPath* path) {
    if (path == nullptr || !Paths().IsLive(*path)) {
        return kHostArgumentError;
    }
    try {
        // The copy's pointer replaces the one passed in. The object it pointed to stays
        // registered, so the caller needs another pointer to it to destroy it later.
        return HandOut(**path, path);
    } catch (const std::bad_alloc&) {
        return kHostMemoryFull;
    }
}

HostError HOST_RUNTIME_CALL FNamePtr(HostPath path, char* name) {
    if (name == nullptr || !Paths().IsLive(path)) {
        return kHostArgumentError;
    }
    // Cleared before the checks below, so name is an empty string when one of them fails.
    name[0] = '\0';
    if (!HasName(*path)) {
        return kHostPathKindError;
    }
    const std::string& last = path->names.back();
    // An equal size is refused too, because the NUL needs a place.
    if (last.size() >= kHostNameCapacity) {
        return kHostArgumentError;
    }
    std::memcpy(name, last.c_str(), last.size() + 1);
    return kHostNoError;
}

HostError HOST_RUNTIME_CALL FDirName(HostPath path, HostPath dir) {
    if (!Paths().IsLive(path) || !Paths().IsLive(dir)) {
        return kHostArgumentError;
    }
    if (!HasName(*path)) {
        return kHostPathKindError;
    }
    try {
        // Working on a copy lets dir be the same object as path, and leaves dir unchanged if
        // memory runs out. C:\a\b gives C:\a, and C:\a gives the bare drive root, which has no
        // name left and is refused as a path.
        HostPathObject folder = *path;
        folder.names.pop_back();
        *dir = std::move(folder);
        return kHostNoError;
    } catch (const std::bad_alloc&) {
        return kHostMemoryFull;
    }
}

int32_t HOST_RUNTIME_CALL FExists(HostPath path) {
    if (!Paths().IsLive(path) || !path->NamesPlace()) {
        return 0;
    }
    try {
        const DWORD attributes = GetFileAttributesA(path->FileSystemText().c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES) {
            return 0;
        }
        // 2 is a folder and 1 a file; 0 also stands for a pointer that is not live or a path that
        // names no place.
        return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? 2 : 1;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

HostError HOST_RUNTIME_CALL FDestroyPath(HostPath* path) {
    if (path == nullptr) {
        return kHostArgumentError;
    }
    if (*path == nullptr) {
        return kHostNoError;
    }
    const HostError result = Paths().Destroy(*path);
    // Clearing the caller's pointer makes a second call a harmless success instead of an argument
    // error.
    if (result == kHostNoError) {
        *path = nullptr;
    }
    return result;
}

int32_t HOST_RUNTIME_CALL FIsAPathOfType(HostPath path, int32_t kind) {
    return Paths().IsLive(path) && path->kind == kind ? 1 : 0;
}

} // extern "C"
