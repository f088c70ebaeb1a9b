/*
 * Checks that the integer made from a logic item's address leads back to the item only while it
 * lives and only for a class it has. ToLogicItemPtr makes the number, LiveLogicItems::Find looks
 * it up without regard to class, and ResolveLogicItem also demands the class asked for. A refusal
 * is a null pointer.
 */
#include "model/LiveLogicItems.h"
#include "TestLogicItem.h"

#include <gtest/gtest.h>

#include <memory>

using namespace qx::ecat::configurator::logic;
using namespace qx::test::model;

namespace {

// A class below TestLogicItem: resolving for the base class finds it too.
class DerivedTestLogicItem : public TestLogicItem {
public:
    using TestLogicItem::TestLogicItem;
};

} // namespace

TEST(LiveLogicItems, ALiveItemResolvesForItsClassAndItsBases) {
    DerivedTestLogicItem item(nullptr, L"Live");
    const std::int32_t value = ToLogicItemPtr(&item);
    EXPECT_EQ(static_cast<std::int32_t>(reinterpret_cast<std::uintptr_t>(&item)), value);
    EXPECT_EQ(&item, ResolveLogicItem<DerivedTestLogicItem>(value));
    EXPECT_EQ(&item, ResolveLogicItem<TestLogicItem>(value));
    EXPECT_EQ(&item, ResolveLogicItem<CCommonLogicItem>(value));
}

TEST(LiveLogicItems, AnItemOfAnotherClassIsRefused) {
    OtherLogicItem other;
    TestLogicItem test;
    EXPECT_EQ(nullptr, ResolveLogicItem<TestLogicItem>(ToLogicItemPtr(&other)));
    // The item is alive, but it is a plain TestLogicItem, so asking for the class below it is
    // refused.
    EXPECT_EQ(nullptr, ResolveLogicItem<DerivedTestLogicItem>(ToLogicItemPtr(&test)));
    EXPECT_EQ(&other, ResolveLogicItem<OtherLogicItem>(ToLogicItemPtr(&other)));
}

TEST(LiveLogicItems, ADeletedItemIsRefusedEvenWhenItsMemoryIsStillThere) {
    auto item = std::make_unique<TestLogicItem>(nullptr, L"Gone");
    const std::int32_t value = ToLogicItemPtr(item.get());
    // From here on the number is the address of a destroyed item.
    item.reset();
    EXPECT_EQ(nullptr, ResolveLogicItem<TestLogicItem>(value));
    EXPECT_EQ(nullptr, LiveLogicItems::Find(value));
}

TEST(LiveLogicItems, ValuesThatAreNoLogicItemAreRefused) {
    TestLogicItem item(nullptr, L"Live");
    int onTheStack = 0;
    // An address four bytes into a live item is refused: only its exact value counts.
    const std::int32_t inside = ToLogicItemPtr(&item) + 4;
    for (const std::int32_t value :
         {0, -1, 1, 0x12345678, static_cast<std::int32_t>(0x80000000), inside,
          static_cast<std::int32_t>(reinterpret_cast<std::uintptr_t>(&onTheStack))}) {
        EXPECT_EQ(nullptr, LiveLogicItems::Find(value)) << value;
        EXPECT_EQ(nullptr, ResolveLogicItem<TestLogicItem>(value)) << value;
    }
}
