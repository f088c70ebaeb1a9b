/*
 * Carries one item event to its observers. The constructor fixes the code, the item, the parent
 * and the property name, and nothing here changes them afterwards, so one record can be handed to
 * several observers in turn. The getters give out added references or fresh strings, which the
 * caller must release or free.
 */
#include "HostItemChange.h"

#include "HostProjectItem.h"

#include <utility>

HostComPtr<HostItemChange> HostItemChange::Create(HostProjectItem* item, ULONG code, std::wstring property,
                                                  HostProjectItem* parent) {
    return HostObject<HostItemChange>::Create(item, code, std::move(property), parent);
}

HostItemChange::HostItemChange(HostProjectItem* item, ULONG code, std::wstring property,
                               HostProjectItem* parent) noexcept
    : item_(item), code_(code), property_(std::move(property)), parent_(parent) {}

IUnknown* HostItemChange::HostQueryInterface(REFIID iid) noexcept {
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, __uuidof(IovProjectItemChange))) {
        return static_cast<IovProjectItemChange*>(this);
    }
    return nullptr;
}

HRESULT STDMETHODCALLTYPE HostItemChange::GetEventCode(ULONG* code) noexcept {
    if (code == nullptr) {
        return E_POINTER;
    }
    *code = code_;
    return S_OK;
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

// The host keeps the meaning of these slots to itself.
HRESULT STDMETHODCALLTYPE HostItemChange::Method5() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostItemChange::Method6() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostItemChange::Method8() noexcept { return E_NOTIMPL; }

// A record made without a parent still answers S_OK, with null, so a caller has to test the
// pointer and not just the result.
HRESULT STDMETHODCALLTYPE HostItemChange::GetConcernedParent(IovProjectItem** parent) noexcept {
    if (parent == nullptr) {
        return E_POINTER;
    }
    *parent = parent_.Get();
    if (*parent != nullptr) {
        (*parent)->AddRef();
    }
    return S_OK;
}

HRESULT STDMETHODCALLTYPE HostItemChange::GetChangedProperty(BSTR* name, BSTR* detail) noexcept {
    if (name == nullptr || detail == nullptr) {
        return E_POINTER;
    }
    *name = nullptr;
    *detail = nullptr;
    // Both outs are already null here, so a rename record (code 2) answers E_FAIL and leaves the
    // caller nothing to free.
    if (code_ != kPropertyChanged) {
        return E_FAIL;
    }
    *name = SysAllocStringLen(property_.data(), static_cast<UINT>(property_.size()));
    *detail = SysAllocString(L"");
    // Either allocation may fail alone. SysFreeString accepts null, so both are freed without
    // asking which one failed, and the caller never owns half a pair.
    if (*name == nullptr || *detail == nullptr) {
        SysFreeString(*name);
        SysFreeString(*detail);
        *name = nullptr;
        *detail = nullptr;
        return E_OUTOFMEMORY;
    }
    return S_OK;
}
