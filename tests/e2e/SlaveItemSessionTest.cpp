// The Ethernet and E-bus slave items as the host sees them through the loaded module: texts,
// help, icon, menu, command state, the "new" dialog's offers, the unknown-device mark, the
// property dialog, the check against a simulated controller and what the host's other
// components ask of a slave.

#include "HostItemCommands.h"
#include "HostProject.h"
#include "HostProjectItem.h"
#include "HostProviderHost.h"
#include "HostResultText.h"
#include "HostResults.h"
#include "HostServicesObject.h"
#include "HostSession.h"
#include "host/DeviceItemInfo.h"
#include "host/ItemObject.h"
#include "host/ItemUI.h"
#include "host/ProviderFramework.h"
#include "provider/IqxECATOVProviderAction.h"

#include "E2eSupport.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <objbase.h>

#include <cwchar>
#include <utility>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using qx::ecat::configurator::ov::IqxECATOVProviderAction;

// The command group of the online state. The tests use it with index 0 to ask for the command's
// state, to check the menu row and to run the command.
const GUID kOnlineStateCommand = {
    0x7E71E78E, 0x8209, 0x4B82, {0x9A, 0x0C, 0x32, 0x25, 0x5E, 0x9F, 0xE4, 0x32}};
const GUID kSlaveWizard = {0x40E4326F, 0x14EC, 0x4F03, {0x87, 0xD9, 0x28, 0x75, 0xE6, 0x4E, 0x5C, 0xEE}};
const GUID kModuleWizard = {0xC7CA384B, 0x007A, 0x4E3E, {0x98, 0x99, 0x85, 0x5A, 0x8F, 0x1F, 0xDB, 0x91}};

// Keeps ASCII only, as each wide character is cast to a char; meant for failure messages.
std::string Narrow(const std::wstring& text) {
    return std::string(text.begin(), text.end());
}

// Null becomes "<null>", so a string that was never given differs from an empty one. The BSTR is
// not freed here: it stays with the caller.
std::wstring TextOf(BSTR text) {
    return text != nullptr ? std::wstring(text, ::SysStringLen(text)) : L"<null>";
}

// slave-bus.xml, through the module that finds the bus's device profiles, on the controller
// 127.0.0.3: a coupler with the E-bus terminals "Inputs" and
// "Outputs", the drive "Axis 1" with two init commands, the drive "Axis 2" at position 4, and
// "Spare", whose revision no profile describes and which the controller does not have.
class SlaveItemSessionTest : public testing::Test {
protected:
    // The controller folder is put into the environment before the module is loaded, so it is in
    // place for whatever the module reads. The tests rely on the links checked at the end, so a
    // project that loads without them stops here and not somewhere in a test body.
    void SetUp() override {
        const std::wstring controllers = e2e::DataFile(L"controllers");
        ::SetEnvironmentVariableW(L"QXECATRPC_CONTROLLER_DIR", controllers.c_str());
        std::wstring error;
        ASSERT_EQ(S_OK, session_.LoadModule(e2e::BusModule(), error))
            << std::string(error.begin(), error.end());
        ASSERT_EQ(S_OK, session_.OpenProject(e2e::DataFile(L"slave-bus.xml"), error))
            << std::string(error.begin(), error.end());
        for (HostProjectItem* slave : {&Coupler(), &Inputs(), &Outputs(), &Axis(), &Spare()}) {
            ASSERT_NE(nullptr, slave->Bag()->Find(L"_logicItemPtr")) << "not linked by the load";
        }
    }
    void TearDown() override {
        // The session is closed while the variable is still set. The variable belongs to the
        // process, so it is removed afterwards to keep it from reaching later tests.
        session_.Close();
        ::SetEnvironmentVariableW(L"QXECATRPC_CONTROLLER_DIR", nullptr);
    }

