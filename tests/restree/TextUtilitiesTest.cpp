/*
 * Checks the text helpers and the choice of a localized text, mostly as pairs of input and exact
 * output. Splitting, escaping and joining share one convention, a backslash before a special
 * character, and several cases run the same text in both directions. The language tests depend on
 * process state, so the one that loads the engine runs in a child process.
 */
#include "RestreeTestSupport.h"
#include "source/c/ovhw/FlatXml.h"
#include "source/c/ovhw/Localisation.h"
#include "source/c/ovhw/TextUtilities.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>

using namespace ovhw;
using namespace ovhw::test;

namespace {

std::vector<std::wstring> Pieces(const wchar_t* text, bool trim) {
    TextList out;
    Split(T(text), L',', out, trim);
    std::vector<std::wstring> pieces;
    for (const Text& piece : out) {
        pieces.push_back(S(piece));
    }
    return pieces;
}

TEST(TextUtilities, SplitTable) {
    struct Case {
        const wchar_t* text;
        bool trim;
        std::vector<std::wstring> pieces;
    };
    // An escaped comma stays in its piece, so a,b\,c,,d gives four pieces, one of them empty.
    // Empty input gives no piece at all, while a trailing comma gives an empty last one. In the
    // last case the two backslashes stand for one, which leaves the comma free to separate.
    const Case cases[] = {
        {L"a,b\\,c,,d", false, {L"a", L"b,c", L"", L"d"}},
        {L"", false, {}},
        {L"a,", false, {L"a", L""}},
        {L" a ,   , b", true, {L"a", L"", L"b"}},
        {L"x\\\\,y", false, {L"x\\", L"y"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.pieces, Pieces(c.text, c.trim)) << c.text;
    }
}

TEST(TextUtilities, EscapesJoinsAndSuffixes) {
    EXPECT_EQ(L"a\\/b\\\\c", S(EscapeChars(T(L"a/b\\c"), T(L"/"))));
    EXPECT_EQ(L"a/b\\c", S(Unescape(T(L"a\\/b\\\\c"), TextList{T(L"/")})));
    // Tokens are matched without regard to case: a letter token escapes both of its cases.
    EXPECT_EQ(L"a\\Xb\\x/", S(EscapeChars(T(L"aXbx/"), T(L"x"))));
    EXPECT_EQ(L"aXbx/", S(Unescape(T(L"a\\Xb\\x/"), TextList{T(L"x")})));
    // The two flags act on one part each: the slash in "/a" stays as it is, the one in "b/c" is
    // escaped.
    EXPECT_EQ(L"/a/b\\/c", S(JoinPair(T(L"/a"), T(L"b/c"), L'/', false, true)));
    EXPECT_EQ(L"x\\,y,z", S(Join(TextList{T(L"x,y"), T(L"z")}, L',', true)));
    EXPECT_EQ(L"&lt;&amp;&quot;q&quot;&apos;", S(EscapeXmlText(T(L"<&\"q\"'"), true)));
    EXPECT_EQ(L"&lt;&amp;\"q\"'", S(EscapeXmlText(T(L"<&\"q\"'"), false)));
    EXPECT_TRUE(EndsWith(T(L"ModuleList"), T(L"list")));
    EXPECT_FALSE(EndsWith(T(L"st"), T(L"List")));
    // What counts is whether the backslash is itself escaped: one before the comma escapes it, two
    // are a literal backslash followed by a real separator.
    EXPECT_FALSE(EndsWithUnescaped(T(L"a\\,"), L','));
    EXPECT_TRUE(EndsWithUnescaped(T(L"a\\\\,"), L','));
    EXPECT_FALSE(EndsWithUnescaped(T(L""), L','));
    EXPECT_EQ(L"", S(Trim(T(L" \t\r\n"))));
    // The second argument is the index to start from: the "a" at index 0 is dropped, then the
    // blanks at both ends go, while the one inside stays.
    EXPECT_EQ(L"b c", S(Trim(T(L"a  b c \n"), 1)));
}

TEST(TextUtilities, TrueWords) {
    for (const wchar_t* word : {L"TRUE", L"Yes", L"1", L"On", L"ENABLE"}) {
        EXPECT_TRUE(IsTrueText(T(word))) << word;
    }
    for (const wchar_t* word : {L"2", L"y", L""}) {
        EXPECT_FALSE(IsTrueText(T(word))) << word;
    }
}

TEST(TextUtilities, FlatXmlEscapesNameAndValue) {
    EXPECT_EQ(L"<Cluster><Name></Name><NumElts>2</NumElts><String><Name>name</Name><Val>a&amp;b</Val></String>"
              L"<String><Name>value</Name><Val>&lt;v&gt;</Val></String></Cluster>",
              S(FlatNameValueXml(T(L"a&b"), T(L"<v>"))));
}

TEST(Localisation, PickChoosesTheCodeThenTheLastEnglishEntry) {
    const Text value(L"eng=Slot, jpn=Suroto, eng=Slot2");
    const Text japanese = PickLocalizedTextForCode(value, T(L"jpn"));
    // The result holds the chosen text, a null character and then the whole original value, so the
    // other languages are not lost. S has to keep the embedded null for this comparison to work.
    EXPECT_EQ(std::wstring(L"Suroto") + L'\0' + L"eng=Slot, jpn=Suroto, eng=Slot2", S(japanese));
    const Text chinese = PickLocalizedTextForCode(value, T(L"chs"));
    // There is no chs entry, so English is used, and of the two eng entries the later one, Slot2,
    // wins.
    EXPECT_EQ(std::wstring(L"Slot2") + L'\0' + S(value), S(chinese));
    EXPECT_EQ(L"no entries", S(PickLocalizedTextForCode(T(L"no entries"), T(L"eng"))));
}

TEST(Localisation, WithoutAnEngineTheLanguageIsEnglish) {
    EXPECT_EQ(L"eng", S(GetUiLanguageCode()));
}

// The code is cached once per process, so the engine case runs in a process of its own.
TEST(LocalisationDeathTest, TheEngineNamesTheLanguage) {
    EXPECT_EXIT(
        {
            SetEnvironmentVariableA("OVRT_LANGUAGE", "japanese");
            if (LoadLibraryA("ovrt.dll") == nullptr) {
                // Exit code 2 tells an engine that could not be loaded from a wrong language,
                // which gives 1. _Exit ends the child without running static destructors or atexit
                // handlers.
                std::_Exit(2);
            }
            std::_Exit(S(GetUiLanguageCode()) == L"jpn" ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

} // namespace
