// The module's check on the target, which is its slave's.

#include "provider/CModuleItem.h"

#include "framework/BoundaryGuard.h"
#include "framework/ProjectItemAncestors.h"
#include "framework/QXIM.h"
#include "provider/ItemTypes.h"

#include <host/Project.h>

namespace qx::ecat::configurator::ov {

HRESULT STDMETHODCALLTYPE CModuleItem::VerifyOnTarget(bool upward, bool) noexcept try {
    if (GetLogicItem() == nullptr) {
        return E_FAIL;
    }
    if (!upward) {
        return S_OK;
    }
    CqxComPtr<IovProjectItem> hostItem;
    HRESULT result = GetProjectItemOf(static_cast<IzrProjectItemUI*>(this), hostItem.Receive());
    if (FAILED(result)) {
        return result;
    }
    // A module under an E-bus slave that stands under an Ethernet slave answers with the
    // Ethernet slave: the bus is reached through it.
    CqxComPtr<IovProjectItem> slave;
    if (!FindAncestorOfType(hostItem.Get(), &kEnetSlaveType, slave.Receive()) &&
        !FindAncestorOfType(hostItem.Get(), &kEbusSlaveType, slave.Receive())) {
        return S_OK;
    }
    CqxComPtr<IovProject> project;
    result = hostItem->GetProject(project.Receive());
    if (FAILED(result)) {
        return result;
    }
    if (!project) {
        return E_FAIL;
    }
    QXIM slaveIdentity;
    result = slave->GetQXIM(&slaveIdentity);
    if (FAILED(result)) {
        return result;
    }
    CqxComPtr<IUnknown> slaveObject;
    result = project->FindItemObject(&slaveIdentity, slaveObject.Receive());
    if (FAILED(result)) {
        return result;
    }
    CqxComPtr<IqxECATOVProviderAction> action;
    if (!slaveObject || action.QueryFrom(slaveObject.Get()) != S_OK || !action) {
        return S_OK;
    }
    return action->VerifyOnTarget(true, false);
}
QX_CATCH_RETURN()

} // namespace qx::ecat::configurator::ov
