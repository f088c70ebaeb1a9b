/*
 * Binds two functions of the run-time engine and tracks the handles made with them or taken over.
 * Counted and Adopt put handles on one list, and the destructor disposes of that list. Loaded has
 * to be true before Counted is called, as the function pointers are used unchecked.
 */
#include "HostRuntimeHandles.h"

#include <cstring>

namespace {

template <typename Function>
Function Resolve(HMODULE module, const char* name) noexcept {
    return module == nullptr ? nullptr
                             : reinterpret_cast<Function>(reinterpret_cast<void*>(::GetProcAddress(module, name)));
}

} // namespace

HostRuntimeHandles::HostRuntimeHandles() noexcept
    : engine_(::LoadLibraryW(L"ovrt.dll")),
      newHandle_(Resolve<decltype(&DSNewHClr)>(engine_, "DSNewHClr")),
      dispose_(Resolve<decltype(&DSDisposeHandle)>(engine_, "DSDisposeHandle")) {}

HostRuntimeHandles::~HostRuntimeHandles() {
    // Disposal comes before FreeLibrary, because dispose_ points into the engine's code.
    for (HostHandle handle : owned_) {
        dispose_(handle);
    }
    if (engine_ != nullptr) {
        ::FreeLibrary(engine_);
    }
}

HostHandle HostRuntimeHandles::Counted(std::int32_t count, const void* elements, size_t elementBytes) {
    // Room is made first, so that the push_back after the allocation cannot throw and lose the
    // handle.
    owned_.reserve(owned_.size() + 1);
    HostHandle handle = newHandle_(sizeof count + elementBytes);
    if (handle == nullptr) {
        return nullptr;
    }
    owned_.push_back(handle);
    // A handle points to a pointer to its block. For 3 elements in 12 bytes the block has 16: the
    // count in the first 4, the elements after it.
    std::memcpy(*handle, &count, sizeof count);
    if (elementBytes != 0) {
        std::memcpy(*handle + sizeof count, elements, elementBytes);
    }
    return handle;
}

void HostRuntimeHandles::Adopt(HostHandle handle) {
    if (handle == nullptr) {
        return;
    }
    try {
        owned_.push_back(handle);
    } catch (...) {
        dispose_(handle);
        throw;
    }
}

std::int32_t HostRuntimeHandles::Count(HostHandle handle) noexcept {
    std::int32_t count = 0;
    if (handle != nullptr && *handle != nullptr) {
        std::memcpy(&count, *handle, sizeof count);
    }
    return count;
}

std::string HostRuntimeHandles::Bytes(HostHandle handle) {
    const std::int32_t count = Count(handle);
    // Covers a null handle as well, since Count answers 0 for it.
    if (count <= 0) {
        return {};
    }
    return std::string(reinterpret_cast<const char*>(*handle + sizeof count), static_cast<size_t>(count));
}
