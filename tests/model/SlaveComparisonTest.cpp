/*
 * Checks CSlaveLogicItem::Diff, which compares two slaves and appends one labelled row per
 * difference, and SyncModeText, whose texts match those in the sync mode rows. The fixture builds
 * two slaves of the same device; a test changes the deployed one, calls Diff on the project's one
 * and reads the rows through RowsOf or LabelsOf. The first value of a row is therefore the
 * project's and the second the deployed one's. Diff's answer depends on what the list already
 * holds, so a list must start empty if the answer is to mean a difference.
 */
#include "model/CPDOCollectionLogicItem.h"
#include "model/CSDOCollectionLogicItem.h"
#include "model/LogicResult.h"
#include "model/SyncModeText.h"
#include "ModelProfiles.h"
#include "TestLogicItem.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace qx::ecat::configurator::logic;
using namespace qx::test::model;

namespace {

// A DiffRow in standard strings, so that expected rows can be written as literals and whole lists
// compared with one EXPECT_EQ. It has no field for the extra text, which RowsOf checks instead.
struct Row {
    std::wstring label;
    std::wstring thisValue;
    std::wstring otherValue;
    std::wstring unit;
    bool operator==(const Row&) const = default;
};

// gtest uses this operator to print rows when a comparison fails. Each wide character is narrowed
// to one char, which is enough for the plain ASCII labels and values expected here.
std::ostream& operator<<(std::ostream& out, const Row& row) {
    return out << std::string(row.label.begin(), row.label.end()) << " | "
               << std::string(row.thisValue.begin(), row.thisValue.end()) << " | "
               << std::string(row.otherValue.begin(), row.otherValue.end()) << " | "
               << std::string(row.unit.begin(), row.unit.end());
}

// Converts the rows in the order Diff left them. The check on extra is an EXPECT because a gtest
// ASSERT returns without a value and cannot stand in a function that returns a vector.
std::vector<Row> RowsOf(const DiffRows& rows) {
    std::vector<Row> result;
    for (const DiffRow& row : rows) {
        EXPECT_TRUE(row.extra.IsEmpty());
        result.push_back({Exact(row.label), Exact(row.thisValue), Exact(row.otherValue), Exact(row.unit)});
    }
    return result;
}

// Keeps only the labels, for a test that cares about the order of rows and not about their values.
std::vector<std::wstring> LabelsOf(const DiffRows& rows) {
    std::vector<std::wstring> labels;
    for (const DiffRow& row : rows) {
        labels.push_back(Exact(row.label));
    }
    return labels;
}

// Both slaves are built from the same identity and without a master, so a row can only come from
// what a test changes. The fixture owns them through unique_ptr, since there is no parent to hold
// them.
class SlaveComparison : public ModelProfileTest {
protected:
    // The project's slave and, as deployment builds it, a slave of its own for the deployed
    // document.
    void SetUp() override {
        // The base class sets up first, because the slaves read their device profile while they
        // are constructed.
        ModelProfileTest::SetUp();
        project_ = std::make_unique<CSlaveLogicItem>(DeviceIdentity(kDigitalIO), nullptr, L"");
        deployed_ = std::make_unique<CSlaveLogicItem>(DeviceIdentity(kDigitalIO), nullptr, L"");
        ASSERT_EQ(LogicOk, project_->GetStatus());
        ASSERT_EQ(LogicOk, deployed_->GetStatus());
    }

    std::unique_ptr<CSlaveLogicItem> project_;
    std::unique_ptr<CSlaveLogicItem> deployed_;
};

} // namespace

// Slaves without a master get consecutive node addresses, so these two differ there already. The
// test passes only as long as Diff leaves the node address out.
TEST_F(SlaveComparison, IdenticalSlavesGiveNoRow) {
    DiffRows rows;
    EXPECT_FALSE(project_->Diff(*deployed_, rows));
    EXPECT_TRUE(rows.empty());
}

