/*
 * Compares command identities byte by byte and makes new ones.
 */
#include "framework/CzrCommandId.h"

#include "qx/kfe/Guid.h"

#include <cstring>

bool CommandIdsDiffer(const CzrCommandId* a, const CzrCommandId* b) noexcept {
    return std::memcmp(a, b, sizeof(CzrCommandId)) != 0;
}

bool IsNullCommandId(const CzrCommandId& id) noexcept {
    const CzrCommandId none{};
    return !CommandIdsDiffer(&id, &none);
}

CzrCommandId* NewGuid(CzrCommandId* id) {
    // The GUID is made before id is written, so a throw leaves id unchanged.
    id->group = qx::kfe::MakeGUID().Get();
    id->index = 0;
    return id;
}
