/*
 * Models a module in a slot of a modular slave and builds its content from the device profile that
 * matches its identity. The constructor sets parent, name, slot increments and slot before
 * Initialize, which looks up the profile, adds the collections and lets the slave take the module.
 * LoadProperties runs Initialize again when the stored identity differs or no profile is found,
 * and only then applies the slot, the PDO selection and the name. Texts and flags of the profile
 * are looked up afresh on each question, while the PDO group and the slot increments are kept in
 * fields.
 */
#include "model/CModuleLogicItem.h"

#include "model/CPDOCollectionLogicItem.h"
#include "model/CSDOCollectionLogicItem.h"
#include "model/CSlaveLogicItem.h"
#include "model/InitCommandXml.h"
#include "model/LogicItemTexts.h"
#include "model/LogicResult.h"
#include "model/ModelDeviceManager.h"
#include "model/ProfileObjects.h"
#include "qx/kfe/NumberConversion.h"
#include "xmldom/CElement.h"

#include <algorithm>

namespace qx::ecat::configurator::logic {

using qx::kfe::StringBase;

namespace {

constexpr wchar_t kNameKey[] = L"ECAT.Name";
constexpr wchar_t kTypeKey[] = L"ECAT.Module.Type";
constexpr wchar_t kIdentityKey[] = L"ECAT.Module.Identity";
constexpr wchar_t kVendorIdKey[] = L"ECAT.Module.VendorID";
constexpr wchar_t kProductCodeKey[] = L"ECAT.Module.ProductCode";
constexpr wchar_t kRevisionNoKey[] = L"ECAT.Module.RevisionNo";
constexpr wchar_t kSerialNoKey[] = L"ECAT.Module.SerialNo";
constexpr wchar_t kAddressKey[] = L"ECAT.Module.Address";
constexpr wchar_t kPDOGroupKey[] = L"ECAT.Module.PDOGroup";
constexpr wchar_t kHasODKey[] = L"ECAT.Module.HasOD";
constexpr wchar_t kIdentityBlobKey[] = L"ECAT.Module.IdentityBlob";
constexpr wchar_t kStackIDKey[] = L"ECAT.Module.StackID";
// Carries the ECAT.Slave prefix, unlike the other module keys. StoreProperties and LoadProperties
// share this spelling, so changing it would make stored selections unreadable.
constexpr wchar_t kSelectedPDOIndexKey[] = L"ECAT.Slave.SelectedPDOIndex";
constexpr wchar_t kSlotPdoIncrementKey[] = L"ECAT.Module.SlotPdoIncrement";
constexpr wchar_t kSlotGroupPdoIncrementKey[] = L"ECAT.Module.SlotGroupPdoIncrement";
constexpr wchar_t kSlotIndexIncrementKey[] = L"ECAT.Module.SlotIndexIncrement";
constexpr wchar_t kSlotGroupIndexIncrementKey[] = L"ECAT.Module.SlotGroupIndexIncrement";
constexpr wchar_t kSlotGroupKey[] = L"ECAT.Module.SlotGroup";
constexpr wchar_t kIOURLNamesKey[] = L"ECAT.Module.IOURLNames";

constexpr wchar_t kDefaultName[] = L"Mod";
// Slots below this one are never chosen for a module that asks for a slot.
constexpr std::uint16_t kLowestChosenSlotBase = 8;

// The rules a module has until its profile gives its own.
constexpr ModuleSlotIncrements kDefaultSlotIncrements = {0, 1, 1, 16, 16};

// Decides in LoadProperties whether the module must be rebuilt. Each of the five values counts, so
// a different serial number alone already leads to a rebuild.
bool SameIdentity(const ModuleIdentity& a, const ModuleIdentity& b) noexcept {
    return a.moduleType == b.moduleType && a.vendorId == b.vendorId && a.productCode == b.productCode &&
           a.revisionNumber == b.revisionNumber && a.serialNumber == b.serialNumber;
}

} // namespace

// The order of the steps matters. The parent comes first, because choosing a slot looks at the
// slave's other modules. The default increments come before Initialize, which replaces them only
// where the slave's profile has its own. The slot is final before Initialize, where the slave
// takes the module.
CModuleLogicItem::CModuleLogicItem(const ModuleIdentity& identity, const StringBase<wchar_t>& typeName,
                                   std::uint16_t slot, CCommonLogicItem* parent) :
    identity_(identity), typeName_(typeName) {
    SetParent(parent);
    AssignDefaultName(slot);
    slotIncrements_ = kDefaultSlotIncrements;
    SetSlot(slot);
    const std::int32_t result = Initialize();
    // Only a negative result becomes the item's status; a positive one does not mark the module as
    // failed.
    if (result < 0) {
        SetStatus(result);
    }
}

CModuleLogicItem::~CModuleLogicItem() = default;

std::uint32_t CModuleLogicItem::GetSortKey() const {
    return slot_;
}

// Folds in the host text, the PDO collection, the slave where it counts, and the name, in this
// order. The first failing fold ends the work and its code is returned, so the state is then only
// partly updated and of no use.
std::int32_t CModuleLogicItem::AddToChecksum(ChecksumState& state) {
    std::int32_t result = AddTextToChecksum(hostText_, state);
    if (result != LogicOk) {
        return result;
    }
    if (CCommonLogicItem* const pdos = GetPDOCollection()) {
        result = pdos->AddToChecksum(state);
        if (result != LogicOk) {
            return result;
        }
    }
    // The modules of an ordinary modular slave stand for their slave in deployment, so the
    // slave's settings decide whether they changed; a chassis is deployed on its own.
    CSlaveLogicItem* const slave = GetSlave();
    if (slave != nullptr && !slave->IsChassis()) {
        result = slave->AddToChecksum(state);
        if (result != LogicOk) {
            return result;
        }
    }
    return AddTextToChecksum(GetName(), state);
}

// The work is handed over as a callback, so the constructor and LoadProperties build the module
// along the same path.
std::int32_t CModuleLogicItem::Initialize() {
    return RebuildFromProfile([this] { return InitializeFromProfile(); });
}

std::int32_t CModuleLogicItem::InitializeFromProfile() {
    // Has to come first: FindProfile searches with identityCode_, not with the product code in
    // identity_, and would otherwise look for the previous module after a reload.
    identityCode_ = identity_.productCode;

    UniqueProfileObject profile;
    // A module without a profile is still registered and initialized, but gets no collections
    // here. LoadProperties tries the profile again, because IsProfileAvailable stays false for
    // such a module.
    if (FindProfile(profile) != LogicOk) {
        RegisterPropertyKeys();
        return CDeviceLogicItem::Initialize();
    }
    std::uint32_t pdoGroup = 0;
    // Read into a local first, so that pdoGroup_ keeps its value when the profile has no group.
    if (ReadProfileUInt32(profile, kDDPropertyModulePdoGroup, pdoGroup) == LogicOk) {
        pdoGroup_ = pdoGroup;
    }
    if (CSlaveLogicItem* const slave = GetSlave()) {
        StringBase<wchar_t> slotRule;
        ReadProfileText(profile, kDDPropertySlotRule, GetScratchBuffer(), GetScratchCapacity(), slotRule);
        // The rules keep their values when the slave's profile has none for this module.
        slave->GetModuleSlotIncrements(slotRule, slotIncrements_);
    }
    profile.Reset();

    const std::int32_t collections = AddProfileCollections();
    // Returning here skips the base class's Initialize, so the slave does not take a module whose
    // collections could not be built.
    if (collections != LogicOk) {
        return collections;
    }
    // Names set before a rebuild belong to the previous content, so they are dropped.
    ioURLNames_.clear();

    // Before the slave takes this module: once it owns the module, nothing may throw out of the
    // construction.
    RegisterPropertyKeys();
    return CDeviceLogicItem::Initialize();
}

StringBase<wchar_t> CModuleLogicItem::GetDefaultName() const {
    return StringBase<wchar_t>(kDefaultName);
}

// Without its profile the module reports that it cannot be serialized. The answer is looked up on
// each call and can change when the available profiles do.
bool CModuleLogicItem::CanSerialize() const {
    return IsProfileAvailable();
}

// Adds the init commands of the SDO collection to the element; the plain settings go through
// StoreProperties instead.
void CModuleLogicItem::SerializeExtra(qx::px::xml::CElement& element) {
    SaveInitCommands(dynamic_cast<const CSDOCollectionLogicItem*>(GetSDOCollection()), element);
}

void CModuleLogicItem::LoadExtra(const qx::px::xml::CElement& element) {
    std::vector<qx::px::xml::CElement*> items;
    // No Item child is an empty list of init commands.
    element.GetElementsByPath(StringBase<wchar_t>(L"Item"), items);
    LoadInitCommands(items, dynamic_cast<CSDOCollectionLogicItem*>(GetSDOCollection()));
}

// Writes more than LoadProperties reads back. The identity code, PDO group, object dictionary
// flag, identity blob, stack id, slot increments and I/O names are stored for readers of the
// properties only; on loading, the module works out the code, group and increments again from its
// identity and profile.
void CModuleLogicItem::StoreProperties() {
    const auto* const pdos = dynamic_cast<const CPDOCollectionLogicItem*>(GetPDOCollection());
    StoreText(kNameKey, GetName());
    StoreUInt32(kTypeKey, identity_.moduleType);
    StoreUInt32(kIdentityKey, identityCode_);
    StoreUInt32(kVendorIdKey, identity_.vendorId);
    StoreUInt32(kProductCodeKey, identity_.productCode);
    StoreUInt32(kRevisionNoKey, identity_.revisionNumber);
    StoreUInt32(kSerialNoKey, identity_.serialNumber);
    StoreUInt32(kAddressKey, slot_);
    StoreUInt32(kPDOGroupKey, pdoGroup_);
    StoreBoolean(kHasODKey, HasObjectDictionary());
    StoreText(kIdentityBlobKey, GetIdentityBlob());
    StoreText(kStackIDKey, GetStackID());
    // A module without a PDO collection stores an empty selection.
    StoreText(kSelectedPDOIndexKey, pdos != nullptr ? pdos->GetSelectedPDOIndexText() : StringBase<wchar_t>());
    StoreUInt32(kSlotPdoIncrementKey, slotIncrements_.slotPdoIncrement);
    StoreUInt32(kSlotGroupPdoIncrementKey, slotIncrements_.slotGroupPdoIncrement);
    StoreUInt32(kSlotIndexIncrementKey, slotIncrements_.slotIndexIncrement);
    StoreUInt32(kSlotGroupIndexIncrementKey, slotIncrements_.slotGroupIndexIncrement);
    StoreUInt32(kSlotGroupKey, slotIncrements_.slotGroup);
    StoreText(kIOURLNamesKey, GetIOURLNamesText());
}

StringBase<wchar_t> CModuleLogicItem::GetTypeName() const {
    return StringBase<wchar_t>(L"ECATModule");
}

void CModuleLogicItem::RegisterPropertyKeys() {
    // Initialize can run more than once for the same module, so this keeps the keys from being
    // registered again.
    if (AreKeysRegistered()) {
        return;
    }
    for (const wchar_t* key :
         {kNameKey, kTypeKey, kIdentityKey, kVendorIdKey, kProductCodeKey, kRevisionNoKey, kSerialNoKey, kAddressKey,
          kPDOGroupKey, kHasODKey, kIdentityBlobKey, kStackIDKey, kSelectedPDOIndexKey, kSlotPdoIncrementKey,
          kSlotGroupPdoIncrementKey, kSlotIndexIncrementKey, kSlotGroupIndexIncrementKey, kSlotGroupKey,
          kIOURLNamesKey}) {
        RegisterPropertyKey(key);
    }
    SetKeysRegistered();
}

// Collects the stored values first and changes the module afterwards. The PDO selection has to
// wait until after a possible Initialize, since that rebuilds the collections and a selection made
// earlier would be lost with the old ones.
std::int32_t CModuleLogicItem::LoadProperties() {
    ModuleIdentity loaded{};
    loaded.moduleType = ReadUInt32(kTypeKey);
    loaded.productCode = ReadUInt32(kProductCodeKey);
    loaded.revisionNumber = ReadUInt32(kRevisionNoKey);
    loaded.vendorId = ReadUInt32(kVendorIdKey);
    loaded.serialNumber = ReadUInt32(kSerialNoKey);
    // A document's module item without an address keeps the slot its slave chose for it when
    // it was made; read as the empty text, the absent key would move the module to slot 0.
    const bool hasAddress = GetProperties().count(StringBase<wchar_t>(kAddressKey)) != 0;
    const std::uint16_t slot = hasAddress ? qx::kfe::WStringToUInt16(ReadText(kAddressKey)) : slot_;
    const StringBase<wchar_t> selection = ReadText(kSelectedPDOIndexKey);
    const StringBase<wchar_t> name = ReadText(kNameKey);

    // The costly rebuild is skipped when the identity is unchanged and its profile can be found.
    // With the same vendor and product code but another revision, the module is rebuilt.
    if (!SameIdentity(loaded, identity_) || !IsProfileAvailable()) {
        identity_ = loaded;
        Initialize();
    }
    if (hasAddress) {
        SetSlot(slot);
    }
    if (auto* const pdos = dynamic_cast<CPDOCollectionLogicItem*>(GetPDOCollection())) {
        // Also an empty text: only the PDOs with a fixed assignment then stay assigned.
        pdos->SelectPDOs(selection);
    }
    Rename(name);
    return LogicOk;
}

StringBase<wchar_t> CModuleLogicItem::GetChecksumText() {
    return qx::kfe::UInt32ToString(GetChecksum(true));
}

// Only the names are compared, so two modules with different slots but the same name add no row.
// Rows are appended without clearing the list first, so the answer also counts rows the caller
// passed in.
bool CModuleLogicItem::Diff(CDeviceLogicItem& other, DiffRows& rows) {
    const auto* const module = dynamic_cast<const CModuleLogicItem*>(&other);
    if (module == nullptr) {
        return CDeviceLogicItem::Diff(other, rows);
    }
    const StringBase<wchar_t> name = GetName();
    const StringBase<wchar_t> otherName = module->GetName();
    if (name != otherName) {
        AddDiffRow(L"Name", name, otherName, StringBase<wchar_t>(), rows);
    }
    return !rows.empty();
}

// Appends the vendor id and the identity code in decimal to the base class's text: vendor 2 and
// code 100 add "|2-100".
StringBase<wchar_t> CModuleLogicItem::GetIdentityBlob() const {
    StringBase<wchar_t> blob = CDeviceLogicItem::GetIdentityBlob();
    blob += L"|";
    blob.Append(qx::kfe::UInt32ToString(identity_.vendorId));
    blob += L"-";
    blob.Append(qx::kfe::UInt32ToString(identityCode_));
    return blob;
}

// The slave answers for its modules. Without a slave above it the module counts as missing, and
// the result is 0 in either case.
std::int32_t CModuleLogicItem::ExistsOnTarget(bool& exists) {
    exists = false;
    if (CSlaveLogicItem* const slave = GetSlave()) {
        exists = slave->IsModuleOnTarget(*this);
    }
    return LogicOk;
}

StringBase<wchar_t> CModuleLogicItem::GetIdentityLabel() const {
    StringBase<wchar_t> label(SlotPrefix);
    label.Append(qx::kfe::UInt32ToString(slot_));
    const StringBase<wchar_t> typeName = GetProfileTypeName();
    // Without a profile type name the label ends after the slot number, so no comma is left
    // hanging. Slot 3 with type name "DI8" gives the prefix followed by "3, DI8".
    if (!typeName.IsEmpty()) {
        label += L", ";
        label.Append(typeName);
    }
    return label;
}

StringBase<wchar_t> CModuleLogicItem::GetKeyText() const {
    return qx::kfe::UInt32ToString(slot_);
}

// Tries the slot number first and then counts up from 1 until SetName accepts a name. For slot 3
// the order is "Mod3", "Mod1", "Mod2", "Mod3" and so on, so the number in a name need not match
// the slot.
void CModuleLogicItem::AssignDefaultName(std::uint16_t slot) {
    StringBase<wchar_t> candidate(kDefaultName);
    candidate.Append(qx::kfe::UInt32ToString(slot));
    for (std::uint32_t number = 1; SetName(candidate) != NameValid; ++number) {
        candidate = kDefaultName;
        candidate.Append(qx::kfe::UInt32ToString(number));
    }
}

// Stores a given slot as it is, without checking whether another module holds it. For
// ChooseModuleSlot it takes one above the highest slot in use, counting from at least 8: the first
// module gets 9, and with modules in slots 2 and 12 the next gets 13. Gaps are not filled.
std::int32_t CModuleLogicItem::SetSlot(std::uint16_t slot) {
    if (slot != ChooseModuleSlot) {
        slot_ = slot;
        return LogicOk;
    }
    std::uint32_t highest = kLowestChosenSlotBase;
    if (const CSlaveLogicItem* const slave = GetSlave()) {
        for (const auto& child : slave->GetChildren()) {
            if (const auto* const module = dynamic_cast<const CModuleLogicItem*>(child.get())) {
                highest = std::max<std::uint32_t>(highest, module->slot_);
            }
        }
    }
    slot_ = static_cast<std::uint16_t>(highest + 1);
    return LogicOk;
}

// Does a full profile look-up and drops the object again, so it costs as much as reading a
// property.
bool CModuleLogicItem::IsProfileAvailable() const {
    UniqueProfileObject profile;
    return FindProfile(profile) == LogicOk;
}

// Comes back empty both when no profile is found and when the profile has no such text; callers
// such as GetIdentityLabel test for the empty text.
StringBase<wchar_t> CModuleLogicItem::GetProfileTypeName() const {
    StringBase<wchar_t> text;
    UniqueProfileObject profile;
    if (FindProfile(profile) == LogicOk) {
        ReadProfileText(profile, kDDPropertyTypeName, GetScratchBuffer(), GetScratchCapacity(), text);
    }
    return text;
}

StringBase<wchar_t> CModuleLogicItem::GetProfileDescription() const {
    StringBase<wchar_t> text;
    UniqueProfileObject profile;
    if (FindProfile(profile) == LogicOk) {
        ReadProfileText(profile, kDDPropertyDescription, GetScratchBuffer(), GetScratchCapacity(), text);
    }
    return text;
}

// False also stands for a missing profile or an unreadable property, so it does not prove that the
// profile denies a dictionary.
bool CModuleLogicItem::HasObjectDictionary() const {
    bool value = false;
    UniqueProfileObject profile;
    if (FindProfile(profile) == LogicOk) {
        ReadProfileBoolean(profile, kDDPropertyHasDictionary, value);
    }
    return value;
}

// The type name given at construction, which FindProfile also searches with; GetProfileTypeName
// returns the profile's own text instead.
StringBase<wchar_t> CModuleLogicItem::GetModuleTypeName() const {
    return typeName_;
}

// The host text is part of the checksum, so setting a different one makes the module count as
// changed.
void CModuleLogicItem::SetHostText(const StringBase<wchar_t>& text) {
    hostText_ = text;
}

StringBase<wchar_t> CModuleLogicItem::GetHostText() const {
    return hostText_;
}

// Grows the list as far as the index needs and leaves skipped entries empty: index 2 on an empty
// list makes three entries, the first two without a name. Names may therefore arrive in any order.
std::int32_t CModuleLogicItem::SetIOURLName(std::uint32_t index, const StringBase<wchar_t>& name) {
    if (ioURLNames_.size() <= index) {
        ioURLNames_.resize(static_cast<std::size_t>(index) + 1);
    }
    ioURLNames_[index] = name;
    return LogicOk;
}

// Joins the names with a backslash, so "A" and "B" become "A\B". The separator is added only once
// the text already holds something.
StringBase<wchar_t> CModuleLogicItem::GetIOURLNamesText() const {
    StringBase<wchar_t> text;
    for (const auto& name : ioURLNames_) {
        if (!text.IsEmpty()) {
            text += L"\\";
        }
        text.Append(name);
    }
    return text;
}

void CModuleLogicItem::ClearIOURLNames() noexcept {
    ioURLNames_.clear();
}

// Null when the module has no parent or the parent is not a slave; the callers here check for that
// and go on without the slave.
CSlaveLogicItem* CModuleLogicItem::GetSlave() const noexcept {
    return dynamic_cast<CSlaveLogicItem*>(GetParent());
}

// Valid only after InitializeFromProfile has set identityCode_. The vendor id, that code and the
// type name together select the profile, so the revision and serial number have no influence on
// which one is found.
std::int32_t CModuleLogicItem::FindProfile(UniqueProfileObject& profile) const {
    return FindModuleProfile(identity_.vendorId, identityCode_, typeName_, profile);
}

} // namespace qx::ecat::configurator::logic
