/*
 * Checks what a slave is after construction and how it lives under its master. The constructor
 * sets defaults, looks up the device profile by identity, places the slave under the master given,
 * and takes a name and a node address; GetStatus tells how that went. The profile then decides the
 * clock, the watchdog values, the module groups and the two collections. A slave with no profile
 * still exists but has no collections, and a slave with no master still gets a node address.
 */
#include "SlaveProfiles.h"
#include "TestLogicItem.h"

#include "model/CMasterLogicItem.h"
#include "model/CPDOCollectionLogicItem.h"
#include "model/CPDOLogicItem.h"
#include "model/CSDOCollectionLogicItem.h"
#include "model/CSlaveLogicItem.h"
#include "model/CTargetLogicItem.h"
#include "model/LogicResult.h"
#include "qx/kfe/NumberConversion.h"

#include <gtest/gtest.h>

#include <memory>

using namespace qx::ecat::configurator::logic;
using namespace qx::test::model;

using SlaveLogicItem = ModelProfileTest;

namespace {

// The constructor itself places the slave under the master, so the result needs no further call
// and the tests do not delete it. An empty name lets the slave choose one, such as "Device".
CSlaveLogicItem* AddSlave(CMasterLogicItem& master, const SlaveInfo& identity, const wchar_t* name = L"") {
    return new CSlaveLogicItem(identity, &master, name);
}

} // namespace

TEST_F(SlaveLogicItem, ACouplerTakesItsProfilesValues) {
    Tree tree;
    CSlaveLogicItem* slave = AddSlave(*tree.master, HarnwickIdentity(kCoupler, 3));
    ASSERT_EQ(LogicOk, slave->GetStatus());
    // Shows that construction alone made the slave a child of the master.
    EXPECT_EQ(0, tree.master->IndexOfChild(slave));
    EXPECT_TRUE(slave->IsProfileAvailable());

    const SlaveSettings& s = slave->Settings();
    // Not a chassis: the clock stays off although the profile supports it.
    EXPECT_TRUE(slave->IsDCSupported());
    EXPECT_FALSE(s.dcEnabled);
    EXPECT_FALSE(s.sync0Enabled);
    EXPECT_EQ(SyncModeUnsynchronized, s.inputSyncMode);
    EXPECT_EQ(SyncModeUnsynchronized, s.outputSyncMode);
    EXPECT_TRUE(s.inputSyncEnabled);
    EXPECT_FALSE(s.outputSyncEnabled);
    // Watchdog values: divider and offset given, the PDI watchdog 0, no SM watchdog.
    EXPECT_EQ(2000u, s.watchdogDivider);
    EXPECT_EQ(4u, s.physicalRWOffset);
    // Zero is a value the profile gives, not a missing one: it replaces the default of 1000 and
    // goes with a disabled PDI watchdog. The SM value is not given, so its 1000 stays and that
    // watchdog is on.
    EXPECT_EQ(0u, s.pdiWatchdogTimeoutByInc);
    EXPECT_FALSE(s.pdiWatchdogEnabled);
    EXPECT_EQ(1000u, s.smWatchdogTimeoutByInc);
    EXPECT_TRUE(s.smWatchdogEnabled);
    EXPECT_FALSE(s.watchdogTimeoutByScan);
    // The constructor's values that no profile touches.
    EXPECT_EQ(10, s.pdiWatchdogTime);
    EXPECT_EQ(10, s.smWatchdogTime);
    EXPECT_EQ(1u, s.sync0Cycle);
    EXPECT_EQ(1u, s.sync1Cycle);
    EXPECT_EQ(1u, s.mailboxPollPeriod);
    // No other slave hangs under this master, so the first address is free.
    EXPECT_EQ(FirstNodeAddress, s.nodeAddress);

    EXPECT_EQ(L"YY", Exact(slave->GetPhysicsType()));
    EXPECT_TRUE(IsEthernetPhysics(slave->GetPhysicsType()));
    EXPECT_FALSE(IsEbusPhysics(slave->GetPhysicsType()));
    EXPECT_EQ(L"HC-100", Exact(slave->GetProfileTypeName()));
    EXPECT_EQ(L"HC-100 Coupler & Counter", Exact(slave->GetProfileDescription()));
    EXPECT_EQ(L"Harnwick Controls", Exact(slave->GetVendorName()));
    EXPECT_FALSE(slave->IsModularDevice());
    EXPECT_TRUE(slave->SupportsMailboxProtocol(3));
    EXPECT_FALSE(slave->SupportsMailboxProtocol(2));
    EXPECT_TRUE(slave->SupportsMailboxProtocol(4));
    EXPECT_FALSE(slave->SupportsMailboxProtocol(1));
    EXPECT_FALSE(slave->SupportsMailboxProtocol(5));

    EXPECT_EQ(2048u, slave->GetProfileRecord().eepromByteSize);
    EXPECT_EQ(2u, slave->GetProfileRecord().fmmuCount);
    EXPECT_EQ(4u, slave->GetProfileRecord().syncManagerCount);
    EXPECT_TRUE(slave->GetModulePdoGroups().empty());

    // Checked before the pointers are used, because a slave without a profile has neither
    // collection.
    ASSERT_EQ(2u, slave->GetCollections().size());
    ASSERT_NE(nullptr, slave->GetPDOCollection());
    ASSERT_NE(nullptr, slave->GetSDOCollection());
    EXPECT_EQ(2u, slave->GetPDOCollection()->GetChildCount());
    EXPECT_EQ(1u, slave->GetSDOCollection()->InitCommands().size());
    // TxPDOs come first.
    EXPECT_EQ(L"6656:5632:", Exact(slave->GetPDOCollection()->GetSelectedPDOIndexText()));
}

