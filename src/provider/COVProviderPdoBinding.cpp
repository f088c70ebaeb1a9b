// The I/O-variable items of a device's PDOs: made when a PDO's logic item is linked to a new
// project item, and followed after the slave's property dialog changed which PDOs a sync
// manager carries.

#include "provider/COVProvider.h"

#include "framework/BoundaryGuard.h"
#include "framework/QXIM.h"
#include "model/CDeviceLogicItem.h"
#include "model/CIOLogicItem.h"
#include "model/CPDOCollectionLogicItem.h"
#include "model/CPDOLogicItem.h"
#include "provider/IOVariableItems.h"
#include "provider/ItemTypes.h"

namespace qx::ecat::configurator::ov {
namespace {

// The item type of a host project item; false when its identity cannot be read.
bool ReadItemType(IUnknown* object, GUID& type) noexcept {
    CqxComPtr<IovProjectItem> item;
    QXIM identity;
    if (FAILED(item.QueryFrom(object)) || FAILED(item->GetQXIM(&identity))) {
        return false;
    }
    type = identity.type;
    return true;
}

// Takes the I/O-variable items of the PDO's entries out from under the host item. Items that
// cannot be found, or that are of another type (an id the entry kept from elsewhere), stay.
void RemoveIOVariableItems(IovProjectItem& hostItem, logic::CPDOLogicItem& pdo) noexcept {
    CqxComPtr<IovProject> project;
    if (FAILED(hostItem.GetProject(project.Receive())) || !project) {
        return;
    }
    for (const auto& child : pdo.GetChildren()) {
        auto* const entry = dynamic_cast<logic::CIOLogicItem*>(child.get());
        if (entry == nullptr) {
            continue;
        }
        CqxComPtr<IovProjectItem> found;
        GUID type{};
        if (project->FindItem(entry->GetHostItemId(), found.Receive()) != S_OK || !found ||
            !ReadItemType(found.Get(), type) || !::IsEqualGUID(type, kIOVariableItemType)) {
            continue;
        }
        if (SUCCEEDED(hostItem.RemoveChild(found.Get(), 0))) {
            entry->SetHostItemId(GUID_NULL);
        }
    }
}

} // namespace

HRESULT COVProvider::BindPdoLogicItem(IUnknown* hostItem, logic::CCommonLogicItem* logic) noexcept {
    if (hostItem == nullptr || logic == nullptr) {
        return E_POINTER;
    }
    GUID type{};
    if (ReadItemType(hostItem, type) && IsBrevModulePeekType(&type)) {
        return S_OK;
    }
    return CreatePdoItems(this, hostItem, dynamic_cast<logic::CPDOLogicItem*>(logic));
}

HRESULT COVProvider::ResyncSlavePDOs(IUnknown* hostItem, logic::CCommonLogicItem* slave) noexcept {
    if (hostItem == nullptr || slave == nullptr) {
        return E_POINTER;
    }
    const auto* device = dynamic_cast<logic::CDeviceLogicItem*>(slave);
    logic::CPDOCollectionLogicItem* collection = device != nullptr ? device->GetPDOCollection() : nullptr;
    if (collection == nullptr) {
        return S_OK;
    }
    CqxComPtr<IovProjectItem> item;
    item.QueryFrom(hostItem);
    for (const auto& child : collection->GetChildren()) {
        auto* const pdo = dynamic_cast<logic::CPDOLogicItem*>(child.get());
        if (pdo == nullptr) {
            continue;
        }
        if (pdo->IsAssigned() && pdo->GetChangeMark() == logic::PDONewlyAssigned) {
            BindPdoLogicItem(hostItem, pdo);
        } else if (!pdo->IsAssigned() && pdo->GetChangeMark() == logic::PDONewlyUnassigned && item) {
            RemoveIOVariableItems(*item.Get(), *pdo);
        }
        pdo->SetChangeMark(logic::PDOUnchanged);
    }
    return S_OK;
}

} // namespace qx::ecat::configurator::ov
