// The master item over stand-in host items: its persisted keys, its property dialog and online
// state page, its check against a simulated controller, its icon, its identity registration and
// the reload of the devices below it.

#include "BaseItemFixture.h"

#include "HostIdentityService.h"
#include "HostServicesObject.h"
#include "SimulatedControllerEnvironment.h"
#include "model/CMasterLogicItem.h"
#include "model/CSlaveLogicItem.h"
#include "model/CTargetLogicItem.h"
#include "model/ModelDeviceManager.h"
#include "provider/CMasterItem.h"
#include "support/TemporaryFolder.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace provider_test {
namespace {

using qx::ecat::configurator::logic::CMasterLogicItem;
using qx::ecat::configurator::logic::CSlaveLogicItem;
using qx::ecat::configurator::logic::CTargetLogicItem;
using qx::ecat::configurator::logic::ToLogicItemPtr;
using qx::ecat::configurator::ov::CMasterItem;
using qx::ecat::configurator::ov::IqxECATOVProviderAction;

// Expected from the property dialog of a master without a logic item. The counting device manager
// below also returns it as its failure for a profile that is not found.
constexpr HRESULT kNoLogicItem = static_cast<HRESULT>(0x80054402);
// Expected from the check on the target when the target item has an empty address.
constexpr HRESULT kTargetUnreachable = HRESULT_FROM_WIN32(ERROR_HOST_UNREACHABLE);

// A real-time target holding master items, over a target logic item of the test's own whose
// address names a simulated controller (127.0.0.2 runs "EtherCAT Master" on adapter 0).
class MasterItemTest : public BaseItemTest {
protected:
    // The address stands in two places: in the target item's bag and in target_. They agree at
    // first, and the online state test changes them one at a time to tell their effects apart.
    void SetUp() override {
        BaseItemTest::SetUp();
        controllers_.Set();
        targetItem_ = project_->Root()->AddChild(kTargetTypes[0], L"Line Controller");
        targetItem_->Bag()->SetText(L"alias.value", L"127.0.0.2", 1);
    }
    // The project closes while target_ is still alive, because the host items hold plain numeric
    // links to logic items made under it. The simulated controllers go last, after the base
    // fixture.
    void TearDown() override {
        project_->Close();
        targetItem_.Reset();
        target_.reset();
        BaseItemTest::TearDown();
        controllers_.Unset();
    }

    // A master item under the target linked to a new master logic item on the adapter.
    HostComPtr<HostProjectItem> AddMaster(const wchar_t* name, std::uint32_t adapter,
                                          CMasterLogicItem** logic) {
        // The logic item is created with target_ as its parent, and no test deletes it. The caller
        // gets a borrowed pointer that must not be used after target_ is reset.
        auto* master = new CMasterLogicItem(adapter, target_.get(), name);
        HostComPtr<HostProjectItem> item = targetItem_->AddChild(kMasterType, name);
        // Link and name are in the bag before the item is bound, so the binding finds both. The
        // link is written with persist flag 0 because an address means nothing in a later process.
        item->Bag()->SetInt32(L"_logicItemPtr", ToLogicItemPtr(master), 0);
        item->Bag()->SetText(L"ECAT.Name", name, 1);
        Bind(item.Get());
        // Tests that need only the host item pass null.
        if (logic != nullptr) {
            *logic = master;
        }
        return item;
    }
    // A failed ASSERT leaves only this helper, so the calling test goes on with an item that is
    // not bound.
    static void Bind(HostProjectItem* item) {
        CqxComPtr<IzrBindable2> bindable = Query<IzrBindable2>(item);
        ASSERT_TRUE(bindable);
        EXPECT_EQ(S_OK, bindable->BindToHost());
    }
    static CMasterItem* MasterOf(HostProjectItem* item) {
        CqxComPtr<IzrProjectItemUI> itemUI;
        if (FAILED(itemUI.QueryFrom(static_cast<IovProjectItem*>(item)))) {
            return nullptr;
        }
        return dynamic_cast<CMasterItem*>(itemUI.Get());
    }
    // Every page of the dialogs to come runs this script.
    void SetPageScript(const std::string& script) {
        // The script must be set before the dialog opens. A later call writes the same file again.
        project_->Services()->SetPageScript(folder_.Write(L"page.gd", script));
    }
    // Compares the whole flag word, so a change that carries further flags besides the given ones
    // is not counted. The count covers everything the provider host has recorded, not just the
    // last action.
    size_t ChangesWithFlags(ULONG flags) const {
        size_t count = 0;
        for (const auto& change : project_->ProviderHost()->ItemChanges()) {
            count += change.flags == flags ? 1 : 0;
        }
        return count;
    }

