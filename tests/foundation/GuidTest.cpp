/*
 * Checks how a Guid is parsed, written, compared and ordered, largely against the default value,
 * whose text is kDefaultText, and against the system's own formatter. Text goes in through the
 * WString constructor, which throws BadGuidString, or through GuidFromString, which reports
 * failure by its return value; it comes out through ToString. The helpers convert between the
 * library's strings and std::wstring with explicit lengths, so that embedded NULs stay visible to
 * the checks.
 */
#include "qx/kfe/Exception.h"
#include "qx/kfe/Guid.h"

#include <gtest/gtest.h>
#include <objbase.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using qx::kfe::Guid;
using WString = qx::kfe::StringBase<wchar_t>;

namespace {

constexpr wchar_t kDefaultText[] = L"{5DCB1616-8ADE-4496-8D70-895D84034A17}";

std::wstring TextOf(const Guid& guid) {
    WString text;
    guid.ToString(text);
    return std::wstring(text.c_str(), text.Length());
}

// The system's own text form of a GUID, as the host and the registry write it.
std::wstring SystemTextOf(const GUID& guid) {
    // 38 characters and the terminator make 39, and StringFromGUID2 counts the terminator in its
    // answer.
    wchar_t text[39];
    EXPECT_EQ(39, ::StringFromGUID2(guid, text, 39));
    return text;
}

void ExpectBadGuidString(const std::wstring& text) {
    SCOPED_TRACE(testing::Message() << "text of " << text.size() << " units");
    try {
        // The length is passed along with the pointer, so a text with a NUL inside reaches the
        // parser whole instead of ending at the NUL.
        Guid guid(WString(text.c_str(), static_cast<WString::size_type>(text.size())));
        ADD_FAILURE() << "parsed a malformed text";
    } catch (const qx::kfe::exception::BadGuidString& error) {
        EXPECT_EQ(static_cast<std::int32_t>(0x8ABC7032), error.GetErrorCode());
        EXPECT_STREQ("Badly formatted Guid string.", error.what());
        EXPECT_NE(nullptr, error.GetFile());
    }
}

} // namespace

TEST(Guid, DefaultValueIsTheLibraryConstant) {
    const Guid guid;
    const GUID expected = {0x5DCB1616, 0x8ADE, 0x4496, {0x8D, 0x70, 0x89, 0x5D, 0x84, 0x03, 0x4A, 0x17}};
    EXPECT_EQ(0, std::memcmp(&expected, &guid.Get(), sizeof(GUID)));
    EXPECT_EQ(kDefaultText, TextOf(guid));
}

TEST(Guid, TextIsWrittenInUpperCaseAndReadInEitherCase) {
    const Guid lower(WString(L"{5dcb1616-8ade-4496-8d70-895d84034a17}"));
    const Guid mixed(WString(L"{5dCB1616-8AdE-4496-8d70-895D84034a17}"));
    EXPECT_EQ(Guid(), lower);
    EXPECT_EQ(Guid(), mixed);
    EXPECT_EQ(kDefaultText, TextOf(lower));

    // Every digit value in every field, checked against the system's formatter.
    const GUID all = {0x01234567, 0x89AB, 0xCDEF, {0xFE, 0xDC, 0xBA, 0x98, 0x76, 0x54, 0x32, 0x10}};
    EXPECT_EQ(SystemTextOf(all), TextOf(all));
    // The first two bytes of Data4, FE DC, form the fourth group and the other six the last one.
    EXPECT_EQ(L"{01234567-89AB-CDEF-FEDC-BA9876543210}", TextOf(all));
    EXPECT_EQ(Guid(all), Guid(WString(L"{01234567-89ab-cdef-fedc-ba9876543210}")));
}

TEST(Guid, ToStringReplacesWhatTheTextHeld) {
    // The old text is longer than the 38 units of a GUID, so leftovers would show in the length.
    WString text(L"some earlier text that is longer than a GUID's forty units");
    Guid().ToString(text);
    EXPECT_EQ(38u, text.Length());
    EXPECT_EQ(0, std::wcscmp(kDefaultText, text.c_str()));
}

TEST(Guid, CreatedGuidsRoundTripThroughTheirText) {
    for (int i = 0; i < 50; ++i) {
        const Guid created = qx::kfe::MakeGUID();
        const std::wstring text = TextOf(created);
        EXPECT_EQ(SystemTextOf(created.Get()), text);
        EXPECT_EQ(created, Guid(WString(text.c_str())));
        EXPECT_NE(Guid(), created);
    }
    EXPECT_NE(qx::kfe::MakeGUID(), qx::kfe::MakeGUID());
}

