// The engine's handle manager: handles, their blocks and which handles are live.
#pragma once

#include <ovrt/HostRuntime.h>

#include <cstddef>
#include <mutex>
#include <unordered_set>

namespace ovrt {

// A handle is the address of a record whose first member is the master pointer, so callers
// reach the block through one more indirection and the engine can move the block on resize.
// Only handles made here and not yet disposed of are accepted; any other value is an
// argument error instead of a write through a stray pointer.
class HostHandleTable {
public:
    static HostHandleTable& Instance();

    HostHandleTable() = default;
    HostHandleTable(const HostHandleTable&) = delete;
    HostHandleTable& operator=(const HostHandleTable&) = delete;
    // Frees the blocks of handles that nobody disposed of before the engine unloads.
    ~HostHandleTable();

    // A new handle with a cleared block of size bytes; null when it cannot be had.
    HostHandle Create(std::size_t size) noexcept;
    // kHostArgumentError for an unknown handle, kHostMemoryFull when the block cannot grow
    // (the handle is then unchanged); bytes past the old size are cleared.
    HostError Resize(HostHandle handle, std::size_t size) noexcept;
    HostError Dispose(HostHandle handle) noexcept;

private:
    struct HandleRecord {
        unsigned char* block; // the master pointer
        std::size_t size;
        ~HandleRecord();
    };
    static_assert(offsetof(HandleRecord, block) == 0);

    std::mutex mutex_;
    std::unordered_set<HandleRecord*> live_;
};

} // namespace ovrt
