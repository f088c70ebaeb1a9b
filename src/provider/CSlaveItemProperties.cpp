// The slave's settings between its logic item and the host item's properties.

#include "provider/CSlaveItem.h"

#include "framework/BoundaryGuard.h"
#include "framework/CqxComPtr.h"
#include "model/CMasterLogicItem.h"
#include "model/CPDOCollectionLogicItem.h"
#include "model/CSlaveLogicItem.h"
#include "model/LiveLogicItems.h"
#include "provider/InitCmdPersistence.h"
#include "provider/PropertyHelpers.h"

#include <cstdint>

namespace qx::ecat::configurator::ov {
namespace {

// Passed for values that mean something in the running session only, such as the reference to the
// live logic item.
constexpr ULONG kRuntimeOnly = 0;
constexpr ULONG kPersist = 1;
// One constant for the save, the read and the write-back of a refused position, so that all three
// use the same property.
constexpr wchar_t kPositionKey[] = L"ECAT.Slave.PositionAddress";

// These are the protocol type numbers of the EtherCAT mailbox header. They are fixed by the
// protocol and must not be renumbered.
constexpr std::uint32_t kMailboxEoE = 2;
constexpr std::uint32_t kMailboxCoE = 3;
constexpr std::uint32_t kMailboxFoE = 4;

// Typed reads that leave the field alone unless the bag answers S_OK; 16-bit fields keep the
// low 16 bits of the unsigned value.
class SettingsReader {
public:
    // Keeps a reference without owning the bag, so the caller's pointer must outlive the reader.
    explicit SettingsReader(IovProjectPropertyBag& bag) noexcept : bag_(bag) {}

