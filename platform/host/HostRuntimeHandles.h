#pragma once

#include <ovrt/HostRuntime.h>

#include <windows.h>

#include <string>
#include <vector>

// The host run-time engine's handles as the host makes them for the module's page functions:
// the engine is "ovrt.dll", the one the module binds in this process. Every handle made or
// adopted here is disposed of when the owner goes, so a page's call leaves nothing behind.
class HostRuntimeHandles {
public:
    HostRuntimeHandles() noexcept;
    ~HostRuntimeHandles();
    HostRuntimeHandles(const HostRuntimeHandles&) = delete;
    HostRuntimeHandles& operator=(const HostRuntimeHandles&) = delete;

    bool Loaded() const noexcept { return newHandle_ != nullptr && dispose_ != nullptr; }
    // A new handle whose block holds the count and then the bytes; null when the engine has
    // no memory. Throws std::bad_alloc.
    HostHandle Counted(std::int32_t count, const void* elements, size_t elementBytes);
    // Takes over a handle that the module made for the host (null is passed over). Throws
    // std::bad_alloc, after disposing of the handle.
    void Adopt(HostHandle handle);

    static std::int32_t Count(HostHandle handle) noexcept;
    // The bytes of a text handle (its count, never below 0); empty for a null handle or block.
    static std::string Bytes(HostHandle handle);

private:
    HMODULE engine_;
    decltype(&DSNewHClr) newHandle_ = nullptr;
    decltype(&DSDisposeHandle) dispose_ = nullptr;
    std::vector<HostHandle> owned_;
};
