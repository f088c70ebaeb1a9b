/*
 * Drives an enumerator of QXIM records through stepping, cloning and running out of memory.
 * Records builds a batch whose entries each own two allocations, Over wraps the batch in an
 * enumerator, and the tests fetch copies into vectors of their own. The fixture's allocation spy
 * sees both sides, so the copies and the enumerators must be gone before live blocks are counted.
 */
#include "deployment/CzrpEnumQXIMOnSTL.h"
#include "framework/CqxComPtr.h"
#include "support/EnumQXIMSteps.h"
#include "support/RefusalLoop.h"
#include "support/TaskMemCheckedTest.h"

#include <gtest/gtest.h>

#include <objbase.h>

#include <memory>
#include <string>
#include <vector>

namespace framework_test {
namespace {

constexpr GUID kFurther = {0x00000001, 0x0002, 0x0003, {4, 5, 6, 7, 8, 9, 10, 11}};

// Records named "r<i>" with one further type each, so every record owns a system string and a
// task-allocator block.
std::unique_ptr<std::vector<QXIM>> Records(ULONG count) {
    auto records = std::make_unique<std::vector<QXIM>>(count);
    for (ULONG i = 0; i < count; ++i) {
        QXIM& record = (*records)[i];
        record.name = ::SysAllocString((L"r" + std::to_wstring(i)).c_str());
        record.furtherTypes = static_cast<GUID*>(::CoTaskMemAlloc(sizeof(GUID)));
        record.furtherTypes[0] = kFurther;
        record.furtherTypeCount = 1;
    }
    return records;
}

CqxComPtr<IEnumQXIM> Over(ULONG count) {
    CqxComPtr<IEnumQXIM> enumerator;
    EXPECT_EQ(S_OK, CzrpEnumQXIMOnSTL::CreateOver(Records(count), enumerator.Receive()));
    return enumerator;
}

class CzrpEnumQXIMOnSTLTest : public qx::test::TaskMemCheckedTest {};

TEST_F(CzrpEnumQXIMOnSTLTest, NextAnswersSFalseWhenFewerThanAskedAreLeft) {
    using enum qx::test::EnumOperation;
    // Each row gives the operation, its count, the expected result, the number fetched and the
    // names. After r3 the cursor is at the end; Reset and Skip 2 put it before r2, and once r2 is
    // read, skipping five with one left answers S_FALSE and stops at the end.
    const qx::test::EnumStep steps[] = {
        {Next, 1, S_OK, 1, L"r0 "},
        {Next, 0, S_OK, 0, L""},
        {Next, 2, S_OK, 2, L"r1 r2 "},
        {Next, 3, S_FALSE, 1, L"r3 "},
        {Next, 1, S_FALSE, 0, L""},
        {Reset, 0, S_OK, 0, L""},
        {Skip, 2, S_OK, 0, L""},
        {Next, 1, S_OK, 1, L"r2 "},
        {Skip, 5, S_FALSE, 0, L""},
        {Next, 1, S_FALSE, 0, L""},
    };
    CqxComPtr<IEnumQXIM> enumerator = Over(4);
    std::vector<QXIM> out(3);
    qx::test::ExpectEnumSteps(*enumerator.Get(), steps, out);
    EXPECT_EQ(E_POINTER, enumerator->Next(1, nullptr, nullptr));
    EXPECT_EQ(E_POINTER, CzrpEnumQXIMOnSTL::CreateOver(Records(1), nullptr));
}

TEST_F(CzrpEnumQXIMOnSTLTest, ACloneStartsAtTheFirstRecordAndOutlivesItsSource) {
    CqxComPtr<IEnumQXIM> original = Over(3);
    std::vector<QXIM> out(2);
    // Moves the source on to r2, so a clone that took over its position would fail the check for
    // r0 and r1 below.
    original->Next(2, out.data(), nullptr);

    CqxComPtr<IEnumQXIM> clone;
    ASSERT_EQ(S_OK, original->Clone(clone.Receive()));
    EXPECT_EQ(E_POINTER, original->Clone(nullptr));
    original.Reset();

    ULONG fetched = 0;
    EXPECT_EQ(S_OK, clone->Next(2, out.data(), &fetched));
    EXPECT_EQ(L"r0 r1 ", qx::test::RecordNames(out, fetched));
    EXPECT_EQ(1u, out[0].furtherTypeCount);

    // The fetched copies own blocks too, so they must go before the count can reach zero.
    out.clear();
    clone.Reset();
    EXPECT_EQ(0u, spy_->LiveBlocks()) << "the records go with the last enumerator";
}

TEST_F(CzrpEnumQXIMOnSTLTest, ARefusedCopyGivesBackTheWholeBatch) {
    CqxComPtr<IEnumQXIM> enumerator = Over(2);
    std::vector<QXIM> out(2);
    bool succeeded = false;
    qx::test::TaskAllocatorRefusals refusals(*spy_);
    qx::test::RefusalLoop loop(refusals);
    // One enumerator serves all rounds: a refused round that moved the cursor would make the later
    // successful one miss r0.
    while (loop.NextRound()) {
        ULONG fetched = 99;
        const HRESULT result = loop.Answer(E_OUTOFMEMORY, [&] { return enumerator->Next(2, out.data(), &fetched); });
        if (!loop.Refused()) {
            succeeded = result == S_OK;
            EXPECT_EQ(L"r0 r1 ", qx::test::RecordNames(out, fetched));
            continue;
        }
        EXPECT_EQ(0u, fetched) << loop;
        EXPECT_EQ(nullptr, out[0].name) << loop;
        EXPECT_EQ(0u, out[1].furtherTypeCount) << loop;
    }
    EXPECT_TRUE(succeeded);
}

} // namespace
} // namespace framework_test
