// The slave's check against the live target, with the devices above and below it.

#include "provider/CSlaveItem.h"

#include "framework/BoundaryGuard.h"
#include "framework/ProjectItemAncestors.h"
#include "model/CDeviceLogicItem.h"
#include "provider/ItemTypes.h"

#include <host/Project.h>

namespace qx::ecat::configurator::ov {
namespace {

// The nearest Ethernet slave above (the head of an E-bus slave), else the nearest master;
// false when there is neither.
bool FindDeviceAbove(IovProjectItem* hostItem, IovProjectItem** above) noexcept {
    return FindAncestorOfType(hostItem, &kEnetSlaveType, above) ||
           FindAncestorOfType(hostItem, &kMasterType, above);
}

// The device above checked on its own and with what is above it: 0 when it passes or has no
// item object that can be checked.
HRESULT VerifyDeviceAbove(IovProjectItem* hostItem) noexcept {
    CqxComPtr<IovProjectItem> above;
    if (hostItem == nullptr || !FindDeviceAbove(hostItem, above.Receive()) || !above) {
        return S_OK;
    }
    QXIM identity;
    CqxComPtr<IovProject> project;
    CqxComPtr<IUnknown> object;
    CqxComPtr<IqxECATOVProviderAction> action;
    if (FAILED(above->GetQXIM(&identity)) || FAILED(hostItem->GetProject(project.Receive())) || !project ||
        FAILED(project->FindItemObject(&identity, object.Receive())) || !object ||
        FAILED(action.QueryFrom(object.Get())) || !action) {
        return S_OK;
    }
    return action->VerifyOnTarget(true, false);
}

} // namespace

HRESULT STDMETHODCALLTYPE CSlaveItem::VerifyOnTarget(bool upward, bool downward) noexcept try {
    auto* const device = GetLogicItemAs<logic::CDeviceLogicItem>();
    if (device == nullptr) {
        return E_FAIL;
    }
    if (upward) {
        if (const HRESULT above = VerifyDeviceAbove(GetHostProjectItem()); above != S_OK) {
            return above;
        }
    }
    bool exists = false;
    if (const std::int32_t checked = device->ExistsOnTarget(exists); checked < 0) {
        return static_cast<HRESULT>(checked);
    }
    if (!exists) {
        return E_FAIL;
    }
    if (downward) {
        if (const HRESULT ebus = PropagateActionToChildren(&kEbusSlaveType); ebus != S_OK) {
            return ebus;
        }
        if (const HRESULT modules = PropagateActionToChildren(&kModuleType); modules != S_OK) {
            return modules;
        }
    }
    return S_OK;
}
QX_CATCH_RETURN()

} // namespace qx::ecat::configurator::ov
