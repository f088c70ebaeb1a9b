// The pages' text conversions and the string-handle helpers under them.

#include "HostHandles.h"

#include "provider/ExportHostHandles.h"
#include "provider/ExportedFunctions.h"

#include <gtest/gtest.h>

#include <string>

namespace provider_test {
namespace {

using qx::ecat::configurator::ov::HostStringToWide;
using qx::ecat::configurator::ov::WideToHostString;

// Converts texts between the ANSI code page and UTF-8 through the exports, then calls the two
// helpers directly: one writes a wide text into a string handle, the other reads a handle into a
// buffer. The same rule for the output place runs through the tests: an empty place gets a new
// handle, which the test must adopt, and a usable handle is resized and stays the same. Refused
// input leaves the place and its text as they were.
constexpr HRESULT kOk = S_OK;

using ExportTextConversionTest = ExportTest;

TEST_F(ExportTextConversionTest, ConvertsBetweenTheAnsiCodePageAndUtf8) {
    // Each row is converted both ways, so the code page has to hold its letters. The literal is
    // split after \x9F because a hex escape would otherwise take the following e as another digit.
    const struct {
        const char* what;
        std::wstring text;
        std::string utf8;
    } cases[] = {
        {"empty", L"", ""},
        {"ASCII", L"Line 1", "Line 1"},
        {"letters beyond ASCII", L"Gr\u00FC\u00DFe \u00A9", "Gr\xC3\xBC\xC3\x9F" "e \xC2\xA9"},
        {"three UTF-8 bytes", L"\u20AC", "\xE2\x82\xAC"},
    };
    for (const auto& c : cases) {
        HostHandles handles;
        HostHandle utf8 = nullptr;
        EXPECT_EQ(kOk, ConvertMBCSToUTF8(handles.String(Ansi(c.text)), &utf8)) << c.what;
        handles.Adopt(utf8);
        // An empty text has to produce a handle too, with a count of 0, and not null.
        ASSERT_NE(nullptr, utf8) << c.what;
        EXPECT_EQ(c.utf8, HostHandles::Text(utf8)) << c.what;

        HostHandle ansi = nullptr;
        EXPECT_EQ(kOk, ConvertUTF8ToMBCS(handles.String(c.utf8), &ansi)) << c.what;
        handles.Adopt(ansi);
        ASSERT_NE(nullptr, ansi) << c.what;
        EXPECT_EQ(Ansi(c.text), HostHandles::Text(ansi)) << c.what;
    }
}

TEST_F(ExportTextConversionTest, TheAnsiTextEndsAtItsFirstNul) {
    HostHandles handles;
    HostHandle utf8 = nullptr;
    // The length 5 is given so that the NUL and "cd" really are in the handle. Its count says 5,
    // yet only the two bytes before the NUL are converted.
    EXPECT_EQ(kOk, ConvertMBCSToUTF8(handles.String(std::string("ab\0cd", 5)), &utf8));
    handles.Adopt(utf8);
    EXPECT_EQ("ab", HostHandles::Text(utf8));
}

TEST_F(ExportTextConversionTest, TheSameHandleMayBeInAndOut) {
    HostHandles handles;
    // In a single-byte code page the two umlauts grow from one byte to two each, so the input must
    // be read in full before its own block is resized for the output.
    const std::wstring words = L"\u00E4\u00F6 and more text that makes the block grow";
    HostHandle text = handles.String(Ansi(words));
    const HostHandle before = text;
    EXPECT_EQ(kOk, ConvertMBCSToUTF8(text, &text));
    EXPECT_EQ(before, text) << "a handle in the place is sized, not replaced";
    EXPECT_EQ("\xC3\xA4\xC3\xB6 and more text that makes the block grow", HostHandles::Text(text));
    EXPECT_EQ(kOk, ConvertUTF8ToMBCS(text, &text));
    EXPECT_EQ(Ansi(words), HostHandles::Text(text));
}

TEST_F(ExportTextConversionTest, MissingHandlesAndRefusedInput) {
    HostHandles handles;
    HostHandle out = nullptr;
    unsigned char* noBlock = nullptr;
    // Either the handle itself is null or the block behind it is; both count as missing.
    for (const HostHandle in : {HostHandle{nullptr}, HostHandle{&noBlock}}) {
        EXPECT_EQ(E_POINTER, ConvertMBCSToUTF8(in, &out));
        EXPECT_EQ(E_POINTER, ConvertUTF8ToMBCS(in, &out));
    }
    EXPECT_EQ(E_POINTER, ConvertMBCSToUTF8(handles.String("a"), nullptr));
    EXPECT_EQ(E_POINTER, ConvertUTF8ToMBCS(handles.String("a"), nullptr));
    EXPECT_EQ(nullptr, out);

    // A four-byte sequence and a cut-off one are not UTF-8 as the module reads it.
    for (const char* refused : {"\xF0\x9F\x98\x80", "ab\xE2\x82"}) {
        // The place starts with a text, so output written before the input was found bad would
        // show. The second input begins with a valid "ab", which must not get through either.
        HostHandle written = handles.String("kept");
        EXPECT_EQ(E_INVALIDARG, ConvertUTF8ToMBCS(handles.String(refused), &written));
        EXPECT_EQ("kept", HostHandles::Text(written));
    }
}

TEST_F(ExportTextConversionTest, AnOutputHandleIsSizedMadeOrRefused) {
    HostHandles handles;
    // A handle in the place whose count is not negative is sized in place.
    HostHandle held = handles.String("longer than the text");
    const HostHandle before = held;
    EXPECT_EQ(kOk, WideToHostString(L"abc", &held));
    EXPECT_EQ(before, held);
    EXPECT_EQ("abc", HostHandles::Text(held));

    // A negative count or no handle: a new handle goes into the place.
    HostHandle negative = handles.String("x");
    HostHandles::Count(negative, -1);
    // A copy of the handle, so that the old one can still be compared after the place changes. The
    // old one stays owned by handles, hence both are disposed of.
    HostHandle place = negative;
    EXPECT_EQ(kOk, WideToHostString(L"new", &place));
    handles.Adopt(place);
    EXPECT_NE(negative, place);
    EXPECT_EQ("new", HostHandles::Text(place));

    // A handle that the engine cannot size: nothing changes.
    unsigned char strayBlock[8] = {};
    unsigned char* strayMaster = strayBlock;
    HostHandle stray = &strayMaster;
    EXPECT_EQ(E_OUTOFMEMORY, WideToHostString(L"abc", &stray));
    EXPECT_EQ(&strayMaster, stray);
    EXPECT_EQ(0, HostHandles::Count(stray));

    EXPECT_EQ(E_POINTER, WideToHostString(nullptr, &place));
    EXPECT_EQ(E_POINTER, WideToHostString(L"abc", nullptr));
}

TEST_F(ExportTextConversionTest, AStringHandleIsReadIntoABufferUpToTheByteCount) {
    HostHandles handles;
    const HostHandle text = handles.String("Gr\x41\x42" "e");
    const struct {
        std::int32_t byteCount;
        std::wstring expected;
    } cases[] = {{5, L"GrABe"}, {3, L"GrA"}, {0, L""}};
    for (const auto& c : cases) {
        wchar_t buffer[16];
        // Filled with # so that the end of the text must come from the call: for 3 bytes, the
        // fourth character has to have become the terminator.
        std::fill(std::begin(buffer), std::end(buffer), L'#');
        EXPECT_EQ(kOk, HostStringToWide(text, buffer, std::size(buffer), c.byteCount));
        EXPECT_EQ(c.expected, std::wstring(buffer)) << c.byteCount;
    }
    // Nothing to read: the buffer is not touched.
    unsigned char* noBlock = nullptr;
    for (const auto& [handle, byteCount] : {std::pair{HostHandle{nullptr}, 3}, std::pair{HostHandle{&noBlock}, 3},
                                            std::pair{text, -1}}) {
        // Ends in its own terminator, so it can be read as a string although the call writes
        // nothing. Nothing to read still answers kOk.
        wchar_t buffer[4] = {L'#', L'#', L'#', L'\0'};
        EXPECT_EQ(kOk, HostStringToWide(handle, buffer, std::size(buffer), byteCount));
        EXPECT_EQ(L"###", std::wstring(buffer));
    }
}

} // namespace
} // namespace provider_test
