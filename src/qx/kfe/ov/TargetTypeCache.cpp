/*
 * Tells whether a project item is a target, remembering the types that proved to be. Contains
 * looks the item's type up in one process-wide sorted list and queries the item's object just for
 * types not yet in it.
 */
#include "qx/kfe/ov/TargetTypeCache.h"

#include "discovery/QueryProjectItemInterface.h"
#include "framework/CqxComPtr.h"
#include "framework/QXIM.h"

#include <host/Project.h>

#include <algorithm>
#include <new>

namespace qx::kfe::ov {

TargetTypeCache& TargetTypeCache::Instance() {
    static TargetTypeCache cache;
    return cache;
}

bool TargetTypeCache::Contains(IovProjectItem* item) noexcept {
    if (item == nullptr) {
        return false;
    }
    QXIM identity;
    if (FAILED(item->GetQXIM(&identity))) {
        return false;
    }
    const Guid type(identity.type);
    // One search serves twice: it finds a known type, or yields the place where an insert keeps
    // the order. That place holds only while types_ is unchanged.
    const auto place = std::lower_bound(types_.begin(), types_.end(), type);
    if (place != types_.end() && *place == type) {
        return true;
    }
    CqxComPtr<IovTargetItem> target;
    QueryProjectItemInterface(nullptr, item, __uuidof(IovTargetItem), reinterpret_cast<void**>(target.Receive()));
    if (!target) {
        return false;
    }
    try {
        types_.insert(place, type);
    } catch (const std::bad_alloc&) {
        // The item still is a target; its type is asked again next time.
    }
    return true;
}

} // namespace qx::kfe::ov