TEST_F(SlaveComparison, EachChangedFieldGivesItsOneRow) {
    using Change = std::function<void(CSlaveLogicItem&)>;
    // Each case pairs one change to the deployed slave with the single row it must give. For
    // example, setting sync0Shift to 250 gives "0" against "250" with the unit "microsecond(s)".
    // The two collection rows carry a label and no values: they tell that the collections differ,
    // not how.
    const struct {
        Change change;
        Row row;
    } cases[] = {
        {[](CSlaveLogicItem& s) { s.GetIdentity().serialNumber = 12; }, {L"Serial Number", L"0", L"12", L""}},
        {[](CSlaveLogicItem& s) { s.Rename(L"Drive"); }, {L"Name", L"Device", L"Drive", L""}},
        {[](CSlaveLogicItem& s) { s.Settings().mailboxPollPeriod = 4; },
         {L"Mailbox Poll Period", L"1", L"4", L"scan period(s)"}},
        {[](CSlaveLogicItem& s) { s.Settings().pdiWatchdogEnabled = true; },
         {L"PDI Watchdog", L"Disabled", L"Enabled", L""}},
        {[](CSlaveLogicItem& s) { s.Settings().pdiWatchdogTime = 20; },
         {L"PDI Watchdog Timeout", L"10", L"20", L"scan period(s)"}},
        {[](CSlaveLogicItem& s) { s.Settings().smWatchdogEnabled = false; },
         {L"Sync Manager Watchdog", L"Enabled", L"Disabled", L""}},
        {[](CSlaveLogicItem& s) { s.Settings().smWatchdogTime = 30; },
         {L"Sync Manager Watchdog Timeout", L"10", L"30", L"scan period(s)"}},
        {[](CSlaveLogicItem& s) { s.Settings().dcEnabled = true; }, {L"Distributed Clock", L"Disabled", L"Enabled", L""}},
        {[](CSlaveLogicItem& s) { s.Settings().sync0Cycle = 2; },
         {L"Synchronization Signal (SYNC0) Interval Cycle Time", L"1", L"2", L"scan period(s)"}},
        {[](CSlaveLogicItem& s) { s.Settings().sync0Shift = 250; },
         {L"Synchronization Signal (SYNC0) Interval Shift Time", L"0", L"250", L"microsecond(s)"}},
        {[](CSlaveLogicItem& s) { s.Settings().sync1Enabled = true; },
         {L"Auxiliary Synchronization Signal (SYNC1) Interval", L"Disabled", L"Enabled", L""}},
        {[](CSlaveLogicItem& s) { s.Settings().sync1Cycle = 3; },
         {L"Auxiliary Synchronization Signal (SYNC1) Interval Cycle Time", L"1", L"3", L"SYNC0 cycle(s)"}},
        {[](CSlaveLogicItem& s) { s.Settings().sync1Shift = 7; },
         {L"Auxiliary Synchronization Signal (SYNC1) Interval Shift Time", L"0", L"7", L"microsecond(s)"}},
        {[](CSlaveLogicItem& s) { s.Settings().inputSyncMode = 2; },
         {L"Synchronize Input Mode", L"Unsynchronized", L"Synchronized to distributed clock", L""}},
        // Two modes that read alike still differ.
        {[](CSlaveLogicItem& s) { s.Settings().inputSyncMode = 7; },
         {L"Synchronize Input Mode", L"Unsynchronized", L"Unsynchronized", L""}},
        {[](CSlaveLogicItem& s) { s.Settings().inputCorrection = 5; },
         {L"Synchronize Input Correction", L"0", L"5", L"microsecond(s)"}},
        {[](CSlaveLogicItem& s) { s.Settings().outputSyncMode = 1; },
         {L"Synchronize Output Mode", L"Unsynchronized", L"Synchronized to EtherCAT frame", L""}},
        {[](CSlaveLogicItem& s) { s.Settings().outputCorrection = -5; },
         {L"Synchronize Output Correction", L"0", L"-5", L"microsecond(s)"}},
        {[](CSlaveLogicItem& s) { s.Settings().inputSyncEnabled = !s.Settings().inputSyncEnabled; },
         {L"Synchronize Input", L"Disabled", L"Enabled", L""}},
        {[](CSlaveLogicItem& s) { s.Settings().outputSyncEnabled = !s.Settings().outputSyncEnabled; },
         {L"Synchronize Output", L"Disabled", L"Enabled", L""}},
        {[](CSlaveLogicItem& s) { s.Settings().watchdogTimeoutByScan = false; },
         {L"Watchdog timeout by scan", L"True", L"False", L""}},
        {[](CSlaveLogicItem& s) { s.Settings().physicalRWOffset = 9; },
         {L"Physical Read/Write Offset", L"0", L"9", L""}},
        {[](CSlaveLogicItem& s) { s.Settings().watchdogDivider = 100; },
         {L"Slave watchdog divider", L"2498", L"100", L""}},
        {[](CSlaveLogicItem& s) { s.Settings().pdiWatchdogTimeoutByInc = 5; },
         {L"PDI watchdog timeout by multiple base increment", L"1000", L"5", L""}},
        {[](CSlaveLogicItem& s) { s.Settings().smWatchdogTimeoutByInc = 6; },
         {L"SM watchdog timeout by multiple base increment", L"1000", L"6", L""}},
        {[](CSlaveLogicItem& s) { s.GetPDOCollection()->SelectPDOs(L"6657:"); },
         {L"PDO Configuration", L"", L"", L""}},
        {[](CSlaveLogicItem& s) { s.GetSDOCollection()->SetInitCommands({}); },
         {L"Init Command Configuration", L"", L"", L""}},
    };
    for (const auto& entry : cases) {
        // gtest has already called SetUp once; calling it again replaces both slaves, so that no
        // change reaches the next case. Without it the second case, the rename, would also report
        // the serial number 12 from the first. The base SetUp is repeated with no TearDown
        // between, so it has to allow that.
        SetUp();
        // The settings the profile set on both sides are the same; only the change differs.
        ASSERT_FALSE(project_->Settings().inputSyncEnabled);
        entry.change(*deployed_);
        DiffRows rows;
        EXPECT_TRUE(project_->Diff(*deployed_, rows)) << entry.row;
        // Comparing with a list of exactly one row also fails when a change brings a second row
        // along.
        EXPECT_EQ(std::vector<Row>{entry.row}, RowsOf(rows));
    }
}

