/*
 * Checks how a slave writes its state to a map of text keys with StoreProperties and takes it back
 * with LoadProperties. Changes to the settings reach the map only through a store, and changes to
 * the map reach the settings only through a load, so the tests store first, edit keys or fields,
 * then load and look at the slave. A load also decides whether the keys describe another device,
 * in which case the slave takes the new identity and its collections are rebuilt. Absent keys,
 * occupied positions and texts that do not convert each have their own rule.
 */
#include "SlaveProfiles.h"
#include "TestLogicItem.h"

#include "model/CMasterLogicItem.h"
#include "model/CPDOCollectionLogicItem.h"
#include "model/CSDOCollectionLogicItem.h"
#include "model/CSlaveLogicItem.h"
#include "model/CTargetLogicItem.h"
#include "model/LogicResult.h"
#include "qx/kfe/Exception.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using namespace qx::ecat::configurator::logic;
using namespace qx::test::model;

using SlaveKeys = ModelProfileTest;

namespace {

// Looks the key up with find, so that reading never adds an entry to the map. A missing key gives
// "<absent>", which matches no expected value and shows plainly in the failure message.
std::wstring Value(const CCommonLogicItem& item, const wchar_t* key) {
    const auto found = item.GetProperties().find(WString(key));
    return found == item.GetProperties().end() ? L"<absent>" : Exact(found->second);
}

} // namespace

// Fixes the complete map of a fresh coupler. Besides the settings it holds facts of the profile,
// such as the type and the description, and the identity given here: position 2 and serial number
// 77.
TEST_F(SlaveKeys, ANewCouplerStoresItsValues) {
    Tree tree;
    auto* slave = new CSlaveLogicItem(HarnwickIdentity(kCoupler, 2, 77), tree.master, L"");
    slave->StoreProperties();
    // The list below has 48 entries as well, so the count and the loop together prove that no
    // further key is written. A new key has to be added in both places.
    EXPECT_EQ(48u, slave->GetProperties().size());
    // Numbers are stored as decimal text and flags as "True" or "False". The selected PDOs are
    // decimal indexes with a colon after each one: 6656 is 0x1A00 and 5632 is 0x1600.
    const std::map<std::wstring, std::wstring> expected = {
        {L"ECAT.Slave.VendorID", L"41920"},
        {L"ECAT.Slave.ProductCode", L"4097"},
        {L"ECAT.Slave.RevisionNo", L"1"},
        {L"ECAT.Slave.SerialNo", L"77"},
        {L"ECAT.Slave.Type", L"HC-100"},
        {L"ECAT.Slave.E2PROMSize", L"2048"},
        {L"ECAT.Name", L"Device"},
        {L"ECAT.Description", L"HC-100 Coupler & Counter"},
        {L"ECAT.Slave.PositionAddress", L"2"},
        {L"ECAT.Slave.IsComplex", L"True"},
        {L"ECAT.Slave.DCSupported", L"True"},
        {L"ECAT.Slave.DCEnabled", L"False"},
        {L"ECAT.Slave.CoESupported", L"True"},
        {L"ECAT.Slave.EoESupported", L"False"},
        {L"ECAT.Slave.FoESupported", L"True"},
        {L"ECAT.Slave.FmmuCount", L"2"},
        {L"ECAT.Slave.SMCount", L"4"},
        {L"ECAT.Slave.Sync0Enabled", L"False"},
        {L"ECAT.Slave.Sync0CycleByScan", L"1"},
        {L"ECAT.Slave.Sync0Shift", L"0"},
        {L"ECAT.Slave.Sync1Enabled", L"False"},
        {L"ECAT.Slave.Sync1CycleBySync0Cycle", L"1"},
        {L"ECAT.Slave.Sync1Shift", L"0"},
        {L"ECAT.Slave.MB.PollRateByScan", L"1"},
        {L"ECAT.Slave.PDIWDEnabled", L"False"},
        {L"ECAT.Slave.PDIWDTime", L"10"},
        {L"ECAT.Slave.SMWDEnabled", L"True"},
        {L"ECAT.Slave.SMWDTime", L"10"},
        {L"ECAT.Slave.IsWatchdogTimeoutByScan", L"False"},
        {L"ECAT.CoE.PDOAssign", L"True"},
        {L"ECAT.CoE.PDOConfig", L"False"},
        {L"ECAT.CoE.PDOUpload", L"True"},
        {L"ECAT.CoE.CompleteAccess", L"True"},
        {L"ECAT.Slave.IsModularDevice", L"False"},
        {L"ECAT.Slave.NodeAddress", L"4096"},
        {L"ECAT.Slave.InputCorrection", L"0"},
        {L"ECAT.Slave.OutputCorrection", L"0"},
        {L"ECAT.Slave.SelectedPDOIndex", L"6656:5632:"},
        {L"ECAT.Slave.InputSyncMode", L"0"},
        {L"ECAT.Slave.OutputSyncMode", L"0"},
        {L"ECAT.Slave.InputSyncEnabled", L"True"},
        {L"ECAT.Slave.OutputSyncEnabled", L"False"},
        {L"ECAT.Slave.PhysicalRWOffset", L"4"},
        {L"ECAT.Slave.WatchdogDivider", L"2000"},
        {L"ECAT.Slave.PDIWatchdogTimeoutByInc", L"0"},
        {L"ECAT.Slave.SMWatchdogTimeoutByInc", L"1000"},
        {L"ECAT.Slave.ModulePdoGroup", L"0"},
        {L"ECAT.Slave.PhysicsType", L"YY"},
    };
    for (const auto& [key, value] : expected) {
        EXPECT_EQ(value, Value(*slave, key.c_str())) << key;
    }
}

