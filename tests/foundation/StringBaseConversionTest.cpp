/*
 * Checks how StringBase converts between char and wchar_t, either through the ANSI code page or,
 * when given a Utf8Tag, through UTF-8, and how Flatten serialises a string. Code page results are
 * compared with what Windows itself returns, so they hold whichever code page is active; UTF-8 and
 * flattened results are compared with fixed bytes. Many inputs contain NULs, which shows that
 * lengths, not terminators, decide how much is converted.
 */
#include "qx/kfe/Exception.h"
#include "qx/kfe/StringBase.h"

#include "support/StringText.h"
#include "support/TaskMemCheckedTest.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using qx::kfe::StringBase;
using qx::kfe::Utf8Tag;
using qx::kfe::exception::BufferOverflow;
using qx::kfe::exception::InvalidSequence;
using qx::test::Text;

using Bytes = std::vector<std::uint8_t>;

// The system's own conversions, as the expected results.
std::wstring SystemAnsiToWide(const std::string& ansi) {
    // One wide unit for each byte is the most a conversion can yield; the resize then trims to the
    // count actually written.
    std::wstring wide(ansi.size(), L'\0');
    wide.resize(::MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), wide.data(),
                                      static_cast<int>(wide.size())));
    return wide;
}

std::string SystemWideToAnsi(const std::wstring& wide) {
    // Two bytes for each unit leave room for double-byte code pages.
    std::string ansi(wide.size() * 2, '\0');
    ansi.resize(::WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), ansi.data(),
                                      static_cast<int>(ansi.size()), nullptr, nullptr));
    return ansi;
}

class StringBaseConversionTest : public qx::test::TaskMemCheckedTest {};

TEST_F(StringBaseConversionTest, WidthsConvertThroughTheAnsiCodePage) {
    // The explicit lengths carry the text behind the embedded NUL into the strings.
    const std::string ansi("caf\xE9\0\xC4!", 7);
    const std::wstring wide(L"na\u00efve \u20ac\0\u00df", 9);
    const StringBase<char> narrow(ansi.data(), static_cast<std::uint32_t>(ansi.size()));
    const StringBase<wchar_t> widened(wide.data(), static_cast<std::uint32_t>(wide.size()));

    EXPECT_EQ(SystemAnsiToWide(ansi), Text(StringBase<wchar_t>(narrow)));
    EXPECT_EQ(SystemAnsiToWide(ansi), Text(StringBase<wchar_t>(ansi.data(), 7)));
    EXPECT_EQ(SystemAnsiToWide("caf\xE9"), Text(StringBase<wchar_t>("caf\xE9")));
    EXPECT_EQ(SystemWideToAnsi(wide), Text(StringBase<char>(widened)));
    EXPECT_EQ(SystemWideToAnsi(L"na\u00efve"), Text(StringBase<char>(L"na\u00efve")));
}

TEST_F(StringBaseConversionTest, AssigningAndAppendingTheOtherWidthConverts) {
    StringBase<wchar_t> wide(L"old text");
    wide = "caf\xE9";
    EXPECT_EQ(SystemAnsiToWide("caf\xE9"), Text(wide));
    // The converted text gets an area of exactly its own size, 4 units for a one-byte code page,
    // not the 8 of the old text.
    EXPECT_EQ(wide.Length(), wide.Capacity());

    EXPECT_EQ(SystemAnsiToWide("caf\xE9 cr\xE8me"), Text(wide + " cr\xE8me"));

    StringBase<char> narrow("x=");
    // Appends 2 units from position 1 on, so only the last two letters are converted.
    narrow.Append(StringBase<wchar_t>(L"\u00e9t\u00e9"), 1, 2);
    EXPECT_EQ("x=" + SystemWideToAnsi(L"t\u00e9"), Text(narrow));
}