    // The accessors look their item up in the open project at every call, so a reference is good
    // for as long as that project stays open. at(0) throws on an empty list, which ends the test
    // with a failure.
    HostProjectItem& Target() const { return *session_.Project()->Root()->Children().at(0).Get(); }
    HostProjectItem& Master() const { return *Target().Children().at(0).Get(); }
    HostProjectItem& Coupler() const { return Child(Master(), L"Coupler"); }
    HostProjectItem& Inputs() const { return Child(Coupler(), L"Inputs"); }
    HostProjectItem& Outputs() const { return Child(Coupler(), L"Outputs"); }
    HostProjectItem& Axis() const { return Child(Master(), L"Axis 1"); }
    HostProjectItem& Spare() const { return Child(Master(), L"Spare"); }

    // The child of that name; the test ends when there is none.
    static HostProjectItem& Child(HostProjectItem& parent, const wchar_t* name) {
        for (const auto& child : parent.Children()) {
            if (child->Name() == name) {
                return *child.Get();
            }
        }
        // An exception is used because the function returns a reference and has no null to give;
        // the test framework reports it as a failure of the running test.
        throw std::runtime_error("no child " + std::string(name, name + std::wcslen(name)));
    }

    // Returns an owning pointer, so a call chained to Query keeps its interface until the end of
    // the statement. A refused interface is recorded as a failure but does not end the test; a
    // test that wants to stop there asserts on the pointer.
    template <class I>
    static HostComPtr<I> Query(HostProjectItem& item) {
        HostComPtr<I> part;
        EXPECT_EQ(S_OK, static_cast<IovProjectItem*>(&item)->QueryInterface(
                            __uuidof(I), reinterpret_cast<void**>(part.Receive())));
        return part;
    }
    // A missing key gives -1, so it cannot pass for a stored 0.
    static LONGLONG Number(HostProjectItem& item, const wchar_t* key) {
        const HostProperty* property = item.Bag()->Find(key);
        return property != nullptr ? property->number : -1;
    }
    // Counts the recorded changes of one item whose flags equal the given value exactly; a change
    // that carries 0x220 together with another bit is not counted.
    size_t ChangesOf(HostProjectItem& item, ULONG flags) const {
        size_t count = 0;
        for (const auto& change : session_.Project()->ProviderHost()->ItemChanges()) {
            count += ::IsEqualGUID(change.itemId, item.Id()) && change.flags == flags ? 1 : 0;
        }
        return count;
    }

    HostSession session_;
    // Declared after session_ and so destroyed before it; TearDown has closed the session by then,
    // so no project is open when the scripts' folder goes.
    paxum::test::TemporaryFolder folder_;
};

