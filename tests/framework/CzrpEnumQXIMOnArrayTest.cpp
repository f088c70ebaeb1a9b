/*
 * Tests of an enumerator that walks an array of records and hands out deep copies of them. The
 * helpers build the same records in three kinds of memory, and the mode given to Init decides how
 * the last release frees the array. A clone shares the array and keeps it alive, so disposal waits
 * for the last enumerator that uses it. Counts of live allocator and heap blocks show leaks, and
 * refused allocations show that a failed Next undoes all its work.
 */
#include "framework/CqxComPtr.h"
#include "framework/CzrpEnumQXIMOnArray.h"
#include "support/EnumQXIMSteps.h"
#include "support/HeapCounter.h"
#include "support/RefusalLoop.h"
#include "support/TaskMemCheckedTest.h"

#include <gtest/gtest.h>

#include <objbase.h>

#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace framework_test {
namespace {

using Enumerator = CQXComObject<CzrpEnumQXIMOnArray>;

constexpr GUID kFurther = {0x00000001, 0x0002, 0x0003, {4, 5, 6, 7, 8, 9, 10, 11}};

// Fills records in place with a name "r<i>" and one further type each, so every record owns a
// system string and a task-allocator block.
void Fill(QXIM* records, ULONG count) {
    for (ULONG i = 0; i < count; ++i) {
        const std::wstring name = L"r" + std::to_wstring(i);
        records[i].name = ::SysAllocString(name.c_str());
        records[i].number = static_cast<LONG>(i);
        // The block has room for exactly one type, matching the count of 1 set below. Because it
        // comes from the task allocator, each deep copy of a record needs an allocation that the
        // tests can count or refuse.
        records[i].furtherTypes = static_cast<GUID*>(::CoTaskMemAlloc(sizeof(GUID)));
        records[i].furtherTypes[0] = kFurther;
        records[i].furtherTypeCount = 1;
    }
}

QXIM* TaskMemoryRecords(ULONG count) {
    auto* records = static_cast<QXIM*>(::CoTaskMemAlloc(count * sizeof(QXIM)));
    // The allocator returns raw bytes, so the records have to be constructed in place before Fill
    // may assign to their fields.
    std::uninitialized_default_construct_n(records, count);
    Fill(records, count);
    return records;
}

QXIM* CrtRecords(ULONG count) {
    // The memory has to come from malloc to match the mode for C run-time memory; the allocator
    // and the mode must agree in each of these helpers.
    auto* records = static_cast<QXIM*>(std::malloc(count * sizeof(QXIM)));
    std::uninitialized_default_construct_n(records, count);
    Fill(records, count);
    return records;
}

QXIM* ArrayRecords(ULONG count) {
    QXIM* records = new QXIM[count];
    Fill(records, count);
    return records;
}

CqxComPtr<IEnumQXIM> MakeEnumerator(QXIM* records, ULONG count, ULONG mode) {
    Enumerator* created = nullptr;
    EXPECT_EQ(S_OK, CzrpEnumQXIMOnArray::CreateInstance(&created));
    // Init hands over the array together with the mode, so with an owning mode the caller must not
    // free the records afterwards.
    created->Init(records, count, mode);
    CqxComPtr<IEnumQXIM> enumerator;
    // The reference taken here is the one that keeps the enumerator alive. The plain pointer is
    // never released, and dropping the returned pointer destroys the object.
    EXPECT_EQ(S_OK, enumerator.QueryFrom(static_cast<IEnumQXIM*>(created)));
    return enumerator;
}

class CzrpEnumQXIMOnArrayTest : public qx::test::TaskMemCheckedTest {};

TEST_F(CzrpEnumQXIMOnArrayTest, NextSkipAndResetWalkTheRecords) {
    using enum qx::test::EnumOperation;
    // Each step gives the operation, its count, the expected result, the number fetched and the
    // names. Skipping 5 with one record left answers S_FALSE and still moves to the end, whereas
    // skipping exactly 4 of 4 is S_OK. A count of 0 differs by operation: S_FALSE for Next, S_OK
    // for Skip.
    const qx::test::EnumStep steps[] = {
        {Next, 1, S_OK, 1, L"r0 "},
        {Next, 0, S_FALSE, 0, L""},
        {Next, 2, S_OK, 2, L"r1 r2 "},
        // More than remain: S_OK with the smaller count, then S_FALSE.
        {Next, 3, S_OK, 1, L"r3 "},
        {Next, 1, S_FALSE, 0, L""},
        {Reset, 0, S_OK, 0, L""},
        {Skip, 2, S_OK, 0, L""},
        {Next, 1, S_OK, 1, L"r2 "},
        {Skip, 5, S_FALSE, 0, L""},
        {Next, 1, S_FALSE, 0, L""},
        {Reset, 0, S_OK, 0, L""},
        {Skip, 4, S_OK, 0, L""},
        {Next, 2, S_FALSE, 0, L""},
        {Skip, 0, S_OK, 0, L""},
        {Skip, 1, S_FALSE, 0, L""},
    };
    {
        CqxComPtr<IEnumQXIM> enumerator =
            MakeEnumerator(TaskMemoryRecords(4), 4, CzrpEnumQXIMOnArray::kOwnedTaskMemory);
        std::vector<QXIM> out(3);
        qx::test::ExpectEnumSteps(*enumerator.Get(), steps, out);
        // Without a fetched count.
        enumerator->Reset();
        EXPECT_EQ(S_OK, enumerator->Next(1, out.data(), nullptr));
        EXPECT_EQ(std::wstring(L"r0"), out[0].name);
        EXPECT_EQ(1u, out[0].furtherTypeCount);
        EXPECT_EQ(E_POINTER, enumerator->Next(1, nullptr, nullptr));
    }
}

TEST_F(CzrpEnumQXIMOnArrayTest, AClonePinsTheArrayAndStartsAtTheFirstRecord) {
    CqxComPtr<IEnumQXIM> original =
        MakeEnumerator(TaskMemoryRecords(3), 3, CzrpEnumQXIMOnArray::kOwnedTaskMemory);
    std::vector<QXIM> out(1);
    // Two steps forward put the original at r2. A clone that copied the position would then return
    // r2 first, not r0.
    original->Next(1, out.data(), nullptr);
    original->Next(1, out.data(), nullptr);
    // The count covers the array's blocks and the copy now in the output record. It must not
    // change when the original goes, because the clone still needs the array.
    const std::size_t liveWithArray = spy_->LiveBlocks();

    CqxComPtr<IEnumQXIM> clone;
    ASSERT_EQ(S_OK, original->Clone(clone.Receive()));
    EXPECT_EQ(E_POINTER, original->Clone(nullptr));
    original.Reset();
    EXPECT_EQ(liveWithArray, spy_->LiveBlocks());

    ULONG fetched = 0;
    EXPECT_EQ(S_OK, clone->Next(1, out.data(), &fetched));
    EXPECT_EQ(std::wstring(L"r0"), out[0].name);

    // A clone of a clone pins the same array through the first clone.
    CqxComPtr<IEnumQXIM> second;
    ASSERT_EQ(S_OK, clone->Clone(second.Receive()));
    clone.Reset();
    EXPECT_EQ(S_OK, second->Skip(2));
    // After skipping 2 of 3 records one is left, so asking for 2 gives S_OK with a count of 1.
    EXPECT_EQ(S_OK, second->Next(2, out.data(), &fetched));
    EXPECT_EQ(1u, fetched);
    EXPECT_EQ(std::wstring(L"r2"), out[0].name);

    // The output record owns a copy of its own, so it has to be cleared as well before the count
    // can reach 0.
    out.clear();
    second.Reset();
    EXPECT_EQ(0u, spy_->LiveBlocks());
}

TEST_F(CzrpEnumQXIMOnArrayTest, TheLastReleaseDisposesOfTheArrayByItsMode) {
    struct Case {
        const char* what;
        QXIM* (*make)(ULONG);
        ULONG mode;
    };
    const Case cases[] = {
        {"task memory", &TaskMemoryRecords, CzrpEnumQXIMOnArray::kOwnedTaskMemory},
        {"C run-time memory", &CrtRecords, CzrpEnumQXIMOnArray::kOwnedCrtMemory},
        {"an array of records", &ArrayRecords, CzrpEnumQXIMOnArray::kOwnedArray},
    };
    for (const Case& c : cases) {
        // The returned pointer is a temporary that dies at the end of this statement, so creation
        // and the last release both happen here.
        MakeEnumerator(c.make(3), 3, c.mode);
        EXPECT_EQ(0u, spy_->LiveBlocks()) << c.what;
    }
}

// Without a spy, whose own bookkeeping lives on the heap: the enumerators, clones and arrays
// from new[] are freed.
TEST(CzrpEnumQXIMOnArrayHeapTest, EnumeratorsAndOwnedArraysLeaveNoHeapBlocks) {
    const std::size_t before = qx::test::LiveHeapBlocks();
    MakeEnumerator(ArrayRecords(3), 3, CzrpEnumQXIMOnArray::kOwnedArray);
    EXPECT_EQ(before, qx::test::LiveHeapBlocks());
    {
        CqxComPtr<IEnumQXIM> original = MakeEnumerator(ArrayRecords(2), 2, CzrpEnumQXIMOnArray::kOwnedArray);
        CqxComPtr<IEnumQXIM> clone;
        ASSERT_EQ(S_OK, original->Clone(clone.Receive()));
        original.Reset();
        // The original is gone but its array is not, since the clone is still using it. The count
        // returns to its start just after the block ends.
        EXPECT_LT(before, qx::test::LiveHeapBlocks());
    }
    EXPECT_EQ(before, qx::test::LiveHeapBlocks());
}

TEST_F(CzrpEnumQXIMOnArrayTest, AnArrayThatIsNotOwnedIsLeftAlone) {
    std::vector<QXIM> records(2);
    Fill(records.data(), 2);
    // The mode 7 matches none of the owning modes and is treated like an array that is not owned,
    // so an unknown mode leaves the array untouched.
    for (const ULONG mode : {ULONG{CzrpEnumQXIMOnArray::kNotOwned}, ULONG{7}}) {
        MakeEnumerator(records.data(), 2, mode);
        EXPECT_EQ(std::wstring(L"r1"), records[1].name);
        EXPECT_EQ(1u, records[1].furtherTypeCount);
    }
}

TEST_F(CzrpEnumQXIMOnArrayTest, ARefusedCopyGivesBackTheWholeBatch) {
    std::vector<QXIM> records(3);
    Fill(records.data(), 3);
    CqxComPtr<IEnumQXIM> enumerator = MakeEnumerator(records.data(), 3, CzrpEnumQXIMOnArray::kNotOwned);
    std::vector<QXIM> out(3);
    for (QXIM& record : out) {
        // The value 77 marks a field that belongs to the caller; it has to survive both failed and
        // successful calls.
        record.cbSize = 77;
    }

    // No Reset between the attempts: each failed call must leave the position where it began,
    // so the first attempt that succeeds still gets the first three records.
    bool succeeded = false;
    qx::test::TaskAllocatorRefusals refusals(*spy_);
    qx::test::RefusalLoop loop(refusals);
    // Each round lets one more allocation through before refusing, until a round needs no refusal.
    // Three records need at least three allocations, so the first success can come no earlier than
    // round 4.
    while (loop.NextRound()) {
        // Starting at 99 shows that a failed call really writes 0 to the fetched count.
        ULONG fetched = 99;
        const HRESULT result = loop.Answer(E_OUTOFMEMORY, [&] { return enumerator->Next(3, out.data(), &fetched); });
        if (!loop.Refused()) {
            succeeded = result == S_OK;
            EXPECT_EQ(3u, fetched);
            EXPECT_EQ(L"r0 r1 r2 ", qx::test::RecordNames(out, 3));
            EXPECT_GT(loop.Round(), 3u) << "each record's further types are a request of their own";
            continue;
        }
        EXPECT_EQ(0u, fetched) << loop;
        // Records copied before the refusal have to be emptied too. If the third copy fails, the
        // first two are given back, so the caller has nothing to free after an error.
        for (const QXIM& record : out) {
            EXPECT_EQ(nullptr, record.name) << loop;
            EXPECT_EQ(0u, record.furtherTypeCount) << loop;
            EXPECT_EQ(77u, record.cbSize) << "a copy never writes the caller's cbSize";
        }
    }
    // This catches a loop that ends without a successful round, in which case the checks for the
    // full batch would never have run.
    EXPECT_TRUE(succeeded);
    for (const QXIM& record : out) {
        EXPECT_EQ(77u, record.cbSize);
    }
}

} // namespace
} // namespace framework_test