// The counterpart of the coupler: with no watchdog values from the profile, the constructor's
// 2498, 0 and 1000 stay, and so does the timeout by scan, which the coupler has off.
TEST_F(SlaveLogicItem, AnEbusTerminalKeepsTheWatchdogDefaults) {
    Tree tree;
    CSlaveLogicItem* slave = AddSlave(*tree.master, HarnwickIdentity(kTerminal));
    ASSERT_EQ(LogicOk, slave->GetStatus());
    const SlaveSettings& s = slave->Settings();
    EXPECT_EQ(2498u, s.watchdogDivider);
    EXPECT_EQ(0u, s.physicalRWOffset);
    EXPECT_EQ(1000u, s.pdiWatchdogTimeoutByInc);
    EXPECT_EQ(1000u, s.smWatchdogTimeoutByInc);
    EXPECT_TRUE(s.watchdogTimeoutByScan);
    EXPECT_TRUE(s.smWatchdogEnabled);
    EXPECT_FALSE(s.pdiWatchdogEnabled);
    EXPECT_FALSE(s.inputSyncEnabled);
    EXPECT_FALSE(s.outputSyncEnabled);
    EXPECT_TRUE(IsEbusPhysics(slave->GetPhysicsType()));
    EXPECT_FALSE(slave->IsDCSupported());
    // The collection exists even when the device has no init commands; it is just empty.
    EXPECT_EQ(0u, slave->GetSDOCollection()->InitCommands().size());
}

// Both devices support the clock and both are modular, so neither property can be what switches
// the clock on. Only being a chassis does, and it also sets SYNC0 and both sync modes.
TEST_F(SlaveLogicItem, AChassisStartsOnTheClockAndAStationAlikeDoesNot) {
    Tree tree;
    CSlaveLogicItem* chassis = AddSlave(*tree.master, ChassisVendorIdentity(kChassis, 0));
    CSlaveLogicItem* station = AddSlave(*tree.master, ChassisVendorIdentity(kStation, 1));
    ASSERT_EQ(LogicOk, chassis->GetStatus());
    ASSERT_EQ(LogicOk, station->GetStatus());
    EXPECT_TRUE(chassis->IsChassis());
    EXPECT_FALSE(station->IsChassis());

    EXPECT_TRUE(chassis->Settings().dcEnabled);
    EXPECT_TRUE(chassis->Settings().sync0Enabled);
    EXPECT_EQ(SyncModeDistributedClock, chassis->Settings().inputSyncMode);
    EXPECT_EQ(SyncModeDistributedClock, chassis->Settings().outputSyncMode);

    EXPECT_FALSE(station->Settings().dcEnabled);
    EXPECT_FALSE(station->Settings().sync0Enabled);
    EXPECT_EQ(SyncModeUnsynchronized, station->Settings().inputSyncMode);
    EXPECT_EQ(SyncModeUnsynchronized, station->Settings().outputSyncMode);
    // Stored explicitly so the map is known to match the settings. Support and use of the clock
    // are separate keys: the station has the first True and the second False.
    station->StoreProperties();
    EXPECT_EQ(L"True", Exact(station->GetProperties().at(L"ECAT.Slave.DCSupported")));
    EXPECT_EQ(L"False", Exact(station->GetProperties().at(L"ECAT.Slave.DCEnabled")));

    for (CSlaveLogicItem* slave : {chassis, station}) {
        EXPECT_TRUE(slave->IsModularDevice());
        // The size is asserted first because the lines below index element 0.
        ASSERT_EQ(1u, slave->GetModulePdoGroups().size());
        EXPECT_EQ(1u, slave->GetModulePdoGroups()[0].alignment);
        EXPECT_EQ(0x1600, slave->GetModulePdoGroups()[0].rxPdo);
        EXPECT_EQ(0x1A00, slave->GetModulePdoGroups()[0].txPdo);
    }
    // A static question about the product code alone, so it can be asked without a slave. 7321 and
    // 7322 count as chassis and their neighbour 7320 does not.
    EXPECT_TRUE(CSlaveLogicItem::IsChassisProduct(7321));
    EXPECT_TRUE(CSlaveLogicItem::IsChassisProduct(7322));
    EXPECT_FALSE(CSlaveLogicItem::IsChassisProduct(7320));
}

