// The module item over stand-in host items: its persisted keys, its property page, its check
// through the slave above, its validation, icon and help, its identity for the I/O-variable
// tools, and its release of the module.

#include "ModuleItemFixture.h"

#include "HostServicesObject.h"
#include "model/CPDOCollectionLogicItem.h"
#include "model/CSDOCollectionLogicItem.h"
#include "model/LiveLogicItems.h"
#include "qx/kfe/Utf8.h"
#include "support/MallocSpy.h"
#include "support/RefusalLoop.h"
#include "support/TaskAllocatorRefusals.h"
#include "support/TemporaryFolder.h"

#include <cstring>
#include <string>
#include <vector>

namespace provider_test {
namespace {

using qx::ecat::configurator::logic::CModuleLogicItem;
using qx::ecat::configurator::logic::ToLogicItemPtr;
using qx::ecat::configurator::ov::CModuleItem;
using qx::ecat::configurator::ov::IqxECATOVProviderAction;
using Type = HostProperty::Type;

// Answered when an item has no module behind it: below, both the property page and the
// I/O-variable collection return it for an item whose _logicItemPtr was not set. The cast is
// needed because the value lies above the positive range of the signed HRESULT.
constexpr HRESULT kNoLogicItem = static_cast<HRESULT>(0x80054402);

// The keys in the order the save writes them. The tests compare the whole list with the bag's
// setter keys, so a moved, added or dropped key fails. Keys that depend on the module's profile
// are not listed here but appended where they are expected.
const std::vector<std::wstring> kModuleKeys = {
    L"_logicItemPtr",         L"ECAT.Module.VendorID",   L"ECAT.Name",
    L"ECAT.Description",      L"ECAT.Module.TypeName",   L"ECAT.Module.Identity",
    L"ECAT.Module.Type",      L"ECAT.Module.ProductCode", L"ECAT.Module.RevisionNo",
    L"ECAT.Module.SerialNo",  L"ECAT.Module.Address",    L"ECAT.Module.PDOGroup",
    L"ECAT.Module.HasOD",
};

// Takes the first list by value, so kModuleKeys stays untouched and calls can be nested.
std::vector<std::wstring> Concat(std::vector<std::wstring> first, const std::vector<std::wstring>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// Adds a folder for page scripts to the fixture. As a member it outlives TearDown, which closes
// the project, because the test framework destroys the fixture object only afterwards.
class ModuleItemPartsTest : public ModuleItemTest {
protected:
    // Must run before ShowProperties, since the services play this script in place of a user's
    // input on the page. The file name is fixed, so a test has one script at a time.
    void SetPageScript(const std::string& script) {
        project_->Services()->SetPageScript(folder_.Write(L"page.gd", script));
    }

    paxum::test::TemporaryFolder folder_;
};

TEST_F(ModuleItemPartsTest, SaveWritesTheKeysInOrderThenThePdoChoiceAndTheInitCommands) {
    // 65534 is 0xFFFE, which would come out as -2 if the slot passed through a signed 16-bit
    // number. It is also the highest slot that can be asked for by number, because 65535 makes a
    // load pick a free one. The module gets no name from AddModule, hence the expected default
    // "Mod65534".
    CModuleLogicItem* module = AddModule(kInputModule, 65534);
    ASSERT_NE(nullptr, module);
    // The save is static and works on whatever host item it is given, so this item needs no module
    // linked or bound to it.
    HostComPtr<HostProjectItem> item = project_->Root()->AddChild(kForeignType, L"Copy");

    ASSERT_EQ(S_OK, CModuleItem::SaveLogicToProperties(static_cast<IovProjectItem*>(item.Get()), module));

    // The count comes first, then one group of fields per command, with the command's index as
    // suffix. The input module has a single init command, so only suffix 0 appears.
    const std::vector<std::wstring> initKeys = {
        L"ECAT.Slave.InitCmd.Num",           L"ECAT.Slave.InitCmd.SourceState0",
        L"ECAT.Slave.InitCmd.DestinationState0", L"ECAT.Slave.InitCmd.ObjectIndex0",
        L"ECAT.Slave.InitCmd.ObjectSubIndex0",   L"ECAT.Slave.InitCmd.Data0",
        L"ECAT.Slave.InitCmd.Comment0",          L"ECAT.Slave.InitCmd.DependOnSlot0"};
    // The comparison covers the full sequence: module keys, then the PDO choice, then the init
    // commands. It would also catch a key that is written in addition to these.
    EXPECT_EQ(Concat(Concat(kModuleKeys, {L"ECAT.Slave.SelectedPDOIndex"}), initKeys), item->Bag()->SetterKeys());
    // Only one of number and text is compared, depending on type. The number is 64 bits wide so
    // that signed and unsigned 32-bit values both fit without changing their sign.
    struct Expected {
        const wchar_t* key;
        Type type;
        LONGLONG number;
        std::wstring text;
        bool persist;
    };
    // The link is the one row that is not persisted. It refers to a live object of the running
    // process, found through LiveLogicItems, and would mean nothing once the project is loaded
    // again.
    const Expected rows[] = {
        {L"_logicItemPtr", Type::Int32, ToLogicItemPtr(module), L"", false},
        {L"ECAT.Module.VendorID", Type::UInt32, kHalvorsen, L"", true},
        {L"ECAT.Name", Type::Text, 0, L"Mod65534", true},
        {L"ECAT.Description", Type::Text, 0, L"HI-M501 4 Channel Input", true},
        {L"ECAT.Module.TypeName", Type::Text, 0, L"HI-M501", true},
        {L"ECAT.Module.Identity", Type::UInt32, kInputModule, L"", true},
        {L"ECAT.Module.Type", Type::UInt32, 0, L"", true},
        {L"ECAT.Module.ProductCode", Type::UInt32, kInputModule, L"", true},
        {L"ECAT.Module.RevisionNo", Type::UInt32, 1, L"", true},
        {L"ECAT.Module.SerialNo", Type::UInt32, 0, L"", true},
        // Unsigned: a slot above 32767 is no negative number.
        {L"ECAT.Module.Address", Type::UInt32, 65534, L"", true},
        {L"ECAT.Module.PDOGroup", Type::UInt32, 2, L"", true},
        {L"ECAT.Module.HasOD", Type::Bool, 0, L"", true},
        {L"ECAT.Slave.SelectedPDOIndex", Type::Text, 0,
         module->GetPDOCollection()->GetSelectedPDOIndexText().c_str(), true},
        {L"ECAT.Slave.InitCmd.Num", Type::Int32, 1, L"", true},
    };
    for (const Expected& row : rows) {
        const HostProperty* property = item->Bag()->Find(row.key);
        // Stops the test here, because the checks that follow dereference the property.
        ASSERT_NE(nullptr, property) << row.key;
        EXPECT_EQ(row.type, property->type) << row.key;
        EXPECT_EQ(row.persist, property->persist) << row.key;
        if (row.type == Type::Text) {
            EXPECT_EQ(row.text, property->text) << row.key;
        } else {
            EXPECT_EQ(row.number, property->number) << row.key;
        }
    }
    // The row above compares this text with the collection's own answer, which two empty texts
    // would satisfy as well. This line rules that out.
    EXPECT_FALSE(item->Bag()->Find(L"ECAT.Slave.SelectedPDOIndex")->text.empty());
    EXPECT_EQ(E_POINTER, CModuleItem::SaveLogicToProperties(nullptr, module));
    EXPECT_EQ(E_POINTER, CModuleItem::SaveLogicToProperties(static_cast<IovProjectItem*>(item.Get()), nullptr));
}

TEST_F(ModuleItemPartsTest, SaveOfAModuleWithoutProfileWritesNoPdoChoiceAndNoInitCommands) {
    // A product that the profile folder does not describe can still be added to the slave; it just
    // has no PDO collection. The assertion on the collection makes sure the test really covers
    // that case.
    CModuleLogicItem* module = AddModule(kUnknownProduct, 3);
    ASSERT_NE(nullptr, module);
    ASSERT_EQ(nullptr, module->GetPDOCollection());
    HostComPtr<HostProjectItem> item = project_->Root()->AddChild(kForeignType, L"Copy");

    ASSERT_EQ(S_OK, CModuleItem::SaveLogicToProperties(static_cast<IovProjectItem*>(item.Get()), module));

    // No init command count is written either, not even a count of 0, so the list ends with the
    // module's own keys.
    EXPECT_EQ(kModuleKeys, item->Bag()->SetterKeys());
    // The type name has no source without a profile, yet its key is written with an empty text.
    EXPECT_EQ(L"", item->Bag()->Find(L"ECAT.Module.TypeName")->text);
}

TEST_F(ModuleItemPartsTest, LoadTakesTheSlotAndKeepsItWhenItCannotBeRead) {
    CModuleLogicItem* module = AddModule(kInputModule, 2);
    // Occupies slot 12 so that the last case has a highest used slot to count from: 12 + 1 = 13.
    AddModule(kOutputModule, 12);
    HostComPtr<HostProjectItem> item = project_->Root()->AddChild(kForeignType, L"Copy");
    IUnknown* const host = static_cast<IovProjectItem*>(item.Get());
    struct Case {
        const wchar_t* what;
        bool present;
        bool asText;
        ULONG value;
        std::uint16_t slot;
    };
    // The cases share one module and build on each other. The first moves it from slot 2 to 5, and
    // the next two expect that 5 to survive an absent key and a text "7". Reordering them would
    // change the expected slots.
    const Case cases[] = {
        {L"a slot", true, false, 5, 5},
        {L"no key", false, false, 0, 5},
        {L"a key of the wrong type", true, true, 7, 5},
        // One above the highest slot in use.
        {L"the slot that asks for a free one", true, false, 65535, 13},
    };
    for (const Case& c : cases) {
        // Clears what the previous case left, so that "no key" really finds none and the text case
        // does not meet an earlier number.
        item->Bag()->RemoveProperty(L"ECAT.Module.Address");
        if (c.present && c.asText) {
            item->Bag()->SetText(L"ECAT.Module.Address", std::to_wstring(c.value).c_str(), 1);
        } else if (c.present) {
            item->Bag()->SetUInt32(L"ECAT.Module.Address", c.value, 1);
        }
        // A slot that cannot be read is no error: the load still returns S_OK and the module keeps
        // the slot it had.
        EXPECT_EQ(S_OK, CModuleItem::LoadLogicFromProperties(host, module)) << c.what;
        EXPECT_EQ(c.slot, module->GetSlot()) << c.what;
    }
    EXPECT_EQ(E_POINTER, CModuleItem::LoadLogicFromProperties(nullptr, module));
    EXPECT_EQ(E_POINTER, CModuleItem::LoadLogicFromProperties(host, nullptr));
}

TEST_F(ModuleItemPartsTest, PropertyPageOkTakesNameAndSlotWritesTheInitCommandsAndTellsTheHost) {
    CModuleLogicItem* module = AddModule(kInputModule, 2);
    HostComPtr<HostProjectItem> item = AddModuleItem(slaveItem_.Get(), L"Mod2", module);
    // Both values differ from the module's present "Mod2" and slot 2, so the checks below can only
    // pass if the page's input reached the module.
    SetPageScript("set ECAT.Name text \"Inputs\"\nset ECAT.Module.Address uint32 6\n");

    ASSERT_EQ(S_OK, Query<IzrProjectItemUI>(item.Get())->ShowProperties());

    const auto& dialogs = project_->Services()->PageDialogs();
    ASSERT_EQ(1u, dialogs.size());
    ASSERT_EQ(1u, dialogs[0].pages.size());
    // Only the file name is searched for, as the page is given with more text around it than the
    // test wants to depend on.
    EXPECT_NE(std::wstring::npos, dialogs[0].pages[0].find(L"ECATModuleGeneralProperty.gd"));
    // The name has to arrive in two places, the logic module and the host's project item.
    EXPECT_EQ(std::wstring(L"Inputs"), module->GetName().c_str());
    EXPECT_EQ(L"Inputs", item->Name());
    EXPECT_EQ(6u, module->GetSlot());
    ASSERT_NE(nullptr, item->Bag()->Find(L"ECAT.Slave.InitCmd.Num"));
    EXPECT_EQ(1, item->Bag()->Find(L"ECAT.Slave.InitCmd.Num")->number);
    // ChangesWithFlags counts exact matches, so a change reported with further bits set would not
    // count. One OK must lead to exactly one such change.
    EXPECT_EQ(1u, ChangesWithFlags(0x220));
}

TEST_F(ModuleItemPartsTest, PropertyPageCancelOrWithoutModuleChangesNothing) {
    CModuleLogicItem* module = AddModule(kInputModule, 2);
    HostComPtr<HostProjectItem> item = AddModuleItem(slaveItem_.Get(), L"Mod2", module);
    // Without a module the helper leaves out the _logicItemPtr key but still binds the item, so
    // the item exists and answers calls.
    HostComPtr<HostProjectItem> unlinked = AddModuleItem(slaveItem_.Get(), L"Unlinked", nullptr);
    // The script makes the same edits as in the OK test and then declines the page, so there is
    // input that has to be thrown away.
    SetPageScript("set ECAT.Name text \"Inputs\"\nset ECAT.Module.Address uint32 6\nconfirm no\n");
    // Taken after both items are bound, so that keys set while linking and binding are part of the
    // comparison and only the page's writes could make a difference.
    const std::vector<std::wstring> keysBefore = item->Bag()->SetterKeys();

    EXPECT_EQ(S_OK, Query<IzrProjectItemUI>(item.Get())->ShowProperties());
    // The missing module is noticed before a page opens, which is why the dialog count below stays
    // at the one cancelled page.
    EXPECT_EQ(kNoLogicItem, Query<IzrProjectItemUI>(unlinked.Get())->ShowProperties());

    EXPECT_EQ(1u, project_->Services()->PageDialogs().size());
    EXPECT_EQ(std::wstring(L"Mod2"), module->GetName().c_str());
    EXPECT_EQ(L"Mod2", item->Name());
    EXPECT_EQ(2u, module->GetSlot());
    EXPECT_EQ(keysBefore, item->Bag()->SetterKeys());
    EXPECT_EQ(0u, ChangesWithFlags(0x220));
}

// The check goes to the nearest Ethernet slave above, else the nearest E-bus slave, upward only.
TEST_F(ModuleItemPartsTest, CheckOnTheTargetIsTheSlavesAbove) {
    // The tree offers each way up: Mod1 directly under the Ethernet coupler, Mod2 under an E-bus
    // terminal inside that coupler, Mod3 under an E-bus terminal with no Ethernet slave above, and
    // Mod4 directly under the master with no slave above at all.
    HostComPtr<HostProjectItem> ebusItem = slaveItem_->AddChild(kEbusSlaveType, L"Terminal");
    HostComPtr<HostProjectItem> lonelyEbus = masterItem_->AddChild(kEbusSlaveType, L"Lonely Terminal");
    CModuleLogicItem* module = AddModule(kInputModule, 1);
    HostComPtr<HostProjectItem> underEnet = AddModuleItem(slaveItem_.Get(), L"Mod1", module);
    // All these modules belong to the same logic slave and differ only in the host item they hang
    // under. The differing results therefore show that the check climbs the host's project tree.
    HostComPtr<HostProjectItem> underEbus = AddModuleItem(ebusItem.Get(), L"Mod2", AddModule(kInputModule, 2));
    HostComPtr<HostProjectItem> underLonely = AddModuleItem(lonelyEbus.Get(), L"Mod3", AddModule(kInputModule, 3));
    HostComPtr<HostProjectItem> alone = AddModuleItem(masterItem_.Get(), L"Mod4", AddModule(kInputModule, 4));
    HostComPtr<HostProjectItem> unlinked = AddModuleItem(slaveItem_.Get(), L"Unlinked", nullptr);
    TestBaseItem* const enet = TestItemOf(slaveItem_.Get());
    TestBaseItem* const ebus = TestItemOf(ebusItem.Get());
    TestBaseItem* const lonely = TestItemOf(lonelyEbus.Get());
    ASSERT_NE(nullptr, enet);
    ASSERT_NE(nullptr, ebus);
    ASSERT_NE(nullptr, lonely);
    // The two slaves answer with different codes, so each result tells which of them was asked.
    enet->verifyResult = static_cast<HRESULT>(0x80054520);
    lonely->verifyResult = E_ABORT;
    struct Case {
        HostProjectItem* item;
        bool upward;
        HRESULT result;
        size_t enetCalls;
        size_t lonelyCalls;
    };
    // The call numbers are running totals over the cases, so the order matters. After Mod1 and
    // Mod2 the coupler has been asked twice, and it stays at 2 while Mod3 adds the one call to the
    // lonely terminal. An item without a module fails with E_FAIL and asks no slave.
    const Case cases[] = {
        {underEnet.Get(), false, S_OK, 0, 0},
        {underEnet.Get(), true, static_cast<HRESULT>(0x80054520), 1, 0},
        {underEbus.Get(), true, static_cast<HRESULT>(0x80054520), 2, 0},
        {underLonely.Get(), true, E_ABORT, 2, 1},
        {alone.Get(), true, S_OK, 2, 1},
        {unlinked.Get(), false, E_FAIL, 2, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.result, Query<IqxECATOVProviderAction>(c.item)->VerifyOnTarget(c.upward, true)) << c.item->Name();
        EXPECT_EQ(c.enetCalls, enet->verifyCalls.size()) << c.item->Name();
        EXPECT_EQ(c.lonelyCalls, lonely->verifyCalls.size()) << c.item->Name();
    }
    // The terminal is Mod2's direct parent, yet it is passed over because an Ethernet slave exists
    // further up.
    EXPECT_TRUE(ebus->verifyCalls.empty());
    // The module was called with true for both arguments, but the slave records true and false:
    // the upward flag is handed on, the second one is not.
    for (const auto& call : enet->verifyCalls) {
        EXPECT_EQ(std::make_pair(true, false), call);
    }
}

TEST_F(ModuleItemPartsTest, ModuleWithoutProfileIsInvalid) {
    HostComPtr<HostProjectItem> known = AddModuleItem(slaveItem_.Get(), L"Known", AddModule(kInputModule, 1));
    HostComPtr<HostProjectItem> unknown = AddModuleItem(slaveItem_.Get(), L"Unknown", AddModule(kUnknownProduct, 2));
    HostComPtr<HostProjectItem> unlinked = AddModuleItem(slaveItem_.Get(), L"Unlinked", nullptr);
    struct Case {
        HostProjectItem* item;
        ULONG invalid;
    };
    // An item without any module counts as valid; only a module that lacks a profile is reported.
    for (const Case& c : {Case{known.Get(), 0}, Case{unknown.Get(), 1}, Case{unlinked.Get(), 0}}) {
        CqxComPtr<IovProjectCustomItemValidator> validator = Query<IovProjectCustomItemValidator>(c.item);
        // Starts at a value that no case expects, so a Validate that returned S_OK without writing
        // the state would be noticed.
        ULONG state = 7;
        EXPECT_EQ(S_OK, validator->Validate(&state)) << c.item->Name();
        EXPECT_EQ(c.invalid, state) << c.item->Name();
        // A non-null start value proves that the call writes null when there is nothing to report.
        // If it were left in place, the SysFreeString below would be given a bad pointer.
        BSTR text = reinterpret_cast<BSTR>(1);
        EXPECT_EQ(S_OK, validator->GetValidationText(&text)) << c.item->Name();
        // The text is the module's string "Unknown Device" (145).
        EXPECT_EQ(c.invalid != 0, text != nullptr) << c.item->Name();
        ::SysFreeString(text);
        EXPECT_EQ(E_POINTER, validator->Validate(nullptr));
        EXPECT_EQ(E_POINTER, validator->GetValidationText(nullptr));
    }
}

TEST_F(ModuleItemPartsTest, IconIsTheModulesInEveryStateAndHelpNamesItsPage) {
    // The image has to be registered before its icon can be looked up and compared with what the
    // item returns.
    project_->Services()->AddImage(L"ECAT_Module.png");
    const HICON moduleIcon = project_->Services()->ImageIcon(L"ECAT_Module.png");
    HostComPtr<HostProjectItem> item = AddModuleItem(slaveItem_.Get(), L"Mod1", AddModule(kInputModule, 1));
    CqxComPtr<IzrItemUI> itemUI = Query<IzrItemUI>(item.Get());
    for (ULONG state : {0u, 1u, 2u}) {
        HICON icon = nullptr;
        EXPECT_EQ(S_OK, itemUI->GetIcon(state, &icon));
        EXPECT_EQ(moduleIcon, icon);
    }
    EXPECT_EQ(E_POINTER, itemUI->GetIcon(0, nullptr));

    CqxComPtr<IzrProjectItemUI> projectItemUI = Query<IzrProjectItemUI>(item.Get());
    BSTR title = nullptr;
    BSTR description = nullptr;
    HICON icon = nullptr;
    BSTR helpFile = nullptr;
    BSTR topic = nullptr;
    // The interface takes the addresses of its five results as integers, hence the casts. The
    // returned strings belong to the caller, who frees them below.
    ASSERT_EQ(S_OK, projectItemUI->GetHelpInfo(
                        reinterpret_cast<DWORD_PTR>(&title), reinterpret_cast<DWORD_PTR>(&description),
                        reinterpret_cast<DWORD_PTR>(&icon), reinterpret_cast<DWORD_PTR>(&helpFile),
                        reinterpret_cast<DWORD_PTR>(&topic)));
    EXPECT_EQ(moduleIcon, icon);
    EXPECT_EQ(std::wstring(L"<helpdir>:paxumecat.chm"), std::wstring(helpFile));
    EXPECT_EQ(std::wstring(L"third_party_EtherCat_Module_Prop_Dialog.html"), std::wstring(topic));
    for (BSTR text : {title, description, helpFile, topic}) {
        ::SysFreeString(text);
    }
    // A zero for just one of the addresses, here the description's, is enough for the call to be
    // refused.
    EXPECT_EQ(E_POINTER, projectItemUI->GetHelpInfo(reinterpret_cast<DWORD_PTR>(&title), 0,
                                                    reinterpret_cast<DWORD_PTR>(&icon),
                                                    reinterpret_cast<DWORD_PTR>(&helpFile),
                                                    reinterpret_cast<DWORD_PTR>(&topic)));
}

TEST_F(ModuleItemPartsTest, IOVariableCollectionIsTheIdentityBlobInUtf8WithoutTerminator) {
    CModuleLogicItem* module = AddModule(kInputModule, 1);
    // The name carries one character outside ASCII, so the text's length in characters and its
    // length in UTF-8 bytes differ and a mix-up of the two shows.
    module->SetName(L"Eing\u00E4nge");
    HostComPtr<HostProjectItem> item = AddModuleItem(slaveItem_.Get(), L"Eing\u00E4nge", module);
    HostComPtr<HostProjectItem> unlinked = AddModuleItem(slaveItem_.Get(), L"Unlinked", nullptr);
    CqxComPtr<IIOVariableCollection> collection = Query<IIOVariableCollection>(item.Get());
    ASSERT_TRUE(collection);

    BSTR provider = nullptr;
    ULONG count = 0;
    BYTE* bytes = nullptr;
    ASSERT_EQ(S_OK, collection->GetIOVariableCollection(&provider, &count, &bytes));

    EXPECT_EQ(std::wstring(L"QX-Paxum for EtherCAT"), std::wstring(provider));
    const std::wstring blob = module->GetIdentityBlob().c_str();
    const std::unique_ptr<char[]> utf8 = qx::kfe::WideToUtf8(blob.c_str());
    // The name's umlaut takes two bytes.
    EXPECT_EQ(blob.size() + 1, std::strlen(utf8.get()));
    // The count leaves out a terminating zero, so the bytes must be read by count and not as a C
    // string, as the next line does.
    ASSERT_EQ(std::strlen(utf8.get()), count);
    EXPECT_EQ(std::string(utf8.get()), std::string(reinterpret_cast<const char*>(bytes), count));
    ::SysFreeString(provider);
    ::CoTaskMemFree(bytes);

    // Preset to rubbish so that the failing call has to clear all three results itself. A caller
    // may then free or test them without looking at the result first.
    provider = reinterpret_cast<BSTR>(1);
    count = 9;
    bytes = reinterpret_cast<BYTE*>(1);
    EXPECT_EQ(kNoLogicItem, Query<IIOVariableCollection>(unlinked.Get())->GetIOVariableCollection(&provider, &count,
                                                                                                  &bytes));
    EXPECT_EQ(nullptr, provider);
    EXPECT_EQ(0u, count);
    EXPECT_EQ(nullptr, bytes);
    EXPECT_EQ(E_POINTER, collection->GetIOVariableCollection(nullptr, &count, &bytes));
    EXPECT_EQ(E_POINTER, collection->GetIOVariableCollection(&provider, nullptr, &bytes));
    EXPECT_EQ(E_POINTER, collection->GetIOVariableCollection(&provider, &count, nullptr));
}

// Whichever task-allocator request fails, nothing is handed out and nothing is left behind.
TEST_F(ModuleItemPartsTest, IOVariableCollectionOutOfMemoryHandsOutNothing) {
    HostComPtr<HostProjectItem> item = AddModuleItem(slaveItem_.Get(), L"Mod1", AddModule(kInputModule, 1));
    // The item and its interface are obtained before the spy is registered, so that the refusals
    // hit only the call under test and not its preparation.
    CqxComPtr<IIOVariableCollection> collection = Query<IIOVariableCollection>(item.Get());
    qx::test::MallocSpyRegistration spy;
    qx::test::TaskAllocatorRefusals refusals(*spy);
    qx::test::RefusalLoop loop(refusals);
    while (loop.NextRound()) {
        BSTR provider = reinterpret_cast<BSTR>(1);
        ULONG count = 9;
        BYTE* bytes = reinterpret_cast<BYTE*>(1);
        const HRESULT result = loop.Run([&] { return collection->GetIOVariableCollection(&provider, &count, &bytes); });
        // In a refused round, any result already allocated has to be released and cleared again,
        // because the caller gets an error and would not free it.
        if (loop.Refused()) {
            EXPECT_EQ(E_OUTOFMEMORY, result) << loop;
            EXPECT_EQ(nullptr, provider) << loop;
            EXPECT_EQ(0u, count) << loop;
            EXPECT_EQ(nullptr, bytes) << loop;
        } else {
            // With nothing refused the call must succeed, and the caller owns both results: the
            // string goes back through SysFreeString, the bytes through CoTaskMemFree.
            EXPECT_EQ(S_OK, result);
            EXPECT_NE(0u, count);
            ::SysFreeString(provider);
            ::CoTaskMemFree(bytes);
        }
    }
    // Guards against an empty proof: if no request had ever been refused, the checks for the
    // failing case would not have run.
    EXPECT_LT(0u, loop.RefusedRounds());
}

TEST_F(ModuleItemPartsTest, ReleaseTakesTheModuleOutOfItsSlot) {
    CModuleLogicItem* module = AddModule(kInputModule, 4);
    HostComPtr<HostProjectItem> item = AddModuleItem(slaveItem_.Get(), L"Mod4", module);
    CqxComPtr<IzrProjectItemUI> itemUI = Query<IzrProjectItemUI>(item.Get());
    // The release is called on the class itself, so the raw pointer is taken from the interface.
    // itemUI must stay in scope, as it holds the reference for moduleItem.
    auto* const moduleItem = dynamic_cast<CModuleItem*>(itemUI.Get());
    ASSERT_NE(nullptr, moduleItem);

    EXPECT_EQ(S_OK, moduleItem->ReleaseLogicItem());
    // The module is gone from here on; its pointer serves only for the lookup among the live items
    // and must not be used to reach the module.
    EXPECT_FALSE(IsLive(module));
    EXPECT_FALSE(slave_->IsSlotUsed(4));
    // A second release finds nothing left to do and still succeeds, so callers need not keep track
    // of whether it has already happened.
    EXPECT_EQ(S_OK, moduleItem->ReleaseLogicItem());
}

TEST_F(ModuleItemPartsTest, ModuleItemAnswersTheItemBasesAndTheIOVariableCollection) {
    HostComPtr<HostProjectItem> item = AddModuleItem(slaveItem_.Get(), L"Mod1", AddModule(kInputModule, 1));
    // The queries go to the host item, which passes them on to the bound module item. The last row
    // is the counter-check: a module offers no dialog for new items.
    const struct {
        const IID& iid;
        HRESULT answer;
    } cases[] = {
        {__uuidof(IIOVariableCollection), S_OK},      {__uuidof(IqxECATOVProviderAction), S_OK},
        {__uuidof(IovProjectDeployItem), S_OK},       {__uuidof(IovProjectCustomItemValidator), S_OK},
        {__uuidof(IovProjectDragDrop), S_OK},         {__uuidof(IzrProjectItemUI), S_OK},
        {__uuidof(IovProjectItemNewDialog), E_NOINTERFACE},
    };
    for (const auto& c : cases) {
        CqxComPtr<IUnknown> part;
        EXPECT_EQ(c.answer, static_cast<IovProjectItem*>(item.Get())
                                ->QueryInterface(c.iid, reinterpret_cast<void**>(part.Receive())));
    }
}

TEST_F(ModuleItemPartsTest, ModuleHasNoCommandsAndNoMenuOfItsOwn) {
    HostComPtr<HostProjectItem> item = AddModuleItem(slaveItem_.Get(), L"Mod1", AddModule(kInputModule, 1));
    CqxComPtr<IzrProjectItemUI> itemUI = Query<IzrProjectItemUI>(item.Get());
    auto* const moduleItem = dynamic_cast<CModuleItem*>(itemUI.Get());
    ASSERT_NE(nullptr, moduleItem);
    const GUID onlineState = GuidOf(L"{7E71E78E-8209-4B82-9A0C-32255E9FE432}");
    // S_FALSE is a success code that here means "not handled", so the exact value is compared; a
    // mere test for success could not tell it from S_OK.
    EXPECT_EQ(S_FALSE, moduleItem->OnExecute({onlineState, 0}));
    CommandStatusRecord status{};
    status.command = {onlineState, 0};
    EXPECT_EQ(S_FALSE, moduleItem->OnQueryStatus(&status));
    // States, too, are the framework's: no routed target answers, and the host hears nothing.
    CqxComPtr<IzrCommand2> command = Query<IzrCommand2>(item.Get());
    // Starts at 9 to show that the state is set to 0 even though nobody answers for it.
    ULONG state = 9;
    EXPECT_EQ(S_FALSE, command->GetState({onlineState, 0}, &state));
    EXPECT_EQ(0u, state);
    ULONG former = 9;
    EXPECT_EQ(S_FALSE, command->SetState({onlineState, 0}, 5, &former));
    EXPECT_TRUE(project_->ProviderHost()->CommandStateChanges().empty());
    EXPECT_EQ(std::string("PaxumECAT Module"), moduleItem->GetTypeName().c_str());
}

} // namespace
} // namespace provider_test
