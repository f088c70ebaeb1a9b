/*
 * Replaces the global operator new and delete with forms over malloc and free that count live
 * blocks and can refuse chosen requests. The forms of new end in Allocate, the throwing ones by
 * way of AllocateOrThrow, and the forms of delete end in Deallocate, which keeps the count
 * balanced. HeapRefusal holds no state of its own: it sets the variables below, which apply to the
 * whole process.
 */
#include "support/HeapCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace qx::test {
namespace {

std::atomic<std::size_t> g_live{0};
std::atomic<bool> g_watching{false};
std::atomic<std::uint32_t> g_requests{0};
std::uint32_t g_refuseFirst = 0;
std::uint32_t g_refuseCount = 0;

bool Refuses() noexcept {
    // Requests outside a refusal are not numbered, so the first one after construction is number
    // 1.
    if (!g_watching.load(std::memory_order_relaxed)) {
        return false;
    }
    const std::uint32_t request = ++g_requests;
    // Subtracting avoids the overflow that first + count would have with kEvery. With first 3 and
    // count 2, requests 3 and 4 give 0 and 1 and are refused, while request 5 gives 2 and passes.
    return g_refuseFirst != 0 && request >= g_refuseFirst && request - g_refuseFirst < g_refuseCount;
}

void* Allocate(std::size_t bytes) noexcept {
    if (Refuses()) {
        return nullptr;
    }
    // malloc(0) may answer null, which would look like a failure here, whereas operator new owes a
    // non-null pointer even for size 0.
    void* block = std::malloc(bytes != 0 ? bytes : 1);
    if (block != nullptr) {
        ++g_live;
    }
    return block;
}

void* AllocateOrThrow(std::size_t bytes) {
    void* block = Allocate(bytes);
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    return block;
}

void Deallocate(void* block) noexcept {
    if (block != nullptr) {
        --g_live;
        std::free(block);
    }
}

} // namespace

std::size_t LiveHeapBlocks() noexcept {
    return g_live.load();
}

HeapRefusal::HeapRefusal(std::uint32_t first, std::uint32_t count) noexcept {
    g_refuseFirst = first;
    g_refuseCount = count;
    g_requests = 0;
    // Switched on last, once the range and the counter are set; the destructor switches it off
    // first.
    g_watching = true;
}

HeapRefusal::~HeapRefusal() {
    g_watching = false;
    g_refuseFirst = 0;
    g_refuseCount = 0;
}

std::uint32_t HeapRefusal::Requests() const noexcept {
    return g_requests.load();
}

} // namespace qx::test

// The replaceable forms; aligned ones are not needed by code under test and keep the standard
// implementation.
void* operator new(std::size_t bytes) {
    return qx::test::AllocateOrThrow(bytes);
}
void* operator new[](std::size_t bytes) {
    return qx::test::AllocateOrThrow(bytes);
}
void* operator new(std::size_t bytes, const std::nothrow_t&) noexcept {
    return qx::test::Allocate(bytes);
}
void* operator new[](std::size_t bytes, const std::nothrow_t&) noexcept {
    return qx::test::Allocate(bytes);
}
void operator delete(void* block) noexcept {
    qx::test::Deallocate(block);
}
void operator delete[](void* block) noexcept {
    qx::test::Deallocate(block);
}
void operator delete(void* block, std::size_t) noexcept {
    qx::test::Deallocate(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    qx::test::Deallocate(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept {
    qx::test::Deallocate(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
    qx::test::Deallocate(block);
}
