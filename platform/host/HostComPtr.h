#pragma once

#include <unknwn.h>

// The stand-in host's holder of one interface pointer and one reference on it. The host and the
// module are separate binaries, so the host keeps its own holder rather than the module's.
//
// The rule: a holder made or assigned from a raw pointer or another holder adds a reference;
// moving a holder, Attach and Detach hand the reference over without touching the count;
// Receive, for out-parameters, releases what was held first, so that the reference the callee
// writes is owned. Destruction releases.
template <class T>
class HostComPtr {
public:
    HostComPtr() noexcept = default;
    HostComPtr(T* pointer) noexcept : pointer_(pointer) {
        if (pointer_ != nullptr) {
            pointer_->AddRef();
        }
    }
    HostComPtr(const HostComPtr& other) noexcept : HostComPtr(other.pointer_) {}
    HostComPtr(HostComPtr&& other) noexcept : pointer_(other.Detach()) {}
    ~HostComPtr() { Reset(); }

    // The new pointer gains its reference before the old one loses its own, so that assigning
    // an object whose last holder is this one keeps it alive.
    HostComPtr& operator=(T* pointer) noexcept {
        if (pointer != nullptr) {
            pointer->AddRef();
        }
        Attach(pointer);
        return *this;
    }
    HostComPtr& operator=(const HostComPtr& other) noexcept { return *this = other.pointer_; }
    HostComPtr& operator=(HostComPtr&& other) noexcept {
        if (this != &other) {
            Attach(other.Detach());
        }
        return *this;
    }

    // The member is cleared before the release, so code that the release runs never sees the
    // old pointer here.
    void Reset() noexcept { Attach(nullptr); }

    // Takes over the caller's reference; what was held is released.
    void Attach(T* pointer) noexcept {
        T* const old = pointer_;
        pointer_ = pointer;
        if (old != nullptr) {
            old->Release();
        }
    }

    // Hands the reference to the caller; the holder is empty afterwards.
    T* Detach() noexcept {
        T* const pointer = pointer_;
        pointer_ = nullptr;
        return pointer;
    }

    T** Receive() noexcept {
        Reset();
        return &pointer_;
    }

    // Queries the object into this holder, which stays empty unless the query succeeds.
    // E_POINTER for a null object.
    HRESULT QueryFrom(IUnknown* object, REFIID iid = __uuidof(T)) noexcept {
        Reset();
        if (object == nullptr) {
            return E_POINTER;
        }
        const HRESULT result = object->QueryInterface(iid, reinterpret_cast<void**>(&pointer_));
        if (FAILED(result)) {
            pointer_ = nullptr;
        }
        return result;
    }

    T* Get() const noexcept { return pointer_; }
    T* operator->() const noexcept { return pointer_; }
    T& operator*() const noexcept { return *pointer_; }
    explicit operator bool() const noexcept { return pointer_ != nullptr; }

private:
    T* pointer_ = nullptr;
};
