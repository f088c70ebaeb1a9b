/*
 * Table-driven tests fix how text in radix 2 to 36 becomes integers of several widths and how
 * integers become text again. A row holds the input, the radix and either the value to get or
 * nothing, in which case UnableToConvert must be thrown. Two dispatchers choose the parser for a
 * row's width and widen its result to 32 bits, so one table can mix widths. The last test joins
 * both directions: written digits go back through the wide and the narrow parser and must give the
 * starting value.
 */
#include "qx/kfe/Exception.h"
#include "qx/kfe/NumberConversion.h"
#include "qx/kfe/StringBase.h"

#include "support/StringText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>

namespace {

using namespace qx::kfe;
using qx::kfe::exception::UnableToConvert;
using qx::test::Text;

enum class Width { U8, U16, U32 };

// The narrower results are unsigned, so widening them adds no sign bits: "-1" read as U8 compares
// as 255 here, not as 0xFFFFFFFF.
std::uint32_t Lenient(Width width, const StringBase<wchar_t>& text, std::uint32_t radix) {
    switch (width) {
    case Width::U8:
        return WStringToUInt8(text, radix);
    case Width::U16:
        return WStringToUInt16(text, radix);
    case Width::U32:
        return WStringToUInt32(text, radix);
    }
    // Reached only if width holds none of the enumerators; a new enumerator without a case would
    // end up here and yield 0.
    return 0;
}

// Takes narrow text, unlike Lenient, because the strict parsers read char strings.
std::uint32_t Strict(Width width, const StringBase<char>& text, std::uint32_t radix) {
    switch (width) {
    case Width::U8:
        return AStringToUInt8(text, radix);
    case Width::U16:
        return AStringToUInt16(text, radix);
    case Width::U32:
        return AStringToUInt32(text, radix);
    }
    return 0;
}

// No expected value: the text is refused.
template <typename Unit>
struct ParseCase {
    Width width;
    const Unit* text;
    std::uint32_t radix;
    std::optional<std::uint32_t> expected;
};

// Text without a leading digit counts as 0, but overflow and a bad radix still throw. The radix is
// checked even for empty text: "" gives 0 in radix 10 and throws in radix 37. In radix 10 a minus
// wraps within the target width, so "-255" as U8 is 256 - 255 = 1, whereas in radix 16 it leaves
// the value alone and "-1" is 1. Trailing letters don't excuse overflow: "99999999999abc" is out
// of range before the parser meets the a. "zZ" shows that letter case is ignored: 35 * 36 + 35 =
// 1295.
TEST(NumberConversionTest, LenientParsersSkipBlanksAndStopAtTheFirstNonDigit) {
    const ParseCase<wchar_t> cases[] = {
        {Width::U32, L"  +42", 10, 42},
        {Width::U32, L"\t\r\n 7", 10, 7},
        {Width::U32, L"42abc", 10, 42},
        {Width::U32, L"abc", 10, 0},
        {Width::U32, L"", 10, 0},
        {Width::U32, L"   ", 10, 0},
        {Width::U32, L"+-1", 10, 0},
        {Width::U32, L"\u0661", 10, 0},
        {Width::U32, L"0x1F", 16, 31},
        {Width::U32, L"0X1f", 16, 31},
        {Width::U32, L"0x", 16, 0},
        {Width::U32, L"0xG", 16, 0},
        {Width::U32, L"1010", 2, 10},
        {Width::U32, L"12", 2, 1},
        {Width::U32, L"zZ", 36, 1295},
        {Width::U32, L"-1", 10, 0xFFFFFFFF},
        {Width::U32, L"-1", 16, 1},
        {Width::U32, L"4294967295", 10, 0xFFFFFFFF},
        {Width::U32, L"4294967296", 10, std::nullopt},
        {Width::U32, L"99999999999abc", 10, std::nullopt},
        {Width::U32, L"FFFFFFFF0", 16, std::nullopt},
        {Width::U32, L"7", 1, std::nullopt},
        {Width::U32, L"", 37, std::nullopt},
        {Width::U8, L"255", 10, 255},
        {Width::U8, L"256", 10, std::nullopt},
        {Width::U8, L"-1", 10, 255},
        {Width::U8, L"-255", 10, 1},
        {Width::U16, L"65535", 10, 65535},
        {Width::U16, L"65536", 10, std::nullopt},
        {Width::U16, L"-1", 10, 65535},
    };
    for (const auto& c : cases) {
        // The row number is the distance of c's address from the start of the array, so c has to
        // stay a reference; a copy would live elsewhere.
        SCOPED_TRACE(testing::Message() << "row " << (&c - cases));
        const StringBase<wchar_t> text(c.text);
        if (c.expected) {
            EXPECT_EQ(*c.expected, Lenient(c.width, text, c.radix));
        } else {
            EXPECT_THROW(Lenient(c.width, text, c.radix), UnableToConvert);
        }
    }
}

// The whole text must be a number: blanks on either side, trailing letters, a lone sign and a bare
// "0x" are refused, where the lenient parsers would return a value. Sign and prefix handling
// otherwise agree with them, so "-1" as U8 is 255 in radix 10 and 1 in radix 16. Hex "10000" is
// 65536, one more than 16 bits can hold.
TEST(NumberConversionTest, StrictParsersRefuseAnythingButASignedNumber) {
    const ParseCase<char> cases[] = {
        {Width::U16, "FFFF", 16, 65535},
        {Width::U16, "ffff", 16, 65535},
        {Width::U16, "10000", 16, std::nullopt},
        {Width::U16, " 1", 10, std::nullopt},
        {Width::U16, "1 ", 10, std::nullopt},
        {Width::U16, "12x", 10, std::nullopt},
        {Width::U16, "", 10, std::nullopt},
        {Width::U32, "+7", 10, 7},
        {Width::U32, "-", 10, std::nullopt},
        {Width::U32, "0x10", 16, 16},
        {Width::U32, "0x", 16, std::nullopt},
        {Width::U32, "Z", 36, 35},
        {Width::U32, "4294967295", 10, 0xFFFFFFFF},
        {Width::U32, "1", 1, std::nullopt},
        {Width::U32, "1", 37, std::nullopt},
        {Width::U8, "-1", 10, 255},
        {Width::U8, "-1", 16, 1},
        {Width::U8, "256", 10, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << (&c - cases));
        const StringBase<char> text(c.text);
        if (c.expected) {
            EXPECT_EQ(*c.expected, Strict(c.width, text, c.radix));
        } else {
            EXPECT_THROW(Strict(c.width, text, c.radix), UnableToConvert);
        }
    }
}

// Radix 10 is held to the signed range, and a minus must be followed by a nonzero number: "-0" and
// "-" throw, although "0" and "" give 0. In radix 16 the sign is ignored and the 32 bits are taken
// as they are, so "-5" is 5 and "FFFFFFFF" is -1.
TEST(NumberConversionTest, StringToInt32KeepsTheSignedRangeInRadix10) {
    const struct {
        const wchar_t* text;
        std::uint32_t radix;
        std::optional<std::int32_t> expected;
    } cases[] = {
        {L"-2147483648", 10, std::numeric_limits<std::int32_t>::min()},
        {L"2147483647", 10, std::numeric_limits<std::int32_t>::max()},
        {L" -12abc", 10, -12},
        {L"0", 10, 0},
        {L"", 10, 0},
        {L"2147483648", 10, std::nullopt},
        {L"-2147483649", 10, std::nullopt},
        {L"-0", 10, std::nullopt},
        {L"-", 10, std::nullopt},
        {L"4294967296", 10, std::nullopt},
        {L"-5", 16, 5},
        {L"FFFFFFFF", 16, -1},
        {L"1", 37, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << (&c - cases));
        const StringBase<wchar_t> text(c.text);
        if (c.expected) {
            EXPECT_EQ(*c.expected, StringToInt32(text, c.radix));
        } else {
            EXPECT_THROW(StringToInt32(text, c.radix), UnableToConvert);
        }
    }
}

// Digits above 9 come out in upper case, without prefix or padding. Int32ToString writes a minus
// only in the decimal rows; -1 in radix 16 shows its 32 bits as FFFFFFFF. A null expected text
// marks a row that must throw.
TEST(NumberConversionTest, WritersGiveTheBareDigits) {
    const struct {
        const char* name;
        // Wrapping the call delays it until the loop runs it, so an exception arises inside
        // EXPECT_THROW and not while the table is being built.
        std::function<StringBase<wchar_t>()> write;
        const wchar_t* expected;
    } cases[] = {
        {"u32 hex", [] { return UInt32ToString(255, 16); }, L"FF"},
        {"u32 zero", [] { return UInt32ToString(0, 10); }, L"0"},
        {"u32 max binary", [] { return UInt32ToString(0xFFFFFFFF, 2); }, L"11111111111111111111111111111111"},
        {"u32 max decimal", [] { return UInt32ToString(0xFFFFFFFF, 10); }, L"4294967295"},
        {"u32 radix 36", [] { return UInt32ToString(35, 36); }, L"Z"},
        {"u8 binary", [] { return UInt8ToString(255, 2); }, L"11111111"},
        {"u8 octal", [] { return UInt8ToString(8, 8); }, L"10"},
        {"u16 hex", [] { return UInt16ToString(65535, 16); }, L"FFFF"},
        {"i32 negative decimal", [] { return Int32ToString(-1, 10); }, L"-1"},
        {"i32 smallest", [] { return Int32ToString(std::numeric_limits<std::int32_t>::min(), 10); },
         L"-2147483648"},
        {"i32 negative hex", [] { return Int32ToString(-1, 16); }, L"FFFFFFFF"},
        {"i32 positive", [] { return Int32ToString(42, 10); }, L"42"},
        {"radix 0", [] { return UInt32ToString(1, 0); }, nullptr},
        {"radix 1", [] { return UInt16ToString(1, 1); }, nullptr},
        {"radix 37", [] { return UInt8ToString(1, 37); }, nullptr},
        {"i32 radix 0", [] { return Int32ToString(-1, 0); }, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.expected != nullptr) {
            EXPECT_EQ(c.expected, Text(c.write()));
        } else {
            EXPECT_THROW(c.write(), UnableToConvert);
        }
    }
}

TEST(NumberConversionTest, WrittenDigitsReadBackInEveryRadix) {
    for (std::uint32_t radix = 2; radix <= 36; ++radix) {
        // The values sit on the edges of the digit count: radix - 1 is the largest single digit,
        // radix itself is written "10", and 0xFFFFFFFF gives the longest text, 32 digits in radix
        // 2.
        for (const std::uint32_t value : {0u, 1u, radix - 1, radix, 123456789u, 0xFFFFFFFFu}) {
            SCOPED_TRACE(testing::Message() << value << " in radix " << radix);
            const StringBase<wchar_t> digits = UInt32ToString(value, radix);
            EXPECT_EQ(value, WStringToUInt32(digits, radix));
            // The strict parser tolerates nothing around the number, so this also proves that the
            // writer adds no blanks or other extra characters.
            EXPECT_EQ(value, AStringToUInt32(StringBase<char>(digits), radix));
        }
    }
}

} // namespace
