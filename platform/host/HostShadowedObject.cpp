/*
 * Lets a host object answer queries through a provider object aggregated into it: RequestShadow
 * fetches that object with a filled item record, and QueryFallback forwards to it.
 */
#include "HostShadowedObject.h"

#include "HostItemRecord.h"
#include "HostProjectItem.h"

void HostShadowedObject::RequestShadow(IzrProvider& provider, const HostProjectItem& item, IUnknown* outer) noexcept {
    HostItemRecord record;
    if (FAILED(item.FillRecord(record.Get()))) {
        return;
    }
    HostComPtr<IUnknown> shadow;
    // S_FALSE would pass SUCCEEDED, so S_OK is tested exactly; on other results an earlier shadow
    // stays.
    if (provider.RequestBindableObject(record.Get(), nullptr, 0, outer, shadow.Receive()) == S_OK && shadow) {
        shadow_ = std::move(shadow);
    }
}

HRESULT HostShadowedObject::QueryFallback(REFIID iid, void** out) noexcept {
    // The shadow's own IUnknown is its inner one; the outer object stands for the item.
    if (!shadow_ || IsEqualIID(iid, IID_IUnknown)) {
        return E_NOINTERFACE;
    }
    return shadow_->QueryInterface(iid, out);
}

HostComPtr<HostModrixModuleItem> HostModrixModuleItem::Create() {
    return HostObject<HostModrixModuleItem>::Create();
}

IUnknown* HostModrixModuleItem::HostQueryInterface(REFIID iid) noexcept {
    return IsEqualIID(iid, IID_IUnknown) ? static_cast<IUnknown*>(this) : nullptr;
}
