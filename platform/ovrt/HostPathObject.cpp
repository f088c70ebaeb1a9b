/*
 * Parses path text into a kind, a root and a list of names, writes it back as file-system text,
 * and keeps the set of path objects handed to callers. Parse settles the root first and then lets
 * AppendNames resolve the remainder, so the names hold no empty parts and no ".". HostPathRegistry
 * owns what Adopt accepts until Destroy removes it or the registry itself ends; its mutex guards
 * the set, not the contents of the objects.
 */
#include "HostPathObject.h"

#include <memory>
#include <new>

namespace {

bool IsForbiddenInPath(char c) {
    // The cast keeps bytes from 0x80 up from comparing as negative and so counting as control
    // characters.
    return static_cast<unsigned char>(c) < 0x20 ||
           std::string_view("<>\"|?*").find(c) != std::string_view::npos;
}

bool IsDriveLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

HostPathObject NotAPath() {
    HostPathObject path;
    path.kind = kHostPathNotAPath;
    return path;
}

// Appends the names of text (separated by "\") to path, applying "." and "..".
bool AppendNames(HostPathObject& path, std::string_view text) {
    while (!text.empty()) {
        const std::size_t end = text.find('\\');
        const std::string_view name = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (name.empty() || name == ".") {
            continue;
        }
        // A drive's colon was taken off by Parse, so one found here makes the whole text no path.
        if (name.find(':') != std::string_view::npos) {
            return false;
        }
        // With a\..\..\b in a relative path, the first ".." removes a, the second is kept since
        // nothing is left to remove, and the names end as "..", b. Under a drive or share the
        // second is dropped, so the path cannot climb above its root.
        if (name != "..") {
            path.names.emplace_back(name);
        } else if (!path.names.empty() && path.names.back() != "..") {
            path.names.pop_back();
        } else if (path.kind == kHostPathRelative) {
            path.names.emplace_back(name);
        }
    }
    return true;
}

} // namespace

HostPathObject HostPathObject::Parse(std::string_view text) {
    std::string normalized(text);
    for (char& c : normalized) {
        if (IsForbiddenInPath(c)) {
            return NotAPath();
        }
        if (c == '/') {
            c = '\\';
        }
    }
    std::string_view rest = normalized;
    HostPathObject path;
    if (rest.starts_with("\\\\")) {
        rest.remove_prefix(2);
        const std::size_t serverEnd = rest.find('\\');
        const std::size_t shareEnd =
            serverEnd == std::string_view::npos ? serverEnd : rest.find('\\', serverEnd + 1);
        // \\srv\pub\a\b gives the server srv, the share pub and the rest a\b. Text with a server
        // but no share is not a path.
        const std::string_view server = rest.substr(0, serverEnd);
        const std::string_view share = serverEnd == std::string_view::npos
                                           ? std::string_view{}
                                           : rest.substr(serverEnd + 1, shareEnd - serverEnd - 1);
        if (server.empty() || share.empty() || server.find(':') != std::string_view::npos ||
            share.find(':') != std::string_view::npos) {
            return NotAPath();
        }
        path.kind = kHostPathNetwork;
        path.root = "\\\\" + std::string(server) + "\\" + std::string(share);
        rest = shareEnd == std::string_view::npos ? std::string_view{} : rest.substr(shareEnd + 1);
    } else if (rest.size() >= 2 && IsDriveLetter(rest[0]) && rest[1] == ':') {
        if (rest.size() > 2 && rest[2] != '\\') {
            return NotAPath(); // "C:name" is relative to a drive's current folder
        }
        path.kind = kHostPathAbsolute;
        path.root = std::string(rest.substr(0, 2));
        // Takes the separator along when there is one: C:\a leaves a, and C: leaves nothing.
        rest.remove_prefix(rest.size() > 2 ? 3 : 2);
    } else if (rest.starts_with('\\')) {
        return NotAPath(); // rooted, but on no particular drive
    }
    if (!AppendNames(path, rest)) {
        return NotAPath();
    }
    return path;
}

std::string HostPathObject::FileSystemText(std::size_t count) const {
    std::string text = root;
    // A count beyond the number of names is allowed and means all of them. An empty root gets no
    // separator, so relative text starts with its first name.
    for (std::size_t i = 0; i < count && i < names.size(); ++i) {
        if (!text.empty()) {
            text += '\\';
        }
        text += names[i];
    }
    // Windows reads a bare C: as the drive's current folder, so the root needs its backslash.
    if (kind == kHostPathAbsolute && count == 0) {
        text += '\\';
    }
    return text;
}

namespace ovrt {

HostPathRegistry& HostPathRegistry::Instance() {
    static HostPathRegistry registry;
    return registry;
}

HostPathRegistry::~HostPathRegistry() {
    for (HostPath path : live_) {
        delete path;
    }
}

HostPath HostPathRegistry::Adopt(HostPathObject* path) noexcept {
    // Owns the object until it is in the set, so a failed insert deletes it.
    std::unique_ptr<HostPathObject> owned(path);
    try {
        const std::lock_guard lock(mutex_);
        live_.insert(owned.get());
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    return owned.release();
}

bool HostPathRegistry::IsLive(HostPath path) const noexcept {
    const std::lock_guard lock(mutex_);
    return path != nullptr && live_.contains(path);
}

HostError HostPathRegistry::Destroy(HostPath path) noexcept {
    {
        const std::lock_guard lock(mutex_);
        // When two threads destroy the same path, the one whose erase finds it goes on to delete
        // it and the other gets the error.
        if (path == nullptr || live_.erase(path) == 0) {
            return kHostArgumentError;
        }
    }
    delete path;
    return kHostNoError;
}

} // namespace ovrt
