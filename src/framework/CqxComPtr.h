#pragma once

#include <unknwn.h>

// Holds one interface pointer and one reference on it.
//
// The rule: copying (from a raw pointer or another CqxComPtr) adds a reference; Attach and
// Detach move a reference in or out without touching the count, as does moving one CqxComPtr
// into another; Receive, the accessor for out-parameters, releases what was held first, so the
// reference the callee writes is owned. Destruction releases.
template <class T>
class CqxComPtr {
public:
    CqxComPtr() noexcept = default;
    CqxComPtr(T* pointer) noexcept : pointer_(pointer) {
        if (pointer_ != nullptr) {
            pointer_->AddRef();
        }
    }
    CqxComPtr(const CqxComPtr& other) noexcept : CqxComPtr(other.pointer_) {}
    CqxComPtr(CqxComPtr&& other) noexcept : pointer_(other.Detach()) {}
    ~CqxComPtr() {
        if (pointer_ != nullptr) {
            pointer_->Release();
        }
    }

    // The new pointer gains its reference before the old one loses its own, so assigning a
    // pointer to itself (or one the old object is the last holder of) stays valid.
    CqxComPtr& operator=(T* pointer) noexcept {
        if (pointer != nullptr) {
            pointer->AddRef();
        }
        T* const old = pointer_;
        pointer_ = pointer;
        if (old != nullptr) {
            old->Release();
        }
        return *this;
    }
    CqxComPtr& operator=(const CqxComPtr& other) noexcept { return *this = other.pointer_; }
    CqxComPtr& operator=(CqxComPtr&& other) noexcept {
        if (this != &other) {
            Attach(other.Detach());
        }
        return *this;
    }

    // Release and clear. The member is cleared before the release, so code that the release
    // runs never sees the old pointer here.
    void Reset() noexcept {
        T* const old = pointer_;
        pointer_ = nullptr;
        if (old != nullptr) {
            old->Release();
        }
    }

    // Takes over the caller's reference on pointer; what was held is released.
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

    // For an out-parameter: releases what is held and answers the address to write to.
    T** Receive() noexcept {
        Reset();
        return &pointer_;
    }

    // Queries object for iid into this holder, which releases what it held first and stays
    // empty unless the answer is a success. E_POINTER for a null object.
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
    explicit operator bool() const noexcept { return pointer_ != nullptr; }

    friend bool operator==(const CqxComPtr& a, const CqxComPtr& b) noexcept {
        return a.pointer_ == b.pointer_;
    }
    friend bool operator<(const CqxComPtr& a, const CqxComPtr& b) noexcept { return a.pointer_ < b.pointer_; }

private:
    T* pointer_ = nullptr;
};
