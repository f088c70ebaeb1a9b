#pragma once

#include "host/Project.h"

namespace ovhw {

// The item object that stands for the host project item, with a reference, found through the
// item's project by the item's identity. E_POINTER for a null item or out; the failures of
// reading the identity or the project are answered, as is the project's answer.
HRESULT ItemObjectForProjectItem(IovProjectItem* item, IUnknown** out) noexcept;

} // namespace ovhw
