// The slave's property keys: what it stores, what it reads back, and what it derives from its
// device profile again instead.
#include "model/CSlaveLogicItem.h"

#include "model/CMasterLogicItem.h"
#include "model/CPDOCollectionLogicItem.h"
#include "model/LogicResult.h"
#include "qx/kfe/NumberConversion.h"


namespace qx::ecat::configurator::logic {

using qx::kfe::StringBase;

namespace {

// Maps a slave to the named properties through which it is saved and restored. The key constants
// feed three steps: registration announces them, StoreProperties writes a value for each, and
// LoadProperties reads back the ones that describe the project's choices. Values that merely
// repeat the device profile, such as the FMMU count or the supported mailbox protocols, are
// written but not loaded; they come from the profile record again. Loading settles the identity
// first, since a changed identity initializes the slave anew before the stored settings are
// applied.
constexpr wchar_t kVendorIdKey[] = L"ECAT.Slave.VendorID";
constexpr wchar_t kProductCodeKey[] = L"ECAT.Slave.ProductCode";
constexpr wchar_t kRevisionNoKey[] = L"ECAT.Slave.RevisionNo";
constexpr wchar_t kSerialNoKey[] = L"ECAT.Slave.SerialNo";
constexpr wchar_t kTypeKey[] = L"ECAT.Slave.Type";
constexpr wchar_t kE2PROMSizeKey[] = L"ECAT.Slave.E2PROMSize";
// The name and the description use the shorter prefix without "Slave"; the texts are lookup keys,
// so changing one cuts the link to values already stored under it.
constexpr wchar_t kNameKey[] = L"ECAT.Name";
constexpr wchar_t kDescriptionKey[] = L"ECAT.Description";
constexpr wchar_t kPositionAddressKey[] = L"ECAT.Slave.PositionAddress";
constexpr wchar_t kIsComplexKey[] = L"ECAT.Slave.IsComplex";
constexpr wchar_t kDCSupportedKey[] = L"ECAT.Slave.DCSupported";
constexpr wchar_t kDCEnabledKey[] = L"ECAT.Slave.DCEnabled";
constexpr wchar_t kCoESupportedKey[] = L"ECAT.Slave.CoESupported";
constexpr wchar_t kEoESupportedKey[] = L"ECAT.Slave.EoESupported";
constexpr wchar_t kFoESupportedKey[] = L"ECAT.Slave.FoESupported";
constexpr wchar_t kFmmuCountKey[] = L"ECAT.Slave.FmmuCount";
constexpr wchar_t kSMCountKey[] = L"ECAT.Slave.SMCount";
constexpr wchar_t kSync0EnabledKey[] = L"ECAT.Slave.Sync0Enabled";
// The key text speaks of scans, yet the setting is stored and loaded as the plain number, with no
// conversion on either side. The same holds for the sync1 cycle and the poll rate.
constexpr wchar_t kSync0CycleKey[] = L"ECAT.Slave.Sync0CycleByScan";
constexpr wchar_t kSync0ShiftKey[] = L"ECAT.Slave.Sync0Shift";
constexpr wchar_t kSync1EnabledKey[] = L"ECAT.Slave.Sync1Enabled";
constexpr wchar_t kSync1CycleKey[] = L"ECAT.Slave.Sync1CycleBySync0Cycle";
constexpr wchar_t kSync1ShiftKey[] = L"ECAT.Slave.Sync1Shift";
constexpr wchar_t kPollRateKey[] = L"ECAT.Slave.MB.PollRateByScan";
constexpr wchar_t kPDIWDEnabledKey[] = L"ECAT.Slave.PDIWDEnabled";
constexpr wchar_t kPDIWDTimeKey[] = L"ECAT.Slave.PDIWDTime";
constexpr wchar_t kSMWDEnabledKey[] = L"ECAT.Slave.SMWDEnabled";
constexpr wchar_t kSMWDTimeKey[] = L"ECAT.Slave.SMWDTime";
constexpr wchar_t kTimeoutByScanKey[] = L"ECAT.Slave.IsWatchdogTimeoutByScan";
constexpr wchar_t kPDOAssignKey[] = L"ECAT.CoE.PDOAssign";
constexpr wchar_t kPDOConfigKey[] = L"ECAT.CoE.PDOConfig";
constexpr wchar_t kPDOUploadKey[] = L"ECAT.CoE.PDOUpload";
constexpr wchar_t kCompleteAccessKey[] = L"ECAT.CoE.CompleteAccess";
constexpr wchar_t kIsModularKey[] = L"ECAT.Slave.IsModularDevice";
constexpr wchar_t kNodeAddressKey[] = L"ECAT.Slave.NodeAddress";
constexpr wchar_t kInputCorrectionKey[] = L"ECAT.Slave.InputCorrection";
constexpr wchar_t kOutputCorrectionKey[] = L"ECAT.Slave.OutputCorrection";
constexpr wchar_t kSelectedPDOIndexKey[] = L"ECAT.Slave.SelectedPDOIndex";
constexpr wchar_t kInputSyncModeKey[] = L"ECAT.Slave.InputSyncMode";
constexpr wchar_t kOutputSyncModeKey[] = L"ECAT.Slave.OutputSyncMode";
constexpr wchar_t kInputSyncEnabledKey[] = L"ECAT.Slave.InputSyncEnabled";
constexpr wchar_t kOutputSyncEnabledKey[] = L"ECAT.Slave.OutputSyncEnabled";
constexpr wchar_t kPhysicalRWOffsetKey[] = L"ECAT.Slave.PhysicalRWOffset";
constexpr wchar_t kWatchdogDividerKey[] = L"ECAT.Slave.WatchdogDivider";
constexpr wchar_t kPDITimeoutByIncKey[] = L"ECAT.Slave.PDIWatchdogTimeoutByInc";
constexpr wchar_t kSMTimeoutByIncKey[] = L"ECAT.Slave.SMWatchdogTimeoutByInc";
constexpr wchar_t kModulePdoGroupKey[] = L"ECAT.Slave.ModulePdoGroup";
constexpr wchar_t kPhysicsTypeKey[] = L"ECAT.Slave.PhysicsType";

// The list that registration walks. A new key needs a constant, an entry here, a line in
// StoreProperties and, if it is a project setting, a line in LoadProperties.
constexpr const wchar_t* kKeys[] = {
    kVendorIdKey,         kProductCodeKey,       kRevisionNoKey,      kSerialNoKey,         kTypeKey,
    kE2PROMSizeKey,       kNameKey,              kDescriptionKey,     kPositionAddressKey,  kIsComplexKey,
    kDCSupportedKey,      kDCEnabledKey,         kCoESupportedKey,    kEoESupportedKey,     kFoESupportedKey,
    kFmmuCountKey,        kSMCountKey,           kSync0EnabledKey,    kSync0CycleKey,       kSync0ShiftKey,
    kSync1EnabledKey,     kSync1CycleKey,        kSync1ShiftKey,      kPollRateKey,         kPDIWDEnabledKey,
    kPDIWDTimeKey,        kSMWDEnabledKey,       kSMWDTimeKey,        kTimeoutByScanKey,    kPDOAssignKey,
    kPDOConfigKey,        kPDOUploadKey,         kCompleteAccessKey,  kIsModularKey,        kNodeAddressKey,
    kInputCorrectionKey,  kOutputCorrectionKey,  kSelectedPDOIndexKey, kInputSyncModeKey,   kOutputSyncModeKey,
    kInputSyncEnabledKey, kOutputSyncEnabledKey, kPhysicalRWOffsetKey, kWatchdogDividerKey, kPDITimeoutByIncKey,
    kSMTimeoutByIncKey,   kModulePdoGroupKey,    kPhysicsTypeKey,
};
// Stops the build when an entry is added or dropped without adjusting the number. It checks the
// count alone, so a key listed twice in place of another would pass.
static_assert(sizeof(kKeys) / sizeof(kKeys[0]) == 48);


} // namespace

// Parses the property's text in base 10. Used for the settings that are written through
// StoreUInt32 but read back as 16-bit numbers.
std::uint16_t CSlaveLogicItem::ReadUInt16(const wchar_t* key) {
    return qx::kfe::WStringToUInt16(ReadText(key), 10);
}

// The flag makes repeated calls harmless: after the first complete pass, later calls return before
// touching the keys.
void CSlaveLogicItem::RegisterPropertyKeys() {
    if (AreKeysRegistered()) {
        return;
    }
    for (const wchar_t* key : kKeys) {
        RegisterPropertyKey(key);
    }
    SetKeysRegistered();
}

// Writes all 48 keys, drawing on the settings, the identity, the cached profile record and fresh
// profile lookups. Keys that LoadProperties tests for presence are therefore present in whatever
// this method has stored.
void CSlaveLogicItem::StoreProperties() {
    const SlaveSettings& s = settings_;
    const SlaveProfileRecord& record = profileRecord_;
    const CPDOCollectionLogicItem* const pdos = GetPDOCollection();
    StoreUInt32(kVendorIdKey, identity_.vendorId);
    StoreUInt32(kProductCodeKey, identity_.productCode);
    StoreUInt32(kRevisionNoKey, identity_.revisionNumber);
    StoreUInt32(kSerialNoKey, identity_.serialNumber);
    // Type name and description are looked up in the profile at this moment, so they come out
    // empty if the profile cannot be found.
    StoreText(kTypeKey, GetProfileTypeName());
    StoreUInt32(kE2PROMSizeKey, record.eepromByteSize);
    StoreText(kNameKey, GetName());
    StoreText(kDescriptionKey, GetProfileDescription());
    StoreUInt32(kPositionAddressKey, identity_.positionAddress);
    StoreBoolean(kIsComplexKey, record.complexDevice != 0);
    StoreBoolean(kDCSupportedKey, IsDCSupported());
    StoreBoolean(kDCEnabledKey, s.dcEnabled);
    // The numbers are the EtherCAT mailbox types: 3 is CoE, 2 is EoE and 4 is FoE. They must agree
    // with the switch in SupportsMailboxProtocol.
    StoreBoolean(kCoESupportedKey, SupportsMailboxProtocol(3));
    StoreBoolean(kEoESupportedKey, SupportsMailboxProtocol(2));
    StoreBoolean(kFoESupportedKey, SupportsMailboxProtocol(4));
    StoreUInt32(kFmmuCountKey, record.fmmuCount);
    StoreUInt32(kSMCountKey, record.syncManagerCount);
    StoreBoolean(kSync0EnabledKey, s.sync0Enabled);
    StoreUInt32(kSync0CycleKey, s.sync0Cycle);
    StoreUInt32(kSync0ShiftKey, s.sync0Shift);
    StoreBoolean(kSync1EnabledKey, s.sync1Enabled);
    StoreUInt32(kSync1CycleKey, s.sync1Cycle);
    StoreUInt32(kSync1ShiftKey, s.sync1Shift);
    StoreUInt32(kPollRateKey, s.mailboxPollPeriod);
    StoreBoolean(kPDIWDEnabledKey, s.pdiWatchdogEnabled);
    StoreUInt32(kPDIWDTimeKey, s.pdiWatchdogTime);
    StoreBoolean(kSMWDEnabledKey, s.smWatchdogEnabled);
    StoreUInt32(kSMWDTimeKey, s.smWatchdogTime);
    StoreBoolean(kTimeoutByScanKey, s.watchdogTimeoutByScan);
    // The record holds these capabilities as numbers; any nonzero value is stored as true.
    StoreBoolean(kPDOAssignKey, record.coePdoAssign != 0);
    StoreBoolean(kPDOConfigKey, record.coePdoConfig != 0);
    StoreBoolean(kPDOUploadKey, record.coePdoUpload != 0);
    StoreBoolean(kCompleteAccessKey, record.coeCompleteAccess != 0);
    StoreBoolean(kIsModularKey, IsModularDevice());
    StoreUInt32(kNodeAddressKey, s.nodeAddress);
    // The two corrections are signed and need the signed store and read functions, or a negative
    // shift would not survive a round trip.
    StoreInt32(kInputCorrectionKey, s.inputCorrection);
    StoreInt32(kOutputCorrectionKey, s.outputCorrection);
    // Without a PDO collection an empty text is stored, which LoadProperties takes as "no
    // selection to apply".
    StoreText(kSelectedPDOIndexKey, pdos != nullptr ? pdos->GetSelectedPDOIndexText() : StringBase<wchar_t>());
    StoreUInt32(kInputSyncModeKey, s.inputSyncMode);
    StoreUInt32(kOutputSyncModeKey, s.outputSyncMode);
    StoreBoolean(kInputSyncEnabledKey, s.inputSyncEnabled);
    StoreBoolean(kOutputSyncEnabledKey, s.outputSyncEnabled);
    StoreUInt32(kPhysicalRWOffsetKey, s.physicalRWOffset);
    StoreUInt32(kWatchdogDividerKey, s.watchdogDivider);
    StoreUInt32(kPDITimeoutByIncKey, s.pdiWatchdogTimeoutByInc);
    StoreUInt32(kSMTimeoutByIncKey, s.smWatchdogTimeoutByInc);
    StoreUInt32(kModulePdoGroupKey, record.modulePdoGroup);
    StoreText(kPhysicsTypeKey, physicsType_);
}

// Works in a fixed order: identity, position address, settings, PDO selection, name. The result is
// LogicOk on every path; a refused position address is not reported.
std::int32_t CSlaveLogicItem::LoadProperties() {
    // The identity is read into locals first, so that it can be compared with the current one
    // before anything is overwritten.
    const std::uint32_t vendorId = ReadUInt32(kVendorIdKey);
    const std::uint32_t productCode = ReadUInt32(kProductCodeKey);
    const std::uint32_t revisionNumber = ReadUInt32(kRevisionNoKey);
    const StringBase<wchar_t> typeName = ReadText(kTypeKey);
    const std::uint32_t serialNumber = ReadUInt32(kSerialNoKey);
    // The revision and the type name alone never make another device: a device replaced by a
    // newer revision keeps the project's profile until its serial number changes too.
    if (vendorId != identity_.vendorId || productCode != identity_.productCode ||
        serialNumber != identity_.serialNumber || !IsProfileAvailable()) {
        // The current position address is carried over here, because the stored one must first be
        // checked against the master's other slaves.
        identity_ = MakeSlaveInfo(vendorId, productCode, revisionNumber, serialNumber, typeName,
                                  identity_.positionAddress);
        // Has to run before the settings are read below, so that the stored values win over
        // whatever initialization leaves in settings_.
        Initialize();
    }

    const std::uint16_t position = ReadUInt16(kPositionAddressKey);
    const CMasterLogicItem* const master = GetMaster();
    // An address already in use is refused and the slave keeps its present one. If the stored
    // address is the slave's own, both outcomes are the same. A slave without a master has nothing
    // to check against and takes the stored value.
    if (master == nullptr || !master->IsPositionAddressUsed(position)) {
        identity_.positionAddress = position;
    }

    SlaveSettings& s = settings_;
    // The settings from here to smWatchdogEnabled are assigned without a presence test, so their
    // previous values are replaced even if a key is absent.
    s.dcEnabled = ReadBoolean(kDCEnabledKey);
    s.sync0Enabled = ReadBoolean(kSync0EnabledKey);
    s.sync0Cycle = ReadUInt32(kSync0CycleKey);
    s.sync0Shift = ReadUInt32(kSync0ShiftKey);
    s.sync1Enabled = ReadBoolean(kSync1EnabledKey);
    s.sync1Cycle = ReadUInt32(kSync1CycleKey);
    s.mailboxPollPeriod = ReadUInt32(kPollRateKey);
    s.pdiWatchdogEnabled = ReadBoolean(kPDIWDEnabledKey);
    s.pdiWatchdogTime = ReadUInt16(kPDIWDTimeKey);
    s.smWatchdogTime = ReadUInt16(kSMWDTimeKey);
    s.nodeAddress = ReadUInt16(kNodeAddressKey);
    s.inputCorrection = ReadInt32(kInputCorrectionKey);
    s.outputCorrection = ReadInt32(kOutputCorrectionKey);
    s.inputSyncMode = ReadUInt32(kInputSyncModeKey);
    s.outputSyncMode = ReadUInt32(kOutputSyncModeKey);
    s.smWatchdogEnabled = ReadBoolean(kSMWDEnabledKey);

    const PropertyMap& map = GetProperties();
    // Tests whether the key exists, not what it holds: a key with an empty value counts as
    // present.
    const auto present = [&map](const wchar_t* key) { return map.find(StringBase<wchar_t>(key)) != map.end(); };
    // For this key and the next four tested ones, absence keeps the value that the setting already
    // has, for example the one left by Initialize.
    if (present(kPhysicalRWOffsetKey)) {
        s.physicalRWOffset = ReadUInt32(kPhysicalRWOffsetKey);
    }
    if (present(kWatchdogDividerKey)) {
        s.watchdogDivider = ReadUInt32(kWatchdogDividerKey);
    }
    if (present(kPDITimeoutByIncKey)) {
        s.pdiWatchdogTimeoutByInc = ReadUInt32(kPDITimeoutByIncKey);
    }
    if (present(kSMTimeoutByIncKey)) {
        s.smWatchdogTimeoutByInc = ReadUInt32(kSMTimeoutByIncKey);
    }
    if (present(kTimeoutByScanKey)) {
        s.watchdogTimeoutByScan = ReadBoolean(kTimeoutByScanKey);
    }
    // Unlike the keys above, an absent sync flag means true rather than "keep the current value",
    // so properties without these two keys load with both directions enabled.
    s.inputSyncEnabled = present(kInputSyncEnabledKey) ? ReadBoolean(kInputSyncEnabledKey) : true;
    s.outputSyncEnabled = present(kOutputSyncEnabledKey) ? ReadBoolean(kOutputSyncEnabledKey) : true;
    // Sync1Shift is the one sync0/sync1 value with a presence test; without its key the current
    // shift stays.
    if (present(kSync1ShiftKey)) {
        s.sync1Shift = ReadUInt32(kSync1ShiftKey);
    }

    CPDOCollectionLogicItem* const pdos = GetPDOCollection();
    const StringBase<wchar_t> selection = ReadText(kSelectedPDOIndexKey);
    // An empty selection leaves the collection's current choice alone instead of deselecting
    // everything. The collection is fetched after the identity step, because that step may have
    // initialized the slave anew.
    if (pdos != nullptr && !selection.IsEmpty()) {
        pdos->SelectPDOs(selection);
    }
    // Goes through Rename instead of setting the name directly.
    Rename(ReadText(kNameKey));
    return LogicOk;
}

} // namespace qx::ecat::configurator::logic
