// The master item as the host sees it through the loaded module: texts, help, icon, menu,
// commands and their states, the "new" dialog's offer, the load's refresh, and its property dialog
// and online state against a simulated controller.

#include "HostItemCommands.h"
#include "HostProject.h"
#include "HostProjectItem.h"
#include "HostProviderHost.h"
#include "HostServicesObject.h"
#include "HostSession.h"
#include "host/ItemObject.h"
#include "host/ItemUI.h"
#include "host/ProviderFramework.h"

#include "E2eSupport.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <objbase.h>

#include <string>
#include <vector>

namespace {

const GUID kOnlineStateCommand = {
    0x7E71E78E, 0x8209, 0x4B82, {0x9A, 0x0C, 0x32, 0x25, 0x5E, 0x9F, 0xE4, 0x32}};
const GUID kImportProfilesCommand = {
    0xB669C40C, 0x240F, 0x46DE, {0x9E, 0x7B, 0x18, 0xE7, 0x76, 0xBC, 0x14, 0xD7}};
const GUID kSlaveWizard = {0x40E4326F, 0x14EC, 0x4F03, {0x87, 0xD9, 0x28, 0x75, 0xE6, 0x4E, 0x5C, 0xEE}};

std::wstring TextOf(BSTR text) {
    return text != nullptr ? std::wstring(text, ::SysStringLen(text)) : L"<null>";
}

class MasterItemSessionTest : public testing::Test {
protected:
    void SetUp() override {
        const std::wstring controllers = e2e::DataFile(L"controllers");
        ::SetEnvironmentVariableW(L"QXECATRPC_CONTROLLER_DIR", controllers.c_str());
        std::wstring error;
        ASSERT_EQ(S_OK, session_.LoadModule(e2e::kModule, error)) << std::string(error.begin(), error.end());
        ASSERT_EQ(S_OK, session_.OpenProject(e2e::DataFile(L"target-two-masters.xml"), error));
    }
    void TearDown() override {
        session_.Close();
        ::SetEnvironmentVariableW(L"QXECATRPC_CONTROLLER_DIR", nullptr);
    }

    HostProjectItem& Target() const { return *session_.Project()->Root()->Children().at(0).Get(); }
    HostProjectItem& Master(size_t index) const { return *Target().Children().at(index).Get(); }

    template <class I>
    static HostComPtr<I> Query(HostProjectItem& item) {
        HostComPtr<I> part;
        EXPECT_EQ(S_OK, static_cast<IovProjectItem*>(&item)->QueryInterface(
                            __uuidof(I), reinterpret_cast<void**>(part.Receive())));
        return part;
    }

    // Without the link the dialogs and the online state have nothing to show.
    static bool IsLinked(HostProjectItem& master) { return master.Bag()->Find(L"_logicItemPtr") != nullptr; }

