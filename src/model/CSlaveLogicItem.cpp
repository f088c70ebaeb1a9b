/*
 * Builds a slave from its identity and the device profile found for it, and answers questions
 * about its address, labels and physics. Construction stores the name, sets the parent and then
 * initialises, because the node address and the naming depend on what is above the slave.
 * Initialisation gives address and name first, then takes the profile's record, sync and watchdog
 * defaults, physics text and module PDO groups, and adds the collections last. Without a profile
 * it stops after address and name and leaves the rest to the base class.
 */
#include "model/CSlaveLogicItem.h"

#include "model/CMasterLogicItem.h"
#include "model/LogicItemTexts.h"
#include "model/LogicResult.h"
#include "model/ModulePdoGroups.h"
#include "model/ProfileObjects.h"
#include "qx/kfe/NumberConversion.h"

#include <algorithm>
#include <cstring>

namespace qx::ecat::configurator::logic {

using qx::kfe::StringBase;

namespace {

constexpr wchar_t kDefaultName[] = L"Device";
constexpr std::uint32_t kChassisProductCode = 7321;
constexpr std::uint32_t kChassisProductCodeAlternate = 7322;
// The physics text is at most four characters and its NUL.
constexpr std::uint32_t kPhysicsUnits = 5;
constexpr std::uint32_t kMostTypeNameUnits = 255;

// Node addresses of slaves created without a master, shared by the whole process.
std::uint16_t g_nextNodeAddress = FirstNodeAddress;

} // namespace

CSlaveLogicItem::CSlaveLogicItem(const SlaveInfo& identity, CCommonLogicItem* parent, const StringBase<wchar_t>& name) :
    identity_(identity) {
    // Without a parent yet, Rename only stores the name: the naming rules run in Initialize.
    Rename(name);
    SetParent(parent);
    const std::int32_t result = Initialize();
    // Only a negative result is stored, so a status set during Initialize is not overwritten by a
    // success.
    if (result < 0) {
        SetStatus(result);
    }
}

CSlaveLogicItem::~CSlaveLogicItem() = default;

std::uint32_t CSlaveLogicItem::GetSortKey() const {
    return identity_.positionAddress;
}

std::int32_t CSlaveLogicItem::Initialize() {
    return RebuildFromProfile([this] { return InitializeFromProfile(); });
}

std::int32_t CSlaveLogicItem::InitializeFromProfile() {
    // Address and name come before the profile look-up, so a slave without a profile has both.
    AssignNodeAddress();
    SetUniqueNameAndRegisterKeys(kDefaultName);

    UniqueProfileObject profile;
    if (FindProfile(profile) != LogicOk) {
        return CDeviceLogicItem::Initialize();
    }
    // Cleared first, so that on a repeated initialisation no field keeps a value from the previous
    // profile.
    std::memset(&profileRecord_, 0, sizeof(profileRecord_));
    const std::int32_t filled = profile.Get()->FillSlaveRecord(profileRecord_);
    if (filled != LogicOk) {
        // The failure is kept in the status, because the value returned here is that of the base
        // initialisation.
        SetStatus(filled);
        return CDeviceLogicItem::Initialize();
    }

    settings_.dcEnabled = IsDCSupported();
    settings_.inputSyncEnabled = IsSyncSupported(true);
    settings_.outputSyncEnabled = IsSyncSupported(false);
    // A chassis keeps dcEnabled as the profile supports it, while its two sync modes are set to
    // the distributed clock in either case.
    if (IsChassis()) {
        settings_.inputSyncMode = SyncModeDistributedClock;
        settings_.outputSyncMode = SyncModeDistributedClock;
    } else {
        // Other slaves start without the distributed clock even when their profile supports it.
        settings_.dcEnabled = false;
        settings_.inputSyncMode = SyncModeUnsynchronized;
        settings_.outputSyncMode = SyncModeUnsynchronized;
    }
    // Must follow the branch above: for a slave that is no chassis but supports the clock,
    // dcEnabled goes from true to false, and sync0Enabled has to take the final value.
    settings_.sync0Enabled = settings_.dcEnabled;
    ReadWatchdogDefaults(profile);
    ReadPhysicsType(profile);

    const std::int32_t groups = ReadModulePdoGroups(profile);
    if (groups != LogicOk) {
        return groups;
    }
    // Released before the collections are built, since they look the profile up for themselves.
    profile.Reset();

    const std::int32_t collections = AddProfileCollections();
    if (collections != LogicOk) {
        return collections;
    }
    return CDeviceLogicItem::Initialize();
}

void CSlaveLogicItem::AssignNodeAddress() {
    // Zero means no address yet. An address already held is kept, so initialising again does not
    // renumber the slave.
    if (settings_.nodeAddress != 0) {
        return;
    }
    if (const CMasterLogicItem* const master = GetMaster()) {
        settings_.nodeAddress = master->NextFreeNodeAddress();
    } else {
        // Takes the current number and moves the shared counter on, so two slaves created one
        // after the other get consecutive addresses.
        settings_.nodeAddress = g_nextNodeAddress++;
    }
}

StringBase<wchar_t> CSlaveLogicItem::GetDefaultName() const {
    return StringBase<wchar_t>(kDefaultName);
}

StringBase<wchar_t> CSlaveLogicItem::GetTypeName() const {
    return StringBase<wchar_t>(L"ECATSlave");
}

std::int32_t CSlaveLogicItem::SetPositionAddress(std::uint16_t address) {
    const CMasterLogicItem* const master = GetMaster();
    // Tested before anything is written. Without a master there are no siblings to compare with,
    // and the address is taken as it is.
    if (master != nullptr && master->IsPositionAddressUsed(address)) {
        return LogicPositionInUse;
    }
    identity_.positionAddress = address;
    return LogicOk;
}

bool CSlaveLogicItem::IsChassis() const noexcept {
    return identity_.vendorId == ChassisVendorId && IsChassisProduct(identity_.productCode);
}

bool CSlaveLogicItem::IsChassisProduct(std::uint32_t productCode) noexcept {
    return productCode == kChassisProductCode || productCode == kChassisProductCodeAlternate;
}

StringBase<wchar_t> CSlaveLogicItem::GetPhysicsType() const {
    return physicsType_;
}

StringBase<wchar_t> CSlaveLogicItem::GetIdentityLabel() const {
    // Position 3 with the type name "ABC" gives "Address 3, ABC"; without a type name the comma is
    // left out too.
    StringBase<wchar_t> label(PositionPrefix);
    label.Append(GetKeyText());
    const StringBase<wchar_t> typeName = GetProfileTypeName();
    if (!typeName.IsEmpty()) {
        label += L", ";
        label.Append(typeName);
    }
    return label;
}

StringBase<wchar_t> CSlaveLogicItem::GetKeyText() const {
    return qx::kfe::UInt32ToString(identity_.positionAddress);
}

StringBase<wchar_t> CSlaveLogicItem::GetStackID() const {
    const CDeviceLogicItem* const parent = GetDeviceParent();
    if (parent == nullptr) {
        return StringBase<wchar_t>();
    }
    // A parent with key "1" and a slave at position 3 give QX-ECAT\1\3.
    StringBase<wchar_t> id(L"QX-ECAT\\");
    id.Append(parent->GetKeyText());
    id += L"\\";
    id.Append(GetKeyText());
    return id;
}

CMasterLogicItem* CSlaveLogicItem::GetMaster() const noexcept {
    // Null both without a parent and for a parent of another type, so callers must handle a slave
    // that has no master.
    return dynamic_cast<CMasterLogicItem*>(GetParent());
}

void CSlaveLogicItem::ReadPhysicsType(const UniqueProfileObject& profile) {
    wchar_t* const buffer = GetScratchBuffer();
    StringBase<wchar_t> physics;
    if (buffer != nullptr) {
        buffer[0] = L'\0';
        ReadProfileText(profile, kDDPropertyPhysics, buffer, kPhysicsUnits, physics);
    }
    // Assigned even when no text could be read, so an earlier physics type is replaced by an empty
    // one.
    physicsType_ = physics;
}

// Each property is read on its own: one that cannot be read leaves its setting as it was and does
// not stop the others or fail the slave.
void CSlaveLogicItem::ReadWatchdogDefaults(const UniqueProfileObject& profile) {
    std::uint32_t value = 0;
    if (ReadProfileUInt32(profile, kDDPropertyPhysicalRwOffset, value) == LogicOk) {
        settings_.physicalRWOffset = value;
    }
    if (ReadProfileUInt32(profile, kDDPropertyWatchdogDivider, value) == LogicOk) {
        settings_.watchdogDivider = value;
    }
    if (ReadProfileUInt32(profile, kDDPropertyPdiWatchdog, value) == LogicOk) {
        settings_.pdiWatchdogTimeoutByInc = value;
        // A timeout of 0 switches the watchdog off: 1000 is stored and enables it, 0 is stored and
        // disables it. A value from the profile also ends the timeout by scan.
        settings_.pdiWatchdogEnabled = value != 0;
        settings_.watchdogTimeoutByScan = false;
    }
    if (ReadProfileUInt32(profile, kDDPropertySmWatchdog, value) == LogicOk) {
        settings_.smWatchdogTimeoutByInc = value;
        settings_.smWatchdogEnabled = value != 0;
        settings_.watchdogTimeoutByScan = false;
    }
}

std::int32_t CSlaveLogicItem::ReadModulePdoGroups(const UniqueProfileObject& profile) {
    UniqueProfileSection section;
    std::int32_t result = GetProfileSection(profile, kDDSectionSlots, section);
    if (result == kDDNotFound) {
        // A device without slots has no module PDO groups; only a section that is there and
        // cannot be read fails the slave.
        modulePdoGroups_.clear();
        return LogicOk;
    }
    if (result != LogicOk) {
        return result;
    }
    std::vector<ModulePdoGroupRecord> groups;
    // The qualifier is needed because the member function of the same name hides the free one. The
    // swap below runs before the result is returned, so a failing read also discards the old
    // groups.
    result = logic::ReadModulePdoGroups(*section.Get(), groups);
    // Replaced, never appended to: a re-initialised slave holds only its new profile's groups.
    modulePdoGroups_.swap(groups);
    return result;
}

// Only the first character decides: "YK" counts as Ethernet and not as E-bus, "KY" the other way
// round, and an empty text as neither.
bool IsEthernetPhysics(const StringBase<wchar_t>& physics) {
    return !physics.IsEmpty() && physics.c_str()[0] == L'Y';
}

bool IsEbusPhysics(const StringBase<wchar_t>& physics) {
    return !physics.IsEmpty() && physics.c_str()[0] == L'K';
}

SlaveInfo MakeSlaveInfo(std::uint32_t vendorId, std::uint32_t productCode, std::uint32_t revisionNumber,
                        std::uint32_t serialNumber, const StringBase<wchar_t>& typeName,
                        std::uint16_t positionAddress) {
    SlaveInfo info;
    // Clears the whole record, including the part of typeName that the copy below does not reach;
    // that copy writes no terminating NUL itself.
    std::memset(&info, 0, sizeof(info));
    info.vendorId = vendorId;
    info.productCode = productCode;
    info.revisionNumber = revisionNumber;
    info.serialNumber = serialNumber;
    info.positionAddress = positionAddress;
    // A name of 300 units is cut to 255, a shorter one is copied whole.
    const std::uint32_t units = std::min(typeName.Length(), kMostTypeNameUnits);
    std::copy(typeName.c_str(), typeName.c_str() + units, info.typeName);
    return info;
}

} // namespace qx::ecat::configurator::logic