// Takes a slave's settings through the map into a different slave, then stores that one and
// compares the maps.
TEST_F(SlaveKeys, StoredKeysLoadIntoAnotherSlave) {
    Tree tree;
    auto* source = new CSlaveLogicItem(HarnwickIdentity(kCoupler, 4, 12), tree.master, L"Source");
    // Flags are turned against the values a new coupler starts with, and the numbers differ from
    // its defaults, so a field that the load skips cannot pass by chance. The numbers also differ
    // from each other, apart from small mode values, which shows up swapped keys.
    SlaveSettings& s = source->Settings();
    s.dcEnabled = true;
    s.sync0Enabled = true;
    s.sync0Cycle = 3;
    s.sync0Shift = 40;
    s.sync1Enabled = true;
    s.sync1Cycle = 5;
    s.sync1Shift = 60;
    s.mailboxPollPeriod = 7;
    s.pdiWatchdogEnabled = true;
    s.pdiWatchdogTime = 300;
    s.smWatchdogEnabled = false;
    s.smWatchdogTime = 400;
    s.nodeAddress = 5000;
    s.inputCorrection = -5;
    s.outputCorrection = 9;
    s.inputSyncMode = 2;
    s.outputSyncMode = 1;
    s.inputSyncEnabled = false;
    s.outputSyncEnabled = true;
    s.physicalRWOffset = 11;
    s.watchdogDivider = 12;
    s.pdiWatchdogTimeoutByInc = 13;
    s.smWatchdogTimeoutByInc = 14;
    s.watchdogTimeoutByScan = true;
    // The selection is narrowed from "6656:5632:" to one PDO, and the store comes last, because it
    // writes the state of that moment.
    source->GetPDOCollection()->SelectPDOs(L"6656:");
    source->StoreProperties();

    // A slave of another device under another master takes the identity and every setting.
    CTargetLogicItem otherTarget("localhost");
    auto* otherMaster = new CMasterLogicItem(1, &otherTarget, L"");
    // Starts as a terminal, so the load has to change the product to the coupler and rebuild the
    // collections before the selection can apply. Position 4 is free under this other master.
    auto* copy = new CSlaveLogicItem(HarnwickIdentity(kTerminal), otherMaster, L"");
    // Copies the whole map; the fields of the copy stay as they are until LoadProperties runs.
    copy->GetProperties() = source->GetProperties();
    EXPECT_EQ(LogicOk, copy->LoadProperties());
    EXPECT_EQ(kCoupler, copy->GetIdentity().productCode);
    EXPECT_EQ(12u, copy->GetIdentity().serialNumber);
    EXPECT_EQ(4, copy->GetPositionAddress());
    EXPECT_EQ(L"Source", Exact(copy->GetName()));
    ASSERT_NE(nullptr, copy->GetPDOCollection());
    EXPECT_EQ(L"6656:", Exact(copy->GetPDOCollection()->GetSelectedPDOIndexText()));
    const SlaveSettings& c = copy->Settings();
    EXPECT_TRUE(c.dcEnabled);
    EXPECT_TRUE(c.sync0Enabled);
    EXPECT_EQ(3u, c.sync0Cycle);
    EXPECT_EQ(40u, c.sync0Shift);
    EXPECT_TRUE(c.sync1Enabled);
    EXPECT_EQ(5u, c.sync1Cycle);
    EXPECT_EQ(60u, c.sync1Shift);
    EXPECT_EQ(7u, c.mailboxPollPeriod);
    EXPECT_TRUE(c.pdiWatchdogEnabled);
    EXPECT_EQ(300, c.pdiWatchdogTime);
    EXPECT_FALSE(c.smWatchdogEnabled);
    EXPECT_EQ(400, c.smWatchdogTime);
    EXPECT_EQ(5000, c.nodeAddress);
    EXPECT_EQ(-5, c.inputCorrection);
    EXPECT_EQ(9, c.outputCorrection);
    EXPECT_EQ(2u, c.inputSyncMode);
    EXPECT_EQ(1u, c.outputSyncMode);
    EXPECT_FALSE(c.inputSyncEnabled);
    EXPECT_TRUE(c.outputSyncEnabled);
    EXPECT_EQ(11u, c.physicalRWOffset);
    EXPECT_EQ(12u, c.watchdogDivider);
    EXPECT_EQ(13u, c.pdiWatchdogTimeoutByInc);
    EXPECT_EQ(14u, c.smWatchdogTimeoutByInc);
    EXPECT_TRUE(c.watchdogTimeoutByScan);

    // Stored again, the copy writes the same map.
    copy->StoreProperties();
    // Equal sizes together with equal values for each source key mean that the copy has no key of
    // its own.
    EXPECT_EQ(source->GetProperties().size(), copy->GetProperties().size());
    for (const auto& [key, value] : source->GetProperties()) {
        EXPECT_EQ(Exact(value), Value(*copy, key.c_str())) << Exact(key);
    }
}

