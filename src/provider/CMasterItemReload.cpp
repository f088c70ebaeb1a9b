// Re-initialising the devices below a master after device profiles were imported.

#include "provider/CMasterItem.h"

#include "model/CCommonLogicItem.h"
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

// Initialize again on the logic item. A slave gets the project's settings back (its rebuilt
// collections start from the profile; a slave whose keys are incomplete keeps the profile's),
// and its rebuilt entries, which are new, are linked to the I/O-variable items of the old ones.
void Reinitialize(CzrProvider* provider, IovProjectItem& hostItem) {
    logic::CCommonLogicItem* const item = LinkedLogicItemOf(hostItem);
    auto* const slave = dynamic_cast<logic::CSlaveLogicItem*>(item);
    if (slave == nullptr) {
        if (item != nullptr) {
            // A profile that still does not match leaves the device as it was found; the check
            // reports it.
            item->Initialize();
        }
        return;
    }
    const IOVariableLinkSnapshot links(*slave);
    slave->Initialize();
    LoadSlaveSettings(&hostItem, slave);
    if (provider != nullptr) {
        // What cannot be linked again is left for the next refresh of the items.
        links.Relink(provider, hostItem, *slave);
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
        Reinitialize(provider, hostItem);
        const bool underEnetSlave = IsECATEnetSlaveType(&type);
        ForEachChild(hostItem, [provider, underEnetSlave](IovProjectItem& child, const GUID& childType) {
            if ((underEnetSlave && IsECATEbusSlaveType(&childType)) || IsModuleKind(childType)) {
                Reload(provider, childType, child);
            }
        });
    } else if (IsModuleKind(type)) {
        Reinitialize(provider, hostItem);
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
