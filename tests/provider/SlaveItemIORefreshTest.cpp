// The slave item's refresh of its I/O-variable items to the profile's default PDO selection,
// over stand-in host items and the host's I/O-variable service, and the items following a
// rebuild of the slave's PDOs from its profile.

#include "BaseItemFixture.h"
#include "IOVariableFixture.h"

#include "HostResults.h"

#include "model/CIOLogicItem.h"
#include "model/CMasterLogicItem.h"
#include "model/CPDOCollectionLogicItem.h"
#include "model/CPDOLogicItem.h"
#include "model/CSlaveLogicItem.h"
#include "model/CTargetLogicItem.h"
#include "model/LiveLogicItems.h"
#include "model/ModelDeviceManager.h"
#include "provider/CMasterItem.h"
#include "provider/CSlaveItem.h"
#include "support/RefusalLoop.h"

#include <host/DeviceItemInfo.h>
#include <host/IOVariables.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace provider_test {
namespace {

using qx::ecat::configurator::logic::CIOLogicItem;
using qx::ecat::configurator::logic::CMasterLogicItem;
using qx::ecat::configurator::logic::CPDOLogicItem;
using qx::ecat::configurator::logic::CSlaveLogicItem;
using qx::ecat::configurator::logic::CTargetLogicItem;
using qx::ecat::configurator::logic::LiveLogicItems;
using qx::ecat::configurator::ov::CMasterItem;
using qx::ecat::configurator::ov::CSlaveItem;

constexpr HRESULT kOutOfMemory = static_cast<HRESULT>(0x80054401);
constexpr ULONG kIn = 0;
constexpr ULONG kOut = 1;

// A variable as the host holds it: name and direction.
using Variable = std::pair<std::wstring, ULONG>;

// An Ethernet slave item bound to a slave of OstranderIO.xml (Inputs 0x1A00 and Outputs 0x1600
// assigned by default, Diagnostics 0x1A01 not) under a master of its own.
class SlaveItemIORefreshTest : public BaseItemTest {
protected:
    void SetUp() override {
        BaseItemTest::SetUp();
        // The first binding gives the provider's folders to the managers, which share one
        // catalog; the fixture's folder comes after it.
        probe_ = AddItem(project_->Root(), L"Probe", nullptr);
        ConfDDManager* const manager = qx::ecat::configurator::logic::GetModelDeviceManager();
        ASSERT_NE(nullptr, manager);
        ASSERT_EQ(0, manager->SetProfileFolders(L"" PAXUM_TEST_DATA_DIR L"/ddm", nullptr));
    }
    void TearDown() override {
        project_->Close();
        item_.Reset();
        probe_.Reset();
        target_.reset();
        BaseItemTest::TearDown();
    }

    CSlaveLogicItem* AddSlave(std::uint32_t productCode = kMixedIO) {
        slave_ = new CSlaveLogicItem(qx::ecat::configurator::logic::MakeSlaveInfo(kOstrander, productCode, 1, 0, L""),
                                     master_, L"Mixed");
        item_ = project_->Root()->AddChild(kEnetSlaveType, L"Mixed");
        EXPECT_EQ(S_OK, CSlaveItem::SaveLogicToProperties(Host(item_.Get()), slave_));
        CqxComPtr<IzrBindable2> bindable = Query<IzrBindable2>(item_.Get());
        EXPECT_EQ(S_OK, bindable->BindToHost());
        return slave_;
    }
    static IovProjectItem* Host(HostProjectItem* item) { return static_cast<IovProjectItem*>(item); }
    CSlaveItem* SlaveObject() const {
        CqxComPtr<IzrProjectItemUI> itemUI;
        EXPECT_EQ(S_OK, itemUI.QueryFrom(Host(item_.Get())));
        return dynamic_cast<CSlaveItem*>(itemUI.Get());
    }
    HRESULT Refresh(bool inputs, bool outputs) {
        CqxComPtr<IqxECATRrefreshDefaultPDO> refresh = Query<IqxECATRrefreshDefaultPDO>(item_.Get());
        return refresh ? refresh->RefreshDefaultPDO(inputs, outputs) : E_NOINTERFACE;
    }
    // An I/O-variable item that some earlier state of the slave left.
    HostComPtr<HostProjectItem> Seed(const wchar_t* name, ULONG direction) {
        CqxComPtr<IUnknown> made;
        EXPECT_EQ(S_OK, project_->IOVariableService()->CreateIOVariable(name, name, Host(item_.Get()), 7, direction,
                                                                        0, made.Receive()));
        for (const auto& child : item_->Children()) {
            if (child->Name() == name) {
                return child;
            }
        }
        ADD_FAILURE() << "seed not made";
        return {};
    }
    // The slave item's variables, sorted.
    std::vector<Variable> Variables() const {
        std::vector<Variable> variables;
        for (const auto& child : item_->Children()) {
            BSTR name = nullptr;
            ULONG direction = 9;
            EXPECT_EQ(S_OK, project_->IOVariableService()->DescribeIOVariable(Host(child.Get()), &name, nullptr,
                                                                              &direction, nullptr));
            variables.emplace_back(TextOf(name), direction);
            ::SysFreeString(name);
        }
        std::sort(variables.begin(), variables.end());
        return variables;
    }
    static CPDOLogicItem& PdoOf(const CSlaveLogicItem& slave, std::uint32_t index) {
        return *slave.GetPDOCollection()->GetPDOAt(index);
    }
    bool IsChild(const HostProjectItem* item) const {
        return std::any_of(item_->Children().begin(), item_->Children().end(),
                           [item](const auto& child) { return child.Get() == item; });
    }
    // Every variable names a live entry through "_logicItemPtr", and that entry keeps its id.
    void ExpectEveryVariableLinked() const {
        for (const auto& child : item_->Children()) {
            const HostProperty* const link = child->Bag()->Find(L"_logicItemPtr");
            ASSERT_NE(nullptr, link) << std::string(child->Name().begin(), child->Name().end());
            auto* const entry =
                dynamic_cast<CIOLogicItem*>(LiveLogicItems::Find(static_cast<LONG>(link->number)));
            ASSERT_NE(nullptr, entry) << std::string(child->Name().begin(), child->Name().end());
            EXPECT_TRUE(::IsEqualGUID(child->Id(), entry->GetHostItemId()));
        }
    }

