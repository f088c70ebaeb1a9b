/*
 * Models one entry of a PDO as a view on the device profile. The entry number, the slot flags and
 * the URL name are held in the item, while object index, sub-index, bit length and data type are
 * read from the profile at each request, by way of the PDO's profile object. The constructor runs
 * Initialize, which reaches the base step that places the entry in the PDO only after the name and
 * both slot flags were read. StoreProperties copies the current values into the property map for
 * the XML form.
 */
#include "model/CIOLogicItem.h"

#include "model/CPDOCollectionLogicItem.h"
#include "model/CPDOLogicItem.h"
#include "model/DataTypeClass.h"
#include "model/LogicResult.h"
#include "model/ProfileObjects.h"

namespace qx::ecat::configurator::logic {

using qx::kfe::StringBase;

namespace {

constexpr wchar_t kNameKey[] = L"ECAT.Name";
constexpr wchar_t kBitLengthKey[] = L"ECAT.IO.BitLength";
constexpr wchar_t kDataTypeKey[] = L"ECAT.IO.DataType";
constexpr wchar_t kIndexKey[] = L"ECAT.Index";
constexpr wchar_t kSubIndexKey[] = L"ECAT.IO.SubIndex";
constexpr wchar_t kDependOnSlotKey[] = L"ECAT.IO.DependOnSlot";
constexpr wchar_t kDependOnSlotGroupKey[] = L"ECAT.IO.DependOnSlotGroup";
constexpr wchar_t kURLNameKey[] = L"ECAT.IO.URLName";

} // namespace

CIOLogicItem::CIOLogicItem(std::uint32_t entryNumber, CPDOLogicItem* pdo) : entryNumber_(entryNumber) {
    // The parent has to be set first, because Initialize finds the profile object through GetPDO.
    SetParent(pdo);
    // The result is not returned from a constructor: a failure shows in GetStatus, or in the PDO
    // not listing the entry.
    Initialize();
}

CIOLogicItem::~CIOLogicItem() = default;

std::int32_t CIOLogicItem::AddToChecksum(ChecksumState& state) {
    // Folds the URL name, which is the plain name while none is set, so setting a different URL
    // name changes the checksum.
    return AddTextToChecksum(GetURLName(), state);
}

std::int32_t CIOLogicItem::Initialize() {
    if (GetStatus() != LogicOk) {
        return GetStatus();
    }
    UniqueProfileObject object;
    std::int32_t result = GetProfileObject(object);
    if (result != LogicOk) {
        // The stored code makes a later Initialize stop at its first test and answer the same code
        // again.
        SetStatus(result);
        return result;
    }
    StringBase<wchar_t> name;
    result = ReadProfileText(object, kDDPropertyEntryName, GetScratchBuffer(), GetScratchCapacity(), name);
    if (result != LogicOk) {
        SetStatus(result);
        return result;
    }
    // Both flags are read into locals first, so that a failed read leaves the members and the name
    // as they were.
    bool dependsOnSlot = false;
    bool dependsOnSlotGroup = false;
    if (ReadProfileBoolean(object, kDDPropertyEntryDependsOnSlot, dependsOnSlot) != LogicOk ||
        ReadProfileBoolean(object, kDDPropertyEntryDependsOnSlotGroup, dependsOnSlotGroup) != LogicOk) {
        // Not placed: the PDO that builds its entries discards it.
        return LogicOk;
    }
    dependsOnSlot_ = dependsOnSlot;
    dependsOnSlotGroup_ = dependsOnSlotGroup;
    // The profile's name is taken as it stands; the checking setters could refuse it or add a
    // number to it.
    SetNameUnchecked(name);
    // An empty URL name makes GetURLName follow the name just set.
    urlName_ = StringBase<wchar_t>();
    // Before the PDO takes this entry: once it owns the entry, nothing may throw out of the
    // construction.
    RegisterPropertyKeys();
    // The base appends the entry to the PDO's children, which then own it. It also calls
    // RegisterPropertyKeys again, which returns at once because the keys are already marked as
    // registered.
    return CCommonLogicItem::Initialize();
}

void CIOLogicItem::StoreProperties() {
    UniqueProfileObject object;
    // Without a profile object the zeros and the empty data type below are stored, so every key is
    // still written and no value from an earlier call remains.
    const bool haveObject = GetProfileObject(object) == LogicOk;
    std::uint16_t objectIndex = 0;
    std::uint8_t subIndex = 0;
    std::uint32_t bitLength = 0;
    StringBase<wchar_t> dataType;
    if (haveObject) {
        ReadProfileUInt16(object, kDDPropertyObjectIndex, objectIndex);
        ReadProfileUInt8(object, kDDPropertyEntrySubIndex, subIndex);
        ReadProfileUInt32(object, kDDPropertyEntryBitLength, bitLength);
        ReadProfileText(object, kDDPropertyDataType, GetScratchBuffer(), GetScratchCapacity(), dataType);
    }
    StoreText(kNameKey, GetName());
    StoreUInt32(kBitLengthKey, bitLength);
    StoreUInt32(kDataTypeKey, ClassifyDataTypeName(dataType));
    StoreUInt32(kIndexKey, objectIndex);
    StoreUInt32(kSubIndexKey, subIndex);
    // The slot flags come from the members that Initialize set, not from a new profile read.
    StoreBoolean(kDependOnSlotKey, dependsOnSlot_);
    StoreBoolean(kDependOnSlotGroupKey, dependsOnSlotGroup_);
    StoreText(kURLNameKey, GetURLName());
}

StringBase<wchar_t> CIOLogicItem::GetTypeName() const {
    return StringBase<wchar_t>(L"ECATIO");
}

void CIOLogicItem::RegisterPropertyKeys() {
    if (AreKeysRegistered()) {
        return;
    }
    for (const wchar_t* key : {kNameKey, kBitLengthKey, kDataTypeKey, kIndexKey, kSubIndexKey, kDependOnSlotKey,
                               kDependOnSlotGroupKey, kURLNameKey}) {
        RegisterPropertyKey(key);
    }
    SetKeysRegistered();
}

// Goes down from the PDO's profile object to the child numbered entryNumber_. Nothing is cached,
// so each call does both look-ups. The object is reset first, so a missing PDO or a failure of its
// look-up leaves the caller with an empty one.
std::int32_t CIOLogicItem::GetProfileObject(UniqueProfileObject& object) const {
    object.Reset();
    const CPDOLogicItem* const pdo = GetPDO();
    if (pdo == nullptr) {
        return LogicNotAvailable;
    }
    UniqueProfileObject pdoObject;
    const std::int32_t result = pdo->GetProfileObject(pdoObject);
    if (result != LogicOk) {
        return result;
    }
    return GetProfileChild(pdoObject, entryNumber_, object);
}

// Answers 0 when the profile object cannot be reached, which a caller cannot tell from a stored 0.
// The sub-index and the bit length behave the same way.
std::uint16_t CIOLogicItem::GetObjectIndex() const {
    std::uint16_t value = 0;
    UniqueProfileObject object;
    if (GetProfileObject(object) == LogicOk) {
        ReadProfileUInt16(object, kDDPropertyObjectIndex, value);
    }
    return value;
}

std::uint8_t CIOLogicItem::GetSubIndex() const {
    std::uint8_t value = 0;
    UniqueProfileObject object;
    if (GetProfileObject(object) == LogicOk) {
        ReadProfileUInt8(object, kDDPropertyEntrySubIndex, value);
    }
    return value;
}

std::uint32_t CIOLogicItem::GetBitLength() const {
    std::uint32_t value = 0;
    UniqueProfileObject object;
    if (GetProfileObject(object) == LogicOk) {
        ReadProfileUInt32(object, kDDPropertyEntryBitLength, value);
    }
    return value;
}

StringBase<wchar_t> CIOLogicItem::GetDataTypeName() const {
    StringBase<wchar_t> value;
    UniqueProfileObject object;
    if (GetProfileObject(object) == LogicOk) {
        ReadProfileText(object, kDDPropertyDataType, GetScratchBuffer(), GetScratchCapacity(), value);
    }
    return value;
}

StringBase<wchar_t> CIOLogicItem::GetURLName() const {
    return urlName_.IsEmpty() ? GetName() : urlName_;
}

// No naming rule is applied. Passing an empty text removes the URL name, and GetURLName answers
// the item's name again.
void CIOLogicItem::SetURLName(const StringBase<wchar_t>& name) {
    urlName_ = name;
}

// Counts the entries before this one: those that the collection reports for earlier PDOs, then the
// siblings ahead of it. If CountEarlierEntries answers 5 and two entries precede this one in its
// PDO, the index goes from 5 to 7. Without a collection the count starts at 0.
std::uint32_t CIOLogicItem::GetIOIndex() const {
    const CPDOLogicItem* const pdo = GetPDO();
    if (pdo == nullptr) {
        return 0;
    }
    const CPDOCollectionLogicItem* const collection = pdo->GetCollection();
    std::uint32_t index = collection != nullptr ? collection->CountEarlierEntries(*pdo) : 0;
    for (const auto& sibling : pdo->GetChildren()) {
        // An entry that its PDO does not list never matches, so the loop runs to the end and the
        // answer is the index just after the PDO's last entry.
        if (sibling.get() == this) {
            break;
        }
        if (sibling != nullptr) {
            ++index;
        }
    }
    return index;
}

CPDOLogicItem* CIOLogicItem::GetPDO() const noexcept {
    return dynamic_cast<CPDOLogicItem*>(GetParent());
}

} // namespace qx::ecat::configurator::logic