TEST_F(SlaveItemSessionTest, HelpIconDeployKindAndCommandStateAreTheSlavesOwn) {
    // The image is added before the slaves are asked for their icons. The handle fetched next is
    // the one that both GetHelpInfo and GetIcon must return.
    session_.Project()->Services()->AddImage(L"ECAT_Slave.png");
    const HICON slaveIcon = session_.Project()->Services()->ImageIcon(L"ECAT_Slave.png");
    for (HostProjectItem* slave : {&Coupler(), &Inputs()}) {
        HostComPtr<IzrProjectItemUI> itemUI = Query<IzrProjectItemUI>(*slave);
        ASSERT_TRUE(itemUI);
        BSTR title = nullptr;
        BSTR description = nullptr;
        HICON icon = nullptr;
        BSTR helpFile = nullptr;
        BSTR topic = nullptr;
        // The interface takes the addresses of the results as integers, so the compiler cannot
        // check their types: the order title, description, icon, help file, topic has to be kept
        // by hand.
        ASSERT_EQ(S_OK, itemUI->GetHelpInfo(
                            reinterpret_cast<DWORD_PTR>(&title), reinterpret_cast<DWORD_PTR>(&description),
                            reinterpret_cast<DWORD_PTR>(&icon), reinterpret_cast<DWORD_PTR>(&helpFile),
                            reinterpret_cast<DWORD_PTR>(&topic)));
        EXPECT_EQ(L"QX-Paxum for EtherCAT Slave Item Help", TextOf(title));
        EXPECT_EQ(L"The slave item is the EtherCAT device associated with the adapter on the QX real-time "
                  L"controller.",
                  TextOf(description));
        EXPECT_EQ(L"<helpdir>:paxumecat.chm", TextOf(helpFile));
        EXPECT_EQ(L"Environment_SlaveDevicePropertyDialog.html", TextOf(topic));
        EXPECT_EQ(slaveIcon, icon);
        // The four texts belong to the caller and are freed here. The icon is the handle that the
        // services gave out, so it is left alone.
        for (BSTR text : {title, description, helpFile, topic}) {
            ::SysFreeString(text);
        }
        HICON stateIcon = nullptr;
        EXPECT_EQ(S_OK, Query<IzrItemUI>(*slave)->GetIcon(5, &stateIcon));
        EXPECT_EQ(slaveIcon, stateIcon);
        // Starts at a value other than the expected 0, so a call that succeeds without writing the
        // kind is noticed.
        ULONG kind = 9;
        EXPECT_EQ(S_OK, Query<IovProjectDeployItem>(*slave)->GetDeployKind(&kind));
        EXPECT_EQ(0u, kind);
        ULONG state = 0;
        EXPECT_EQ(S_OK, Query<IzrCommand2>(*slave)->GetState({kOnlineStateCommand, 0}, &state));
        EXPECT_EQ(2u, state);
    }
    // A null result pointer must be answered with an error code and not written through.
    EXPECT_EQ(E_POINTER, Query<IzrItemUI>(Coupler())->GetIcon(0, nullptr));
}

TEST_F(SlaveItemSessionTest, MenuHasTheOnlineDeviceStateAtTheNextPosition) {
    for (HostProjectItem* slave : {&Coupler(), &Inputs()}) {
        std::vector<HostMenuRow> rows;
        ASSERT_EQ(S_OK, BuildItemMenu(*slave, rows));
        // Must be an ASSERT, since rows[0] is read below. It also states that the slave adds this
        // one command and nothing else.
        ASSERT_EQ(1u, rows.size());
        EXPECT_EQ(L"Online Device State...", rows[0].text);
        EXPECT_EQ(0u, rows[0].kind);
        EXPECT_TRUE(::IsEqualGUID(kOnlineStateCommand, rows[0].command.group));
        EXPECT_EQ(0u, rows[0].command.index);
        // An empty parent group means that the row does not hang below another menu entry.
        EXPECT_TRUE(::IsEqualGUID(GUID_NULL, rows[0].parent.group));
        EXPECT_EQ(0u, rows[0].position);
        EXPECT_EQ(3u, rows[0].group);
        EXPECT_EQ(4000u, rows[0].order);
    }
}

TEST_F(SlaveItemSessionTest, AnEthernetSlaveOffersSlavesAndModulesAnEbusSlaveOnlyModules) {
    // The offers are compared index by index, so their order counts: the coupler has to name the
    // slave wizard before the module wizard.
    struct Case {
        HostProjectItem* item;
        std::vector<GUID> offers;
    };
    for (const Case& c :
         {Case{&Coupler(), {kSlaveWizard, kModuleWizard}}, Case{&Inputs(), {kModuleWizard}}}) {
        GUID* types = nullptr;
        ULONG count = 0;
        ASSERT_EQ(S_OK, Query<IovProjectItemNewDialog>(*c.item)->GetNewDialogTypes(&types, &count));
        // Stops the test on a wrong count, because the loop below indexes the expected list with
        // the count that the item returned.
        ASSERT_EQ(c.offers.size(), count) << c.item->Name();
        // The array was allocated by the item and is released with CoTaskMemFree after the loop.
        for (ULONG index = 0; index < count; ++index) {
            EXPECT_TRUE(::IsEqualGUID(c.offers[index], types[index])) << index;
        }
        ::CoTaskMemFree(types);
    }
}

