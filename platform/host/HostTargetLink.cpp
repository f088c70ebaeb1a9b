/*
 * Decides from a target's property bag whether the target is reachable, and offers a link object
 * that reports it. The link keeps the bag, not an answer, so Method18 judges the bag as it is at
 * the call.
 */
#include "HostTargetLink.h"

bool HostTargetIsReachable(const HostPropertyBag& bag) noexcept {
    const HostProperty* alias = bag.Find(L"alias.value");
    // The null test has to come first, and the type is checked before the text is looked at. A
    // missing alias, one of another type and an empty text all count as unreachable.
    return alias != nullptr && alias->type == HostProperty::Type::Text && !alias->text.empty();
}

HostComPtr<HostTargetLink> HostTargetLink::Create(HostPropertyBag* bag) {
    return HostObject<HostTargetLink>::Create(bag);
}

IUnknown* HostTargetLink::HostQueryInterface(REFIID iid) noexcept {
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, __uuidof(IovTargetLink))) {
        return static_cast<IovTargetLink*>(this);
    }
    return nullptr;
}

HRESULT STDMETHODCALLTYPE HostTargetLink::Method18() noexcept {
    // ERROR_HOST_UNREACHABLE is 1232, so the failure is 0x800704D0. HostTargetItem::Method5
    // answers the same question with S_FALSE, which FAILED does not catch.
    return HostTargetIsReachable(*bag_) ? S_OK : kHostTargetUnreachable;
}

// Slots whose meaning the host keeps to itself.
HRESULT STDMETHODCALLTYPE HostTargetLink::Method3() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostTargetLink::Method4() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostTargetLink::Method5() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostTargetLink::Method6() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostTargetLink::Method7() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostTargetLink::Method8() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostTargetLink::Method9() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostTargetLink::Method10() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostTargetLink::Method11() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostTargetLink::Method12() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostTargetLink::Method13() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostTargetLink::Method14() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostTargetLink::Method15() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostTargetLink::Method16() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostTargetLink::Method17() noexcept { return E_NOTIMPL; }
