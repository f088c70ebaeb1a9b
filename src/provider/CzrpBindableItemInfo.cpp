/*
 * Decides by item id alone whether a registration record answers a request; the item UI and
 * provider are taken only for overrides to use.
 */
#include "provider/CzrpBindableItemInfo.h"

#include <windows.h>

CzrpBindableItemInfo::CzrpBindableItemInfo(bool createsItemObjects, const GUID& requiredItemId) noexcept
    : createsItemObjects_(createsItemObjects), requiredItemId_(requiredItemId) {}

CzrpBindableItemInfo::~CzrpBindableItemInfo() = default;

bool CzrpBindableItemInfo::MatchesAny(const QXIM*) {
    return false;
}

bool CzrpBindableItemInfo::CanBind(const QXIM* request, IUnknown* itemUI, COVProvider* provider, ULONG) {
    return !createsItemObjects_ && Matches(request, itemUI, provider);
}

bool CzrpBindableItemInfo::Matches(const QXIM* request, IUnknown*, COVProvider*) {
    // A zero required id matches even a null request, so the pointer is tested only below this.
    if (::IsEqualGUID(requiredItemId_, GUID_NULL)) {
        return true;
    }
    return request != nullptr && ::IsEqualGUID(request->id, requiredItemId_);
}