TEST_F(SlaveItemSessionTest, ASlaveWithoutProfileIsAnUnknownDevice) {
    struct Case {
        HostProjectItem* item;
        ULONG state;
        const wchar_t* text;
    };
    for (const Case& c :
         {Case{&Spare(), 1, L"Unknown Device"}, Case{&Axis(), 0, L"<null>"}, Case{&Inputs(), 0, L"<null>"}}) {
        HostComPtr<IovProjectCustomItemValidator> validator = Query<IovProjectCustomItemValidator>(*c.item);
        // Starts at 7, which no case expects, so both 0 and 1 must really have been written.
        ULONG state = 7;
        EXPECT_EQ(S_OK, validator->Validate(&state));
        EXPECT_EQ(c.state, state) << c.item->Name();
        BSTR text = nullptr;
        // Asking a valid slave for its text is no error: the call returns S_OK and leaves the text
        // null, which TextOf turns into "<null>".
        EXPECT_EQ(S_OK, validator->GetValidationText(&text));
        EXPECT_EQ(c.text, TextOf(text));
        ::SysFreeString(text);
    }
}

TEST_F(SlaveItemSessionTest, PropertyDialogOkTakesTheSettingsButNoHeldPosition) {
    HostServicesObject& services = *session_.Project()->Services();
    HostProjectItem& axis = Axis();
    // Opening the project may already have recorded changes, so the test compares with the count
    // before the dialog and not with zero.
    const size_t before = ChangesOf(axis, 0x220);
    // The script plays the user's input on the pages. It has no confirm line, and the dialog then
    // counts as confirmed. The position, the PDO choice and the count of init commands are set on
    // purpose to values that must not be kept.
    services.SetPageScript(folder_.Write(L"ok.gd", "set ECAT.Name text \"Axis X\"\n"
                                                   "set ECAT.Slave.PositionAddress uint32 4\n"
                                                   "set ECAT.Slave.Sync0Shift uint32 300\n"
                                                   "set ECAT.Slave.OutputSyncMode uint32 2\n"
                                                   "set ECAT.Slave.SelectedPDOIndex text \"9999:\"\n"
                                                   "set ECAT.Slave.InitCmd.Num int32 0\n"));

    ASSERT_EQ(S_OK, Query<IzrProjectItemUI>(axis)->ShowProperties());

    const auto& dialogs = services.PageDialogs();
    ASSERT_EQ(1u, dialogs.size());
    EXPECT_EQ(L"EtherCAT Slave Device Properties", dialogs[0].title);
    // An ASSERT, since the pages are read up to index 5 below.
    ASSERT_EQ(6u, dialogs[0].pages.size());
    EXPECT_NE(std::wstring::npos, dialogs[0].pages[0].find(L"ECATSlaveGeneralProperty.gd"));
    EXPECT_NE(std::wstring::npos, dialogs[0].pages[5].find(L"ECATSlaveInitCmdProperty.gd"));
    EXPECT_EQ(L"Axis X", axis.Name());
    // "Axis 2" holds position 4: the property gets the drive's own back.
    EXPECT_EQ(3, Number(axis, L"ECAT.Slave.PositionAddress"));
    EXPECT_EQ(300, Number(axis, L"ECAT.Slave.Sync0Shift"));
    EXPECT_EQ(2, Number(axis, L"ECAT.Slave.OutputSyncMode"));
    // The PDO choice and the init commands are the model's, written after the settings.
    EXPECT_EQ(L"6656:5632:", axis.Bag()->Find(L"ECAT.Slave.SelectedPDOIndex")->text);
    // Writing 0 to the count key alone removes no command: OK writes the model's two commands over
    // it. To remove them, a page has to go through SetInitCmd, as the next test does.
    EXPECT_EQ(2, Number(axis, L"ECAT.Slave.InitCmd.Num"));
    // One notice for the whole dialog, not one for each changed key.
    EXPECT_EQ(before + 1, ChangesOf(axis, 0x220));
    EXPECT_EQ(L"EtherCAT Master", axis.Bag()->Find(L"_masterName")->text);
}

