// The item object's property bag is its host item's: every method forwards with the same
// arguments, and an object without a host bag answers E_UNEXPECTED.
#include "framework/CzrProjectItemUI.h"

// The two statements make up a whole function body: the last one returns the bag's own HRESULT
// unchanged, so nothing placed after the macro would run. The macro ends with its own semicolon,
// which is why its uses have none. The argument is pasted as text, so SetInt32(key, value,
// persist) becomes hostBag_->SetInt32(key, value, persist), and the commas inside its parentheses
// do not split it into several macro arguments. Each use has to repeat its own method's name,
// because a different method with fitting parameters would still compile.
#define QX_FORWARD_TO_HOST_BAG(call)                                                                        \
    if (!hostBag_) {                                                                                         \
        return E_UNEXPECTED;                                                                                 \
    }                                                                                                        \
    return hostBag_->call;

HRESULT STDMETHODCALLTYPE CzrProjectItemUI::Method3() noexcept { QX_FORWARD_TO_HOST_BAG(Method3()) }
// An object without a host bag reports a failure here, not an answer about the key, so a caller
// must not read E_UNEXPECTED as a missing property.
HRESULT STDMETHODCALLTYPE CzrProjectItemUI::HasProperty(LPCWSTR key) noexcept { QX_FORWARD_TO_HOST_BAG(HasProperty(key)) }
HRESULT STDMETHODCALLTYPE CzrProjectItemUI::RemoveProperty(LPCWSTR key) noexcept {
    QX_FORWARD_TO_HOST_BAG(RemoveProperty(key))
}
// The persist word is passed on without being interpreted; which values it may take is up to the
// host bag.
HRESULT STDMETHODCALLTYPE CzrProjectItemUI::SetBool(LPCWSTR key, BOOL value, ULONG persist) noexcept {
    QX_FORWARD_TO_HOST_BAG(SetBool(key, value, persist))
}
HRESULT STDMETHODCALLTYPE CzrProjectItemUI::SetInt32(LPCWSTR key, LONG value, ULONG persist) noexcept {
    QX_FORWARD_TO_HOST_BAG(SetInt32(key, value, persist))
}
HRESULT STDMETHODCALLTYPE CzrProjectItemUI::SetUInt32(LPCWSTR key, ULONG value, ULONG persist) noexcept {
    QX_FORWARD_TO_HOST_BAG(SetUInt32(key, value, persist))
}
HRESULT STDMETHODCALLTYPE CzrProjectItemUI::SetText(LPCWSTR key, LPCWSTR value, ULONG persist) noexcept {
    QX_FORWARD_TO_HOST_BAG(SetText(key, value, persist))
}
HRESULT STDMETHODCALLTYPE CzrProjectItemUI::SetInt64(LPCWSTR key, LONGLONG value, ULONG persist) noexcept {
    QX_FORWARD_TO_HOST_BAG(SetInt64(key, value, persist))
}
HRESULT STDMETHODCALLTYPE CzrProjectItemUI::Method11() noexcept { QX_FORWARD_TO_HOST_BAG(Method11()) }
HRESULT STDMETHODCALLTYPE CzrProjectItemUI::Method12() noexcept { QX_FORWARD_TO_HOST_BAG(Method12()) }
HRESULT STDMETHODCALLTYPE CzrProjectItemUI::Method13() noexcept { QX_FORWARD_TO_HOST_BAG(Method13()) }
// Without a host bag, value is not written, so a caller must check the HRESULT before reading it.
// The same holds for the typed getters below.
HRESULT STDMETHODCALLTYPE CzrProjectItemUI::GetBool(LPCWSTR key, BOOL* value) noexcept {
    QX_FORWARD_TO_HOST_BAG(GetBool(key, value))
}
HRESULT STDMETHODCALLTYPE CzrProjectItemUI::GetInt32(LPCWSTR key, LONG* value) noexcept {
    QX_FORWARD_TO_HOST_BAG(GetInt32(key, value))
}
HRESULT STDMETHODCALLTYPE CzrProjectItemUI::GetUInt32(LPCWSTR key, ULONG* value) noexcept {
    QX_FORWARD_TO_HOST_BAG(GetUInt32(key, value))
}
// The string is whatever the host bag stores through value: no copy is made and nothing is
// released at this level.
HRESULT STDMETHODCALLTYPE CzrProjectItemUI::GetValue(LPCWSTR key, BSTR* value) noexcept {
    QX_FORWARD_TO_HOST_BAG(GetValue(key, value))
}
HRESULT STDMETHODCALLTYPE CzrProjectItemUI::Method18() noexcept { QX_FORWARD_TO_HOST_BAG(Method18()) }
HRESULT STDMETHODCALLTYPE CzrProjectItemUI::Method19() noexcept { QX_FORWARD_TO_HOST_BAG(Method19()) }
HRESULT STDMETHODCALLTYPE CzrProjectItemUI::Method20() noexcept { QX_FORWARD_TO_HOST_BAG(Method20()) }
HRESULT STDMETHODCALLTYPE CzrProjectItemUI::Method21() noexcept { QX_FORWARD_TO_HOST_BAG(Method21()) }
HRESULT STDMETHODCALLTYPE CzrProjectItemUI::Method22() noexcept { QX_FORWARD_TO_HOST_BAG(Method22()) }
HRESULT STDMETHODCALLTYPE CzrProjectItemUI::Method23() noexcept { QX_FORWARD_TO_HOST_BAG(Method23()) }
HRESULT STDMETHODCALLTYPE CzrProjectItemUI::Method24() noexcept { QX_FORWARD_TO_HOST_BAG(Method24()) }
HRESULT STDMETHODCALLTYPE CzrProjectItemUI::Method25() noexcept { QX_FORWARD_TO_HOST_BAG(Method25()) }
HRESULT STDMETHODCALLTYPE CzrProjectItemUI::Method26() noexcept { QX_FORWARD_TO_HOST_BAG(Method26()) }
