/*
 * Checks the look-up of code pages by name and the conversions between bytes and UTF-16. Expected
 * results come from the Windows functions at run time, because what CP_ACP means depends on the
 * machine. ToWide and ToBytes run the conversions in two steps, first asking for the size and then
 * filling a buffer of that size.
 */
#include "qx/kfe/Exception.h"
#include "qx/kfe/osdep/CodePage.h"
#include "qx/kfe/osdep/WinError.h"

#include "support/TaskMemCheckedTest.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>

namespace {

using qx::kfe::GetCodePageID;
using qx::kfe::exception::InvalidLocale;
using qx::kfe::osdep::AnsiToWide;
using qx::kfe::osdep::WideToAnsi;
using qx::kfe::osdep::WinError;

// The system's own conversions, as the expected results.
std::wstring SystemToWide(UINT codePage, const std::string& bytes) {
    // One unit per byte is enough for the code pages used here, and the result is cut to the count
    // the system returns.
    std::wstring wide(bytes.size(), L'\0');
    wide.resize(::MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()), wide.data(),
                                      static_cast<int>(wide.size())));
    return wide;
}

std::string SystemToBytes(UINT codePage, const std::wstring& wide) {
    // Leaves two bytes for each unit, the most a character takes in a double-byte code page such
    // as 932.
    std::string bytes(wide.size() * 2, '\0');
    bytes.resize(::WideCharToMultiByte(codePage, 0, wide.data(), static_cast<int>(wide.size()), bytes.data(),
                                       static_cast<int>(bytes.size()), nullptr, nullptr));
    return bytes;
}

std::wstring ToWide(const std::string& bytes, const char* codePageName) {
    const char* const end = bytes.data() + bytes.size();
    std::wstring wide(AnsiToWide(bytes.data(), end, codePageName), L'?');
    // Goes in as the end of the room and comes back as the end of what was written, which gives
    // the final length.
    wchar_t* written = wide.data() + wide.size();
    AnsiToWide(bytes.data(), end, codePageName, wide.data(), written);
    wide.resize(written - wide.data());
    return wide;
}

std::string ToBytes(const std::wstring& wide, const char* codePageName) {
    const wchar_t* const end = wide.data() + wide.size();
    std::string bytes(WideToAnsi(wide.data(), end, codePageName), '?');
    char* written = bytes.data() + bytes.size();
    WideToAnsi(wide.data(), end, codePageName, bytes.data(), written);
    bytes.resize(written - bytes.data());
    return bytes;
}

TEST(CodePageTest, NamesAreComparedExactly) {
    const struct {
        const char* name;
        std::optional<std::uint32_t> id;
    } cases[] = {
        {"", CP_ACP},     {nullptr, CP_ACP}, {"US-ASCII", 20127}, {"cp932", 932},
        {"us-ascii", {}}, {"CP932", {}},     {"utf-8", {}},       {"US-ASCII ", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name != nullptr ? c.name : "(null)");
        if (c.id) {
            EXPECT_EQ(*c.id, GetCodePageID(c.name));
        } else {
            EXPECT_THROW(GetCodePageID(c.name), InvalidLocale);
        }
    }
}

TEST(CodePageTest, ConvertsAsTheSystemDoesWithItsSubstitutes) {
    const struct {
        const char* name;
        UINT codePage;
        std::wstring wide;
        std::string bytes;
    } cases[] = {
        {"", CP_ACP, L"caf\u00e9 \u20ac \u3042", "caf\xE9 \x80 \x82\xA0"},
        {"US-ASCII", 20127, L"na\u00efve", "na\xEFve"},
        {"cp932", 932, L"\u3042\u30a2 x", "\x82\xA0\x83\x41 x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SystemToBytes(c.codePage, c.wide), ToBytes(c.wide, c.name));
        EXPECT_EQ(SystemToWide(c.codePage, c.bytes), ToWide(c.bytes, c.name));
    }
}

TEST(CodePageTest, EmptyRangesGiveNothingButUnknownNamesStillThrow) {
    const char bytes[] = "x";
    const wchar_t wide[] = L"x";
    EXPECT_EQ(0u, AnsiToWide(bytes, bytes, ""));
    EXPECT_EQ(0u, WideToAnsi(wide, wide, "cp932"));
    wchar_t units[2] = {L'-', L'-'};
    // The end starts two units on and must come back to the beginning, with the buffer untouched.
    wchar_t* unitsEnd = units + 2;
    AnsiToWide(bytes, bytes, "", units, unitsEnd);
    EXPECT_EQ(units, unitsEnd);
    EXPECT_EQ(L'-', units[0]);

    // The name is looked up even when there is nothing to convert, so a wrong one does not go
    // unnoticed on empty text.
    EXPECT_THROW(AnsiToWide(bytes, bytes, "bogus"), InvalidLocale);
    EXPECT_THROW(WideToAnsi(wide, wide, "bogus"), InvalidLocale);
    char out[2];
    char* outEnd = out + 2;
    EXPECT_THROW(WideToAnsi(wide, wide, "bogus", out, outEnd), InvalidLocale);
}

class CodePageFailureTest : public qx::test::TaskMemCheckedTest {};

TEST_F(CodePageFailureTest, TooLittleRoomIsTheSystemsError) {
    const char bytes[] = "abc";
    const wchar_t wide[] = L"abc";
    // Zero is a case of its own: given a destination size of 0, the Windows functions return the
    // size needed instead of failing. The conversions must still report an error then, just as
    // they do with room for one of three characters.
    for (const std::ptrdiff_t room : {0, 1}) {
        SCOPED_TRACE(room);
        wchar_t units[4];
        wchar_t* unitsEnd = units + room;
        try {
            AnsiToWide(bytes, bytes + 3, "", units, unitsEnd);
            ADD_FAILURE() << "nothing thrown";
        } catch (const WinError& e) {
            EXPECT_EQ(static_cast<std::uint32_t>(ERROR_INSUFFICIENT_BUFFER), e.GetOSErrorCode());
            // 42 is what WinError reports for ERROR_INSUFFICIENT_BUFFER; the system's own code is
            // kept beside it.
            EXPECT_EQ(42, e.GetErrorCode());
            EXPECT_STREQ(WinError(ERROR_INSUFFICIENT_BUFFER).what(), e.what());
        }
        char out[4];
        char* outEnd = out + room;
        try {
            WideToAnsi(wide, wide + 3, "", out, outEnd);
            ADD_FAILURE() << "nothing thrown";
        } catch (const WinError& e) {
            EXPECT_EQ(static_cast<std::uint32_t>(ERROR_INSUFFICIENT_BUFFER), e.GetOSErrorCode());
        }
    }
}

} // namespace
