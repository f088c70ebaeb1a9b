/*
 * A COM enumerator that walks a fixed vector of project items with a single index. Next and Skip
 * move position_ forward, never beyond the size of items_, and Reset returns it to 0. Clone copies
 * both, after which the two enumerators advance independently.
 */
#include "HostEnumProjectItem.h"

#include "HostGuard.h"
#include "HostProjectItem.h"

HostComPtr<HostEnumProjectItem> HostEnumProjectItem::Create(std::vector<HostComPtr<HostProjectItem>> items) {
    return HostObject<HostEnumProjectItem>::Create(std::move(items));
}

HostEnumProjectItem::HostEnumProjectItem(std::vector<HostComPtr<HostProjectItem>> items) noexcept
    : items_(std::move(items)) {}

IUnknown* HostEnumProjectItem::HostQueryInterface(REFIID iid) noexcept {
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, __uuidof(IovEnumProjectItem))) {
        return static_cast<IovEnumProjectItem*>(this);
    }
    return nullptr;
}

HRESULT STDMETHODCALLTYPE HostEnumProjectItem::Next(ULONG count, IovProjectItem** items, ULONG* fetched) noexcept {
    if (fetched != nullptr) {
        *fetched = 0;
    }
    if (items == nullptr && count != 0) {
        return E_POINTER;
    }
    ULONG copied = 0;
    // Stops at the request or at the end, whichever comes first. With three items and position_ at
    // 2, Next(5) hands out one, sets fetched to 1 and answers S_FALSE; a count of 0 answers S_OK.
    while (copied < count && position_ < items_.size()) {
        IovProjectItem* item = items_[position_++].Get();
        // The caller gets a reference of its own and must release it; items_ keeps the
        // enumerator's.
        item->AddRef();
        items[copied++] = item;
    }
    if (fetched != nullptr) {
        *fetched = copied;
    }
    return copied == count ? S_OK : S_FALSE;
}

HRESULT STDMETHODCALLTYPE HostEnumProjectItem::Skip(ULONG count) noexcept {
    // Comparing with what is left keeps position_ within the vector. At 1 of 3, Skip(2) lands on
    // the end with S_OK, while Skip(3) stops there too but answers S_FALSE.
    const size_t left = items_.size() - position_;
    if (count > left) {
        position_ = items_.size();
        return S_FALSE;
    }
    position_ += count;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE HostEnumProjectItem::Reset() noexcept {
    position_ = 0;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE HostEnumProjectItem::Clone(IovEnumProjectItem** clone) noexcept try {
    if (clone == nullptr) {
        return E_POINTER;
    }
    *clone = nullptr;
    HostComPtr<HostEnumProjectItem> copy = Create(items_);
    copy->position_ = position_;
    *clone = copy.Detach();
    return S_OK;
} HOST_CATCH_RETURN()
