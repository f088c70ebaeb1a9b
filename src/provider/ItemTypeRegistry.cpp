/*
 * Builds and serves two tables keyed by item type GUID: the records for the item classes, and the
 * type names of the master, slave and module items. The first call of either getter fills both
 * through GetRegistries; later calls return the same objects, so references and iterators into
 * them stay valid until unload. The keys of the provider node, the CreateNew classes and the peek
 * items have records but no type name.
 */
#include "provider/ItemTypeRegistry.h"

#include "discovery/CFPGAItemCreateNew.h"
#include "discovery/CMasterItemCreateNew.h"
#include "discovery/CModuleItemCreateNew.h"
#include "discovery/CSlaveItemCreateNew.h"
#include "framework/CzrItemUI.h"
#include "provider/CBREVModulePeekItem.h"
#include "provider/CBREVSlaveItem.h"
#include "provider/CRTTargetPeekItem.h"
#include "provider/CEbusSlaveItem.h"
#include "provider/CEnetSlaveItem.h"
#include "provider/CMasterItem.h"
#include "provider/CModuleItem.h"
#include "provider/CzrpBindableItemInfoT.h"
#include "provider/ItemTypes.h"

#include <mutex>

namespace qx::ecat::configurator::ov {
namespace {

struct Registries {
    ItemInfoRegistry items;
    TypeNameRegistry typeNames;
};

// Record is the info class made for the key. The map owns it through a base pointer, so Record
// must derive from CzrpBindableItemInfo.
template <class Record>
void Insert(ItemInfoRegistry& items, const GUID& key, bool createsItemObjects, const GUID& requiredItemId) {
    items.emplace(key, std::make_unique<Record>(createsItemObjects, requiredItemId));
}

// The records in the order that fixes the order of records with equal keys.
void BuildItemInfoRegistry(Registries& registries) {
    Insert<CzrpItemUIInfoT<CzrItemUI>>(registries.items, kProviderNodeType, true, kProviderGuid);
    Insert<CzrpItemUIInfoT<CMasterItem>>(registries.items, kMasterType, true, GUID_NULL);
    // The id is 0 because an entry with a literal name takes no text from the string table.
    registries.typeNames.emplace(kMasterType, TypeNameEntry{0, L"ECATMaster"});
    Insert<CzrpItemUIInfoT<CEnetSlaveItem>>(registries.items, kEnetSlaveType, true, GUID_NULL);
    registries.typeNames.emplace(kEnetSlaveType, TypeNameEntry{0, L"ECATEnetSlave"});
    Insert<CzrpItemUIInfoT<CBREVSlaveItem>>(registries.items, kBrevSlaveType, true, GUID_NULL);
    registries.typeNames.emplace(kBrevSlaveType, TypeNameEntry{0, L"ECATBREVSlave"});
    Insert<CzrpItemUIInfoT<CEbusSlaveItem>>(registries.items, kEbusSlaveType, true, GUID_NULL);
    registries.typeNames.emplace(kEbusSlaveType, TypeNameEntry{0, L"ECATEbusSlave"});
    Insert<CzrpItemUIInfoT<CModuleItem>>(registries.items, kModuleType, true, GUID_NULL);
    registries.typeNames.emplace(kModuleType, TypeNameEntry{0, L"ECATModule"});
    for (const GUID& key : kMasterWizardKeys) {
        Insert<CzrpBindableItemInfoT<CMasterItemCreateNew>>(registries.items, key, true, kProviderGuid);
    }
    Insert<CzrpBindableItemInfoT<CSlaveItemCreateNew>>(registries.items, kSlaveWizardKey, true, kProviderGuid);
    Insert<CzrpBindableItemInfoT<CModuleItemCreateNew>>(registries.items, kModuleWizardKey, true, kProviderGuid);
    Insert<CzrpBindableItemInfoT<CFPGAItemCreateNew>>(registries.items, kFpgaWizardKey, true, kProviderGuid);
    // The shadows of other components' items answer bindable-object requests only.
    Insert<CzrpItemUIInfoT<CBREVModulePeekItem>>(registries.items, kBrevModulePeekType, false, GUID_NULL);
    // The helper's own list, without making the helper: its construction sets the profile
    // folders of the process' device catalog.
    for (const GUID& type : kRealTimeTargetTypes) {
        Insert<CzrpItemUIInfoT<CRTTargetPeekItem>>(registries.items, type, false, GUID_NULL);
    }
}

const Registries& GetRegistries() {
    static Registries registries;
    static std::once_flag built;
    std::call_once(built, [] {
        // Filled in a local first: when an insertion throws, call_once stays open for the next
        // caller and registries is still empty. Filling registries directly would keep the records
        // made so far, and the retry would add them to the multimap a second time.
        Registries fresh;
        BuildItemInfoRegistry(fresh);
        registries = std::move(fresh);
    });
    return registries;
}

} // namespace

const ItemInfoRegistry& GetItemInfoRegistry() {
    return GetRegistries().items;
}

const TypeNameRegistry& GetTypeNameRegistry() {
    return GetRegistries().typeNames;
}

TypeNameRegistry::const_iterator FindTypeName(const GUID* type) {
    const TypeNameRegistry& names = GetTypeNameRegistry();
    // lower_bound gives the next greater key when the type has no entry: kProviderNodeType, for
    // instance, yields another type's name or end(), so an iterator other than end() is no proof
    // of a match.
    return type == nullptr ? names.end() : names.lower_bound(*type);
}

} // namespace qx::ecat::configurator::ov
