/*
 * Table-driven checks cover three string helpers. LcidToLanguageSuffix reduces a locale to one of
 * a few languages and yields a three-letter suffix, empty for 0x0409. LocalizeFileName builds on
 * that reduction to place the suffix into a library name, and StripOVLibExtension cuts one
 * trailing extension. The output strings often start with stale text, to show that they are
 * overwritten.
 */
#include "qx/kfe/ov/LocalizeFileName.h"
#include "qx/kfe/ov/StripOVLibExtension.h"

#include "support/StringText.h"

#include <gtest/gtest.h>

#include <string>

namespace qx::test {
namespace {

using qx::kfe::LcidToLanguageSuffix;
using qx::kfe::LocalizeFileName;
using qx::kfe::StringBase;

TEST(LocalizeFileNameTest, ALocaleIsReducedToAShippedLanguage) {
    // Only the low word is reduced and the sort bits above it stay: 0x50C04 becomes 0x50409.
    // Sublanguages fold into their main one, as 0x0C07 into 0x0407, but 0x0C04 goes to 0x0409 and
    // not to a Chinese entry.
    const struct {
        LCID lcid;
        LCID expected;
        const wchar_t* suffix;
    } cases[] = {
        {0x0804, 0x0804, L"CHS"}, {0x0404, 0x0404, L"CHT"},   {0x0C04, 0x0409, L""},
        {0x0407, 0x0407, L"DEU"}, {0x0C07, 0x0407, L"DEU"},   {0x0809, 0x0409, L""},
        {0x040C, 0x040C, L"FRA"}, {0x080C, 0x040C, L"FRA"},   {0x0410, 0x0410, L"ITA"},
        {0x0411, 0x0411, L"JPN"}, {0x0412, 0x0412, L"KOR"},   {0x0C0A, 0x0409, L""},
        {0x10407, 0x10407, L"DEU"}, {0x20804, 0x20804, L"CHS"}, {0x50C04, 0x50409, L""},
    };
    for (const auto& testCase : cases) {
        // An empty suffix has to be written as well: for 0x0809 the stale text must be gone.
        StringBase<wchar_t> suffix(L"stale");
        EXPECT_EQ(testCase.expected, LcidToLanguageSuffix(testCase.lcid, &suffix)) << std::hex << testCase.lcid;
        EXPECT_EQ(std::wstring(testCase.suffix), Text(suffix)) << std::hex << testCase.lcid;
        // The suffix is optional; a null pointer leaves the returned locale unchanged.
        EXPECT_EQ(testCase.expected, LcidToLanguageSuffix(testCase.lcid, nullptr));
    }
}

TEST(LocalizeFileNameTest, TheSuffixGoesBeforeTheExtension) {
    // The alternative name is used only when a suffix applies, so 0x0409 yields the plain first
    // name. The suffix goes before the last dot, giving Other.v2DEU.dll, or at the end if there is
    // no dot.
    const struct {
        LCID lcid;
        const wchar_t* alternative;
        const wchar_t* expected;
    } cases[] = {
        {0x0411, nullptr, L"QxSyxResJPN.dll"},
        {0x0407, nullptr, L"QxSyxResDEU.dll"},
        {0x0804, nullptr, L"QxSyxResCHS.dll"},
        {0x0407, L"Other.v2.dll", L"Other.v2DEU.dll"},
        {0x0407, L"NoExtension", L"NoExtensionDEU"},
        {0x0409, L"Other.dll", L"QxSyxRes.dll"},
    };
    for (const auto& testCase : cases) {
        LCID lcid = testCase.lcid;
        StringBase<wchar_t> out;
        EXPECT_EQ(S_OK, LocalizeFileName(L"QxSyxRes.dll", testCase.alternative, out, &lcid));
        EXPECT_EQ(std::wstring(testCase.expected), Text(out));
        EXPECT_EQ(testCase.lcid, lcid);
    }
}

TEST(LocalizeFileNameTest, ALocaleThatIsNotItsReducedFormFails) {
    // 0x0C07 reduces to 0x0407, and this difference is what makes the call fail. The output still
    // receives the unlocalized first name, and the caller's locale is not changed.
    LCID lcid = 0x0C07;
    StringBase<wchar_t> out(L"stale");
    EXPECT_EQ(E_FAIL, LocalizeFileName(L"QxSyxRes.dll", L"Other.dll", out, &lcid));
    EXPECT_EQ(std::wstring(L"QxSyxRes.dll"), Text(out));
    EXPECT_EQ(0x0C07u, lcid);
    EXPECT_EQ(E_POINTER, LocalizeFileName(L"QxSyxRes.dll", nullptr, out, nullptr));
}

TEST(LocalizeFileNameTest, TheUsersDefaultLocaleIsReducedAndHandedBack) {
    StringBase<wchar_t> suffix;
    // The expectation is computed from the machine's own locale, so the test holds under any user
    // language.
    const LCID expected = LcidToLanguageSuffix(GetUserDefaultLCID(), &suffix);
    // This value asks for the user's default locale and is replaced by the reduced one.
    LCID lcid = 0xFFFFFFFF;
    StringBase<wchar_t> out;
    EXPECT_EQ(S_OK, LocalizeFileName(L"QxSyxRes.dll", nullptr, out, &lcid));
    EXPECT_EQ(expected, lcid);
    EXPECT_EQ(L"QxSyxRes" + Text(suffix) + L".dll", Text(out));
}

TEST(StripOVLibExtensionTest, OnlyALastOvlibExtensionIsCut) {
    // Case is ignored and a single extension is cut per call, so a.ovlib.ovlib keeps its first
    // one. The dot is part of the match: ovlib alone stays, while .ovlib becomes empty.
    const struct {
        const wchar_t* text;
        const wchar_t* expected;
    } cases[] = {
        {L"Controls.ovlib", L"Controls"},   {L"Controls.OVLIB", L"Controls"},
        {L"a.ovlib.ovlib", L"a.ovlib"},     {L"Controls.ovlib.gd", L"Controls.ovlib.gd"},
        {L"Controls.ovli", L"Controls.ovli"}, {L"Controls.ovlibx", L"Controls.ovlibx"},
        {L"ovlib", L"ovlib"},               {L".ovlib", L""},
        {L"", L""},
    };
    for (const auto& testCase : cases) {
        StringBase<wchar_t> text(testCase.text);
        qx::kfe::ov::StripOVLibExtension(text);
        EXPECT_EQ(std::wstring(testCase.expected), Text(text));
    }
}

} // namespace
} // namespace qx::test
