/*
 * Exercises the QXIM record: its ordering, its text form, and how it copies, moves and clears the
 * name and type array it owns. Make and GiveFurtherTypes build the records from plain field
 * values, using the allocators the record's memory has to come from. The fixture's spy_ can refuse
 * task memory requests, which lets the tests check what a failed copy leaves behind. Returned
 * codes belong to Copy and CopyInit, whereas copy construction and assignment report a refusal by
 * throwing.
 */
#include "framework/GuidLess.h"
#include "framework/QXIM.h"
#include "qx/kfe/Guid.h"
#include "support/RefusalLoop.h"
#include "support/StringText.h"
#include "support/TaskMemCheckedTest.h"

#include <gtest/gtest.h>

#include <objbase.h>

#include <cstring>
#include <map>
#include <string>

namespace framework_test {
namespace {

using qx::test::Text;

// {00000001-0000-0000-0000-000000000000} and {00000100-...}: Data1 1 < 256, while the stored
// bytes (01 00 00 00 against 00 01 00 00) order the other way.
constexpr GUID kData1Low = {0x00000001, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};
constexpr GUID kData1High = {0x00000100, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};
// The pair differs only in the first Data4 byte. As signed bytes 0x7F and 0x80 would be 127 and
// -128 and order the wrong way round.
constexpr GUID kData4Low = {0x12345678, 0x1234, 0x5678, {0x7F, 0, 0, 0, 0, 0, 0, 0}};
constexpr GUID kData4High = {0x12345678, 0x1234, 0x5678, {0x80, 0, 0, 0, 0, 0, 0, 0}};
// {930930C7-8CCC-4DD5-B8BF-A75A93EFD48E}
constexpr GUID kMaster = {0x930930C7, 0x8CCC, 0x4DD5, {0xB8, 0xBF, 0xA7, 0x5A, 0x93, 0xEF, 0xD4, 0x8E}};
// {597AA874-DB67-4CBB-919A-B0F023951241}
constexpr GUID kSlave = {0x597AA874, 0xDB67, 0x4CBB, {0x91, 0x9A, 0xB0, 0xF0, 0x23, 0x95, 0x12, 0x41}};

// An aggregate with defaults, so a case can stop early: {L"a"} leaves the ids null and the number
// 0.
struct Fields {
    const wchar_t* name = nullptr;
    GUID id{};
    LONG number = 0;
    GUID type{};
};

QXIM Make(const Fields& fields) {
    QXIM record;
    // The record takes over the string. A null name stays null, while L"" becomes an allocated
    // empty string, and the cases below need both forms.
    record.name = fields.name != nullptr ? ::SysAllocString(fields.name) : nullptr;
    record.id = fields.id;
    record.number = fields.number;
    record.type = fields.type;
    return record;
}

// The record takes over the array, so it has to be task memory. An array already in the record
// would be overwritten without being freed, so pass only records that have none.
void GiveFurtherTypes(QXIM& record, std::initializer_list<GUID> types) {
    record.furtherTypeCount = static_cast<ULONG>(types.size());
    record.furtherTypes = static_cast<GUID*>(::CoTaskMemAlloc(types.size() * sizeof(GUID)));
    std::copy(types.begin(), types.end(), record.furtherTypes);
}

// Reduces a result to -1, 0 or 1, so that the tests depend on its sign and not its size: 17 gives
// 1 - 0 = 1.
int Sign(int order) {
    return (order > 0) - (order < 0);
}

class QXIMTest : public qx::test::TaskMemCheckedTest {};

TEST_F(QXIMTest, CompareOrdersTypeThenIdThenNameThenNumber) {
    struct Case {
        const char* what;
        Fields a;
        Fields b;
        int order;
    };
    // The last value is the sign expected of Compare(a, b). Where the type decides before the id,
    // a has the greater id but the smaller type, so -1 can only come from looking at the type
    // first.
    const Case cases[] = {
        {"equal records", {L"Motor", kMaster, 3, kSlave}, {L"Motor", kMaster, 3, kSlave}, 0},
        {"names differing only in case", {L"Motor", {}, 3}, {L"MOTOR", {}, 3}, 0},
        {"null name and empty name", {nullptr, {}, 3}, {L"", {}, 3}, 0},
        {"empty name and null name", {L"", {}, 3}, {nullptr, {}, 3}, 0},
        {"no name before a name", {nullptr}, {L"a"}, -1},
        {"a name after no name", {L"a"}, {nullptr}, 1},
        {"an empty name before a name", {L""}, {L"a"}, -1},
        {"names ignore the number", {L"a", {}, 9}, {L"b", {}, 1}, -1},
        {"numbers compare signed", {L"a", {}, -1}, {L"a", {}, 1}, -1},
        {"numbers compare signed, reversed", {L"a", {}, 1}, {L"a", {}, -1}, 1},
        {"the type decides before the id",
         {nullptr, kData1High, 0, kData1Low},
         {nullptr, kData1Low, 0, kData1High},
         -1},
        {"the id decides before the name", {L"b", kData1Low}, {L"a", kData1High}, -1},
        {"GUIDs by Data1's value, not its bytes",
         {nullptr, {}, 0, kData1Low},
         {nullptr, {}, 0, kData1High},
         -1},
        {"Data4 bytes compare unsigned", {nullptr, kData4High}, {nullptr, kData4Low}, 1},
    };
    // Each pair runs in both directions and through QXIMLess, because a map needs an order that
    // reverses when swapped and a less that is false for equal records.
    for (const Case& c : cases) {
        const QXIM a = Make(c.a);
        const QXIM b = Make(c.b);
        EXPECT_EQ(c.order, Sign(QXIM::Compare(a, b))) << c.what;
        EXPECT_EQ(-c.order, Sign(QXIM::Compare(b, a))) << c.what << " (swapped)";
        EXPECT_EQ(c.order < 0, QXIMLess{}(a, b)) << c.what;
    }
    // The byte order of qx::kfe::Guid is the opposite one for these two.
    EXPECT_TRUE(GuidLess{}(kData1Low, kData1High));
    // A container sorted by one of these orders must therefore not be searched with the other.
    EXPECT_TRUE(qx::kfe::Guid(kData1High) < qx::kfe::Guid(kData1Low));
}

TEST_F(QXIMTest, RecordsKeyAMapWithoutRegardToNameCase) {
    std::map<QXIM, int, QXIMLess> items;
    // Both keys have the same id. By name "Master" would come first, so finding value 1 at the
    // front below shows that the type outranks the name.
    items.emplace(Make({L"Slave", kData1Low, 0, kSlave}), 1);
    items.emplace(Make({L"Master", kData1Low, 0, kMaster}), 2);
    EXPECT_EQ(1u, items.count(Make({L"SLAVE", kData1Low, 0, kSlave})));
    EXPECT_EQ(0u, items.count(Make({L"SLAVE", kData1High, 0, kSlave})));
    // The slave type orders before the master type (0x597AA874 < 0x930930C7).
    EXPECT_EQ(1, items.begin()->second);
}

TEST_F(QXIMTest, ToTextKeepsASeparatorForEveryField) {
    struct Case {
        const char* what;
        Fields fields;
        std::wstring text;
    };
    // Each of the four fields is led by its own "~~", so a blank record ends in eight tildes. A
    // null GUID, an empty name and the number 0 leave their places empty, which keeps the
    // positions fixed.
    const Case cases[] = {
        {"a blank record", {}, L"QXIM::52~~~~~~~~"},
        {"only a type", {nullptr, {}, 0, kMaster}, L"QXIM::52~~~~~~~~{930930C7-8CCC-4DD5-B8BF-A75A93EFD48E}"},
        {"an empty name", {L""}, L"QXIM::52~~~~~~~~"},
        {"every field",
         {L"EtherCAT Master", kSlave, -12, kMaster},
         L"QXIM::52~~EtherCAT Master~~{597AA874-DB67-4CBB-919A-B0F023951241}~~-12~~"
         L"{930930C7-8CCC-4DD5-B8BF-A75A93EFD48E}"},
    };
    for (const Case& c : cases) {
        const QXIM record = Make(c.fields);
        // Starts with text in it to show that ToText replaces the content and does not append.
        qx::kfe::StringBase<wchar_t> text(L"old");
        EXPECT_TRUE(QXIM::ToText(record, text));
        EXPECT_EQ(c.text, Text(text)) << c.what;
    }

    QXIM record = Make({});
    // The text below still says 52, so that number is not read from cbSize. Further types follow
    // the four fields: eight tildes for the blank ones, then two more before each GUID.
    record.cbSize = 0;
    GiveFurtherTypes(record, {kSlave, kData1Low});
    qx::kfe::StringBase<wchar_t> text;
    QXIM::ToText(record, text);
    EXPECT_EQ(
        L"QXIM::52~~~~~~~~~~{597AA874-DB67-4CBB-919A-B0F023951241}~~{00000001-0000-0000-0000-000000000000}",
        Text(text));
}

TEST_F(QXIMTest, CopyIsDeepAndTurnsAnEmptyNameIntoNone) {
    QXIM source = Make({L"", kSlave, 7, kMaster});
    GiveFurtherTypes(source, {kData1Low, kData1High});
    QXIM destination = Make({L"previous"});
    // The destination starts with a name and an array of its own, which the copy has to replace.
    GiveFurtherTypes(destination, {kData4Low});
    // Copy leaves the destination's cbSize alone, so 99 is still there afterwards.
    destination.cbSize = 99;

    EXPECT_EQ(S_OK, QXIM::Copy(destination, source));
    EXPECT_EQ(nullptr, destination.name);
    EXPECT_TRUE(IsEqualGUID(kSlave, destination.id));
    EXPECT_EQ(7, destination.number);
    EXPECT_TRUE(IsEqualGUID(kMaster, destination.type));
    ASSERT_EQ(2u, destination.furtherTypeCount);
    // Shared arrays would be freed twice, once by each record.
    EXPECT_NE(source.furtherTypes, destination.furtherTypes);
    EXPECT_TRUE(IsEqualGUID(kData1High, destination.furtherTypes[1]));
    EXPECT_EQ(99u, destination.cbSize);

    const QXIM named = Make({L"Slave 3"});
    EXPECT_EQ(S_OK, QXIM::Copy(destination, named));
    ASSERT_NE(nullptr, destination.name);
    EXPECT_NE(named.name, destination.name);
    EXPECT_EQ(std::wstring(L"Slave 3"), destination.name);
    // The source has no further types, so the two from the previous copy must be gone, count and
    // pointer together.
    EXPECT_EQ(0u, destination.furtherTypeCount);
    EXPECT_EQ(nullptr, destination.furtherTypes);

    // Copying a record onto itself must not free the name before it has been read.
    EXPECT_EQ(S_OK, QXIM::Copy(destination, destination));
    EXPECT_EQ(std::wstring(L"Slave 3"), destination.name);
}

TEST_F(QXIMTest, ACopyWhoseTypeArrayIsRefusedHasNoFurtherTypes) {
    QXIM source = Make({nullptr, kSlave, 1, kMaster});
    GiveFurtherTypes(source, {kData1Low, kData1High});
    QXIM destination;
    // The source has no name, so the type array is the one request made, and the first request is
    // the one refused.
    spy_->Refuse(1);
    EXPECT_EQ(E_OUTOFMEMORY, QXIM::Copy(destination, source));
    EXPECT_EQ(1u, spy_->Requests());
    spy_->Refuse(0);
    // A count of 2 beside a null array would send readers through a null pointer. The plain fields
    // are copied in spite of the error code.
    EXPECT_EQ(0u, destination.furtherTypeCount);
    EXPECT_EQ(nullptr, destination.furtherTypes);
    EXPECT_TRUE(IsEqualGUID(kSlave, destination.id));
    EXPECT_TRUE(IsEqualGUID(kMaster, destination.type));
    EXPECT_EQ(1, destination.number);
}

TEST_F(QXIMTest, ACountWithoutAnArrayCopiesAsNoFurtherTypes) {
    QXIM damaged = Make({L"Slave 1", kSlave, 2, kMaster});
    // Claims three further types while the pointer is null; Copy must go by the pointer and not
    // read from it.
    damaged.furtherTypeCount = 3;
    QXIM destination;
    GiveFurtherTypes(destination, {kData4Low});
    EXPECT_EQ(S_OK, QXIM::Copy(destination, damaged));
    EXPECT_EQ(0u, destination.furtherTypeCount);
    EXPECT_EQ(nullptr, destination.furtherTypes);
    EXPECT_EQ(std::wstring(L"Slave 1"), destination.name);
    EXPECT_EQ(2, destination.number);
    // Count and pointer agree again before the record is destroyed.
    damaged.furtherTypeCount = 0;
}

TEST_F(QXIMTest, ARefusedCopyConstructionLeavesNothing) {
    QXIM source = Make({L"Module 4", kSlave, 1, kMaster});
    GiveFurtherTypes(source, {kData1Low});
    const std::uint32_t refused = qx::test::ExpectEveryRefusalThrows(qx::test::TaskAllocatorRefusals(*spy_),
                                                                     [&] { const QXIM copy(source); });
    // With no refusal at all the check above would have tested nothing.
    EXPECT_GE(refused, 1u);

    // Assignment copies first, so a refusal leaves the target as it was.
    QXIM target = Make({L"kept"});
    // The last lambda looks at the target after a refusal: the old name must still be there, not a
    // half-copied record.
    qx::test::ExpectEveryRefusalThrows(
        qx::test::TaskAllocatorRefusals(*spy_), [&] { target = source; },
        [&](const auto& loop) { EXPECT_EQ(std::wstring(L"kept"), target.name) << loop; });
    // Equality shows that the assignment did go through in the end.
    EXPECT_EQ(0, QXIM::Compare(source, target));
}

TEST_F(QXIMTest, MovingAndClearingLeaveBlankRecords) {
    QXIM source = Make({L"x", kSlave, 5, kMaster});
    GiveFurtherTypes(source, {kData1Low});
    QXIM moved(std::move(source));
    // Reading the source after the move is intended: pointers left in it would be freed a second
    // time.
    EXPECT_EQ(nullptr, source.name);
    EXPECT_EQ(nullptr, source.furtherTypes);
    EXPECT_EQ(0u, source.furtherTypeCount);
    EXPECT_EQ(1u, moved.furtherTypeCount);

    moved.Clear();
    const QXIM blank;
    // Compares the raw bytes, so Clear has to restore every member, cbSize included.
    EXPECT_EQ(0, std::memcmp(&blank, &moved, sizeof(QXIM)));
    EXPECT_EQ(52u, moved.cbSize);

    EXPECT_EQ(E_POINTER, QXIM::CopyInit(nullptr, blank));
    alignas(QXIM) unsigned char raw[sizeof(QXIM)];
    // The garbage stands for memory where no record was ever built. CopyInit must not free what
    // the old pointers seem to hold, which is what sets it apart from Copy.
    std::memset(raw, 0xCD, sizeof raw);
    auto* placed = reinterpret_cast<QXIM*>(raw);
    EXPECT_EQ(S_OK, QXIM::CopyInit(placed, Make({L"placed"})));
    EXPECT_EQ(52u, placed->cbSize);
    EXPECT_EQ(std::wstring(L"placed"), placed->name);
    // The buffer is plain bytes and no destructor will run, so the name has to be freed by hand.
    placed->Clear();
}

} // namespace
} // namespace framework_test
