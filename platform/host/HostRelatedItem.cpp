/*
 * Answers a related-item query with the identity of the item it was created for, by passing the
 * request on to that item.
 */
#include "HostRelatedItem.h"

#include "HostProjectItem.h"

HostComPtr<HostRelatedItem> HostRelatedItem::Create(HostProjectItem* item) {
    return HostObject<HostRelatedItem>::Create(item);
}

HostRelatedItem::HostRelatedItem(HostProjectItem* item) noexcept : item_(item) {}

// Defined here, where HostProjectItem is a complete type, because destroying item_ releases it.
HostRelatedItem::~HostRelatedItem() = default;

IUnknown* HostRelatedItem::HostQueryInterface(REFIID iid) noexcept {
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, __uuidof(IovRelatedItemObject))) {
        return static_cast<IovRelatedItemObject*>(this);
    }
    return nullptr;
}

HRESULT STDMETHODCALLTYPE HostRelatedItem::Method3() noexcept {
    return E_NOTIMPL;
}

// item_ is used unchecked, so Create needs a non-null item.
HRESULT STDMETHODCALLTYPE HostRelatedItem::GetQXIM(QXIM* record) noexcept {
    return item_->FillRecord(record);
}
