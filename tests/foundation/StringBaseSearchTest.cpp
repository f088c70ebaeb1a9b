/*
 * Checks the forward and backward searches of StringBase for char and wchar_t units from a single
 * table. A row names a search, Run turns that into the matching member call, and Name labels the
 * row when it fails. The result is an index into the text or npos. Forward searches look from the
 * position onwards; backward ones take it as the highest index at which a match may start, so a
 * position beyond the end is cut down.
 */
#include "qx/kfe/StringBase.h"

#include "support/StringText.h"
#include "support/TaskMemCheckedTest.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>

namespace {

using namespace std::string_view_literals;
using qx::kfe::StringBase;
using qx::test::Make;

// Serves both as the result for no match and, in backward searches, as a start position that
// covers the whole text.
constexpr std::uint32_t npos = 0xFFFFFFFF;

enum class Search { Find, FindUnit, RFind, RFindUnit, FirstOf, FirstNotOf, LastOf, LastOfUnit, LastNotOf };

const char* Name(Search search) {
    switch (search) {
    case Search::Find:
        return "Find";
    case Search::FindUnit:
        return "Find unit";
    case Search::RFind:
        return "RFind";
    case Search::RFindUnit:
        return "RFind unit";
    case Search::FirstOf:
        return "FindFirstOf";
    case Search::FirstNotOf:
        return "FindFirstNotOf";
    case Search::LastOf:
        return "FindLastOf";
    case Search::LastOfUnit:
        return "FindLastOf unit";
    case Search::LastNotOf:
        return "FindLastNotOf";
    }
    return "?";
}

template <typename T>
std::uint32_t Run(Search search, const StringBase<T>& text, const StringBase<T>& argument,
                  std::uint32_t pos) {
    // An empty argument has no first unit, so the unit searches would then look for NUL.
    const T unit = argument.IsEmpty() ? T() : *argument.c_str();
    switch (search) {
    case Search::Find:
        return text.Find(argument, pos);
    case Search::FindUnit:
        return text.Find(unit, pos);
    case Search::RFind:
        return text.RFind(argument, pos);
    case Search::RFindUnit:
        return text.RFind(unit, pos);
    case Search::FirstOf:
        return text.FindFirstOf(argument, pos);
    case Search::FirstNotOf:
        return text.FindFirstNotOf(argument, pos);
    case Search::LastOf:
        return text.FindLastOf(argument, pos);
    case Search::LastOfUnit:
        return text.FindLastOf(unit, pos);
    case Search::LastNotOf:
        return text.FindLastNotOf(argument, pos);
    }
    // Reached only by a value outside the enumerators, since the cases above all return.
    return 0;
}

template <typename T>
class StringBaseSearchTest : public qx::test::TaskMemCheckedTest {};

using UnitTypes = ::testing::Types<char, wchar_t>;
TYPED_TEST_SUITE(StringBaseSearchTest, UnitTypes);

// For the unit searches the argument's first unit is the one searched for.
TYPED_TEST(StringBaseSearchTest, SearchesCompareUnitsExactlyWithinTheirBounds) {
    // RFind of "bc" in "abcabc" from 3 gives 1, because the other match starts at 4. From 100 in
    // "abcdefg", an empty argument is found at 7, the length, but the unit g at 6, the last index.
    // An empty argument matches at the start position of Find only while that lies before the end:
    // 1 in "abc" gives 1, 3 gives npos. An empty set contains no unit, so FindFirstOf fails while
    // FindFirstNotOf accepts the first unit it looks at.
    const struct {
        Search search;
        std::string_view text;
        std::string_view argument;
        std::uint32_t pos;
        std::uint32_t expected;
    } cases[] = {
        {Search::Find, "abcabc", "bc", 0, 1},
        {Search::Find, "abcabc", "bc", 2, 4},
        {Search::Find, "abcabc", "bc", 5, npos},
        {Search::Find, "abc", "B", 0, npos},
        {Search::Find, "abc", "abcd", 0, npos},
        {Search::Find, "abc", "", 1, 1},
        {Search::Find, "abc", "", 3, npos},
        {Search::Find, "", "", 0, npos},
        {Search::Find, "a\0b\0c"sv, "\0c"sv, 0, 3},
        {Search::FindUnit, "abcabc", "c", 3, 5},
        {Search::FindUnit, "abcabc", "c", 6, npos},
        {Search::FindUnit, "abc", "C", 0, npos},
        {Search::FindUnit, "a\0b"sv, "\0"sv, 0, 1},
        {Search::RFind, "abcabc", "bc", npos, 4},
        {Search::RFind, "abcabc", "bc", 3, 1},
        {Search::RFind, "abcabc", "bc", 0, npos},
        {Search::RFind, "abc", "abc", 0, 0},
        {Search::RFind, "ab", "abc", npos, npos},
        {Search::RFind, "abcdefg", "", 100, 7},
        {Search::RFind, "abc", "", 1, 1},
        {Search::RFindUnit, "abcdefg", "g", 100, 6},
        {Search::RFindUnit, "abcabc", "a", 2, 0},
        {Search::RFindUnit, "abcabc", "A", npos, npos},
        {Search::RFindUnit, "", "a", npos, npos},
        {Search::FirstOf, "abcabc", "cb", 0, 1},
        {Search::FirstOf, "abcabc", "a", 1, 3},
        {Search::FirstOf, "abc", "", 0, npos},
        {Search::FirstOf, "abc", "xyz", 0, npos},
        {Search::FirstOf, "abc", "c", 3, npos},
        {Search::FirstNotOf, "aabc", "a", 0, 2},
        {Search::FirstNotOf, "abc", "", 1, 1},
        {Search::FirstNotOf, "abc", "", 3, npos},
        {Search::FirstNotOf, "aaa", "a", 0, npos},
        {Search::LastOf, "abcabc", "ab", npos, 4},
        {Search::LastOf, "abcabc", "ab", 3, 3},
        {Search::LastOf, "abc", "", npos, npos},
        {Search::LastOf, "", "a", npos, npos},
        {Search::LastOfUnit, "abcabc", "b", npos, 4},
        {Search::LastOfUnit, "abcabc", "b", 3, 1},
        {Search::LastNotOf, "abccc", "c", npos, 1},
        {Search::LastNotOf, "abc", "", 1, 1},
        {Search::LastNotOf, "abc", "", 100, 2},
        {Search::LastNotOf, "ccc", "c", npos, npos},
        {Search::LastNotOf, "", "", 0, npos},
    };
    for (const auto& c : cases) {
        // The loop variable refers to the array element itself, so the pointer difference is the
        // row index.
        SCOPED_TRACE(testing::Message() << Name(c.search) << " row " << (&c - cases));
        EXPECT_EQ(c.expected, Run(c.search, Make<TypeParam>(c.text), Make<TypeParam>(c.argument), c.pos));
    }
}

} // namespace
