// A slave's page settings loaded from its host item: the PDO selection, then the init commands,
// and only when those load, the settings keys.

#include "BusProfiles.h"

#include "HostProject.h"
#include "HostProjectItem.h"
#include "HostPropertyBag.h"
#include "ProviderTestSupport.h"
#include "model/CMasterLogicItem.h"
#include "model/CPDOCollectionLogicItem.h"
#include "model/CPDOLogicItem.h"
#include "model/CSDOCollectionLogicItem.h"
#include "model/CTargetLogicItem.h"
#include "provider/SlaveSettingsLoad.h"

#include <gtest/gtest.h>

#include <vector>

namespace provider_test {
namespace {

using namespace bus;
using qx::ecat::configurator::logic::CMasterLogicItem;
using qx::ecat::configurator::logic::CPDOLogicItem;
using qx::ecat::configurator::logic::CSlaveLogicItem;
using qx::ecat::configurator::logic::CTargetLogicItem;
using qx::ecat::configurator::logic::InitCmd;
using qx::ecat::configurator::ov::LoadSlaveSettings;

// Pairs a slave in the logic tree with a host item whose bag holds a complete set of keys. A test
// then takes a key away or passes null and checks how much reached the slave.
class SlaveSettingsLoadTest : public BusProfileTest {
protected:
    void SetUp() override {
        BusProfileTest::SetUp();
        // Once the profiles are known.
        slave_ = new CSlaveLogicItem(IdentityOf(kOutputTerminal, 2), master_, L"Outputs");
        ASSERT_NE(nullptr, slave_->GetSDOCollection());
        // The slave starts with a command of its own, so a load that replaced the commands can be
        // told from one that left them alone.
        InitCmd former;
        former.ObjectIndex = 0x8000;
        former.Data = L"FF";
        ASSERT_EQ(0, slave_->GetSDOCollection()->SetInitCommands({former}));
        // 5633 is 0x1601 in decimal. It differs from 0x1600, the selection the slave keeps when
        // this key is absent, so applying the key is visible.
        Bag().SetText(L"ECAT.Slave.SelectedPDOIndex", L"5633:", 1);
        Bag().SetUInt32(L"ECAT.Slave.Sync0Shift", 90, 1);
        // The count announces one command; its fields follow under keys that end in its zero-based
        // position.
        Bag().SetInt32(L"ECAT.Slave.InitCmd.Num", 1, 1);
        Bag().SetInt32(L"ECAT.Slave.InitCmd.SourceState0", 2, 1);
        Bag().SetInt32(L"ECAT.Slave.InitCmd.DestinationState0", 4, 1);
        Bag().SetInt32(L"ECAT.Slave.InitCmd.ObjectIndex0", 0x7020, 1);
        Bag().SetInt32(L"ECAT.Slave.InitCmd.ObjectSubIndex0", 1, 1);
        Bag().SetText(L"ECAT.Slave.InitCmd.Data0", L"10", 1);
        Bag().SetText(L"ECAT.Slave.InitCmd.Comment0", L"packed", 1);
    }
    void TearDown() override { project_->Close(); }

    // The reference points into the bag that item_ holds, so changes made through it are what the
    // load reads.
    HostPropertyBag& Bag() const { return *item_->Bag(); }
    // Naming IovProjectItem first settles which base the conversion to IUnknown goes through.
    IUnknown* Item() const { return static_cast<IovProjectItem*>(item_.Get()); }

    // Lists the assigned PDOs in the collection's order; a child that is no PDO item fails the
    // cast and is passed over.
    std::vector<std::uint16_t> AssignedPdos() const {
        std::vector<std::uint16_t> indices;
        for (const auto& child : slave_->GetPDOCollection()->GetChildren()) {
            const auto* const pdo = dynamic_cast<const CPDOLogicItem*>(child.get());
            if (pdo != nullptr && pdo->IsAssigned()) {
                indices.push_back(pdo->GetPDOIndex());
            }
        }
        return indices;
    }

