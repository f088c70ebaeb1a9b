/*
 * Checks how logic items form a tree and who owns what. A parent lists its children in order,
 * deletes them when they are removed or when it dies itself, and also owns the collections handed
 * to it. Deletion is observed through LiveLogicItems, which is asked with 32-bit values noted
 * while the items were alive. The last test refuses task-allocator requests one after another to
 * see what state a half-supplied item is left in.
 */
#include "model/LiveLogicItems.h"
#include "model/LogicResult.h"
#include "support/RefusalLoop.h"
#include "support/TaskMemCheckedTest.h"
#include "TestLogicItem.h"

#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <optional>

using namespace qx::ecat::configurator::logic;
using namespace qx::test::model;

namespace {

// Takes the number rather than a pointer, so that it can be asked about an item that has already
// been deleted.
bool IsLive(std::int32_t value) {
    return LiveLogicItems::Find(value) != nullptr;
}

} // namespace

TEST(LogicItemTree, InitializePlacesTheItemOnceAtTheEnd) {
    TestLogicItem parent(nullptr, L"Parent");
    TestLogicItem* first = new TestLogicItem(&parent, L"First");
    TestLogicItem* second = new TestLogicItem(&parent, L"Second");
    ASSERT_EQ(2u, parent.GetChildCount());
    EXPECT_EQ(first, parent.GetChildAt(0));
    EXPECT_EQ(second, parent.GetChildAt(1));

    // Construction under a parent has already placed the item. A second call registers again,
    // hence two register calls, but must not add a second entry, or the parent would list one
    // child twice.
    EXPECT_EQ(0, first->Initialize());
    EXPECT_EQ(2u, parent.GetChildCount());
    EXPECT_EQ(2, first->registerCalls);
}

TEST(LogicItemTree, InitializeWithAFailingStatusDoesNothing) {
    TestLogicItem parent(nullptr, L"Parent");
    // Created without a parent, so it is not listed yet and the unique_ptr stays its owner. The
    // single register call counted at the end comes from construction; the refused Initialize adds
    // none.
    auto item = std::make_unique<TestLogicItem>();
    item->SetStatus(LogicCreationFailed);
    item->SetParent(&parent);
    EXPECT_EQ(LogicCreationFailed, item->Initialize());
    EXPECT_EQ(0u, parent.GetChildCount());
    EXPECT_EQ(1, item->registerCalls);
}

TEST(LogicItemTree, ChildLookUpsAnswerNullOrMinusOneOutsideTheList) {
    TestLogicItem parent(nullptr, L"Parent");
    TestLogicItem other(nullptr, L"Other");
    TestLogicItem* child = new TestLogicItem(&parent, L"Child");
    TestLogicItem* foreign = new TestLogicItem(&other, L"Foreign");

    EXPECT_EQ(child, parent.GetChildAt(0));
    EXPECT_EQ(nullptr, parent.GetChildAt(1));
    // The largest unsigned index must be treated as out of range and not as -1 or the last child.
    EXPECT_EQ(nullptr, parent.GetChildAt(0xFFFFFFFF));
    EXPECT_EQ(0, parent.IndexOfChild(child));
    EXPECT_EQ(-1, parent.IndexOfChild(nullptr));
    EXPECT_EQ(-1, parent.IndexOfChild(foreign));
    EXPECT_EQ(child, parent.FindChildByName(L"CHILD"));
    EXPECT_EQ(nullptr, parent.FindChildByName(L"Foreign"));

    // Removing an item that belongs to another parent must neither delete it nor touch either
    // list.
    parent.RemoveChild(foreign);
    parent.RemoveChild(nullptr);
    EXPECT_EQ(1u, parent.GetChildCount());
    EXPECT_EQ(1u, other.GetChildCount());
    EXPECT_TRUE(IsLive(ToLogicItemPtr(foreign)));
}

TEST(LogicItemTree, RemoveChildDeletesItAndMovesTheFollowingOnesUp) {
    TestLogicItem parent(nullptr, L"Parent");
    TestLogicItem* a = new TestLogicItem(&parent, L"A");
    TestLogicItem* b = new TestLogicItem(&parent, L"B");
    TestLogicItem* c = new TestLogicItem(&parent, L"C");
    new TestLogicItem(b, L"Grandchild");
    // Both values are noted before the removal, because the pointers must not be used once the
    // items are gone.
    const std::int32_t grandchild = ToLogicItemPtr(b->GetChildAt(0));
    const std::int32_t removed = ToLogicItemPtr(b);

    parent.RemoveChild(b);
    ASSERT_EQ(2u, parent.GetChildCount());
    EXPECT_EQ(a, parent.GetChildAt(0));
    EXPECT_EQ(c, parent.GetChildAt(1));
    EXPECT_FALSE(IsLive(removed));
    EXPECT_FALSE(IsLive(grandchild));

    parent.DeleteAllChildren();
    EXPECT_EQ(0u, parent.GetChildCount());
    EXPECT_FALSE(IsLive(ToLogicItemPtr(a)));
}

