#include "HostTargetItem.h"

HostComPtr<HostTargetItem> HostTargetItem::Create(HostPropertyBag* bag) {
    return HostObject<HostTargetItem>::Create(bag);
}

IUnknown* HostTargetItem::HostQueryInterface(REFIID iid) noexcept {
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, __uuidof(IovTargetItem))) {
        return static_cast<IovTargetItem*>(this);
    }
    if (IsEqualIID(iid, __uuidof(IovTargetItemObject))) {
        return static_cast<IovTargetItemObject*>(this);
    }
    return nullptr;
}

HRESULT STDMETHODCALLTYPE HostTargetItem::GetTargetObject(ULONG kind, IovTargetItemObject** object) noexcept {
    if (object == nullptr) {
        return E_POINTER;
    }
    *object = nullptr;
    if (kind != 3) {
        return E_INVALIDARG;
    }
    *object = static_cast<IovTargetItemObject*>(this);
    AddRef();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE HostTargetItem::GetProperty(LPCWSTR name, BSTR* value) noexcept {
    return bag_->GetValue(name, value);
}

HRESULT STDMETHODCALLTYPE HostTargetItem::Method4(IUnknown** link) noexcept {
    if (link != nullptr) {
        *link = nullptr;
    }
    return E_NOTIMPL;
}
HRESULT STDMETHODCALLTYPE HostTargetItem::Method3() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostTargetItem::Method5() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostTargetItem::Method4() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostTargetItem::Method6() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostTargetItem::Method7() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostTargetItem::Method8() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostTargetItem::Method9() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostTargetItem::Method10() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostTargetItem::Method11() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostTargetItem::Method12() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostTargetItem::Method13() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostTargetItem::Method14() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostTargetItem::Method15() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostTargetItem::Method16() noexcept { return E_NOTIMPL; }