TEST_F(StringBaseConversionTest, Utf8TagConvertsThroughUtf8) {
    // The surrogates D83D and DE00 are encoded one by one as ED A0 BD and ED B8 80, not joined
    // into one four-byte sequence. That makes 1 + 2 + 3 + 1 + 3 + 3 = 13 bytes, and decoding must
    // restore the same six units.
    const std::wstring wide(L"h\u00e9\u20ac\0\xD83D\xDE00", 6);
    const std::string utf8("h\xC3\xA9\xE2\x82\xAC\0\xED\xA0\xBD\xED\xB8\x80", 13);

    const StringBase<char> encoded(Utf8Tag(), StringBase<wchar_t>(wide.data(), 6));
    EXPECT_EQ(utf8, Text(encoded));
    EXPECT_EQ(encoded.Length(), encoded.Capacity());

    const StringBase<wchar_t> decoded(Utf8Tag(), encoded);
    EXPECT_EQ(wide, Text(decoded));
    EXPECT_EQ(decoded.Length(), decoded.Capacity());
}

TEST_F(StringBaseConversionTest, RefusedUtf8LeavesNothingAllocated) {
    // This is the four-byte form of the same character, which the decoder refuses even after valid
    // text.
    EXPECT_THROW(StringBase<wchar_t>(Utf8Tag(), StringBase<char>("ok \xF0\x9F\x98\x80")), InvalidSequence);
}

TEST_F(StringBaseConversionTest, FlattenWritesTheUtf8ByteCountAndBytes) {
    // The byte count comes first, as four bytes with the lowest first, and excludes itself: the
    // last row has 1 + 3 + 3 = 7 bytes of text and 11 in all.
    const struct {
        std::wstring text;
        Bytes flattened;
    } cases[] = {
        {L"h\u00e9", {0x03, 0x00, 0x00, 0x00, 0x68, 0xC3, 0xA9}},
        {L"", {0x00, 0x00, 0x00, 0x00}},
        {std::wstring(L"\0\xD83D\xDE00", 3),
         {0x07, 0x00, 0x00, 0x00, 0x00, 0xED, 0xA0, 0xBD, 0xED, 0xB8, 0x80}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.flattened));
        const StringBase<wchar_t> text(c.text.data(), static_cast<std::uint32_t>(c.text.size()));
        ASSERT_EQ(c.flattened.size(), text.FlattenedSize());

        // One guard byte lies on each side. The limit passed to Flatten includes the rear one, so
        // it must stay untouched although there is room for it.
        Bytes buffer(c.flattened.size() + 2, 0xCC);
        std::uint8_t* cursor = buffer.data() + 1;
        text.Flatten(cursor, buffer.data() + buffer.size());
        EXPECT_EQ(buffer.data() + 1 + c.flattened.size(), cursor);
        EXPECT_EQ(c.flattened, Bytes(buffer.begin() + 1, buffer.end() - 1));
        EXPECT_EQ(0xCC, buffer.front());
        EXPECT_EQ(0xCC, buffer.back());
    }
}

TEST_F(StringBaseConversionTest, FlattenWithoutRoomWritesNothing) {
    const StringBase<wchar_t> text(L"h\u00e9");
    Bytes buffer(8, 0xCC);
    // The text needs 4 + 3 = 7 bytes. With 6 the count alone would fit, so an unchanged buffer
    // proves that the whole size is checked before anything is written.
    for (const std::size_t room : {0u, 3u, 6u}) {
        SCOPED_TRACE(room);
        std::uint8_t* cursor = buffer.data();
        EXPECT_THROW(text.Flatten(cursor, buffer.data() + room), BufferOverflow);
        EXPECT_EQ(buffer.data(), cursor);
        EXPECT_EQ(Bytes(8, 0xCC), buffer);
    }
    // The cursor is already one byte past the limit; a difference taken as unsigned would look
    // like plenty of room for the four bytes of an empty string.
    std::uint8_t* pastLimit = buffer.data() + 5;
    EXPECT_THROW(StringBase<wchar_t>().Flatten(pastLimit, buffer.data() + 4), BufferOverflow);
    EXPECT_EQ(buffer.data() + 5, pastLimit);
}

} // namespace