TEST(LogicItemTree, DeletingAnItemDeletesItsChildrenAndCollections) {
    auto parent = std::make_unique<TestLogicItem>(nullptr, L"Parent");
    const std::int32_t child = ToLogicItemPtr(new TestLogicItem(parent.get(), L"Child"));
    auto collection = std::make_unique<OtherLogicItem>();
    // Noted before the move, which leaves the local unique_ptr empty. A null collection, added
    // below, is ignored and takes no place in the list.
    const std::int32_t collectionValue = ToLogicItemPtr(collection.get());
    parent->AddCollection(std::move(collection));
    parent->AddCollection(nullptr);
    EXPECT_EQ(1u, parent->GetCollections().size());

    parent.reset();
    EXPECT_FALSE(IsLive(child));
    EXPECT_FALSE(IsLive(collectionValue));
}

TEST(LogicItemTree, SortKeyIsThePositionAmongTheParentsChildren) {
    TestLogicItem lone;
    // Zero is ambiguous: an item without a parent and a parent's first child both have this key.
    EXPECT_EQ(0u, lone.GetSortKey());

    TestLogicItem parent(nullptr, L"Parent");
    new TestLogicItem(&parent, L"A");
    TestLogicItem* b = new TestLogicItem(&parent, L"B");
    EXPECT_EQ(1u, b->GetSortKey());

    // Pointing at a parent that does not list it.
    TestLogicItem unlisted;
    unlisted.SetParent(&parent);
    // SetParent sets the pointer without adding the item to the parent's list, so the position is
    // -1, which reads as 0xFFFFFFFF when unsigned.
    EXPECT_EQ(0xFFFFFFFFu, unlisted.GetSortKey());
    unlisted.SetParent(nullptr);
}

TEST(LogicItemTree, PathJoinsTheNamesFromTheTopWithBackslashes) {
    TestLogicItem top(nullptr, L"Top");
    TestLogicItem* middle = new TestLogicItem(&top, L"Middle");
    TestLogicItem* bottom = new TestLogicItem(middle, L"Bottom");
    EXPECT_EQ(L"Top", Exact(top.GetPath()));
    // The path includes the item's own name and has no leading backslash, so a top item's path is
    // just its name.
    EXPECT_EQ(L"Top\\Middle\\Bottom", Exact(bottom->GetPath()));
}

TEST(LogicItemTree, ANewItemIsEmptyAndCarriesAZeroHostItemId) {
    TestLogicItem item;
    EXPECT_EQ(0, item.GetStatus());
    EXPECT_TRUE(item.GetName().IsEmpty());
    EXPECT_EQ(nullptr, item.GetParent());
    EXPECT_EQ(GUID_NULL, item.GetHostItemId());
    ASSERT_NE(nullptr, item.GetScratchBuffer());
    EXPECT_EQ(512u, item.GetScratchCapacity());

    const GUID id = {0x785D6F61, 0x0860, 0x4416, {0xAF, 0xD4, 0xBB, 0x88, 0x9C, 0x5A, 0xAA, 0x64}};
    item.SetHostItemId(id);
    EXPECT_EQ(id, item.GetHostItemId());
}

using LogicItemMemoryTest = qx::test::TaskMemCheckedTest;

// Refusing each task-allocator request of the construction in turn: the scratch buffer's
// refusal leaves a complete item with status 0x80054401, any other one throws.
TEST_F(LogicItemMemoryTest, ARefusedScratchBufferGivesStatus80054401) {
    // Proves that some round really hit the scratch buffer; without it the test could pass without
    // reaching that branch.
    bool sawOutOfMemoryStatus = false;
    qx::test::TaskAllocatorRefusals refusals(*spy_, qx::test::Refuse::TheFirstOnly);
    qx::test::RefusalLoop loop(refusals);
    while (loop.NextRound()) {
        // The optional lets construction happen inside the guarded call and destroys the item at
        // the end of each round. If the constructor throws, it stays empty, so the catch block
        // must skip the checks that dereference it.
        std::optional<TestLogicItem> item;
        try {
            loop.Run([&] { item.emplace(); });
        } catch (const std::bad_alloc&) {
            EXPECT_TRUE(loop.Refused()) << loop;
            continue;
        }
        if (item->GetStatus() == LogicOutOfMemory) {
            sawOutOfMemoryStatus = true;
            EXPECT_TRUE(loop.Refused()) << loop;
            EXPECT_EQ(nullptr, item->GetScratchBuffer()) << loop;
            // A missing scratch buffer does not stop the item from holding a name, but its failing
            // status is kept and makes Initialize refuse.
            EXPECT_EQ(0, item->SetName(L"Still usable")) << loop;
            EXPECT_EQ(LogicOutOfMemory, item->Initialize()) << loop;
        } else {
            EXPECT_EQ(0, item->GetStatus()) << loop;
        }
    }
    EXPECT_TRUE(sawOutOfMemoryStatus);
}
