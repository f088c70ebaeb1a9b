#pragma once

#include "framework/CQXComContainedObject.h"
#include "framework/CQXComThreadModel.h"

// An aggregatable component object. Its own IUnknown and count keep the object alive; T lives in
// the contained object, whose interfaces count on the outer unknown. The host object that
// aggregates the item holds the poly object's reference.
template <class T>
class CQXComPolyObject final : public IUnknown {
public:
    // Aggregated into outer, or into the poly object itself when outer is null. The object has
    // count 0; the caller's query for IUnknown takes the first reference. Answers S_OK, or
    // E_POINTER for a null out. Throws what the allocation or T's constructor throws: the item
    // registry creates items inside its own boundary guard.
    static HRESULT CreateInstance(IUnknown* outer, CQXComPolyObject** out) {
        if (out == nullptr) {
            return E_POINTER;
        }
        *out = nullptr;
        *out = new CQXComPolyObject(outer);
        return S_OK;
    }

    // IUnknown is the poly object itself; every other IID is answered by T's map.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) noexcept override {
        if (IsEqualIID(iid, IID_IUnknown)) {
            if (out == nullptr) {
                return E_POINTER;
            }
            AddRef();
            *out = static_cast<IUnknown*>(this);
            return S_OK;
        }
        return CQXComObjectRootBase::InternalQueryInterface(static_cast<T*>(&contained_),
                                                            T::GetInterfaceMap(), iid, out);
    }

    ULONG STDMETHODCALLTYPE AddRef() noexcept override {
        return static_cast<ULONG>(CQXComMultiThreadModelNoCS::Increment(&refCount_));
    }

    ULONG STDMETHODCALLTYPE Release() noexcept override {
        const LONG count = CQXComMultiThreadModelNoCS::Decrement(&refCount_);
        if (count == 0) {
            delete this;
        }
        return static_cast<ULONG>(count);
    }

    CQXComContainedObject<T>* GetContainedObject() noexcept { return &contained_; }

private:
    explicit CQXComPolyObject(IUnknown* outer) : contained_(outer != nullptr ? outer : this) {}

    // As in CQXComObject: a reference pair during destruction does not delete a second time.
    ~CQXComPolyObject() { refCount_ = 1; }

    LONG refCount_ = 0;
    CQXComContainedObject<T> contained_;
};