// Names are compared without regard to case, so "Device" and "DEVICE" are equal. Node address, the
// SYNC0 switch and position are left out of the comparison, and a new row for one of them would
// break this test.
TEST_F(SlaveComparison, NamesInAnotherCaseAndUncomparedFieldsGiveNoRow) {
    deployed_->Rename(L"DEVICE");
    deployed_->Settings().nodeAddress = 4200;
    deployed_->Settings().sync0Enabled = true;
    deployed_->GetIdentity().positionAddress = 9;
    DiffRows rows;
    EXPECT_FALSE(project_->Diff(*deployed_, rows));
    EXPECT_TRUE(rows.empty());
}

// The fields change in exactly the reverse of the expected order, so rows listed in order of
// change would fail.
TEST_F(SlaveComparison, RowsComeInTheirOrderWhateverOrderTheFieldsChanged) {
    deployed_->Settings().smWatchdogTimeoutByInc = 1;
    deployed_->Settings().outputCorrection = 1;
    deployed_->Settings().dcEnabled = true;
    deployed_->Rename(L"Drive");
    deployed_->Settings().mailboxPollPeriod = 2;
    deployed_->GetIdentity().serialNumber = 1;
    DiffRows rows;
    EXPECT_TRUE(project_->Diff(*deployed_, rows));
    const std::vector<std::wstring> expected = {
        L"Serial Number",  L"Name", L"Mailbox Poll Period", L"Distributed Clock", L"Synchronize Output Correction",
        L"SM watchdog timeout by multiple base increment"};
    EXPECT_EQ(expected, LabelsOf(rows));
}

