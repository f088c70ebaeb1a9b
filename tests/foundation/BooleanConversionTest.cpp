/*
 * Checks the conversions between bool and text: reading takes only the words true and false in any
 * case, while writing returns whichever of two given texts belongs to the value.
 */
#include "qx/kfe/BooleanConversion.h"
#include "qx/kfe/Exception.h"
#include "qx/kfe/StringBase.h"

#include "support/StringText.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using qx::kfe::BooleanToString;
using qx::kfe::StringBase;
using qx::kfe::StringToBoolean;
using qx::kfe::exception::UnableToConvert;
using qx::test::Text;

TEST(BooleanConversionTest, ReadsTrueAndFalseWithoutRegardToCase) {
    const struct {
        std::wstring text;
        // No value means that the conversion must throw; digits, blanks around the word and
        // shortened words are not accepted.
        std::optional<bool> expected;
    } cases[] = {
        {L"True", true},
        {L"TRUE", true},
        {L"true", true},
        {L"False", false},
        {L"fAlSe", false},
        // Compared as C strings, so what follows a NUL does not count.
        {std::wstring(L"True\0junk", 9), true},
        {L"1", std::nullopt},
        {L"0", std::nullopt},
        {L"", std::nullopt},
        {L"True ", std::nullopt},
        {L" False", std::nullopt},
        {L"Tru", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        // Passing the length carries the NUL and the "junk" behind it into the string, 9
        // characters in all.
        const StringBase<wchar_t> text(c.text.data(), static_cast<std::uint32_t>(c.text.size()));
        if (c.expected) {
            EXPECT_EQ(*c.expected, StringToBoolean(text));
        } else {
            EXPECT_THROW(StringToBoolean(text), UnableToConvert);
        }
    }
}

TEST(BooleanConversionTest, WritesTheTextForTheValue) {
    EXPECT_EQ(L"True", Text(BooleanToString(true, L"True", L"False")));
    EXPECT_EQ(L"False", Text(BooleanToString(false, L"True", L"False")));
    // The caller's words are used as they are, so they need not be ones StringToBoolean can read.
    EXPECT_EQ(L"yes", Text(BooleanToString(true, L"yes", L"no")));
}

} // namespace
