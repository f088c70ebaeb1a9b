// The engine's path type: what a HostPath points to.
#pragma once

#include <ovrt/HostRuntime.h>

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

// The kinds and the parsing rules are described with the path functions in HostRuntime.h.
struct HostPathObject {
    std::int32_t kind = kHostPathRelative;
    std::string root; // "C:" for an absolute path, "\\server\share" for a network path
    std::vector<std::string> names;

    static HostPathObject Parse(std::string_view text);

    // Absolute and network paths name a place in the file system; other kinds do not.
    bool NamesPlace() const { return kind == kHostPathAbsolute || kind == kHostPathNetwork; }
    // The file-system text of the root followed by the first count names ("C:\" for a bare
    // drive root).
    std::string FileSystemText(std::size_t count) const;
    std::string FileSystemText() const { return FileSystemText(names.size()); }
};

namespace ovrt {

// The path objects the engine has handed out and not yet destroyed. A path is used by one
// thread at a time, as the host does; the set itself may be changed from any thread.
class HostPathRegistry {
public:
    static HostPathRegistry& Instance();

    HostPathRegistry() = default;
    HostPathRegistry(const HostPathRegistry&) = delete;
    HostPathRegistry& operator=(const HostPathRegistry&) = delete;
    // Deletes the paths that nobody destroyed before the engine unloads.
    ~HostPathRegistry();

    // Takes ownership; null when the path cannot be entered (it is then deleted).
    HostPath Adopt(HostPathObject* path) noexcept;
    bool IsLive(HostPath path) const noexcept;
    // kHostArgumentError when the path is not live.
    HostError Destroy(HostPath path) noexcept;

private:
    mutable std::mutex mutex_;
    std::unordered_set<HostPath> live_;
};

} // namespace ovrt