TEST_F(SlaveKeys, KeysThatAreAbsentKeepOrDefaultTheirFields) {
    Tree tree;
    auto* slave = new CSlaveLogicItem(HarnwickIdentity(kCoupler), tree.master, L"");
    slave->StoreProperties();
    // These two fields change after the store, so they differ from the map: the divider is 77 in
    // the slave and "2000" in the text. With the key erased, the load has nothing to overwrite the
    // 77 with.
    slave->Settings().watchdogDivider = 77;
    slave->Settings().sync1Shift = 88;
    for (const wchar_t* key : {L"ECAT.Slave.WatchdogDivider", L"ECAT.Slave.Sync1Shift", L"ECAT.Slave.InputSyncEnabled",
                               L"ECAT.Slave.OutputSyncEnabled", L"ECAT.Slave.IsWatchdogTimeoutByScan"}) {
        slave->GetProperties().erase(WString(key));
    }
    // The coupler starts with false here, so a load that went back to the profile's value would
    // fail the check.
    slave->Settings().watchdogTimeoutByScan = true;
    EXPECT_EQ(LogicOk, slave->LoadProperties());
    EXPECT_EQ(77u, slave->Settings().watchdogDivider);
    EXPECT_EQ(88u, slave->Settings().sync1Shift);
    EXPECT_TRUE(slave->Settings().watchdogTimeoutByScan);
    // Absent sync flags mean on, whatever the profile offers.
    EXPECT_TRUE(slave->Settings().inputSyncEnabled);
    // The coupler itself starts with output synchronization off, so it is the missing key that
    // turns it on.
    EXPECT_TRUE(slave->Settings().outputSyncEnabled);
}

