/*
 * Two checks for item event handlers, both answering false when the host cannot supply what they
 * need, so a handler in doubt does nothing.
 */
#include "provider/ShadowItemEvents.h"

#include "framework/CqxComPtr.h"
#include "framework/QXIM.h"

#include <host/ProjectProvider.h>

namespace qx::ecat::configurator::ov {

bool ConcernsOwnItem(const CBasePeekItem& shadow, IovProjectItem* item) noexcept {
    IovProjectItem* const own = shadow.GetHostProjectItem();
    if (item == nullptr || own == nullptr) {
        return false;
    }
    QXIM ownRecord;
    QXIM record;
    if (FAILED(own->GetQXIM(&ownRecord)) || FAILED(item->GetQXIM(&record))) {
        return false;
    }
    // Comparing ids rather than pointers still matches when the host passes a different interface
    // pointer for the same item.
    return ::IsEqualGUID(ownRecord.id, record.id) != FALSE;
}

bool MayUnadvise(IovProjectItem* item) noexcept {
    CqxComPtr<IovProjectItemState> state;
    // Starts as closing, so an output left unwritten does not permit the unadvise.
    ULONG closing = 1;
    return item != nullptr && SUCCEEDED(state.QueryFrom(item)) && state && SUCCEEDED(state->IsClosing(&closing)) &&
           closing == 0;
}

} // namespace qx::ecat::configurator::ov
