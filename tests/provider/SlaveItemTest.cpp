// The Ethernet and E-bus slave items over stand-in host items: their classes and answers, the
// property dialog and the online state pages, the check on a simulated controller along the
// chain of devices above, the variable description and the slave information for the host.

#include "BaseItemFixture.h"
#include "SimulatedControllerEnvironment.h"
#include "SlaveProfiles.h"

#include "HostServicesObject.h"
#include "model/CMasterLogicItem.h"
#include "model/CPDOCollectionLogicItem.h"
#include "model/CPDOLogicItem.h"
#include "model/CSDOCollectionLogicItem.h"
#include "model/CSlaveLogicItem.h"
#include "model/CTargetLogicItem.h"
#include "provider/CEbusSlaveItem.h"
#include "provider/CEnetSlaveItem.h"
#include "qx/kfe/Utf8.h"
#include "support/TemporaryFolder.h"

#include <host/DeviceItemInfo.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace provider_test {
namespace {

using qx::ecat::configurator::logic::CMasterLogicItem;
using qx::ecat::configurator::logic::CPDOLogicItem;
using qx::ecat::configurator::logic::CSlaveLogicItem;
using qx::ecat::configurator::logic::CTargetLogicItem;
using qx::ecat::configurator::logic::ToLogicItemPtr;
using qx::ecat::configurator::ov::CEbusSlaveItem;
using qx::ecat::configurator::ov::CEnetSlaveItem;
using qx::ecat::configurator::ov::COVProvider;
using qx::ecat::configurator::ov::CSlaveItem;
using qx::ecat::configurator::ov::IqxECATOVProviderAction;

// The answer of the property dialog and the variable description when the item has no logic item.
// The cast is needed because the value has its top bit set, which also makes it a failure code.
constexpr HRESULT kNoLogicItem = static_cast<HRESULT>(0x80054402);
// The downward check answers this when a slave below fails, which tells it apart from the E_FAIL
// of a device that fails its own check.
constexpr HRESULT kChildFailed = static_cast<HRESULT>(0x80054484);
const CzrCommandId kOnlineState = {CEnetSlaveItem::kOnlineStateCommand, 0};

// A target whose address names a simulated controller (127.0.0.23: a coupler at position 0, a
// terminal at 1) with a master item on adapter 2 linked to "EtherCAT Master".
class SlaveItemTest : public BaseItemTest {
protected:
    // The order matters: the controllers are set before anything is linked, and the master item
    // gets its link, name and adapter before it is bound.
    void SetUp() override {
        BaseItemTest::SetUp();
        controllers_.Set();
        targetItem_ = project_->Root()->AddChild(kTargetTypes[0], L"Line Controller");
        // Tests change this address on the host item alone; the target logic item keeps the one it
        // was built with.
        targetItem_->Bag()->SetText(L"alias.value", L"127.0.0.23", 1);
        masterItem_ = targetItem_->AddChild(kMasterType, L"EtherCAT Master");
        // The link is a runtime value, stored without the persist flag, unlike the name and the
        // adapter beside it.
        masterItem_->Bag()->SetInt32(L"_logicItemPtr", ToLogicItemPtr(master_), 0);
        masterItem_->Bag()->SetText(L"ECAT.Name", L"EtherCAT Master", 1);
        // This must be the adapter number that master_ was built with, since the item and the
        // model describe the same master.
        masterItem_->Bag()->SetUInt32(L"ECAT.Adapter.Index", 2, 1);
        Bind(masterItem_.Get());
        // After the provider has set its folders, which the model's manager shares.
        UseModelProfiles();
    }
    // Taken down from the host side inwards: the project closes while the model is still alive,
    // then the item references go, then the target, and the simulated controllers go last.
    void TearDown() override {
        project_->Close();
        masterItem_.Reset();
        targetItem_.Reset();
        target_.reset();
        BaseItemTest::TearDown();
        controllers_.Unset();
    }