// The init-command page removes the last command through the module's export, on an empty
// array of the host run-time engine; OK then stores a count of 0.
TEST_F(SlaveItemSessionTest, PropertyDialogOkAfterTheLastInitCommandWasRemovedStoresNone) {
    HostProjectItem& axis = Axis();
    // Makes sure that there is something to remove; otherwise a final count of 0 would prove
    // nothing.
    ASSERT_EQ(2, Number(axis, L"ECAT.Slave.InitCmd.Num"));
    // "initcmd clear" empties the page's array, and the SetInitCmd call hands it to the module.
    // That call is what makes the 0 last, in contrast to setting the count key directly.
    session_.Project()->Services()->SetPageScript(folder_.Write(L"ok.gd", "initcmd clear\n"
                                                                          "call SetInitCmd item initcmds\n"
                                                                          "set ECAT.Slave.SMWDTime uint32 40\n"));

    ASSERT_EQ(S_OK, Query<IzrProjectItemUI>(axis)->ShowProperties());

    EXPECT_EQ(S_OK, session_.Project()->Services()->PageDialogs().back().result);
    EXPECT_EQ(0, Number(axis, L"ECAT.Slave.InitCmd.Num"));
    // An ordinary setting from the same script is stored as well, so an empty command list does
    // not cut short the rest of the OK.
    EXPECT_EQ(40, Number(axis, L"ECAT.Slave.SMWDTime"));
}

// The init-command page as the host's page works: it reads the drive's commands through the
// module's export, drops the first, edits the next, adds one and writes them back; OK then
// stores what the page made. The other five pages only confirm.
TEST_F(SlaveItemSessionTest, TheInitCommandPageRewritesTheCommandsThroughTheExports) {
    HostServicesObject& services = *session_.Project()->Services();
    // With a script folder each page runs the script that bears its own file name, so the
    // init-command page can act while the others just confirm.
    services.SetScriptFolder(folder_.Path());
    for (const wchar_t* page : {L"ECATSlaveGeneralProperty.gd", L"ECATSlaveBasicProperty.gd",
                                L"ECATSlaveMailboxProperty.gd", L"ECATSlaveWatchdogProperty.gd",
                                L"ECATSlaveDCProperty.gd"}) {
        folder_.Write(page, "confirm yes\n");
    }
    // With the file's commands called A and B: removing 0 leaves B at index 0, the edit changes B,
    // and the new command is added at index 1. After the write and the second read, the last edit
    // raises the new command's sub-index from 0 to 3. Had the module not kept the first write,
    // that edit would land on the old B instead.
    folder_.Write(L"ECATSlaveInitCmdProperty.gd",
                  "call GetInitCmd item initcmds\n"
                  "initcmd remove 0\n"
                  "initcmd edit 0 data=\"02\" comment=\"Interpolation period, 2 ms\"\n"
                  "initcmd add index=0x1C12 sub=0 from=2 to=4 comment=\"Clear RxPDO list\" data=\"00\"\n"
                  "call SetInitCmd item initcmds\n"
                  "# read back what the module now holds\n"
                  "call GetInitCmd item initcmds\n"
                  "initcmd edit 1 sub=3\n"
                  "call SetInitCmd item initcmds\n");
    HostProjectItem& axis = Axis();
    ASSERT_EQ(2, Number(axis, L"ECAT.Slave.InitCmd.Num"));

    ASSERT_EQ(S_OK, Query<IzrProjectItemUI>(axis)->ShowProperties()) << Narrow(services.LastProgramError());

    // Two at the start, one removed and one added: the count is the same as before, so the keys
    // below have to show that the commands changed.
    EXPECT_EQ(2, Number(axis, L"ECAT.Slave.InitCmd.Num"));
    // The second command of the file, now the first, keeps what the page did not edit.
    const struct {
        const wchar_t* key;
        LONGLONG number;
        const wchar_t* text;
    } keys[] = {
        {L"ECAT.Slave.InitCmd.Comment0", 0, L"Interpolation period, 2 ms"},
        {L"ECAT.Slave.InitCmd.Data0", 0, L"02"},
        {L"ECAT.Slave.InitCmd.ObjectIndex0", 24770, nullptr},
        {L"ECAT.Slave.InitCmd.ObjectSubIndex0", 1, nullptr},
        {L"ECAT.Slave.InitCmd.SourceState0", 2, nullptr},
        {L"ECAT.Slave.InitCmd.DestinationState0", 4, nullptr},
        {L"ECAT.Slave.InitCmd.DependOnSlot0", 1, nullptr},
        {L"ECAT.Slave.InitCmd.Comment1", 0, L"Clear RxPDO list"},
        {L"ECAT.Slave.InitCmd.Data1", 0, L"00"},
        {L"ECAT.Slave.InitCmd.ObjectIndex1", 0x1C12, nullptr},
        {L"ECAT.Slave.InitCmd.ObjectSubIndex1", 3, nullptr},
        {L"ECAT.Slave.InitCmd.SourceState1", 2, nullptr},
        {L"ECAT.Slave.InitCmd.DestinationState1", 4, nullptr},
        {L"ECAT.Slave.InitCmd.DependOnSlot1", 0, nullptr},
    };
    for (const auto& key : keys) {
        const HostProperty* property = axis.Bag()->Find(key.key);
        // Ends the test at the first missing key, naming it, before the pointer is used.
        ASSERT_NE(nullptr, property) << Narrow(key.key);
        if (key.text != nullptr) {
            EXPECT_EQ(key.text, property->text) << Narrow(key.key);
        } else {
            EXPECT_EQ(key.number, property->number) << Narrow(key.key);
        }
    }
}

