/*
 * Keeps a fixed array of clipboard formats and walks it with one shared position. Add fills the
 * array from the front, Next and Skip move the position forward, and Reset takes it back to the
 * start without dropping entries.
 */
#include "framework/CzrIEnumFORMATETC.h"

#include <algorithm>

HRESULT CzrIEnumFORMATETC::Add(const CqxFORMATETC& format) noexcept {
    // Tested before the capacity, so a duplicate offered to a full list gives S_FALSE, not
    // E_OUTOFMEMORY.
    if (std::find(entries_, entries_ + count_, format) != entries_ + count_) {
        return S_FALSE;
    }
    if (count_ == kCapacity) {
        return E_OUTOFMEMORY;
    }
    entries_[count_] = format;
    ++count_;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CzrIEnumFORMATETC::Next(ULONG count, FORMATETC* formats, ULONG* fetched) noexcept {
    if (formats == nullptr && count > 0) {
        return E_POINTER;
    }
    ULONG copied = 0;
    while (copied < count && position_ < count_) {
        formats[copied] = entries_[position_];
        ++copied;
        ++position_;
    }
    if (fetched != nullptr) {
        *fetched = copied;
    }
    return copied == count ? S_OK : S_FALSE;
}

HRESULT STDMETHODCALLTYPE CzrIEnumFORMATETC::Skip(ULONG count) noexcept {
    // The position cannot pass count_, so the subtraction cannot wrap.
    if (count > count_ - position_) {
        return S_FALSE;
    }
    position_ += count;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CzrIEnumFORMATETC::Reset() noexcept {
    position_ = 0;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CzrIEnumFORMATETC::Clone(IEnumFORMATETC** clone) noexcept {
    if (clone != nullptr) {
        *clone = nullptr;
    }
    return E_NOTIMPL;
}
