#include "HostItemChange.h"

#include "HostProjectItem.h"

HostComPtr<HostItemChange> HostItemChange::Create(HostProjectItem* item) {
    return HostObject<HostItemChange>::Create(item);
}

HostItemChange::HostItemChange(HostProjectItem* item) noexcept : item_(item) {}

IUnknown* HostItemChange::HostQueryInterface(REFIID iid) noexcept {
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, __uuidof(IovProjectItemChange))) {
        return static_cast<IovProjectItemChange*>(this);
    }
    return nullptr;
}

// The host keeps the meaning of this slot to itself.
HRESULT STDMETHODCALLTYPE HostItemChange::Method3() noexcept {
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE HostItemChange::GetItem(IovProjectItem** item) noexcept {
    if (item == nullptr) {
        return E_POINTER;
    }
    *item = item_.Get();
    if (*item != nullptr) {
        (*item)->AddRef();
    }
    return S_OK;
}
