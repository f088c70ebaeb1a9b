// Re-initialising the devices below a master after device profiles were imported.

#include "provider/CMasterItem.h"

#include "model/CCommonLogicItem.h"
#include "model/CDeviceLogicItem.h"
#include "model/CSlaveLogicItem.h"
#include "provider/IOVariableLinks.h"
#include "provider/ItemTypes.h"
#include "provider/LogicItemLink.h"
#include "provider/PropertyHelpers.h"
#include "provider/SlaveSettingsLoad.h"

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

// The logic item that the host item's "_logicItemPtr" names; null when it names none (a chassis
// module whose logic item is made later), which is passed over.
logic::CCommonLogicItem* LinkedLogicItemOf(IovProjectItem& hostItem) {
    CqxComPtr<IovProjectPropertyBag> bag;
    if (FAILED(GetItemPropertyBag(&hostItem, bag.Receive()))) {
        return nullptr;
    }
    return LinkedLogicItem<logic::CCommonLogicItem>(*bag.Get());
}

// Initialize again on the device, with the project's settings put back on a slave (the rebuilt
// collections start from the profile; a slave whose keys are incomplete keeps the profile's).
// The rebuilt entries are new: the I/O-variable items of the old ones are linked to them again,
// which a chassis module's peek item, whose variables are not this module's, does without.
void Reinitialize(CzrProvider* provider, const GUID& type, IovProjectItem& hostItem) {
    logic::CCommonLogicItem* const item = LinkedLogicItemOf(hostItem);
    auto* const device = dynamic_cast<logic::CDeviceLogicItem*>(item);
    if (device == nullptr) {
        if (item != nullptr) {
            item->Initialize();
        }
        return;
    }
    const IOVariableLinkSnapshot links(*device);
    // A profile that still does not match leaves the device as it was found; the check
    // reports it.
    device->Initialize();
    if (auto* const slave = dynamic_cast<logic::CSlaveLogicItem*>(device)) {
        LoadSlaveSettings(&hostItem, slave);
    }
    if (provider != nullptr && !IsBrevModulePeekType(&type)) {
        // What cannot be linked again is left for the next synchronisation of the items.
        links.Relink(provider, hostItem, *device);
    }
}

void Reload(CzrProvider* provider, const GUID& type, IovProjectItem& hostItem) {
    if (IsECATMasterType(&type)) {
        ForEachChild(hostItem, [provider](IovProjectItem& child, const GUID& childType) {
            if (IsECATEnetSlaveType(&childType) || IsECATBrevSlaveType(&childType)) {
                Reload(provider, childType, child);
            }
        });
    } else if (IsSlaveType(type)) {
        Reinitialize(provider, type, hostItem);
        const bool underEnetSlave = IsECATEnetSlaveType(&type);
        ForEachChild(hostItem, [provider, underEnetSlave](IovProjectItem& child, const GUID& childType) {
            if ((underEnetSlave && IsECATEbusSlaveType(&childType)) || IsModuleKind(childType)) {
                Reload(provider, childType, child);
            }
        });
    } else if (IsModuleKind(type)) {
        Reinitialize(provider, type, hostItem);
    }
}

} // namespace

void CMasterItem::ReloadDeviceSubtree(CzrProvider* provider, const GUID& type, IovProjectItem* hostItem) noexcept {
    if (hostItem == nullptr) {
        return;
    }
    try {
        Reload(provider, type, *hostItem);
    } catch (...) {
        // What was re-initialised stays so; the rest keeps its former profile data.
    }
}

} // namespace qx::ecat::configurator::ov
