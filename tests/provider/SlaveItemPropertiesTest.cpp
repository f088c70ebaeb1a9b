// A slave's settings written into its host item's properties and read back: the keys in their
// order with their types and persist flags, the profile's values, reads that keep a field, and
// the position that another slave of the master holds.

#include "BaseItemFixture.h"
#include "SlaveProfiles.h"

#include "model/CPDOCollectionLogicItem.h"
#include "model/CSlaveLogicItem.h"
#include "provider/CSlaveItem.h"

#include <string>
#include <vector>

namespace provider_test {
namespace {

using qx::ecat::configurator::logic::CSlaveLogicItem;
using qx::ecat::configurator::logic::ToLogicItemPtr;
using qx::ecat::configurator::ov::CSlaveItem;
using Type = HostProperty::Type;

// Each test gets one host item under the project root whose bag starts empty. The slaves come from
// a separate model tree, so an item and a slave are joined only by the static save and load calls
// that a test makes.
class SlaveItemPropertiesTest : public BaseItemTest {
protected:
    // The base set-up comes first, because the project it leaves in project_ is what the item is
    // added to.
    void SetUp() override {
        BaseItemTest::SetUp();
        UseModelProfiles();
        item_ = project_->Root()->AddChild(kForeignType, L"Device");
    }
    // The item gives up its reference before the base fixture takes the project down.
    void TearDown() override {
        item_.Reset();
        BaseItemTest::TearDown();
    }
    // The cast names one interface as the way to IUnknown. The pointer is borrowed: no reference
    // is added, so it is good only while item_ holds the item.
    IUnknown* Item() const { return static_cast<IovProjectItem*>(item_.Get()); }
    HostPropertyBag* Bag() const { return item_->Bag(); }

