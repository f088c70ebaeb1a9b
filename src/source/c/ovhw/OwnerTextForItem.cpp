/*
 * Reads the item's identity record and writes its id as GUID text, leaving owner untouched on a
 * null item or failed read.
 */
#include "source/c/ovhw/OwnerTextForItem.h"

#include "framework/GuidText.h"
#include "framework/QXIM.h"

namespace ovhw {

HRESULT OwnerTextForItem(IovProjectItem* item, Text& owner) {
    if (item == nullptr) {
        return E_POINTER;
    }
    QXIM record;
    const HRESULT result = item->GetQXIM(&record);
    if (FAILED(result)) {
        return result;
    }
    owner = GuidToStringBase(record.id);
    return S_OK;
}

} // namespace ovhw
