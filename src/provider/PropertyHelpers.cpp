/*
 * Reads values of host project items through their property bags. GetItemPropertyBag goes from an
 * item to its bag, and the two string getters work on a bag the caller already holds.
 * ReadSlaveProductCode walks from item to bag itself, because it checks the item's type in
 * between.
 */
#include "provider/PropertyHelpers.h"

#include "framework/BoundaryGuard.h"
#include "framework/CqxBSTR.h"
#include "framework/CqxComPtr.h"
#include "framework/QXIM.h"
#include "provider/ItemTypes.h"

namespace qx::ecat::configurator::ov {
namespace {

const wchar_t kProductCodeKey[] = L"ECAT.Slave.ProductCode";

} // namespace

HRESULT GetItemPropertyBag(IUnknown* hostItem, IovProjectPropertyBag** bag) noexcept {
    if (bag == nullptr) {
        return E_POINTER;
    }
    *bag = nullptr;
    CqxComPtr<IovProjectItem> item;
    const HRESULT queried = item.QueryFrom(hostItem);
    // The pointer is tested as well as the result, so a missing item never comes back as success.
    if (FAILED(queried) || !item) {
        return FAILED(queried) ? queried : E_NOINTERFACE;
    }
    const HRESULT result = item->GetPropertyBag(bag);
    if (SUCCEEDED(result) && *bag == nullptr) {
        return E_FAIL;
    }
    return result;
}

HRESULT GetPropertyString(IovProjectPropertyBag* bag, const wchar_t* key, qx::kfe::StringBase<wchar_t>& out) noexcept try {
    if (bag == nullptr) {
        return S_FALSE;
    }
    CqxBSTR value;
    const HRESULT result = bag->GetValue(key, value.Receive());
    // Only S_OK delivers a value; any other success code goes back to the caller with out
    // untouched.
    if (result == S_OK) {
        out = value.ToStringBase();
    }
    return result;
} QX_CATCH_RETURN()

HRESULT GetPropertyString8(IovProjectPropertyBag* bag, const wchar_t* key, qx::kfe::StringBase<char>& out) noexcept try {
    if (bag == nullptr) {
        return S_FALSE;
    }
    CqxBSTR value;
    const HRESULT result = bag->GetValue(key, value.Receive());
    if (result == S_OK) {
        out = value.ToNarrow();
    }
    return result;
} QX_CATCH_RETURN()

HRESULT ReadSlaveProductCode(IUnknown* hostItem, std::uint32_t* code) noexcept {
    if (code == nullptr) {
        return E_POINTER;
    }
    *code = 0;
    CqxComPtr<IovProjectItem> item;
    if (FAILED(item.QueryFrom(hostItem))) {
        return E_FAIL;
    }
    QXIM identity;
    // The type is settled before the bag is opened, so the key is never read from another kind of
    // item.
    if (FAILED(item->GetQXIM(&identity)) || !IsECATBrevSlaveType(&identity.type)) {
        return E_FAIL;
    }
    CqxComPtr<IovProjectPropertyBag> bag;
    const HRESULT queried = item->GetPropertyBag(bag.Receive());
    if (FAILED(queried) || !bag) {
        return FAILED(queried) ? queried : E_FAIL;
    }
    ULONG unsignedCode = 0;
    const HRESULT result = bag->GetUInt32(kProductCodeKey, &unsignedCode);
    if (result == S_OK) {
        *code = unsignedCode;
        return S_OK;
    }
    LONG signedCode = 0;
    // The cast keeps the 32 bits: a stored -1 is read as 4294967295.
    if (bag->GetInt32(kProductCodeKey, &signedCode) == S_OK) {
        *code = static_cast<std::uint32_t>(signedCode);
        return S_OK;
    }
    // With neither getter at S_OK, the unsigned getter's result is the answer and the signed one's
    // is dropped. Callers should compare with S_OK, since code is still 0 here.
    return result;
}

} // namespace qx::ecat::configurator::ov
