/*
 * Runs the editing operations of StringBase for char and wchar_t units, mainly from tables whose
 * rows hold the input, the call and the expected text. Make builds the string under test, and its
 * content, read back with Text, is compared with a basic_string from Units, so length and embedded
 * NULs count as well. A position equal to the length is accepted and one past it throws, while a
 * count running past the end is cut to what is left.
 */
#include "qx/kfe/Exception.h"
#include "qx/kfe/StringBase.h"

#include "support/StringText.h"
#include "support/TaskMemCheckedTest.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

namespace {

using namespace std::string_view_literals;
using qx::kfe::StringBase;
using qx::kfe::exception::OutOfRange;
using qx::kfe::exception::OutOfRange2;
using qx::test::Make;
using qx::test::Text;
using qx::test::Units;

// The unit type that T is not, so that both typed runs also mix widths, wchar_t text into a char
// string and the reverse.
template <typename T>
using OtherUnitOf = std::conditional_t<std::is_same_v<T, char>, wchar_t, char>;

constexpr std::uint32_t npos = 0xFFFFFFFF;

template <typename T>
class StringBaseEditTest : public qx::test::TaskMemCheckedTest {};

using UnitTypes = ::testing::Types<char, wchar_t>;
TYPED_TEST_SUITE(StringBaseEditTest, UnitTypes);

TYPED_TEST(StringBaseEditTest, AppendingAndConcatenating) {
    using S = StringBase<TypeParam>;
    const S abc = Make<TypeParam>("abc");
    // The NUL in the middle tells length-based calls from those reading a C string: appending the
    // object adds three units, appending its c_str() only the x.
    const S xyz = Make<TypeParam>("x\0z"sv);
    const auto xyzUnits = Units<TypeParam>("xyz");
    const auto abcUnits = Units<TypeParam>("abc");
    const auto otherUnits = Units<OtherUnitOf<TypeParam>>("de");

    // Position 3 is the end of xyz, so the count of 5 is cut to 0 and abc stays as it was. From
    // the other-width "de", position 1 and count 1 take just the e. The cast in the null row picks
    // the overload for the other width.
    const struct {
        const char* name;
        std::function<S()> build;
        std::basic_string<TypeParam> text;
    } cases[] = {
        {"Append all", [&] { return S(abc).Append(xyz); }, Units<TypeParam>("abcx\0z"sv)},
        {"Append from pos", [&] { return S(abc).Append(xyz, 1, npos); }, Units<TypeParam>("abc\0z"sv)},
        {"Append count", [&] { return S(abc).Append(xyz, 0, 2); }, Units<TypeParam>("abcx\0"sv)},
        {"Append at the end", [&] { return S(abc).Append(xyz, 3, 5); }, abcUnits},
        {"Append units", [&] { return S(abc).Append(2, TypeParam('!')); }, Units<TypeParam>("abc!!")},
        {"Append other width", [&] { return S(abc).Append(typename S::Other(otherUnits.c_str()), 1, 1); },
         Units<TypeParam>("abce")},
        {"operator+= stops at NUL", [&] { return S(abc) += xyz.c_str(); }, Units<TypeParam>("abcx")},
        {"string + string", [&] { return abc + xyz; }, Units<TypeParam>("abcx\0z"sv)},
        {"string + C string", [&] { return abc + xyzUnits.c_str(); }, Units<TypeParam>("abcxyz")},
        {"C string + string", [&] { return xyzUnits.c_str() + abc; }, Units<TypeParam>("xyzabc")},
        {"string + unit", [&] { return abc + TypeParam('\0'); }, Units<TypeParam>("abc\0"sv)},
        {"string + other width", [&] { return abc + otherUnits.c_str(); }, Units<TypeParam>("abcde")},
        {"string + null other width",
         [&] { return abc + static_cast<const OtherUnitOf<TypeParam>*>(nullptr); }, abcUnits},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.text, Text(c.build()));
    }
}

