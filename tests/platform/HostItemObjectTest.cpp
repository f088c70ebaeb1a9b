// The stand-in host with item objects of the module's own framework: how it binds them, builds
// their context menus, asks for command status and runs commands, and what its target items
// answer them.

#include "HostItemCommands.h"
#include "HostIOVariableService.h"
#include "HostItemPath.h"
#include "HostTargetLink.h"
#include "framework/AddMenuEntry.h"
#include "framework/ProjectKitFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using projectkit::kFolderType;
using projectkit::kTargetType;

// An id is a GUID group and an index, and these four differ by group alone. kUtilities plays two
// parts: it is the submenu row's own id and the parent id of the row inside it.
constexpr CzrCommandId kImport = {{0xB669C40C, 0x240F, 0x46DE, {0x9E, 0x7B, 0x18, 0xE7, 0x76, 0xBC, 0x14, 0xD7}}, 0};
constexpr CzrCommandId kOnline = {{0x7E71E78E, 0x8209, 0x4B82, {0x9A, 0x0C, 0x32, 0x25, 0x5E, 0x9F, 0xE4, 0x32}}, 0};
constexpr CzrCommandId kUtilities = {{0x11111111, 0x2222, 0x3333, {0x44, 0x44, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55}}, 0};
constexpr CzrCommandId kRevert = {{0x9CF44FAE, 0x99F8, 0x4082, {0x95, 0x4A, 0xEF, 0x9C, 0x9A, 0xC5, 0x19, 0x17}}, 0};

// What the test's items answer and what they were asked.
struct Script {
    // Read at the moment an item binds, so a test changes it before the AddChild it is meant to
    // affect; items already bound keep their outcome.
    HRESULT bindResult = S_OK;
    // Names in the order the items were asked to bind, including those that went on to refuse.
    std::vector<std::wstring> bound;
    std::vector<CzrCommandId> executed;
};
// Items are created through the provider, which hands them no fixture, so they reach the test's
// script through this pointer. They use it without a null check, so it must be set before the
// first item is added.
Script* script = nullptr;

// An item with a context menu of a command, a separator and a submenu, that runs kImport,
// disables kOnline and binds as the script says.
class CommandItem : public projectkit::TestItem {
public:
    QX_BEGIN_INTERFACE_MAP(CommandItem, IzrProjectItemUI)
    QX_INTERFACE_ENTRY_CHAIN(projectkit::TestItem)
    QX_END_INTERFACE_MAP()

    HRESULT STDMETHODCALLTYPE BindToHost() noexcept override {
        // Asking for the name here proves that the host item can already be reached during
        // binding. The item owns the returned string and frees it after copying.
        BSTR name = nullptr;
        GetName(&name);
        script->bound.emplace_back(name != nullptr ? name : L"");
        SysFreeString(name);
        return script->bindResult;
    }

    // The top-level rows take positions 0, 1 and 2, and the last one 3. The row under kUtilities
    // is counted within its submenu and gets 0, so it leaves no gap in the outer numbering.
    HRESULT BuildItems(ULONG flags, IzrMenuTarget* target, ULONG* position) override {
        Add(flags, target, position, kImport, {}, CzrMenuEntry::kCommand, L"Import Device Profiles...");
        Add(flags, target, position, {}, {}, CzrMenuEntry::kSeparator, L"");
        Add(flags, target, position, kUtilities, {}, CzrMenuEntry::kSubmenu, L"Utilities");
        Add(flags, target, position, kRevert, kUtilities, CzrMenuEntry::kCommand, L"Revert to Scan mode");
        Add(flags, target, position, kOnline, {}, CzrMenuEntry::kCommand, L"Online Master State...");
        return S_OK;
    }

    HRESULT OnExecute(CzrCommandId command) override {
        // S_FALSE says the command is not handled here, and it reaches the caller of
        // ExecuteItemCommand unchanged. Nothing is recorded in that case.
        if (!HostSameCommand(command, kImport)) {
            return S_FALSE;
        }
        script->executed.push_back(command);
        return S_OK;
    }