// The general page checks positions as the host's page does before it takes one (the drive's
// own is free to it, the other drive's is taken) and names, looks at the used slots and
// converts texts.
TEST_F(SlaveItemSessionTest, APageChecksPositionsAndNamesThroughTheExports) {
    HostServicesObject& services = *session_.Project()->Services();
    // "store" puts a call's answer into the item's bag under the given key, where the test reads
    // it after OK; "expect" makes the dialog fail on any other answer. So the conflict with "Axis
    // 2" is checked by the script itself, while the drive's own name must come back as 0. The
    // bytes C3 BC are the UTF-8 form of U+00FC, the character expected below.
    services.SetPageScript(folder_.Write(L"checks.gd", "call IsPositionAvailable item 3 store Page.Own\n"
                                                       "call IsPositionAvailable item 4 store Page.Taken\n"
                                                       "call IsPositionAvailable item 9 store Page.Free\n"
                                                       "call CheckNameConflict item \"Axis 2\" expect -2\n"
                                                       "call CheckNameConflict item \"Axis 1\" store Page.Name\n"
                                                       "call GetUsedSlotNum item store Page.Slots\n"
                                                       "call ConvertMBCSToUTF8 \"Achse \xC3\xBC\" store Page.Utf8\n"
                                                       "call ConvertUTF8ToMBCS \"Achse \xC3\xBC\" store Page.Ansi\n"));
    HostProjectItem& axis = Axis();
    ASSERT_EQ(S_OK, Query<IzrProjectItemUI>(axis)->ShowProperties()) << Narrow(services.LastProgramError());
    EXPECT_EQ(1, Number(axis, L"Page.Own"));
    EXPECT_EQ(0, Number(axis, L"Page.Taken"));
    EXPECT_EQ(1, Number(axis, L"Page.Free"));
    EXPECT_EQ(0, Number(axis, L"Page.Name"));
    // A drive has no modules; the texts went through both converters and back.
    for (const auto& [key, text] : {std::pair{L"Page.Slots", L""}, std::pair{L"Page.Utf8", L"Achse \u00FC"},
                                    std::pair{L"Page.Ansi", L"Achse \u00FC"}}) {
        const HostProperty* stored = axis.Bag()->Find(key);
        ASSERT_NE(nullptr, stored) << Narrow(key);
        EXPECT_EQ(HostProperty::Type::Text, stored->type);
        EXPECT_EQ(text, stored->text) << Narrow(key);
    }

    // A page that expects the taken position to be free fails the dialog, which the item takes
    // as not confirmed: nothing is written.
    const std::wstring refused = folder_.Write(L"refused.gd", "set ECAT.Name text \"Axis X\"\n"
                                                              "call IsPositionAvailable item 4 expect 1\n");
    services.SetPageScript(refused);
    // The item's call still returns S_OK; that a page failed can be seen in the recorded dialog
    // result and the program error.
    EXPECT_EQ(S_OK, Query<IzrProjectItemUI>(axis)->ShowProperties());
    EXPECT_EQ(kHostPageCallFailed, services.PageDialogs().back().result);
    // The message starts with the script's path and the line within it, here 2, followed by the
    // answer and the expected value as 32-bit hex numbers.
    EXPECT_EQ(refused + L":2: IsPositionAvailable answered 0x00000000, expected 0x00000001",
              services.LastProgramError());
    // The name was set in the first line of the script, before the failing call, so this shows
    // that earlier edits are dropped too.
    EXPECT_EQ(L"Axis 1", axis.Name());

    // A master has no init commands: the module's code is the page's failure.
    const std::wstring master = folder_.Write(L"master.gd", "call GetInitCmd item initcmds\n");
    services.SetPageScript(master);
    // The dialog is opened on the master, so "item" in the script is the master and the export is
    // called with an item that is not a slave.
    EXPECT_EQ(S_OK, Query<IzrProjectItemUI>(Master())->ShowProperties());
    EXPECT_EQ(kHostPageCallFailed, services.PageDialogs().back().result);
    // The module's code has to reach the message unchanged, so the expected text is built from
    // that code with the host's own function.
    EXPECT_EQ(master + L":1: GetInitCmd failed: " + HostResultText(static_cast<HRESULT>(0x80054402)),
              services.LastProgramError());
}