    template <class Field>
    void Unsigned(const wchar_t* key, Field& field) const noexcept {
        // Tests for S_OK exactly: another success code also counts as not read and keeps the
        // field's value. The value goes through a local, so a failing read cannot disturb the
        // field.
        if (ULONG value = 0; bag_.GetUInt32(key, &value) == S_OK) {
            // The cast cuts without a range check: 65541 (0x10005) read into a 16-bit field gives
            // 5.
            field = static_cast<Field>(value);
        }
    }
    void Signed(const wchar_t* key, std::int32_t& field) const noexcept {
        if (LONG value = 0; bag_.GetInt32(key, &value) == S_OK) {
            field = value;
        }
    }
    void Flag(const wchar_t* key, bool& field) const noexcept {
        if (BOOL value = FALSE; bag_.GetBool(key, &value) == S_OK) {
            // Any nonzero BOOL counts as true, not just TRUE.
            field = value != FALSE;
        }
    }

private:
    IovProjectPropertyBag& bag_;
};

BOOL AsBool(bool value) noexcept {
    return value ? TRUE : FALSE;
}

// A slave under a master takes only a position that no slave of the master holds (itself
// included, so an unchanged address is no change). A refused position is written back with
// the one the slave keeps, so that the bag and the model agree.
void ReadPositionAddress(IovProjectPropertyBag& bag, logic::CSlaveLogicItem& slave) noexcept {
    ULONG value = 0;
    if (bag.GetUInt32(kPositionKey, &value) != S_OK) {
        return;
    }
    // Cut to 16 bits before the check, so that the number tested is the number that would be
    // stored.
    const auto position = static_cast<std::uint16_t>(value);
    // Only the direct parent is looked at. A slave whose parent is not a master, for example
    // another slave, takes the position without a check.
    const auto* master = dynamic_cast<const logic::CMasterLogicItem*>(slave.GetParent());
    if (master == nullptr || !master->IsPositionAddressUsed(position)) {
        slave.GetIdentity().positionAddress = position;
        return;
    }
    // Compares the full value read. For a slave at 3: a read 3 is in use by itself and equal, so
    // nothing is written; a 4 held by another slave puts 3 back; 65539 is cut to 3, found in use,
    // differs from 3 and is also replaced by 3.
    if (value != slave.GetPositionAddress()) {
        bag.SetUInt32(kPositionKey, slave.GetPositionAddress(), kPersist);
    }
}

} // namespace

HRESULT CSlaveItem::SaveLogicToProperties(IUnknown* hostItem, logic::CSlaveLogicItem* slave) noexcept try {
    if (hostItem == nullptr || slave == nullptr) {
        return E_POINTER;
    }
    CqxComPtr<IovProjectPropertyBag> bag;
    // Reaching the bag is the one step whose failure is reported; the answers of the setters below
    // are dropped.
    if (const HRESULT result = GetItemPropertyBag(hostItem, bag.Receive()); FAILED(result)) {
        return result;
    }
    IovProjectPropertyBag& out = *bag.Get();
    // Three sources feed the bag: the identity of this slave, the values of its device profile,
    // and the settings a user can edit.
    const SlaveInfo& identity = slave->GetIdentity();
    const SlaveProfileRecord& profile = slave->GetProfileRecord();
    const logic::SlaveSettings& settings = slave->Settings();
    // In the order the host item keeps them; a failed write does not hold up the others.
    out.SetInt32(L"_logicItemPtr", logic::ToLogicItemPtr(slave), kRuntimeOnly);
    out.SetInt32(L"QX.SortType", 1, kPersist);
    out.SetUInt32(L"ECAT.Slave.VendorID", identity.vendorId, kPersist);
    out.SetText(L"ECAT.Slave.VendorName", slave->GetVendorName().c_str(), kPersist);
    out.SetUInt32(L"ECAT.Slave.ProductCode", identity.productCode, kPersist);
    out.SetUInt32(L"ECAT.Slave.RevisionNo", identity.revisionNumber, kPersist);
    out.SetUInt32(L"ECAT.Slave.SerialNo", identity.serialNumber, kPersist);
    out.SetText(L"ECAT.Slave.Type", slave->GetProfileTypeName().c_str(), kPersist);
    out.SetText(L"ECAT.Name", slave->GetName().c_str(), kPersist);
    out.SetText(L"ECAT.Description", slave->GetProfileDescription().c_str(), kPersist);
    // The profile values go one way. LoadLogicFromProperties does not read them, so a change made
    // to them in the bag does not reach the model.
    out.SetUInt32(L"ECAT.Slave.E2PROMSize", profile.eepromByteSize, kPersist);
    out.SetUInt32(L"ECAT.Slave.FmmuCount", profile.fmmuCount, kPersist);
    out.SetUInt32(L"ECAT.Slave.SMCount", profile.syncManagerCount, kPersist);
    out.SetUInt32(kPositionKey, identity.positionAddress, kPersist);
    // Also written without a matching read, although it is one of the settings.
    out.SetUInt32(L"ECAT.Slave.NodeAddress", settings.nodeAddress, kPersist);
    out.SetBool(L"ECAT.Slave.IsComplex", AsBool(profile.complexDevice != 0), kPersist);
    // The support flags are worked out from the slave at each save and not stored as settings, so
    // they too are not read back.
    out.SetBool(L"ECAT.Slave.CoESupported", AsBool(slave->SupportsMailboxProtocol(kMailboxCoE)), kPersist);
    out.SetBool(L"ECAT.Slave.EoESupported", AsBool(slave->SupportsMailboxProtocol(kMailboxEoE)), kPersist);
    out.SetBool(L"ECAT.Slave.FoESupported", AsBool(slave->SupportsMailboxProtocol(kMailboxFoE)), kPersist);
    out.SetBool(L"ECAT.Slave.DCSupported", AsBool(slave->IsDCSupported()), kPersist);
    // From here on most keys are read again by LoadLogicFromProperties. Key and value type must
    // match on both sides: a key renamed on one side raises no error, the field just keeps its old
    // value.
    out.SetBool(L"ECAT.Slave.DCEnabled", AsBool(settings.dcEnabled), kPersist);
    out.SetBool(L"ECAT.Slave.Sync0Enabled", AsBool(settings.sync0Enabled), kPersist);
    out.SetUInt32(L"ECAT.Slave.Sync0CycleByScan", settings.sync0Cycle, kPersist);
    out.SetUInt32(L"ECAT.Slave.Sync0Shift", settings.sync0Shift, kPersist);
    out.SetBool(L"ECAT.Slave.Sync1Enabled", AsBool(settings.sync1Enabled), kPersist);
    out.SetUInt32(L"ECAT.Slave.Sync1CycleBySync0Cycle", settings.sync1Cycle, kPersist);
    out.SetUInt32(L"ECAT.Slave.Sync1Shift", settings.sync1Shift, kPersist);
    out.SetUInt32(L"ECAT.Slave.MB.PollRateByScan", settings.mailboxPollPeriod, kPersist);
    out.SetBool(L"ECAT.Slave.PDIWDEnabled", AsBool(settings.pdiWatchdogEnabled), kPersist);
    out.SetUInt32(L"ECAT.Slave.PDIWDTime", settings.pdiWatchdogTime, kPersist);
    out.SetUInt32(L"ECAT.Slave.SMWDTime", settings.smWatchdogTime, kPersist);
    out.SetUInt32(L"ECAT.Slave.WatchdogDivider", settings.watchdogDivider, kPersist);
    out.SetUInt32(L"ECAT.Slave.PDIWatchdogTimeoutByInc", settings.pdiWatchdogTimeoutByInc, kPersist);
    out.SetUInt32(L"ECAT.Slave.SMWatchdogTimeoutByInc", settings.smWatchdogTimeoutByInc, kPersist);
    // The two corrections may be negative, so they use the signed setter here and the signed
    // getter when read.
    out.SetInt32(L"ECAT.Slave.InputCorrection", settings.inputCorrection, kPersist);
    out.SetInt32(L"ECAT.Slave.OutputCorrection", settings.outputCorrection, kPersist);
    out.SetUInt32(L"ECAT.Slave.InputSyncMode", settings.inputSyncMode, kPersist);
    out.SetUInt32(L"ECAT.Slave.OutputSyncMode", settings.outputSyncMode, kPersist);
    out.SetBool(L"ECAT.Slave.SMWDEnabled", AsBool(settings.smWatchdogEnabled), kPersist);
    out.SetBool(L"ECAT.Slave.IsWatchdogTimeoutByScan", AsBool(settings.watchdogTimeoutByScan), kPersist);
    // Without a PDO collection the property is not touched, so a text already in the bag remains.
    if (const logic::CPDOCollectionLogicItem* pdos = slave->GetPDOCollection(); pdos != nullptr) {
        out.SetText(L"ECAT.Slave.SelectedPDOIndex", pdos->GetSelectedPDOIndexText().c_str(), kPersist);
    }
    // Each save sets the last emergency back to 0; the value is not taken from the model.
    out.SetInt64(L"_slaveLastEmergency", 0, kRuntimeOnly);
    // The init commands need the host item itself and not just its bag, which is why they are
    // saved by a call of their own.
    if (const logic::CSDOCollectionLogicItem* sdos = slave->GetSDOCollection(); sdos != nullptr) {
        SaveInitCmds(sdos, hostItem);
    }
    return S_OK;
}
QX_CATCH_RETURN()

HRESULT CSlaveItem::LoadLogicFromProperties(IUnknown* hostItem, logic::CSlaveLogicItem* slave) noexcept try {
    if (hostItem == nullptr || slave == nullptr) {
        return E_POINTER;
    }
    CqxComPtr<IovProjectPropertyBag> bag;
    if (const HRESULT result = GetItemPropertyBag(hostItem, bag.Receive()); FAILED(result)) {
        return result;
    }
    const SettingsReader read(*bag.Get());
    // Both references point into the model, so each successful read takes effect at once. There is
    // no undo: what was read before an exception stays changed.
    SlaveInfo& identity = slave->GetIdentity();
    logic::SlaveSettings& settings = slave->Settings();
    // Of the identity, the revision, the serial number and the position are read. Vendor ID and
    // product code are left out, so the bag cannot turn the slave into another device type.
    read.Unsigned(L"ECAT.Slave.RevisionNo", identity.revisionNumber);
    read.Unsigned(L"ECAT.Slave.SerialNo", identity.serialNumber);
    read.Unsigned(L"ECAT.Slave.MB.PollRateByScan", settings.mailboxPollPeriod);
    // The flags and their times are taken over one by one, with no check that they fit together;
    // Sync1 can be enabled here while Sync0 is off.
    read.Flag(L"ECAT.Slave.DCEnabled", settings.dcEnabled);
    read.Flag(L"ECAT.Slave.Sync0Enabled", settings.sync0Enabled);
    read.Unsigned(L"ECAT.Slave.Sync0CycleByScan", settings.sync0Cycle);
    read.Unsigned(L"ECAT.Slave.Sync0Shift", settings.sync0Shift);
    read.Flag(L"ECAT.Slave.Sync1Enabled", settings.sync1Enabled);
    read.Unsigned(L"ECAT.Slave.Sync1CycleBySync0Cycle", settings.sync1Cycle);
    read.Unsigned(L"ECAT.Slave.Sync1Shift", settings.sync1Shift);
    read.Flag(L"ECAT.Slave.PDIWDEnabled", settings.pdiWatchdogEnabled);
    read.Unsigned(L"ECAT.Slave.PDIWDTime", settings.pdiWatchdogTime);
    read.Unsigned(L"ECAT.Slave.SMWDTime", settings.smWatchdogTime);
    read.Unsigned(L"ECAT.Slave.WatchdogDivider", settings.watchdogDivider);
    read.Unsigned(L"ECAT.Slave.PDIWatchdogTimeoutByInc", settings.pdiWatchdogTimeoutByInc);
    read.Unsigned(L"ECAT.Slave.SMWatchdogTimeoutByInc", settings.smWatchdogTimeoutByInc);
    // Not a plain read like its neighbours: the position has to be free among the master's slaves,
    // and a refusal writes to the bag. Loading can therefore change the host item's properties as
    // well.
    ReadPositionAddress(*bag.Get(), *slave);
    read.Signed(L"ECAT.Slave.InputCorrection", settings.inputCorrection);
    read.Signed(L"ECAT.Slave.OutputCorrection", settings.outputCorrection);
    read.Unsigned(L"ECAT.Slave.InputSyncMode", settings.inputSyncMode);
    read.Unsigned(L"ECAT.Slave.OutputSyncMode", settings.outputSyncMode);
    read.Flag(L"ECAT.Slave.SMWDEnabled", settings.smWatchdogEnabled);
    read.Flag(L"ECAT.Slave.IsWatchdogTimeoutByScan", settings.watchdogTimeoutByScan);
    // Also the answer when keys were missing or the position was refused; a caller that needs to
    // know must compare the values.
    return S_OK;
}
QX_CATCH_RETURN()

} // namespace qx::ecat::configurator::ov
