// The comparison of a project's slave with the one deployed on the controller, row by row in
// the order in which the user reads them.
#include "model/CSDOCollectionLogicItem.h"
#include "model/CPDOCollectionLogicItem.h"
#include "model/CSlaveLogicItem.h"
#include "model/SyncModeText.h"
#include "qx/kfe/NumberConversion.h"

namespace qx::ecat::configurator::logic {

using qx::kfe::StringBase;

namespace {

// Appends the rows of one comparison; the item asked is "this", the deployed one "other".
class SlaveRows {
public:
    explicit SlaveRows(DiffRows& rows) : rows_(rows) {}

    // The numbers are compared before they are turned to text, so equal values cost nothing and
    // leave no row. Narrower settings widen without loss: watchdog times of 10 and 20 give a row
    // "10", "20" with the unit passed in. Without a unit the row carries an empty one.
    void Unsigned(const wchar_t* label, std::uint32_t mine, std::uint32_t theirs, const wchar_t* unit = L"") {
        if (mine != theirs) {
            AddDiffRow(label, qx::kfe::UInt32ToString(mine), qx::kfe::UInt32ToString(theirs), unit, rows_);
        }
    }
    // Corrections can be negative. Passed through Unsigned, -5 would read 4294967291, so they need
    // the signed conversion.
    void Signed(const wchar_t* label, std::int32_t mine, std::int32_t theirs, const wchar_t* unit) {
        if (mine != theirs) {
            AddDiffRow(label, qx::kfe::Int32ToString(mine), qx::kfe::Int32ToString(theirs), unit, rows_);
        }
    }
    void Text(const wchar_t* label, const StringBase<wchar_t>& mine, const StringBase<wchar_t>& theirs) {
        if (mine != theirs) {
            AddDiffRow(label, mine, theirs, StringBase<wchar_t>(), rows_);
        }
    }
    // setText stands for true on either side. As the flags differ, the row shows one text in each
    // column, never the same text twice.
    void Flag(const wchar_t* label, bool mine, bool theirs, const wchar_t* setText, const wchar_t* clearText) {
        if (mine != theirs) {
            AddDiffRow(label, mine ? setText : clearText, theirs ? setText : clearText, StringBase<wchar_t>(), rows_);
        }
    }
    void OnOff(const wchar_t* label, bool mine, bool theirs) { Flag(label, mine, theirs, L"Enabled", L"Disabled"); }
    void Support(const wchar_t* label, bool mine, bool theirs) {
        Flag(label, mine, theirs, L"Supported", L"Unsupported");
    }
    void SyncMode(const wchar_t* label, std::uint32_t mine, std::uint32_t theirs) {
        // Two unknown modes read alike but still differ.
        if (mine != theirs) {
            AddDiffRow(label, SyncModeText(mine), SyncModeText(theirs), StringBase<wchar_t>(), rows_);
        }
    }
    // A collection on one side only differs; on both sides, when their checksums differ.
    void Collections(const wchar_t* label, CCommonLogicItem* mine, CCommonLogicItem* theirs) {
        // The first half settles the case of one missing collection, so the second half is reached
        // only with both present or both missing. The null test on mine is then enough to protect
        // theirs as well, and two missing collections count as equal.
        const bool differ = (mine == nullptr) != (theirs == nullptr) ||
                            (mine != nullptr && mine->GetChecksum(true) != theirs->GetChecksum(true));
        if (differ) {
            // The texts stay empty because a checksum tells the user nothing; the label alone says
            // which collection differs.
            AddDiffRow(label, StringBase<wchar_t>(), StringBase<wchar_t>(), StringBase<wchar_t>(), rows_);
        }
    }

private:
    // Held by reference, so the caller's list must outlive this object.
    DiffRows& rows_;
};

constexpr wchar_t kScanPeriods[] = L"scan period(s)";
constexpr wchar_t kMicroseconds[] = L"microsecond(s)";

} // namespace

// Compares field by field through SlaveRows, which appends only what differs. The order of the
// calls is the order of the rows, so a new field belongs where the user should read it.
bool CSlaveLogicItem::Diff(CDeviceLogicItem& other, DiffRows& rows) {
    auto* const slave = dynamic_cast<CSlaveLogicItem*>(&other);
    // A device that is no slave has none of the fields below, so the base class compares what the
    // two have in common.
    if (slave == nullptr) {
        return CDeviceLogicItem::Diff(other, rows);
    }
    const SlaveInfo& mine = identity_;
    const SlaveInfo& theirs = slave->identity_;
    const SlaveSettings& set = settings_;
    const SlaveSettings& got = slave->settings_;
    const SlaveProfileRecord& record = profileRecord_;
    const SlaveProfileRecord& otherRecord = slave->profileRecord_;

    SlaveRows add(rows);
    add.Unsigned(L"Serial Number", mine.serialNumber, theirs.serialNumber);
    add.Unsigned(L"Revision", mine.revisionNumber, theirs.revisionNumber);
    // Vendor and type are compared by the names shown, not by numbers.
    add.Text(L"Vendor", GetVendorName(), slave->GetVendorName());
    add.Unsigned(L"Product Code", mine.productCode, theirs.productCode);
    add.Text(L"Type", GetProfileTypeName(), slave->GetProfileTypeName());
    add.Text(L"Name", GetName(), slave->GetName());
    add.Text(L"Description", GetProfileDescription(), slave->GetProfileDescription());
    add.Unsigned(L"E2PROM Size (Bytes)", record.eepromByteSize, otherRecord.eepromByteSize);
    add.Unsigned(L"FMMU Number", record.fmmuCount, otherRecord.fmmuCount);
    add.Unsigned(L"Sync Manager Number", record.syncManagerCount, otherRecord.syncManagerCount);
    // The argument is the EtherCAT mailbox protocol type: 2 for EoE, 3 for CoE, 4 for FoE. It must
    // agree with the label beside it.
    add.Support(L"Mailbox Protocol Support (CoE)", SupportsMailboxProtocol(3), slave->SupportsMailboxProtocol(3));
    add.Support(L"Mailbox Protocol Support (EoE)", SupportsMailboxProtocol(2), slave->SupportsMailboxProtocol(2));
    add.Support(L"Mailbox Protocol Support (FoE)", SupportsMailboxProtocol(4), slave->SupportsMailboxProtocol(4));
    add.Unsigned(L"Mailbox Poll Period", set.mailboxPollPeriod, got.mailboxPollPeriod, kScanPeriods);
    add.OnOff(L"PDI Watchdog", set.pdiWatchdogEnabled, got.pdiWatchdogEnabled);
    add.Unsigned(L"PDI Watchdog Timeout", set.pdiWatchdogTime, got.pdiWatchdogTime, kScanPeriods);
    add.OnOff(L"Sync Manager Watchdog", set.smWatchdogEnabled, got.smWatchdogEnabled);
    add.Unsigned(L"Sync Manager Watchdog Timeout", set.smWatchdogTime, got.smWatchdogTime, kScanPeriods);
    add.OnOff(L"Distributed Clock", set.dcEnabled, got.dcEnabled);
    // The SYNC0 and SYNC1 values are compared even when the distributed clock is off on both
    // sides, so a difference with no present effect still gives a row.
    add.Unsigned(L"Synchronization Signal (SYNC0) Interval Cycle Time", set.sync0Cycle, got.sync0Cycle,
                 kScanPeriods);
    add.Unsigned(L"Synchronization Signal (SYNC0) Interval Shift Time", set.sync0Shift, got.sync0Shift,
                 kMicroseconds);
    add.OnOff(L"Auxiliary Synchronization Signal (SYNC1) Interval", set.sync1Enabled, got.sync1Enabled);
    // SYNC1 counts in SYNC0 cycles, not in scan periods, hence a unit of its own.
    add.Unsigned(L"Auxiliary Synchronization Signal (SYNC1) Interval Cycle Time", set.sync1Cycle, got.sync1Cycle,
                 L"SYNC0 cycle(s)");
    add.Unsigned(L"Auxiliary Synchronization Signal (SYNC1) Interval Shift Time", set.sync1Shift, got.sync1Shift,
                 kMicroseconds);
    add.SyncMode(L"Synchronize Input Mode", set.inputSyncMode, got.inputSyncMode);
    add.Signed(L"Synchronize Input Correction", set.inputCorrection, got.inputCorrection, kMicroseconds);
    add.SyncMode(L"Synchronize Output Mode", set.outputSyncMode, got.outputSyncMode);
    add.Signed(L"Synchronize Output Correction", set.outputCorrection, got.outputCorrection, kMicroseconds);
    add.OnOff(L"Synchronize Input", set.inputSyncEnabled, got.inputSyncEnabled);
    add.OnOff(L"Synchronize Output", set.outputSyncEnabled, got.outputSyncEnabled);
    add.Flag(L"Watchdog timeout by scan", set.watchdogTimeoutByScan, got.watchdogTimeoutByScan, L"True", L"False");
    add.Unsigned(L"Physical Read/Write Offset", set.physicalRWOffset, got.physicalRWOffset);
    add.Unsigned(L"Slave watchdog divider", set.watchdogDivider, got.watchdogDivider);
    // The times in base increments are compared whatever the flag above says, as are those in scan
    // periods. Two slaves that both count scan periods can therefore still differ here.
    add.Unsigned(L"PDI watchdog timeout by multiple base increment", set.pdiWatchdogTimeoutByInc,
                 got.pdiWatchdogTimeoutByInc);
    add.Unsigned(L"SM watchdog timeout by multiple base increment", set.smWatchdogTimeoutByInc,
                 got.smWatchdogTimeoutByInc);
    add.Collections(L"PDO Configuration", GetPDOCollection(), slave->GetPDOCollection());
    add.Collections(L"Init Command Configuration", GetSDOCollection(), slave->GetSDOCollection());
    // Looks at the whole list, so rows that were in it before the call count as a difference too.
    return !rows.empty();
}

} // namespace qx::ecat::configurator::logic