TEST_F(SlaveItemSessionTest, PropertyDialogCancelWritesNothingBack) {
    HostServicesObject& services = *session_.Project()->Services();
    HostProjectItem& axis = Axis();
    const size_t before = ChangesOf(axis, 0x220);
    // The edits come before "confirm no", so there is something to discard. They are the same
    // kinds of setting that the OK test sees stored.
    services.SetPageScript(folder_.Write(L"cancel.gd", "set ECAT.Name text \"Axis X\"\n"
                                                       "set ECAT.Slave.Sync0Shift uint32 300\n"
                                                       "confirm no\n"));

    EXPECT_EQ(S_OK, Query<IzrProjectItemUI>(axis)->ShowProperties());

    EXPECT_EQ(L"Axis 1", axis.Name());
    EXPECT_EQ(125, Number(axis, L"ECAT.Slave.Sync0Shift"));
    // A cancelled dialog must not announce a change either; an equal count shows that no notice
    // was sent.
    EXPECT_EQ(before, ChangesOf(axis, 0x220));
}

TEST_F(SlaveItemSessionTest, OnlineDeviceStateNamesTheSlaveInItsTitle) {
    HostServicesObject& services = *session_.Project()->Services();
    services.SetPageScript(folder_.Write(L"state.gd", "set ECAT.Slave.Sync0Shift uint32 300\n"));

    // Runs the command by its group and index, the same pair that the menu row carries.
    EXPECT_EQ(S_OK, ExecuteItemCommand(Inputs(), {kOnlineStateCommand, 0}));

    const auto& dialogs = services.PageDialogs();
    ASSERT_EQ(1u, dialogs.size());
    // The item's name is appended to a fixed text, which tells the dialogs of several slaves
    // apart.
    EXPECT_EQ(L"Online Slave Device State - Inputs", dialogs[0].title);
    EXPECT_EQ(2u, dialogs[0].pages.size());
}

