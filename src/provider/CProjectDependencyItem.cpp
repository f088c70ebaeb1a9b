/*
 * Answers a dependency's questions by passing them on to a host project item. Init stores the
 * item, a flag and the item's state interface; the forwarding methods then go through ForwardGuard
 * before they touch the item. The flag comes from the object itself, so it can be read without an
 * item.
 */
#include "provider/CProjectDependencyItem.h"

#include <utility>

namespace qx::ecat::configurator::ov {

HRESULT CProjectDependencyItem::Init(IUnknown* hostItem, ULONG flag) noexcept {
    CqxComPtr<IovProjectItem> item;
    // The query's result is not checked. A host object that is no project item still gives S_OK
    // here and shows up later as E_FAIL from ForwardGuard.
    item.QueryFrom(hostItem);
    hostItem_ = std::move(item);
    flag_ = flag;
    itemState_.QueryFrom(hostItem);
    return S_OK;
}

HRESULT CProjectDependencyItem::ForwardGuard() const noexcept {
    if (hostItem_.Get() == nullptr) {
        return E_FAIL;
    }
    ULONG closing = 0;
    // Only a successful answer of exactly 1 blocks the call. An item without the state interface,
    // or one whose IsClosing fails, counts as open.
    if (itemState_.Get() != nullptr && SUCCEEDED(itemState_->IsClosing(&closing)) && closing == 1) {
        return E_POINTER;
    }
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CProjectDependencyItem::GetIdentity(QXIM* record) noexcept {
    const HRESULT guard = ForwardGuard();
    return guard != S_OK ? guard : hostItem_->GetQXIM(record);
}

HRESULT STDMETHODCALLTYPE CProjectDependencyItem::GetName(BSTR* name) noexcept {
    const HRESULT guard = ForwardGuard();
    return guard != S_OK ? guard : hostItem_->GetName(name);
}

HRESULT STDMETHODCALLTYPE CProjectDependencyItem::DependencyMethod5(DWORD_PTR argument) noexcept {
    const HRESULT guard = ForwardGuard();
    return guard != S_OK ? guard : hostItem_->Method38(argument);
}

// Unlike its neighbours it neither asks the guard nor reaches the item.
HRESULT STDMETHODCALLTYPE CProjectDependencyItem::DependencyMethod6(DWORD_PTR) noexcept {
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CProjectDependencyItem::DependencyMethod7(DWORD_PTR argument) noexcept {
    const HRESULT guard = ForwardGuard();
    // The argument carries the address of the caller's BSTR as an integer.
    return guard != S_OK ? guard : hostItem_->GetFilePath(reinterpret_cast<BSTR*>(argument));
}

HRESULT STDMETHODCALLTYPE CProjectDependencyItem::GetFlag(ULONG* flag) noexcept {
    if (flag == nullptr) {
        return E_POINTER;
    }
    *flag = flag_;
    return S_OK;
}

} // namespace qx::ecat::configurator::ov
