/*
 * Copies names and checksum texts from project items into the model objects linked to them.
 * SyncItemIONames picks one of two routes by item type; both reach the I/O variable service
 * through the site, walk child items with NextItem and find the model object through an item's
 * property bag. ProcessBrevModuleItems works apart from them and takes its text from
 * QueryOwnerDeployChecksum. Changes are made in place during the walk, so a run that ends early
 * keeps what it has already written.
 */
#include "deployment/DeploymentPreparation.h"

#include "deployment/OwnerDeployChecksum.h"
#include "framework/BoundaryGuard.h"
#include "framework/CqxBSTR.h"
#include "framework/CqxComPtr.h"
#include "framework/QXIM.h"
#include "model/CDeviceLogicItem.h"
#include "model/CIOLogicItem.h"
#include "model/CModuleLogicItem.h"
#include "model/CPDOCollectionLogicItem.h"
#include "model/CPDOLogicItem.h"
#include "provider/ItemTypes.h"
#include "provider/LogicItemLink.h"
#include "provider/NaturalLess.h"

#include <host/HostServices.h>
#include <host/IOVariables.h>

#include <map>

namespace qx::ecat::configurator::ov {
namespace {

using qx::kfe::StringBase;

// Works in two steps: the site is queried for its service provider, which is then asked for the
// variable service. The out pointer is null from the start, so a failure in the first step leaves
// it defined.
HRESULT QueryIOVariableService(IzrProviderSite* site, IOVariableInfoService** out) noexcept {
    *out = nullptr;
    CqxComPtr<IovServiceProvider> services;
    const HRESULT found = services.QueryFrom(site);
    if (found != S_OK) {
        return found;
    }
    return services->QueryService(__uuidof(IOVariableInfoService), __uuidof(IOVariableInfoService),
                                  reinterpret_cast<void**>(out));
}

// The next item of the enumerator, null at the end.
CqxComPtr<IovProjectItem> NextItem(IovEnumProjectItem& items) noexcept {
    CqxComPtr<IovProjectItem> item;
    ULONG fetched = 0;
    // Both the result and the count must confirm that one item came. Otherwise whatever was
    // received is dropped, so the loops can test the pointer alone.
    if (items.Next(1, item.Receive(), &fetched) != S_OK || fetched != 1) {
        item.Reset();
    }
    return item;
}

// Gives a plain pointer without a reference, or null when the item has no bag or no linked logic
// item of type T. The bag is released on return, so the pointer does not depend on it; callers use
// it at once and never delete it.
template <class T>
T* LinkedLogicItemOf(IovProjectItem& item) noexcept {
    CqxComPtr<IovProjectPropertyBag> bag;
    if (item.GetPropertyBag(bag.Receive()) != S_OK || !bag) {
        return nullptr;
    }
    return LinkedLogicItem<T>(*bag.Get());
}

// Every I/O entry of the collection's PDOs of the direction with the I/O index takes the name.
void NameMatchingEntries(logic::CPDOCollectionLogicItem& pdos, bool transmit, std::uint32_t ioIndex,
                         const StringBase<wchar_t>& name) {
    for (std::uint32_t p = 0; p < pdos.GetChildCount(); ++p) {
        logic::CPDOLogicItem* const pdo = pdos.GetPDOAt(p);
        if (pdo == nullptr || pdo->IsTxPDO() != transmit) {
            continue;
        }
        for (const auto& child : pdo->GetChildren()) {
            // Children of a PDO that are not I/O entries give null here and are passed over.
            auto* const entry = dynamic_cast<logic::CIOLogicItem*>(child.get());
            if (entry != nullptr && entry->GetIOIndex() == ioIndex) {
                entry->SetURLName(name);
            }
        }
    }
}

} // namespace

HRESULT SyncIOVariableNames(IzrProviderSite* site, IovProjectItem* item) noexcept try {
    if (site == nullptr || item == nullptr) {
        return E_POINTER;
    }
    // Only the success of this read counts, as the record itself is not used below. An item that
    // cannot give its record ends the run before its link is followed.
    QXIM identity;
    const HRESULT read = item->GetQXIM(&identity);
    if (read != S_OK) {
        return read;
    }
    auto* const device = LinkedLogicItemOf<logic::CDeviceLogicItem>(*item);
    logic::CPDOCollectionLogicItem* const pdos = device != nullptr ? device->GetPDOCollection() : nullptr;
    // A missing linked device and a device without a PDO collection end with the same code, before
    // the service is asked for.
    if (pdos == nullptr) {
        return static_cast<HRESULT>(0x80054402);
    }
    CqxComPtr<IOVariableInfoService> variables;
    const HRESULT reached = QueryIOVariableService(site, variables.Receive());
    if (reached != S_OK) {
        return reached;
    }
    CqxComPtr<IovEnumProjectItem> children;
    // Without children there is nothing to rename, which counts as success.
    if (item->EnumChildren(children.Receive()) != S_OK || !children) {
        return S_OK;
    }
    for (CqxComPtr<IovProjectItem> child = NextItem(*children.Get()); child; child = NextItem(*children.Get())) {
        QXIM record;
        if (child->GetQXIM(&record) != S_OK || !IsEqualGUID(record.type, kIOVariableItemType)) {
            continue;
        }
        ULONG direction = 0;
        ULONG ioIndex = 0;
        CqxBSTR name;
        // A variable needs both its description and its name; when either is not had, the entries
        // it would have named stay as they are and the walk goes on.
        if (variables->DescribeIOVariable(child.Get(), nullptr, nullptr, &direction, &ioIndex) != S_OK ||
            child->GetName(name.Receive()) != S_OK) {
            continue;
        }
        // Direction 0 selects the PDOs whose IsTxPDO is true, and every other value selects the
        // rest. For example, direction 0 with ioIndex 3 names the entries with I/O index 3 in
        // transmit PDOs only.
        NameMatchingEntries(*pdos, direction == 0, ioIndex, name.ToStringBase());
    }
    return S_OK;
} QX_CATCH_RETURN()

HRESULT SyncChassisModuleIONames(IzrProviderSite* site, IovProjectItem* chassis) noexcept try {
    if (site == nullptr || chassis == nullptr) {
        return E_POINTER;
    }
    QXIM identity;
    HRESULT result = chassis->GetQXIM(&identity);
    if (result != S_OK) {
        return result;
    }
    CqxComPtr<IOVariableInfoService> variables;
    result = QueryIOVariableService(site, variables.Receive());
    if (result != S_OK) {
        return result;
    }
    CqxComPtr<IovEnumProjectItem> children;
    if (chassis->EnumChildren(children.Receive()) != S_OK || !children) {
        return S_OK;
    }
    for (CqxComPtr<IovProjectItem> child = NextItem(*children.Get()); child; child = NextItem(*children.Get())) {
        QXIM record;
        result = child->GetQXIM(&record);
        // Stricter than SyncIOVariableNames, which skips such a child: an unreadable record ends
        // the walk here, and modules after this one keep their old names.
        if (result != S_OK) {
            return result;
        }
        if (!IsBrevModulePeekType(&record.type)) {
            continue;
        }
        auto* const module = LinkedLogicItemOf<logic::CModuleLogicItem>(*child.Get());
        CqxComPtr<IovEnumProjectItem> channels;
        if (module == nullptr || child->EnumChildren(channels.Receive()) != S_OK || !channels) {
            continue;
        }
        using NaturalOrder = bool (*)(const StringBase<wchar_t>&, const StringBase<wchar_t>&);
        // The map sorts while it is filled, so the order in which the host lists the channels does
        // not matter. With the texts CH10, CH2 and CH1, natural order gives CH1, CH2, CH10, where
        // a plain text comparison would put CH10 before CH2.
        std::map<StringBase<wchar_t>, StringBase<wchar_t>, NaturalOrder> names(&NaturalLess);
        for (CqxComPtr<IovProjectItem> channel = NextItem(*channels.Get()); channel;
             channel = NextItem(*channels.Get())) {
            CqxBSTR name;
            CqxBSTR text;
            // A channel passed over here never enters the map and so takes up no index: those
            // sorted after it move up by one.
            if (channel->GetName(name.Receive()) != S_OK ||
                variables->DescribeIOVariable(channel.Get(), text.Receive(), nullptr, nullptr, nullptr) != S_OK) {
                continue;
            }
            names[text.ToStringBase()] = name.ToStringBase();
        }
        // The index is the position in the sorted map and not a number read from the variable. It
        // starts again at 0 for each module.
        std::uint32_t index = 0;
        for (const auto& [text, name] : names) {
            module->SetIOURLName(index++, name);
        }
    }
    return S_OK;
} QX_CATCH_RETURN()

HRESULT ProcessBrevModuleItems(IovProjectItem* item, IzrProviderSite* site) noexcept {
    if (item == nullptr || site == nullptr) {
        return S_OK;
    }
    CqxComPtr<IovEnumProjectItem> modules;
    // The host picks the items by type here, so the loop need not check the type of each item
    // again.
    if (item->EnumItemsOfType(kBrevModulePeekType, modules.Receive()) != S_OK || !modules) {
        return S_OK;
    }
    for (CqxComPtr<IovProjectItem> modrix = NextItem(*modules.Get()); modrix; modrix = NextItem(*modules.Get())) {
        // The guard stands inside the loop, so an exception costs only the current item and the
        // walk goes on with the next one.
        try {
            QXIM record;
            QXIM parentRecord;
            CqxComPtr<IovProjectItem> parent;
            // Both records are needed: the parent's to make sure that the module sits in a chassis
            // slave of this provider, the module's own as the key for the checksum query below.
            if (modrix->GetQXIM(&record) != S_OK || modrix->GetParent(parent.Receive()) != S_OK || !parent ||
                parent->GetQXIM(&parentRecord) != S_OK || !IsECATBrevSlaveType(&parentRecord.type)) {
                continue;
            }
            CqxBSTR checksum;
            if (FAILED(QueryOwnerDeployChecksum(site, &record, checksum.Receive()))) {
                continue;
            }
            if (auto* const module = LinkedLogicItemOf<logic::CModuleLogicItem>(*modrix.Get())) {
                module->SetHostText(checksum.ToStringBase());
            }
        } catch (...) {
            // A Modrix item that cannot be prepared keeps the host text it had.
        }
    }
    return S_OK;
}

void SyncItemIONames(IzrProviderSite* site, IovProjectItem* item, const GUID& type) noexcept {
    // The chassis route writes to the logic items of the modules below the item, the other route
    // to the PDO entries of the item's own device logic item.
    if (IsECATBrevSlaveType(&type)) {
        SyncChassisModuleIONames(site, item);
    } else if (IsECATEnetSlaveType(&type) || IsECATEbusSlaveType(&type) || IsECATModuleType(&type)) {
        SyncIOVariableNames(site, item);
    }
}

} // namespace qx::ecat::configurator::ov