    // A slave item of the type under parent, written from a new slave logic item under the
    // master, and bound.
    HostComPtr<HostProjectItem> AddSlave(HostProjectItem* parent, const GUID& type, std::uint32_t productCode,
                                         std::uint16_t position, const wchar_t* name,
                                         CSlaveLogicItem** logic) {
        // The model slave always hangs under master_, whatever host item is the parent. An E-bus
        // slave is therefore below its Ethernet slave in the host tree but beside it in the model.
        auto* const slave = new CSlaveLogicItem(HarnwickIdentity(productCode, position), master_, name);
        HostComPtr<HostProjectItem> item = parent->AddChild(type, slave->GetName().c_str());
        // Saving before binding puts the link to the logic item into the bag, so the item is
        // already linked when it is bound. A failure is reported but the item is still returned.
        EXPECT_EQ(S_OK, CSlaveItem::SaveLogicToProperties(static_cast<IovProjectItem*>(item.Get()), slave));
        Bind(item.Get());
        // Callers that need only the host item pass null. The pointer handed out is borrowed.
        if (logic != nullptr) {
            *logic = slave;
        }
        return item;
    }
    // A failed assertion here leaves only this helper, so the calling test goes on.
    static void Bind(HostProjectItem* item) {
        CqxComPtr<IzrBindable2> bindable = Query<IzrBindable2>(item);
        ASSERT_TRUE(bindable);
        EXPECT_EQ(S_OK, bindable->BindToHost());
    }
    // Gives the provider's object behind a host item as T, or null if the item has no such
    // interface or the object is of another class. The local reference ends on return, so the
    // pointer is good only while the item keeps its object.
    template <class T>
    static T* ObjectAs(HostProjectItem* item) {
        CqxComPtr<IzrProjectItemUI> itemUI;
        if (FAILED(itemUI.QueryFrom(static_cast<IovProjectItem*>(item)))) {
            return nullptr;
        }
        return dynamic_cast<T*>(itemUI.Get());
    }
    // The script plays the user's part in the dialogs opened afterwards. The file name is fixed,
    // so a test has one script at a time.
    void SetPageScript(const std::string& script) {
        project_->Services()->SetPageScript(folder_.Write(L"page.gd", script));
    }
    // Counts exact matches of the whole flag value: a change that carries 0x220 and one more bit
    // is not counted.
    size_t ChangesWithFlags(ULONG flags) const {
        size_t count = 0;
        for (const auto& change : project_->ProviderHost()->ItemChanges()) {
            count += change.flags == flags ? 1 : 0;
        }
        return count;
    }
    // A missing key gives -1, so a comparison with 0 also proves that the key is there.
    static LONGLONG Number(HostProjectItem* item, const wchar_t* key) {
        const HostProperty* property = item->Bag()->Find(key);
        return property != nullptr ? property->number : -1;
    }

