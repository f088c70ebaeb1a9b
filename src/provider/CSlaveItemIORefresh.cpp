// The slave's I/O-variable items brought in line with its PDOs after the default PDO selection
// of chosen directions was applied again.

#include "provider/CSlaveItem.h"

#include "framework/BoundaryGuard.h"
#include "framework/CqxBSTR.h"
#include "framework/QXIM.h"
#include "model/CIOLogicItem.h"
#include "model/CPDOCollectionLogicItem.h"
#include "model/CPDOLogicItem.h"
#include "model/CSlaveLogicItem.h"
#include "model/LogicResult.h"
#include "provider/HostService.h"
#include "provider/IOVariableItems.h"
#include "provider/IOVariableLinks.h"
#include "provider/ItemTypes.h"

#include <host/IOVariables.h>

namespace qx::ecat::configurator::ov {
namespace {

constexpr HRESULT kNoLogicItem = static_cast<HRESULT>(logic::LogicInvalidArgument);
// The host components know a slave without PDOs by the model's out-of-memory code.
constexpr HRESULT kNoPDOCollection = static_cast<HRESULT>(logic::LogicOutOfMemory);
constexpr ULONG kPersist = 1;
constexpr ULONG kInputDirection = 0;
constexpr ULONG kOutputDirection = 1;

// A TxPDO is sent by the slave and so counts as an input. With inputs true and outputs false,
// TxPDOs are chosen and RxPDOs are left alone.
bool IsChosen(bool isInput, bool inputs, bool outputs) noexcept {
    return isInput ? inputs : outputs;
}

} // namespace

HRESULT STDMETHODCALLTYPE CSlaveItem::RefreshDefaultPDO(bool inputs, bool outputs) noexcept try {
    auto* const slave = GetLogicItemAs<logic::CSlaveLogicItem>();
    if (slave == nullptr) {
        return kNoLogicItem;
    }
    logic::CPDOCollectionLogicItem* const pdos = slave->GetPDOCollection();
    if (pdos == nullptr) {
        return kNoPDOCollection;
    }
    // Changes the model first. If the write below then fails, the new selection stays in the
    // model, the items are untouched and the change marks are kept.
    const HRESULT applied = pdos->ApplySelection(inputs, outputs);
    if (FAILED(applied)) {
        return applied;
    }
    const HRESULT written = SetText(L"ECAT.Slave.SelectedPDOIndex", pdos->GetSelectedPDOIndexText().c_str(), kPersist);
    if (FAILED(written)) {
        return written;
    }
    // The result is held back and not returned at once, because the marks must be cleared after a
    // failure too.
    const HRESULT synced = SyncIOVariableItems(pdos, inputs, outputs);
    // The items have followed the change (or stopped half-way, where binding the PDOs marked
    // as newly assigned again would double what was made): the marks are used up either way.
    pdos->ClearChangeMarks(inputs, outputs);
    return synced;
}
QX_CATCH_RETURN_OUT_OF_MEMORY_AS(logic::LogicOutOfMemory)

HRESULT CSlaveItem::CollectIOVariableItems(bool inputs, bool outputs, IOVariableItemMap& items) noexcept try {
    // Emptied before the first check, so after any failure the caller holds an empty map and no
    // stale items.
    items.clear();
    IovProjectItem* const hostItem = GetHostProjectItem();
    if (hostItem == nullptr) {
        return E_UNEXPECTED;
    }
    CqxComPtr<IOVariableInfoService> service;
    HRESULT result =
        GetHostService(GetOwner(), reinterpret_cast<void**>(service.Receive()), __uuidof(IOVariableInfoService));
    if (FAILED(result)) {
        return result;
    }
    CqxComPtr<IovEnumProjectItem> children;
    result = hostItem->EnumChildren(children.Receive());
    if (FAILED(result)) {
        return result;
    }
    // Filled apart from the caller's map and handed over only when the walk is complete; a failing
    // describe thus leaves no partial list.
    IOVariableItemMap found;
    for (;;) {
        CqxComPtr<IovProjectItem> child;
        ULONG fetched = 0;
        // A null enumerator after a successful EnumChildren counts as no children.
        if (!children || children->Next(1, child.Receive(), &fetched) != S_OK || !child) {
            break;
        }
        QXIM identity;
        // Children of other types, and those whose identity cannot be read, stay out of the map.
        // This protects them, since SyncIOVariableItems removes what is left in it.
        if (FAILED(child->GetQXIM(&identity)) || !::IsEqualGUID(identity.type, kIOVariableItemType)) {
            continue;
        }
        CqxBSTR name;
        ULONG direction = 0;
        result = service->DescribeIOVariable(child.Get(), name.Receive(), nullptr, &direction, nullptr);
        if (FAILED(result)) {
            return result;
        }
        // An item with a direction other than 0 or 1 is not collected, and with both flags false
        // nothing is.
        if ((direction == kInputDirection && inputs) || (direction == kOutputDirection && outputs)) {
            // Of two items with one name the later one is kept.
            found.insert_or_assign(qx::kfe::StringBase<wchar_t>(name.Get() != nullptr ? name.Get() : L""), child);
        }
    }
    items = std::move(found);
    return S_OK;
}
QX_CATCH_RETURN_OUT_OF_MEMORY_AS(logic::LogicOutOfMemory)

HRESULT CSlaveItem::SyncIOVariableItems(logic::CPDOCollectionLogicItem* pdos, bool inputs, bool outputs) noexcept try {
    if (pdos == nullptr) {
        return E_POINTER;
    }
    // Starts with every collected item and loses each one that an entry claims; the rest is
    // obsolete. With items A, B and C and entries for A, C and D, A and C are updated and taken
    // out, D is created and B is removed.
    IOVariableItemMap unclaimed;
    HRESULT result = CollectIOVariableItems(inputs, outputs, unclaimed);
    if (FAILED(result)) {
        return result;
    }
    // Needs no null check: CollectIOVariableItems has already answered E_UNEXPECTED for an unbound
    // item.
    IovProjectItem* const hostItem = GetHostProjectItem();
    for (const auto& child : pdos->GetChildren()) {
        auto* const pdo = dynamic_cast<logic::CPDOLogicItem*>(child.get());
        // A PDO that is no longer assigned claims nothing, so its items remain in the map and are
        // removed below.
        if (pdo == nullptr || !pdo->IsAssigned() || !IsChosen(pdo->IsTxPDO(), inputs, outputs)) {
            continue;
        }
        for (const auto& entryChild : pdo->GetChildren()) {
            auto* const entry = dynamic_cast<logic::CIOLogicItem*>(entryChild.get());
            if (entry == nullptr || entry->GetName().IsEmpty() || entry->GetDataTypeName().IsEmpty()) {
                continue;
            }
            // The name is the only tie between entry and item, so it must be built as the existing
            // items were named. Case does not matter: Speed finds SPEED.
            const auto existing = unclaimed.find(MakeIOVariableName(*pdo, *entry));
            // A created item is not added to the map, so the removal below cannot reach it.
            if (existing == unclaimed.end()) {
                CqxComPtr<IUnknown> made;
                result = CreateIOVariableItem(GetOwner(), hostItem, pdo, entry, made.Receive());
                if (FAILED(result)) {
                    return result;
                }
                continue;
            }
            result = UpdateIOVariableItem(GetOwner(), pdo, entry, existing->second.Get());
            if (FAILED(result)) {
                return result;
            }
            // With a success code other than S_OK the item stays unclaimed and is removed at the
            // end.
            if (result == S_OK) {
                // The item may have stood for an entry that a rebuild replaced.
                result = LinkIOVariableItem(existing->second.Get(), *entry);
                if (FAILED(result)) {
                    return result;
                }
                // Claimed only once the link stands. A later entry with the same name then finds
                // nothing and gets an item of its own.
                unclaimed.erase(existing);
            }
        }
    }
    // If the parent is not a device, the items are still removed, but no ids are forgotten.
    const auto* const device = dynamic_cast<const logic::CDeviceLogicItem*>(pdos->GetParent());
    for (const auto& [name, item] : unclaimed) {
        QXIM identity;
        // The identity is read before the removal, while the item still belongs to the host's
        // tree; its id is needed afterwards. The map's pointer keeps the object alive until then.
        const bool identified = SUCCEEDED(item->GetQXIM(&identity));
        // The host's answer changes nothing here.
        hostItem->RemoveChild(item.Get(), 0);
        if (identified && device != nullptr) {
            ForgetIOVariableItem(*device, identity.id);
        }
    }
    return S_OK;
}
QX_CATCH_RETURN_OUT_OF_MEMORY_AS(logic::LogicOutOfMemory)

} // namespace qx::ecat::configurator::ov
