/*
 * Checks the ordering of item names and the parsers that read numbers out of slot and model texts.
 * Both parts are plain functions without shared state, so each row stands alone.
 */
#include "provider/ItemNumberText.h"
#include "provider/NaturalLess.h"

#include <gtest/gtest.h>

using qx::ecat::configurator::ov::NaturalLess;
using qx::ecat::configurator::ov::ParseModelNumber;
using qx::ecat::configurator::ov::ParseSlotNumber;
using WString = qx::kfe::StringBase<wchar_t>;

// Letter case does not count in the text part. Pairs that rank equal are listed in both
// directions, since neither may be less than the other.
TEST(NaturalLessTest, OrdersByTextThenByTheNumberThatFollows) {
    const struct {
        const wchar_t* a;
        const wchar_t* b;
        bool less;
    } cases[] = {
        {L"Mod2", L"Mod10", true},
        {L"Mod10", L"Mod2", false},
        {L"AI0", L"Mod1", true},
        {L"Mod1", L"mod1", false},
        {L"mod1", L"Mod1", false},
        {L"Mod", L"Mod1", true},     // no number counts as 0
        {L"Mod", L"Mod0", false},
        {L"Mod0", L"Mod", false},
        {L"Mod", L"Mod01", true},
        {L"Mod007", L"Mod7", false}, // leading zeros do not count
        {L"Mod7", L"Mod007", false},
        {L"Mod1a", L"Mod1b", false}, // only the first number is looked at
        {L"2", L"10", true},         // an empty text part
        {L"Slot99999999999999999998", L"Slot99999999999999999999", true},
        {L"Slot99999999999999999999", L"Slot4294967296", false},
        {L"Slot4294967295", L"Slot4294967296", true},
        {L"", L"A", true},
        {L"", L"", false},
    };
    // The 20-digit rows exceed 64 bits, yet those ending in 98 and 99 must still be ordered, so an
    // overflowing or clamped conversion would fail here.
    for (const auto& row : cases) {
        EXPECT_EQ(row.less, NaturalLess(WString(row.a), WString(row.b))) << "\"" << WString(row.a).c_str()
                                                                          << "\" < \"" << WString(row.b).c_str() << "\"";
    }
}

// The prefix is required, the blank after it is optional. Without the prefix a slot reads as
// 0xFFFF and a model as 0, even if digits are present.
TEST(NaturalLessTest, ReadsSlotAndModelNumbersFromTheirTexts) {
    EXPECT_EQ(3, ParseSlotNumber("Slot 3"));
    EXPECT_EQ(3, ParseSlotNumber("Slot3"));
    EXPECT_EQ(0xFFFF, ParseSlotNumber("Mod3"));
    EXPECT_EQ(0xFFFF, ParseSlotNumber(""));
    EXPECT_EQ(7322u, ParseModelNumber("QX 7322"));
    EXPECT_EQ(7322u, ParseModelNumber("QX7322"));
    EXPECT_EQ(0u, ParseModelNumber("7322"));
    EXPECT_EQ(0u, ParseModelNumber(""));
}
