/*
 * Formats a GUID through qx::kfe::Guid, either as a string object or as a copy in task memory that
 * the caller owns.
 */
#include "framework/GuidText.h"

#include "framework/BoundaryGuard.h"
#include "qx/kfe/Guid.h"

#include <objbase.h>

#include <cstring>

qx::kfe::StringBase<wchar_t> GuidToStringBase(const GUID& guid) {
    qx::kfe::StringBase<wchar_t> text;
    qx::kfe::Guid(guid).ToString(text);
    return text;
}

HRESULT GuidToCoTaskString(const GUID* guid, wchar_t** out) noexcept try {
    if (out == nullptr) {
        return E_POINTER;
    }
    *out = nullptr;
    if (guid == nullptr) {
        return E_POINTER;
    }
    const qx::kfe::StringBase<wchar_t> text = GuidToStringBase(*guid);
    // Length() leaves out the terminator, so 38 units need 39 * 2 = 78 bytes, and the copy below
    // includes the final null.
    const SIZE_T bytes = (text.Length() + 1) * sizeof(wchar_t);
    auto* copy = static_cast<wchar_t*>(::CoTaskMemAlloc(bytes));
    if (copy == nullptr) {
        return E_OUTOFMEMORY;
    }
    std::memcpy(copy, text.c_str(), bytes);
    *out = copy;
    return S_OK;
}
QX_CATCH_RETURN()
