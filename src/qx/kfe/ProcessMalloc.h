#pragma once

#include <cstddef>

struct IMalloc;

namespace qx::kfe {

// The process's component allocator (CoGetMalloc with MEMCTX_TASK), obtained once while the
// module loads and released at unload. Allocations through it pass any registered IMallocSpy,
// as CoTaskMemAlloc's do.
class ProcessMalloc {
public:
    static ProcessMalloc& Instance();

    ProcessMalloc(const ProcessMalloc&) = delete;
    ProcessMalloc& operator=(const ProcessMalloc&) = delete;

    // Both throw std::bad_alloc ("bad allocation") when the allocator answers null; a block
    // given to Realloc is then untouched and still the caller's.
    void* Alloc(std::size_t bytes);
    void* Realloc(void* block, std::size_t bytes);
    // A null block is ignored.
    void Free(void* block) noexcept;

private:
    ProcessMalloc() noexcept;
    ~ProcessMalloc();

    // Null only when the system gave no allocator; every allocation then fails.
    IMalloc* malloc_ = nullptr;
};

} // namespace qx::kfe
