#pragma once

#include <objidl.h>

#include <cstddef>
#include <cstdint>
#include <unordered_set>

namespace qx::test {

// Watches the process's component task allocator while registered (MallocSpyRegistration):
// counts the blocks allocated under it that are still alive, and refuses chosen requests.
//
// A request is an allocation or a reallocation to a non-zero size. The COM run-time refuses a
// request for which PreAlloc or PreRealloc answers 0: CoTaskMemAlloc and CoTaskMemRealloc then
// answer null and the block being reallocated stays as it was. Blocks that existed before the
// registration are not counted, nor is what a reallocation makes of them.
class MallocSpy final : public IMallocSpy {
public:
    static constexpr std::uint32_t kEvery = 0xFFFFFFFF;

    MallocSpy() = default;
    MallocSpy(const MallocSpy&) = delete;
    MallocSpy& operator=(const MallocSpy&) = delete;

    // Counts requests from now on; the first-th of them and the count - 1 after it are refused.
    // A first of 0 refuses nothing.
    void Refuse(std::uint32_t first, std::uint32_t count = 1) noexcept;
    // Requests seen since the last Refuse.
    std::uint32_t Requests() const noexcept { return requests_; }
    std::size_t LiveBlocks() const noexcept { return live_.size(); }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    SIZE_T STDMETHODCALLTYPE PreAlloc(SIZE_T bytes) override;
    void* STDMETHODCALLTYPE PostAlloc(void* actual) override;
    void* STDMETHODCALLTYPE PreFree(void* request, BOOL spyed) override;
    void STDMETHODCALLTYPE PostFree(BOOL spyed) override;
    SIZE_T STDMETHODCALLTYPE PreRealloc(void* request, SIZE_T bytes, void** newRequest, BOOL spyed) override;
    void* STDMETHODCALLTYPE PostRealloc(void* actual, BOOL spyed) override;
    void* STDMETHODCALLTYPE PreGetSize(void* request, BOOL spyed) override;
    SIZE_T STDMETHODCALLTYPE PostGetSize(SIZE_T actual, BOOL spyed) override;
    void* STDMETHODCALLTYPE PreDidAlloc(void* request, BOOL spyed) override;
    int STDMETHODCALLTYPE PostDidAlloc(void* request, BOOL spyed, int actual) override;
    void STDMETHODCALLTYPE PreHeapMinimize() override;
    void STDMETHODCALLTYPE PostHeapMinimize() override;

private:
    // Only Release deletes: COM keeps its own reference until the last block it saw is freed.
    ~MallocSpy() = default;
    bool RefusesNextRequest() noexcept;

    LONG references_ = 1;
    std::unordered_set<void*> live_;
    std::uint32_t requests_ = 0;
    std::uint32_t refuseFirst_ = 0;
    std::uint32_t refuseCount_ = 0;
    // The reallocation between PreRealloc and PostRealloc; PostRealloc is not called for a
    // refused one.
    void* reallocated_ = nullptr;
    SIZE_T reallocatedBytes_ = 0;
    bool reallocatedIsLive_ = false;
};

// Registers a new MallocSpy with COM for its lifetime. Only one spy can be registered in a
// process; the constructor throws std::runtime_error when COM refuses this one.
class MallocSpyRegistration {
public:
    MallocSpyRegistration();
    MallocSpyRegistration(const MallocSpyRegistration&) = delete;
    MallocSpyRegistration& operator=(const MallocSpyRegistration&) = delete;
    ~MallocSpyRegistration();

    MallocSpy* operator->() const noexcept { return spy_; }
    MallocSpy& operator*() const noexcept { return *spy_; }

private:
    MallocSpy* spy_;
};

} // namespace qx::test