// Every position of the form, given each kind of wrong unit, is refused.
TEST(Guid, EveryMalformedTextIsRefused) {
    const std::wstring good = kDefaultText;
    const std::wstring wrongUnits[] = {
        L"G",     L"g", L"(", L"-", L"{", L"}", L" ", std::wstring(1, L'\0'), L"\xFF10" /* full-width zero */,
        L"\x0660" /* Arabic-Indic zero */};
    for (std::size_t pos = 0; pos < good.size(); ++pos) {
        for (const std::wstring& unit : wrongUnits) {
            // A unit that already belongs at this position would leave the text valid. That
            // happens at the four hyphens and the two braces, so 38 positions times 10 units less
            // 6 gives 374 malformed texts.
            if (good[pos] == unit[0]) {
                continue;
            }
            std::wstring bad = good;
            bad[pos] = unit[0];
            ExpectBadGuidString(bad);
        }
    }
    ExpectBadGuidString(L"");
    ExpectBadGuidString(L"5DCB1616-8ADE-4496-8D70-895D84034A17");    // no braces, 36 units
    ExpectBadGuidString(L"(5DCB1616-8ADE-4496-8D70-895D84034A17)");  // parentheses
    ExpectBadGuidString(L"{5DCB1616-8ADE-4496-8D70-895D84034A17} "); // 39 units
    ExpectBadGuidString(L"{5DCB1616-8ADE-4496-8D70-895D84034A1}");   // 37 units
    // This text and the next three still have 38 units, so a check of the length alone would
    // accept them.
    ExpectBadGuidString(L"{5DCB16168ADE-4496-8D70-895D84034A17-}");  // separators moved
    ExpectBadGuidString(L"{5DCB1616-8ADE-4496-8D708-95D84034A17}");  // Data4 split at the wrong byte
    ExpectBadGuidString(L"{0x5DCB16-8ADE-4496-8D70-895D84034A17}");  // a C prefix
    ExpectBadGuidString(L"{+DCB1616-8ADE-4496-8D70-895D84034A17}");  // a sign
}

TEST(Guid, GuidFromStringAnswersOneAndTheZeroGuidForBadText) {
    GUID out;
    EXPECT_EQ(0, qx::kfe::GuidFromString(L"{01234567-89ab-cdef-fedc-ba9876543210}", &out));
    const GUID expected = {0x01234567, 0x89AB, 0xCDEF, {0xFE, 0xDC, 0xBA, 0x98, 0x76, 0x54, 0x32, 0x10}};
    EXPECT_EQ(0, std::memcmp(&expected, &out, sizeof(GUID)));

    // The first text is wrong only in its last digit, so the zero check also shows that fields
    // parsed before the error do not stay in the result.
    const wchar_t* badTexts[] = {L"{01234567-89ab-cdef-fedc-ba987654321G}",
                                 L"01234567-89ab-cdef-fedc-ba9876543210", L"", nullptr};
    const unsigned char zero[16] = {};
    for (const wchar_t* bad : badTexts) {
        // The fill with 0xCC makes sure that zeros found afterwards were written by the call.
        std::memset(&out, 0xCC, sizeof(out));
        EXPECT_EQ(1, qx::kfe::GuidFromString(bad, &out));
        EXPECT_EQ(0, std::memcmp(zero, &out, sizeof(out)));
    }
}

// Sorted tables keyed by Guid depend on the order of the stored bytes, not of the field values.
TEST(Guid, OrderIsTheOrderOfTheStoredBytes) {
    const Guid lowFirstByte = GUID{0x00000100, 0, 0, {}};  // stored 00 01 00 00
    const Guid highFirstByte = GUID{0x000000FF, 0, 0, {}}; // stored FF 00 00 00
    // As field values 0x100 is greater than 0xFF, but the little-endian bytes compare 00 with FF
    // first, so the order is reversed.
    EXPECT_TRUE(lowFirstByte < highFirstByte);
    EXPECT_FALSE(highFirstByte < lowFirstByte);
    EXPECT_FALSE(lowFirstByte < lowFirstByte);
    EXPECT_TRUE((Guid(GUID{0, 0x0100, 0, {}}) < Guid(GUID{0, 0x00FF, 0, {}})));
    EXPECT_TRUE((Guid(GUID{0, 0, 0, {0x7F}}) < Guid(GUID{0, 0, 0, {0x80}}))); // bytes are unsigned

    std::vector<Guid> guids;
    for (int i = 0; i < 200; ++i) {
        guids.push_back(qx::kfe::MakeGUID());
    }
    guids.push_back(Guid());
    std::sort(guids.begin(), guids.end());
    for (std::size_t i = 1; i < guids.size(); ++i) {
        // The result must be strictly below zero, so two equal neighbours would fail as well as
        // two in the wrong order.
        EXPECT_LT(std::memcmp(&guids[i - 1].Get(), &guids[i].Get(), sizeof(GUID)), 0);
    }
}

TEST(Guid, EqualityAndAssignmentCompareAllSixteenBytes) {
    Guid guid = qx::kfe::MakeGUID();
    const Guid copy = guid;
    EXPECT_EQ(copy, guid);
    for (std::size_t byte = 0; byte < sizeof(GUID); ++byte) {
        GUID changed = copy.Get();
        // Flipping one bit in one byte at a time shows that no byte is left out of the comparison.
        reinterpret_cast<unsigned char*>(&changed)[byte] ^= 0x01;
        EXPECT_NE(copy, Guid(changed)) << "byte " << byte;
    }
    Guid& self = guid;
    guid = self;
    EXPECT_EQ(copy, guid);
    guid = Guid();
    EXPECT_EQ(Guid(), guid);
}
