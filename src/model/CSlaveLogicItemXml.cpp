// The slave's XML form: its modules (for the expansion chassis), its PDOs, and the sync
// managers, FMMUs, module PDO groups and init commands of its device profile.
#include "model/CSlaveLogicItem.h"

#include "model/CModuleLogicItem.h"
#include "model/CSDOCollectionLogicItem.h"
#include "model/InitCommandXml.h"
#include "model/ItemElement.h"
#include "model/LogicResult.h"
#include "model/SlaveXml.h"
#include "qx/kfe/NumberConversion.h"
#include "xmldom/CElement.h"
#include "xmldom/XmlResult.h"

#include <algorithm>
#include <new>
#include <vector>

namespace qx::ecat::configurator::logic {

using qx::kfe::StringBase;
using qx::px::xml::CElement;
using qx::px::xml::XmlOk;

namespace {

// Upper limit on the FMMU and sync-manager entries SerializeExtra reads from the profile record. A
// count of 20 still writes 16, so the loop index stops at 15.
constexpr std::uint32_t kMostTableEntries = 16;
// LoadChildren compares the Type attribute with this text to tell modules from the other Items of
// a slave.
constexpr wchar_t kModuleType[] = L"ECATModule";

void AddUnsigned(CElement& element, const wchar_t* key, std::uint32_t value) {
    AddPropertyElement(element, key, qx::kfe::UInt32ToString(value));
}

// The sync-manager items spell their flags in capitals, unlike the property map.
void AddFlag(CElement& element, const wchar_t* key, std::uint8_t value) {
    // Any value other than 0 becomes TRUE, so 1 and 255 give the same text and the original byte
    // can't be recovered from the XML.
    AddPropertyElement(element, key, StringBase<wchar_t>(value != 0 ? L"TRUE" : L"FALSE"));
}

// The Item is attached to element before it is filled, so the pointer here is borrowed and must
// not be deleted. When no Item can be made, this entry is left out and the caller goes on with the
// next.
void AppendFmmuItem(CElement& element, const DDFmmuEntry& fmmu) {
    CElement* const item = AppendItemElement(element, L"ECAT.Slave.FMMU", L"ECATFmmu");
    if (item == nullptr) {
        return;
    }
    AddUnsigned(*item, L"ECAT.Slave.FMMU.SMIndex", fmmu.syncManager);
    AddUnsigned(*item, L"ECAT.Slave.FMMU.Type", fmmu.type);
}

// An entry whose enable or valid byte is 0 is still written, with FALSE for that flag, so the
// Items follow the order of the record's table.
void AppendSyncManagerItem(CElement& element, const DDSyncManagerEntry& sm) {
    CElement* const item = AppendItemElement(element, L"ECAT.Slave.SM", L"ECATSM");
    if (item == nullptr) {
        return;
    }
    AddUnsigned(*item, L"ECAT.Slave.SM.StartAddress", sm.startAddress);
    AddUnsigned(*item, L"ECAT.Slave.SM.Length", sm.length);
    AddUnsigned(*item, L"ECAT.Slave.SM.BootStartAddress", sm.bootStartAddress);
    AddUnsigned(*item, L"ECAT.Slave.SM.BootLength", sm.bootLength);
    AddUnsigned(*item, L"ECAT.Slave.SM.ControlByte", sm.controlByte);
    AddFlag(*item, L"ECAT.Slave.SM.Enable", sm.enable);
    AddUnsigned(*item, L"ECAT.Slave.SM.Type", sm.type);
    AddFlag(*item, L"ECAT.Slave.SM.Valid", sm.valid);
}

// The groups go below one shared Slots Item, not directly into the slave's element. A slave
// without groups gets no Slots Item at all.
void AppendSlotsItem(CElement& element, const std::vector<ModulePdoGroupRecord>& groups) {
    if (groups.empty()) {
        return;
    }
    CElement* const slots = AppendItemElement(element, L"ECAT.Slave.Slots", L"ECATSlots");
    if (slots == nullptr) {
        return;
    }
    for (const ModulePdoGroupRecord& group : groups) {
        CElement* const item =
            AppendItemElement(*slots, L"ECAT.Slave.Slots.ModulePdoGroup", L"ECATModulePdoGroup");
        if (item == nullptr) {
            // A group whose Item can't be made is left out by itself; the groups after it are
            // still written.
            continue;
        }
        AddUnsigned(*item, L"ECAT.Slave.Slots.ModulePdoGroup.Alignment", group.alignment);
        AddUnsigned(*item, L"ECAT.Slave.Slots.ModulePdoGroup.RxPdo", group.rxPdo);
        AddUnsigned(*item, L"ECAT.Slave.Slots.ModulePdoGroup.TxPdo", group.txPdo);
    }
}

// An element without a Type attribute matches no type name.
bool HasType(const CElement& element, const wchar_t* typeName) {
    StringBase<wchar_t> type;
    return ReadAttribute(element, L"Type", type) && type == typeName;
}

// The returned pointers refer to elements of the document; the list doesn't own them. Failures
// other than lack of memory don't throw and leave whatever the lookup put in the list.
std::vector<CElement*> ItemChildren(const CElement& element) {
    std::vector<CElement*> items;
    if (element.GetElementsByPath(StringBase<wchar_t>(L"Item"), items) == qx::px::xml::XmlOutOfMemory) {
        // A document read without its items would pass for one that has none.
        throw std::bad_alloc();
    }
    return items;
}

} // namespace

// SerializeChildren does no sorting of its own, so the order of the children has to be settled
// here beforehand.
void CSlaveLogicItem::PrepareSerialize() {
    SortChildrenBySortKey();
}

void CSlaveLogicItem::SerializeChildren(CElement& element) {
    // Only the expansion chassis is deployed with its modules.
    if (IsChassis()) {
        SerializeChildItems(element);
    }
    // No element is made here for a collection: its children are written into the slave's own
    // element, next to the modules. Empty places in the list are passed over.
    for (const auto& collection : GetCollections()) {
        if (collection != nullptr) {
            collection->SerializeChildItems(element);
        }
    }
}

// Everything is appended to the slave's element in a fixed order: FMMUs, sync managers, slots,
// then init commands. LoadChildren picks up only the init commands of these and passes over the
// other three kinds.
void CSlaveLogicItem::SerializeExtra(CElement& element) {
    const SlaveProfileRecord& record = profileRecord_;
    const std::uint32_t fmmus = std::min(record.fmmuCount, kMostTableEntries);
    for (std::uint32_t index = 0; index < fmmus; ++index) {
        AppendFmmuItem(element, record.fmmus[index]);
    }
    const std::uint32_t syncManagers = std::min(record.syncManagerCount, kMostTableEntries);
    for (std::uint32_t index = 0; index < syncManagers; ++index) {
        AppendSyncManagerItem(element, record.syncManagers[index]);
    }
    AppendSlotsItem(element, modulePdoGroups_);
    SaveInitCommands(GetSDOCollection(), element);
}

// Goes over one list of Items twice, first for the modules and then for the init commands, each
// pass choosing by the Type attribute. Unlike SerializeChildren it doesn't ask whether the slave
// is a chassis, so a module Item is loaded wherever it is found.
void CSlaveLogicItem::LoadChildren(const CElement& element) {
    const std::vector<CElement*> items = ItemChildren(element);
    for (const CElement* item : items) {
        if (!HasType(*item, kModuleType)) {
            continue;
        }
        // Preset because ReadModuleAddress leaves the slot alone when it finds no readable
        // address; CreateModule then receives ChooseModuleSlot instead of a slot number.
        std::uint16_t slot = ChooseModuleSlot;
        ReadModuleAddress(*item, slot);
        // Built without identity, the module finds its own profile when its properties load.
        CModuleLogicItem* module = nullptr;
        CreateModule(ModuleIdentity{}, StringBase<wchar_t>(), slot, &module);
        // The result of CreateModule is judged by the pointer alone. A module that wasn't made is
        // skipped and the remaining Items are still loaded.
        if (module == nullptr) {
            continue;
        }
        // The order matters: LoadExtra runs on a module whose properties, and with them its
        // profile, have already been dealt with.
        module->LoadFromItemElement(*item);
        module->LoadExtra(*item);
    }
    // Gets the whole list, modules included, since it filters by its own type. It also runs when
    // no init command was found, which empties the collection's list.
    LoadInitCommands(items, GetSDOCollection());
}

// Takes the first address property whose text can be read and ignores later ones; a text of "3"
// gives slot 3. Without such a property slot keeps the caller's value, so the caller must set it
// first.
void ReadModuleAddress(const CElement& element, std::uint16_t& slot) {
    for (const NamedElement& property : NamedPropertyElements(element)) {
        if (property.name != L"ECAT.Module.Address") {
            continue;
        }
        StringBase<wchar_t> text;
        if (property.element->GetText(text) == XmlOk) {
            slot = qx::kfe::WStringToUInt16(text, 10);
            return;
        }
    }
}

} // namespace qx::ecat::configurator::logic
