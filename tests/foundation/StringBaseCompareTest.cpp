/*
 * Pins down the case-insensitive ordering of StringBase and of CompareStringIgnoreCaseW. The typed
 * tests run once for char and once for wchar_t, building both widths from the same narrow literals
 * through Make and Units. Whole strings are compared past embedded NULs, while C strings end at
 * their first NUL and a null pointer counts as empty. Since equality has a shortcut of its own,
 * several tests compare its answer with that of Compare, because a disagreement would make == and
 * < contradict each other.
 */
#include "qx/kfe/StringBase.h"
#include "qx/kfe/StringCompare.h"

#include "support/StringText.h"
#include "support/TaskMemCheckedTest.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string_view>

namespace {

using namespace std::string_view_literals;
using qx::kfe::CompareStringIgnoreCaseW;
using qx::kfe::StringBase;
using qx::test::Make;
using qx::test::Units;

// Reduces a result to -1, 0 or 1, so that a test depends only on its sign: for -5 this is 0 - 1 =
// -1.
int Sign(int value) {
    return (value > 0) - (value < 0);
}

template <typename T>
class StringBaseCompareTest : public qx::test::TaskMemCheckedTest {};

using UnitTypes = ::testing::Types<char, wchar_t>;
TYPED_TEST_SUITE(StringBaseCompareTest, UnitTypes);

// Every row is decided by the comparison's own rules for NULs or by a case-insensitive
// comparison of runs without NULs, never by how the system treats a NUL.
TYPED_TEST(StringBaseCompareTest, StringsCompareWithoutCaseAcrossEmbeddedNuls) {
    // The sv suffix keeps the length of literals with NULs, which a plain conversion would cut at
    // the first one. Runs between NULs are compared in turn, and a string whose run ends earlier
    // sorts first: "ab\0\0c" precedes "ab\0c" because after the first NUL its next run is empty
    // while the other's is "c".
    const struct {
        std::string_view a;
        std::string_view b;
        int order;
    } cases[] = {
        {"abc", "ABC", 0},
        {"a", "B", -1},
        {"abc", "abd", -1},
        {"abcd", "ABC", 1},
        {"", "", 0},
        {"ab\0cd"sv, "AB\0CD"sv, 0},
        {"ab\0cd"sv, "ab\0ce"sv, -1},
        {"ab\0c"sv, "abxc", -1},
        {"ab\0"sv, "ab\0x"sv, -1},
        {"ab\0\0c"sv, "AB\0\0C"sv, 0},
        {"ab\0\0c"sv, "ab\0c"sv, -1},
        {"\0a"sv, "\0B"sv, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << (&c - cases));
        const StringBase<TypeParam> a = Make<TypeParam>(c.a);
        const StringBase<TypeParam> b = Make<TypeParam>(c.b);
        EXPECT_EQ(c.order, Sign(a.Compare(b)));
        // Swapping the operands must flip the sign, or sorted containers would lose their order.
        EXPECT_EQ(-c.order, Sign(b.Compare(a)));
        EXPECT_EQ(c.order == 0, a == b);
        EXPECT_EQ(c.order != 0, a != b);
        EXPECT_EQ(c.order < 0, a < b);
        EXPECT_EQ(c.order > 0, b < a);
    }
}

// The set relies on operator< alone: neither "Master" nor "MASTER" is less than the other, so the
// second insert is dropped and two keys remain.
TYPED_TEST(StringBaseCompareTest, CaseVariantsAreOneKeyOfASortedSet) {
    std::set<StringBase<TypeParam>> keys;
    keys.insert(Make<TypeParam>("Master"));
    keys.insert(Make<TypeParam>("MASTER"));
    keys.insert(Make<TypeParam>("slave"));
    EXPECT_EQ(2u, keys.size());
}

TYPED_TEST(StringBaseCompareTest, CStringComparisonStopsAtTheFirstNul) {
    // Here the text is cut at its NUL as well, so "ab\0cd" equals "ab", although it would differ
    // from a StringBase holding "ab".
    const struct {
        std::string_view text;
        const char* cString;
        int result;
    } cases[] = {
        {"ab\0cd"sv, "ab", 0}, {"ab", "AB", 0},  {"a", "B", -1},
        {"b", "A", 1},         {"", nullptr, 0}, {"a", nullptr, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << (&c - cases));
        const StringBase<TypeParam> text = Make<TypeParam>(c.text);
        // Kept in a named variable because cString points into it until the end of the loop body.
        const auto units =
            c.cString != nullptr ? Units<TypeParam>(c.cString) : std::basic_string<TypeParam>();
        const TypeParam* cString = c.cString != nullptr ? units.c_str() : nullptr;
        // Compared without Sign: this overload must return exactly -1, 0 or 1.
        EXPECT_EQ(c.result, text.Compare(cString));
        EXPECT_EQ(c.result == 0, text == cString);
        EXPECT_EQ(c.result != 0, text != cString);
    }
}

TYPED_TEST(StringBaseCompareTest, CompareRange) {
    const StringBase<TypeParam> text = Make<TypeParam>("xxABCyy");
    // Each row compares count units from pos with the first otherLength units of other; npos means
    // up to the end. Row 1 takes "ABC" against the "abc" of "abcd" and finds them equal, while row
    // 3 takes "ABCyy", which is longer than "abc". Position 7 is the text's length and gives an
    // empty range, and a null other is empty whatever length is passed with it.
    const struct {
        std::uint32_t pos;
        std::uint32_t count;
        const char* other;
        std::uint32_t otherLength;
        int order;
    } cases[] = {
        {2, 3, "abc", StringBase<TypeParam>::npos, 0},
        {2, 3, "abcd", 3, 0},
        {2, 3, "abcd", StringBase<TypeParam>::npos, -1},
        {2, StringBase<TypeParam>::npos, "abc", StringBase<TypeParam>::npos, 1},
        {7, 1, "", StringBase<TypeParam>::npos, 0},
        {0, 2, nullptr, 5, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << (&c - cases));
        const auto units = c.other != nullptr ? Units<TypeParam>(c.other) : std::basic_string<TypeParam>();
        const TypeParam* other = c.other != nullptr ? units.c_str() : nullptr;
        EXPECT_EQ(c.order, Sign(text.CompareRange(c.pos, c.count, other, c.otherLength)));
    }
}

// Equality decides plain ASCII texts without the system; it must still agree with the system's
// ordering, also for the characters that the shortcut leaves to the system.
TYPED_TEST(StringBaseCompareTest, EqualityAgreesWithTheOrderingOnEveryPairOfPrintableCharacters) {
    // Covers 95 x 95 = 9025 pairs. The leading x and X differ in case, so even two identical
    // characters are never compared as identical strings.
    for (int first = 0x20; first <= 0x7E; ++first) {
        for (int second = 0x20; second <= 0x7E; ++second) {
            const std::string left{'x', static_cast<char>(first)};
            const std::string right{'X', static_cast<char>(second)};
            const StringBase<TypeParam> a = Make<TypeParam>(left);
            const StringBase<TypeParam> b = Make<TypeParam>(right);
            ASSERT_EQ(a.Compare(b) == 0, a == b) << left << " " << right;
            ASSERT_EQ(a.Compare(b.c_str()) == 0, a == b.c_str()) << left << " " << right;
        }
    }
}

TEST(StringBaseEqualityTest, TextsBeyondPlainAsciiAreLeftToTheSystem) {
    // Hyphens, apostrophes and trailing spaces must count, so "co-op" is not "coop". Accented
    // letters match across case but not with their base letter.
    const struct {
        const wchar_t* a;
        const wchar_t* b;
        bool equal;
    } cases[] = {
        {L"Coupler 12", L"COUPLER 12", true},
        {L"Coupler 12", L"Coupler 1", false},
        {L"Coupler 12", L"Coupler 12 ", false},
        {L"co-op", L"CO-OP", true},
        {L"co-op", L"coop", false},
        {L"it's", L"IT'S", true},
        {L"\u00e9t\u00e9", L"\u00c9T\u00c9", true},
        {L"Stra\u00dfe", L"STRA\u00dfE", true},
        {L"\u00e9", L"e", false},
        {L"", L"", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << (&c - cases));
        const StringBase<wchar_t> a(c.a);
        const StringBase<wchar_t> b(c.b);
        EXPECT_EQ(c.equal, a == b);
        EXPECT_EQ(c.equal, a == c.b);
        EXPECT_EQ(a.Compare(b) == 0, a == b);
    }
}

TEST(CompareStringIgnoreCaseWTest, ComparesWideCStrings) {
    // A null pointer equals an empty string and sorts before "a"; the results are exact, not just
    // signs.
    const struct {
        const wchar_t* a;
        const wchar_t* b;
        int result;
    } cases[] = {
        {L"abc", L"ABC", 0},
        {L"a", L"B", -1},
        {L"B", L"a", 1},
        {nullptr, L"", 0},
        {nullptr, nullptr, 0},
        {L"a", nullptr, 1},
        {L"\u00e9t\u00e9", L"\u00c9T\u00c9", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << (&c - cases));
        EXPECT_EQ(c.result, CompareStringIgnoreCaseW(c.a, c.b));
    }
}

} // namespace
