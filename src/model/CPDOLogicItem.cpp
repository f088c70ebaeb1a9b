/*
 * Represents one PDO of a profile list, found again by its list index and list kind through the
 * collection above it. Index, direction and the fixed flags are read from the profile at each
 * query, while the name, sync manager, slot flags and change mark are kept in the item.
 * Construction sets the parent, creates the I/O entries, reads the defaults and lastly lets the
 * collection take the PDO. Afterwards Select picks a sync manager by direction, and Reassign takes
 * the one it is given.
 */
#include "model/CPDOLogicItem.h"

#include "model/CIOLogicItem.h"
#include "model/CPDOCollectionLogicItem.h"
#include "model/LogicResult.h"
#include "model/ProfileObjects.h"

#include <algorithm>
#include <iterator>
#include <memory>

namespace qx::ecat::configurator::logic {

using qx::kfe::StringBase;

namespace {

// StoreProperties writes these keys and RegisterPropertyKeys lists them; a key added for one
// belongs in the other too.
constexpr wchar_t kNameKey[] = L"ECAT.Name";
constexpr wchar_t kIndexKey[] = L"ECAT.Index";
constexpr wchar_t kSMIndexKey[] = L"ECAT.PDO.SMIndex";
constexpr wchar_t kIsTxPDOKey[] = L"ECAT.PDO.IsTxPDO";
constexpr wchar_t kIsFixedKey[] = L"ECAT.PDO.IsFixed";
constexpr wchar_t kDependOnSlotKey[] = L"ECAT.PDO.DependOnSlot";
constexpr wchar_t kDependOnSlotGroupKey[] = L"ECAT.PDO.DependOnSlotGroup";

// The answer of the read is dropped, so a property that the read leaves untouched counts as false.
bool ReadFlag(const UniqueProfileObject& object, std::uint32_t id) {
    bool value = false;
    ReadProfileBoolean(object, id, value);
    return value;
}

// The one place that knows where the profile keeps a PDO's default assignment.
std::int32_t ReadDefaultSyncManagerOf(const UniqueProfileObject& object, std::uint8_t& syncManager) {
    return ReadProfileUInt8(object, kDDPropertyPdoSyncManager, syncManager);
}

} // namespace

CPDOLogicItem::CPDOLogicItem(std::uint32_t listIndex, std::uint32_t listKind, CPDOCollectionLogicItem* collection) :
    listIndex_(listIndex), listKind_(listKind) {
    // The parent comes first, since Initialize reaches the profile through it. The answer of
    // Initialize is not lost: failures are also kept as the status, which BuildPDOs checks.
    SetParent(collection);
    Initialize();
}

CPDOLogicItem::~CPDOLogicItem() = default;

// Folds in nothing of the PDO itself, neither its name nor its sync manager; the collection adds
// the indices of the assigned PDOs after its children.
std::int32_t CPDOLogicItem::AddToChecksum(ChecksumState& state) {
    for (const auto& child : GetChildren()) {
        auto* const entry = dynamic_cast<CIOLogicItem*>(child.get());
        if (entry == nullptr) {
            continue;
        }
        const std::int32_t result = entry->AddToChecksum(state);
        if (result != LogicOk) {
            return result;
        }
    }
    return LogicOk;
}

std::int32_t CPDOLogicItem::Initialize() {
    if (GetStatus() != LogicOk) {
        return GetStatus();
    }
    // Any failure from here on returns before the base Initialize, so the collection has not taken
    // the PDO and its creator still deletes it.
    std::int32_t result = CreateIOItems();
    if (result != LogicOk) {
        SetStatus(result);
        return result;
    }
    UniqueProfileObject object;
    result = GetProfileObject(object);
    if (result != LogicOk) {
        SetStatus(result);
        return result;
    }
    StringBase<wchar_t> name;
    result = ReadProfileText(object, kDDPropertyPdoName, GetScratchBuffer(), GetScratchCapacity(), name);
    // Only a negative answer stops the construction here and at the sync manager below; a positive
    // one goes on with what was read.
    if (result < 0) {
        SetStatus(result);
        return result;
    }
    std::uint8_t syncManager = UnassignedSyncManager;
    result = ReadDefaultSyncManagerOf(object, syncManager);
    if (result < 0) {
        SetStatus(result);
        return result;
    }
    // The fields are set after the reads that can end the construction, so a failure leaves them
    // as they were.
    SetNameUnchecked(name);
    syncManagerIndex_ = syncManager;
    dependsOnSlot_ = ReadFlag(object, kDDPropertyPdoDependsOnSlot);
    dependsOnSlotGroup_ = ReadFlag(object, kDDPropertyPdoDependsOnSlotGroup);
    // Before the collection takes this PDO: once it owns the PDO, nothing may throw out of the
    // construction.
    RegisterPropertyKeys();
    return CCommonLogicItem::Initialize();
}

void CPDOLogicItem::StoreProperties() {
    UniqueProfileObject object;
    std::uint16_t index = 0;
    bool isTx = false;
    bool isFixed = false;
    // One look-up serves all three values, where GetPDOIndex, IsTxPDO and IsFixed would each make
    // their own. Without a profile object, 0 and false are stored.
    if (GetProfileObject(object) == LogicOk) {
        ReadProfileUInt16(object, kDDPropertyPdoIndex, index);
        isTx = ReadFlag(object, kDDPropertyPdoIsTx);
        isFixed = ReadFlag(object, kDDPropertyPdoFixed);
    }
    StoreText(kNameKey, GetName());
    StoreUInt32(kIndexKey, index);
    StoreUInt32(kSMIndexKey, syncManagerIndex_);
    StoreBoolean(kIsTxPDOKey, isTx);
    StoreBoolean(kIsFixedKey, isFixed);
    StoreBoolean(kDependOnSlotKey, dependsOnSlot_);
    StoreBoolean(kDependOnSlotGroupKey, dependsOnSlotGroup_);
}

StringBase<wchar_t> CPDOLogicItem::GetTypeName() const {
    return StringBase<wchar_t>(L"ECATPDO");
}

void CPDOLogicItem::RegisterPropertyKeys() {
    // Initialize already registers the keys during construction; a later call returns here.
    if (AreKeysRegistered()) {
        return;
    }
    for (const wchar_t* key :
         {kNameKey, kIndexKey, kSMIndexKey, kIsTxPDOKey, kIsFixedKey, kDependOnSlotKey, kDependOnSlotGroupKey}) {
        RegisterPropertyKey(key);
    }
    SetKeysRegistered();
}

// The object is reset first, so it is empty when there is no collection or no section. The list
// index and kind must be those that BuildPDOs used, otherwise another PDO's data would answer.
std::int32_t CPDOLogicItem::GetProfileObject(UniqueProfileObject& object) const {
    object.Reset();
    const CPDOCollectionLogicItem* const collection = GetCollection();
    if (collection == nullptr) {
        return LogicNotAvailable;
    }
    UniqueProfileSection section;
    const std::int32_t result = collection->GetPDOSection(section);
    if (result != LogicOk) {
        return result;
    }
    return GetSectionPdo(section, listIndex_, listKind_, object);
}

std::uint16_t CPDOLogicItem::GetPDOIndex() const {
    std::uint16_t value = 0;
    UniqueProfileObject object;
    if (GetProfileObject(object) == LogicOk) {
        ReadProfileUInt16(object, kDDPropertyPdoIndex, value);
    }
    return value;
}

// False also when the profile object cannot be had, so false alone does not prove an RxPDO.
bool CPDOLogicItem::IsTxPDO() const {
    UniqueProfileObject object;
    return GetProfileObject(object) == LogicOk && ReadFlag(object, kDDPropertyPdoIsTx);
}

bool CPDOLogicItem::IsFixed() const {
    UniqueProfileObject object;
    return GetProfileObject(object) == LogicOk && ReadFlag(object, kDDPropertyPdoFixed);
}

// Reads another property than IsFixed does: a PDO may be fixed there and still have an assignment
// that can change. Select, SelectPDOs and ApplySelection go by this one.
bool CPDOLogicItem::IsAssignmentFixed() const {
    UniqueProfileObject object;
    return GetProfileObject(object) == LogicOk && ReadFlag(object, kDDPropertyPdoMandatory);
}

// The profile's count, which can exceed the number of children because CreateIOItems passes over
// entries that cannot be had.
std::uint32_t CPDOLogicItem::GetEntryCount() const {
    std::uint32_t value = 0;
    UniqueProfileObject object;
    if (GetProfileObject(object) == LogicOk) {
        ReadProfileUInt32(object, kDDPropertyPdoEntryCount, value);
    }
    return value;
}

std::int32_t CPDOLogicItem::Select(bool select) {
    if (IsAssignmentFixed()) {
        return LogicNotAvailable;
    }
    changeMark_ = PDOUnchanged;
    if (!select) {
        if (syncManagerIndex_ != UnassignedSyncManager) {
            changeMark_ = PDONewlyUnassigned;
            syncManagerIndex_ = UnassignedSyncManager;
        }
        return LogicOk;
    }
    if (syncManagerIndex_ == UnassignedSyncManager) {
        changeMark_ = PDONewlyAssigned;
    }
    // Cleared before the search, so without a slave record or a matching sync manager the PDO ends
    // unassigned instead of keeping its old number.
    syncManagerIndex_ = UnassignedSyncManager;
    const CPDOCollectionLogicItem* const collection = GetCollection();
    const SlaveProfileRecord* const record = collection != nullptr ? collection->GetSlaveProfileRecord() : nullptr;
    if (record == nullptr) {
        return LogicOk;
    }
    const std::uint8_t wanted = IsTxPDO() ? kDDSyncManagerInputs : kDDSyncManagerOutputs;
    // The count comes from the record and is capped at the array's size, so the loop stays inside
    // the array.
    const std::uint32_t count = std::min<std::uint32_t>(record->syncManagerCount, std::size(record->syncManagers));
    for (std::uint32_t index = 0; index < count; ++index) {
        // The first sync manager of the wanted type wins, whatever the profile's default is. If
        // numbers 2 and 3 both have that type, the PDO gets 2.
        if (record->syncManagers[index].type == wanted) {
            syncManagerIndex_ = static_cast<std::uint8_t>(index);
            break;
        }
    }
    return LogicOk;
}

std::int32_t CPDOLogicItem::ReadDefaultSyncManager(std::uint8_t& syncManager) const {
    UniqueProfileObject object;
    const std::int32_t result = GetProfileObject(object);
    if (result != LogicOk) {
        return result;
    }
    std::uint8_t value = UnassignedSyncManager;
    const std::int32_t read = ReadDefaultSyncManagerOf(object, value);
    if (read < 0) {
        return read;
    }
    // Written on success only, so a caller's value survives a failure. A positive read answer
    // becomes LogicOk, because ApplySelection stops at any other code.
    syncManager = value;
    return LogicOk;
}

// Does not test for a fixed assignment; ApplySelection leaves those PDOs out beforehand. Going
// from unassigned to 3 marks the PDO newly assigned, while going from 2 to 3 counts as unchanged,
// since it was assigned before and after.
void CPDOLogicItem::Reassign(std::uint8_t syncManager) noexcept {
    const bool wasAssigned = IsAssigned();
    syncManagerIndex_ = syncManager;
    if (!wasAssigned && IsAssigned()) {
        changeMark_ = PDONewlyAssigned;
    } else if (wasAssigned && !IsAssigned()) {
        changeMark_ = PDONewlyUnassigned;
    } else {
        changeMark_ = PDOUnchanged;
    }
}

std::int32_t CPDOLogicItem::CreateIOItems() {
    UniqueProfileObject object;
    const std::int32_t result = GetProfileObject(object);
    if (result != LogicOk) {
        return result;
    }
    std::uint32_t count = 0;
    ReadProfileUInt32(object, kDDPropertyPdoEntryCount, count);
    for (std::uint32_t number = 0; number < count; ++number) {
        UniqueProfileObject entryObject;
        if (GetProfileChild(object, number, entryObject) != LogicOk) {
            continue;
        }
        // The entry gets its position in the profile, not among the children, so the numbers have
        // gaps where entries were passed over. If its construction fails it is deleted here, and
        // the entries made before stay with the PDO.
        std::unique_ptr<CIOLogicItem> entry(new CIOLogicItem(number, this));
        if (entry->GetStatus() < 0) {
            return LogicCreationFailed;
        }
        if (IndexOfChild(entry.get()) >= 0) {
            // The PDO owns it now.
            entry.release();
        }
    }
    return LogicOk;
}

CPDOCollectionLogicItem* CPDOLogicItem::GetCollection() const noexcept {
    // Null without a parent or when the parent is no collection; GetProfileObject and Select both
    // test for it.
    return dynamic_cast<CPDOCollectionLogicItem*>(GetParent());
}

} // namespace qx::ecat::configurator::logic