// The load compares the keys with the current identity to decide whether to rebuild. This test
// covers the revision and type, which do not trigger it, and the serial number, which does.
TEST_F(SlaveKeys, OnlyVendorProductAndSerialMakeAnotherDevice) {
    Tree tree;
    auto* slave = new CSlaveLogicItem(HarnwickIdentity(kCoupler, 0, 1), tree.master, L"");
    slave->StoreProperties();
    // Kept only for its address: the same pointer after a load means that the collections were not
    // rebuilt.
    const CCommonLogicItem* const pdos = slave->GetPDOCollection();

    slave->Property(L"ECAT.Slave.RevisionNo") = L"9";
    slave->Property(L"ECAT.Slave.Type") = L"Other";
    EXPECT_EQ(LogicOk, slave->LoadProperties());
    // The load succeeds but leaves the identity alone, so the 9 in the map is not taken.
    EXPECT_EQ(1u, slave->GetIdentity().revisionNumber);
    EXPECT_EQ(pdos, slave->GetPDOCollection());

    slave->Property(L"ECAT.Slave.RevisionNo") = L"1";
    // One changed serial number is enough for a rebuild, although the product stays the same.
    slave->Property(L"ECAT.Slave.SerialNo") = L"2";
    slave->Property(L"ECAT.Slave.SelectedPDOIndex") = L"5632:";
    EXPECT_EQ(LogicOk, slave->LoadProperties());
    EXPECT_EQ(2u, slave->GetIdentity().serialNumber);
    // The type was ignored by the first load. Now that the device counts as another one, the
    // identity is taken over together with it.
    EXPECT_EQ(L"Other", std::wstring(slave->GetIdentity().typeName));
    EXPECT_EQ(2u, slave->GetCollections().size());
    ASSERT_NE(nullptr, slave->GetPDOCollection());
    // The selection of the load applies to the rebuilt collection.
    EXPECT_EQ(L"5632:", Exact(slave->GetPDOCollection()->GetSelectedPDOIndexText()));
}

TEST_F(SlaveKeys, APositionThatAnotherSlaveHoldsIsNotTaken) {
    Tree tree;
    new CSlaveLogicItem(HarnwickIdentity(kTerminal, 0), tree.master, L"");
    auto* slave = new CSlaveLogicItem(HarnwickIdentity(kTerminal, 1), tree.master, L"");
    slave->StoreProperties();
    slave->Property(L"ECAT.Slave.PositionAddress") = L"0";
    EXPECT_EQ(LogicOk, slave->LoadProperties());
    // The load passes over the occupied position and still answers LogicOk, so a caller learns of
    // it only by reading the position. The free position 6 below is taken.
    EXPECT_EQ(1, slave->GetPositionAddress());
    slave->Property(L"ECAT.Slave.PositionAddress") = L"6";
    EXPECT_EQ(LogicOk, slave->LoadProperties());
    EXPECT_EQ(6, slave->GetPositionAddress());
}

TEST_F(SlaveKeys, TextsThatDoNotConvertThrow) {
    Tree tree;
    auto* slave = new CSlaveLogicItem(HarnwickIdentity(kTerminal), tree.master, L"");
    slave->StoreProperties();
    // Flags are read as the words true and false in any case; the number 1 is not accepted.
    slave->Property(L"ECAT.Slave.DCEnabled") = L"1";
    EXPECT_THROW(slave->LoadProperties(), qx::kfe::exception::UnableToConvert);
    // The flag must be valid again before the next load, or the exception expected there could
    // come from this key.
    slave->Property(L"ECAT.Slave.DCEnabled") = L"TRUE";
    // 70000 is above 65535, the largest 16-bit value, and throws instead of being cut to 4464.
    slave->Property(L"ECAT.Slave.NodeAddress") = L"70000";
    EXPECT_THROW(slave->LoadProperties(), qx::kfe::exception::UnableToConvert);
    // Digits are read up to the first other character, so "5001x" gives 5001 and no exception.
    slave->Property(L"ECAT.Slave.NodeAddress") = L"5001x";
    EXPECT_EQ(LogicOk, slave->LoadProperties());
    EXPECT_TRUE(slave->Settings().dcEnabled);
    EXPECT_EQ(5001, slave->Settings().nodeAddress);
}