// The E-bus terminal checks its coupler, which checks the master; the spare coupler is not on
// the controller.
TEST_F(SlaveItemSessionTest, CheckOnTheTargetFollowsTheChainAndTheController) {
    // The two flags are passed to VerifyOnTarget in this order.
    struct Case {
        HostProjectItem* item;
        bool up;
        bool down;
        HRESULT expected;
    };
    // With up set and down not, the terminal's check climbs through the coupler to the master.
    // "Spare" is asked in the same way and must fail, since the controller does not have it.
    const Case cases[] = {
        {&Inputs(), true, false, S_OK},
        {&Coupler(), true, true, S_OK},
        {&Axis(), true, true, S_OK},
        {&Spare(), true, false, E_FAIL},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, Query<IqxECATOVProviderAction>(*c.item)->VerifyOnTarget(c.up, c.down))
            << c.item->Name();
    }
    // Without an address the master cannot be reached: the terminal meets the host's answer
    // through its coupler.
    Target().Bag()->SetText(L"alias.value", L"", 1);
    // The same call on the same terminal gave S_OK in the first row, so the emptied address is
    // what makes the difference. This step stays last because the changed target would spoil the
    // checks above.
    EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_HOST_UNREACHABLE),
              Query<IqxECATOVProviderAction>(Inputs())->VerifyOnTarget(true, false));
}

TEST_F(SlaveItemSessionTest, OtherComponentsReadTheVariablesAndTheSlaveInformation) {
    BSTR name = nullptr;
    ULONG count = 0;
    BYTE* bytes = nullptr;
    ASSERT_EQ(S_OK, Query<IIOVariableCollection>(Axis())->GetIOVariableCollection(&name, &count, &bytes));
    EXPECT_EQ(L"QX-Paxum for EtherCAT", TextOf(name));
    // Ends the test before the buffer is read if nothing was delivered.
    ASSERT_GT(count, 0u);
    // The buffer comes with a byte count, so the string is built from that count and not by
    // looking for a terminator.
    const std::string blob(reinterpret_cast<const char*>(bytes), count);
    // A zero byte would mean that a terminator was counted in or that the text is made of wide
    // characters.
    EXPECT_EQ(std::string::npos, blob.find('\0'));
    EXPECT_NE(std::string::npos, blob.find("Axis 1"));
    ::SysFreeString(name);
    ::CoTaskMemFree(bytes);

    struct Case {
        HostProjectItem* item;
        ULONG vendor;
        ULONG product;
        ULONG revision;
        ULONG serial;
        USHORT position;
    };
    for (const Case& c :
         {Case{&Axis(), 11706195, 768, 131073, 4711, 3}, Case{&Outputs(), 12902823, 2626, 2, 0, 2}}) {
        HostComPtr<IqxECATSlaveItemInfo> info = Query<IqxECATSlaveItemInfo>(*c.item);
        // The start values differ from what is expected: the serial begins at 9 because "Outputs"
        // expects 0, and the adapter below begins at 7 for the same reason. The others may begin
        // at 0, as their expected values are not zero.
        ULONG vendor = 0, product = 0, revision = 0, serial = 9;
        EXPECT_EQ(S_OK, info->GetIdentity(&vendor, &product, &revision, &serial));
        EXPECT_EQ(c.vendor, vendor);
        EXPECT_EQ(c.product, product);
        EXPECT_EQ(c.revision, revision);
        EXPECT_EQ(c.serial, serial);
        USHORT position = 0;
        EXPECT_EQ(S_OK, info->GetPositionAddress(&position));
        EXPECT_EQ(c.position, position);
        ULONG adapter = 7;
        EXPECT_EQ(S_OK, info->GetAdapterIndex(&adapter));
        // Both slaves must report the same adapter, although one sits directly below the master
        // and the other below the coupler.
        EXPECT_EQ(0u, adapter) << c.item->Name();
    }
}

} // namespace
