// The item bases' link to the model: which "_logicItemPtr" values link, one item object per
// logic item, the unbind that deletes, renaming and the name taken back after a dialog.

#include "BaseItemFixture.h"

#include "model/CMasterLogicItem.h"
#include "model/CTargetLogicItem.h"
#include "support/RefusalLoop.h"

namespace provider_test {
namespace {

using qx::ecat::configurator::logic::CCommonLogicItem;
using qx::ecat::configurator::logic::CMasterLogicItem;
using qx::ecat::configurator::logic::CTargetLogicItem;
using qx::ecat::configurator::logic::ToLogicItemPtr;

constexpr HRESULT kNotFound = static_cast<HRESULT>(0x80054402);

std::wstring Exact(const qx::kfe::StringBase<wchar_t>& text) { return std::wstring(text.c_str(), text.Length()); }

TEST_F(BaseItemTest, OnlyTheAddressOfALiveLogicItemLinks) {
    CTargetLogicItem target("127.0.0.99");
    auto* master = new CMasterLogicItem(0, &target, L"Master");
    auto* gone = new CMasterLogicItem(1, &target, L"Gone");
    const LONG goneValue = ToLogicItemPtr(gone);
    target.RemoveChild(gone);

    struct Case {
        const char* what;
        LONG value;
    };
    const Case cases[] = {
        {"a random value", 0x12345678},
        {"a deleted logic item's address", goneValue},
        {"zero", 0},
    };
    for (const Case& c : cases) {
        HostComPtr<HostProjectItem> item = project_->Root()->AddChild(kTestItemType, L"Item");
        item->Bag()->SetInt32(L"_logicItemPtr", c.value, 0);
        TestBaseItem* object = ObjectOf(item.Get());
        ASSERT_NE(nullptr, object) << c.what;
        EXPECT_EQ(kNotFound, object->ResolveLogicItem()) << c.what;
        EXPECT_EQ(nullptr, object->GetLogicItem()) << c.what;
        // An item that linked nothing deletes nothing when it is unbound.
        project_->Root()->RemoveChild(item.Get(), 0);
        project_->ReleaseDetachedObjects();
        EXPECT_TRUE(IsLive(master)) << c.what;
    }

    // A live logic item links; without the property the bag's own failure is answered, and the next call tries again.
    HostComPtr<HostProjectItem> later = AddItem(project_->Root(), L"Later", nullptr);
    TestBaseItem* object = ObjectOf(later.Get());
    EXPECT_TRUE(FAILED(object->ResolveLogicItem()));
    EXPECT_NE(kNotFound, object->ResolveLogicItem());
    later->Bag()->SetInt32(L"_logicItemPtr", ToLogicItemPtr(master), 0);
    EXPECT_EQ(master, object->GetLogicItem());
    // Once linked, the property is not read again.
    later->Bag()->SetInt32(L"_logicItemPtr", 0x12345678, 0);
    EXPECT_EQ(master, object->GetLogicItem());
    project_->Root()->RemoveChild(later.Get(), 0);
    EXPECT_FALSE(IsLive(master));
}

TEST_F(BaseItemTest, ALogicItemStandsForOneItemAtATime) {
    CTargetLogicItem target("127.0.0.99");
    auto* master = new CMasterLogicItem(0, &target, L"Master");
    HostComPtr<HostProjectItem> first = AddItem(project_->Root(), L"First", master);
    HRESULT bound = S_OK;
    HostComPtr<HostProjectItem> second = AddItem(project_->Root(), L"Second", master, &bound);
    EXPECT_EQ(kNotFound, bound);
    EXPECT_EQ(master, ObjectOf(first.Get())->GetLogicItem());
    EXPECT_EQ(nullptr, ObjectOf(second.Get())->GetLogicItem());

    // The refused item's unbind leaves the logic item to the one that holds it.
    project_->Root()->RemoveChild(second.Get(), 0);
    EXPECT_TRUE(IsLive(master));
    EXPECT_EQ(1u, target.GetChildCount());
    project_->Root()->RemoveChild(first.Get(), 0);
    EXPECT_FALSE(IsLive(master));
    EXPECT_EQ(0u, target.GetChildCount());
}

TEST_F(BaseItemTest, UnbindDeletesTheLogicItemOnceAndForgetsIt) {
    CTargetLogicItem target("127.0.0.99");
    auto* placed = new CMasterLogicItem(0, &target, L"Placed");
    auto* sibling = new CMasterLogicItem(1, &target, L"Sibling");
    auto* alone = new CMasterLogicItem(2, nullptr, L"Alone");

    for (CCommonLogicItem* logicItem : {static_cast<CCommonLogicItem*>(placed), static_cast<CCommonLogicItem*>(alone)}) {
        HostComPtr<HostProjectItem> item = AddItem(project_->Root(), L"Item", logicItem);
        TestBaseItem* object = ObjectOf(item.Get());
        ASSERT_EQ(logicItem, object->GetLogicItem());
        CqxComPtr<IzrItemUI5> itemUI = Query<IzrItemUI5>(item.Get());
        EXPECT_EQ(S_OK, itemUI->Unbind());
        EXPECT_FALSE(IsLive(logicItem));
        EXPECT_EQ(nullptr, object->GetLogicItem());
        // The property still names the old address; the item never links again.
        EXPECT_EQ(kNotFound, object->ResolveLogicItem());
        EXPECT_EQ(S_OK, itemUI->Unbind());
        project_->Root()->RemoveChild(item.Get(), 0);
    }
    ASSERT_EQ(1u, target.GetChildCount());
    EXPECT_EQ(sibling, target.GetChildAt(0));
    EXPECT_TRUE(IsLive(sibling));
}

// A rename table over one item whose logic item has a sibling "Other".
TEST_F(BaseItemTest, RenameFollowsTheNameRulesOfTheModel) {
    struct Case {
        const char* what;
        const wchar_t* name;
        HRESULT result;
        const wchar_t* expected;
    };
    const std::wstring tooLong(201, L'x');
    const Case cases[] = {
        {"a free name", L"Renamed", S_OK, L"Renamed"},
        {"a sibling's name in other case", L"oTHER", S_FALSE, L"Master"},
        {"an empty name", L"", S_FALSE, L"Master"},
        {"a forbidden character", L"Bad/Name", S_FALSE, L"Master"},
        {"a name of 201 bytes", tooLong.c_str(), S_FALSE, L"Master"},
    };
    for (const Case& c : cases) {
        CTargetLogicItem target("127.0.0.99");
        auto* master = new CMasterLogicItem(0, &target, L"Master");
        new CMasterLogicItem(1, &target, L"Other");
        HostComPtr<HostProjectItem> item = AddItem(project_->Root(), L"Master", master);
        item->Bag()->SetText(L"ECAT.Name", L"Master", 1);
        const std::wstring name = c.name;
        EXPECT_EQ(c.result, Query<IzrProjectItemUI>(item.Get())->Rename(name.c_str())) << c.what;
        EXPECT_EQ(c.expected, Exact(master->GetName())) << c.what;
        EXPECT_EQ(c.expected, Text(item.Get(), L"ECAT.Name")) << c.what;
        EXPECT_TRUE(item->Bag()->Find(L"ECAT.Name")->persist) << c.what;
        EXPECT_EQ(c.expected, item->Name()) << c.what;
        project_->Root()->RemoveChild(item.Get(), 0);
        project_->ReleaseDetachedObjects();
    }
}

TEST_F(BaseItemTest, RenameWithoutLogicItemChecksNothingAndUndoesWhatTheHostRefuses) {
    HostComPtr<HostProjectItem> item = AddItem(project_->Root(), L"Item", nullptr);
    CqxComPtr<IzrProjectItemUI> itemUI = Query<IzrProjectItemUI>(item.Get());
    EXPECT_EQ(S_OK, itemUI->Rename(L"Bad/Name"));
    EXPECT_EQ(L"Bad/Name", item->Name());
    EXPECT_EQ(L"Bad/Name", Text(item.Get(), L"ECAT.Name"));

    // The stand-in host refuses an empty name: "ECAT.Name" keeps the host item's.
    EXPECT_EQ(E_INVALIDARG, itemUI->Rename(L""));
    EXPECT_EQ(L"Bad/Name", item->Name());
    EXPECT_EQ(L"Bad/Name", Text(item.Get(), L"ECAT.Name"));

    // An item that never had the property has none after a refused rename.
    HostComPtr<HostProjectItem> bare = AddItem(project_->Root(), L"Bare", nullptr);
    EXPECT_EQ(E_INVALIDARG, Query<IzrProjectItemUI>(bare.Get())->Rename(L""));
    EXPECT_EQ(nullptr, bare->Bag()->Find(L"ECAT.Name"));
}

// Every heap request of the rename refused in turn, the host's own among them: whatever step
// fails, the model, the bag and the host item keep one name.
TEST_F(BaseItemTest, ARenameThatFailsAnywhereLeavesOneName) {
    CTargetLogicItem target("127.0.0.99");
    auto* master = new CMasterLogicItem(0, &target, L"Master");
    HostComPtr<HostProjectItem> item = AddItem(project_->Root(), L"Master", master);
    item->Bag()->SetText(L"ECAT.Name", L"Master", 1);
    CqxComPtr<IzrProjectItemUI> itemUI = Query<IzrProjectItemUI>(item.Get());
    const std::wstring longName = L"A name longer than any short-string buffer";

    qx::test::HeapRefusals refusals(qx::test::Refuse::TheFirstOnly);
    qx::test::RefusalLoop loop(refusals, qx::test::Leaks::Unchecked);
    while (loop.NextRound()) {
        const HRESULT result = loop.Run([&] { return itemUI->Rename(longName.c_str()); });
        const std::wstring expected = result == S_OK ? longName : L"Master";
        // A refused round either went through (a refusal absorbed on the way) or failed.
        EXPECT_TRUE(result == S_OK || FAILED(result)) << loop;
        EXPECT_EQ(expected, Exact(master->GetName())) << loop;
        EXPECT_EQ(expected, Text(item.Get(), L"ECAT.Name")) << loop;
        EXPECT_EQ(expected, item->Name()) << loop;
        if (result == S_OK) {
            ASSERT_EQ(S_OK, itemUI->Rename(L"Master"));
        }
    }
    EXPECT_LT(0u, loop.RefusedRounds());
}

TEST_F(BaseItemTest, TheNameFromThePropertiesIsTakenOnlyWhenTheRulesAcceptIt) {
    struct Case {
        const char* what;
        const wchar_t* property;
        const wchar_t* name;
    };
    const Case cases[] = {
        {"a valid new name", L"Renamed", L"Renamed"},
        {"a sibling's name", L"OTHER", L"Master"},
        {"an empty text", L"", L"Master"},
        {"a forbidden character", L"Bad/Name", L"Master"},
    };
    for (const Case& c : cases) {
        CTargetLogicItem target("127.0.0.99");
        auto* master = new CMasterLogicItem(0, &target, L"Master");
        new CMasterLogicItem(1, &target, L"Other");
        HostComPtr<HostProjectItem> item = AddItem(project_->Root(), L"Master", master);
        item->Bag()->SetText(L"ECAT.Name", c.property, 1);
        ObjectOf(item.Get())->SyncNameFromProperties();
        EXPECT_EQ(c.name, Exact(master->GetName())) << c.what;
        EXPECT_EQ(c.name, item->Name()) << c.what;
        EXPECT_EQ(c.name, Text(item.Get(), L"ECAT.Name")) << c.what;
        project_->Root()->RemoveChild(item.Get(), 0);
        project_->ReleaseDetachedObjects();
    }

    // Without a logic item nothing is touched.
    HostComPtr<HostProjectItem> bare = AddItem(project_->Root(), L"Bare", nullptr);
    bare->Bag()->SetText(L"ECAT.Name", L"Other", 1);
    ObjectOf(bare.Get())->SyncNameFromProperties();
    EXPECT_EQ(L"Bare", bare->Name());
    EXPECT_EQ(L"Other", Text(bare.Get(), L"ECAT.Name"));
}

} // namespace
} // namespace provider_test
