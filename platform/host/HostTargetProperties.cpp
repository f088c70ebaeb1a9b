/*
 * Presents a property bag as a target's property object. GetProperty is the one slot that does
 * work, and it leaves the lookup to the bag shared with the target item; the other slots report
 * E_NOTIMPL.
 */
#include "HostTargetProperties.h"

HostComPtr<HostTargetProperties> HostTargetProperties::Create(HostPropertyBag* bag) {
    return HostObject<HostTargetProperties>::Create(bag);
}

IUnknown* HostTargetProperties::HostQueryInterface(REFIID iid) noexcept {
    // Both interface ids lead to the same pointer, so the object keeps a single identity. Other
    // ids get null here.
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, __uuidof(IovTargetItemObject))) {
        return static_cast<IovTargetItemObject*>(this);
    }
    return nullptr;
}

HRESULT STDMETHODCALLTYPE HostTargetProperties::GetProperty(LPCWSTR name, BSTR* value) noexcept {
    // Name and value go on unchecked and the result comes back unchanged, so the bag's rules for
    // unknown names and null arguments are the rules here.
    return bag_->GetValue(name, value);
}

// Slots whose meaning the host keeps to itself.
HRESULT STDMETHODCALLTYPE HostTargetProperties::Method3() noexcept { return E_NOTIMPL; }
// A slot that is given parameters needs them in the interface declaration too, since an override
// must match it.
HRESULT STDMETHODCALLTYPE HostTargetProperties::Method4() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostTargetProperties::Method5() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostTargetProperties::Method6() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostTargetProperties::Method7() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostTargetProperties::Method8() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostTargetProperties::Method9() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostTargetProperties::Method10() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostTargetProperties::Method11() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostTargetProperties::Method12() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostTargetProperties::Method13() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostTargetProperties::Method14() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostTargetProperties::Method15() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostTargetProperties::Method16() noexcept { return E_NOTIMPL; }
