/*
 * Checks that WriteSearchName writes a wide name into a fixed char field as UTF-8-style bytes,
 * cutting it only between whole characters and leaving the rest of the field zero.
 */
#include "model/SearchName.h"
#include "TestLogicItem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>

using namespace qx::ecat::configurator::logic;
using namespace qx::test::model;

TEST(SearchName, TheFieldHoldsWholeCharactersANulAndZerosAfter) {
    struct Case {
        const char* label;
        std::wstring name;
        std::string bytes;
    };
    // With size 10 the text has 9 bytes: six letters and a three-byte character fit, while four
    // letters and a six-byte pair need 10, so the whole pair goes.
    const Case cases[] = {
        {"fits", L"Ab\x00E9", "Ab\xC3\xA9"},
        {"exactly the room", L"abcdef\x20AC", "abcdef\xE2\x82\xAC"},
        {"a three-byte character that does not fit", L"abcdefg\x20AC", "abcdefg"},
        {"a pair that fits only by half", L"abcd\xD83D\xDE00", "abcd"},
        {"a pair that fits", L"a\xD83D\xDE00x", "a\xED\xA0\xBD\xED\xB8\x80x"},
        {"a lone high unit counts alone", L"abcdef\xD83Dx", "abcdef\xED\xA0\xBD"},
        {"empty", L"", ""},
    };
    for (const Case& c : cases) {
        char field[12];
        // Two guard bytes past the given size show a write beyond it.
        std::fill(std::begin(field), std::end(field), '\x55');
        std::fill(field, field + 10, '\0');
        WriteSearchName(W(c.name), field, 10);
        EXPECT_EQ(c.bytes, std::string(field)) << c.label;
        for (std::size_t index = c.bytes.size(); index < 10; ++index) {
            EXPECT_EQ('\0', field[index]) << c.label << " at " << index;
        }
        EXPECT_EQ('\x55', field[10]) << c.label;
    }
}