    SimulatedControllerEnvironment controllers_;
    // The logic side of the target: its address decides whether the controller session opens,
    // while the bag's address decides whether the host can reach the target.
    std::unique_ptr<CTargetLogicItem> target_ = std::make_unique<CTargetLogicItem>("127.0.0.2");
    HostComPtr<HostProjectItem> targetItem_;
    paxum::test::TemporaryFolder folder_;
};

TEST_F(MasterItemTest, SaveWritesTheKeysInTheirOrderAndOnlyTheLinkIsNotPersisted) {
    CMasterLogicItem* master = nullptr;
    HostComPtr<HostProjectItem> item = AddMaster(L"Line Master", 3, &master);
    // The settings get values of their own, one of them negative, so that a setting written under
    // the wrong key or with the wrong type shows up.
    master->SetUserShift(-250);
    master->SetCyclicPercentage(70);
    master->SetComments(L"bench & line");
    master->SetLRWEnabled(true);
    // A fresh item of a foreign type is the destination, so its list of written keys holds the
    // save's writes alone. The master's own bag already has the link and the name from AddMaster.
    HostComPtr<HostProjectItem> saved = targetItem_->AddChild(kForeignType, L"Copy");

    ASSERT_EQ(S_OK, CMasterItem::SaveLogicToProperties(static_cast<IovProjectItem*>(saved.Get()), master));

    // The whole list is compared, so an additional, missing or moved key fails the test.
    const std::vector<std::wstring> order = {
        L"_logicItemPtr",         L"ECAT.Adapter.Index",           L"ECAT.Name",
        L"ECAT.Master.UserShift", L"ECAT.Master.CyclicPercentage", L"ECAT.Master.Comments",
        L"ECAT.Master.LRWEnabled"};
    EXPECT_EQ(order, saved->Bag()->SetterKeys());
    struct Expected {
        const wchar_t* key;
        HostProperty::Type type;
        LONGLONG number;
        const wchar_t* text;
        bool persist;
    };
    // Text rows are compared by text and the others by number, so the unused column is just
    // filler. The boolean true is expected as the number 1.
    const Expected rows[] = {
        {L"_logicItemPtr", HostProperty::Type::Int32, ToLogicItemPtr(master), L"", false},
        {L"ECAT.Adapter.Index", HostProperty::Type::UInt32, 3, L"", true},
        {L"ECAT.Name", HostProperty::Type::Text, 0, L"Line Master", true},
        {L"ECAT.Master.UserShift", HostProperty::Type::Int32, -250, L"", true},
        {L"ECAT.Master.CyclicPercentage", HostProperty::Type::UInt32, 70, L"", true},
        {L"ECAT.Master.Comments", HostProperty::Type::Text, 0, L"bench & line", true},
        {L"ECAT.Master.LRWEnabled", HostProperty::Type::Bool, 1, L"", true},
    };
    for (const Expected& row : rows) {
        const HostProperty* property = saved->Bag()->Find(row.key);
        // Stops here when a key is missing, since the checks below dereference the property.
        ASSERT_NE(nullptr, property);
        EXPECT_EQ(row.type, property->type);
        EXPECT_EQ(row.persist, property->persist);
        if (row.type == HostProperty::Type::Text) {
            EXPECT_EQ(std::wstring(row.text), property->text);
        } else {
            EXPECT_EQ(row.number, property->number);
        }
    }
    // Either argument being null is refused with E_POINTER.
    EXPECT_EQ(E_POINTER, CMasterItem::SaveLogicToProperties(nullptr, master));
    EXPECT_EQ(E_POINTER,
              CMasterItem::SaveLogicToProperties(static_cast<IovProjectItem*>(saved.Get()), nullptr));
}

TEST_F(MasterItemTest, LoadReadsTheFiveSettingsAndKeepsWhatCannotBeRead) {
    CMasterLogicItem* master = nullptr;
    HostComPtr<HostProjectItem> item = AddMaster(L"Line Master", 0, &master);
    // These two values must survive the load: the bag offers no readable user shift and no
    // comments at all.
    master->SetUserShift(11);
    master->SetComments(L"kept");
    HostPropertyBag* bag = item->Bag();
    bag->SetUInt32(L"ECAT.Adapter.Index", 5, 1);
    bag->SetUInt32(L"ECAT.Master.CyclicPercentage", 40, 1);
    // Any number other than zero should count as true, so 7 stands in for the usual 1.
    bag->SetBool(L"ECAT.Master.LRWEnabled", 7, 1);
    // The name is readable but is not one of the five settings, so the logic item must keep "Line
    // Master".
    bag->SetText(L"ECAT.Name", L"Other Name", 1);
    // A user shift of the wrong type cannot be read; the comments are missing.
    bag->SetText(L"ECAT.Master.UserShift", L"12", 1);

    // Settings that cannot be read do not make the load fail; the result is still S_OK and the
    // readable ones are taken.
    ASSERT_EQ(S_OK, CMasterItem::LoadLogicFromProperties(static_cast<IovProjectItem*>(item.Get()), master));

    EXPECT_EQ(5u, master->GetAdapterIndex());
    EXPECT_EQ(40u, master->GetCyclicPercentage());
    EXPECT_TRUE(master->IsLRWEnabled());
    EXPECT_EQ(11, master->GetUserShift());
    EXPECT_EQ(std::wstring(L"kept"), master->GetComments().c_str());
    EXPECT_EQ(std::wstring(L"Line Master"), master->GetName().c_str());
    EXPECT_EQ(E_POINTER, CMasterItem::LoadLogicFromProperties(nullptr, master));
}

TEST_F(MasterItemTest, PropertyDialogOkTakesTheSettingsAndTheNameAndTellsTheHost) {
    CMasterLogicItem* master = nullptr;
    HostComPtr<HostProjectItem> item = AddMaster(L"Line Master", 0, &master);
    // The script plays the user's entries. It has no "confirm no" line, so the dialog ends with
    // OK.
    SetPageScript("set ECAT.Name text \"Cell Master\"\n"
                  "set ECAT.Adapter.Index uint32 3\n"
                  "set ECAT.Master.UserShift int32 -40\n"
                  "set ECAT.Master.CyclicPercentage uint32 55\n"
                  "set ECAT.Master.Comments text \"new line\"\n"
                  "set ECAT.Master.LRWEnabled boolean true\n");

    ASSERT_EQ(S_OK, Query<IzrProjectItemUI>(item.Get())->ShowProperties());

    const auto& dialogs = project_->Services()->PageDialogs();
    ASSERT_EQ(1u, dialogs.size());
    // The dialog has three pages in a fixed order. Each is matched by its file name alone, since
    // the recorded text may hold more than that.
    ASSERT_EQ(3u, dialogs[0].pages.size());
    EXPECT_NE(std::wstring::npos, dialogs[0].pages[0].find(L"ECATMasterGeneralProperty.gd"));
    EXPECT_NE(std::wstring::npos, dialogs[0].pages[1].find(L"ECATMasterBasicProperty.gd"));
    EXPECT_NE(std::wstring::npos, dialogs[0].pages[2].find(L"ECATMasterDCProperty.gd"));
    EXPECT_EQ(3u, master->GetAdapterIndex());
    EXPECT_EQ(-40, master->GetUserShift());
    EXPECT_EQ(55u, master->GetCyclicPercentage());
    EXPECT_EQ(std::wstring(L"new line"), master->GetComments().c_str());
    EXPECT_TRUE(master->IsLRWEnabled());
    // The new name has to arrive in two places, the logic item and the host item.
    EXPECT_EQ(std::wstring(L"Cell Master"), master->GetName().c_str());
    EXPECT_EQ(L"Cell Master", item->Name());
    // All six entries together produce a single notification with these flags.
    EXPECT_EQ(1u, ChangesWithFlags(0x220));
    // The pages saw the runtime properties of the connected target.
    ASSERT_NE(nullptr, item->Bag()->Find(L"_isRPCOpen"));
    // The session opens because target_ names the simulated controller. The handle checked next
    // belongs to the running session and must not be persisted.
    EXPECT_EQ(1, item->Bag()->Find(L"_isRPCOpen")->number);
    EXPECT_FALSE(item->Bag()->Find(L"_serverHandle")->persist);
}

TEST_F(MasterItemTest, PropertyDialogOkWithARefusedNameKeepsTheNameEverywhere) {
    CMasterLogicItem* master = nullptr;
    HostComPtr<HostProjectItem> item = AddMaster(L"Line Master", 0, &master);
    // The slash makes the name one the host refuses, while the cyclic percentage beside it is
    // valid. The pair shows that a refused name does not take the other settings down with it.
    SetPageScript("set ECAT.Name text \"Bad/Name\"\nset ECAT.Master.CyclicPercentage uint32 20\n");

    ASSERT_EQ(S_OK, Query<IzrProjectItemUI>(item.Get())->ShowProperties());

    EXPECT_EQ(std::wstring(L"Line Master"), master->GetName().c_str());
    EXPECT_EQ(L"Line Master", item->Name());
    // The page had written the refused name to the bag, so the old one must be put back there as
    // well.
    EXPECT_EQ(L"Line Master", Text(item.Get(), L"ECAT.Name"));
    EXPECT_EQ(20u, master->GetCyclicPercentage());
    // The host is still told, because the percentage did change.
    EXPECT_EQ(1u, ChangesWithFlags(0x220));
}

TEST_F(MasterItemTest, PropertyDialogCancelWritesNothingAndSendsNothing) {
    CMasterLogicItem* master = nullptr;
    HostComPtr<HostProjectItem> item = AddMaster(L"Line Master", 0, &master);
    // The entries are made before the dialog is declined, so there is something to discard.
    SetPageScript("set ECAT.Name text \"Cell Master\"\nset ECAT.Adapter.Index uint32 3\nconfirm no\n");

    EXPECT_EQ(S_OK, Query<IzrProjectItemUI>(item.Get())->ShowProperties());

    // The dialog did open; the unchanged values below come from the cancel and not from a dialog
    // that never appeared.
    EXPECT_EQ(1u, project_->Services()->PageDialogs().size());
    EXPECT_EQ(0u, master->GetAdapterIndex());
    EXPECT_EQ(std::wstring(L"Line Master"), master->GetName().c_str());
    EXPECT_EQ(L"Line Master", item->Name());
    // AddMaster never writes this key, so finding it would mean that a cancelled entry had reached
    // the item.
    EXPECT_EQ(nullptr, item->Bag()->Find(L"ECAT.Adapter.Index"));
    EXPECT_EQ(0u, ChangesWithFlags(0x220));
}

TEST_F(MasterItemTest, DialogsOfAMasterWithoutLogicItemOpenNothing) {
    // Built without AddMaster, so the bag has no link to a logic item.
    HostComPtr<HostProjectItem> item = targetItem_->AddChild(kMasterType, L"Unlinked");
    Bind(item.Get());
    SetPageScript("set ECAT.Name text \"Cell Master\"\n");

    // The three ways in answer differently: the property dialog returns the error, while both
    // commands report S_OK and simply do nothing.
    EXPECT_EQ(kNoLogicItem, Query<IzrProjectItemUI>(item.Get())->ShowProperties());
    EXPECT_EQ(S_OK, Query<IzrCommand2>(item.Get())->Execute({CMasterItem::kOnlineStateCommand, 0}));
    EXPECT_EQ(S_OK, Query<IzrCommand2>(item.Get())->Execute({CMasterItem::kImportProfilesCommand, 0}));

    EXPECT_TRUE(project_->Services()->PageDialogs().empty());
    EXPECT_TRUE(project_->Services()->ProgramRuns().empty());
    // Not even the runtime properties are published without a logic item.
    EXPECT_EQ(nullptr, item->Bag()->Find(L"_isRPCOpen"));
    EXPECT_EQ(E_FAIL, Query<IqxECATOVProviderAction>(item.Get())->VerifyOnTarget(true, true));
}

TEST_F(MasterItemTest, OnlineStatePageShowsTheStateAndTakesNothingBack) {
    CMasterLogicItem* master = nullptr;
    HostComPtr<HostProjectItem> item = AddMaster(L"EtherCAT Master", 0, &master);
    // The page tries to change the adapter index. The logic item must still have index 0
    // afterwards, since this page only displays.
    SetPageScript("set ECAT.Adapter.Index uint32 3\n");

    EXPECT_EQ(S_OK, Query<IzrCommand2>(item.Get())->Execute({CMasterItem::kOnlineStateCommand, 0}));
    // Only index 0 is the command.
    EXPECT_EQ(S_FALSE, Query<IzrCommand2>(item.Get())->Execute({CMasterItem::kOnlineStateCommand, 1}));

    const auto& dialogs = project_->Services()->PageDialogs();
    // One dialog after two calls: the call with index 1 opened none.
    ASSERT_EQ(1u, dialogs.size());
    ASSERT_EQ(1u, dialogs[0].pages.size());
    EXPECT_NE(std::wstring::npos, dialogs[0].pages[0].find(L"ECATMasterStateProperty.gd"));
    EXPECT_EQ(0u, master->GetAdapterIndex());
    EXPECT_EQ(0u, ChangesWithFlags(0x220));
}

// Online, offline and unreachable against the simulated controller: the check, the runtime
// properties and the status of the online-state command agree.
TEST_F(MasterItemTest, OnlineStateFollowsTheController) {
    // The simulated controller runs a master of this name on adapter 0. The second item differs in
    // both name and adapter, so the controller has no match for it.
    HostComPtr<HostProjectItem> online = AddMaster(L"EtherCAT Master", 0, nullptr);
    HostComPtr<HostProjectItem> offline = AddMaster(L"Absent Master", 5, nullptr);
    struct Case {
        HostProjectItem* item;
        const wchar_t* alias;
        HRESULT verified;
        LONGLONG rpcOpen;
        bool enabled;
    };
    // The columns move independently. An absent master fails the check although the session opens,
    // giving E_FAIL with 1. An empty address in the bag makes the target unreachable, yet the
    // session still opens because target_ keeps its own address.
    const Case cases[] = {
        {online.Get(), L"127.0.0.2", S_OK, 1, true},
        {offline.Get(), L"127.0.0.2", E_FAIL, 1, false},
        // Without an address the host cannot reach the target.
        {online.Get(), L"", kTargetUnreachable, 1, false},
    };
    for (const Case& c : cases) {
        targetItem_->Bag()->SetText(L"alias.value", c.alias, 1);
        EXPECT_EQ(c.verified, Query<IqxECATOVProviderAction>(c.item)->VerifyOnTarget(true, false))
            << c.item->Name();
        // Published anew in each round, since the online item appears twice and its properties
        // would otherwise be those of the first case.
        Query<IqxECATOVProviderAction>(c.item)->PublishRuntimeProperties();
        ASSERT_NE(nullptr, c.item->Bag()->Find(L"_isRPCOpen"));
        EXPECT_EQ(c.rpcOpen, c.item->Bag()->Find(L"_isRPCOpen")->number);
        EXPECT_EQ(HostProperty::Type::Int32, c.item->Bag()->Find(L"_serverHandle")->type);
        CommandStatusRecord status{};
        status.command = {CMasterItem::kOnlineStateCommand, 0};
        // The flag is set beforehand, so the offline cases pass only when QueryStatus clears it.
        // In the online case it must be left standing.
        status.flags = CommandStatusRecord::kEnabled;
        CqxComPtr<IzrCommand2> command = Query<IzrCommand2>(c.item);
        command->QueryStatus(&status);
        EXPECT_EQ(c.enabled, (status.flags & CommandStatusRecord::kEnabled) != 0) << c.item->Name();
    }
    // A target logic item without a controller: the session does not open.
    target_->SetAddress("127.0.0.77");
    Query<IqxECATOVProviderAction>(online.Get())->PublishRuntimeProperties();
    EXPECT_EQ(0, online->Bag()->Find(L"_isRPCOpen")->number);
}

TEST_F(MasterItemTest, DownwardCheckStandsOnTheMasterAlone) {
    CMasterLogicItem* master = nullptr;
    HostComPtr<HostProjectItem> item = AddMaster(L"EtherCAT Master", 0, &master);
    // The controller has no such slave, and the item has no logic item either. The check still
    // succeeds because it does not descend to the children.
    item->AddChild(kEnetSlaveType, L"Missing Slave");
    EXPECT_EQ(S_OK, Query<IqxECATOVProviderAction>(item.Get())->VerifyOnTarget(true, true));
}

TEST_F(MasterItemTest, IconIsAlwaysTheMastersAndA7321ChassisChildIsHandedToTheHost) {
    project_->Services()->AddImage(L"ECAT_Master.png");
    // Fetched directly from the services as the reference for the comparisons below.
    const HICON masterIcon = project_->Services()->ImageIcon(L"ECAT_Master.png");
    HostComPtr<HostProjectItem> item = AddMaster(L"EtherCAT Master", 0, nullptr);
    auto itemUI = Query<IzrItemUI>(item.Get());

    HICON icon = nullptr;
    // The first argument is 2 here and 0 in the loop; the icon is the same for both.
    EXPECT_EQ(S_OK, itemUI->GetIcon(2, &icon));
    EXPECT_EQ(masterIcon, icon);

    struct Case {
        std::uint32_t code;
        size_t childrenAfter;
    };
    // Asking for the icon can change the tree. 0x1C99 is 7321, and that chassis is gone from the
    // master's children after the call; 0x1C9A is 7322, one higher, and stays.
    for (const Case& c : {Case{0x1C9A, 1}, Case{0x1C99, 0}}) {
        HostComPtr<HostProjectItem> chassis = item->AddChild(kChassisSlaveType, L"Chassis");
        chassis->Bag()->SetUInt32(L"ECAT.Slave.ProductCode", c.code, 1);
        // Cleared so that the comparison cannot pass on the icon of an earlier call.
        icon = nullptr;
        EXPECT_EQ(S_OK, itemUI->GetIcon(0, &icon));
        EXPECT_EQ(masterIcon, icon);
        EXPECT_EQ(c.childrenAfter, item->Children().size()) << c.code;
        if (c.childrenAfter != 0) {
            // The chassis that stayed is removed by hand so that the next round starts with no
            // children and its count of 0 means something.
            item->RemoveChild(static_cast<IovProjectItem*>(chassis.Get()), 0);
        }
    }
    EXPECT_EQ(E_POINTER, itemUI->GetIcon(0, nullptr));
}

TEST_F(MasterItemTest, TheOwnIdentityIsRegisteredWhileTheItemLives) {
    HostComPtr<HostProjectItem> item = AddMaster(L"EtherCAT Master", 0, nullptr);
    // The service is held by its own pointer because it is still asked after the project has
    // closed.
    HostComPtr<HostIdentityService> service(project_->IdentityService());
    ASSERT_EQ(1u, service->Registered().size());
    // The stand-in relates an item to itself.
    EXPECT_TRUE(::IsEqualGUID(item->Id(), service->Registered()[0]));

    // A binding again keeps one registration.
    Bind(item.Get());
    // Binding twice must neither add a second entry nor lose the first.
    ASSERT_EQ(1u, service->Registered().size());
    EXPECT_TRUE(::IsEqualGUID(item->Id(), service->Registered()[0]));

    // Taken after the second binding, which may itself have unregistered once. Only the calls made
    // from here on are judged.
    const ULONG unregistered = service->UnregisterCalls();
    // Copied now, as the item is gone when the identity is compared.
    const GUID id = item->Id();
    // Both the project and the test's own pointer have to let go before the item can end and
    // unregister its identity.
    project_->Close();
    item.Reset();
    EXPECT_EQ(unregistered + 1, service->UnregisterCalls());
    EXPECT_TRUE(::IsEqualGUID(id, service->LastUnregistered()));
    EXPECT_TRUE(service->Registered().empty());
}

TEST_F(MasterItemTest, ImportRunsTheProgramWithTheTargetAddressAndTellsTheHost) {
    HostComPtr<HostProjectItem> item = AddMaster(L"EtherCAT Master", 0, nullptr);
    // A device below the master whose logic item is made later is passed over.
    item->AddChild(kEnetSlaveType, L"Unlinked Slave")->AddChild(kModuleType, L"Unlinked Module");
    // The program must exist in the script folder for the command to run it; the next test leaves
    // it out.
    folder_.Write(L"ImportDeviceProfiles.gd", "output 0 = 1\n");
    project_->Services()->SetScriptFolder(folder_.Path());

    EXPECT_EQ(S_OK, Query<IzrCommand2>(item.Get())->Execute({CMasterItem::kImportProfilesCommand, 0}));

    const auto& runs = project_->Services()->ProgramRuns();
    ASSERT_EQ(1u, runs.size());
    EXPECT_NE(std::wstring::npos, runs[0].path.find(L"ImportDeviceProfiles.gd"));
    // Checked first because at() would throw on a missing input. The program receives the target's
    // address as text input 11.
    ASSERT_EQ(1u, runs[0].textInputs.count(11));
    EXPECT_EQ(L"127.0.0.2", runs[0].textInputs.at(11));
    // One notification covers the whole import, however many devices lie below the master.
    EXPECT_EQ(1u, ChangesWithFlags(0x220));
}

TEST_F(MasterItemTest, ImportWithoutItsProgramDoesNothing) {
    HostComPtr<HostProjectItem> item = AddMaster(L"EtherCAT Master", 0, nullptr);
    // The folder is set but holds no program file. The command treats that as nothing to do: S_OK,
    // no run and no notification.
    project_->Services()->SetScriptFolder(folder_.Path());

    EXPECT_EQ(S_OK, Query<IzrCommand2>(item.Get())->Execute({CMasterItem::kImportProfilesCommand, 0}));

    EXPECT_TRUE(project_->Services()->ProgramRuns().empty());
    EXPECT_EQ(0u, ChangesWithFlags(0x220));
}

// A manager without profiles that counts the slave look-ups by product code: a re-initialised
// slave looks its profile up once more.
class CountingDeviceManager : public ConfDDManager {
public:
    // The manager is a local of the test, so the reference count is a constant and releasing it
    // frees nothing.
    uint32_t QX_DDM_CALL AddRef() override { return 1; }
    uint32_t QX_DDM_CALL Release() override { return 1; }
    // Counts first and then fails with a null profile, so a slave gets no profile data but each
    // attempt leaves a trace. A product code seen for the first time starts from zero in the map.
    int32_t QX_DDM_CALL FindSlaveProfile(SlaveInfo identity, DeviceProfile** profile) override {
        ++lookups[identity.productCode];
        *profile = nullptr;
        return kNoLogicItem;
    }
    int32_t QX_DDM_CALL FindModuleProfile(uint32_t, uint32_t, const wchar_t*, uint32_t,
                                          DeviceProfile** profile) override {
        *profile = nullptr;
        return kNoLogicItem;
    }
    // This query and the other list queries below succeed with a count of zero and leave the
    // caller's record buffer untouched.
    int32_t QX_DDM_CALL GetVendors(uint32_t, DDVendorRecord*, uint32_t* count) override {
        return None(count);
    }
    int32_t QX_DDM_CALL GetGroups(uint32_t, uint32_t, DDGroupRecord*, uint32_t* count) override {
        return None(count);
    }
    int32_t QX_DDM_CALL GetDevices(uint32_t, const DDGroupRecord*, uint32_t, uint32_t, DDDeviceRecord*,
                                   uint32_t* count) override {
        return None(count);
    }
    int32_t QX_DDM_CALL GetSlotGroupModules(uint32_t, const DDDeviceRecord*, const DDSlotGroupRecord*,
                                            uint32_t, DDModuleRecord*, uint32_t* count) override {
        return None(count);
    }
    int32_t QX_DDM_CALL GetModuleCodes(uint32_t, const DDDeviceRecord*, uint32_t, uint32_t*,
                                       uint32_t* count) override {
        return None(count);
    }
    int32_t QX_DDM_CALL GetSlotGroups(uint32_t, const DDDeviceRecord*, uint32_t, DDSlotGroupRecord*,
                                      uint32_t* count) override {
        return None(count);
    }
    int32_t QX_DDM_CALL SetProfileFolders(const wchar_t*, const wchar_t*) override { return 0; }
    int32_t QX_DDM_CALL RescanProfiles() override { return 0; }
    int32_t QX_DDM_CALL ValidateProfiles(ProfileValidationRecord*, uint32_t) override { return 0; }

