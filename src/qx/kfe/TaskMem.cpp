#include "qx/kfe/TaskMem.h"

#include <objbase.h>

#include <new>

namespace qx::kfe {

namespace {

// Callers and their tests read the text of an allocation failure; it is the same whichever C++
// run-time library the module is built with.
class BadAllocation final : public std::bad_alloc {
public:
    const char* what() const noexcept override { return "bad allocation"; }
};

} // namespace

void* TaskMemAlloc(std::size_t bytes) {
    void* block = ::CoTaskMemAlloc(bytes);
    if (block == nullptr) {
        throw BadAllocation();
    }
    return block;
}

void* TryTaskMemAlloc(std::size_t bytes) noexcept {
    return ::CoTaskMemAlloc(bytes);
}

void* TaskMemRealloc(void* block, std::size_t bytes) {
    void* resized = ::CoTaskMemRealloc(block, bytes);
    if (resized == nullptr && bytes != 0) {
        throw BadAllocation();
    }
    return resized;
}

void* TryTaskMemRealloc(void* block, std::size_t bytes) noexcept {
    return ::CoTaskMemRealloc(block, bytes);
}

void TaskMemFree(void* block) noexcept {
    if (block != nullptr) {
        ::CoTaskMemFree(block);
    }
}

} // namespace qx::kfe