    SlaveTree tree_;
    HostComPtr<HostProjectItem> item_;
};

// The 40 keys that a save writes for a slave with or without a profile, in writing order. The
// tests compare them as a sequence, so a key that is added or moved in the save must change at the
// same place here.
const std::vector<std::wstring> kSettingKeys = {
    L"_logicItemPtr",
    L"QX.SortType",
    L"ECAT.Slave.VendorID",
    L"ECAT.Slave.VendorName",
    L"ECAT.Slave.ProductCode",
    L"ECAT.Slave.RevisionNo",
    L"ECAT.Slave.SerialNo",
    L"ECAT.Slave.Type",
    L"ECAT.Name",
    L"ECAT.Description",
    L"ECAT.Slave.E2PROMSize",
    L"ECAT.Slave.FmmuCount",
    L"ECAT.Slave.SMCount",
    L"ECAT.Slave.PositionAddress",
    L"ECAT.Slave.NodeAddress",
    L"ECAT.Slave.IsComplex",
    L"ECAT.Slave.CoESupported",
    L"ECAT.Slave.EoESupported",
    L"ECAT.Slave.FoESupported",
    L"ECAT.Slave.DCSupported",
    L"ECAT.Slave.DCEnabled",
    L"ECAT.Slave.Sync0Enabled",
    L"ECAT.Slave.Sync0CycleByScan",
    L"ECAT.Slave.Sync0Shift",
    L"ECAT.Slave.Sync1Enabled",
    L"ECAT.Slave.Sync1CycleBySync0Cycle",
    L"ECAT.Slave.Sync1Shift",
    L"ECAT.Slave.MB.PollRateByScan",
    L"ECAT.Slave.PDIWDEnabled",
    L"ECAT.Slave.PDIWDTime",
    L"ECAT.Slave.SMWDTime",
    L"ECAT.Slave.WatchdogDivider",
    L"ECAT.Slave.PDIWatchdogTimeoutByInc",
    L"ECAT.Slave.SMWatchdogTimeoutByInc",
    L"ECAT.Slave.InputCorrection",
    L"ECAT.Slave.OutputCorrection",
    L"ECAT.Slave.InputSyncMode",
    L"ECAT.Slave.OutputSyncMode",
    L"ECAT.Slave.SMWDEnabled",
    L"ECAT.Slave.IsWatchdogTimeoutByScan",
};

// The first list is taken by value, so appending to it leaves the shared key list as it was.
std::vector<std::wstring> Concat(std::vector<std::wstring> first, const std::vector<std::wstring>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// A slave with a profile gets the 40 setting keys, then the PDO choice, the last emergency and the
// number of init commands, 43 in all, and after them the keys of the commands themselves.
TEST_F(SlaveItemPropertiesTest, SaveWritesEveryKeyInOrderThenThePdoChoiceAndTheInitCommands) {
    CSlaveLogicItem* slave = tree_.AddSlave(kCoupler, 0x1234, L"Coupler");
    ASSERT_NE(nullptr, slave->GetPDOCollection());
    ASSERT_NE(nullptr, slave->GetSDOCollection());
    // These values would show a wrong width or sign: 0xC0FFEE needs more than 16 bits, 0xFFFF
    // fills a 16-bit field, and -15 must come back as a signed number.
    slave->GetIdentity().serialNumber = 0xC0FFEE;
    slave->Settings().pdiWatchdogTime = 0xFFFF;
    slave->Settings().inputCorrection = -15;
    slave->Settings().sync1Shift = 77;

    ASSERT_EQ(S_OK, CSlaveItem::SaveLogicToProperties(Item(), slave));

    // The setter keys hold the order of the writes, which a look at the stored properties alone
    // would not prove.
    const std::vector<std::wstring>& keys = Bag()->SetterKeys();
    const std::vector<std::wstring> head = Concat(
        kSettingKeys, {L"ECAT.Slave.SelectedPDOIndex", L"_slaveLastEmergency", L"ECAT.Slave.InitCmd.Num"});
    // Strictly more than the 43 head keys, since the init command adds keys of its own. The
    // assertion also keeps the iterator range of the next comparison inside the list.
    ASSERT_GT(keys.size(), head.size());
    EXPECT_EQ(head, std::vector<std::wstring>(keys.begin(), keys.begin() + head.size()));
    // Only the link and the last emergency live just while the host runs.
    for (const auto& [key, property] : Bag()->Properties()) {
        // The leading underscore decides: a key has it exactly when its property is not persisted.
        EXPECT_EQ(key[0] != L'_', property.persist) << key.c_str();
    }

    // These strings must live as long as the rows below, which keep only pointers into them.
    const std::wstring typeName = slave->GetProfileTypeName().c_str();
    const std::wstring description = slave->GetProfileDescription().c_str();
    const std::wstring selection = slave->GetPDOCollection()->GetSelectedPDOIndexText().c_str();
    // An empty type name or choice would let the comparison pass without proving that a real value
    // was written.
    ASSERT_FALSE(typeName.empty());
    ASSERT_FALSE(selection.empty());
    // A row with a text is compared by text and its number is ignored; a row without one is
    // compared by number, with booleans as 0 or 1.
    struct Row {
        const wchar_t* key;
        Type type;
        LONGLONG number;
        const wchar_t* text = nullptr;
    };
    // The rows mix three sources: what the test set (serial number, shift 77, correction -15),
    // what the profile gives (vendor name, FMMU and sync manager counts, protocols) and what the
    // model works out itself, such as the node address.
    const Row rows[] = {
        {L"_logicItemPtr", Type::Int32, ToLogicItemPtr(slave)},
        {L"QX.SortType", Type::Int32, 1},
        {L"ECAT.Slave.VendorID", Type::UInt32, kHarnwick},
        {L"ECAT.Slave.VendorName", Type::Text, 0, L"Harnwick Controls"},
        {L"ECAT.Slave.ProductCode", Type::UInt32, kCoupler},
        {L"ECAT.Slave.SerialNo", Type::UInt32, 0xC0FFEE},
        {L"ECAT.Slave.Type", Type::Text, 0, typeName.c_str()},
        {L"ECAT.Name", Type::Text, 0, L"Coupler"},
        {L"ECAT.Description", Type::Text, 0, description.c_str()},
        {L"ECAT.Slave.FmmuCount", Type::UInt32, 2},
        {L"ECAT.Slave.SMCount", Type::UInt32, 4},
        {L"ECAT.Slave.PositionAddress", Type::UInt32, 0x1234},
        {L"ECAT.Slave.NodeAddress", Type::UInt32, slave->Settings().nodeAddress},
        {L"ECAT.Slave.CoESupported", Type::Bool, 1},
        {L"ECAT.Slave.EoESupported", Type::Bool, 0},
        {L"ECAT.Slave.FoESupported", Type::Bool, 1},
        {L"ECAT.Slave.DCSupported", Type::Bool, 1},
        {L"ECAT.Slave.Sync1Shift", Type::UInt32, 77},
        {L"ECAT.Slave.PDIWDTime", Type::UInt32, 0xFFFF},
        {L"ECAT.Slave.WatchdogDivider", Type::UInt32, 2000},
        {L"ECAT.Slave.InputCorrection", Type::Int32, -15},
        {L"ECAT.Slave.IsWatchdogTimeoutByScan", Type::Bool, 0},
        {L"ECAT.Slave.SelectedPDOIndex", Type::Text, 0, selection.c_str()},
        {L"_slaveLastEmergency", Type::Int64, 0},
        {L"ECAT.Slave.InitCmd.Num", Type::Int32, 1},
    };
    for (const Row& row : rows) {
        const HostProperty* property = Bag()->Find(row.key);
        // A missing key ends the test here, before the pointer is used.
        ASSERT_NE(nullptr, property) << row.key;
        EXPECT_EQ(row.type, property->type) << row.key;
        if (row.text != nullptr) {
            EXPECT_EQ(std::wstring(row.text), property->text) << row.key;
        } else {
            EXPECT_EQ(row.number, property->number) << row.key;
        }
    }
}

// Without a profile there is no PDO collection, so the save leaves out the choice and the init
// commands but still writes all the setting keys.
TEST_F(SlaveItemPropertiesTest, SaveOfASlaveWithoutProfileWritesNoPdoChoiceAndNoInitCommands) {
    auto* slave = new CSlaveLogicItem(
        qx::ecat::configurator::logic::MakeSlaveInfo(kHarnwick, kUnknownProduct, 1, 0, L"", 9), tree_.master,
        L"Stranger");
    // The precondition of the test: if the product had a profile after all, the shorter key list
    // would be wrong.
    ASSERT_EQ(nullptr, slave->GetPDOCollection());

    ASSERT_EQ(S_OK, CSlaveItem::SaveLogicToProperties(Item(), slave));

    // The whole list is compared, not just its head, so one extra key after the 41 expected ones
    // fails the test.
    EXPECT_EQ(Concat(kSettingKeys, {L"_slaveLastEmergency"}), Bag()->SetterKeys());
    // Values that would come from the profile are still written, as an empty text or a zero.
    EXPECT_EQ(L"", Text(item_.Get(), L"ECAT.Slave.VendorName"));
    EXPECT_EQ(0, Bag()->Find(L"ECAT.Slave.FoESupported")->number);
}

TEST_F(SlaveItemPropertiesTest, NullArgumentsAndAnObjectWithoutBagAreRefused) {
    CSlaveLogicItem* slave = tree_.AddSlave(kTerminal, 1);
    // A bag on its own is a valid COM object but does not offer what the save and the load ask an
    // item for, which sets E_NOINTERFACE apart from the E_POINTER of a null.
    HostComPtr<HostPropertyBag> notAnItem = HostPropertyBag::Create();
    auto* const stranger = static_cast<IovProjectPropertyBag*>(notAnItem.Get());
    EXPECT_EQ(E_POINTER, CSlaveItem::SaveLogicToProperties(nullptr, slave));
    EXPECT_EQ(E_POINTER, CSlaveItem::SaveLogicToProperties(Item(), nullptr));
    EXPECT_EQ(E_POINTER, CSlaveItem::LoadLogicFromProperties(nullptr, slave));
    EXPECT_EQ(E_POINTER, CSlaveItem::LoadLogicFromProperties(Item(), nullptr));
    EXPECT_EQ(E_NOINTERFACE, CSlaveItem::SaveLogicToProperties(stranger, slave));
    EXPECT_EQ(E_NOINTERFACE, CSlaveItem::LoadLogicFromProperties(stranger, slave));
    // None of the refused calls may leave a partial write in the item's bag.
    EXPECT_EQ(0u, Bag()->Count());
}

// The load is tried with three kinds of keys: changed ones that it must take, missing or mistyped
// ones that must leave their fields alone, and changed ones that it must ignore.
TEST_F(SlaveItemPropertiesTest, LoadReadsThePageSettingsAndKeepsWhatCannotBeRead) {
    CSlaveLogicItem* slave = tree_.AddSlave(kCoupler, 1, L"Coupler");
    // The save fills the bag with the full set of keys first, so that what differs afterwards is
    // just what the test changes.
    ASSERT_EQ(S_OK, CSlaveItem::SaveLogicToProperties(Item(), slave));
    HostPropertyBag* bag = Bag();
    bag->SetUInt32(L"ECAT.Slave.RevisionNo", 5, 1);
    bag->SetUInt32(L"ECAT.Slave.SerialNo", 99, 1);
    bag->SetUInt32(L"ECAT.Slave.MB.PollRateByScan", 4, 1);
    // A number other than 1, to show that a nonzero boolean reads as true.
    bag->SetBool(L"ECAT.Slave.DCEnabled", 7, 1);
    bag->SetBool(L"ECAT.Slave.Sync0Enabled", 1, 1);
    bag->SetUInt32(L"ECAT.Slave.Sync0CycleByScan", 3, 1);
    bag->SetUInt32(L"ECAT.Slave.Sync0Shift", 250, 1);
    bag->SetBool(L"ECAT.Slave.Sync1Enabled", 1, 1);
    bag->SetUInt32(L"ECAT.Slave.Sync1CycleBySync0Cycle", 6, 1);
    bag->SetBool(L"ECAT.Slave.PDIWDEnabled", 1, 1);
    // 16-bit fields keep the low 16 bits.
    bag->SetUInt32(L"ECAT.Slave.PDIWDTime", 0x10020, 1);
    bag->SetUInt32(L"ECAT.Slave.SMWDTime", 40, 1);
    bag->SetInt32(L"ECAT.Slave.InputCorrection", -30, 1);
    bag->SetInt32(L"ECAT.Slave.OutputCorrection", 12, 1);
    bag->SetUInt32(L"ECAT.Slave.InputSyncMode", 2, 1);
    bag->SetUInt32(L"ECAT.Slave.OutputSyncMode", 1, 1);
    bag->SetBool(L"ECAT.Slave.SMWDEnabled", 0, 1);
    // Missing or of another type: the fields stay.
    bag->RemoveProperty(L"ECAT.Slave.Sync1Shift");
    bag->RemoveProperty(L"ECAT.Slave.WatchdogDivider");
    // The text is not parsed as a number: the field keeps the 500 set below and does not become
    // 12.
    bag->SetText(L"ECAT.Slave.PDIWatchdogTimeoutByInc", L"12", 1);
    bag->RemoveProperty(L"ECAT.Slave.SMWatchdogTimeoutByInc");
    bag->RemoveProperty(L"ECAT.Slave.IsWatchdogTimeoutByScan");
    // Not read back here.
    bag->SetUInt32(L"ECAT.Slave.VendorID", 1, 1);
    bag->SetUInt32(L"ECAT.Slave.ProductCode", 2, 1);
    bag->SetText(L"ECAT.Name", L"Renamed", 1);
    bag->SetUInt32(L"ECAT.Slave.NodeAddress", 5000, 1);
    // Set after the save, so these values exist only in the model. If the load put a default in
    // place of an unreadable key, they would be lost.
    slave->Settings().sync1Shift = 31;
    slave->Settings().pdiWatchdogTimeoutByInc = 500;
    slave->Settings().watchdogTimeoutByScan = true;

    ASSERT_EQ(S_OK, CSlaveItem::LoadLogicFromProperties(Item(), slave));

    const auto& identity = slave->GetIdentity();
    const auto& s = slave->Settings();
    EXPECT_EQ(5u, identity.revisionNumber);
    EXPECT_EQ(99u, identity.serialNumber);
    EXPECT_EQ(4u, s.mailboxPollPeriod);
    EXPECT_TRUE(s.dcEnabled);
    EXPECT_TRUE(s.sync0Enabled);
    EXPECT_EQ(3u, s.sync0Cycle);
    EXPECT_EQ(250u, s.sync0Shift);
    EXPECT_TRUE(s.sync1Enabled);
    EXPECT_EQ(6u, s.sync1Cycle);
    EXPECT_TRUE(s.pdiWatchdogEnabled);
    // 0x10020 loses its upper half: 0x10020 & 0xFFFF is 0x20.
    EXPECT_EQ(0x20, s.pdiWatchdogTime);
    EXPECT_EQ(40, s.smWatchdogTime);
    EXPECT_EQ(-30, s.inputCorrection);
    EXPECT_EQ(12, s.outputCorrection);
    EXPECT_EQ(2u, s.inputSyncMode);
    EXPECT_EQ(1u, s.outputSyncMode);
    EXPECT_FALSE(s.smWatchdogEnabled);
    EXPECT_EQ(31u, s.sync1Shift);
    // The key was removed, so this is still the divider that the slave had before the load, the
    // same 2000 that the save test finds.
    EXPECT_EQ(2000u, s.watchdogDivider);
    EXPECT_EQ(500u, s.pdiWatchdogTimeoutByInc);
    EXPECT_EQ(1000u, s.smWatchdogTimeoutByInc);
    EXPECT_TRUE(s.watchdogTimeoutByScan);
    // The bag says vendor 1, product 2 and another name, yet identity and name stay as the model
    // has them.
    EXPECT_EQ(kHarnwick, identity.vendorId);
    EXPECT_EQ(kCoupler, identity.productCode);
    EXPECT_EQ(std::wstring(L"Coupler"), slave->GetName().c_str());
    EXPECT_NE(5000, s.nodeAddress);
}

// A load takes a new position only if no other slave of the master has it. On a clash the model
// keeps its position and the item's property is set back to it.
TEST_F(SlaveItemPropertiesTest, APositionThatAnotherSlaveHoldsIsRefusedAndWrittenBack) {
    CSlaveLogicItem* slave = tree_.AddSlave(kTerminal, 1);
    tree_.AddSlave(kTerminal, 2);
    struct Case {
        ULONG entered;
        std::uint16_t kept;
    };
    // Unchanged, held by the other slave, free, free in its low 16 bits.
    const Case cases[] = {{1, 1}, {2, 1}, {7, 7}, {0x10008, 8}};
    for (const Case& c : cases) {
        Bag()->SetUInt32(L"ECAT.Slave.PositionAddress", c.entered, 1);
        ASSERT_EQ(S_OK, CSlaveItem::LoadLogicFromProperties(Item(), slave));
        EXPECT_EQ(c.kept, slave->GetPositionAddress()) << c.entered;
        const ULONG property = static_cast<ULONG>(Bag()->Find(L"ECAT.Slave.PositionAddress")->number);
        // Only the refused 2 is replaced in the bag, by 1. An accepted value stays as entered, so
        // 0x10008 remains there although the model holds 8.
        EXPECT_EQ(c.entered == 2 ? c.kept : c.entered, property) << c.entered;
    }
    // With no key to read, the position from the last case stays.
    Bag()->RemoveProperty(L"ECAT.Slave.PositionAddress");
    ASSERT_EQ(S_OK, CSlaveItem::LoadLogicFromProperties(Item(), slave));
    EXPECT_EQ(8, slave->GetPositionAddress());
}

TEST_F(SlaveItemPropertiesTest, ASlaveWhoseParentIsNoMasterTakesAnyPosition) {
    CSlaveLogicItem* held = tree_.AddSlave(kTerminal, 2);
    // This slave hangs directly under the target, so there is no master whose slaves could be
    // searched for a clash.
    auto* loose = new CSlaveLogicItem(HarnwickIdentity(kTerminal, 1), &tree_.target, L"");
    Bag()->SetUInt32(L"ECAT.Slave.PositionAddress", held->GetPositionAddress(), 1);

    ASSERT_EQ(S_OK, CSlaveItem::LoadLogicFromProperties(Item(), loose));

    // Position 2 is taken although a slave under the master holds it.
    EXPECT_EQ(2, loose->GetPositionAddress());
}

} // namespace
} // namespace provider_test