    HostSession session_;
    paxum::test::TemporaryFolder folder_;
};

TEST_F(MasterItemSessionTest, HelpTextsIconAndOffersAreTheMastersOwn) {
    session_.Project()->Services()->AddImage(L"ECAT_Master.png");
    const HICON masterIcon = session_.Project()->Services()->ImageIcon(L"ECAT_Master.png");
    for (size_t index = 0; index < 2; ++index) {
        HostProjectItem& master = Master(index);
        HostComPtr<IzrProjectItemUI> itemUI = Query<IzrProjectItemUI>(master);
        ASSERT_TRUE(itemUI);
        BSTR title = nullptr;
        BSTR description = nullptr;
        HICON icon = nullptr;
        BSTR helpFile = nullptr;
        BSTR topic = nullptr;
        ASSERT_EQ(S_OK, itemUI->GetHelpInfo(
                            reinterpret_cast<DWORD_PTR>(&title), reinterpret_cast<DWORD_PTR>(&description),
                            reinterpret_cast<DWORD_PTR>(&icon), reinterpret_cast<DWORD_PTR>(&helpFile),
                            reinterpret_cast<DWORD_PTR>(&topic)));
        EXPECT_EQ(L"QX-Paxum for EtherCAT Master Item Help", TextOf(title));
        EXPECT_EQ(L"The master item is the adapter on the QX real-time controller.", TextOf(description));
        EXPECT_EQ(L"<helpdir>:paxumecat.chm", TextOf(helpFile));
        EXPECT_EQ(L"Environment_MasterPropertyDialog.html", TextOf(topic));
        EXPECT_EQ(masterIcon, icon);
        for (BSTR text : {title, description, helpFile, topic}) {
            ::SysFreeString(text);
        }
        EXPECT_EQ(E_POINTER, itemUI->GetHelpInfo(reinterpret_cast<DWORD_PTR>(&title), 0,
                                                 reinterpret_cast<DWORD_PTR>(&icon),
                                                 reinterpret_cast<DWORD_PTR>(&helpFile),
                                                 reinterpret_cast<DWORD_PTR>(&topic)));

        HostComPtr<IovProjectItemNewDialog> newDialog = Query<IovProjectItemNewDialog>(master);
        ASSERT_TRUE(newDialog);
        BSTR text = nullptr;
        ASSERT_EQ(S_OK, newDialog->GetNewDialogText(&text));
        EXPECT_EQ(L"Targets and Devices...", TextOf(text));
        ::SysFreeString(text);
        GUID* types = nullptr;
        ULONG count = 0;
        ASSERT_EQ(S_OK, newDialog->GetNewDialogTypes(&types, &count));
        ASSERT_EQ(1u, count);
        EXPECT_TRUE(::IsEqualGUID(kSlaveWizard, types[0]));
        ::CoTaskMemFree(types);
        EXPECT_EQ(E_POINTER, newDialog->GetNewDialogText(nullptr));
        EXPECT_EQ(E_FAIL, newDialog->GetNewDialogTypes(nullptr, &count));

        HostComPtr<IovProjectDeployItem> deploy = Query<IovProjectDeployItem>(master);
        ULONG kind = 0;
        ULONG value = 0;
        EXPECT_EQ(S_OK, deploy->GetDeployKind(&kind));
        EXPECT_EQ(3u, kind);
        EXPECT_EQ(S_OK, deploy->GetDeployValue(&value));
        EXPECT_EQ(3u, value);
        EXPECT_EQ(E_POINTER, deploy->GetDeployKind(nullptr));
    }
}

TEST_F(MasterItemSessionTest, MenuHasTheUtilitiesSubmenuUnderANewIdEachBuild) {
    std::vector<GUID> submenus;
    for (size_t index : {0u, 0u, 1u}) {
        std::vector<HostMenuRow> rows;
        ASSERT_EQ(S_OK, BuildItemMenu(Master(index), rows));
        ASSERT_EQ(3u, rows.size());
        EXPECT_EQ(L"Utilities", rows[0].text);
        EXPECT_EQ(2u, rows[0].kind);
        EXPECT_TRUE(::IsEqualGUID(GUID_NULL, rows[0].parent.group));
        EXPECT_EQ(0u, rows[0].group);
        EXPECT_EQ(0u, rows[0].order);

        EXPECT_EQ(L"Import Device Profiles...", rows[1].text);
        EXPECT_EQ(0u, rows[1].kind);
        EXPECT_TRUE(::IsEqualGUID(kImportProfilesCommand, rows[1].command.group));
        EXPECT_EQ(0u, rows[1].command.index);
        EXPECT_TRUE(::IsEqualGUID(rows[0].command.group, rows[1].parent.group));
        EXPECT_EQ(0u, rows[1].position);

        EXPECT_EQ(L"Online Master State...", rows[2].text);
        EXPECT_EQ(0u, rows[2].kind);
        EXPECT_TRUE(::IsEqualGUID(kOnlineStateCommand, rows[2].command.group));
        EXPECT_TRUE(::IsEqualGUID(GUID_NULL, rows[2].parent.group));
        EXPECT_EQ(rows[0].position + 1, rows[2].position);
        EXPECT_EQ(3u, rows[2].group);
        EXPECT_EQ(4000u, rows[2].order);
        for (const GUID& earlier : submenus) {
            EXPECT_FALSE(::IsEqualGUID(earlier, rows[0].command.group));
        }
        submenus.push_back(rows[0].command.group);
    }
}

TEST_F(MasterItemSessionTest, CommandStatesStartAtTwoAndAChangeReachesTheHost) {
    HostComPtr<IzrCommand2> command = Query<IzrCommand2>(Master(1));
    ASSERT_TRUE(command);
    ULONG state = 0;
    for (const GUID& group : {kImportProfilesCommand, kOnlineStateCommand}) {
        EXPECT_EQ(S_OK, command->GetState({group, 0}, &state));
        EXPECT_EQ(2u, state);
    }
    ULONG old = 0;
    EXPECT_EQ(S_OK, command->SetState({kImportProfilesCommand, 0}, 6, &old));
    EXPECT_EQ(2u, old);
    EXPECT_EQ(S_OK, command->GetState({kImportProfilesCommand, 0}, &state));
    EXPECT_EQ(6u, state);
    const auto& changes = session_.Project()->ProviderHost()->CommandStateChanges();
    ASSERT_EQ(1u, changes.size());
    EXPECT_TRUE(::IsEqualGUID(Master(1).Id(), changes[0].itemId));
    EXPECT_TRUE(::IsEqualGUID(kImportProfilesCommand, changes[0].command.group));
    EXPECT_EQ(6u, changes[0].state);

    // Only index 0 of a command is the master's.
    EXPECT_EQ(S_FALSE, ExecuteItemCommand(Master(1), {kOnlineStateCommand, 1}));
}

TEST_F(MasterItemSessionTest, TheLoadRefreshesEveryLoadedItemDeepestFirst) {
    // The masters first, then the target, whose shadow answers the refresh too.
    const auto& changes = session_.Project()->ProviderHost()->ItemChanges();
    ASSERT_EQ(3u, changes.size());
    for (size_t index = 0; index < 3; ++index) {
        const GUID& expected = index < 2 ? Master(index).Id() : Target().Id();
        EXPECT_TRUE(::IsEqualGUID(expected, changes[index].itemId)) << index;
        EXPECT_EQ(0x224u, changes[index].flags);
    }
}

TEST_F(MasterItemSessionTest, OnlineStatusIsEnabledOnlyForTheMasterThatRuns) {
    ASSERT_TRUE(IsLinked(Master(0)));
    bool enabled = false;
    // The framework answers S_FALSE once the item's own handler has filled the record.
    ASSERT_EQ(S_FALSE, QueryCommandEnabled(Master(0), {kOnlineStateCommand, 0}, enabled));
    EXPECT_TRUE(enabled);
    ASSERT_EQ(S_FALSE, QueryCommandEnabled(Master(1), {kOnlineStateCommand, 0}, enabled));
    EXPECT_FALSE(enabled);
    // A target without an address cannot be reached.
    Target().Bag()->SetText(L"alias.value", L"", 1);
    ASSERT_EQ(S_FALSE, QueryCommandEnabled(Master(0), {kOnlineStateCommand, 0}, enabled));
    EXPECT_FALSE(enabled);
}

TEST_F(MasterItemSessionTest, PropertyDialogOkTakesTheSettingsAndCancelNothing) {
    ASSERT_TRUE(IsLinked(Master(0)));
    HostServicesObject& services = *session_.Project()->Services();
    HostProjectItem& master = Master(0);
    // What the load's refresh reported before the dialogs.
    const size_t loadChanges = session_.Project()->ProviderHost()->ItemChanges().size();
    services.SetPageScript(folder_.Write(L"cancel.gd", "set ECAT.Name text \"Cell Master\"\nconfirm no\n"));
    EXPECT_EQ(S_OK, Query<IzrProjectItemUI>(master)->ShowProperties());
    EXPECT_EQ(L"EtherCAT Master", master.Name());
    EXPECT_EQ(loadChanges, session_.Project()->ProviderHost()->ItemChanges().size());

    services.SetPageScript(folder_.Write(L"ok.gd", "set ECAT.Name text \"Cell Master\"\n"
                                                   "set ECAT.Master.CyclicPercentage uint32 45\n"));
    EXPECT_EQ(S_OK, Query<IzrProjectItemUI>(master)->ShowProperties());
    EXPECT_EQ(L"Cell Master", master.Name());
    const auto& changes = session_.Project()->ProviderHost()->ItemChanges();
    ASSERT_EQ(loadChanges + 1, changes.size());
    EXPECT_EQ(0x220u, changes.back().flags);
    EXPECT_TRUE(::IsEqualGUID(master.Id(), changes.back().itemId));
    const auto& dialogs = services.PageDialogs();
    ASSERT_EQ(2u, dialogs.size());
    EXPECT_EQ(L"EtherCAT Master Properties", dialogs[1].title);
    EXPECT_EQ(3u, dialogs[1].pages.size());
}

} // namespace
