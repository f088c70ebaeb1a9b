/*
 * Loads INI files and checks what can be looked up in them afterwards. In most tests Load or
 * LoadData puts a fresh object into the fixture, checks the load's result and returns a pointer
 * that the fixture still owns, so a test must not destroy it. ExpectLookups then checks each
 * answer along with its out value. The tests of exhausted memory make the fixture's allocator
 * refuse requests, and the last test works on the list alone.
 */
#include "IniFixture.h"

#include "qx/kfe/IniFile.h"
#include "qx/kfe/IniList.h"
#include "support/RefusalLoop.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <thread>

using namespace qx::kfe;
using qx::test::ExclusiveOpen;
using qx::test::IniDataPath;
using qx::test::IniFileTest;
using qx::test::TempFile;

namespace {

// Answer of a look-up that finds the key but cannot read its value as an unsigned decimal number.
// It differs from 0, which a missing key gives, and leaves the out value untouched.
constexpr int kNotUnsigned = -5022;

} // namespace

TEST_F(IniFileTest, CreateTakesNoFlags) {
    EXPECT_EQ(nullptr, IniCreate(1));
    EXPECT_EQ(nullptr, IniCreate(0x80000000));
    IniFile* ini = IniCreate(0);
    ASSERT_NE(nullptr, ini);
    EXPECT_EQ(0u, IniListCount(ini->sections));
    EXPECT_EQ(nullptr, ini->cache);
    IniDestroy(ini);
    IniDestroy(nullptr);
}

TEST_F(IniFileTest, CreateWithoutMemoryGivesNoneAndLeaksNothing) {
    qx::test::TaskAllocatorRefusals refusals(*spy_, qx::test::Refuse::TheFirstOnly);
    qx::test::RefusalLoop loop(refusals);
    while (loop.NextRound()) {
        const qx::test::UniqueIniFile ini(loop.Run([] { return IniCreate(0); }));
        EXPECT_EQ(loop.Refused(), ini.Get() == nullptr) << loop;
    }
    // Bound to the number of allocations that creation makes; one more or one less there changes
    // this count.
    EXPECT_EQ(2u, loop.RefusedRounds());
}

