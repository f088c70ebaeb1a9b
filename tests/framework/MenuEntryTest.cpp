/*
 * The tests follow a menu row from CzrMenuEntry through AddMenuEntry into the descriptor that a
 * menu target receives. The Build helper feeds rows to a FakeHost, which copies each descriptor
 * with its texts so that they can be compared afterwards. The later tests start one level higher,
 * at the Build method of the popup, menu, toolbar and statusbar parts, which calls the part's own
 * builder and then the routed parts. FakeHost answers AddItem with E_FAIL after recording, so the
 * tests also show that this result does not stop a build.
 */
#include "ProviderFakes.h"

#include "framework/AddMenuEntry.h"
#include "framework/CQXComObject.h"
#include "framework/CzrCommandId.h"
#include "framework/CzrMenu.h"
#include "framework/CzrPopupMenu.h"
#include "framework/CzrStatusbar.h"
#include "framework/CzrToolbar.h"
#include "framework/LoadProviderIcon.h"
#include "support/ScopedResourceModule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace framework_test {
namespace {

constexpr CzrCommandId kCommand = {
    {0x9CF44FAE, 0x99F8, 0x4082, {0x95, 0x4B, 0xEF, 0x9C, 0x9A, 0xC5, 0x19, 0x17}}, 0};
constexpr CzrCommandId kSubmenu = {{0x0000ABCD, 0x1111, 0x2222, {1, 2, 3, 4, 5, 6, 7, 8}}, 0};
// Build adds this bit when it runs a routed part, and rows marked kNotRouted are dropped when it
// is set.
constexpr ULONG kRouted = 0x2;

using qx::test::ScopedResourceModule;

// A textId of -1 stands for no text: such a row leaves bit 0x2 out of the descriptor mask, whereas
// an id such as 11 sets it.
CzrMenuEntry Row(ULONG position, LONG textId = -1) {
    CzrMenuEntry row;
    row.command = kCommand;
    row.position = position;
    row.textId = textId;
    return row;
}

// Adds each row as an item class does in one build, and answers what the target received.
std::vector<FakeHost::AddedItem> Build(std::vector<CzrMenuEntry> rows, ULONG flags = 0,
                                       CzrProvider* provider = nullptr) {
    FakeHost target;
    // One counter serves all rows of a build, since the place of a top-level row depends on the
    // rows added before it.
    ULONG position = 0;
    for (CzrMenuEntry& row : rows) {
        // AddMenuEntry sets the pointer it is given to null, so each row gets a pointer variable
        // of its own.
        CzrMenuEntry* pointer = &row;
        AddMenuEntry(flags, &pointer, &target, &position, provider);
        EXPECT_EQ(nullptr, pointer);
    }
    return target.addedItems;
}

class MenuEntryTest : public ComObjectTest {};

TEST_F(MenuEntryTest, TopLevelRowsFollowTheRunningPositionSubmenuRowsKeepTheirOwn) {
    // The expected values fit a counter that stands one past the last top-level row: the first row
    // gets 0 + 0 = 0, the second 1 + 2 = 3.
    CzrMenuEntry inside = Row(5);
    // With a parent set, the row keeps its own position 5 and the mask says so; the running
    // counter is not added.
    inside.parent = kSubmenu;
    const std::vector<FakeHost::AddedItem> added = Build({Row(0), Row(2), inside});
    ASSERT_EQ(3u, added.size());
    EXPECT_EQ(0u, added[0].descriptor.position);
    EXPECT_EQ(3u, added[1].descriptor.position);
    EXPECT_EQ(0u, added[1].descriptor.mask & CzrMenuItemDescriptor::kHasPosition);
    EXPECT_EQ(5u, added[2].descriptor.position);
    EXPECT_EQ(CzrMenuItemDescriptor::kHasPosition,
              added[2].descriptor.mask & CzrMenuItemDescriptor::kHasPosition);
    EXPECT_FALSE(CommandIdsDiffer(&kSubmenu, &added[2].descriptor.parent));
}

TEST_F(MenuEntryTest, DescriptorFieldsAndMaskFollowTheRow) {
    // The module makes the resource ids below resolvable: string 11 reads Provider and icon 10
    // exists, while 99 finds neither a string nor an icon.
    const ScopedResourceModule module(L"ZrSyx.dll");
    const HICON direct = ::LoadIconW(nullptr, IDI_WARNING);
    struct Case {
        const char* name;
        CzrMenuEntry row;
        ULONG mask;
        const wchar_t* text;
        const wchar_t* secondText;
        bool hasIcon;
    };
    // The mask bits 0x4C are common to all cases. A command adds 0x1, a text 0x2, an icon 0x10, a
    // second text 0x80 and a group 0x100.
    std::vector<Case> cases;
    cases.push_back({"bare command", Row(0), 0x4C | 0x1, L"", L"", false});
    {
        // A default row has a null command, so bit 0x1 is missing and the command kind stays 0.
        CzrMenuEntry separator;
        separator.kind = CzrMenuEntry::kSeparator;
        cases.push_back({"separator without command", separator, 0x4C, L"", L"", false});
    }
    {
        CzrMenuEntry row = Row(0, 11);
        row.secondText = L"Tip";
        // Both forms of the second text are given; the direct string wins over the id.
        row.secondTextId = 10;
        cases.push_back(
            {"text by id, direct second text", row, 0x4C | 0x1 | 0x2 | 0x80, L"Provider", L"Tip", false});
    }
    {
        // The mask follows what the row asks for, not what was found: bit 0x2 is set although the
        // text comes out empty.
        CzrMenuEntry row = Row(0, 99);
        cases.push_back({"text id without a string", row, 0x4C | 0x1 | 0x2, L"", L"", false});
    }
    {
        CzrMenuEntry row = Row(0, 11);
        row.text = L"Direct";
        row.icon = direct;
        // String 11 and icon 10 both exist, so this case really decides between two usable
        // sources.
        row.iconId = 10;
        cases.push_back({"direct text and icon win", row, 0x4C | 0x1 | 0x2 | 0x10, L"Direct", L"", true});
    }
    {
        CzrMenuEntry row = Row(0);
        row.iconId = 10;
        cases.push_back({"icon by id", row, 0x4C | 0x1 | 0x10, L"", L"", true});
    }
    {
        CzrMenuEntry row = Row(0);
        // As with texts, a failed icon lookup leaves bit 0x10 set and the handle null.
        row.iconId = 99;
        cases.push_back({"icon id without an icon", row, 0x4C | 0x1 | 0x10, L"", L"", false});
    }
    {
        CzrMenuEntry row = Row(0);
        row.group = 3;
        // The order is passed on only together with a group; without one the descriptor carries 0.
        row.order = 4000;
        cases.push_back({"group and order", row, 0x4C | 0x1 | 0x100, L"", L"", false});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case is built into a fresh target with the counter at 0, so the cases cannot
        // influence one another.
        const std::vector<FakeHost::AddedItem> added = Build({c.row});
        ASSERT_EQ(1u, added.size());
        const CzrMenuItemDescriptor& descriptor = added[0].descriptor;
        EXPECT_EQ(c.mask, descriptor.mask);
        EXPECT_EQ(std::wstring(c.text), added[0].text);
        EXPECT_EQ(std::wstring(c.secondText), added[0].secondText);
        EXPECT_EQ(c.hasIcon, descriptor.icon != nullptr);
        EXPECT_EQ(c.row.kind, descriptor.kind);
        // The command kind is 2 for a row with a command and 0 for one without.
        EXPECT_EQ(IsNullCommandId(c.row.command) ? 0u : 2u, descriptor.commandKind);
        EXPECT_FALSE(CommandIdsDiffer(&c.row.command, &descriptor.command));
        EXPECT_EQ(c.row.group != 0 ? c.row.order : 0u, descriptor.order);
        EXPECT_EQ(c.row.group, descriptor.group);
    }
}

TEST_F(MenuEntryTest, RowsHiddenFromRoutedBuildsAreDroppedThere) {
    CzrMenuEntry hidden = Row(0);
    hidden.flags = CzrMenuEntry::kNotRouted;
    // The same two rows give one item in a routed build and two in a plain one, so the flag on the
    // row has no effect by itself.
    EXPECT_EQ(1u, Build({hidden, Row(1)}, kRouted).size());
    EXPECT_EQ(2u, Build({hidden, Row(1)}, 0).size());
}

TEST_F(MenuEntryTest, NullRowAddsNothing) {
    FakeHost target;
    ULONG position = 0;
    CzrMenuEntry* row = nullptr;
    // Both forms of nothing are accepted: a pointer to a null row and a null pointer. Neither may
    // advance the counter, or later rows would leave a gap.
    AddMenuEntry(0, &row, &target, &position, nullptr);
    AddMenuEntry(0, nullptr, &target, &position, nullptr);
    EXPECT_EQ(nullptr, row);
    EXPECT_TRUE(target.addedItems.empty());
    EXPECT_EQ(0u, position);
    CzrMenuItemDescriptor descriptor{};
    EXPECT_FALSE(BuildMenuItemDescriptor(&descriptor, 0, nullptr, &position, nullptr));
}

TEST_F(MenuEntryTest, ProviderIconsByIdComeFromProviderOrToolLibraries) {
    const ScopedResourceModule module(L"ZrSyx.dll");
    HICON icon = reinterpret_cast<HICON>(0x1);
    EXPECT_EQ(E_POINTER, LoadProviderIcon(nullptr, 10, nullptr));
    EXPECT_EQ(S_OK, LoadProviderIcon(nullptr, 10, &icon));
    EXPECT_NE(nullptr, icon);
    // A failed load also clears the output, so the handle from the call before does not linger.
    EXPECT_EQ(E_NOTIMPL, LoadProviderIcon(nullptr, 99, &icon));
    EXPECT_EQ(nullptr, icon);
    // Negative ids are valid input too: -10 loads an icon, while -99 fails in the same way as 99.
    EXPECT_EQ(S_OK, LoadProviderIcon(nullptr, -10, &icon));
    EXPECT_NE(nullptr, icon);
    EXPECT_EQ(E_NOTIMPL, LoadProviderIcon(nullptr, -99, &icon));
    EXPECT_EQ(nullptr, icon);

    const HICON cached = ::LoadIconW(nullptr, IDI_WARNING);
    TestProvider* provider = nullptr;
    // The raw provider pointer is good only as long as holder keeps the object alive.
    CqxComPtr<IzrProvider> holder = MakeProvider(&provider);
    // Id 99 has just failed to load from the libraries, so a hit from here on can only come from
    // the icons that the provider puts into its cache.
    provider->cachedIcons = {{99, cached}};
    EXPECT_EQ(S_OK, LoadProviderIcon(provider, 99, &icon));
    EXPECT_EQ(cached, icon);
    // Without a provider given, the current one answers, also for menu rows.
    EXPECT_EQ(S_OK, LoadProviderIcon(nullptr, 99, &icon));
    EXPECT_EQ(cached, icon);
    CzrMenuEntry row = Row(0);
    row.iconId = 99;
    const std::vector<FakeHost::AddedItem> added = Build({row});
    ASSERT_EQ(1u, added.size());
    EXPECT_EQ(cached, added[0].descriptor.icon);
}

// --- The four build parts ----------------------------------------------------------------------

// A context-menu part that adds one row per build, hidden from routed builds when told.
class TestPopupMenu : public CzrPopupMenu, private CountedObject {
public:
    QX_BEGIN_INTERFACE_MAP(TestPopupMenu, IzrPopupMenu)
    QX_INTERFACE_ENTRY_CHAIN(CzrPopupMenu)
    QX_END_INTERFACE_MAP()