    SimulatedControllerEnvironment controllers_;
    // Declared before master_, which takes its pointer: members are initialised in the order of
    // their declaration.
    std::unique_ptr<CTargetLogicItem> target_ = std::make_unique<CTargetLogicItem>("127.0.0.23");
    CMasterLogicItem* master_ = new CMasterLogicItem(2, target_.get(), L"EtherCAT Master");
    HostComPtr<HostProjectItem> targetItem_;
    HostComPtr<HostProjectItem> masterItem_;
    paxum::test::TemporaryFolder folder_;
};

// The item type picks the class, while type name, deploy kind and command state are the same for
// both slaves.
TEST_F(SlaveItemTest, EachSlaveTypeGetsItsClassWithTheSlavesAnswers) {
    HostComPtr<HostProjectItem> enet =
        AddSlave(masterItem_.Get(), kEnetSlaveType, kCoupler, 0, L"Coupler", nullptr);
    // The E-bus slave is placed below the Ethernet slave, the chain that the later tests also use.
    HostComPtr<HostProjectItem> ebus =
        AddSlave(enet.Get(), kEbusSlaveType, kTerminal, 1, L"Terminal", nullptr);
    ASSERT_NE(nullptr, ObjectAs<CEnetSlaveItem>(enet.Get()));
    ASSERT_NE(nullptr, ObjectAs<CEbusSlaveItem>(ebus.Get()));
    for (HostProjectItem* item : {enet.Get(), ebus.Get()}) {
        EXPECT_EQ(std::string("PaxumECAT Slave"), ObjectAs<CSlaveItem>(item)->GetTypeName().c_str());
        // The out values start as something other than the expected answer, so a call that returns
        // S_OK without writing is noticed.
        ULONG kind = 7;
        EXPECT_EQ(S_OK, Query<IovProjectDeployItem>(item)->GetDeployKind(&kind));
        EXPECT_EQ(0u, kind);
        EXPECT_EQ(E_POINTER, Query<IovProjectDeployItem>(item)->GetDeployKind(nullptr));
        ULONG state = 9;
        EXPECT_EQ(S_OK, Query<IzrCommand2>(item)->GetState(kOnlineState, &state));
        EXPECT_EQ(2u, state);
    }
}

// The help call takes its five out pointers as plain integers, hence the casts, and it refuses a
// single missing one.
TEST_F(SlaveItemTest, HelpNamesTheSlavePageAndTheIcon) {
    project_->Services()->AddImage(L"ECAT_Slave.png");
    HostComPtr<HostProjectItem> item =
        AddSlave(masterItem_.Get(), kEnetSlaveType, kCoupler, 0, L"Coupler", nullptr);
    BSTR title = nullptr, description = nullptr, helpFile = nullptr, topic = nullptr;
    HICON icon = nullptr;
    auto ui = Query<IzrProjectItemUI>(item.Get());
    ASSERT_EQ(S_OK,
              ui->GetHelpInfo(reinterpret_cast<DWORD_PTR>(&title), reinterpret_cast<DWORD_PTR>(&description),
                              reinterpret_cast<DWORD_PTR>(&icon), reinterpret_cast<DWORD_PTR>(&helpFile),
                              reinterpret_cast<DWORD_PTR>(&topic)));
    // The texts are the module's resources, which the end-to-end tests read.
    EXPECT_NE(nullptr, title);
    EXPECT_NE(nullptr, description);
    EXPECT_EQ(L"<helpdir>:paxumecat.chm", TextOf(helpFile));
    EXPECT_EQ(L"Environment_SlaveDevicePropertyDialog.html", TextOf(topic));
    EXPECT_EQ(project_->Services()->ImageIcon(L"ECAT_Slave.png"), icon);
    // The caller owns the returned strings and frees them; the icon is only compared.
    for (BSTR text : {title, description, helpFile, topic}) {
        ::SysFreeString(text);
    }
    EXPECT_EQ(E_POINTER,
              ui->GetHelpInfo(reinterpret_cast<DWORD_PTR>(&title), 0, reinterpret_cast<DWORD_PTR>(&icon),
                              reinterpret_cast<DWORD_PTR>(&helpFile), reinterpret_cast<DWORD_PTR>(&topic)));
}

// Both slaves give the same picture, whatever icon number is asked for.
TEST_F(SlaveItemTest, IconIsTheSlavesAndOnlyTheEthernetSlaveRefusesANullOut) {
    project_->Services()->AddImage(L"ECAT_Slave.png");
    HostComPtr<HostProjectItem> enet =
        AddSlave(masterItem_.Get(), kEnetSlaveType, kCoupler, 0, L"Coupler", nullptr);
    HostComPtr<HostProjectItem> ebus =
        AddSlave(enet.Get(), kEbusSlaveType, kTerminal, 1, L"Terminal", nullptr);
    for (HostProjectItem* item : {enet.Get(), ebus.Get()}) {
        HICON icon = nullptr;
        EXPECT_EQ(S_OK, Query<IzrItemUI>(item)->GetIcon(3, &icon));
        EXPECT_EQ(project_->Services()->ImageIcon(L"ECAT_Slave.png"), icon);
    }
    EXPECT_EQ(E_POINTER, Query<IzrItemUI>(enet.Get())->GetIcon(0, nullptr));
    // The E-bus slave hands the null out to the host services, which refuse it themselves.
    EXPECT_EQ(E_POINTER, Query<IzrItemUI>(ebus.Get())->GetIcon(0, nullptr));
}

// Validation depends on the device profile alone: state 0 and no text with one, state 1 and a text
// without.
TEST_F(SlaveItemTest, ASlaveWithoutDeviceProfileIsMarkedUnknown) {
    HostComPtr<HostProjectItem> known =
        AddSlave(masterItem_.Get(), kEnetSlaveType, kCoupler, 0, L"Coupler", nullptr);
    HostComPtr<HostProjectItem> unknown =
        AddSlave(masterItem_.Get(), kEnetSlaveType, kUnknownProduct, 1, L"Stranger", nullptr);
    struct Case {
        HostProjectItem* item;
        ULONG state;
        bool text;
    };
    // The unknown product is the only one to get a text. The known one still answers S_OK with a
    // null string, which SysFreeString accepts.
    for (const Case& c : {Case{known.Get(), 0, false}, Case{unknown.Get(), 1, true}}) {
        auto validator = Query<IovProjectCustomItemValidator>(c.item);
        ULONG state = 7;
        EXPECT_EQ(S_OK, validator->Validate(&state));
        EXPECT_EQ(c.state, state);
        BSTR text = nullptr;
        EXPECT_EQ(S_OK, validator->GetValidationText(&text));
        // The text is the module's resource, which the end-to-end tests read.
        EXPECT_EQ(c.text, text != nullptr);
        ::SysFreeString(text);
        EXPECT_EQ(E_POINTER, validator->Validate(nullptr));
        EXPECT_EQ(E_POINTER, validator->GetValidationText(nullptr));
    }
}

// OK carries the page values into the logic item, writes back what the model decided otherwise,
// and reports a single change to the host.
TEST_F(SlaveItemTest, PropertyDialogOkTakesTheSettingsKeepsAHeldPositionAndTellsTheHost) {
    CSlaveLogicItem* slave = nullptr;
    HostComPtr<HostProjectItem> item =
        AddSlave(masterItem_.Get(), kEnetSlaveType, kCoupler, 0, L"Coupler", &slave);
    // This slave is here only to hold position 1, which the script then tries to give to the
    // coupler.
    AddSlave(masterItem_.Get(), kEnetSlaveType, kTerminal, 1, L"Terminal", nullptr);
    ASSERT_NE(nullptr, slave->GetSDOCollection());
    // The emptied list below proves something only if there was a command to remove.
    ASSERT_FALSE(slave->GetSDOCollection()->InitCommands().empty());
    // The init-command page removes the last command in the model.
    ASSERT_EQ(0, slave->GetSDOCollection()->SetInitCommands({}));
    SetPageScript("set ECAT.Name text \"Head Coupler\"\n"
                  "set ECAT.Slave.PositionAddress uint32 1\n"
                  "set ECAT.Slave.DCEnabled boolean true\n"
                  "set ECAT.Slave.Sync0Enabled boolean true\n"
                  "set ECAT.Slave.Sync0CycleByScan uint32 4\n"
                  "set ECAT.Slave.InputSyncMode uint32 2\n"
                  "set ECAT.Slave.SMWDTime uint32 25\n");

    ASSERT_EQ(S_OK, Query<IzrProjectItemUI>(item.Get())->ShowProperties());

    const auto& dialogs = project_->Services()->PageDialogs();
    ASSERT_EQ(1u, dialogs.size());
    ASSERT_EQ(6u, dialogs[0].pages.size());
    // The pages must come in the order of kPropertyPages, each matched at its own index.
    for (size_t page = 0; page < 6; ++page) {
        EXPECT_NE(std::wstring::npos, dialogs[0].pages[page].find(CSlaveItem::kPropertyPages[page]));
    }
    EXPECT_EQ(std::wstring(L"Head Coupler"), slave->GetName().c_str());
    // The new name reaches the host item too, not just the model.
    EXPECT_EQ(L"Head Coupler", item->Name());
    EXPECT_TRUE(slave->Settings().dcEnabled);
    EXPECT_TRUE(slave->Settings().sync0Enabled);
    EXPECT_EQ(4u, slave->Settings().sync0Cycle);
    EXPECT_EQ(2u, slave->Settings().inputSyncMode);
    EXPECT_EQ(25, slave->Settings().smWatchdogTime);
    // The terminal holds position 1.
    EXPECT_EQ(0, slave->GetPositionAddress());
    // The refused position is also undone in the bag, so the item and the model agree again on 0.
    EXPECT_EQ(0, Number(item.Get(), L"ECAT.Slave.PositionAddress"));
    // Both PDOs are chosen: 6656 is the TxPDO and 5632 the RxPDO, each followed by a colon.
    EXPECT_EQ(L"6656:5632:", Text(item.Get(), L"ECAT.Slave.SelectedPDOIndex"));
    EXPECT_EQ(0, Number(item.Get(), L"ECAT.Slave.InitCmd.Num"));
    // One OK gives one such change, however many settings it took.
    EXPECT_EQ(1u, ChangesWithFlags(0x220));
    // The pages saw the runtime properties.
    EXPECT_EQ(L"EtherCAT Master", Text(item.Get(), L"_masterName"));
    // The assertion protects the next line, which uses the pointer. The property must not persist,
    // in line with its leading underscore.
    ASSERT_NE(nullptr, item->Bag()->Find(L"_SyncInputEnabled"));
    EXPECT_FALSE(item->Bag()->Find(L"_SyncInputEnabled")->persist);
    EXPECT_EQ(HostProperty::Type::Int32, item->Bag()->Find(L"_serverHandle")->type);
}

// A slave bound as the create-new and discovery paths bind it: its keys and the variables of
// the PDOs that a sync manager carries; after the dialog moved a PDO off its sync manager, OK
// takes its variables away and stores the new choice.
TEST_F(SlaveItemTest, BoundSlaveHasItsVariablesAndTheDialogFollowsThePdoChoice) {
    auto* const slave = new CSlaveLogicItem(HarnwickIdentity(kCoupler, 0), master_, L"Coupler");
    HostComPtr<HostProjectItem> item = masterItem_->AddChild(kEnetSlaveType, L"Coupler");
    COVProvider& provider = *provider_.Get();
    // In the coupler's collection child 0 is the TxPDO and child 1 the RxPDO.
    auto* const rxPdo = dynamic_cast<CPDOLogicItem*>(slave->GetPDOCollection()->GetChildAt(1));
    ASSERT_NE(nullptr, rxPdo);
    // Deselected before the item is bound, so the RxPDO has neither a place in the stored choice
    // nor variables at the start.
    ASSERT_EQ(0, rxPdo->Select(false));
    ASSERT_EQ(S_OK, provider.BindSlaveLogicItem(static_cast<IovProjectItem*>(item.Get()), slave));
    // The bind call itself writes the link and the other keys; no separate save is made here.
    EXPECT_EQ(ToLogicItemPtr(slave), Number(item.Get(), L"_logicItemPtr"));
    EXPECT_EQ(L"6656:", Text(item.Get(), L"ECAT.Slave.SelectedPDOIndex"));
    // Only the TxPDO, which its sync manager carries, has variables.
    EXPECT_EQ(2u, item->Children().size());
    // Both nulls are refused after a good bind, and the item is used further below.
    EXPECT_EQ(E_POINTER, provider.BindSlaveLogicItem(nullptr, slave));
    EXPECT_EQ(E_POINTER, provider.BindSlaveLogicItem(static_cast<IovProjectItem*>(item.Get()), nullptr));
    Bind(item.Get());

    auto* const txPdo = dynamic_cast<CPDOLogicItem*>(slave->GetPDOCollection()->GetChildAt(0));
    // The choice is swapped in the model only, as a page would do it. The item keeps the old
    // choice and the old variables until OK.
    ASSERT_EQ(0, txPdo->Select(false));
    ASSERT_EQ(0, rxPdo->Select(true));
    SetPageScript("set ECAT.Slave.MB.PollRateByScan uint32 3\n");
    ASSERT_EQ(S_OK, Query<IzrProjectItemUI>(item.Get())->ShowProperties());

    // From "6656:" to "5632:": the stored choice follows the model even though the script sets
    // only the poll rate.
    EXPECT_EQ(L"5632:", Text(item.Get(), L"ECAT.Slave.SelectedPDOIndex"));
    // The two variables of the TxPDO are gone and the RxPDO has brought one.
    EXPECT_EQ(1u, item->Children().size());
    EXPECT_EQ(3u, slave->Settings().mailboxPollPeriod);
}

// After a cancel neither the model nor the item shows the edits, and the host hears of no change.
TEST_F(SlaveItemTest, PropertyDialogCancelTakesNothingAndTellsNothing) {
    CSlaveLogicItem* slave = nullptr;
    HostComPtr<HostProjectItem> item =
        AddSlave(masterItem_.Get(), kEnetSlaveType, kCoupler, 0, L"Coupler", &slave);
    // Model and item are made to differ before the dialog opens, by emptied commands and a removed
    // choice, so that any write made on cancel would show.
    ASSERT_EQ(0, slave->GetSDOCollection()->SetInitCommands({}));
    item->Bag()->RemoveProperty(L"ECAT.Slave.SelectedPDOIndex");
    SetPageScript(
        "set ECAT.Name text \"Head Coupler\"\nset ECAT.Slave.Sync0CycleByScan uint32 4\nconfirm no\n");

    EXPECT_EQ(S_OK, Query<IzrProjectItemUI>(item.Get())->ShowProperties());

    EXPECT_EQ(1u, project_->Services()->PageDialogs().size());
    EXPECT_EQ(std::wstring(L"Coupler"), slave->GetName().c_str());
    EXPECT_EQ(L"Coupler", item->Name());
    EXPECT_EQ(1u, slave->Settings().sync0Cycle);
    // The 4 that the script entered must not stay in the item's bag either.
    EXPECT_EQ(1u, Number(item.Get(), L"ECAT.Slave.Sync0CycleByScan"));
    EXPECT_EQ(nullptr, item->Bag()->Find(L"ECAT.Slave.SelectedPDOIndex"));
    // The model has no commands any more, but the item still says 1, because a cancel does not
    // store the list again.
    EXPECT_EQ(1, Number(item.Get(), L"ECAT.Slave.InitCmd.Num"));
    EXPECT_EQ(0u, ChangesWithFlags(0x220));
}

// The online dialog is for viewing: the script changes a setting, yet nothing goes back to the
// model or the host.
TEST_F(SlaveItemTest, OnlineDeviceStateShowsItsTwoPagesAndTakesNothingBack) {
    CSlaveLogicItem* slave = nullptr;
    HostComPtr<HostProjectItem> item =
        AddSlave(masterItem_.Get(), kEnetSlaveType, kCoupler, 0, L"Coupler", &slave);
    SetPageScript("set ECAT.Slave.Sync0CycleByScan uint32 4\n");

    EXPECT_EQ(S_OK, Query<IzrCommand2>(item.Get())->Execute(kOnlineState));

    const auto& dialogs = project_->Services()->PageDialogs();
    ASSERT_EQ(1u, dialogs.size());
    // The title's first part is the module's resource.
    EXPECT_NE(std::wstring::npos, dialogs[0].title.find(L" - Coupler"));
    ASSERT_EQ(2u, dialogs[0].pages.size());
    EXPECT_NE(std::wstring::npos, dialogs[0].pages[0].find(L"ECATSlaveStateProperty.gd"));
    EXPECT_NE(std::wstring::npos, dialogs[0].pages[1].find(L"ECATSlaveParametersProperty.gd"));
    // The script entered 4, and the cycle is still 1.
    EXPECT_EQ(1u, slave->Settings().sync0Cycle);
    EXPECT_EQ(0u, ChangesWithFlags(0x220));
}

TEST_F(SlaveItemTest, ASlaveWithoutLogicItemOpensNothingAndAnswersAFailure) {
    // Added and bound without a save, so the bag holds no link to a logic item.
    HostComPtr<HostProjectItem> item = masterItem_->AddChild(kEnetSlaveType, L"Unlinked");
    Bind(item.Get());
    SetPageScript("set ECAT.Name text \"Other\"\n");

    EXPECT_EQ(kNoLogicItem, Query<IzrProjectItemUI>(item.Get())->ShowProperties());
    // The command answers S_OK although it does nothing; the empty dialog list below is what shows
    // that no page came up.
    EXPECT_EQ(S_OK, Query<IzrCommand2>(item.Get())->Execute(kOnlineState));
    EXPECT_EQ(E_FAIL, Query<IqxECATOVProviderAction>(item.Get())->VerifyOnTarget(false, false));
    BSTR name = nullptr;
    // Starts at 5 to show that the failing call resets the count to 0.
    ULONG count = 5;
    BYTE* bytes = nullptr;
    EXPECT_EQ(kNoLogicItem,
              Query<IIOVariableCollection>(item.Get())->GetIOVariableCollection(&name, &count, &bytes));
    EXPECT_EQ(nullptr, name);
    EXPECT_EQ(0u, count);
    EXPECT_EQ(nullptr, bytes);

    EXPECT_TRUE(project_->Services()->PageDialogs().empty());
    // The call must give up before it writes any runtime property for the pages.
    EXPECT_EQ(nullptr, item->Bag()->Find(L"_isRPCOpen"));
    EXPECT_EQ(L"Unlinked", item->Name());
}

// An E-bus slave checks its Ethernet slave, which checks the master; the controller has a
// coupler at 0 and a terminal at 1.
TEST_F(SlaveItemTest, CheckOnTheTargetWalksUpTheDevicesAndDownTheEbusSlaves) {
    // This master sits on adapter 5, which the simulated controller does not run, so a check that
    // reaches it fails.
    CMasterLogicItem* absentMaster = new CMasterLogicItem(5, target_.get(), L"Absent Master");
    HostComPtr<HostProjectItem> absentItem = targetItem_->AddChild(kMasterType, L"Absent Master");
    absentItem->Bag()->SetInt32(L"_logicItemPtr", ToLogicItemPtr(absentMaster), 0);
    Bind(absentItem.Get());

    HostComPtr<HostProjectItem> coupler =
        AddSlave(masterItem_.Get(), kEnetSlaveType, kCoupler, 0, L"Coupler", nullptr);
    HostComPtr<HostProjectItem> terminal =
        AddSlave(coupler.Get(), kEbusSlaveType, kTerminal, 1, L"Terminal", nullptr);
    // The controller has nothing at position 2.
    HostComPtr<HostProjectItem> missing =
        AddSlave(masterItem_.Get(), kEnetSlaveType, kCoupler, 2, L"Missing", nullptr);
    // On the right position but under a master that the controller does not run.
    auto* const orphan = new CSlaveLogicItem(HarnwickIdentity(kCoupler, 0), master_, L"Orphan");
    HostComPtr<HostProjectItem> orphanItem = absentItem->AddChild(kEnetSlaveType, L"Orphan");
    CSlaveItem::SaveLogicToProperties(static_cast<IovProjectItem*>(orphanItem.Get()), orphan);
    Bind(orphanItem.Get());
    HostComPtr<HostProjectItem> orphanTerminal =
        AddSlave(orphanItem.Get(), kEbusSlaveType, kTerminal, 1, L"Orphan Terminal", nullptr);

    struct Case {
        HostProjectItem* item;
        bool up;
        bool down;
        HRESULT expected;
    };
    const Case cases[] = {
        {terminal.Get(), true, false, S_OK},
        {coupler.Get(), true, true, S_OK},
        {missing.Get(), false, false, E_FAIL},
        // The devices above are checked first: the absent master fails both.
        {orphanItem.Get(), true, false, E_FAIL},
        {orphanTerminal.Get(), true, false, E_FAIL},
        // Without the upward check the devices stand on their own.
        {orphanItem.Get(), false, false, S_OK},
        {orphanTerminal.Get(), false, false, S_OK},
    };
    // The table runs before the missing terminal is added below the coupler, otherwise the
    // coupler's downward case would no longer pass.
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, Query<IqxECATOVProviderAction>(c.item)->VerifyOnTarget(c.up, c.down))
            << c.item->Name() << " " << c.up << c.down;
    }
    // A missing E-bus slave below fails the downward check.
    AddSlave(coupler.Get(), kEbusSlaveType, kTerminal, 3, L"Gone", nullptr);
    // The terminal at position 3 does not exist on the controller. The coupler itself is fine, as
    // the same call without the downward check shows.
    EXPECT_EQ(kChildFailed, Query<IqxECATOVProviderAction>(coupler.Get())->VerifyOnTarget(false, true));
    EXPECT_EQ(S_OK, Query<IqxECATOVProviderAction>(coupler.Get())->VerifyOnTarget(false, false));
}

