// Re-initialising the devices below a master after device profiles were imported.

#include "provider/CMasterItem.h"

#include "model/CCommonLogicItem.h"
#include "model/LiveLogicItems.h"
#include "provider/ItemTypes.h"
#include "provider/PropertyHelpers.h"

#include <host/Project.h>

#include <functional>

namespace qx::ecat::configurator::ov {
namespace {

bool IsSlaveType(const GUID& type) noexcept {
    return IsECATEnetSlaveType(&type) || IsECATEbusSlaveType(&type) || IsECATBrevSlaveType(&type);
}

bool IsModuleKind(const GUID& type) noexcept {
    return IsECATModuleType(&type) || IsBrevModulePeekType(&type);
}

// Each child of the host item with its item type, one at a time. A child whose identity cannot
// be read is passed over.
void ForEachChild(IovProjectItem& hostItem, const std::function<void(IovProjectItem&, const GUID&)>& visit) {
    CqxComPtr<IovEnumProjectItem> children;
    if (FAILED(hostItem.EnumChildren(children.Receive())) || !children) {
        return;
    }
    for (;;) {
        CqxComPtr<IovProjectItem> child;
        ULONG fetched = 0;
        if (children->Next(1, child.Receive(), &fetched) != S_OK || fetched != 1 || !child) {
            return;
        }
        QXIM identity;
        if (SUCCEEDED(child->GetQXIM(&identity))) {
            visit(*child.Get(), identity.type);
        }
    }
}

// Initialize again on the logic item that the host item's "_logicItemPtr" names; false when it
// names none (a chassis module whose logic item is made later), which is passed over.
bool ReinitializeLogicItem(IovProjectItem& hostItem) {
    CqxComPtr<IovProjectPropertyBag> bag;
    LONG value = 0;
    if (FAILED(GetItemPropertyBag(&hostItem, bag.Receive())) ||
        bag->GetInt32(L"_logicItemPtr", &value) != S_OK) {
        return false;
    }
    logic::CCommonLogicItem* const item = logic::ResolveLogicItem<logic::CCommonLogicItem>(value);
    if (item == nullptr) {
        return false;
    }
    // A profile that still does not match leaves the device as it was found; the check reports it.
    item->Initialize();
    return true;
}

void Reload(const GUID& type, IovProjectItem& hostItem) {
    if (IsECATMasterType(&type)) {
        ForEachChild(hostItem, [](IovProjectItem& child, const GUID& childType) {
            if (IsECATEnetSlaveType(&childType) || IsECATBrevSlaveType(&childType)) {
                Reload(childType, child);
            }
        });
    } else if (IsSlaveType(type)) {
        ReinitializeLogicItem(hostItem);
        const bool underEnetSlave = IsECATEnetSlaveType(&type);
        ForEachChild(hostItem, [underEnetSlave](IovProjectItem& child, const GUID& childType) {
            if ((underEnetSlave && IsECATEbusSlaveType(&childType)) || IsModuleKind(childType)) {
                Reload(childType, child);
            }
        });
    } else if (IsModuleKind(type)) {
        ReinitializeLogicItem(hostItem);
    }
}

} // namespace

void CMasterItem::ReloadDeviceSubtree(const GUID& type, IovProjectItem* hostItem) noexcept {
    if (hostItem == nullptr) {
        return;
    }
    try {
        Reload(type, *hostItem);
    } catch (...) {
        // What was re-initialised stays so; the rest keeps its former profile data.
    }
}

} // namespace qx::ecat::configurator::ov
