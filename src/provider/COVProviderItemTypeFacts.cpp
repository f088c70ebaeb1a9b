// What the host asks about the provider's item types: scanned I/O, the I/O scan and attributes.

#include "provider/COVProvider.h"

#include "framework/BoundaryGuard.h"
#include "framework/ComMemory.h"
#include "provider/CProviderHelper.h"
#include "provider/ItemTypes.h"

#include <algorithm>
#include <iterator>

namespace qx::ecat::configurator::ov {
namespace {

// The host's attribute GUIDs of every own item type, in this order.
constexpr GUID kOwnTypeAttributes[] = {
    {0x4FA77801, 0x5C83, 0x4BA2, {0xAA, 0x76, 0xE2, 0xEF, 0x72, 0x96, 0x98, 0x39}},
    {0x4FA7780F, 0x5C83, 0x4BA2, {0xAA, 0x76, 0xE2, 0xEF, 0x72, 0x96, 0x98, 0x39}},
    {0xD17C07C8, 0x2E55, 0x467A, {0xA4, 0xF4, 0x5C, 0xF0, 0x15, 0xEB, 0xF2, 0x06}},
};

// The scan period a target starts with, which the host takes for every item.
constexpr ULONG kScannedIOValue = 5000;

// Searches the helper singleton's list rather than helper_, so the answer does not depend on an
// attached project. The function is not noexcept, and both callers sit inside QX_CATCH_RETURN.
bool IsOwnItemType(const GUID& type) {
    const std::vector<GUID>& own = CProviderHelper::Instance().GetOwnItemTypes();
    return std::any_of(own.begin(), own.end(), [&type](const GUID& entry) { return ::IsEqualGUID(entry, type); });
}

} // namespace

HRESULT STDMETHODCALLTYPE COVProvider::ScannedIOMethod3() noexcept { return S_OK; }
HRESULT STDMETHODCALLTYPE COVProvider::ScannedIOMethod4() noexcept { return S_OK; }

HRESULT STDMETHODCALLTYPE COVProvider::IsScannedIOMaster(GUID type, ULONG* out) noexcept {
    if (out == nullptr) {
        return E_POINTER;
    }
    *out = IsECATMasterType(&type) ? 1 : 0;
    return S_OK;
}

// The item is only tested for null and never queried, so each valid call yields 5000.
HRESULT STDMETHODCALLTYPE COVProvider::GetScannedIOValue(IUnknown* item, ULONG* out) noexcept {
    if (item == nullptr || out == nullptr) {
        return E_POINTER;
    }
    *out = kScannedIOValue;
    return S_OK;
}

// The count is zeroed before the type test. A foreign type therefore gets S_OK with a count of 0
// while *attributes stays unwritten, so a caller must read the count before it touches the
// pointer.
HRESULT COVProvider::AnswerItemTypeAttributes(GUID type, ULONG* count, GUID** attributes) noexcept try {
    if (count == nullptr || attributes == nullptr) {
        return E_POINTER;
    }
    *count = 0;
    if (!IsOwnItemType(type)) {
        return S_OK;
    }
    // Room for three GUIDs of 16 bytes, 48 bytes in all, which passes to the caller on success. If
    // the allocation fails, the count is still 0.
    GUID* const block = CoTaskMemAllocArray<GUID>(std::size(kOwnTypeAttributes));
    if (block == nullptr) {
        return E_OUTOFMEMORY;
    }
    // The outputs are set only after the copy, so the caller gets a filled block together with its
    // count of 3.
    std::copy(std::begin(kOwnTypeAttributes), std::end(kOwnTypeAttributes), block);
    *attributes = block;
    *count = static_cast<ULONG>(std::size(kOwnTypeAttributes));
    return S_OK;
} QX_CATCH_RETURN()

HRESULT STDMETHODCALLTYPE COVProvider::RequiresIOScan(GUID type, ULONG* out) noexcept try {
    if (out == nullptr) {
        return E_POINTER;
    }
    *out = IsOwnItemType(type) ? 1 : 0;
    return S_OK;
} QX_CATCH_RETURN()

HRESULT STDMETHODCALLTYPE COVProvider::IOScanRequirementsMethod4(GUID type, ULONG* out) noexcept {
    // Forwarding keeps both queries in step, including E_POINTER for a null out.
    return RequiresIOScan(type, out);
}

} // namespace qx::ecat::configurator::ov