    HRESULT OnQueryStatus(CommandStatusRecord* status) override {
        if (!HostSameCommand(status->command, kOnline)) {
            return S_FALSE;
        }
        // Clears one bit and leaves the other flags as they came. The caller has set the enabled
        // bit beforehand, so commands this method declines stay enabled.
        status->flags &= ~CommandStatusRecord::kEnabled;
        return S_OK;
    }

protected:
    CommandItem() = default;
    ~CommandItem() override = default;

private:
    static void Add(ULONG flags, IzrMenuTarget* target, ULONG* position, const CzrCommandId& command,
                    const CzrCommandId& parent, ULONG kind, const wchar_t* text) {
        // The row lives only until Add returns, so the target has to take what it keeps during the
        // call.
        CzrMenuEntry row;
        row.command = command;
        row.parent = parent;
        row.kind = kind;
        row.text = text;
        row.group = kind == CzrMenuEntry::kCommand ? 3 : 0;
        row.order = 4000;
        CzrMenuEntry* handed = &row;
        AddMenuEntry(flags, &handed, target, position, nullptr);
    }
};

class CommandProvider : public CzrProvider {
public:
    QX_BEGIN_INTERFACE_MAP(CommandProvider, IzrProvider)
    QX_INTERFACE_ENTRY_CHAIN(CzrProvider)
    QX_END_INTERFACE_MAP()

    HRESULT CreateItemUI(const QXIM* item, IUnknown* outer, IUnknown** out) override {
        // Has no check of the item's type, so a test that expects no item object relies on the
        // host not offering that item at all.
        return projectkit::CreateBoundItem<CommandItem>(this, item, outer, out);
    }

protected:
    // Protected, so an instance is made through a derived class such as
    // CQXComObject<CommandProvider>, as SetUp does.
    CommandProvider() = default;
    ~CommandProvider() override = default;
};

class HostItemObjectTest : public ::testing::Test {
protected:
    // The script comes first because items bind as soon as they are added. Attach takes over the
    // reference that CreateInstanceAddRef returned, and the provider is registered before the
    // project connects to it.
    void SetUp() override {
        script = &script_;
        CQXComObject<CommandProvider>* provider = nullptr;
        ASSERT_EQ(S_OK, CQXComObject<CommandProvider>::CreateInstanceAddRef(&provider));
        provider_.Attach(provider);
        provider_->Register();
        ASSERT_EQ(S_OK, project_->ConnectProvider(static_cast<IzrProvider*>(provider_.Get())));
    }

    // The project goes before the provider that made its items, and script is cleared only after
    // both, since items use it unchecked. The count comes last so that it sees everything
    // released.
    void TearDown() override {
        project_->Close();
        project_.Reset();
        provider_.Reset();
        script = nullptr;
        EXPECT_EQ(0, HostLiveObjectCount()) << "kit objects left behind";
    }

    Script script_;
    HostComPtr<HostProject> project_ = HostProject::Create();
    CqxComPtr<CQXComObject<CommandProvider>> provider_;
};

TEST_F(HostItemObjectTest, AnItemObjectIsBoundOnceItStandsForItsItemAndDroppedWhenItRefuses) {
    HostComPtr<HostProjectItem> bound = project_->Root()->AddChild(kFolderType, L"Master");
    ASSERT_EQ((std::vector<std::wstring>{L"Master"}), script_.bound) << "bound with its host item found";
    EXPECT_NE(nullptr, bound->ItemObject());
    EXPECT_EQ(S_OK, bound->BindFailure());

    // Affects only the next item. Its name is still recorded, giving two entries, but it ends up
    // with no item object and keeps the exact code it refused with.
    script_.bindResult = E_ACCESSDENIED;
    HostComPtr<HostProjectItem> refused = project_->Root()->AddChild(kFolderType, L"Refused");
    EXPECT_EQ(2u, script_.bound.size());
    EXPECT_EQ(nullptr, refused->ItemObject());
    EXPECT_EQ(E_ACCESSDENIED, refused->BindFailure());
    project_->ReleaseDetachedObjects();
}

TEST_F(HostItemObjectTest, TheHostsIOVariableItemsAreNeverOfferedToTheProvider) {
    HostComPtr<HostProjectItem> slave = project_->Root()->AddChild(kFolderType, L"Slave");
    HostComPtr<HostProjectItem> variable = slave->AddChild(kHostIOVariableType, L"Inputs-Status");
    EXPECT_EQ((std::vector<std::wstring>{L"Slave"}), script_.bound);
    EXPECT_EQ(nullptr, variable->ItemObject());
    // S_OK here sets an item that was never offered apart from one whose object refused to bind,
    // although neither has an item object.
    EXPECT_EQ(S_OK, variable->BindFailure());
}

