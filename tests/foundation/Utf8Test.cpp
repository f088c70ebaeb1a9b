/*
 * Checks the conversion between wide text and a UTF-8 form in which each 16-bit unit is encoded
 * alone, in one to three bytes. A length function gives the size, an Into function fills a range
 * supplied by the caller and returns the end of what it wrote, and the allocating forms return an
 * owned buffer. The tests cover the round trip, refused byte sequences, output ranges that are
 * null, reversed or too short, and the handling of null and embedded NUL.
 */
#include "qx/kfe/Exception.h"
#include "qx/kfe/Utf8.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace {

using namespace qx::kfe;
using qx::kfe::exception::BufferOverflow;
using qx::kfe::exception::InvalidArgument;
using qx::kfe::exception::InvalidSequence;

// These helpers give the half-open range that the converters take. The pointers are good only
// while the string lives and is not changed, and because the end comes from size(), a NUL inside
// the text is converted like other units.
const wchar_t* Begin(const std::wstring& text) {
    return text.data();
}
const wchar_t* End(const std::wstring& text) {
    return text.data() + text.size();
}
const char* Begin(const std::string& text) {
    return text.data();
}
const char* End(const std::string& text) {
    return text.data() + text.size();
}

TEST(Utf8Test, EachUnitEncodesAloneAndDecodesBack) {
    // The rows sit on the borders between lengths: 0x7F and 0x80, 0x7FF and 0x800. The unit 0x20AC
    // splits into 2, 2 and 0x2C, giving E2 82 AC. A surrogate pair becomes two three-byte
    // sequences instead of one of four bytes, so a lone surrogate such as 0xDC00 survives the
    // round trip as well.
    const struct {
        std::wstring units;
        std::string bytes;
    } cases[] = {
        {std::wstring(1, L'\0'), std::string(1, '\0')},
        {L"A", "A"},
        {L"\x7F", "\x7F"},
        {L"\x80", "\xC2\x80"},
        {L"\u00e9", "\xC3\xA9"},
        {L"\u07ff", "\xDF\xBF"},
        {L"\u0800", "\xE0\xA0\x80"},
        {L"\u20ac", "\xE2\x82\xAC"},
        {L"\uffff", "\xEF\xBF\xBF"},
        {L"\xD83D\xDE00", "\xED\xA0\xBD\xED\xB8\x80"},
        {L"\xDC00", "\xED\xB0\x80"},
        {L"h\u00e9 \u20ac", "h\xC3\xA9 \xE2\x82\xAC"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        EXPECT_EQ(c.bytes.size(), Utf8Length(Begin(c.units), End(c.units)));

        // The buffer has exactly the computed size, so the call succeeds only if Utf8Length and
        // the encoder agree, and the returned pointer must be its end.
        std::string encoded(c.bytes.size(), '?');
        EXPECT_EQ(
            encoded.data() + encoded.size(),
            WideToUtf8Into(Begin(c.units), End(c.units), encoded.data(), encoded.data() + encoded.size()));
        EXPECT_EQ(c.bytes, encoded);
        EXPECT_EQ(c.bytes, std::string(WideToUtf8(Begin(c.units), End(c.units)).get(), c.bytes.size()));

        EXPECT_EQ(c.units.size(), Utf8ToWideLength(Begin(c.bytes), End(c.bytes)));
        std::wstring decoded(c.units.size(), L'?');
        EXPECT_EQ(
            decoded.data() + decoded.size(),
            Utf8ToWideInto(Begin(c.bytes), End(c.bytes), decoded.data(), decoded.data() + decoded.size()));
        EXPECT_EQ(c.units, decoded);
        const auto wide = Utf8ToWide(c.bytes.data(), static_cast<std::uint32_t>(c.bytes.size()));
        EXPECT_EQ(c.units, std::wstring(wide.get(), c.units.size()));
        // The terminator comes after the decoded units and is not counted in Utf8ToWideLength.
        EXPECT_EQ(L'\0', wide[c.units.size()]);
    }
}

TEST(Utf8Test, DecoderRefusesInvalidAndCutOffSequences) {
    // Over-long forms are refused because each value has one encoding: E0 9F BF would mean 0x7FF,
    // which is written DF BF. Four-byte forms are refused even where standard UTF-8 allows them,
    // because their values do not fit one 16-bit unit.
    const std::string cases[] = {
        "\x80",                 // continuation byte
        "\xBF",                 // continuation byte
        "\xC0\x80",             // over-long two-byte form
        "\xC1\xBF",             // over-long two-byte form
        "\xC2",                 // cut off
        "\xC2\x41",             // no continuation
        "\xC2\xC0",             // no continuation
        "\xE0\x80\x80",         // over-long three-byte form
        "\xE0\x9F\xBF",         // over-long three-byte form
        "\xE0\xA0",             // cut off
        "\xE2\x82",             // cut off
        "\xE2\x41\x82",         // no continuation
        "\xE2\x82\x41",         // no continuation
        "\xF0\x9F\x98\x80",     // four-byte form
        "\xF4\x8F\xBF\xBF",     // four-byte form
        "\xF8\x88\x80\x80\x80", // five-byte form
        "\xFE",                 // never a lead byte
        "\xFF",                 // never a lead byte
        "ok\xC3",               // cut off at the end
    };
    for (const std::string& bytes : cases) {
        SCOPED_TRACE(testing::PrintToString(bytes));
        EXPECT_THROW(Utf8ToWideLength(Begin(bytes), End(bytes)), InvalidSequence);
        // Eight units are more than the longest input of five bytes can need, so the exception
        // must come from the sequence and not from a lack of room.
        wchar_t room[8];
        EXPECT_THROW(Utf8ToWideInto(Begin(bytes), End(bytes), room, room + 8), InvalidSequence);
        EXPECT_THROW(Utf8ToWide(bytes.data(), static_cast<std::uint32_t>(bytes.size())), InvalidSequence);
    }
}

TEST(Utf8Test, OutputRangesAreChecked) {
    const std::wstring wide = L"a\u00e9";
    char bytes[4] = {'-', '-', '-', '-'};
    EXPECT_THROW(WideToUtf8Into(Begin(wide), End(wide), nullptr, nullptr), InvalidArgument);
    EXPECT_THROW(WideToUtf8Into(Begin(wide), End(wide), bytes + 2, bytes + 1), InvalidArgument);
    // The text needs 1 + 2 = 3 bytes and gets 2. The unit a fits, and the second unit would need
    // both bytes 1 and 2.
    EXPECT_THROW(WideToUtf8Into(Begin(wide), End(wide), bytes, bytes + 2), BufferOverflow);
    // The units that fit are written; the one that does not is not begun.
    EXPECT_EQ('a', bytes[0]);
    // The untouched byte shows that room is checked for a whole sequence before its first byte is
    // written, so the output never ends in half a character.
    EXPECT_EQ('-', bytes[1]);
    // An empty output range is fine when there is nothing to write; the call returns its start.
    EXPECT_EQ(bytes, WideToUtf8Into(Begin(wide), Begin(wide), bytes, bytes));

    const std::string utf8 = "ab";
    wchar_t units[2] = {L'-', L'-'};
    EXPECT_THROW(Utf8ToWideInto(Begin(utf8), End(utf8), nullptr, nullptr), InvalidArgument);
    EXPECT_THROW(Utf8ToWideInto(Begin(utf8), End(utf8), units + 1, units), InvalidArgument);
    EXPECT_THROW(Utf8ToWideInto(Begin(utf8), End(utf8), units, units + 1), BufferOverflow);
    EXPECT_EQ(L'a', units[0]);
    EXPECT_EQ(L'-', units[1]);
}

TEST(Utf8Test, LengthStopsBeforeTheMaximum) {
    const std::wstring wide = L"a\u00e9\u20ac";
    // The units take 1, 2 and 3 bytes, with running sums 1, 3 and 6. The result is the largest sum
    // that does not pass the maximum: 5 gives 3, because the third unit would reach 6, and 2 gives
    // 1.
    const struct {
        std::uint32_t maximum;
        std::uint32_t length;
    } cases[] = {{0xFFFFFFFF, 6}, {6, 6}, {5, 3}, {3, 3}, {2, 1}, {1, 1}, {0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.maximum);
        EXPECT_EQ(c.length, Utf8Length(Begin(wide), End(wide), c.maximum));
    }
}

TEST(Utf8Test, CStringFormsTakeNullAsEmptyAndDecodeExactlyTheCount) {
    EXPECT_STREQ("", WideToUtf8(nullptr).get());
    EXPECT_STREQ("", WideToUtf8(nullptr, nullptr).get());
    EXPECT_STREQ("h\xC3\xA9", WideToUtf8(L"h\u00e9").get());
    // With a null pointer the count of 3 is ignored and nothing is read.
    EXPECT_STREQ(L"", Utf8ToWide(nullptr, 3).get());
    EXPECT_STREQ(L"ab", Utf8ToWide("abc", 2).get());

    // The count decides where decoding ends, not the NUL. Five units are compared: the four
    // decoded ones and the terminator.
    const auto withNul = Utf8ToWide("ab\0c", 4);
    EXPECT_EQ(0, std::wmemcmp(L"ab\0c", withNul.get(), 5));
}

} // namespace