// The bytes must equal the identity blob converted to UTF-8, with the count in bytes and no
// closing NUL.
TEST_F(SlaveItemTest, VariableDescriptionIsTheIdentityBlobInUtf8WithoutNul) {
    CSlaveLogicItem* slave = nullptr;
    HostComPtr<HostProjectItem> item =
        AddSlave(masterItem_.Get(), kEnetSlaveType, kCoupler, 0, L"K\u00FChler \u20AC", &slave);
    const std::wstring blob = slave->GetIdentityBlob().c_str();
    ASSERT_NE(std::wstring::npos, blob.find(L"K\u00FChler"));
    const std::unique_ptr<char[]> utf8 = qx::kfe::WideToUtf8(blob.c_str());
    const std::string expected(utf8.get());
    // More bytes than characters, which proves that the blob really holds such letters. Without
    // them a wrong count could pass.
    ASSERT_GT(expected.size(), blob.size());

    BSTR name = nullptr;
    ULONG count = 0;
    BYTE* bytes = nullptr;
    auto collection = Query<IIOVariableCollection>(item.Get());
    ASSERT_EQ(S_OK, collection->GetIOVariableCollection(&name, &count, &bytes));

    EXPECT_EQ(L"QX-Paxum for EtherCAT", TextOf(name));
    ASSERT_EQ(expected.size(), count);
    // The string is built with the count because the bytes have no terminator to stop at.
    EXPECT_EQ(expected, std::string(reinterpret_cast<const char*>(bytes), count));
    ::SysFreeString(name);
    ::CoTaskMemFree(bytes);
    EXPECT_EQ(E_POINTER, collection->GetIOVariableCollection(&name, nullptr, &bytes));
}

