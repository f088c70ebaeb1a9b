#pragma once

#include "framework/CQXComObjectRootEx.h"

template <class T>
class CQXComPolyObject;

// T inside a CQXComPolyObject: its sub-objects count and answer through the outer unknown, which
// is the host object that aggregates it or, when nothing does, the enclosing poly object.
template <class T>
class CQXComContainedObject final : public T {
public:
    // The outer unknown first. When it does not answer (a host object that keeps unknown IIDs
    // to itself), the item's own map still does.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) noexcept override {
        const HRESULT outerResult = this->outerUnknown_->QueryInterface(iid, out);
        if (SUCCEEDED(outerResult)) {
            return outerResult;
        }
        return CQXComObjectRootBase::InternalQueryInterface(static_cast<T*>(this), T::GetInterfaceMap(), iid,
                                                            out);
    }

    // The outer unknown's count, not the item's.
    ULONG STDMETHODCALLTYPE AddRef() noexcept override { return this->outerUnknown_->AddRef(); }
    ULONG STDMETHODCALLTYPE Release() noexcept override { return this->outerUnknown_->Release(); }

    IUnknown* GetControllingUnknown() const noexcept { return this->outerUnknown_; }

private:
    friend class CQXComPolyObject<T>;

    // The root is a virtual base, so it is built first: the outer unknown is in place before
    // T's constructor runs.
    explicit CQXComContainedObject(IUnknown* outer)
        : CQXComObjectRootEx<typename T::ThreadModelType>(outer) {}
    ~CQXComContainedObject() = default;
};