TYPED_TEST(StringBaseEditTest, Erase) {
    // With shrink set, the buffer is given up only when the remaining text fills less than half of
    // it: of capacity 6, three units left keep 6, two left reduce it to 2. Without shrink the
    // capacity stays 6 even when nothing is left.
    const struct {
        std::string_view text;
        std::uint32_t pos;
        std::uint32_t count;
        bool shrink;
        std::string_view expected;
        std::uint32_t capacity;
    } cases[] = {
        {"abcdef", 2, npos, true, "ab", 2},     {"abcdef", 2, 1, true, "abdef", 6},
        {"abcdef", 1, 3, true, "aef", 6},       {"abcdef", 1, 4, true, "af", 2},
        {"abcdef", 6, 1, true, "abcdef", 6},    {"abcdef", 0, npos, true, "", 0},
        {"abcdef", 0, npos, false, "", 6},      {"abcdef", 2, npos, false, "ab", 6},
        {"a\0c\0e"sv, 1, 2, true, "a\0e"sv, 5}, {"", 0, npos, true, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "pos " << c.pos << " count " << c.count << " shrink " << c.shrink);
        StringBase<TypeParam> text = Make<TypeParam>(c.text);
        text.Erase(c.pos, c.count, c.shrink);
        EXPECT_EQ(Units<TypeParam>(c.expected), Text(text));
        EXPECT_EQ(c.capacity, text.Capacity());
        // The terminator has to follow the tail down, or readers of the C string would run on into
        // erased units.
        EXPECT_EQ(TypeParam(), text.c_str()[text.Length()]);
    }
}

TYPED_TEST(StringBaseEditTest, Replace) {
    // Replacing grows to the exact new length, not to twice it: 4 - 2 + 3 = 5 units get capacity
    // 5. Shrinking follows the same half rule as erasing: "aXf" fills 3 of 6 and keeps 6, "X"
    // fills 1 of 6 and gets 1. Position 4 of "abcd" is its end, so that row appends; position 3 of
    // "XYZ" selects nothing, so that row only erases.
    const struct {
        std::string_view text;
        std::uint32_t pos;
        std::uint32_t count;
        std::string_view other;
        std::uint32_t pos2;
        std::uint32_t count2;
        std::string_view expected;
        std::uint32_t capacity;
    } cases[] = {
        {"abcd", 1, 2, "XYZ", 0, npos, "aXYZd", 5},         {"abcd", 1, 2, "XYZ", 1, 1, "aYd", 4},
        {"abcd", 1, 2, "XY", 0, npos, "aXYd", 4},           {"abcd", 0, 0, "XY", 0, npos, "XYabcd", 6},
        {"abcd", 4, 9, "XY", 0, npos, "abcdXY", 6},         {"abcd", 1, 1, "XYZ", 3, 5, "acd", 4},
        {"abcdef", 1, 4, "X", 0, npos, "aXf", 6},           {"abcdef", 0, npos, "X", 0, npos, "X", 1},
        {"a\0b"sv, 1, 1, "\0\0"sv, 0, npos, "a\0\0b"sv, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "pos " << c.pos << " count " << c.count << " pos2 " << c.pos2
                                        << " count2 " << c.count2);
        StringBase<TypeParam> text = Make<TypeParam>(c.text);
        text.Replace(c.pos, c.count, Make<TypeParam>(c.other), c.pos2, c.count2);
        EXPECT_EQ(Units<TypeParam>(c.expected), Text(text));
        EXPECT_EQ(c.capacity, text.Capacity());
        EXPECT_EQ(TypeParam(), text.c_str()[text.Length()]);
    }
}