    // A failed read is recorded without ending the test, because gtest's fatal assertions need a
    // function that returns void.
    std::vector<InitCmd> Commands() const {
        std::vector<InitCmd> commands;
        EXPECT_EQ(0, slave_->GetSDOCollection()->GetInitCommands(commands));
        return commands;
    }

    // Declaration order matters from here on: item_ is created under project_, and master_ takes
    // the address of target_.
    HostComPtr<HostProject> project_ = HostProject::Create();
    HostComPtr<HostProjectItem> item_ = project_->Root()->AddChild(kEbusSlaveType, L"Outputs");
    CTargetLogicItem target_{"127.0.0.3"};
    CMasterLogicItem* master_ = new CMasterLogicItem(0, &target_, L"EtherCAT Master");
    // Null until SetUp, since the slave can only be built after the base fixture has run.
    CSlaveLogicItem* slave_ = nullptr;
};

TEST_F(SlaveSettingsLoadTest, TheSelectionTheCommandsAndTheSettingsOfTheKeysAreTaken) {
    ASSERT_EQ(S_OK, LoadSlaveSettings(Item(), slave_));

    EXPECT_EQ((std::vector<std::uint16_t>{0x1601}), AssignedPdos());
    // The cast to a reference throws for a child of another kind, so the loop also requires that
    // the collection hold PDO items only.
    for (const auto& child : slave_->GetPDOCollection()->GetChildren()) {
        // The project already holds the items of its choice.
        EXPECT_EQ(qx::ecat::configurator::logic::PDOUnchanged,
                  dynamic_cast<const CPDOLogicItem&>(*child).GetChangeMark());
    }
    const std::vector<InitCmd> commands = Commands();
    ASSERT_EQ(1u, commands.size());
    EXPECT_EQ(0x7020, commands[0].ObjectIndex);
    EXPECT_EQ(qx::kfe::StringBase<wchar_t>(L"packed"), commands[0].Comment);
    EXPECT_EQ(90u, slave_->Settings().sync0Shift);
}

TEST_F(SlaveSettingsLoadTest, IncompleteCommandKeysAnswerTheBagsCodeWithOnlyTheSelectionApplied) {
    Bag().RemoveProperty(L"ECAT.Slave.InitCmd.Comment0");
    BSTR missing = nullptr;
    // The bag is asked first what it answers for a missing key, so the load is compared with that
    // very code and not with a fixed one.
    const HRESULT bagCode = Bag().GetValue(L"ECAT.Slave.InitCmd.Comment0", &missing);
    ASSERT_TRUE(FAILED(bagCode));

    EXPECT_EQ(bagCode, LoadSlaveSettings(Item(), slave_));

    EXPECT_EQ((std::vector<std::uint16_t>{0x1601}), AssignedPdos());
    const std::vector<InitCmd> commands = Commands();
    // The count is one whether or not the load replaced the list, so the data decides: FF is the
    // former command, 10 would be the one from the keys.
    ASSERT_EQ(1u, commands.size());
    EXPECT_EQ(qx::kfe::StringBase<wchar_t>(L"FF"), commands[0].Data) << "the former commands stay";
    EXPECT_EQ(0u, slave_->Settings().sync0Shift) << "the settings are not read";
}

TEST_F(SlaveSettingsLoadTest, WithoutASelectionKeyTheSlaveKeepsItsSelection) {
    Bag().RemoveProperty(L"ECAT.Slave.SelectedPDOIndex");
    ASSERT_EQ(S_OK, LoadSlaveSettings(Item(), slave_));
    EXPECT_EQ((std::vector<std::uint16_t>{0x1600}), AssignedPdos());
}

TEST_F(SlaveSettingsLoadTest, ANullItemOrSlaveIsRefused) {
    EXPECT_EQ(E_POINTER, LoadSlaveSettings(nullptr, slave_));
    EXPECT_EQ(E_POINTER, LoadSlaveSettings(Item(), nullptr));
    // The bag holds 90 for this setting, so zero shows that neither refused call wrote to the
    // slave.
    EXPECT_EQ(0u, slave_->Settings().sync0Shift);
}

} // namespace
} // namespace provider_test
