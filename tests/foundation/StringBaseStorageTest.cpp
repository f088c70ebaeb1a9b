/*
 * Checks how StringBase obtains, keeps and gives up its buffer, for char and wchar_t units.
 * Constructors allocate exactly the length, appending grows to twice the needed length, and
 * assigning or erasing drops a buffer that would be less than half full. The spy from the fixture
 * refuses chosen allocations to show the fallbacks: growth retries with the exact length, a
 * refused shrink keeps the old buffer, and a change that cannot grow throws and leaves the text
 * alone. The remaining tests cover moves, null sources and sources lying inside the string's own
 * buffer.
 */
#include "qx/kfe/StringBase.h"

#include "support/MallocSpy.h"
#include "support/RefusalLoop.h"
#include "support/StringText.h"
#include "support/TaskMemCheckedTest.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace {

using namespace std::string_view_literals;
using qx::kfe::StringBase;
using qx::kfe::Utf8Tag;
using qx::test::Make;
using qx::test::MallocSpy;
using qx::test::Text;
using qx::test::Units;

template <typename T>
using OtherUnitOf = std::conditional_t<std::is_same_v<T, char>, wchar_t, char>;

template <typename T>
class StringBaseStorageTest : public qx::test::TaskMemCheckedTest {};

using UnitTypes = ::testing::Types<char, wchar_t>;
TYPED_TEST_SUITE(StringBaseStorageTest, UnitTypes);

TYPED_TEST(StringBaseStorageTest, EmptyStringOwnsATerminator) {
    const StringBase<TypeParam> empty;
    ASSERT_NE(nullptr, empty.c_str());
    EXPECT_EQ(TypeParam(), *empty.c_str());
    EXPECT_EQ(0u, empty.Length());
    // Capacity leaves out the terminator, so it is 0 although c_str() can be read.
    EXPECT_EQ(0u, empty.Capacity());
    EXPECT_TRUE(empty.IsEmpty());
}

// A move hands the buffer over without allocating; the string moved from is empty and takes
// every edit, and nothing is freed twice (the fixture checks the task allocator).
TYPED_TEST(StringBaseStorageTest, MovingHandsTheBufferOverAndLeavesAUsableEmptyString) {
    using S = StringBase<TypeParam>;
    S source = Make<TypeParam>("moved\0text"sv);
    // Kept to compare addresses after the move: the same pointer in the target shows that the
    // units were not copied.
    const TypeParam* const buffer = source.c_str();

    S target(std::move(source));
    EXPECT_EQ(buffer, target.c_str());
    EXPECT_EQ(Units<TypeParam>("moved\0text"sv), Text(target));
    ASSERT_NE(nullptr, source.c_str());
    EXPECT_EQ(TypeParam(), *source.c_str());
    EXPECT_TRUE(source.IsEmpty());
    EXPECT_EQ(0u, source.Capacity());

    // The string moved from goes through an edit that changes nothing, an assignment to itself and
    // then an append that has to allocate.
    source.Erase(0, 0);
    source = source;
    EXPECT_TRUE(source.IsEmpty());
    source.Append(2, TypeParam('x'));
    EXPECT_EQ(Units<TypeParam>("xx"sv), Text(source));

    S other;
    S emptied = Make<TypeParam>("y"sv);
    other = std::move(emptied);
    EXPECT_EQ(Units<TypeParam>("y"sv), Text(other));
    emptied = Make<TypeParam>("again"sv);
    EXPECT_EQ(Units<TypeParam>("again"sv), Text(emptied));
    S movedAway(std::move(emptied));
    emptied = movedAway;
    EXPECT_EQ(Text(movedAway), Text(emptied));
}