TYPED_TEST(StringBaseEditTest, ReplaceFromItselfWorksFromACopy) {
    // Source and target share one buffer, so the selected units must be taken before they are
    // moved or overwritten. In the first row "abcd" replaces "bc", giving a + abcd + d; in the
    // last the e at 4 replaces "bcde", giving a + e + f.
    const struct {
        std::string_view text;
        std::uint32_t pos;
        std::uint32_t count;
        std::uint32_t pos2;
        std::uint32_t count2;
        std::string_view expected;
    } cases[] = {
        {"abcd", 1, 2, 0, npos, "aabcdd"},
        {"abcdef", 0, 2, 3, npos, "defcdef"},
        {"abcd", 2, 0, 0, 2, "ababcd"},
        {"abcdef", 1, 4, 4, 1, "aef"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        StringBase<TypeParam> text = Make<TypeParam>(c.text);
        text.Replace(c.pos, c.count, text, c.pos2, c.count2);
        EXPECT_EQ(Units<TypeParam>(c.expected), Text(text));
    }
}

TYPED_TEST(StringBaseEditTest, Substr) {
    const StringBase<TypeParam> text = Make<TypeParam>("abcdef");
    // Count 10 from position 4 is cut to the two units left, and position 6, the end, gives an
    // empty string.
    const struct {
        std::uint32_t pos;
        std::uint32_t count;
        std::string_view expected;
    } cases[] = {
        {2, npos, "cdef"}, {4, 10, "ef"}, {1, 2, "bc"}, {6, 1, ""}, {0, 0, ""}, {0, 6, "abcdef"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "pos " << c.pos << " count " << c.count);
        const StringBase<TypeParam> part = text.Substr(c.pos, c.count);
        EXPECT_EQ(Units<TypeParam>(c.expected), Text(part));
        EXPECT_EQ(part.Length(), part.Capacity());
    }
}

TYPED_TEST(StringBaseEditTest, SubstrCountPassing32BitsIsOutOfRange) {
    const StringBase<TypeParam> text = Make<TypeParam>("abcdef");
    try {
        // 2 + 0xFFFFFFFE is 2^32, which wraps to 0 in 32 bits and must be refused rather than cut
        // short. npos from the same position is no overflow but means up to the end.
        text.Substr(2, 0xFFFFFFFE);
        FAIL() << "nothing thrown";
    } catch (const OutOfRange2&) {
        FAIL() << "a size overflow, not a position past the end";
    } catch (const OutOfRange& e) {
        EXPECT_STREQ("Out of range", e.what());
    }
}

TYPED_TEST(StringBaseEditTest, PositionPastTheEndIsRefused) {
    using S = StringBase<TypeParam>;
    const S other = Make<TypeParam>("xyz");
    const typename S::Other otherWidth = Make<OtherUnitOf<TypeParam>>("xyz");
    const auto units = Units<TypeParam>("x");
    // Each is called with the end position, which is allowed, and one past it; the texts read
    // from all have three units.
    const struct {
        const char* name;
        std::function<void(S&, std::uint32_t)> use;
    } cases[] = {
        {"substring constructor", [](S& s, std::uint32_t pos) { S(s, pos, 1); }},
        {"Substr", [](S& s, std::uint32_t pos) { s.Substr(pos, 1); }},
        {"Erase", [](S& s, std::uint32_t pos) { s.Erase(pos, 1, true); }},
        {"Replace pos", [&](S& s, std::uint32_t pos) { s.Replace(pos, 1, other); }},
        {"Replace pos2", [&](S& s, std::uint32_t pos) { s.Replace(0, 0, other, pos, 1); }},
        {"Append", [&](S& s, std::uint32_t pos) { s.Append(other, pos, 1); }},
        {"Append other width", [&](S& s, std::uint32_t pos) { s.Append(otherWidth, pos, 1); }},
        {"CompareRange", [&](S& s, std::uint32_t pos) { s.CompareRange(pos, 1, units.c_str()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        S text = Make<TypeParam>("abc");
        EXPECT_NO_THROW(c.use(text, 3));
        // The accepted call may have edited the text, as Replace at 3 makes it "abcxyz", so the
        // refused call starts from a fresh "abc".
        text = Make<TypeParam>("abc");
        try {
            c.use(text, 4);
            // ADD_FAILURE lets the loop go on to the remaining rows, where FAIL would return from
            // the test.
            ADD_FAILURE() << "nothing thrown";
        } catch (const OutOfRange2& e) {
            EXPECT_STREQ("Out of range: String offset out of range", e.what());
        }
        EXPECT_EQ(Units<TypeParam>("abc"), Text(text));
    }
}

} // namespace