    // Look-ups per product code. The test gives each slave a code of its own, so the code
    // identifies the slave.
    std::map<uint32_t, int> lookups;

private:
    static int32_t None(uint32_t* count) {
        *count = 0;
        return 0;
    }
};

TEST_F(MasterItemTest, ReloadReinitialisesTheDevicesWhereTheyMayStand) {
    CountingDeviceManager manager;
    // Installed before the first slave is created, so look-ups made during creation reach this
    // manager too. The former one is kept to be put back at the end.
    ConfDDManager* const former = qx::ecat::configurator::logic::SetModelDeviceManagerForTests(&manager);
    CMasterLogicItem* master = nullptr;
    HostComPtr<HostProjectItem> item = AddMaster(L"EtherCAT Master", 0, &master);
    // A slave item of the type under the parent item, linked to a new slave with the product code.
    const auto addSlave = [&](HostProjectItem* parent, const GUID& type, uint32_t productCode,
                              uint16_t position) {
        // Zeroed first, so only the vendor, the product code and the position differ from zero.
        SlaveInfo identity{};
        identity.vendorId = 2;
        identity.productCode = productCode;
        identity.positionAddress = position;
        // Made with the master as its logic parent whatever the host parent is. Only the place of
        // the host item therefore decides whether it is reloaded.
        auto* slave = new CSlaveLogicItem(identity, master, L"");
        HostComPtr<HostProjectItem> child = parent->AddChild(type, L"Slave");
        child->Bag()->SetInt32(L"_logicItemPtr", ToLogicItemPtr(slave), 0);
        return child;
    };
    // The permitted places: an Ethernet slave directly below the master, an EBus slave below that
    // coupler, and a chassis directly below the master.
    HostComPtr<HostProjectItem> coupler = addSlave(item.Get(), kEnetSlaveType, 0x100, 1);
    addSlave(coupler.Get(), kEbusSlaveType, 0x101, 2);
    addSlave(item.Get(), kChassisSlaveType, 0x102, 3);
    // Where the placement rules put no such device, nothing is reloaded.
    addSlave(item.Get(), kEbusSlaveType, 0x103, 4);
    // The reverse of the permitted places: here the chassis is below the coupler, and in the line
    // above the EBus slave is directly below the master.
    addSlave(coupler.Get(), kChassisSlaveType, 0x104, 5);
    // A device whose logic item is made later is passed over, and its children still visited.
    HostComPtr<HostProjectItem> unlinked = item->AddChild(kEnetSlaveType, L"Unlinked");
    addSlave(unlinked.Get(), kEbusSlaveType, 0x105, 6);
    // A copy, not a reference. Look-ups made while the slaves were created are subtracted below,
    // so the result does not depend on how many there were.
    const std::map<uint32_t, int> before = manager.lookups;

    CMasterItem::ReloadDeviceSubtree(nullptr, kMasterType, static_cast<IovProjectItem*>(item.Get()));

    // Product codes with the look-ups the reload must add. 0x105 expects 1 although its parent has
    // no logic item, which shows that the walk goes on below an unlinked device.
    for (const auto& [code, expected] :
         std::map<uint32_t, int>{{0x100, 1}, {0x101, 1}, {0x102, 1}, {0x103, 0}, {0x104, 0}, {0x105, 1}}) {
        // Uses find rather than the index operator, so a code that was never looked up counts as 0
        // without being added to the map.
        const auto was = before.find(code);
        const auto now = manager.lookups.find(code);
        const int added =
            (now != manager.lookups.end() ? now->second : 0) - (was != before.end() ? was->second : 0);
        EXPECT_EQ(expected, added) << code;
    }
    // The project and the logic items go while the counting manager is still installed, and the
    // former manager returns only afterwards. Restoring it matters because the setting outlives
    // this test.
    project_->Close();
    target_.reset();
    qx::ecat::configurator::logic::SetModelDeviceManagerForTests(former);
}

} // namespace
} // namespace provider_test
