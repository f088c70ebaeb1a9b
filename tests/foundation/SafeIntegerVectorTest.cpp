/*
 * Covers 32-bit arithmetic that throws instead of wrapping, task memory requests that are refused,
 * and a growing vector that must keep its elements when growth fails. The memory and vector tests
 * share a checked base class whose spy_ makes the allocator refuse requests. The spy is armed
 * right before the call under test, since the refusal hits the next request and is then used up.
 */
#include "qx/kfe/Exception.h"
#include "qx/kfe/SafeInteger.h"
#include "qx/kfe/StringBase.h"
#include "qx/kfe/TaskMem.h"
#include "qx/kfe/Vector.h"

#include "support/MallocSpy.h"
#include "support/RefusalLoop.h"
#include "support/StringText.h"
#include "support/TaskMemCheckedTest.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <iterator>
#include <new>
#include <optional>

namespace {

using qx::kfe::SafeInteger;
using qx::kfe::StringBase;
using qx::kfe::TaskMemAlloc;
using qx::kfe::TaskMemRealloc;
using qx::kfe::TryTaskMemRealloc;
using qx::kfe::UniqueTaskMem;
using qx::kfe::Vector;
using qx::kfe::exception::OutOfRange;
using qx::test::Text;

// The rows sit on both sides of the limit: 0x10000 * 0xFFFF is 0xFFFF0000 and fits, while 0x10000
// * 0x10000 is 2^32, one past the largest value. Doubling works as long as the top bit is clear.
TEST(SafeIntegerTest, FailsExactlyWhenTheResultLeaves32Bits) {
    const struct {
        const char* name;
        std::function<SafeInteger()> compute;
        std::optional<std::uint32_t> expected;
    } cases[] = {
        {"add to the top", [] { return SafeInteger(0xFFFFFFFE) + 1; }, 0xFFFFFFFF},
        {"add past the top", [] { return SafeInteger(0xFFFFFFFF) + 1; }, std::nullopt},
        {"add halves", [] { return SafeInteger(0x80000000) + 0x80000000; }, std::nullopt},
        {"multiply to the top", [] { return SafeInteger(0x10000) * 0xFFFF; }, 0xFFFF0000},
        {"multiply past the top", [] { return SafeInteger(0x10000) * 0x10000; }, std::nullopt},
        {"multiply by zero", [] { return SafeInteger(0) * 0xFFFFFFFF; }, 0},
        {"double below the top bit", [] { return SafeInteger(0x7FFFFFFF).Double(); }, 0xFFFFFFFE},
        {"double with the top bit", [] { return SafeInteger(0x80000000).Double(); }, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.expected) {
            EXPECT_EQ(*c.expected, c.compute().Value());
        } else {
            EXPECT_THROW(c.compute(), OutOfRange);
        }
    }
}

class TaskMemTest : public qx::test::TaskMemCheckedTest {};

TEST_F(TaskMemTest, RefusedRequestsThrowBadAllocationAndKeepTheBlock) {
    spy_->Refuse(1);
    try {
        TaskMemAlloc(16);
        FAIL() << "nothing thrown";
    } catch (const std::bad_alloc& e) {
        EXPECT_STREQ("bad allocation", e.what());
    }

    // Four bytes hold "abc" and its null. Both reallocations below are refused, so the old block
    // stays valid and block still owns it; a successful one would leave block holding an outdated
    // pointer.
    UniqueTaskMem block(TaskMemAlloc(4));
    std::memcpy(block.Get(), "abc", 4);
    spy_->Refuse(1);
    EXPECT_THROW(TaskMemRealloc(block.Get(), 64), std::bad_alloc);
    spy_->Refuse(1);
    EXPECT_EQ(nullptr, TryTaskMemRealloc(block.Get(), 64));
    EXPECT_STREQ("abc", static_cast<const char*>(block.Get()));
}

class VectorTest : public qx::test::TaskMemCheckedTest {};

TEST_F(VectorTest, FullVectorGrowsToTwiceItsCapacityPlusOne) {
    Vector<std::uint32_t> values;
    EXPECT_EQ(nullptr, values.begin());
    EXPECT_EQ(0u, values.Capacity());
    // Each growth goes from n to 2n + 1, that is 0, 1, 3, 7, 15, so only the first, second, fourth
    // and eighth append enlarge the vector.
    const std::uint32_t capacities[] = {1, 3, 3, 7, 7, 7, 7, 15, 15};
    for (std::uint32_t i = 0; i < std::size(capacities); ++i) {
        values.PushBack(i * 10);
        EXPECT_EQ(capacities[i], values.Capacity());
    }
    ASSERT_EQ(std::size(capacities), values.Size());
    for (std::uint32_t i = 0; i < values.Size(); ++i) {
        EXPECT_EQ(i * 10, values[i]);
    }
}

// Reserve gives the exact count asked for, not the 2n + 1 of an append, and a smaller request
// never shrinks the vector.
TEST_F(VectorTest, ReserveMovesIntoExactlyTheRequestedRoom) {
    Vector<StringBase<wchar_t>> names;
    names.PushBack(L"master");
    names.Reserve(10);
    EXPECT_EQ(10u, names.Capacity());
    names.Reserve(5);
    EXPECT_EQ(10u, names.Capacity());
    ASSERT_EQ(1u, names.Size());
    EXPECT_EQ(L"master", Text(names[0]));
}

TEST_F(VectorTest, AppendingAnOwnElementWhileFull) {
    Vector<StringBase<wchar_t>> names;
    names.PushBack(L"slave");
    ASSERT_EQ(names.Size(), names.Capacity());
    // The argument refers into the block that this append replaces, so it has to be copied before
    // the old elements are destroyed. The check above makes sure the vector is full and growth
    // really happens.
    names.PushBack(names[0]);
    ASSERT_EQ(2u, names.Size());
    EXPECT_EQ(L"slave", Text(names[0]));
    EXPECT_EQ(L"slave", Text(names[1]));
}

TEST_F(VectorTest, RefusedGrowthLeavesTheElements) {
    Vector<StringBase<wchar_t>> names;
    for (const wchar_t* name : {L"a", L"b", L"c"}) {
        names.PushBack(name);
    }
    ASSERT_EQ(3u, names.Capacity());
    // Built beforehand so that its own allocation isn't counted among the refusals; passing a
    // literal to PushBack would allocate a temporary inside the measured call.
    const StringBase<wchar_t> added(L"d");
    const std::uint32_t refusals = qx::test::ExpectEveryRefusalThrows(
        qx::test::TaskAllocatorRefusals(*spy_), [&] { names.PushBack(added); },
        [&](const auto& loop) {
            // After each refused append the size, the capacity and the old texts must be as
            // before. ASSERT leaves only this lambda, not the whole test.
            ASSERT_EQ(3u, names.Size()) << loop;
            EXPECT_EQ(3u, names.Capacity()) << loop;
            EXPECT_EQ(L"a", Text(names[0])) << loop;
            EXPECT_EQ(L"c", Text(names[2])) << loop;
        });
    // The new block, the three copies and the added element.
    EXPECT_EQ(5u, refusals);
    // The append finally went through, growing the capacity from 3 to 2 * 3 + 1 = 7.
    EXPECT_EQ(7u, names.Capacity());
    EXPECT_EQ(L"d", Text(names[3]));
}

} // namespace
