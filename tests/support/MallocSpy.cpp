/*
 * Tracks task allocator blocks through the hooks that COM calls before and after each operation.
 * PreAlloc and PreRealloc number the requests and may refuse one by answering 0; the matching Post
 * hooks record the resulting addresses in live_, and PreFree removes them. PreRealloc also leaves
 * the details of the block in members for PostRealloc, so those two work as a pair.
 */
#include "support/MallocSpy.h"

#include <objbase.h>

#include <stdexcept>
#include <string>

namespace qx::test {

void MallocSpy::Refuse(std::uint32_t first, std::uint32_t count) noexcept {
    requests_ = 0;
    refuseFirst_ = first;
    refuseCount_ = count;
}

bool MallocSpy::RefusesNextRequest() noexcept {
    ++requests_;
    // The counter is raised before the test, so requests are numbered from 1: with first 2 and
    // count 1, only the second is refused.
    return refuseFirst_ != 0 && requests_ >= refuseFirst_ && requests_ - refuseFirst_ < refuseCount_;
}

HRESULT STDMETHODCALLTYPE MallocSpy::QueryInterface(REFIID iid, void** object) {
    if (object == nullptr) {
        return E_POINTER;
    }
    if (iid == IID_IUnknown || iid == IID_IMallocSpy) {
        *object = static_cast<IMallocSpy*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG STDMETHODCALLTYPE MallocSpy::AddRef() {
    return static_cast<ULONG>(::InterlockedIncrement(&references_));
}

ULONG STDMETHODCALLTYPE MallocSpy::Release() {
    const LONG remaining = ::InterlockedDecrement(&references_);
    if (remaining == 0) {
        delete this;
    }
    // Uses the local copy, because the object may be deleted by now.
    return static_cast<ULONG>(remaining);
}

SIZE_T STDMETHODCALLTYPE MallocSpy::PreAlloc(SIZE_T bytes) {
    // A request for 0 bytes passes uncounted, as an answer of 0 could not be told from a refusal.
    return bytes != 0 && RefusesNextRequest() ? 0 : bytes;
}

void* STDMETHODCALLTYPE MallocSpy::PostAlloc(void* actual) {
    if (actual != nullptr) {
        live_.insert(actual);
    }
    return actual;
}

void* STDMETHODCALLTYPE MallocSpy::PreFree(void* request, BOOL) {
    // Erased before the block is freed, since the address may be handed out again afterwards. An
    // unknown address is ignored.
    live_.erase(request);
    return request;
}

void STDMETHODCALLTYPE MallocSpy::PostFree(BOOL) {}

SIZE_T STDMETHODCALLTYPE MallocSpy::PreRealloc(void* request, SIZE_T bytes, void** newRequest, BOOL) {
    *newRequest = request;
    if (bytes != 0 && RefusesNextRequest()) {
        return 0;
    }
    reallocated_ = request;
    reallocatedBytes_ = bytes;
    // A null request acts as a new allocation, so its result is tracked; a block missing from
    // live_ stays untracked at its new address.
    reallocatedIsLive_ = request == nullptr || live_.count(request) != 0;
    return bytes;
}

void* STDMETHODCALLTYPE MallocSpy::PostRealloc(void* actual, BOOL) {
    // A null result for a non-zero size is a real failure that left the block in place.
    if (actual != nullptr || reallocatedBytes_ == 0) {
        // The old address must go first: after a resize in place actual is the same address, and
        // the reverse order would drop a live block.
        live_.erase(reallocated_);
        if (actual != nullptr && reallocatedIsLive_) {
            live_.insert(actual);
        }
    }
    return actual;
}

void* STDMETHODCALLTYPE MallocSpy::PreGetSize(void* request, BOOL) {
    return request;
}
SIZE_T STDMETHODCALLTYPE MallocSpy::PostGetSize(SIZE_T actual, BOOL) {
    return actual;
}
void* STDMETHODCALLTYPE MallocSpy::PreDidAlloc(void* request, BOOL) {
    return request;
}
int STDMETHODCALLTYPE MallocSpy::PostDidAlloc(void*, BOOL, int actual) {
    return actual;
}
void STDMETHODCALLTYPE MallocSpy::PreHeapMinimize() {}
void STDMETHODCALLTYPE MallocSpy::PostHeapMinimize() {}

MallocSpyRegistration::MallocSpyRegistration() : spy_(new MallocSpy) {
    const HRESULT registered = ::CoRegisterMallocSpy(spy_);
    if (FAILED(registered)) {
        // The destructor does not run when the constructor throws, so the initial reference is
        // given back here.
        spy_->Release();
        throw std::runtime_error("CoRegisterMallocSpy failed: " + std::to_string(registered));
    }
}

MallocSpyRegistration::~MallocSpyRegistration() {
    // With blocks of the spy's time still alive COM answers E_ACCESSDENIED and keeps the spy
    // (and its reference) until they are freed; this registration's reference goes either way.
    ::CoRevokeMallocSpy();
    spy_->Release();
}

} // namespace qx::test
