#pragma once

#include "host/Project.h"
#include "source/c/ovhw/Text.h"

namespace ovhw {

// The reservation owner text of a host project item: its item id in the braced upper-case GUID
// form. E_POINTER for a null item; a failure to read the item's identity is answered. Throws
// std::bad_alloc.
HRESULT OwnerTextForItem(IovProjectItem* item, Text& owner);

} // namespace ovhw