TEST_F(HostItemObjectTest, TheMenuTargetKeepsTheRowsAndTheirCommandsRunByTheirIds) {
    HostComPtr<HostProjectItem> item = project_->Root()->AddChild(kFolderType, L"Master");
    std::vector<HostMenuRow> rows;
    ASSERT_EQ(S_OK, BuildItemMenu(*item.Get(), rows));
    ASSERT_EQ(5u, rows.size());
    const struct {
        const wchar_t* text;
        ULONG kind;
        CzrCommandId command;
        CzrCommandId parent;
        ULONG position;
        ULONG group;
    } expected[] = {
        {L"Import Device Profiles...", 0, kImport, {}, 0, 3},
        {L"", 1, {}, {}, 1, 0},
        {L"Utilities", 2, kUtilities, {}, 2, 0},
        {L"Revert to Scan mode", 0, kRevert, kUtilities, 0, 3},
        {L"Online Master State...", 0, kOnline, {}, 3, 3},
    };
    // The ASSERT on five rows above keeps this index inside the expected table.
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(expected[i].text, rows[i].text) << i;
        EXPECT_EQ(expected[i].kind, rows[i].kind) << i;
        EXPECT_TRUE(HostSameCommand(expected[i].command, rows[i].command)) << i;
        EXPECT_TRUE(HostSameCommand(expected[i].parent, rows[i].parent)) << i;
        EXPECT_EQ(expected[i].position, rows[i].position) << i;
        EXPECT_EQ(expected[i].group, rows[i].group) << i;
        EXPECT_FALSE(rows[i].hasIcon) << i;
    }

    bool enabled = false;
    // The call returns S_FALSE for both commands, so the answer has to be read from enabled and
    // not from the result.
    ASSERT_EQ(S_FALSE, QueryCommandEnabled(*item.Get(), kImport, enabled));
    EXPECT_TRUE(enabled) << "enabled unless the item clears it";
    ASSERT_EQ(S_FALSE, QueryCommandEnabled(*item.Get(), kOnline, enabled));
    EXPECT_FALSE(enabled);

    EXPECT_EQ(S_OK, ExecuteItemCommand(*item.Get(), kImport));
    EXPECT_EQ(S_FALSE, ExecuteItemCommand(*item.Get(), kRevert)) << "nothing handles it";
    // Only kImport was recorded; kRevert has a menu row, yet OnExecute turns it down before the
    // push_back.
    ASSERT_EQ(1u, script_.executed.size());

    HostComPtr<HostProjectItem> target = project_->Root()->AddChild(kTargetType, L"Target");
    EXPECT_EQ(E_NOINTERFACE, BuildItemMenu(*target.Get(), rows)) << "the host's target has no item UI";
    EXPECT_EQ(E_NOINTERFACE, ExecuteItemCommand(*target.Get(), kImport));
}

TEST_F(HostItemObjectTest, CommandIdsReadBackAsTheyArePrinted) {
    const std::wstring text = CommandIdText(kOnline);
    EXPECT_EQ(L"{7E71E78E-8209-4B82-9A0C-32255E9FE432}:0", text);
    // Reading accepts lower-case digits although printing gives upper case, and the index may go
    // up to the largest 32-bit value, 4294967295.
    const auto read = ReadCommandIdText(L"{7e71e78e-8209-4b82-9a0c-32255e9fe432}:4294967295");
    ASSERT_TRUE(read.has_value());
    EXPECT_TRUE(IsEqualGUID(kOnline.group, read->group));
    EXPECT_EQ(4294967295u, read->index);
    // The wrong texts are a menu caption, an id with no index part, an empty index, a negative
    // one, one just past the 32-bit limit, and a GUID with a digit that is not hexadecimal.
    for (const wchar_t* wrong : {L"Online Master State...", L"{7E71E78E-8209-4B82-9A0C-32255E9FE432}",
                                 L"{7E71E78E-8209-4B82-9A0C-32255E9FE432}:", L"{7E71E78E-8209-4B82-9A0C-32255E9FE432}:-1",
                                 L"{7E71E78E-8209-4B82-9A0C-32255E9FE432}:4294967296",
                                 L"{7E71E78E-8209-4B82-9A0C-32255E9FE43X}:0"}) {
        EXPECT_FALSE(ReadCommandIdText(wrong).has_value()) << std::string(wrong, wrong + wcslen(wrong));
    }
}

