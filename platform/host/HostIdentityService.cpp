/*
 * Keeps registered ids in a plain list that registering appends to and unregistering searches from
 * the front.
 */
#include "HostIdentityService.h"

#include "HostGuard.h"

#include <algorithm>

HostComPtr<HostIdentityService> HostIdentityService::Create() {
    return HostObject<HostIdentityService>::Create();
}

IUnknown* HostIdentityService::HostQueryInterface(REFIID iid) noexcept {
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, __uuidof(IovItemIdentityService))) {
        return static_cast<IovItemIdentityService*>(this);
    }
    return nullptr;
}

HRESULT STDMETHODCALLTYPE HostIdentityService::Method3() noexcept {
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE HostIdentityService::RegisterItemId(GUID itemId) noexcept try {
    // Counted before the push, so a call that fails for lack of memory still shows in the counter
    // although no id was kept.
    ++registerCalls_;
    registered_.push_back(itemId);
    return S_OK;
}
HOST_CATCH_RETURN()

HRESULT STDMETHODCALLTYPE HostIdentityService::UnregisterItemId(GUID itemId) noexcept {
    ++unregisterCalls_;
    lastUnregistered_ = itemId;
    const auto found = std::find_if(registered_.begin(), registered_.end(),
                                    [&](const GUID& id) { return IsEqualGUID(id, itemId) != 0; });
    if (found == registered_.end()) {
        return S_FALSE;
    }
    // Takes out one entry, the earliest equal one: after A, B, A a first call for A leaves B, A
    // and a second leaves B.
    registered_.erase(found);
    return S_OK;
}
