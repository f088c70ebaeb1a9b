// The stand-in host's own identity records: copied deep, freed whole.

#include "HostItemRecord.h"
#include "support/TaskMemCheckedTest.h"

#include <gtest/gtest.h>

namespace {

constexpr GUID kType = {0x4C1D2B9E, 0x77A0, 0x4E8B, {0x8F, 0x11, 0x0A, 0x6B, 0x3C, 0x5D, 0x7E, 0x91}};
// The two values differ, so a copy that mixed up the id and the type would fail the checks below.
constexpr GUID kId = {0x00000001, 0x1111, 0x2222, {0x33, 0x33, 0x44, 0x44, 0x44, 0x44, 0x44, 0x44}};

using HostItemRecordTest = qx::test::TaskMemCheckedTest;

// A record as the module hands one over: a name, and two further types in a task-allocator block.
void FillSource(HostItemRecord& source) {
    HostQXIM& record = source.Record();
    // The ASSERT macros return from the function on failure, which is why this helper is void. A
    // failure here leaves only the helper, not the test that called it.
    ASSERT_EQ(S_OK, HostWriteIdentity(record, L"Slave 1", kId, -7, kType));
    // The block belongs to the record from here on, so it has to come from the task allocator and
    // no test frees it itself.
    record.furtherTypes = static_cast<GUID*>(CoTaskMemAlloc(2 * sizeof(GUID)));
    ASSERT_NE(nullptr, record.furtherTypes);
    record.furtherTypes[0] = kType;
    record.furtherTypes[1] = kId;
    record.furtherTypeCount = 2;
}

TEST_F(HostItemRecordTest, CopiesEveryPartIntoBlocksOfItsOwn) {
    HostItemRecord source;
    FillSource(source);
    HostItemRecord copy;
    ASSERT_EQ(S_OK, copy.CopyFrom(source.Record()));
    const HostQXIM& made = copy.Record();
    EXPECT_EQ(52u, made.cbSize);
    EXPECT_STREQ(L"Slave 1", made.name);
    // The text is equal but the address is not: sharing the string would have both records free
    // the same block.
    EXPECT_NE(source.Record().name, made.name);
    EXPECT_TRUE(IsEqualGUID(kId, made.id));
    EXPECT_EQ(-7, made.number);
    EXPECT_TRUE(IsEqualGUID(kType, made.type));
    ASSERT_EQ(2u, made.furtherTypeCount);
    EXPECT_NE(source.Record().furtherTypes, made.furtherTypes);
    EXPECT_TRUE(IsEqualGUID(kId, made.furtherTypes[1]));

    // A count without an array copies as no further types; an empty name as none.
    HostQXIM loose{};
    // The array pointer is null here, so the count of 3 describes nothing. The copy has to bring
    // the two into line by setting its count to 0.
    loose.furtherTypeCount = 3;
    loose.name = SysAllocString(L"");
    // The target still holds the name and the two types from the first copy, so this also shows
    // that CopyFrom replaces old content instead of adding to it.
    ASSERT_EQ(S_OK, copy.CopyFrom(loose));
    EXPECT_EQ(nullptr, copy.Record().name);
    EXPECT_EQ(0u, copy.Record().furtherTypeCount);
    SysFreeString(loose.name);
}

TEST_F(HostItemRecordTest, ACopyThatCannotAllocateLeavesTheRecordBlank) {
    HostItemRecord source;
    FillSource(source);
    // A full copy needs two blocks, the name and the array of further types. Each round refuses a
    // different allocation, so a failure after one block was already made is covered too.
    for (std::uint32_t refused = 1; refused <= 2; ++refused) {
        HostItemRecord copy;
        // The target is filled first, so that a blank record afterwards proves the old identity
        // was dropped and not merely never written.
        ASSERT_EQ(S_OK, HostWriteIdentity(copy.Record(), L"old", kType, 1, kType));
        spy_->Refuse(refused);
        EXPECT_EQ(E_OUTOFMEMORY, copy.CopyFrom(source.Record())) << refused;
        // Refusal is switched off before the checks, so that later allocations in the loop succeed
        // again.
        spy_->Refuse(0);
        EXPECT_EQ(nullptr, copy.Record().name) << refused;
        EXPECT_EQ(nullptr, copy.Record().furtherTypes) << refused;
        EXPECT_EQ(0u, copy.Record().furtherTypeCount) << refused;
        EXPECT_TRUE(IsEqualGUID(GUID{}, copy.Record().id)) << refused;
        EXPECT_EQ(52u, copy.Record().cbSize) << refused;
    }
}

TEST_F(HostItemRecordTest, WritingAnIdentityReplacesTheNameAndKeepsTheFurtherTypes) {
    HostItemRecord record;
    FillSource(record);
    GUID* further = record.Record().furtherTypes;
    // The name, id, number and type are overwritten, while the further types keep the very same
    // block, as the pointer comparison below shows.
    ASSERT_EQ(S_OK, HostWriteIdentity(record.Record(), L"", kType, 0, kId));
    EXPECT_EQ(nullptr, record.Record().name) << "an empty name is no name";
    EXPECT_TRUE(IsEqualGUID(kId, record.Record().type));
    EXPECT_EQ(further, record.Record().furtherTypes);
    record.Clear();
    EXPECT_EQ(nullptr, record.Record().furtherTypes);
    // Clearing empties the record but keeps the size field, so the record can be filled again.
    EXPECT_EQ(52u, record.Record().cbSize);
}

}  // namespace
