// A PDO's I/O-variable items when its logic item is linked to a new project item, and after the
// slave's property dialog changed which PDOs a sync manager carries.

#include "IOVariableFixture.h"

#include "model/CPDOLogicItem.h"

namespace provider_test {
namespace {

using qx::ecat::configurator::logic::CPDOLogicItem;
using qx::ecat::configurator::logic::PDONewlyAssigned;
using qx::ecat::configurator::logic::PDONewlyUnassigned;
using qx::ecat::configurator::logic::PDOUnchanged;

using PdoBindingTest = IOVariableTest;

TEST_F(PdoBindingTest, APdoGetsTheItemsOfItsEntriesExceptUnderAModrixModuleItem) {
    auto* const slave = MakeSlave(kOstrander, kMixedIO);
    CPDOLogicItem& outputs = PdoOf(*slave, kOutputsPdo);

    EXPECT_EQ(S_OK, Provider().BindPdoLogicItem(SlaveItem(), &outputs));
    EXPECT_EQ((std::vector<std::wstring>{L"Outputs-Control", L"Outputs-Setpoint"}), ChildNames());

    HostComPtr<HostProjectItem> modrix = project_->Root()->AddChild(kChassisModulePeekType, L"Mod1");
    EXPECT_EQ(S_OK, Provider().BindPdoLogicItem(static_cast<IovProjectItem*>(modrix.Get()), &outputs));
    EXPECT_TRUE(modrix->Children().empty());

    EXPECT_EQ(E_POINTER, Provider().BindPdoLogicItem(nullptr, &outputs));
    EXPECT_EQ(E_POINTER, Provider().BindPdoLogicItem(SlaveItem(), nullptr));
    EXPECT_EQ(E_POINTER, Provider().BindPdoLogicItem(SlaveItem(), slave)) << "no PDO";
}

TEST_F(PdoBindingTest, ResyncFollowsTheChangeMarksAndClearsEveryOne) {
    auto* const slave = MakeSlave(kOstrander, kMixedIO);
    CPDOLogicItem& inputs = PdoOf(*slave, kInputsPdo);
    CPDOLogicItem& diagnostics = PdoOf(*slave, kDiagnosticsPdo);
    CPDOLogicItem& outputs = PdoOf(*slave, kOutputsPdo);
    ASSERT_EQ(S_OK, Provider().BindPdoLogicItem(SlaveItem(), &inputs));
    ASSERT_EQ(S_OK, Provider().BindPdoLogicItem(SlaveItem(), &outputs));
    // An item of another type whose id an entry holds stays where it is (and so does the
    // entry's own item, which the entry no longer names).
    HostComPtr<HostProjectItem> note = slaveItem_->AddChild(kForeignType, L"Note");
    EntryOf(inputs, 1).SetHostItemId(note->Id());

    // The dialog moved Diagnostics onto a sync manager and Inputs off one; Outputs went off
    // too, but its mark says it was newly assigned, which asks nothing of a PDO without one.
    ASSERT_EQ(0, diagnostics.Select(true));
    ASSERT_EQ(PDONewlyAssigned, diagnostics.GetChangeMark());
    ASSERT_TRUE(diagnostics.IsAssigned());
    ASSERT_EQ(0, inputs.Select(false));
    ASSERT_EQ(PDONewlyUnassigned, inputs.GetChangeMark());
    outputs.SetSyncManagerIndex(qx::ecat::configurator::logic::UnassignedSyncManager);
    outputs.SetChangeMark(PDONewlyAssigned);

    EXPECT_EQ(S_OK, Provider().ResyncSlavePDOs(SlaveItem(), slave));
    EXPECT_EQ((std::vector<std::wstring>{L"Inputs-Value", L"Outputs-Control", L"Outputs-Setpoint", L"Note",
                                         L"Diagnostics-Ready", L"Diagnostics-Uptime", L"Diagnostics-Code",
                                         L"Diagnostics-Temperature of the second sensor board"}),
              ChildNames());
    for (const CPDOLogicItem* pdo : {&inputs, &diagnostics, &outputs}) {
        EXPECT_EQ(PDOUnchanged, pdo->GetChangeMark());
    }
    EXPECT_TRUE(::IsEqualGUID(GUID_NULL, EntryOf(inputs, 0).GetHostItemId())) << "its item is gone";
    EXPECT_TRUE(::IsEqualGUID(note->Id(), EntryOf(inputs, 1).GetHostItemId()));

    // Once the marks are cleared a second run changes nothing.
    EXPECT_EQ(S_OK, Provider().ResyncSlavePDOs(SlaveItem(), slave));
    EXPECT_EQ(8u, slaveItem_->Children().size());
}

TEST_F(PdoBindingTest, ResyncNeedsBothArgumentsAndPassesOverADeviceWithoutPdos) {
    auto* const slave = MakeSlave(kOstrander, kMixedIO);
    EXPECT_EQ(E_POINTER, Provider().ResyncSlavePDOs(nullptr, slave));
    EXPECT_EQ(E_POINTER, Provider().ResyncSlavePDOs(SlaveItem(), nullptr));
    EXPECT_EQ(S_OK, Provider().ResyncSlavePDOs(SlaveItem(), master_));
    EXPECT_TRUE(slaveItem_->Children().empty());
}

} // namespace
} // namespace provider_test