TEST_F(IniFileTest, Utf16AndUtf32ByteOrderMarksAreRefusedAndUtf8IsSkipped) {
    struct Case {
        const char* file;
        int load;
        int lookup;
    };
    const Case cases[] = {
        {"bom-utf8.ini", 0, 1},
        {"bom-utf16le.ini", -3, 0},
        {"bom-utf16be.ini", -3, 0},
        {"bom-utf32le.ini", -3, 0},
        {"bom-utf32be.ini", -3, 0},
        // Only one mark is skipped: the second one's bytes make the header line bad.
        {"bom-utf8-twice.ini", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        IniFile* ini = LoadData(c.file, c.load);
        std::uint32_t value = 0;
        EXPECT_EQ(c.lookup, IniGetUInt(ini, "Shared", "LocalAdapterCacheTimeoutSeconds", &value));
        EXPECT_EQ(c.lookup == 1 ? 30u : 0u, value);
    }
}

TEST_F(IniFileTest, ShortFilesAreCheckedForMarksByTheBytesTheyHave) {
    struct Case {
        std::string bytes;
        int load;
    };
    // Two bytes, FF FE or FE FF, are enough for a refusal. A mark cut short is no mark: FF alone,
    // 00 00 FE without its final FF, and EF BB all load with 0 and yield no key. The length given
    // to std::string keeps the zero bytes; without it the 00 00 FE case would end at its first
    // byte and become an empty file.
    const Case cases[] = {
        {"", 0},
        {"\xFF", 0},
        {"\xFF\xFE", -3},
        {"\xFE\xFF", -3},
        {std::string("\xFF\xFE\0", 3), -3},
        {std::string("\0\0\xFE", 3), 0},
        {"\xEF\xBB", 0},
        {"\xEF\xBB\xBF", 0},
        {"\xEF\xBB\xBF[S]\nK=1", 0},
        {"[S]\nK=1", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bytes.size() << " bytes");
        TempFile file(c.bytes);
        IniFile* ini = Load(file.Path(), c.load);
        std::uint32_t value = 0;
        EXPECT_EQ(c.bytes.find("K=1") != std::string::npos ? 1 : 0, IniGetUInt(ini, "S", "K", &value));
    }
}

// A refused file is not parsed at all, so what was loaded before stays.
TEST_F(IniFileTest, RefusedMarkKeepsWhatWasLoadedBefore) {
    IniFile* ini = LoadData("tovric.ini");
    // Calls the loader directly, because LoadData would replace the object and with it the content
    // that has to survive.
    EXPECT_EQ(-3, IniLoadFile(ini, IniDataPath("bom-utf16le.ini").c_str()));
    qx::test::ExpectLookups(ini, {{"Shared", "LocalAdapterCacheTimeoutSeconds", 1, 30}});
}

TEST_F(IniFileTest, EveryKindOfLineEndGivesTheSameSectionsAndKeys) {
    // A line end that went unnoticed would join the next line to the value before it, and First
    // would no longer read as 1. The two look-ups that expect 0 show that the header lines are
    // recognised too: Third belongs to Other alone and First to Shared alone.
    const char* files[] = {"line-ends-crlf.ini", "line-ends-lf.ini",    "line-ends-cr.ini",
                           "line-ends-lfcr.ini", "line-ends-mixed.ini", "line-ends-nul.ini"};
    for (const char* file : files) {
        SCOPED_TRACE(file);
        qx::test::ExpectLookups(LoadData(file), {
                                                    {"Shared", "First", 1, 1},
                                                    {"Shared", "Second", 1, 2},
                                                    {"Other", "Third", 1, 3},
                                                    {"Shared", "Third", 0, 0},
                                                    {"Other", "First", 0, 0},
                                                });
    }
}

// Lines longer than the first line buffer and than the read blocks, and names and values of any
// length.
TEST_F(IniFileTest, LinesMayBeOfAnyLength) {
    const std::string longName(3000, 'N');
    std::string text = "[Shared]\r\nLong=" + std::string(9000, ' ') + "42\r\n";
    text += longName + "=7\r\n";
    text += "[" + std::string(300, 'S') + "]\r\nAfter=1\r\n";
    // Each length is that of a whole line without its line feed. For 254 the line is K254, the
    // equals sign, 254 - 3 - 3 = 248 blanks and the 5: 4 + 1 + 248 + 1 = 254. Neighbours such as
    // 255 and 256 make a limit missed by one character show.
    for (std::size_t length : {254u, 255u, 256u, 257u, 511u, 512u, 2083u, 2084u, 2085u}) {
        text += "K" + std::to_string(length) + "=" +
                std::string(length - 3 - std::to_string(length).size(), ' ') + "5\n";
    }
    TempFile file(text);
    IniFile* ini = Load(file.Path());
    // The 3000-character name must be found whole, and its first 255 characters must find nothing:
    // names are neither cut on loading nor matched by their beginning.
    qx::test::ExpectLookups(ini, {
                                     {"Shared", "Long", 1, 42},
                                     {"Shared", longName.c_str(), 1, 7},
                                     {"Shared", longName.substr(0, 255).c_str(), 0, 0},
                                 });
    const std::string longSection(300, 'S');
    qx::test::ExpectLookups(ini,
                            {{longSection.c_str(), "After", 1, 1}, {longSection.c_str(), "K2084", 1, 5}});
    for (const char* key : {"K254", "K255", "K256", "K257", "K511", "K512", "K2083", "K2085"}) {
        qx::test::ExpectLookups(ini, {{longSection.c_str(), key, 1, 5}});
    }
}

// The answers tell two kinds of rejection apart. A line that breaks the grammar is dropped, so its
// key answers 0, while a well-formed line whose value is no number keeps its key and answers
// kNotUnsigned. Bad lines do not fail the load, which LoadData expects to answer 0.
TEST_F(IniFileTest, CommentsHeadersAndBadLinesFollowTheGrammar) {
    qx::test::ExpectLookups(LoadData("syntax.ini"),
                            {
                                // Before the first header: skipped.
                                {"Shared", "Before", 0, 0},
                                {"Shared", "Plain", 1, 5},
                                {"Shared", "Indented", 1, 6},
                                // "#" starts no comment; ";" only at the start of a line.
                                {"Shared", "#Hash", 1, 7},
                                {"Shared", "Semi", kNotUnsigned, 0},
                                // ":" is no separator; lines without a key or value are bad.
                                {"Shared", "Colon", 0, 0},
                                {"Shared", "Colon:10", 0, 0},
                                {"Shared", "NoEquals", 0, 0},
                                {"Shared", "", 0, 0},
                                {"Shared", "Empty", 0, 0},
                                {"Shared", "Blanks", 0, 0},
                                // Only a pair of double quotes around the whole value goes.
                                {"Shared", "Quoted", 1, 12},
                                {"Shared", "Inner", 1, 13},
                                {"Shared", "Single", kNotUnsigned, 0},
                                {"Shared", "OneQuote", kNotUnsigned, 0},
                                {"Shared", "EmptyQuotes", 0, 0},
                                {"Shared", "BlankQuotes", 0, 0},
                                {"Shared", "Equals", kNotUnsigned, 0},
                                {"Shared", "Two Words", 1, 18},
                                {"Shared", "Tab", 1, 19},
                                // Bad headers change nothing: the keys after them stay in Shared.
                                {"Shared", "AfterBadHeaders", 1, 16},
                                {"Unclosed", "AfterBadHeaders", 0, 0},
                                {"Third", "Value", 1, 20},
                                {"[Nested", "Value", 1, 21},
                            });
}

// Names match after leading white space, without regard to case, and with trailing white space
// ignored; sections and keys alike.
TEST_F(IniFileTest, NamesMatchWithoutCaseAndSurroundingBlanks) {
    // Blanks count inside a name: one between "two" and "words" matches, two do not. The
    // comparison covers whole names, so neither the shorter Share nor the longer "Shared x" finds
    // Shared.
    qx::test::ExpectLookups(LoadData("syntax.ini"), {
                                                        {"shared", "plain", 1, 5},
                                                        {"  SHARED  ", " PLAIN\t", 1, 5},
                                                        {"Shared", "two words ", 1, 18},
                                                        {"Shared x", "Plain", 0, 0},
                                                        {"Share", "Plain", 0, 0},
                                                        {"Shared", "Plai", 0, 0},
                                                        {"Shared", "Plain x", 0, 0},
                                                        {"Shared", "Two  Words", 0, 0},
                                                        {"Shared", "Before", 0, 0},
                                                    });
    EXPECT_EQ(0, IniCompareNames("  abc", "ABC \t"));
    EXPECT_NE(0, IniCompareNames("ab c", "abc"));
    // The two bytes differ by 0x20 alone, just like an ASCII letter in its two cases, so folding
    // that changes this bit without checking the range would make them equal.
    EXPECT_NE(0, IniCompareNames("\xE9", "\xC9")) << "only ASCII letters have a case";
}

TEST_F(IniFileTest, RepeatedSectionsContinueAndRepeatedKeysReplaceInPlace) {
    // The place matters because runs depend on the order of keys. Had the repeated Line1 key moved
    // to the end, it would follow Line2, which would then have no run to join. Joining also has to
    // wait until repeats are settled, or the replaced value would already be part of Run.
    qx::test::ExpectLookups(LoadData("duplicates.ini"),
                            {
                                {"Shared", "Value", 1, 4},
                                {"Extra", "Value", 1, 3},
                                {"Shared", "Added", 1, 5},
                                {"Shared", "Separator", 1, 0},
                                // "run line1" took the first run key's place, so the run joined 3 and 2.
                                {"Shared", "Run", 1, 32},
                                {"Shared", "Run Line1", 0, 0},
                                {"Shared", "Run Line2", 0, 0},
                            });
}

TEST_F(IniFileTest, RunsOfContinuationKeysBecomeOneKey) {
    // A run starts at a key numbered 1 and takes in the numbered keys that follow. Their values
    // are strung together as text and only then read as a number, so Text answers 123 and not a
    // sum. One key is left, under the first one's base name, which is why Text Line1 and Text
    // Line3 answer 0. The number in the Big case, 2147483648, is one above the largest signed
    // 32-bit value.
    qx::test::ExpectLookups(LoadData("continuations.ini"),
                            {
                                {"Joined", "Text", 1, 123},
                                {"Joined", "Text Line1", 0, 0},
                                {"Joined", "Text Line3", 0, 0},
                                // A key numbered 1 ends a run and starts the next.
                                {"Joined", "Other", 1, 45},
                                // Later keys join whatever their base name.
                                {"Joined", "A", 1, 67},
                                {"Joined", "B", 0, 0},
                                {"Joined", "B Line2", 0, 0},
                                {"Joined", "Break", 1, 0},
                                // Only a key numbered 1 starts a run; 0 is a number like any other.
                                {"Joined", "Zero Line0", 1, 8},
                                {"Joined", "Zero", 0, 0},
                                {"Joined", "Starts Line2", 1, 9},
                                {"Joined", "Joins", 1, 105},
                                {"Joined", "Padded", 1, 103},
                                // A number beyond 32 bits makes no continuation key and ends the run.
                                {"Joined", "Big", 1, 1},
                                {"Joined", "Big Line2147483648", 1, 2},
                                {"Joined", "Edge", 1, 34},
                                // " Line" in exact case, its first occurrence, and only digits after it.
                                {"Joined", "Lower line1", 1, 5},
                                {"Joined", "Lower", 0, 0},
                                {"Joined", "Twice Line Line1", 1, 6},
                                {"Joined", "Twice Line", 0, 0},
                                {"Joined", "Suffix Line1x", 1, 7},
                                {"Joined", "NoNumber Line", 1, 8},
                                // Any other key ends a run.
                                {"Joined", "Cut", 1, 12},
                                {"Joined", "Plain", 1, 0},
                                {"Joined", "Cut Line3", 1, 3},
                                {"Joined", "Single", 1, 42},
                                // Values are joined with nothing between them, after quote stripping.
                                {"Joined", "Spaced", kNotUnsigned, 0},
                                // Runs never cross a section.
                                {"Next", "Text Line2", 1, 9},
                                {"Next", "Text", 0, 0},
                            });
}

// The joined name is exactly the first key's name before " Line", however long.
TEST_F(IniFileTest, JoinedNamesAreNeverCut) {
    for (std::size_t length : {254u, 255u, 256u, 257u, 300u, 5000u}) {
        SCOPED_TRACE(length);
        // The y is the last character, so a name cut to 255 loses it. With length 256 the base is
        // 255 x and a y, and its first 255 characters are x only: a different key.
        const std::string base = std::string(length - 1, 'x') + "y";
        // The values 1 and 2 join to 12, and the plain third key ends the run. Up to length 255
        // the shortened name equals the whole base, so the third key is named like the joined one;
        // the look-up must still answer 12, from the key that comes first.
        TempFile file("[S]\n" + base + " Line1=1\n" + base + " Line2=2\n" + base.substr(0, 255) + "=9\n");
        IniFile* ini = Load(file.Path());
        qx::test::ExpectLookups(ini, {{"S", base.c_str(), 1, 12}});
        if (length > 255) {
            qx::test::ExpectLookups(ini, {{"S", base.substr(0, 255).c_str(), 1, 9}});
        }
    }
}

TEST_F(IniFileTest, OnlyUnsignedDecimalNumbersAreRead) {
    // A value is a number only as a whole: digits, with one plus sign allowed before them.
    // 4294967295 is the largest value that 32 bits hold; larger ones are refused, not wrapped
    // round. Empty and Blank answer 0 and not kNotUnsigned, since a line without a value adds no
    // key.
    qx::test::ExpectLookups(LoadData("numbers.ini"), {
                                                         {"Numbers", "Five", 1, 5},
                                                         {"Numbers", "PlusFive", 1, 5},
                                                         {"Numbers", "Largest", 1, 4294967295u},
                                                         {"Numbers", "Zero", 1, 0},
                                                         {"Numbers", "LeadingZeros", 1, 42},
                                                         {"Numbers", "Tabs", 1, 42},
                                                         {"Numbers", "TooLarge", kNotUnsigned, 0},
                                                         {"Numbers", "ElevenDigits", kNotUnsigned, 0},
                                                         {"Numbers", "MinusOne", kNotUnsigned, 0},
                                                         {"Numbers", "MinusZero", kNotUnsigned, 0},
                                                         {"Numbers", "TwoNumbers", kNotUnsigned, 0},
                                                         {"Numbers", "Hex", kNotUnsigned, 0},
                                                         {"Numbers", "TwoPlus", kNotUnsigned, 0},
                                                         {"Numbers", "PlusMinus", kNotUnsigned, 0},
                                                         {"Numbers", "PlusBlank", kNotUnsigned, 0},
                                                         {"Numbers", "PlusOnly", kNotUnsigned, 0},
                                                         {"Numbers", "TrailingPlus", kNotUnsigned, 0},
                                                         {"Numbers", "Letters", kNotUnsigned, 0},
                                                         {"Numbers", "SingleQuoted", kNotUnsigned, 0},
                                                         {"Numbers", "Semicolon", kNotUnsigned, 0},
                                                         {"Numbers", "Empty", 0, 0},
                                                         {"Numbers", "Blank", 0, 0},
                                                         {"Numbers", "Missing", 0, 0},
                                                         {"Missing", "Five", 0, 0},
                                                     });
}

TEST_F(IniFileTest, LookUpsWithoutObjectOrNamesFindNothing) {
    IniFile* ini = LoadData("numbers.ini");
    std::uint32_t value = 7;
    EXPECT_EQ(0, IniGetUInt(nullptr, "Numbers", "Five", &value));
    EXPECT_EQ(0, IniGetUInt(ini, nullptr, "Five", &value));
    EXPECT_EQ(0, IniGetUInt(ini, "Numbers", nullptr, &value));
    // The key exists, yet without a place for its value the answer is 0; so 0 alone does not prove
    // that a key is missing.
    EXPECT_EQ(0, IniGetUInt(ini, "Numbers", "Five", nullptr));
    EXPECT_EQ(7u, value);
}

// The cached section belongs to the content it was found in.
TEST_F(IniFileTest, LoadingAgainReplacesSectionsAndCache) {
    IniFile* ini = LoadData("tovric.ini");
    qx::test::ExpectLookups(ini, {{"Shared", "LocalAdapterCacheTimeoutSeconds", 1, 30}});
    EXPECT_NE(nullptr, ini->cache);
    ASSERT_EQ(0, IniLoadFile(ini, IniDataPath("duplicates.ini").c_str()));
    // Checked before the next look-up, which would fill the cache again. A cache kept across the
    // load would point to a section of the replaced content.
    EXPECT_EQ(nullptr, ini->cache);
    // Goes from Shared to Extra and back, so that an answer taken from the cached section without
    // comparing its name would show: Value is 4 in one and 3 in the other.
    qx::test::ExpectLookups(ini, {
                                     {"Shared", "LocalAdapterCacheTimeoutSeconds", 0, 0},
                                     {"Shared", "Value", 1, 4},
                                     {"Extra", "Value", 1, 3},
                                     {"Shared", "Value", 1, 4},
                                 });
}

// One code covers a missing object, a missing or empty path and a file that is not there. A file
// that exists but cannot be opened answers -5001 instead, as the next test shows.
TEST_F(IniFileTest, MissingPathsAndFilesAnswerMinus22) {
    IniFile* ini = LoadData("tovric.ini");
    EXPECT_EQ(-22, IniLoadFile(nullptr, IniDataPath("tovric.ini").c_str()));
    EXPECT_EQ(-22, IniLoadFile(ini, nullptr));
    EXPECT_EQ(-22, IniLoadFile(ini, ""));
    EXPECT_EQ(-22, IniLoadFile(ini, IniDataPath("missing.ini").c_str()));
    EXPECT_EQ(-22, IniLoadFile(ini, IniDataPath("missing-folder/tovric.ini").c_str()));
    // Nothing was opened, so nothing was replaced.
    qx::test::ExpectLookups(ini, {{"Shared", "LocalAdapterCacheTimeoutSeconds", 1, 30}});
}

TEST_F(IniFileTest, FileThatCannotBeOpenedAnswersMinus5001) {
    TempFile file("[S]\nK=1\n");
    // Opened after the file is written and, being declared later, closed before TempFile deletes
    // it. In the other order the delete would fail on the open handle and leave the file behind.
    const ExclusiveOpen held(file.Path());
    Load(file.Path(), -5001);
}

TEST_F(IniFileTest, FileThatCannotBeReadAnswersMinus5002) {
    Load(qx::test::kUnreadableFile, -5002);
    EXPECT_EQ(0u, IniListCount(ini_.Get()->sections));
}

// A pipe is opened and read, but the return to the start of the data fails: the load answers
// what fseek answered.
TEST_F(IniFileTest, FailedSeekAnswersTheCLibrarysResult) {
    const char* const name = "\\\\.\\pipe\\paxum-ini-seek";
    HANDLE pipe =
        ::CreateNamedPipeA(name, PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE | PIPE_WAIT, 1, 4096, 4096, 0, nullptr);
    // Has to stand before the thread starts: an assertion that returned past a joinable
    // std::thread would end the whole process.
    ASSERT_NE(INVALID_HANDLE_VALUE, pipe);
    // The writing end needs its own thread because the connect blocks until a client opens the
    // pipe, and that client is the Load call below. On one thread the test would wait for itself.
    std::thread server([pipe] {
        ::ConnectNamedPipe(pipe, nullptr);
        DWORD written = 0;
        ::WriteFile(pipe, "[S]\nK=1\n", 8, &written, nullptr);
    });
    Load(name, -1);
    // The thread uses the pipe handle, so it has to finish before the handle is closed.
    server.join();
    ::CloseHandle(pipe);
    EXPECT_EQ(0u, IniListCount(ini_.Get()->sections));
}

// Every allocation of a load refused in turn: each answers -12, what was read so far stays
// readable, and destroying the object frees everything.
TEST_F(IniFileTest, ExhaustedMemoryAnswersMinus12AndLeaksNothing) {
    const std::string path = IniDataPath("continuations.ini");
    qx::test::TaskAllocatorRefusals refusals(*spy_);
    qx::test::RefusalLoop loop(refusals);
    while (loop.NextRound()) {
        // Created outside Answer, so that the refusals hit the load alone, and destroyed at the
        // end of each round, after the look-up has been tried on what was read.
        const qx::test::UniqueIniFile ini(IniCreate(0));
        ASSERT_NE(nullptr, ini.Get());
        loop.Answer(-12, [&] { return IniLoadFile(ini.Get(), path.c_str()); });
        std::uint32_t value;
        const int lookup = IniGetUInt(ini.Get(), "Joined", "Text", &value);
        // After a load cut short the key may be there or not, but one that is there must still
        // read as a number; -5022 would mean a damaged value.
        EXPECT_TRUE(lookup == 0 || lookup == 1) << loop << ": " << lookup;
        if (!loop.Refused()) {
            EXPECT_EQ(1, lookup);
            EXPECT_EQ(123u, value);
        }
    }
    // Sections, names, values, entries, list growth, the line buffer and the joins all allocate.
    EXPECT_GT(loop.RefusedRounds(), 50u);
}

TEST_F(IniFileTest, ListGrowsByOneElementAndCountsFromOne) {
    IniList* list = IniListCreate(sizeof(std::uint32_t));
    ASSERT_NE(nullptr, list);
    for (std::uint32_t i = 1; i <= 5; ++i) {
        // Takes the address of the pointer, so that growing can give the caller a list at another
        // address. Capacity equals the count after each append, so the list keeps no spare room
        // here.
        ASSERT_EQ(0, IniListAppend(&list, &i));
        EXPECT_EQ(i, list->capacity);
    }
    EXPECT_EQ(5u, IniListCount(list));
    EXPECT_EQ(0u, IniListCount(nullptr));
    // Positions run from 1 to the count, so 0 and 6 both lie outside the five elements.
    EXPECT_EQ(nullptr, IniListAt(list, 0));
    EXPECT_EQ(nullptr, IniListAt(list, 6));
    IniListRemove(list, 2);
    IniListRemove(list, 9);
    ASSERT_EQ(4u, IniListCount(list));
    const std::uint32_t expected[] = {1, 3, 4, 5};
    for (std::uint32_t position = 1; position <= 4; ++position) {
        EXPECT_EQ(expected[position - 1], *static_cast<std::uint32_t*>(IniListAt(list, position)));
    }
    // Removing left room: no growth for the next element; a refused growth changes nothing.
    const std::uint32_t six = 6;
    // From here the first request already fails. Four elements in room for five let the 6 in
    // without one; the next append needs room for a sixth and answers -12.
    spy_->Refuse(1);
    EXPECT_EQ(0, IniListAppend(&list, &six));
    EXPECT_EQ(-12, IniListAppend(&list, &six));
    spy_->Refuse(0);
    EXPECT_EQ(5u, IniListCount(list));
    EXPECT_EQ(5u, list->capacity);
    IniListDestroy(list);
    IniListDestroy(nullptr);
}
