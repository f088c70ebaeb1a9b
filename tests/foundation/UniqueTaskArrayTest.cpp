#include "qx/kfe/UniqueTaskArray.h"
#include "support/TaskMemCheckedTest.h"

#include <gtest/gtest.h>

#include <objbase.h>

#include <array>
#include <utility>

namespace {

// An element whose release is counted by its tag; tag 0 is a zeroed, never filled element.
struct Tagged {
    int tag;
};

std::array<int, 8> releases{};

void CountRelease(Tagged& element) noexcept {
    ++releases.at(static_cast<size_t>(element.tag));
}

using TaggedArray = qx::kfe::UniqueTaskArray<Tagged, &CountRelease>;

class UniqueTaskArrayTest : public qx::test::TaskMemCheckedTest {
protected:
    void SetUp() override { releases.fill(0); }

    // An array of the tags 1 to count.
    static TaggedArray Filled(int count) {
        TaggedArray array;
        EXPECT_TRUE(array.TryAllocate(static_cast<size_t>(count)));
        for (int i = 0; i < count; ++i) {
            array[static_cast<size_t>(i)].tag = i + 1;
        }
        return array;
    }
};

TEST_F(UniqueTaskArrayTest, EveryElementIsReleasedOnceWithTheBlock) {
    {
        TaggedArray array;
        ASSERT_TRUE(array.TryAllocate(4));
        EXPECT_EQ(1u, spy_->LiveBlocks());
        // Filled half-way, as when filling fails: the rest is zero.
        array[0].tag = 1;
        array[1].tag = 2;
        EXPECT_EQ(0, array[2].tag);
        EXPECT_EQ(4u, array.Count());
    }
    EXPECT_EQ((std::array<int, 8>{2, 1, 1, 0, 0, 0, 0, 0}), releases);
    EXPECT_EQ(0u, spy_->LiveBlocks());

    // Reset, a new allocation and a move each release what was held, exactly once.
    releases.fill(0);
    TaggedArray array = Filled(2);
    ASSERT_TRUE(array.TryAllocate(1));
    EXPECT_EQ((std::array<int, 8>{0, 1, 1, 0, 0, 0, 0, 0}), releases);
    array = Filled(3);
    EXPECT_EQ((std::array<int, 8>{1, 1, 1, 0, 0, 0, 0, 0}), releases);
    array.Reset();
    EXPECT_EQ((std::array<int, 8>{1, 2, 2, 1, 0, 0, 0, 0}), releases);
    EXPECT_EQ(0u, array.Count());
    EXPECT_EQ(nullptr, array.Get());
    EXPECT_EQ(0u, spy_->LiveBlocks());
}

TEST_F(UniqueTaskArrayTest, DetachHandsOutBlockAndCountTogether) {
    TaggedArray array = Filled(3);
    Tagged* block = nullptr;
    ULONG count = 0;
    array.Detach(&block, &count);
    EXPECT_EQ(3u, count);
    ASSERT_NE(nullptr, block);
    EXPECT_EQ(3, block[2].tag);
    EXPECT_EQ(nullptr, array.Get());
    EXPECT_EQ(0u, array.Count());
    array.Reset();
    EXPECT_EQ((std::array<int, 8>{}), releases) << "the receiver owns what was detached";
    EXPECT_EQ(1u, spy_->LiveBlocks());

    // Taken back as a callee hands it out; Receive releases it before the next one comes.
    *array.Receive() = block;
    *array.CountAddress() = count;
    EXPECT_EQ(3u, array.Count());
    array.Receive();
    EXPECT_EQ((std::array<int, 8>{0, 1, 1, 1, 0, 0, 0, 0}), releases);
    EXPECT_EQ(0u, spy_->LiveBlocks());

    // An empty owner hands out null and 0; a count that came without a block is no count.
    block = reinterpret_cast<Tagged*>(1);
    count = 9;
    *array.CountAddress() = 5;
    EXPECT_EQ(0u, array.Count());
    array.Detach(&block, &count);
    EXPECT_EQ(nullptr, block);
    EXPECT_EQ(0u, count);
}

TEST_F(UniqueTaskArrayTest, AllocationThatFailsHoldsNothing) {
    TaggedArray array = Filled(2);
    spy_->Refuse(1);
    EXPECT_FALSE(array.TryAllocate(3));
    EXPECT_EQ(1u, spy_->Requests());
    EXPECT_EQ(nullptr, array.Get());
    EXPECT_EQ(0u, array.Count());
    EXPECT_EQ((std::array<int, 8>{0, 1, 1, 0, 0, 0, 0, 0}), releases) << "what was held is released first";

    // A size that wraps is refused before the allocator is asked.
    spy_->Refuse(0);
    qx::kfe::UniqueTaskArray<GUID> guids;
    EXPECT_FALSE(guids.TryAllocate(0x10000000));
    EXPECT_EQ(0u, spy_->Requests());
    EXPECT_TRUE(guids.TryAllocate(0));
    EXPECT_EQ(nullptr, guids.Get());
    EXPECT_EQ(0u, spy_->Requests());
}

TEST_F(UniqueTaskArrayTest, AppendMovesTheElementsOrLeavesBothAsTheyWere) {
    TaggedArray gathered = Filled(2);
    TaggedArray more;
    ASSERT_TRUE(more.TryAllocate(2));
    more[0].tag = 5;
    more[1].tag = 6;

    spy_->Refuse(1);
    EXPECT_FALSE(gathered.TryAppend(std::move(more)));
    spy_->Refuse(0);
    EXPECT_EQ(2u, gathered.Count());
    EXPECT_EQ(2u, more.Count());
    EXPECT_EQ(5, more[0].tag);

    ASSERT_TRUE(gathered.TryAppend(std::move(more)));
    EXPECT_EQ(0u, more.Count());
    EXPECT_EQ(nullptr, more.Get());
    EXPECT_EQ(1u, spy_->LiveBlocks()) << "the appended block is freed";
    EXPECT_EQ((std::array<int, 8>{}), releases) << "moved elements are not released";
    const int expected[] = {1, 2, 5, 6};
    ASSERT_EQ(4u, gathered.Count());
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(expected[i], gathered[i].tag);
    }

    // Into an empty array the block itself moves, with no request.
    TaggedArray empty;
    spy_->Refuse(1);
    EXPECT_TRUE(empty.TryAppend(std::move(gathered)));
    spy_->Refuse(0);
    EXPECT_EQ(4u, empty.Count());
    empty.Reset();
    EXPECT_EQ((std::array<int, 8>{0, 1, 1, 0, 0, 1, 1, 0}), releases);
}

} // namespace