TYPED_TEST(StringBaseStorageTest, EveryConstructorAllocatesExactlyTheLength) {
    using S = StringBase<TypeParam>;
    using Other = typename S::Other;
    using OtherUnit = OtherUnitOf<TypeParam>;
    const std::basic_string<TypeParam> units = Units<TypeParam>("ab\0def"sv);
    const S source = Make<TypeParam>("ab\0def"sv);
    const std::basic_string<OtherUnit> otherUnits = Units<OtherUnit>("xy\0z"sv);
    const Other other = Make<OtherUnit>("xy\0z"sv);

    // The six units "ab", NUL, "def" are cut in several ways: the range from 1 to 5 is b, NUL, d,
    // e, and the substring from 2 with count 3 is NUL, d, e. The cast on the null row picks the
    // constructor for the own width, as there is also one for the other width.
    const struct {
        const char* name;
        std::function<S()> build;
        std::basic_string<TypeParam> text;
    } cases[] = {
        {"C string stops at its NUL", [&] { return S(units.c_str()); }, Units<TypeParam>("ab")},
        {"null C string", [] { return S(static_cast<const TypeParam*>(nullptr)); }, {}},
        {"pointer and length", [&] { return S(units.data(), 6); }, units},
        {"range", [&] { return S(units.data() + 1, units.data() + 5); }, Units<TypeParam>("b\0de"sv)},
        {"repeated unit", [] { return S(4, TypeParam('x')); }, Units<TypeParam>("xxxx")},
        {"copy", [&] { return S(source); }, units},
        {"substring", [&] { return S(source, 2, 3); }, Units<TypeParam>("\0de"sv)},
        {"substring to the end", [&] { return S(source, 4, S::npos); }, Units<TypeParam>("ef")},
        {"concatenation", [&] { return S(source, source); }, units + units},
        {"other width", [&] { return S(other); }, Units<TypeParam>("xy\0z"sv)},
        {"other width C string", [&] { return S(otherUnits.c_str()); }, Units<TypeParam>("xy")},
        {"other width with length", [&] { return S(otherUnits.c_str(), 4); }, Units<TypeParam>("xy\0z"sv)},
        {"UTF-8", [&] { return S(Utf8Tag(), other); }, Units<TypeParam>("xy\0z"sv)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const S built = c.build();
        EXPECT_EQ(c.text, Text(built));
        EXPECT_EQ(built.Length(), built.Capacity());
        EXPECT_EQ(TypeParam(), built.c_str()[built.Length()]);
    }
}

TYPED_TEST(StringBaseStorageTest, AppendGrowsToTwiceTheNeededLength) {
    const auto unit = Units<TypeParam>("x");
    StringBase<TypeParam> text = Make<TypeParam>("0123456789");
    text += unit.c_str();
    EXPECT_EQ(Units<TypeParam>("0123456789x"), Text(text));
    // 10 + 1 = 11 units are needed, and twice that is allocated. The next five units make 16,
    // which still fits in 22.
    EXPECT_EQ(22u, text.Capacity());

    // Room left: the buffer stays.
    text.Append(5, TypeParam('y'));
    EXPECT_EQ(22u, text.Capacity());
    EXPECT_EQ(16u, text.Length());
}

TYPED_TEST(StringBaseStorageTest, AssignKeepsTheBufferWhileTheTextFitsAndFillsHalf) {
    const auto units = Units<TypeParam>("abcdefghijklmnopqrstuvwxyz");
    // The buffer is kept when the new text fits and fills at least half of it. Of capacity 8, four
    // units keep 8 and three move to a buffer of 3; of 22, eleven keep it and ten do not. Nine
    // units do not fit in 8 and get exactly 9, since assigning does not double.
    const struct {
        std::uint32_t capacity;
        std::uint32_t assigned;
        std::uint32_t expectedCapacity;
    } cases[] = {
        {8, 3, 3},  {8, 4, 8},    {8, 8, 8},    {8, 9, 9}, {8, 0, 0},
        {22, 5, 5}, {22, 11, 22}, {22, 10, 10}, {0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.capacity << " <- " << c.assigned);
        StringBase<TypeParam> text(c.capacity, TypeParam('-'));
        ASSERT_EQ(c.capacity, text.Capacity());

        text.Assign(units.data(), c.assigned);
        EXPECT_EQ(units.substr(0, c.assigned), Text(text));
        EXPECT_EQ(c.expectedCapacity, text.Capacity());
    }
}

TYPED_TEST(StringBaseStorageTest, RefusedDoublingFallsBackToTheExactLength) {
    const auto unit = Units<TypeParam>("x");
    StringBase<TypeParam> text = Make<TypeParam>("0123456789");
    // Set after the text is built, so the first refused request is the one for 22 units; the retry
    // for 11 succeeds. The spy is a member of a base that depends on the type parameter, hence the
    // explicit this.
    this->spy_->Refuse(1);
    text += unit.c_str();
    EXPECT_EQ(Units<TypeParam>("0123456789x"), Text(text));
    EXPECT_EQ(11u, text.Capacity());
}

TYPED_TEST(StringBaseStorageTest, RefusedAllocationLeavesTheTextUnchanged) {
    using S = StringBase<TypeParam>;
    using Other = typename S::Other;
    using OtherUnit = OtherUnitOf<TypeParam>;
    // Longer than the buffer of the text below, so that every change has to grow it.
    const auto longer = Units<TypeParam>("a text that cannot fit the buffer");
    const auto otherLonger = Units<OtherUnit>("another text that cannot fit");
    const S tail = Make<TypeParam>("tail");
    const Other otherTail = Make<OtherUnit>("tail");

    // The rows that add to the ten units need at least 13, for instance 10 - 1 + 4 = 13 for the
    // replacement, so the buffer of 10 cannot take them.
    const struct {
        const char* name;
        std::function<void(S&)> change;
    } cases[] = {
        {"operator+= C string", [&](S& s) { s += longer.c_str(); }},
        {"Append string", [&](S& s) { s.Append(tail); }},
        {"Append other width", [&](S& s) { s.Append(otherTail); }},
        {"Append units", [](S& s) { s.Append(3, TypeParam('z')); }},
        {"Assign", [&](S& s) { s.Assign(longer.c_str(), static_cast<std::uint32_t>(longer.size())); }},
        {"operator= string", [&](S& s) { s = S(longer.c_str()); }},
        {"operator= other width", [&](S& s) { s = otherLonger.c_str(); }},
        {"Replace growing", [&](S& s) { s.Replace(1, 1, tail); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        S text = Make<TypeParam>("0123456789");
        // The first callback makes the change and the second checks what a refusal left behind.
        // Both work on the same text, whose capacity of 10 is the exact length it was built with.
        const std::uint32_t refusals = qx::test::ExpectEveryRefusalThrows(
            qx::test::TaskAllocatorRefusals(*this->spy_), [&] { c.change(text); },
            [&](const auto& loop) {
                EXPECT_EQ(Units<TypeParam>("0123456789"), Text(text)) << loop;
                EXPECT_EQ(10u, text.Capacity()) << loop;
            });
        // Without at least one refusal the change never asked for memory, and the row would have
        // proved nothing.
        EXPECT_GE(refusals, 1u);
    }
}

TYPED_TEST(StringBaseStorageTest, RefusedShrinkKeepsTheLargerBuffer) {
    using S = StringBase<TypeParam>;
    const auto units = Units<TypeParam>("xy");
    const S inserted = Make<TypeParam>("XY");
    S erased = Make<TypeParam>("abcdefgh");
    S assigned = Make<TypeParam>("abcdefgh");
    S replaced = Make<TypeParam>("abcdefgh");
    // The strings and their sources are built before the refusals begin. The edits leave 2, 2 and
    // 3 units in buffers of 8, each under half, so each asks once for a smaller buffer. Being
    // refused must not throw, as the text already fits where it is.
    this->spy_->Refuse(1, MallocSpy::kEvery);
    erased.Erase(2, S::npos, true);
    assigned.Assign(units.c_str(), 2);
    replaced.Replace(1, S::npos, inserted);
    EXPECT_EQ(3u, this->spy_->Requests());
    EXPECT_EQ(Units<TypeParam>("ab"), Text(erased));
    EXPECT_EQ(Units<TypeParam>("xy"), Text(assigned));
    EXPECT_EQ(Units<TypeParam>("aXY"), Text(replaced));
    for (const S* text : {&erased, &assigned, &replaced}) {
        EXPECT_EQ(8u, text->Capacity());
    }
}

TYPED_TEST(StringBaseStorageTest, RefusedConstructionLeavesNothingAllocated) {
    using S = StringBase<TypeParam>;
    const S source = Make<TypeParam>("source");
    const std::uint32_t refusals = qx::test::ExpectEveryRefusalThrows(
        qx::test::TaskAllocatorRefusals(*this->spy_), [&] { const S built = source + source + TypeParam('!'); });
    // The chained sum asks for memory at least three times, so refusals also hit while earlier
    // temporaries hold buffers. Those must be freed as the exception passes, which the fixture's
    // check of the task allocator covers.
    EXPECT_GE(refusals, 3u);
}

TYPED_TEST(StringBaseStorageTest, AppendingTheOwnTextReadsItAfterGrowing) {
    StringBase<TypeParam> text = Make<TypeParam>("abc");
    // Six units do not fit in a buffer of 3, so the source is the very buffer being replaced and
    // must outlive the copy.
    text.Append(text);
    EXPECT_EQ(Units<TypeParam>("abcabc"), Text(text));
    // The first appended unit overwrites the NUL that ends the source, so the length has to be
    // measured before copying, or the copy would find no end.
    text += text.c_str();
    EXPECT_EQ(Units<TypeParam>("abcabcabcabc"), Text(text));

    StringBase<TypeParam> inner = Make<TypeParam>("abc");
    inner.Append(inner, 1, 2);
    EXPECT_EQ(Units<TypeParam>("abcbc"), Text(inner));
}

TYPED_TEST(StringBaseStorageTest, AssigningFromTheOwnTextKeepsOrTruncatesIt) {
    StringBase<TypeParam> text = Make<TypeParam>("abcdef");
    const auto& self = text;
    text = self;
    EXPECT_EQ(Units<TypeParam>("abcdef"), Text(text));
    text.Assign(text.c_str(), 6);
    EXPECT_EQ(Units<TypeParam>("abcdef"), Text(text));
    // Three of six units still fill half the buffer, so the text is cut where it lies and needs a
    // new terminator at index 3.
    text.Assign(text.c_str(), 3);
    EXPECT_EQ(Units<TypeParam>("abc"), Text(text));
    EXPECT_EQ(TypeParam(), text.c_str()[3]);
    // Here the source starts inside the text at b, so source and destination overlap with an
    // offset.
    text.Assign(text.At(1), 2);
    EXPECT_EQ(Units<TypeParam>("bc"), Text(text));
}

TYPED_TEST(StringBaseStorageTest, NullSourcesAreTheEmptyText) {
    StringBase<TypeParam> text = Make<TypeParam>("abc");
    text += static_cast<const TypeParam*>(nullptr);
    EXPECT_EQ(Units<TypeParam>("abc"), Text(text));
    text.Assign(nullptr, 0);
    EXPECT_TRUE(text.IsEmpty());
    text = Make<TypeParam>("abc");
    // The cast names the unit width, since a C string of either width can be assigned.
    text = static_cast<const TypeParam*>(nullptr);
    EXPECT_TRUE(text.IsEmpty());
}

} // namespace