TEST_F(SlaveItemTest, SlaveInformationComesFromTheBagsAndTheMastersAdapter) {
    HostComPtr<HostProjectItem> enet =
        AddSlave(masterItem_.Get(), kEnetSlaveType, kCoupler, 0x21, L"Coupler", nullptr);
    HostComPtr<HostProjectItem> ebus =
        AddSlave(enet.Get(), kEbusSlaveType, kTerminal, 0x22, L"Terminal", nullptr);
    // Only the bag gets this serial number; the logic item keeps its own. Reading 77 back shows
    // that the answer comes from the bag.
    ebus->Bag()->SetUInt32(L"ECAT.Slave.SerialNo", 77, 1);
    struct Case {
        HostProjectItem* item;
        ULONG product;
        ULONG serial;
        USHORT position;
    };
    for (const Case& c : {Case{enet.Get(), kCoupler, 0, 0x21}, Case{ebus.Get(), kTerminal, 77, 0x22}}) {
        auto info = Query<IqxECATSlaveItemInfo>(c.item);
        // The serial number starts at 9, so the coupler's expected 0 must have been written by the
        // call.
        ULONG vendor = 0, product = 0, revision = 0, serial = 9;
        EXPECT_EQ(S_OK, info->GetIdentity(&vendor, &product, &revision, &serial));
        EXPECT_EQ(kHarnwick, vendor);
        EXPECT_EQ(c.product, product);
        EXPECT_EQ(1u, revision);
        EXPECT_EQ(c.serial, serial);
        // Each out value is optional: nulls are skipped and the call still succeeds.
        EXPECT_EQ(S_OK, info->GetIdentity(nullptr, &product, nullptr, nullptr));
        USHORT position = 0;
        EXPECT_EQ(S_OK, info->GetPositionAddress(&position));
        EXPECT_EQ(c.position, position);
        // Also the E-bus slave, whose parent has no adapter, answers its master's.
        ULONG adapter = 0;
        EXPECT_EQ(S_OK, info->GetAdapterIndex(&adapter));
        EXPECT_EQ(2u, adapter) << c.item->Name();
        EXPECT_EQ(S_OK, info->GetAdapterIndex(nullptr));
        EXPECT_EQ(S_OK, info->GetPositionAddress(nullptr));
    }
}

