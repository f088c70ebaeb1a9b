/*
 * Gives the host an owner object whose root comes from an item object. CreateOwnerAdapter stores
 * the item object in a new adapter, and GetRoot queries it afresh on each call, so no root is kept
 * here.
 */
#include "source/c/ovhw/ResTreeOwnerAdapter.h"

#include "source/c/ovhw/ReportReturnOnError.h"

namespace ovhw {

ResTreeOwnerAdapter::ResTreeOwnerAdapter() noexcept = default;

ResTreeOwnerAdapter::~ResTreeOwnerAdapter() = default;

HRESULT STDMETHODCALLTYPE ResTreeOwnerAdapter::GetRoot(IovhwResourceTreeNode** root) noexcept {
    if (root == nullptr) {
        return E_POINTER;
    }
    *root = nullptr;
    if (!itemObject_) {
        return E_FAIL;
    }
    return itemObject_->QueryInterface(__uuidof(IovhwResourceTreeNode), reinterpret_cast<void**>(root));
}

HRESULT CreateOwnerAdapter(IUnknown* itemObject, IovhwResourceTreeOwner** out) noexcept {
    if (out == nullptr) {
        return E_POINTER;
    }
    *out = nullptr;
    CQXComObject<ResTreeOwnerAdapter>* adapter = nullptr;
    const HRESULT created = CQXComObject<ResTreeOwnerAdapter>::CreateInstance(&adapter);
    if (FAILED(created)) {
        return ReportReturnOnError(created, ".\\source\\c\\ovhw\\ResTreeOwnerAdapter", 23, nullptr);
    }
    // This reference spans the query below. When the query fails, its release lets the adapter go;
    // when it succeeds, the reference in out keeps the adapter alive.
    CqxComPtr<IovhwResourceTreeOwner> holder(adapter);
    adapter->itemObject_ = itemObject;
    return adapter->QueryInterface(__uuidof(IovhwResourceTreeOwner), reinterpret_cast<void**>(out));
}

} // namespace ovhw
