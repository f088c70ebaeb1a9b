/*
 * Goes over the pointer array twice, first to count the entries up to the null terminator, then to
 * copy the GUIDs into a block of that size.
 */
#include "framework/GuidPtrArrayToCoTaskArray.h"

#include "framework/CoTaskMemArrayHolder.h"

HRESULT GuidPtrArrayToCoTaskArray(const GUID* const* guids, GUID** out, ULONG* count) noexcept {
    if (out == nullptr || count == nullptr) {
        return E_POINTER;
    }
    *count = 0;
    if (guids == nullptr) {
        return S_OK;
    }
    ULONG entries = 0;
    while (guids[entries] != nullptr) {
        ++entries;
    }
    if (entries == 0) {
        return S_OK;
    }
    CoTaskMemArrayHolder<GUID> array;
    if (!array.TryAllocate(entries)) {
        return E_OUTOFMEMORY;
    }
    for (ULONG i = 0; i < entries; ++i) {
        array[i] = *guids[i];
    }
    // Until this point the holder owns the block; now it passes to the caller.
    array.Detach(out, count);
    return S_OK;
}
