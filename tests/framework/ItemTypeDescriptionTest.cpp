/*
 * These tests treat ItemTypeDescription as a value type, although it carries a raw BSTR name and a
 * GUID array from the task allocator. One sample record is copied, stored in a vector, assigned
 * and cleared, and the results are compared by pointer as well as by content. A last test repeats
 * copy construction and assignment while allocations are refused, using the spy_ that the fixture
 * inherits.
 */
#include "framework/ItemTypeDescription.h"
#include "support/RefusalLoop.h"
#include "support/TaskMemCheckedTest.h"

#include <gtest/gtest.h>

#include <objbase.h>

#include <cstring>
#include <string>
#include <vector>

namespace framework_test {
namespace {

// {148C421A-8A71-4535-ABAF-9149CA719D05}
constexpr GUID kModule = {0x148C421A, 0x8A71, 0x4535, {0xAB, 0xAF, 0x91, 0x49, 0xCA, 0x71, 0x9D, 0x05}};
constexpr GUID kFurther = {0x00000001, 0x0002, 0x0003, {4, 5, 6, 7, 8, 9, 10, 11}};

class ItemTypeDescriptionTest : public qx::test::TaskMemCheckedTest {
protected:
    static ItemTypeDescription Sample() {
        ItemTypeDescription description;
        // Name and array both pass to the record; no test frees either of them by hand.
        description.typeName = ::SysAllocString(L"ECATModule");
        description.type = kModule;
        description.furtherTypes = static_cast<GUID*>(::CoTaskMemAlloc(2 * sizeof(GUID)));
        description.furtherTypes[0] = kFurther;
        description.furtherTypes[1] = kModule;
        description.furtherTypeCount = 2;
        return description;
    }
};

TEST_F(ItemTypeDescriptionTest, CopiesOwnTheirOwnNameAndTypes) {
    const ItemTypeDescription source = Sample();
    std::vector<ItemTypeDescription> list(3, source);
    // This fourth copy may make the vector grow and relocate the first three, so the loop also
    // checks elements that have been through a relocation.
    list.push_back(source);
    for (const ItemTypeDescription& copy : list) {
        EXPECT_NE(source.typeName, copy.typeName);
        EXPECT_EQ(std::wstring(L"ECATModule"), copy.typeName);
        EXPECT_TRUE(IsEqualGUID(kModule, copy.type));
        ASSERT_EQ(2u, copy.furtherTypeCount);
        EXPECT_NE(source.furtherTypes, copy.furtherTypes);
        EXPECT_TRUE(IsEqualGUID(kFurther, copy.furtherTypes[0]));
    }

    ItemTypeDescription target;
    target = list.back();
    // Self-assignment must not release the name before it has been copied, or the check below
    // would read freed memory.
    target = target;
    EXPECT_EQ(std::wstring(L"ECATModule"), target.typeName);

    target.Clear();
    const ItemTypeDescription zero;
    // Comparing bytes covers all fields at once, so a pointer, count or GUID left behind by Clear
    // would show.
    EXPECT_EQ(0, std::memcmp(&zero, &target, sizeof zero));
}

TEST_F(ItemTypeDescriptionTest, ARecordWithoutNameOrTypesCopiesAsSuch) {
    ItemTypeDescription source;
    source.type = kModule;
    const ItemTypeDescription copy(source);
    EXPECT_EQ(nullptr, copy.typeName);
    EXPECT_EQ(nullptr, copy.furtherTypes);
    EXPECT_EQ(0u, copy.furtherTypeCount);
    EXPECT_TRUE(IsEqualGUID(kModule, copy.type));
}

TEST_F(ItemTypeDescriptionTest, ARefusedCopyLeavesNothingAndAssignmentKeepsTheTarget) {
    const ItemTypeDescription source = Sample();
    // The lower bound of one makes sure that at least one refusal took place; otherwise the check
    // could pass without testing a failure.
    EXPECT_GE(qx::test::ExpectEveryRefusalThrows(qx::test::TaskAllocatorRefusals(*spy_),
                                                 [&] { const ItemTypeDescription copy(source); }),
              1u);

    ItemTypeDescription target;
    // The source has kModule as its type, so an assignment that fails after changing the target
    // would be noticed.
    target.type = kFurther;
    qx::test::ExpectEveryRefusalThrows(
        qx::test::TaskAllocatorRefusals(*spy_), [&] { target = source; },
        [&](const auto& loop) { EXPECT_TRUE(IsEqualGUID(kFurther, target.type)) << loop; });
    EXPECT_TRUE(IsEqualGUID(kModule, target.type));
}

} // namespace
} // namespace framework_test
