#pragma once

#include "framework/CQXComObjectRootEx.h"

// A creatable component object: T with its own reference count, answering T's interface map.
//
// T derives from its interfaces and, virtually, from CQXComObjectRootEx<model>; it declares its
// map with QX_BEGIN_INTERFACE_MAP, a default constructor and a destructor that are not public.
// Only Release deletes the object.
template <class T>
class CQXComObject final : public T {
public:
    // The new object has count 0 and is written to *out without a reference; the caller's first
    // query takes it. E_POINTER for a null out. E_OUTOFMEMORY, with *out null, when the
    // allocation or T's constructor throws, whatever it throws: callers rely on that one code.
    static HRESULT CreateInstance(CQXComObject** out) noexcept {
        if (out == nullptr) {
            return E_POINTER;
        }
        *out = nullptr;
        try {
            *out = new CQXComObject();
        } catch (...) {
            return E_OUTOFMEMORY;
        }
        return S_OK;
    }

    // As CreateInstance, but the object comes with one reference that the caller owns.
    static HRESULT CreateInstanceAddRef(CQXComObject** out) noexcept {
        if (out == nullptr) {
            return E_POINTER;
        }
        CQXComObject* object = nullptr;
        const HRESULT result = CreateInstance(&object);
        if (object != nullptr) {
            object->AddRef();
        }
        *out = object;
        return result;
    }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) noexcept override {
        return CQXComObjectRootBase::InternalQueryInterface(static_cast<T*>(this), T::GetInterfaceMap(), iid,
                                                            out);
    }

    ULONG STDMETHODCALLTYPE AddRef() noexcept override { return static_cast<ULONG>(this->InternalAddRef()); }

    ULONG STDMETHODCALLTYPE Release() noexcept override {
        const LONG count = this->InternalRelease();
        if (count == 0) {
            delete this;
        }
        return static_cast<ULONG>(count);
    }

private:
    CQXComObject() = default;

    // A reference that T's destructor takes and drops on itself brings the count back to 1,
    // never to 0, so the object is deleted once.
    ~CQXComObject() { this->refCount_ = 1; }
};