TEST_F(HostItemObjectTest, ItemPathsEscapeSlashesAndFindTheFirstOfEqualNames) {
    HostComPtr<HostProjectItem> cell = project_->Root()->AddChild(kTargetType, L"Cell A/B");
    HostComPtr<HostProjectItem> first = cell->AddChild(kFolderType, L"Back\\Slash");
    cell->AddChild(kFolderType, L"Back\\Slash");
    // Without the C++ escapes the path reads Cell A\/B/Back\\Slash: a slash inside a name gets a
    // backslash, a backslash is doubled, and the bare slash separates parent from child.
    EXPECT_EQ(L"Cell A\\/B/Back\\\\Slash", ItemPathOf(*first.Get()));
    std::wstring error;
    EXPECT_EQ(first.Get(), FindItemByPath(*project_.Get(), ItemPathOf(*first.Get()), error));
    // The unescaped slash splits this into "Cell A" and "B", and no such item exists. The error
    // quotes the path as it was passed in.
    EXPECT_EQ(nullptr, FindItemByPath(*project_.Get(), L"Cell A/B", error));
    EXPECT_EQ(L"no item \"Cell A/B\" in the project", error);
    EXPECT_EQ(nullptr, FindItemByPath(*project_.Get(), L"Cell A\\B", error));
    // This path ends in a lone backslash with nothing left to escape. The empty path below finds
    // nothing either; it does not stand for the root.
    EXPECT_EQ(nullptr, FindItemByPath(*project_.Get(), L"Cell A\\", error));
    EXPECT_EQ(nullptr, FindItemByPath(*project_.Get(), L"", error));
}

TEST_F(HostItemObjectTest, ATargetIsReachableWhenTheProjectGivesItAnAddress) {
    const struct {
        const wchar_t* alias;
        HRESULT reachable;
        HRESULT linkCheck;
    } cases[] = {
        {L"192.168.10.20", S_OK, S_OK},
        {L"localhost", S_OK, S_OK},
        {L"", S_FALSE, kHostTargetUnreachable},
        {nullptr, S_FALSE, kHostTargetUnreachable},
    };
    // A null alias leaves the property out, while an empty one stores it with no text; both make
    // the target unreachable. Method5 says so with S_FALSE, and the link's Method18 with
    // kHostTargetUnreachable.
    for (const auto& row : cases) {
        HostPropertyBag::Map properties;
        if (row.alias != nullptr) {
            properties[L"alias.value"].text = row.alias;
        }
        // Stored as a number with no text, yet GetProperty below hands it back as the string
        // "2500", so the conversion is tested too.
        properties[L"target.IOScan.Period"].type = HostProperty::Type::UInt32;
        properties[L"target.IOScan.Period"].number = 2500;
        GUID id{};
        ASSERT_EQ(S_OK, CoCreateGuid(&id));
        // The properties go in with the creation, so the target has its address from the start.
        // Each row adds another item named "T", told apart by its fresh id.
        HostComPtr<HostProjectItem> item = project_->Root()->AddChild(id, kTargetType, L"T", properties);
        HostComPtr<IovTargetItem> target;
        ASSERT_EQ(S_OK, target.QueryFrom(static_cast<IovProjectItem*>(item.Get())));
        EXPECT_EQ(row.reachable, target->Method5());
        HostComPtr<IUnknown> link;
        ASSERT_EQ(S_OK, target->Method4(link.Receive()));
        HostComPtr<IovTargetLink> targetLink;
        ASSERT_EQ(S_OK, targetLink.QueryFrom(link.Get()));
        EXPECT_EQ(row.linkCheck, targetLink->Method18());
        HostComPtr<IovTargetItemObject> properties3;
        ASSERT_EQ(S_OK, target->GetTargetObject(3, properties3.Receive()));
        CqxBSTR period;
        ASSERT_EQ(S_OK, properties3->GetProperty(L"target.IOScan.Period", period.Receive()));
        EXPECT_EQ(L"2500", std::wstring(period.Get(), period.Length()));
    }
}

} // namespace