// The name decides, not the position: the terminal at position 1 is on the controller, but no
// slave there is called "Elsewhere".
TEST_F(SlaveItemTest, OnlineStateCommandIsEnabledOnlyForASlaveFoundByName) {
    HostComPtr<HostProjectItem> found =
        AddSlave(masterItem_.Get(), kEnetSlaveType, kCoupler, 0, L"Coupler", nullptr);
    HostComPtr<HostProjectItem> renamed =
        AddSlave(masterItem_.Get(), kEnetSlaveType, kTerminal, 1, L"Elsewhere", nullptr);
    struct Case {
        HostProjectItem* item;
        const wchar_t* alias;
        bool enabled;
    };
    const Case cases[] = {
        {found.Get(), L"127.0.0.23", true},
        {renamed.Get(), L"127.0.0.23", false},
        {found.Get(), L"", false},
    };
    // The address is changed on the target item for each case and is read again at every query, so
    // the same slave can be enabled in one case and disabled in another.
    for (const Case& c : cases) {
        targetItem_->Bag()->SetText(L"alias.value", c.alias, 1);
        CommandStatusRecord status{};
        status.command = kOnlineState;
        // The flag is set beforehand, so a disabled result means that the query cleared it.
        status.flags = CommandStatusRecord::kEnabled;
        Query<IzrCommand2>(c.item)->QueryStatus(&status);
        EXPECT_EQ(c.enabled, (status.flags & CommandStatusRecord::kEnabled) != 0)
            << c.item->Name() << c.alias;
    }
}

} // namespace
} // namespace provider_test