// Two known products of one vendor. Vendor, serial number and name are equal and give no row, so
// the list holds just what the two profiles make different, in Diff's order.
TEST_F(SlaveComparison, AnotherProductDiffersInItsProfileValues) {
    CSlaveLogicItem other(DeviceIdentity(kOutputTerminal), nullptr, L"");
    DiffRows rows;
    EXPECT_TRUE(project_->Diff(other, rows));
    const std::vector<Row> expected = {
        {L"Product Code", L"9224", L"9225", L""},
        {L"Type", L"HI-2408", L"HI-2409", L""},
        {L"Description", L"HI-2408 Digital I/O & Counter", L"HI-2409 Output Terminal", L""},
        {L"E2PROM Size (Bytes)", L"2048", L"0", L""},
        {L"FMMU Number", L"3", L"1", L""},
        {L"Sync Manager Number", L"4", L"3", L""},
        {L"PDO Configuration", L"", L"", L""},
        {L"Init Command Configuration", L"", L"", L""},
    };
    EXPECT_EQ(expected, RowsOf(rows));
}

// A collection present on one side only counts as a difference, and Diff has to cope with the null
// on the other side.
TEST_F(SlaveComparison, ASlaveWithoutAProfileHasNoCollectionsToCompare) {
    CSlaveLogicItem unknown(DeviceIdentity(0x7777), nullptr, L"");
    ASSERT_EQ(nullptr, unknown.GetPDOCollection());
    DiffRows rows;
    EXPECT_TRUE(project_->Diff(unknown, rows));
    const std::vector<Row> all = RowsOf(rows);
    // Stops the test before size() - 2 can wrap around on a list with fewer than two rows.
    ASSERT_GE(all.size(), 2u);
    EXPECT_EQ((Row{L"PDO Configuration", L"", L"", L""}), all[all.size() - 2]);
    EXPECT_EQ((Row{L"Init Command Configuration", L"", L"", L""}), all.back());
    // The vendor name comes from the profile, so the slave without one shows an empty text. The
    // row stands first in the list.
    EXPECT_EQ((Row{L"Vendor", L"Halvorsen Instruments", L"", L""}), all[0]);

    // Two slaves without profiles have no collections on either side.
    CSlaveLogicItem alsoUnknown(DeviceIdentity(0x7777), nullptr, L"");
    // Diff answers true for any list that holds rows, so the rows of the first comparison must go
    // or the next answer would be wrong.
    rows.clear();
    EXPECT_FALSE(unknown.Diff(alsoUnknown, rows));
}

// The answer is whether the list holds rows afterwards, not whether this comparison added one.
TEST_F(SlaveComparison, RowsAreAppendedToWhatTheListHolds) {
    DiffRows rows;
    // The slaves are identical, so this row alone makes Diff answer true, and the size of 1 shows
    // that nothing was added or cleared.
    AddDiffRow(L"Earlier", L"a", L"b", L"", rows);
    EXPECT_TRUE(project_->Diff(*deployed_, rows));
    EXPECT_EQ(1u, rows.size());
}

// Values other than 1 and 2 read as unsynchronized, up to the largest 32-bit value, so an unknown
// mode from a stored project still has a text.
TEST(SyncModeText, NamesTheTwoSynchronisedModesAndNothingElse) {
    EXPECT_EQ(L"Unsynchronized", Exact(SyncModeText(0)));
    EXPECT_EQ(L"Synchronized to EtherCAT frame", Exact(SyncModeText(1)));
    EXPECT_EQ(L"Synchronized to distributed clock", Exact(SyncModeText(2)));
    EXPECT_EQ(L"Unsynchronized", Exact(SyncModeText(3)));
    EXPECT_EQ(L"Unsynchronized", Exact(SyncModeText(0xFFFFFFFF)));
}
