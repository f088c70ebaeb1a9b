/*
 * Answers for a target item from one shared property bag. The property objects and links it hands
 * out are new on each call but get the same bag, so they all describe the same target.
 */
#include "HostTargetItem.h"

#include "HostGuard.h"
#include "HostTargetLink.h"
#include "HostTargetProperties.h"

HostComPtr<HostTargetItem> HostTargetItem::Create(HostPropertyBag* bag) {
    return HostObject<HostTargetItem>::Create(bag);
}

IUnknown* HostTargetItem::HostQueryInterface(REFIID iid) noexcept {
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, __uuidof(IovTargetItem))) {
        return static_cast<IovTargetItem*>(this);
    }
    return nullptr;
}

// Detach passes the new object's reference to the caller, who has to release it. The out pointer
// is nulled before kind is checked.
HRESULT STDMETHODCALLTYPE HostTargetItem::GetTargetObject(ULONG kind, IovTargetItemObject** object) noexcept try {
    if (object == nullptr) {
        return E_POINTER;
    }
    *object = nullptr;
    if (kind != 3) {
        return E_INVALIDARG;
    }
    *object = HostTargetProperties::Create(bag_.Get()).Detach();
    return S_OK;
} HOST_CATCH_RETURN()

HRESULT STDMETHODCALLTYPE HostTargetItem::Method4(IUnknown** link) noexcept try {
    if (link == nullptr) {
        return E_POINTER;
    }
    *link = nullptr;
    *link = static_cast<IovTargetLink*>(HostTargetLink::Create(bag_.Get()).Detach());
    return S_OK;
} HOST_CATCH_RETURN()

HRESULT STDMETHODCALLTYPE HostTargetItem::Method5() noexcept {
    // The bag is read on each call, so no reachability is cached here.
    return HostTargetIsReachable(*bag_) ? S_OK : S_FALSE;
}

// The slot's meaning the host keeps to itself.
HRESULT STDMETHODCALLTYPE HostTargetItem::Method3() noexcept { return E_NOTIMPL; }
