/*
 * Copies a GUID array into task memory as one block.
 */
#include "framework/FurtherTypes.h"

#include <objbase.h>

#include <cstring>

GUID* CopyFurtherTypes(const GUID* types, ULONG count) noexcept {
    // The division keeps the byte count within 32 bits: 268435455 GUIDs pass, one more is refused.
    if (types == nullptr || count == 0 || count > 0xFFFFFFFF / sizeof(GUID)) {
        return nullptr;
    }
    auto* copy = static_cast<GUID*>(::CoTaskMemAlloc(count * sizeof(GUID)));
    if (copy != nullptr) {
        std::memcpy(copy, types, count * sizeof(GUID));
    }
    return copy;
}