// An unknown device is not an error. The status is LogicOk and the slave takes its place under the
// master, so callers must ask IsProfileAvailable or check the collection pointers before using
// them.
TEST_F(SlaveLogicItem, ASlaveWithoutProfileExistsWithoutCollections) {
    Tree tree;
    CSlaveLogicItem* slave = AddSlave(*tree.master, MakeSlaveInfo(0x12345, 1, 1, 0, L"Unknown", 0));
    ASSERT_EQ(LogicOk, slave->GetStatus());
    EXPECT_EQ(0, tree.master->IndexOfChild(slave));
    EXPECT_FALSE(slave->IsProfileAvailable());
    EXPECT_FALSE(slave->CanSerialize());
    EXPECT_TRUE(slave->GetCollections().empty());
    EXPECT_EQ(nullptr, slave->GetPDOCollection());
    EXPECT_EQ(L"Device", Exact(slave->GetName()));
    // The label ends after the position, although the identity was given a type name; a coupler
    // with a profile reads "Address 3, HC-100".
    EXPECT_EQ(L"Address 0", Exact(slave->GetIdentityLabel()));
    EXPECT_TRUE(slave->GetPhysicsType().IsEmpty());
    // The full set of 48 keys is there without a call to StoreProperties in this test, just as
    // many as for a slave with a profile.
    EXPECT_EQ(48u, slave->GetProperties().size());
    // The constructor's values stay.
    EXPECT_EQ(2498u, slave->Settings().watchdogDivider);
    EXPECT_TRUE(slave->Settings().smWatchdogEnabled);

    qx::px::xml::CDocPtr document;
    EXPECT_EQ(LogicOk, slave->SerializeToDocument(document, true));
    qx::px::xml::CElement* root = nullptr;
    // Serializing answers LogicOk, yet no root element can be had from the document. A caller that
    // needs content should look at CanSerialize first.
    EXPECT_NE(0, document->GetRootElement(root));
}

// Initialize can run again on a living slave, for instance after its identity changed. It must
// replace what the first run built and leave alone what the master handed out.
TEST_F(SlaveLogicItem, ASecondInitializeLeavesOneCollectionOfEachKindAndTheNewGroups) {
    Tree tree;
    CSlaveLogicItem* slave = AddSlave(*tree.master, HarnwickIdentity(kStation8));
    ASSERT_EQ(LogicOk, slave->GetStatus());
    ASSERT_EQ(2u, slave->GetModulePdoGroups().size());
    const std::uint16_t node = slave->Settings().nodeAddress;

    // Changing the code does nothing by itself; the next Initialize reads it and finds the other
    // profile.
    slave->GetIdentity().productCode = kStation4;
    EXPECT_EQ(LogicOk, slave->Initialize());
    EXPECT_EQ(2u, slave->GetCollections().size());
    EXPECT_NE(nullptr, slave->GetPDOCollection());
    EXPECT_NE(nullptr, slave->GetSDOCollection());
    // The first profile had two groups and the new one has one, so appending instead of replacing
    // would leave three.
    ASSERT_EQ(1u, slave->GetModulePdoGroups().size());
    EXPECT_EQ(2u, slave->GetModulePdoGroups()[0].alignment);
    // Placed once, and the node address already assigned stays.
    EXPECT_EQ(1u, tree.master->GetChildCount());
    EXPECT_EQ(node, slave->Settings().nodeAddress);
}

