/*
 * Carries one item record and a message to the host and answers its questions about them: the
 * item, the kind, the text and the icon. Init has to succeed first, since it fills the provider,
 * record and message that the getters read. GetIcon works through GetItemUIByQXIM, which turns the
 * record into an item object on the provider's site and asks that object for its UI.
 */
#include "deployment/CECATIrresolvableConflict.h"

#include "framework/BoundaryGuard.h"
#include "framework/CqxBSTR.h"
#include "framework/CqxComPtr.h"
#include "provider/COVProvider.h"

#include <host/ItemUI.h>

namespace qx::ecat::configurator::ov {
namespace {

// The kind of a conflict that the host cannot resolve.
constexpr ULONG kIrresolvableKind = 2;

} // namespace

HRESULT GetItemUIByQXIM(IzrProviderSite* site, const QXIM* item, IzrItemUI** out) noexcept {
    if (out == nullptr) {
        return E_POINTER;
    }
    *out = nullptr;
    if (site == nullptr || item == nullptr) {
        return E_POINTER;
    }
    CqxComPtr<IUnknown> object;
    const HRESULT found = site->FindItemObject(item, object.Receive());
    if (FAILED(found) || !object) {
        // A look-up that succeeds without an object has no failure code to pass on, so E_FAIL
        // takes its place.
        return FAILED(found) ? found : E_FAIL;
    }
    // The reference from this query belongs to the caller; the one held by object is dropped on
    // return.
    return object->QueryInterface(__uuidof(IzrItemUI), reinterpret_cast<void**>(out));
}

HRESULT CECATIrresolvableConflict::Init(COVProvider* provider, const QXIM* item,
                                        const qx::kfe::StringBase<wchar_t>& message) noexcept try {
    if (provider == nullptr || item == nullptr) {
        return E_POINTER;
    }
    provider_ = provider;
    // Copied so that the conflict does not depend on how long the caller keeps its record.
    const HRESULT copied = QXIM::Copy(item_, *item);
    if (FAILED(copied)) {
        return copied;
    }
    message_ = message;
    return S_OK;
} QX_CATCH_RETURN()

HRESULT STDMETHODCALLTYPE CECATIrresolvableConflict::GetItem(QXIM* item) noexcept {
    if (item == nullptr) {
        return E_POINTER;
    }
    // The caller receives its own copy, and item_ stays with the conflict.
    return QXIM::Copy(*item, item_);
}

HRESULT STDMETHODCALLTYPE CECATIrresolvableConflict::GetKind(ULONG* kind) noexcept {
    if (kind == nullptr) {
        return E_POINTER;
    }
    *kind = kIrresolvableKind;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CECATIrresolvableConflict::ConflictMethod5() noexcept {
    // The value is S_FALSE, a success code, so a caller testing with FAILED does not see an error.
    return 1;
}

HRESULT STDMETHODCALLTYPE CECATIrresolvableConflict::GetDescription(BSTR* description) noexcept try {
    if (description == nullptr) {
        return E_POINTER;
    }
    *description = nullptr;
    *description = CqxBSTR(message_).Detach();
    return S_OK;
} QX_CATCH_RETURN()

HRESULT STDMETHODCALLTYPE CECATIrresolvableConflict::GetIcon(HICON* icon) noexcept {
    if (icon == nullptr) {
        return E_POINTER;
    }
    CqxComPtr<IzrItemUI> itemUI;
    // A failed look-up is not reported, so a conflict without an icon can still be shown. A null
    // site needs no test here, because GetItemUIByQXIM answers it with E_POINTER.
    if (provider_ != nullptr && GetItemUIByQXIM(provider_->GetHostSite(), &item_, itemUI.Receive()) == S_OK &&
        itemUI) {
        itemUI->GetIcon(0, icon);
    }
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CECATIrresolvableConflict::GetResolution(GUID* resolution) noexcept {
    if (resolution == nullptr) {
        return E_POINTER;
    }
    *resolution = GUID{};
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CECATIrresolvableConflict::ConflictMethod9() noexcept {
    // This slot and the three after it change nothing and answer success.
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CECATIrresolvableConflict::ConflictMethod10() noexcept {
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CECATIrresolvableConflict::ConflictMethod11() noexcept {
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CECATIrresolvableConflict::ConflictMethod12() noexcept {
    return S_OK;
}

} // namespace qx::ecat::configurator::ov