    HRESULT BuildItems(ULONG flags, IzrMenuTarget* target, ULONG* position) override {
        // The position is noted before the row is added, because AddMenuEntry advances it.
        calls.push_back({flags, *position});
        CzrMenuEntry row = Row(0);
        row.flags = rowFlags;
        CzrMenuEntry* pointer = &row;
        AddMenuEntry(flags, &pointer, target, position, nullptr);
        // The failure is deliberate: Build must still return S_OK and go on to the routed parts.
        return E_FAIL;
    }

    struct Call {
        ULONG flags;
        ULONG position;
    };
    std::vector<Call> calls;
    ULONG rowFlags = 0;

protected:
    TestPopupMenu() = default;
    ~TestPopupMenu() override = default;
};

// The caller's holder owns the object; the returned raw pointer only gives access to the test's
// fields and ends with the holder.
TestPopupMenu* MakePopupMenu(CqxComPtr<IzrPopupMenu>& held) {
    CQXComObject<TestPopupMenu>* created = nullptr;
    EXPECT_EQ(S_OK, CQXComObject<TestPopupMenu>::CreateInstance(&created));
    held = static_cast<IzrPopupMenu*>(created);
    return created;
}

TEST_F(MenuEntryTest, BuildRunsTheOwnBuilderThenTheRoutedParts) {
    CqxComPtr<IzrPopupMenu> itemHeld;
    TestPopupMenu* const item = MakePopupMenu(itemHeld);
    CqxComPtr<IzrPopupMenu> routedHeld;
    TestPopupMenu* const routed = MakePopupMenu(routedHeld);
    routed->rowFlags = CzrMenuEntry::kNotRouted;
    item->AddTarget(routed);

    FakeHost target;
    // A null target is refused before the builder runs, which is why no call has been recorded.
    EXPECT_EQ(E_POINTER, itemHeld->Build(0x10, nullptr));
    EXPECT_TRUE(item->calls.empty());
    EXPECT_EQ(S_OK, itemHeld->Build(0x10, &target));
    ASSERT_EQ(1u, item->calls.size());
    EXPECT_EQ(0x10u, item->calls[0].flags);
    EXPECT_EQ(0u, item->calls[0].position);
    ASSERT_EQ(1u, routed->calls.size());
    // The caller's flags are kept and the routed bit is added: 0x10 | 0x2 = 0x12.
    EXPECT_EQ(0x12u, routed->calls[0].flags);
    // The routed part's row is hidden from routed builds; only the item's own row arrives.
    EXPECT_EQ(1u, target.addedItems.size());
}

TEST_F(MenuEntryTest, PartsWithoutBuildersAddNothing) {
    // One object combines three parts and overrides none of their builders, so the defaults
    // answer. Toolbar and statusbar are reached by querying the menu interface, which also
    // exercises the chained interface maps.
    struct Probe : CzrMenu, CzrToolbar, CzrStatusbar, CountedObject {
        QX_BEGIN_INTERFACE_MAP(Probe, IzrMenu)
        QX_INTERFACE_ENTRY_CHAIN(CzrMenu)
        QX_INTERFACE_ENTRY_CHAIN(CzrToolbar)
        QX_INTERFACE_ENTRY_CHAIN(CzrStatusbar)
        QX_END_INTERFACE_MAP()
    };
    CQXComObject<Probe>* probe = nullptr;
    ASSERT_EQ(S_OK, CQXComObject<Probe>::CreateInstance(&probe));
    CqxComPtr<IzrMenu> menu(static_cast<IzrMenu*>(probe));
    CqxComPtr<IzrToolbar> toolbar;
    ASSERT_EQ(S_OK, toolbar.QueryFrom(menu.Get()));
    CqxComPtr<IzrStatusbar> statusbar;
    ASSERT_EQ(S_OK, statusbar.QueryFrom(menu.Get()));
    FakeHost target;
    EXPECT_EQ(S_OK, menu->Build(0, &target));
    EXPECT_EQ(S_OK, toolbar->Build(0, &target));
    EXPECT_EQ(S_OK, statusbar->Build(0, &target));
    EXPECT_EQ(E_POINTER, statusbar->Build(0, nullptr));
    EXPECT_TRUE(target.addedItems.empty());
    // The default builder reports S_FALSE, even with a null position, yet the Build calls above
    // return S_OK.
    EXPECT_EQ(S_FALSE, probe->BuildMenuItems(0, &target, nullptr));
}

} // namespace
} // namespace framework_test