// The master gives out the lowest node address that is free, starting at 4096, and numbers a name
// that is already taken, beginning with 2.
TEST_F(SlaveLogicItem, NodeAddressesAndNamesComeFromTheMaster) {
    Tree tree;
    CSlaveLogicItem* first = AddSlave(*tree.master, HarnwickIdentity(kTerminal, 0));
    CSlaveLogicItem* second = AddSlave(*tree.master, HarnwickIdentity(kTerminal, 1));
    CSlaveLogicItem* third = AddSlave(*tree.master, HarnwickIdentity(kTerminal, 2));
    EXPECT_EQ(L"Device", Exact(first->GetName()));
    EXPECT_EQ(L"Device2", Exact(second->GetName()));
    EXPECT_EQ(4096, first->Settings().nodeAddress);
    EXPECT_EQ(4097, second->Settings().nodeAddress);
    EXPECT_EQ(4098, third->Settings().nodeAddress);

    // Leaves a gap at 4097 between 4096 and 4098, which the next slave fills. Counting on from the
    // highest address would give 4099.
    tree.master->RemoveChild(second);
    EXPECT_EQ(4097, tree.master->NextFreeNodeAddress());
    // Position 5 shows that the node address follows the gap and not the position.
    CSlaveLogicItem* fourth = AddSlave(*tree.master, HarnwickIdentity(kTerminal, 5));
    EXPECT_EQ(4097, fourth->Settings().nodeAddress);
}

// With no master to ask, the addresses come from a counter shared by the whole process. Tests that
// ran earlier may have moved it, so only the step of one and the lower bound are checked, not a
// fixed number.
TEST_F(SlaveLogicItem, SlavesWithoutMasterCountNodeAddressesForTheProcess) {
    CSlaveLogicItem first(HarnwickIdentity(kTerminal), nullptr, L"A");
    CSlaveLogicItem second(HarnwickIdentity(kTerminal), nullptr, L"B");
    EXPECT_EQ(first.Settings().nodeAddress + 1, second.Settings().nodeAddress);
    EXPECT_GE(first.Settings().nodeAddress, FirstNodeAddress);
    EXPECT_TRUE(first.GetStackID().IsEmpty());
}

TEST_F(SlaveLogicItem, IdentityTextsFollowThePosition) {
    CTargetLogicItem target("localhost");
    auto* master = new CMasterLogicItem(1, &target, L"");
    CSlaveLogicItem* slave = AddSlave(*master, HarnwickIdentity(kCoupler, 3));
    EXPECT_EQ(3u, slave->GetSortKey());
    EXPECT_EQ(L"3", Exact(slave->GetKeyText()));
    EXPECT_EQ(L"Address 3, HC-100", Exact(slave->GetIdentityLabel()));
    // The ID joins a fixed prefix, the master's number 1 and the slave's position 3. A slave
    // without a master has an empty one.
    EXPECT_EQ(L"QX-ECAT\\1\\3", Exact(slave->GetStackID()));
    const std::wstring blob = Exact(slave->GetIdentityBlob());
    // Only the start of the blob is fixed: the stack ID, the path of names, then vendor and
    // product code. find returning 0 means that the blob begins with this text; what follows is
    // left open.
    EXPECT_EQ(0u, blob.find(L"QX-ECAT\\1\\3|QX-ECAT\\EtherCAT Master\\Device|41920-4097|")) << blob;

    const std::uint32_t before = slave->GetChecksum(true);
    EXPECT_EQ(Exact(qx::kfe::UInt32ToString(before)), Exact(slave->GetChecksumText()));
    // The changed setting must reach the checksum at once, with no store in between, so the old
    // value is taken before the change.
    slave->Settings().mailboxPollPeriod = 5;
    EXPECT_NE(before, slave->GetChecksum(true));
}

TEST_F(SlaveLogicItem, APositionInUseIsRefused) {
    Tree tree;
    CSlaveLogicItem* a = AddSlave(*tree.master, HarnwickIdentity(kTerminal, 0));
    CSlaveLogicItem* b = AddSlave(*tree.master, HarnwickIdentity(kTerminal, 1));
    // Position 1 is the slave's own, and it is refused too: the check does not leave out the slave
    // that asks. Callers should compare with GetPositionAddress before setting the same value
    // again.
    EXPECT_EQ(LogicPositionInUse, b->SetPositionAddress(1));
    EXPECT_EQ(LogicPositionInUse, b->SetPositionAddress(0));
    EXPECT_EQ(1, b->GetPositionAddress());
    // Positions need not follow one another, so 7 is accepted with only 0 and 1 in use.
    EXPECT_EQ(LogicOk, b->SetPositionAddress(7));
    EXPECT_EQ(7, b->GetPositionAddress());
    EXPECT_EQ(0, a->GetPositionAddress());
    // Without a master nothing is checked.
    CSlaveLogicItem alone(HarnwickIdentity(kTerminal), nullptr, L"");
    EXPECT_EQ(LogicOk, alone.SetPositionAddress(0));
}
