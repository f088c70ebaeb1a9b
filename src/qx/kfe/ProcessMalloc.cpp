#include "qx/kfe/ProcessMalloc.h"

#include <objbase.h>

#include <new>

namespace qx::kfe {

namespace {

// The same text as the task-allocator primitives give, whichever C++ run-time is linked.
class BadAllocation final : public std::bad_alloc {
public:
    const char* what() const noexcept override { return "bad allocation"; }
};

// Obtains the allocator during the module's static initialisation rather than on first use.
[[maybe_unused]] ProcessMalloc& loadTimeInstance = ProcessMalloc::Instance();

} // namespace

ProcessMalloc& ProcessMalloc::Instance() {
    static ProcessMalloc instance;
    return instance;
}

ProcessMalloc::ProcessMalloc() noexcept {
    if (FAILED(::CoGetMalloc(MEMCTX_TASK, &malloc_))) {
        malloc_ = nullptr;
    }
}

ProcessMalloc::~ProcessMalloc() {
    if (malloc_ != nullptr) {
        malloc_->Release();
    }
}

void* ProcessMalloc::Alloc(std::size_t bytes) {
    void* block = malloc_ != nullptr ? malloc_->Alloc(bytes) : nullptr;
    if (block == nullptr) {
        throw BadAllocation();
    }
    return block;
}

void* ProcessMalloc::Realloc(void* block, std::size_t bytes) {
    void* resized = malloc_ != nullptr ? malloc_->Realloc(block, bytes) : nullptr;
    if (resized == nullptr) {
        throw BadAllocation();
    }
    return resized;
}

void ProcessMalloc::Free(void* block) noexcept {
    if (block != nullptr && malloc_ != nullptr) {
        malloc_->Free(block);
    }
}

} // namespace qx::kfe
