// The fixed answers of the item bases' host interfaces, drops, the command map with its
// states, the online-state status and the context-menu rows.

#include "BaseItemFixture.h"

#include "HostServicesObject.h"
#include "SimulatedControllerEnvironment.h"
#include "model/CMasterLogicItem.h"
#include "model/CTargetLogicItem.h"
#include "provider/ItemVariablePath.h"
#include "provider/MenuRows.h"
#include "support/TemporaryFolder.h"

#include <host/ProjectProvider.h>

#include <cstring>

namespace provider_test {

using qx::ecat::configurator::logic::CMasterLogicItem;
using qx::ecat::configurator::logic::CTargetLogicItem;
using qx::ecat::configurator::ov::CmdKeyLess;
using qx::ecat::configurator::ov::CommandKey;
using qx::ecat::configurator::ov::CommandMap;
using qx::ecat::configurator::ov::ResolveItemVariablePath;
using qx::ecat::configurator::ov::SyxCmdEntry;
using qx::ecat::configurator::ov::SyxStatusEntry;

// Both GUIDs differ only in Data1: 0x00000100 is smaller as a number, larger in byte order.
const GUID kRunCommand = GuidOf(L"{00000100-0000-0000-0000-000000000000}");
// Data1 lies in memory with its lowest byte first, so this GUID starts with byte 01 and
// kRunCommand with byte 00. A comparison by bytes puts kRunCommand first, while one by number
// would put it last.
const GUID kRangeCommand = GuidOf(L"{00000001-0000-0000-0000-000000000000}");
const GUID kOnlineCommand = GuidOf(L"{7E71E78E-8209-4B82-9A0C-32255E9FE432}");
const GUID kUnknownCommand = GuidOf(L"{2F8A0C11-5D3E-4B7A-9C60-1E2D3F4A5B6C}");

// Fills the map that the command tests read. An entry names the command, the first and last index
// it covers and its starting state, followed by the handlers: one called without an index, or one
// that receives it. Status handlers are registered apart from command handlers, under the same
// kind of key.
void TestBaseItem::RegisterCommands() {
    auto& map = CommandMap<TestBaseItem>::Instance();
    map.Register({{kRunCommand, 0}, 0, 0, 2}, {&TestBaseItem::Run, nullptr});
    // Covers the indexes 1 to 3 with state 7. Index 2 therefore reaches RunIndex as 2, while 0 and
    // 4 find no entry.
    map.Register({{kRangeCommand, 0}, 1, 3, 7}, {nullptr, &TestBaseItem::RunIndex});
    // A second entry for a registered key keeps the first.
    map.Register({{kRunCommand, 0}, 0, 0, 9}, {nullptr, &TestBaseItem::RunIndex});
    // An entry with no handler at all: executing the command succeeds and runs nothing. What
    // matters for this command is the status handler registered below.
    map.Register({{kOnlineCommand, 0}, 0, 0, 2}, SyxCmdEntry<TestBaseItem>());
    SyxStatusEntry<TestBaseItem> online;
    // Two kinds of status handler are in use: statusUpdate here for the online command, and status
    // for the range command.
    online.statusUpdate = &TestBaseItem::UpdateOnlineCommandStatus;
    map.RegisterStatus({{kOnlineCommand, 0}, 0, 0, 2}, online);
    SyxStatusEntry<TestBaseItem> read;
    read.status = &TestBaseItem::ReadStatus;
    map.RegisterStatus({{kRangeCommand, 0}, 1, 3, 7}, read);
}

namespace {

// Registers the commands while the program's static objects are initialised, before any test runs.
// The comma expression calls the function and yields true. The GUID constants above must stay
// above this line, since objects in one source file are initialised from top to bottom.
const bool kCommandsRegistered = (TestBaseItem::RegisterCommands(), true);

// Takes the length stored with the BSTR rather than searching for a NUL, so the comparisons cover
// the whole text.
ULONG ExtendedCount(BSTR text) { return text != nullptr ? ::SysStringLen(text) : 0; }

TEST(CmdKeyLessTest, OrdersByGuidBytesThenByDisjointRanges) {
    const CmdKeyLess less;
    // The GUID decides before anything else: the index 5 and the range 0 to 0 of this key play no
    // part against a key with another GUID.
    const CommandKey run{{kRunCommand, 5}, 0, 0, 0};
    const CommandKey range{{kRangeCommand, 0}, 1, 3, 0};
    EXPECT_TRUE(less(run, range));
    EXPECT_FALSE(less(range, run));
    // Within one GUID: the search key of each index in [1, 3] is neither before nor after.
    for (ULONG index = 0; index <= 4; ++index) {
        const CommandKey search = CommandKey::SearchKey({kRangeCommand, index});
        // Two keys are equal to an ordered map when neither is less than the other. That is how a
        // search for index 2 finds the entry for 1 to 3, while 0 and 4 sort to either side of it.
        const bool inside = index >= 1 && index <= 3;
        EXPECT_EQ(inside, !less(search, range) && !less(range, search)) << index;
    }
}

TEST_F(BaseItemTest, TheSevenInterfacesAnswerAsFixed) {
    CTargetLogicItem target("127.0.0.99");
    auto* master = new CMasterLogicItem(4, &target, L"Master");
    HostComPtr<HostProjectItem> item = AddItem(project_->Root(), L"Master", master);
    // An item without a logic item, to compare with the one that has a master behind it.
    HostComPtr<HostProjectItem> bare = AddItem(project_->Root(), L"Bare", nullptr);

    ULONG count = 0;
    BSTR* names = nullptr;
    auto namespaces = Query<IovVariableNamespaceItemUI>(item.Get());
    // The caller owns what comes back: each string is released with SysFreeString and then the
    // array with CoTaskMemFree.
    ASSERT_EQ(S_OK, namespaces->GetVariableNamespaces(&count, &names));
    ASSERT_EQ(2u, count);
    EXPECT_STREQ(L"qx.variable.Memory", names[0]);
    EXPECT_STREQ(L"qx.variable.Alias", names[1]);
    ::SysFreeString(names[0]);
    ::SysFreeString(names[1]);
    ::CoTaskMemFree(names);
    EXPECT_EQ(S_OK, namespaces->VariableNamespaceMethod5());
    EXPECT_EQ(S_OK, namespaces->VariableNamespaceMethod6());
    CqxComPtr<IovProjectPropertyBag> bag;
    // A null item is refused; a real one hands out the property bag of that very item, as the
    // pointer comparison shows.
    EXPECT_EQ(E_POINTER, namespaces->ForwardVariableNamespaceCall(nullptr, bag.Receive()));
    EXPECT_EQ(S_OK, namespaces->ForwardVariableNamespaceCall(static_cast<IovProjectItem*>(item.Get()), bag.Receive()));
    EXPECT_EQ(static_cast<IovProjectPropertyBag*>(item->Bag()), bag.Get());

    // Texts from the device logic item; null (written) without one.
    struct TextCase {
        HostProjectItem* item;
        const wchar_t* extended;
        const wchar_t* key;
    };
    for (const TextCase& c : {TextCase{item.Get(), L"ID:4", L"4"}, TextCase{bare.Get(), nullptr, nullptr}}) {
        // A start value that is not null, so that the null expected for the bare item has to be
        // written by the call. Freeing a null BSTR afterwards does nothing.
        BSTR text = reinterpret_cast<BSTR>(0x1);
        EXPECT_EQ(S_OK, Query<IovProjectExtendedName>(c.item)->GetExtendedName(&text));
        EXPECT_EQ(c.extended == nullptr, text == nullptr);
        if (c.extended != nullptr) {
            EXPECT_EQ(std::wstring(c.extended), std::wstring(text, ExtendedCount(text)));
        }
        ::SysFreeString(text);
        text = reinterpret_cast<BSTR>(0x1);
        EXPECT_EQ(S_OK, Query<IovAssemblyDeploymentSupport>(c.item)->GetDeploymentKeyText(&text));
        EXPECT_EQ(c.key == nullptr, text == nullptr);
        if (c.key != nullptr) {
            EXPECT_EQ(std::wstring(c.key), std::wstring(text, ExtendedCount(text)));
        }
        ::SysFreeString(text);
    }
    EXPECT_EQ(E_POINTER, Query<IovProjectExtendedName>(item.Get())->GetExtendedName(nullptr));
    EXPECT_EQ(E_POINTER, Query<IovAssemblyDeploymentSupport>(item.Get())->GetDeploymentKeyText(nullptr));

    auto deploy = Query<IovProjectDeployItem>(item.Get());
    // GetDeployKind succeeds without touching its output, so 77 survives it. GetDeployValue then
    // replaces it with 3.
    ULONG value = 77;
    EXPECT_EQ(S_OK, deploy->GetDeployKind(&value));
    EXPECT_EQ(77u, value);
    EXPECT_EQ(S_OK, deploy->GetDeployValue(&value));
    EXPECT_EQ(3u, value);
    // This method answers a null output with E_INVALIDARG, while the other methods in this test
    // that are given one answer E_POINTER.
    EXPECT_EQ(E_INVALIDARG, deploy->GetDeployValue(nullptr));
    value = 0;
    EXPECT_EQ(S_OK, Query<IRKBSupport>(item.Get())->IsRKBSupported(&value));
    EXPECT_EQ(1u, value);
    auto validator = Query<IovProjectCustomItemValidator>(item.Get());
    // Starts at 5 so that the 0 has to come from the call.
    value = 5;
    EXPECT_EQ(S_OK, validator->Validate(&value));
    EXPECT_EQ(0u, value);
    EXPECT_EQ(E_POINTER, validator->Validate(nullptr));

    auto itemUI = Query<IzrProjectItemUI>(item.Get());
    EXPECT_EQ(S_OK, itemUI->CanCapability4());
    EXPECT_EQ(S_OK, itemUI->ProjectItemMethod10());
    EXPECT_EQ(S_OK, itemUI->CanDelete());

    // DragDropMethod6 is the exception in this group: it answers S_OK where the others answer
    // S_FALSE.
    auto drop = Query<IovProjectDragDrop>(item.Get());
    EXPECT_EQ(S_FALSE, drop->DragDropMethod4(0, 0, 0, 0));
    EXPECT_EQ(S_FALSE, drop->DragDropMethod5(0, 0, 0, 0));
    EXPECT_EQ(S_OK, drop->DragDropMethod6(0, 0, 0));
    EXPECT_EQ(S_FALSE, drop->DragDropMethod7(0, 0, 0));
    EXPECT_EQ(S_FALSE, drop->DragDropMethod8(0, 0, 0));
    EXPECT_EQ(S_FALSE, drop->DragDropMethod9(0, 0, 0));
    EXPECT_EQ(S_FALSE, drop->DragDropMethod10());
}

TEST_F(BaseItemTest, GetProjectItemOfChecksItsOutAndTheObject) {
    HostComPtr<HostProjectItem> item = AddItem(project_->Root(), L"Item", nullptr);
    IUnknown* object = static_cast<IovProjectItem*>(item.Get());
    using qx::ecat::configurator::ov::CBaseItem;
    CqxComPtr<IovProjectItem> host;
    // The object and the output are checked separately and with different codes: E_POINTER for a
    // null object, E_INVALIDARG for a null output.
    EXPECT_EQ(E_POINTER, CBaseItem::GetProjectItemOf(nullptr, host.Receive()));
    EXPECT_EQ(E_INVALIDARG, CBaseItem::GetProjectItemOf(object, nullptr));
    ASSERT_EQ(S_OK, CBaseItem::GetProjectItemOf(object, host.Receive()));
    EXPECT_EQ(static_cast<IovProjectItem*>(item.Get()), host.Get());
    // The output must hold null on entry, because writing over a pointer already there could lose
    // a reference. held is a plain copy that owns no reference, so it needs no release.
    IovProjectItem* held = host.Get();
    EXPECT_EQ(E_INVALIDARG, CBaseItem::GetProjectItemOf(object, &held));
    IovProjectItem* none = nullptr;
    // The services object is a valid COM object but not a project item, so the query for the item
    // interface fails and the output stays null.
    EXPECT_EQ(E_NOINTERFACE, CBaseItem::GetProjectItemOf(static_cast<IovHostServices*>(project_->Services()), &none));
    EXPECT_EQ(nullptr, none);
}

TEST_F(BaseItemTest, DropsOverTheFlagTable) {
    HostComPtr<HostProjectItem> item = AddItem(project_->Root(), L"Item", nullptr);
    auto drop = Query<IovProjectDragDrop>(item.Get());
    // Flags 0, 1, 4 and 5 write the effect 4. Flags 8 and 0x10 leave the effect alone, and so do 2
    // and 3, where the bit for the drop itself is set but no handler opens.
    struct Case {
        ULONG flags;
        ULONG effect;
    };
    // 2 is the drop itself; the stand-in host opens no drop handler, which does nothing.
    for (const Case& c : {Case{0, 4}, Case{1, 4}, Case{4, 4}, Case{5, 4}, Case{8, 99}, Case{0x10, 99}, Case{2, 99},
                          Case{3, 99}}) {
        // Reset to 99 for each case, a number no case writes, so an untouched effect can be told
        // from a written one.
        ULONG effect = 99;
        EXPECT_EQ(S_OK, drop->OnDrop(1, 2, 3, 0, c.flags, &effect)) << c.flags;
        EXPECT_EQ(c.effect, effect) << c.flags;
    }
    EXPECT_EQ(E_POINTER, drop->OnDrop(1, 2, 3, 0, 0, nullptr));
}

TEST_F(BaseItemTest, TheDropItselfRunsTheHandlerWithTheItemsVariablePathAndTheDropArguments) {
    // Puts a handler script in place, which makes the drop reach a program run; without it the
    // same flags do nothing.
    const paxum::test::TemporaryFolder handlers;
    handlers.Write(L"ECATItemDropHandler.gd", "# the host's drop handler\n");
    project_->Services()->SetScriptFolder(handlers.Path());
    const HostComPtr<HostProjectItem> target = project_->Root()->AddChild(kTargetTypes[0], L"Rack");
    // The alias differs from the item's name "Rack", so a path starting with "rack7" proves that
    // the alias was used.
    target->Bag()->SetText(L"alias.name", L"rack7", 1);
    HostComPtr<HostProjectItem> item = AddItem(target.Get(), L"Drop Item", nullptr);

    ULONG effect = 99;
    ASSERT_EQ(S_OK, Query<IovProjectDragDrop>(item.Get())->OnDrop(1, 2, 3, 0, 2, &effect));
    // A drop that was handled reports the effect 1 in place of the 99.
    EXPECT_EQ(1u, effect);
    const auto& runs = project_->Services()->ProgramRuns();
    ASSERT_EQ(1u, runs.size());
    const HostProgramRun& run = runs[0];
    // The whole map is compared, so a number input too many fails the test just as a wrong value
    // does.
    const std::map<ULONG, LONG> numbers{{8, 2}, {9, 1}, {10, 3}};
    EXPECT_EQ(numbers, run.numberInputs);
    // Looks before reading, because at() would throw if the input were absent. The substitute text
    // then fails the prefix check with a readable message.
    const std::wstring path = run.textInputs.count(11) != 0 ? run.textInputs.at(11) : L"<none>";
    // A find result of 0 means that the path begins with this text, not merely that it contains
    // it.
    EXPECT_EQ(0u, path.find(L"qx.var.io://rack7/")) << std::string(path.begin(), path.end());
    // The handler must receive exactly the path that the resolver gives for the same item and
    // prefix.
    EXPECT_EQ(ResolveItemVariablePath(static_cast<IzrProviderSite*>(project_.Get()), item.Get(), L"qx.var.io").c_str(),
              path);
    // Just the presence of input 7 is checked, not its text.
    EXPECT_EQ(1u, run.textInputs.count(7));
}

TEST_F(BaseItemTest, ChildrenOfATypeAreCheckedEachAndAFailureCounts) {
    HostComPtr<HostProjectItem> parent = AddItem(project_->Root(), L"Parent", nullptr);
    TestBaseItem* object = ObjectOf(parent.Get());
    // A null type is refused, while an item with no children succeeds, as there is nothing that
    // could fail.
    EXPECT_EQ(E_POINTER, object->PropagateActionToChildren(nullptr));
    EXPECT_EQ(S_OK, object->PropagateActionToChildren(&kTestItemType));

    std::vector<HostComPtr<HostProjectItem>> children;
    for (const wchar_t* name : {L"A", L"B", L"C"}) {
        children.push_back(AddItem(parent.Get(), name, nullptr));
    }
    // A child of another type. The call below is given kTestItemType, so this child is not among
    // those it is meant for.
    parent->AddChild(kForeignType, L"Foreign");
    // The first child is the one that fails. The loop below finds one call on each of the three,
    // which shows that a failure does not end the walk over the children.
    ObjectOf(children[0].Get())->verifyResult = E_FAIL;
    // The caller gets one fixed code for a failure among the children, not the E_FAIL that the
    // child returned.
    EXPECT_EQ(static_cast<HRESULT>(0x80054484), object->PropagateActionToChildren(&kTestItemType));
    for (const auto& child : children) {
        const auto& calls = ObjectOf(child.Get())->verifyCalls;
        ASSERT_EQ(1u, calls.size());
        EXPECT_TRUE(calls[0].first);
        EXPECT_FALSE(calls[0].second);
    }
    // S_FALSE is a success code in COM, so it does not count as a failure and the overall answer
    // is S_OK.
    ObjectOf(children[0].Get())->verifyResult = S_FALSE;
    EXPECT_EQ(S_OK, object->PropagateActionToChildren(&kTestItemType));
}

TEST_F(BaseItemTest, RefreshTellsTheHostWithItsFlags) {
    HostComPtr<HostProjectItem> item = AddItem(project_->Root(), L"Item", nullptr);
    auto action = Query<qx::ecat::configurator::ov::IqxECATOVProviderAction>(item.Get());
    ASSERT_EQ(S_OK, action->Refresh());
    // Flags given directly reach the host unchanged, as 0x220, whereas Refresh sends 0x224, which
    // has the bit 0x4 in addition.
    ASSERT_EQ(S_OK, ObjectOf(item.Get())->NotifyHostItemChanged(0x220));
    const auto& changes = project_->ProviderHost()->ItemChanges();
    ASSERT_EQ(2u, changes.size());
    EXPECT_TRUE(::IsEqualGUID(item->Id(), changes[0].itemId));
    EXPECT_TRUE(::IsEqualGUID(kTestItemType, changes[0].itemType));
    EXPECT_EQ(0x224u, changes[0].flags);
    EXPECT_EQ(0x220u, changes[1].flags);
}

TEST_F(BaseItemTest, CommandsOfTheMapRunAndTheRestGoesOn) {
    ASSERT_TRUE(kCommandsRegistered);
    HostComPtr<HostProjectItem> item = AddItem(project_->Root(), L"Item", nullptr);
    TestBaseItem* object = ObjectOf(item.Get());
    auto command = Query<IzrCommand2>(item.Get());
    struct Case {
        CzrCommandId id;
        HRESULT result;
        ULONG ran;
    };
    // Marks the cases in which no handler may run. It has to differ from 0xFFFFFFFF, which is the
    // expected record of a run without an index.
    const ULONG kNone = 0xFFFFFFFE;
    // The result and the handler are separate matters: the online command answers S_OK though
    // nothing runs, while an index outside its range or an unknown GUID answers S_FALSE.
    const Case cases[] = {
        {{kRunCommand, 0}, S_OK, 0xFFFFFFFF},  {{kRunCommand, 1}, S_FALSE, kNone},
        {{kRangeCommand, 0}, S_FALSE, kNone},  {{kRangeCommand, 2}, S_OK, 2},
        {{kRangeCommand, 3}, S_OK, 3},         {{kRangeCommand, 4}, S_FALSE, kNone},
        {{kOnlineCommand, 0}, S_OK, kNone},    {{kUnknownCommand, 0}, S_FALSE, kNone},
    };
    for (const Case& c : cases) {
        // The same item serves all cases, so the record of earlier runs is cleared first.
        object->runs.clear();
        EXPECT_EQ(c.result, command->Execute(c.id)) << c.id.index;
        if (c.ran == kNone) {
            EXPECT_TRUE(object->runs.empty());
        } else {
            ASSERT_EQ(1u, object->runs.size());
            EXPECT_EQ(c.ran, object->runs[0]);
        }
    }

    // Status: the item's handler answers, so the framework says S_FALSE to the host.
    CommandStatusRecord status{};
    // Index 2 lies in the range 1 to 3, so the status handler is called and its flag 0x100
    // appears. Index 5 further down has no entry and leaves the flags at 0. As both answer
    // S_FALSE, the flags alone tell the two apart.
    status.command = {kRangeCommand, 2};
    EXPECT_EQ(S_FALSE, command->QueryStatus(&status));
    EXPECT_EQ(0x100u, status.flags);
    status = CommandStatusRecord{};
    status.command = {kRangeCommand, 5};
    EXPECT_EQ(S_FALSE, command->QueryStatus(&status));
    EXPECT_EQ(0u, status.flags);
}

TEST_F(BaseItemTest, CommandStatesStartFromTheMapAndChangesReachTheHost) {
    HostComPtr<HostProjectItem> item = AddItem(project_->Root(), L"Item", nullptr);
    auto command = Query<IzrCommand2>(item.Get());
    ULONG state = 0;
    // The state 2 comes from the first registration of this command; the duplicate with 9 was
    // dropped.
    EXPECT_EQ(S_OK, command->GetState({kRunCommand, 0}, &state));
    EXPECT_EQ(2u, state);
    // The index takes no part in the states.
    EXPECT_EQ(S_OK, command->GetState({kRangeCommand, 9}, &state));
    EXPECT_EQ(7u, state);
    // Receives the state before the change, here the 2 from the map.
    ULONG old = 0;
    EXPECT_EQ(S_OK, command->SetState({kRunCommand, 0}, 5, &old));
    EXPECT_EQ(2u, old);
    EXPECT_EQ(S_OK, command->GetState({kRunCommand, 0}, &state));
    EXPECT_EQ(5u, state);
    // A reference to the host's own list, so the final check of this test sees later entries too.
    // Setting one state must add one entry, and reading states must add none.
    const auto& changes = project_->ProviderHost()->CommandStateChanges();
    ASSERT_EQ(1u, changes.size());
    EXPECT_TRUE(::IsEqualGUID(item->Id(), changes[0].itemId));
    EXPECT_TRUE(::IsEqualGUID(kRunCommand, changes[0].command.group));
    EXPECT_EQ(5u, changes[0].state);

    // A command the class does not have falls to the framework: no target answers.
    state = 9;
    EXPECT_EQ(S_FALSE, command->GetState({kUnknownCommand, 0}, &state));
    EXPECT_EQ(0u, state);
    EXPECT_EQ(1u, changes.size());
}

// An item object of the host's that makes its item a target item, reachable or not.
class FakeTarget final : public IovTargetItem {
public:
    // The result given here is what Method5 returns, which lets a test choose whether the target
    // counts as reachable.
    explicit FakeTarget(HRESULT reachable) : reachable_(reachable) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) noexcept override {
        if (out == nullptr) {
            return E_POINTER;
        }
        *out = nullptr;
        // Answers for IUnknown and the target interface alone, and adds a reference for each
        // pointer it hands out, as COM requires.
        if (::IsEqualIID(iid, IID_IUnknown) || ::IsEqualIID(iid, __uuidof(IovTargetItem))) {
            *out = static_cast<IovTargetItem*>(this);
            AddRef();
            return S_OK;
        }
        return E_NOINTERFACE;
    }
    // Counts but does not delete at 0, since the tests create these objects on the stack. They
    // must outlive the items that refer to them.
    ULONG STDMETHODCALLTYPE AddRef() noexcept override { return ++count_; }
    ULONG STDMETHODCALLTYPE Release() noexcept override { return --count_; }
    HRESULT STDMETHODCALLTYPE Method3() noexcept override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Method4(IUnknown** link) noexcept override {
        *link = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Method5() noexcept override { return reachable_; }
    HRESULT STDMETHODCALLTYPE GetTargetObject(ULONG, IovTargetItemObject** object) noexcept override {
        *object = nullptr;
        return E_NOTIMPL;
    }

private:
    HRESULT reachable_;
    ULONG count_ = 1;
};

// Adds simulated controllers to the item fixture, so that the online status has servers to ask.
class OnlineStatusTest : public BaseItemTest {
protected:
    void SetUp() override {
        BaseItemTest::SetUp();
        controllers_.Set();
    }
    // The base is torn down first, so the controllers are still set while the project goes away.
    void TearDown() override {
        BaseItemTest::TearDown();
        controllers_.Unset();
    }
    SimulatedControllerEnvironment controllers_;
};

TEST_F(OnlineStatusTest, EnabledOnlyWhenTheTargetAnswersAndFindsTheDevice) {
    FakeTarget reachable(S_OK);
    FakeTarget unreachable(E_FAIL);
    struct Case {
        const char* what;
        IovTargetItem* targetObject;  // null: the stand-in host's own target item
        const char* address;
        const wchar_t* masterName;
        bool linked;
        bool enabled;
    };
    // The first row meets all the conditions, and each row after it breaks one of them: the
    // master's name, the address, the logic item, the reachable target or the target object. A row
    // that came out enabled would therefore name the condition that is not being checked.
    const Case cases[] = {
        {"found on a reachable target", &reachable, "127.0.0.2", L"EtherCAT Master", true, true},
        {"another name", &reachable, "127.0.0.2", L"Elsewhere", true, false},
        {"no server", &reachable, "127.0.0.99", L"EtherCAT Master", true, false},
        {"no logic item", &reachable, "127.0.0.2", L"EtherCAT Master", false, false},
        {"target not reachable", &unreachable, "127.0.0.2", L"EtherCAT Master", true, false},
        {"the host's target item", nullptr, "127.0.0.2", L"EtherCAT Master", true, false},
    };
    for (const Case& c : cases) {
        // A fake target object needs an item of a foreign type to sit on; otherwise the host
        // creates an item of a real target type, with its own object.
        HostComPtr<HostProjectItem> target = c.targetObject != nullptr
                                                 ? project_->Root()->AddChild(kForeignType, L"Target")
                                                 : project_->Root()->AddChild(kTargetTypes[0], L"Target");
        if (c.targetObject != nullptr) {
            ASSERT_EQ(S_OK, target->SetItemObject(c.targetObject));
        }
        // The master logic item below keeps working with this object, so it is declared before the
        // item and lives until the end of the loop body.
        CTargetLogicItem targetLogic(c.address);
        auto* master = new CMasterLogicItem(0, &targetLogic, c.masterName);
        HostComPtr<HostProjectItem> item = AddItem(target.Get(), L"Master", c.linked ? master : nullptr);
        // Runs with the enabled bit 0x2 both clear and set beforehand, because the handler must
        // set it or clear it and not just leave it. The bit 0x40 has to come through either way:
        // an enabled command ends at 0x42 and a disabled one at 0x40, whichever value it started
        // from.
        for (ULONG before : {0u, 0x2u}) {
            CommandStatusRecord status{};
            status.command = {kOnlineCommand, 0};
            status.flags = before | 0x40;
            EXPECT_EQ(S_FALSE, Query<IzrCommand2>(item.Get())->QueryStatus(&status)) << c.what;
            EXPECT_EQ(c.enabled ? 0x42u : 0x40u, status.flags) << c.what;
        }
        // Detaches the target and releases what hangs on it while targetLogic still exists. The
        // next case then starts from a root without this target.
        project_->Root()->RemoveChild(target.Get(), 0);
        project_->ReleaseDetachedObjects();
    }
}

// Records the rows a menu is built with.
class RecordingMenuTarget final : public IzrMenuTarget {
public:
    // The menu code gets no other interface from this object; it is used just through AddItem.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** out) noexcept override {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    // No counting is needed, as the test holds the object on its stack for the whole time it is
    // used.
    ULONG STDMETHODCALLTYPE AddRef() noexcept override { return 1; }
    ULONG STDMETHODCALLTYPE Release() noexcept override { return 1; }
    HRESULT STDMETHODCALLTYPE AddItem(const CzrMenuItemDescriptor* item) noexcept override {
        // The row is copied by value, and the two text pointers in the copy are cleared, because
        // the target does not own those texts and must not read them later.
        rows.push_back(*item);
        rows.back().text = nullptr;
        rows.back().secondText = nullptr;
        return S_OK;
    }
    std::vector<CzrMenuItemDescriptor> rows;
};

TEST_F(BaseItemTest, MenuRowsNestInSubmenusWithTheirOwnPositions) {
    HostComPtr<HostProjectItem> item = AddItem(project_->Root(), L"Item", nullptr);
    RecordingMenuTarget target;
    // Holds the GUID of the submenu from each of the two builds, for the comparison at the end.
    GUID submenus[2]{};
    for (GUID& submenu : submenus) {
        target.rows.clear();
        // Shared with MenuRows, which advances it for rows on the top level. Submenu, separator
        // and last command take 0, 1 and 2, so it ends at 3; the two commands inside the submenu
        // do not move it.
        ULONG position = 0;
        qx::ecat::configurator::ov::MenuRows rows(0, &target, &position, provider_.Get());
        rows.OpenSubmenu(113, 0, 0);
        rows.AddCommand(kRunCommand, 120, 0, 0);
        rows.AddCommand(kRangeCommand, 121, 0, 0);
        rows.CloseSubmenu();
        rows.AddSeparator(3, 3999);
        rows.AddCommand(kOnlineCommand, 153, 3, 4000);
        ASSERT_EQ(5u, target.rows.size());
        EXPECT_EQ(3u, position);
        const auto& menu = target.rows[0];
        // The submenu row's own command GUID identifies the submenu, and the rows inside name it
        // as their parent. Writing through the reference also stores it in the array.
        submenu = menu.command.group;
        EXPECT_EQ(2u, menu.kind);
        struct Expected {
            ULONG kind;
            bool inSubmenu;
            ULONG position;
        };
        // Inside the submenu the positions start again at 0, and after it the outer count goes on
        // at 1, as if the submenu had been a single row.
        const Expected expected[] = {{2, false, 0}, {0, true, 0}, {0, true, 1}, {1, false, 1}, {0, false, 2}};
        for (std::size_t i = 0; i < 5; ++i) {
            const auto& row = target.rows[i];
            EXPECT_EQ(expected[i].kind, row.kind) << i;
            EXPECT_EQ(expected[i].position, row.position) << i;
            // Just the two rows inside the submenu may have it as their parent, which also shows
            // that CloseSubmenu took effect for the rows added after it.
            EXPECT_EQ(expected[i].inSubmenu, ::IsEqualGUID(submenu, row.parent.group)) << i;
            // The position flag in the mask is set for rows inside the submenu and clear for those
            // on the top level, although the position field is filled in for both.
            EXPECT_EQ(expected[i].inSubmenu, (row.mask & CzrMenuItemDescriptor::kHasPosition) != 0) << i;
        }
        EXPECT_TRUE(::IsEqualGUID(kOnlineCommand, target.rows[4].command.group));
        EXPECT_EQ(4000u, target.rows[4].order);
    }
    EXPECT_FALSE(::IsEqualGUID(submenus[0], submenus[1])) << "a new submenu GUID on every build";
}

} // namespace
} // namespace provider_test
