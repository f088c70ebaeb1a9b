#pragma once

#include <cstddef>
#include <cstdint>

// Leak checks and allocation failures for code that allocates with the global operator new.
// A test executable that uses these replaces its global operator new and delete (all forms)
// with counting ones over malloc; executables that use neither keep the standard ones.
namespace qx::test {

// Blocks from operator new that are still alive, in the whole process.
std::size_t LiveHeapBlocks() noexcept;

// While it lives, counts the requests to operator new from its construction on and refuses the
// first-th of them and the count - 1 after it with std::bad_alloc (nothrow forms answer null).
// A first of 0 refuses nothing. Only one refusal is active at a time.
//
// Every heap request is refused, the process's own too. A MallocSpy that is still registered
// allocates on the heap inside the COM allocator, and an exception there ends the process; under
// Wine 8 a spy stays registered for good once IMalloc::Realloc of a null block has passed it
// after an earlier free (SharedBuffer's first Append reallocates a null block). Refuse heap
// requests only in a test process that registered no spy before: CTest runs every test in a
// process of its own.
class HeapRefusal {
public:
    static constexpr std::uint32_t kEvery = 0xFFFFFFFF;

    explicit HeapRefusal(std::uint32_t first, std::uint32_t count = kEvery) noexcept;
    HeapRefusal(const HeapRefusal&) = delete;
    HeapRefusal& operator=(const HeapRefusal&) = delete;
    ~HeapRefusal();

    // Requests seen since construction.
    std::uint32_t Requests() const noexcept;
};

} // namespace qx::test