    std::unique_ptr<CTargetLogicItem> target_ = std::make_unique<CTargetLogicItem>("localhost");
    CMasterLogicItem* master_ = new CMasterLogicItem(0, target_.get(), L"");
    CSlaveLogicItem* slave_ = nullptr;
    HostComPtr<HostProjectItem> probe_;
    HostComPtr<HostProjectItem> item_;
};

TEST_F(SlaveItemIORefreshTest, OnlyTheChosenDirectionsFollowTheDefaultSelection) {
    const std::vector<Variable> untouchedInputs = {{L"Diagnostics-Ready", kIn}, {L"Stale In", kIn},
                                                   {L"inputs-status", kIn}};
    const std::vector<Variable> refreshedInputs = {{L"Inputs-Count", kIn}, {L"Inputs-Status", kIn},
                                                   {L"Inputs-Value", kIn}};
    const std::vector<Variable> untouchedOutputs = {{L"Stale Out", kOut}, {L"outputs-control", kOut}};
    const std::vector<Variable> refreshedOutputs = {{L"Outputs-Control", kOut}, {L"Outputs-Setpoint", kOut}};
    const struct {
        bool inputs;
        bool outputs;
        const std::vector<Variable>* in;
        const std::vector<Variable>* out;
        const wchar_t* selection;
    } cases[] = {
        {true, false, &refreshedInputs, &untouchedOutputs, L"6656:"},
        {false, true, &untouchedInputs, &refreshedOutputs, L"6657:5632:"},
        {true, true, &refreshedInputs, &refreshedOutputs, L"6656:5632:"},
        {false, false, &untouchedInputs, &untouchedOutputs, L"6657:"},
    };
    for (const auto& entry : cases) {
        if (item_) {
            project_->Root()->RemoveChild(Host(item_.Get()), 0);
        }
        AddSlave()->GetPDOCollection()->SelectPDOs(L"6657:");
        // Diagnostics is assigned now and the others not; the seeds stand for what they had.
        HostComPtr<HostProjectItem> status = Seed(L"inputs-status", kIn);
        Seed(L"Stale In", kIn);
        Seed(L"Diagnostics-Ready", kIn);
        HostComPtr<HostProjectItem> control = Seed(L"outputs-control", kOut);
        Seed(L"Stale Out", kOut);

        EXPECT_EQ(S_OK, Refresh(entry.inputs, entry.outputs)) << entry.inputs << entry.outputs;

        std::vector<Variable> expected = *entry.in;
        expected.insert(expected.end(), entry.out->begin(), entry.out->end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(expected, Variables()) << entry.inputs << entry.outputs;
        EXPECT_EQ(entry.selection, Text(item_.Get(), L"ECAT.Slave.SelectedPDOIndex"));
        // A name found without regard to case updates that very item.
        EXPECT_TRUE(IsChild(status.Get()));
        EXPECT_TRUE(IsChild(control.Get()));
    }
}

TEST_F(SlaveItemIORefreshTest, ItemsFollowTheirEntriesAndNoEntryKeepsTheIdOfARemovedItem) {
    CSlaveLogicItem* const slave = AddSlave();
    slave->GetPDOCollection()->SelectPDOs(L"6657:5632:");
    ASSERT_EQ(S_OK, SlaveObject()->SyncIOVariableItems(slave->GetPDOCollection(), true, true));
    // Ready, Uptime, Code and the long-named INT of Diagnostics; Control and Setpoint.
    EXPECT_EQ(6u, item_->Children().size());
    ExpectEveryVariableLinked();

    ASSERT_EQ(S_OK, Refresh(true, true));
    // Of Inputs, the entry without a name, the one without a data type and the byte array get
    // none.
    EXPECT_EQ((std::vector<Variable>{{L"Inputs-Count", kIn},
                                     {L"Inputs-Status", kIn},
                                     {L"Inputs-Value", kIn},
                                     {L"Outputs-Control", kOut},
                                     {L"Outputs-Setpoint", kOut}}),
              Variables());
    ExpectEveryVariableLinked();
    for (const auto& child : PdoOf(*slave, kDiagnosticsPdo).GetChildren()) {
        EXPECT_TRUE(::IsEqualGUID(GUID_NULL, child->GetHostItemId())) << "Diagnostics lost its items";
    }
}

// The property dialog binds the PDOs that a selection newly assigned; after a refresh their
// items stand already.
TEST_F(SlaveItemIORefreshTest, ARefreshLeavesNoMarksForTheDialogToBindAgain) {
    AddSlave()->GetPDOCollection()->SelectPDOs(L"6657:");
    ASSERT_EQ(S_OK, Refresh(true, true));
    const std::vector<Variable> refreshed = Variables();
    EXPECT_EQ(S_OK, SlaveObject()->ResyncPDOs());
    EXPECT_EQ(refreshed, Variables());
}

TEST_F(SlaveItemIORefreshTest, ASlaveWithoutPDOsChangesNothing) {
    AddSlave(0x7777);
    ASSERT_EQ(nullptr, slave_->GetPDOCollection());
    Seed(L"Kept", kIn);
    EXPECT_EQ(kOutOfMemory, Refresh(true, true));
    EXPECT_EQ((std::vector<Variable>{{L"Kept", kIn}}), Variables());
    EXPECT_EQ(L"<none>", Text(item_.Get(), L"ECAT.Slave.SelectedPDOIndex"));
}

TEST_F(SlaveItemIORefreshTest, ASlaveItemWithoutLogicItemChangesNothing) {
    item_ = project_->Root()->AddChild(kEnetSlaveType, L"Unlinked");
    CqxComPtr<IzrBindable2> bindable = Query<IzrBindable2>(item_.Get());
    ASSERT_EQ(S_OK, bindable->BindToHost());
    Seed(L"Kept", kIn);
    EXPECT_EQ(static_cast<HRESULT>(0x80054402), Refresh(true, true));
    EXPECT_EQ((std::vector<Variable>{{L"Kept", kIn}}), Variables());
    EXPECT_EQ(L"<none>", Text(item_.Get(), L"ECAT.Slave.SelectedPDOIndex"));
}

TEST_F(SlaveItemIORefreshTest, AFailingCreateStopsWithWhatWasMadeAndRemovesNothing) {
    AddSlave();
    Seed(L"Stale In", kIn);
    project_->IOVariableService()->FailCreatesAfter(1, E_ACCESSDENIED);
    EXPECT_EQ(E_ACCESSDENIED, Refresh(true, false));
    EXPECT_EQ((std::vector<Variable>{{L"Inputs-Status", kIn}, {L"Stale In", kIn}}), Variables());
    EXPECT_EQ(L"6656:5632:", Text(item_.Get(), L"ECAT.Slave.SelectedPDOIndex"));
}

TEST_F(SlaveItemIORefreshTest, AVariableTheServiceCannotDescribeStopsTheRefreshBeforeAnyItemChanges) {
    AddSlave();
    Seed(L"Stale In", kIn);
    // An I/O-variable item that the service did not make: it keeps none of its values.
    item_->AddChild(kIOVariableType, L"Foreign");
    EXPECT_EQ(kHostNotFound, Refresh(true, true));
    ASSERT_EQ(2u, item_->Children().size());
    EXPECT_EQ(L"Stale In", item_->Children()[0]->Name());
}

// Memory running out anywhere, in the module or in the host, ends the refresh with a failure
// before anything is removed, or is absorbed by the host's removal, which nothing checks.
TEST_F(SlaveItemIORefreshTest, MemoryRunningOutStopsTheRefreshBeforeAnythingIsRemoved) {
    qx::test::HeapRefusals refusals(qx::test::Refuse::TheFirstOnly);
    qx::test::RefusalLoop loop(refusals, qx::test::Leaks::Unchecked);
    while (loop.NextRound()) {
        if (item_) {
            project_->Root()->RemoveChild(Host(item_.Get()), 0);
        }
        AddSlave();
        HostComPtr<HostProjectItem> stale = Seed(L"Stale In", kIn);
        const HRESULT result = loop.Run([&] { return Refresh(true, false); });
        if (FAILED(result)) {
            EXPECT_TRUE(result == kOutOfMemory || result == E_OUTOFMEMORY) << loop << " " << std::hex << result;
            EXPECT_TRUE(IsChild(stale.Get())) << loop;
        } else {
            EXPECT_EQ(S_OK, result) << loop;
        }
        if (!loop.Refused()) {
            EXPECT_EQ((std::vector<Variable>{{L"Inputs-Count", kIn}, {L"Inputs-Status", kIn}, {L"Inputs-Value", kIn}}),
                      Variables());
        }
    }
    EXPECT_LT(0u, loop.RefusedRounds());
}

TEST_F(SlaveItemIORefreshTest, ARebuildOfThePDOsLinksTheItemsToTheNewEntries) {
    CSlaveLogicItem* const slave = AddSlave();
    ASSERT_EQ(S_OK, Refresh(true, true));
    HostComPtr<HostProjectItem> control;
    for (const auto& child : item_->Children()) {
        if (child->Name() == L"Outputs-Control") {
            control = child;
        }
    }
    ASSERT_TRUE(control);
    const auto* const oldControl = PdoOf(*slave, kOutputsPdo).GetChildAt(0);
    // The project's choice that the rebuilt PDOs take: Diagnostics and Outputs.
    item_->Bag()->SetText(L"ECAT.Slave.SelectedPDOIndex", L"6657:5632:", 1);

    CMasterItem::ReloadDeviceSubtree(provider_.Get(), kEnetSlaveType, Host(item_.Get()));

    EXPECT_FALSE(IsLive(oldControl)) << "the entries were rebuilt";
    // Inputs' items are gone, Diagnostics' are new, Outputs' are the same items.
    EXPECT_EQ((std::vector<Variable>{{L"Diagnostics-Code", kIn},
                                     {L"Diagnostics-Ready", kIn},
                                     {L"Diagnostics-Temperature of the second sensor board", kIn},
                                     {L"Diagnostics-Uptime", kIn},
                                     {L"Outputs-Control", kOut},
                                     {L"Outputs-Setpoint", kOut}}),
              Variables());
    EXPECT_TRUE(IsChild(control.Get()));
    ExpectEveryVariableLinked();
    const std::vector<Variable> reloaded = Variables();
    EXPECT_EQ(S_OK, SlaveObject()->ResyncPDOs());
    EXPECT_EQ(reloaded, Variables()) << "the dialog binds nothing again";
}

TEST_F(SlaveItemIORefreshTest, AReloadTakesTheItemsThatNoEntryKnewByNameInsteadOfDoublingThem) {
    AddSlave();
    // As a project opened from its file has them: items, but no entry that knows them.
    HostComPtr<HostProjectItem> status = Seed(L"inputs-status", kIn);
    HostComPtr<HostProjectItem> other = Seed(L"Something Else", kIn);

    CMasterItem::ReloadDeviceSubtree(provider_.Get(), kEnetSlaveType, Host(item_.Get()));

    EXPECT_EQ((std::vector<Variable>{{L"Inputs-Count", kIn},
                                     {L"Inputs-Status", kIn},
                                     {L"Inputs-Value", kIn},
                                     {L"Outputs-Control", kOut},
                                     {L"Outputs-Setpoint", kOut},
                                     {L"Something Else", kIn}}),
              Variables());
    EXPECT_TRUE(IsChild(status.Get()));
    const HostProperty* const link = status->Bag()->Find(L"_logicItemPtr");
    ASSERT_NE(nullptr, link);
    EXPECT_NE(nullptr, LiveLogicItems::Find(static_cast<LONG>(link->number)));
}

TEST_F(SlaveItemIORefreshTest, ARefreshLinksItemsThatARebuildLeftBehindByName) {
    AddSlave();
    ASSERT_EQ(S_OK, Refresh(true, true));
    std::vector<HostProjectItem*> before;
    for (const auto& child : item_->Children()) {
        before.push_back(child.Get());
    }
    // Without a provider the rebuilt entries are not linked to the items.
    CMasterItem::ReloadDeviceSubtree(nullptr, kEnetSlaveType, Host(item_.Get()));

    ASSERT_EQ(S_OK, Refresh(true, true));
    std::vector<HostProjectItem*> after;
    for (const auto& child : item_->Children()) {
        after.push_back(child.Get());
    }
    EXPECT_EQ(before, after) << "the same items, updated";
    ExpectEveryVariableLinked();
}

} // namespace
} // namespace provider_test
