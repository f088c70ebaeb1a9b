/*
 * Serves deep copies of the records between begin_ and end_, with current_ as the position.
 * CreateInstance gives an empty enumerator, which Init then points at an array. Clones share the
 * array pointers and the mode but have their own position.
 */
#include "framework/CzrpEnumQXIMOnArray.h"

#include "framework/BoundaryGuard.h"

#include <objbase.h>

#include <cstdlib>
#include <memory>

HRESULT CzrpEnumQXIMOnArray::CreateInstance(CQXComObject<CzrpEnumQXIMOnArray>** out) noexcept {
    return CQXComObject<CzrpEnumQXIMOnArray>::CreateInstance(out);
}

// Only stores the values and does not dispose of an array set earlier, so call it once, before the
// enumerator is used or cloned.
void CzrpEnumQXIMOnArray::Init(QXIM* begin, ULONG count, ULONG mode) noexcept {
    begin_ = begin;
    end_ = begin + count;
    current_ = begin;
    mode_ = mode;
}

CzrpEnumQXIMOnArray::~CzrpEnumQXIMOnArray() {
    // A clone carries the same mode as its source, so without this check the array would be freed
    // more than once.
    if (owner_) {
        return;
    }
    switch (mode_) {
    // Neither CoTaskMemFree nor free runs destructors, so the records are destroyed first;
    // delete[] does both by itself.
    case kOwnedTaskMemory:
        std::destroy(begin_, end_);
        ::CoTaskMemFree(begin_);
        break;
    case kOwnedCrtMemory:
        std::destroy(begin_, end_);
        std::free(begin_);
        break;
    case kOwnedArray:
        delete[] begin_;
        break;
    default:
        break;
    }
}

HRESULT STDMETHODCALLTYPE CzrpEnumQXIMOnArray::Next(ULONG count, QXIM* records, ULONG* fetched) noexcept try {
    if (fetched != nullptr) {
        *fetched = 0;
    }
    if (records == nullptr && count > 0) {
        return E_POINTER;
    }
    ULONG copied = 0;
    while (copied < count && current_ != end_) {
        if (FAILED(QXIM::Copy(records[copied], *current_))) {
            // Half a batch would leave the caller records it does not know it holds.
            // The caller's cbSize stays as it was, as a copy never writes it.
            for (ULONG i = 0; i <= copied; ++i) {
                // The loop includes the record whose copy failed, and the size is kept aside so
                // that Clear cannot change it.
                const ULONG size = records[i].cbSize;
                records[i].Clear();
                records[i].cbSize = size;
            }
            // If the fourth copy fails, records 0 to 3 are cleared but the position goes back by
            // 3, since it had not yet moved past the fourth.
            current_ -= copied;
            return E_OUTOFMEMORY;
        }
        ++copied;
        ++current_;
    }
    if (fetched != nullptr) {
        *fetched = copied;
    }
    // A short batch is still S_OK: with 2 records left and count 5, only fetched tells the caller
    // that 2 were copied.
    return copied > 0 ? S_OK : S_FALSE;
}
QX_CATCH_RETURN()

HRESULT STDMETHODCALLTYPE CzrpEnumQXIMOnArray::Skip(ULONG count) noexcept try {
    // Checked before moving, so that current_ is never pushed beyond end_.
    if (count <= Remaining()) {
        current_ += count;
        return S_OK;
    }
    current_ = end_;
    return S_FALSE;
}
QX_CATCH_RETURN()

HRESULT STDMETHODCALLTYPE CzrpEnumQXIMOnArray::Reset() noexcept try {
    current_ = begin_;
    return S_OK;
}
QX_CATCH_RETURN()

HRESULT STDMETHODCALLTYPE CzrpEnumQXIMOnArray::Clone(IEnumQXIM** clone) noexcept try {
    if (clone == nullptr) {
        return E_POINTER;
    }
    *clone = nullptr;
    // The clone's reference on this enumerator keeps the array alive.
    CqxComPtr<IUnknown> self;
    QueryInterface(IID_IUnknown, reinterpret_cast<void**>(self.Receive()));

    CQXComObject<CzrpEnumQXIMOnArray>* created = nullptr;
    if (FAILED(CreateInstance(&created))) {
        return E_OUTOFMEMORY;
    }
    // CreateInstance returns the object without a reference; this one becomes the caller's.
    created->AddRef();
    created->owner_ = self;
    created->begin_ = begin_;
    created->end_ = end_;
    created->current_ = begin_;
    created->mode_ = mode_;
    *clone = created;
    return S_OK;
}
QX_CATCH_RETURN()
