/*
 * Counts a GUID list up to its null terminator and copies the entries before it into
 * task-allocator memory, which the receiver frees with CoTaskMemFree.
 */
#include "provider/NullEndedGuids.h"

#include <objbase.h>

#include <cstring>

namespace qx::ecat::configurator::ov {

HRESULT CopyNullEndedGuids(const GUID* list, GUID** types, ULONG* count) noexcept {
    if (types == nullptr || count == nullptr) {
        return E_FAIL;
    }
    *types = nullptr;
    *count = 0;
    ULONG listed = 0;
    // The terminator is the only bound, so list must be non-null and end in GUID_NULL.
    while (!::IsEqualGUID(list[listed], GUID_NULL)) {
        ++listed;
    }
    if (listed == 0) {
        return S_OK;
    }
    auto* const block = static_cast<GUID*>(::CoTaskMemAlloc(listed * sizeof(GUID)));
    if (block == nullptr) {
        return E_OUTOFMEMORY;
    }
    std::memcpy(block, list, listed * sizeof(GUID));
    *types = block;
    *count = listed;
    return S_OK;
}

} // namespace qx::ecat::configurator::ov
