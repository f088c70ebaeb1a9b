/*
 * Checks how variable address texts become URL objects, how failures are recorded, and how
 * percent-encoding and decoding treat ordinary and damaged text. CreateURL takes a text, an
 * ErrorStatus and an optional default scheme; it answers an owned URL of the class that the scheme
 * selects, or null with a code and a source location in the status. A status that has failed once
 * blocks further operations, so the loops over address tables build a fresh one for each row. The
 * later tests look at the status itself, at its counted location, and at the encoder and decoder
 * on their own.
 */
#include "source/qx/variable/CreateURL.h"
#include "source/qx/variable/ErrorStatus.h"
#include "source/qx/variable/FileURL.h"
#include "source/qx/variable/GlobalURL.h"
#include "source/qx/variable/IO_URL.h"
#include "source/qx/variable/NetworkURL.h"
#include "source/qx/variable/PercentEncoding.h"
#include "source/qx/variable/URL.h"
#include "source/qx/variable/WBQ_URL.h"

#include "support/HeapCounter.h"
#include "support/StringText.h"
#include "support/TaskMemCheckedTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

namespace {

using namespace qx::variable;
using qx::kfe::StringBase;
using qx::test::Narrow;
using qx::test::Text;
using AString = StringBase<char>;
using WString = StringBase<wchar_t>;

class VariableUrlTest : public qx::test::TaskMemCheckedTest {
protected:
    // The type names live for the process; they are made before any test counts blocks.
    static void SetUpTestSuite() {
        // The objects are temporaries, but the names they create stay behind. A test that compares
        // the type name of a further class would need a call here too, or the first use of that
        // name could show up as a block left over from the test.
        URL().GetTypeName();
        GlobalURL().GetTypeName();
        FileURL().GetTypeName();
        WBQ_URL().GetTypeName();
        NetworkURL().GetTypeName();
        IO_URL().GetTypeName();
    }
};

// Joins the segments with "|" so that a "/" decoded from "%2F" can be told from a path separator:
// "/%61%2Fb/a:b/%25" gives "a/b|a:b|%". A URL without segments gives an empty text, and so would
// one with a single empty segment.
std::wstring Segments(const URL& url) {
    std::wstring out;
    for (std::uint32_t index = 0; index < url.GetSegmentCount(); ++index) {
        out += (index != 0 ? L"|" : L"") + Text(url.GetSegment(index));
    }
    return out;
}

} // namespace

// The scheme is compared without regard to case and as a whole: "QX.VAR.FILE" selects the file
// class, while "qx.var.io.x" merely begins like a known scheme and falls back to the plain URL,
// whose type name is empty. An unknown scheme is therefore no error.
TEST_F(VariableUrlTest, CreateUrlPicksTheClassOfTheScheme) {
    struct {
        const wchar_t* text;
        const char* typeName;
        bool publishSubscribe;
    } const cases[] = {
        {L"qx.var.sp:/a", "Global", false},
        {L"QX.VAR.FILE:/a", "File", false},
        {L"qx.var.wbq:/a", "WBQ", true},
        {L"Qx.Var.Net:/a", "Network", true},
        {L"qx.var.io:/a", "Industrial", true},
        {L"qx.var.other:/a", "", false},
        {L"/a", "", false},
        {L"qx.var.io.x:/a", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Narrow(c.text));
        ErrorStatus status;
        const std::unique_ptr<URL> url = CreateURL(WString(c.text), 0, status);
        ASSERT_NE(nullptr, url) << std::hex << status.GetCode();
        EXPECT_FALSE(status.IsFailed());
        EXPECT_EQ(c.typeName, Text(url->GetTypeName()));
        // The network and industrial classes must pass this cast too, so code that handles a
        // WBQ_URL also receives those two.
        EXPECT_EQ(c.publishSubscribe, dynamic_cast<WBQ_URL*>(url.get()) != nullptr);
        // Choosing the class leaves the text as it was given; "Qx.Var.Net:/a" keeps its capitals.
        EXPECT_EQ(c.text, Text(url->GetText()));
    }
    // The table compares names; these four casts check the classes themselves. Each temporary
    // owner lives until the end of its full expression, so the bare pointer is still valid during
    // the cast, and a null result would fail the check as well.
    ErrorStatus status;
    EXPECT_NE(nullptr, dynamic_cast<GlobalURL*>(CreateURL(WString(L"qx.var.sp:/a"), 0, status).get()));
    EXPECT_NE(nullptr, dynamic_cast<FileURL*>(CreateURL(WString(L"qx.var.file:/a"), 0, status).get()));
    EXPECT_NE(nullptr, dynamic_cast<NetworkURL*>(CreateURL(WString(L"qx.var.net:/a"), 0, status).get()));
    EXPECT_NE(nullptr, dynamic_cast<IO_URL*>(CreateURL(WString(L"qx.var.io:/a"), 0, status).get()));
}

TEST_F(VariableUrlTest, DefaultSchemeGoesInFrontOfATextWithoutScheme) {
    ErrorStatus status;
    const std::unique_ptr<URL> io = CreateURL(WString(L"//host/a"), 0, status, L"qx.var.io");
    ASSERT_NE(nullptr, io);
    EXPECT_NE(nullptr, dynamic_cast<IO_URL*>(io.get()));
    EXPECT_EQ(L"qx.var.io://host/a", Text(io->GetText()));
    EXPECT_EQ(L"qx.var.io", Text(io->GetScheme()));
    EXPECT_EQ(L"host", Text(io->GetHost()));

    // With no default the text stays relative to a scheme: the plain class is used, nothing is
    // added, and the host is still split off.
    const std::unique_ptr<URL> plain = CreateURL(WString(L"//host/a"), 0, status);
    ASSERT_NE(nullptr, plain);
    EXPECT_EQ("", Text(plain->GetTypeName()));
    EXPECT_FALSE(plain->HasScheme());
    EXPECT_EQ(L"//host/a", Text(plain->GetText()));
    EXPECT_EQ(L"host", Text(plain->GetHost()));

    // A ":" after the first "//" belongs to the authority; a text with a scheme keeps it.
    const std::unique_ptr<URL> port = CreateURL(WString(L"//host:1/a"), 0, status, L"qx.var.sp");
    ASSERT_NE(nullptr, port);
    EXPECT_EQ(L"qx.var.sp://host:1/a", Text(port->GetText()));
    const std::unique_ptr<URL> kept = CreateURL(WString(L"qx.var.file:/a"), 0, status, L"qx.var.io");
    ASSERT_NE(nullptr, kept);
    EXPECT_EQ("File", Text(kept->GetTypeName()));
    // The four calls share one status, so this single check covers them all; an earlier failure
    // would also have made the later results null.
    EXPECT_FALSE(status.IsFailed());
}

// Host and port come out decoded and in lower case: "%48%2e" decodes to "H." and is kept as "h.",
// and port "HTTP" becomes "http". The brackets of an IPv6 host are dropped, and "%2525" is decoded
// once, to "%25". A lone "/" counts as no path, and a single trailing "/" adds no segment.
TEST_F(VariableUrlTest, InitSplitsAuthorityAndPath) {
    struct {
        const wchar_t* text;
        const wchar_t* scheme;
        bool authority;
        const wchar_t* host;
        const wchar_t* port;
        std::uint32_t pathKind;
        const wchar_t* segments;
    } const cases[] = {
        {L"qx.var.sp://Host:8080/a/b", L"qx.var.sp", true, L"host", L"8080", URL::AbsolutePath, L"a|b"},
        {L"qx.var.sp://[::1]:80/a", L"qx.var.sp", true, L"::1", L"80", URL::AbsolutePath, L"a"},
        {L"qx.var.sp://[FE80::1%2525]/x", L"qx.var.sp", true, L"fe80::1%25", L"", URL::AbsolutePath, L"x"},
        {L"qx.var.sp:a/b", L"qx.var.sp", false, L"", L"", URL::RelativePath, L"a|b"},
        {L"qx.var.sp:/a/", L"qx.var.sp", false, L"", L"", URL::AbsolutePath, L"a"},
        {L"qx.var.sp:a/", L"qx.var.sp", false, L"", L"", URL::RelativePath, L"a"},
        {L"qx.var.sp:/", L"qx.var.sp", false, L"", L"", URL::NoPath, L""},
        {L"qx.var.sp:", L"qx.var.sp", false, L"", L"", URL::NoPath, L""},
        {L"qx.var.sp://h", L"qx.var.sp", true, L"h", L"", URL::NoPath, L""},
        {L"qx.var.sp://h/", L"qx.var.sp", true, L"h", L"", URL::NoPath, L""},
        {L"qx.var.sp://h:/a", L"qx.var.sp", true, L"h", L"", URL::AbsolutePath, L"a"},
        {L"qx.var.sp://:80/a", L"qx.var.sp", true, L"", L"80", URL::AbsolutePath, L"a"},
        {L"qx.var.sp://h:HTTP/a", L"qx.var.sp", true, L"h", L"http", URL::AbsolutePath, L"a"},
        {L"qx.var.sp://%48%2e/a", L"qx.var.sp", true, L"h.", L"", URL::AbsolutePath, L"a"},
        {L"qx.var.sp:/%61%2Fb/a:b/%25", L"qx.var.sp", false, L"", L"", URL::AbsolutePath, L"a/b|a:b|%"},
        {L"qx.var.io://h", L"qx.var.io", true, L"h", L"", URL::NoPath, L""},
        {L"//h:1/x:y", L"", true, L"h", L"1", URL::AbsolutePath, L"x:y"},
        {L"a/b", L"", false, L"", L"", URL::RelativePath, L"a|b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Narrow(c.text));
        ErrorStatus status;
        const std::unique_ptr<URL> url = CreateURL(WString(c.text), 0, status);
        ASSERT_NE(nullptr, url) << std::hex << status.GetCode();
        EXPECT_EQ(c.scheme, Text(url->GetScheme()));
        EXPECT_EQ(c.authority, url->HasAuthority());
        EXPECT_EQ(c.host, Text(url->GetHost()));
        EXPECT_EQ(c.port, Text(url->GetPort()));
        // A port is present only if it has characters: "//h:/a" contains the colon but must answer
        // false, just like "//h/a".
        EXPECT_EQ(*c.port != L'\0', url->HasPort());
        EXPECT_EQ(c.pathKind, url->GetPathKind());
        EXPECT_EQ(c.segments, Segments(*url));
    }
}

// Several rows fix the order of the checks. In "a/b:c" the colon is looked for before the path is
// split, so "a/b" is taken for a scheme and refused with 0x8BBB0056. In "/a$/b//" the bad
// character of the first segment is met before the empty segment at the end, so the answer is
// 0x8BBB005C and not 0x8BBB005B.
TEST_F(VariableUrlTest, RefusedTextsRecordTheirCode) {
    struct {
        const wchar_t* text;
        std::uint32_t code;
    } const cases[] = {
        {L"", 0x8BBB0063},
        {L"qx.var.sp:/a?b", 0x8BBB0055},
        {L"qx.var.sp:/a#b", 0x8BBB0055},
        {L"//h/?", 0x8BBB0055},
        {L"qx_var:/a", 0x8BBB0056},
        {L"a~b:/a", 0x8BBB0056},
        {L"a(b:/a", 0x8BBB0056},
        {L"a@b:/a", 0x8BBB0056},
        {L"a/b:c", 0x8BBB0056},
        {L"qx.var.sp:///a", 0x8BBB0057},
        {L"qx.var.sp://", 0x8BBB0057},
        {L"qx.var.sp://user@h/a", 0x8BBB0058},
        {L"qx.var.sp://h:@1/a", 0x8BBB0058},
        {L"qx.var.sp://h[1]/a", 0x8BBB0059},
        {L"qx.var.sp://h]/a", 0x8BBB0059},
        {L"qx.var.sp://[::1/a", 0x8BBB0059},
        {L"qx.var.sp://[::1]x/a", 0x8BBB0059},
        {L"qx.var.sp://[::1]]/a", 0x8BBB0059},
        {L"qx.var.sp://[1.2.3.4]/a", 0x8BBB0059},
        {L"qx.var.sp://[host]/a", 0x8BBB0059},
        {L"qx.var.sp://[]/a", 0x8BBB0059},
        {L"qx.var.sp://[1:2:3:4:5:6:7]/a", 0x8BBB0059},
        {L"qx.var.sp://h:1:2/a", 0x8BBB005A},
        {L"qx.var.sp://h:1]/a", 0x8BBB005A},
        {L"qx.var.sp://[::1]:[/a", 0x8BBB005A},
        {L"qx.var.sp:/a//b", 0x8BBB005B},
        {L"qx.var.sp:/a//", 0x8BBB005B},
        {L"qx.var.sp:/a/./b", 0x8BBB005B},
        {L"qx.var.sp:/a/..", 0x8BBB005B},
        {L"qx.var.sp:a//b", 0x8BBB005B},
        {L"qx.var.sp://h//a", 0x8BBB005B},
        {L"qx.var.sp:/a;b", 0x8BBB005C},
        {L"qx.var.sp:/a/b=c", 0x8BBB005C},
        {L"qx.var.sp:/a/[b]", 0x8BBB005C},
        {L"qx.var.sp:/!", 0x8BBB005C},
        {L"qx.var.sp:/a$/b//", 0x8BBB005C},
        {L"qx.var.io://h:80/a", 0x8BBB005D},
        {L"qx.var.wbq://h:1", 0x8BBB005D},
        {L"qx.var.net://[::1]:1/a", 0x8BBB005D},
        {L"qx.var.io:a/b", 0x8BBB005E},
        {L"qx.var.net:a", 0x8BBB005E},
        {L"qx.var.wbq:a/", 0x8BBB005E},
        // The checks of the base class come first.
        {L"qx.var.io://h:80/a//b", 0x8BBB005B},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Narrow(c.text));
        ErrorStatus status;
        EXPECT_EQ(nullptr, CreateURL(WString(c.text), 0, status));
        EXPECT_TRUE(status.IsFailed());
        EXPECT_EQ(c.code, status.GetCode()) << std::hex << status.GetCode();
        // Stops the test here if no location was recorded, because the lines below dereference it.
        ASSERT_NE(nullptr, status.GetLocation());
        EXPECT_STREQ("wem_variable23u", status.GetLocation()->GetModule());
        // Only a part of the path is looked for, since the full path depends on where the sources
        // were built and long ones are shortened.
        EXPECT_NE(std::string::npos, std::string(status.GetLocation()->GetFile()).find("variable"));
        EXPECT_GT(status.GetLocation()->GetLine(), 0u);
    }

    // What the base class and the family accept.
    for (const wchar_t* accepted : {L"qx.var.sp:a/b", L"qx.var.sp://[::1]:80/a", L"qx.var.sp://h:80",
                                    L"qx.var.io:", L"qx.var.io://[::1]", L"qx.var.file:a"}) {
        // These texts lie just beside refused ones. The plain scheme may have a relative path or a
        // port, for which the publish/subscribe classes answer 0x8BBB005E and 0x8BBB005D;
        // "qx.var.io:" passes because it has no path that could be relative.
        ErrorStatus status;
        EXPECT_NE(nullptr, CreateURL(WString(accepted), 0, status)) << Narrow(accepted);
        EXPECT_FALSE(status.IsFailed()) << Narrow(accepted);
    }
}

TEST_F(VariableUrlTest, TheFirstErrorWinsAndAFailedStatusStopsEveryOperation) {
    ErrorStatus status;
    EXPECT_EQ(nullptr, CreateURL(WString(L""), 0, status));
    // A borrowed pointer: the status holds the reference, so it stays valid until the end of the
    // test as long as the status keeps its first location.
    const ErrorLocation* const first = status.GetLocation();
    ASSERT_NE(nullptr, first);

    // On a fresh status the first of these texts would give 0x8BBB0055 and the second would
    // succeed. Both must answer null here, because the failed status is looked at before the text
    // counts.
    EXPECT_EQ(nullptr, CreateURL(WString(L"qx.var.sp:/a?"), 0, status));
    EXPECT_EQ(nullptr, CreateURL(WString(L"qx.var.sp:/a"), 0, status));
    EXPECT_EQ(nullptr, URL::FromTovricURL(qx::kfe::TovricURL(L"a"), status, WString(L"qx.var.io")));

    // A second status is needed to get a valid URL at all; the failed one is then passed to the
    // setters of that URL to show that they stop as well.
    ErrorStatus fine;
    const std::unique_ptr<URL> url = CreateURL(WString(L"qx.var.sp:/a/b"), 0, fine);
    ASSERT_NE(nullptr, url);
    EXPECT_EQ(nullptr, url->SetScheme(L"qx.var.io", status));
    EXPECT_EQ(nullptr, url->SetHost(WString(L"h"), status));

    EXPECT_EQ(0x8BBB0063u, status.GetCode());
    // The same pointer shows that no later call replaced the location, and the count of 1 that
    // none of them kept a further reference to it.
    EXPECT_EQ(first, status.GetLocation());
    EXPECT_EQ(1u, first->GetCount());
}

TEST_F(VariableUrlTest, CopiesOfAStatusShareItsLocation) {
    ErrorStatus status;
    EXPECT_FALSE(status.IsFailed());
    EXPECT_EQ(0u, status.GetCode());
    EXPECT_EQ(nullptr, status.GetLocation());

    // A code of 0 is no failure: the next error is still recorded.
    status.Record(0, "zero.cpp", 1);
    EXPECT_FALSE(status.IsFailed());
    // The next line takes the number of this one as __LINE__ - 1, so nothing may be put between
    // the two, not even a comment.
    QX_VARIABLE_FAIL(status, 0x8BBB0057);
    const auto line = static_cast<std::uint32_t>(__LINE__ - 1);
    EXPECT_TRUE(status.IsFailed());
    ASSERT_NE(nullptr, status.GetLocation());
    EXPECT_EQ(line, status.GetLocation()->GetLine());
    // Steps to the end of the path and back by at most 100 characters, which is as much as a
    // location keeps. A path of 130 characters is compared from its 31st on; a path of 60 is
    // compared whole.
    EXPECT_STREQ(__FILE__ + std::string(__FILE__).size() -
                     std::min<std::size_t>(100, std::string(__FILE__).size()),
                 status.GetLocation()->GetFile());

    {
        // A copy shares the location and raises its count from 1 to 2; the assignment below makes
        // it 3.
        const ErrorStatus copy(status);
        EXPECT_EQ(status.GetLocation(), copy.GetLocation());
        EXPECT_EQ(0x8BBB0057u, copy.GetCode());
        EXPECT_EQ(2u, status.GetLocation()->GetCount());
        ErrorStatus assigned;
        assigned = copy;
        EXPECT_EQ(3u, status.GetLocation()->GetCount());
        // Assigning a status to itself must neither lose nor add a reference, so the count stays
        // at 3.
        assigned = assigned;
        EXPECT_EQ(3u, status.GetLocation()->GetCount());
    }
    // Both copies ended with the block above and gave back their references, which leaves the one
    // held by the first status.
    EXPECT_EQ(1u, status.GetLocation()->GetCount());
}

// Names are cut at the front, because the end tells more. The module has 25 letters and keeps its
// last 20, from "f" on; the file has 157 characters and keeps 100, which are 93 times "x" and
// "URL.cpp".
TEST_F(VariableUrlTest, ErrorLocationsKeepTheEndsOfLongNames) {
    const std::string file = std::string(150, 'x') + "URL.cpp";
    ErrorLocation* const location = ErrorLocation::Create("abcdefghijklmnopqrstuvwxy", file.c_str(), 42);
    ASSERT_NE(nullptr, location);
    EXPECT_STREQ("fghijklmnopqrstuvwxy", location->GetModule());
    EXPECT_EQ(file.substr(file.size() - 100), location->GetFile());
    EXPECT_EQ(42u, location->GetLine());
    EXPECT_EQ(1u, location->GetCount());
    // Create hands its caller the first reference, so a location that is not given to a status
    // must be released by hand.
    location->Release();

    // A null module is allowed and reads back as an empty text, never as a null pointer.
    ErrorLocation* const empty = ErrorLocation::Create(nullptr, "", 0);
    ASSERT_NE(nullptr, empty);
    EXPECT_STREQ("", empty->GetModule());
    empty->Release();
}

TEST_F(VariableUrlTest, WithoutMemoryForTheLocationTheCodeIsStillRecorded) {
    const std::size_t live = qx::test::LiveHeapBlocks();
    ErrorStatus status;
    std::uint32_t requests = 0;
    {
        // The refusal lives only in this block, so that it hits the recording and not the
        // allocations of the checks below. The number of requests must be read before it ends.
        const qx::test::HeapRefusal refusal(1, 1);
        QX_VARIABLE_FAIL(status, 0x8BBB0055);
        requests = refusal.Requests();
    }
    // Recording asks the heap exactly once, for the location; when that is refused the code must
    // still arrive and GetLocation answers null.
    EXPECT_EQ(1u, requests);
    EXPECT_TRUE(status.IsFailed());
    EXPECT_EQ(0x8BBB0055u, status.GetCode());
    EXPECT_EQ(nullptr, status.GetLocation());
    EXPECT_EQ(live, qx::test::LiveHeapBlocks());
}

// "%" belongs to the set, so text that looks encoded is encoded again: "%25" becomes "%2525" and
// one decoding restores it. Units from 0x80 on are written as the escapes of their UTF-8 bytes,
// for example U+20AC as "%E2%82%AC". The set for IPv6 hosts leaves the colons alone.
TEST_F(VariableUrlTest, PercentEncodeEscapesTheSetAndEverythingBeyondAscii) {
    struct {
        const wchar_t* text;
        const wchar_t* set;
        const char* encoded;
    } const cases[] = {
        {L"a/b%c", kSegmentSet, "a%2Fb%25c"},
        {L"%:/?#[]@!$&*+;=", kSegmentSet, "%25%3A%2F%3F%23%5B%5D%40%21%24%26%2A%2B%3B%3D"},
        {L"az AZ09-._~'(),", kSegmentSet, "az AZ09-._~'(),"},
        {L"caf\u00e9", kSegmentSet, "caf%C3%A9"},
        {L"\u0080\u07ff\u0800\u20ac\uffff", kSegmentSet, "%C2%80%DF%BF%E0%A0%80%E2%82%AC%EF%BF%BF"},
        // Each unit of a surrogate pair on its own.
        {L"\xD83D\xDE00", kSegmentSet, "%ED%A0%BD%ED%B8%80"},
        {L"fe80::1%25", kIPv6HostSet, "fe80::1%2525"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.encoded);
        // The result holds ASCII characters only, so both kinds of flags must give the same bytes.
        EXPECT_EQ(c.encoded, Text(PercentEncode(WString(c.text), c.set, 0)));
        EXPECT_EQ(c.encoded, Text(PercentEncode(WString(c.text), c.set, kUtf8Flag)));
    }
    // The host form undoes what parsing does: "[FE80::1%2525]" is held as "fe80::1%25" and written
    // as "[fe80::1%2525]". Other hosts get no brackets.
    EXPECT_EQ("[fe80::1%2525]", Text(PercentEncodeHost(WString(L"fe80::1%25"), 0)));
    EXPECT_EQ("h%40x%252E", Text(PercentEncodeHost(WString(L"h@x%2E"), 0)));
}

// A bad escape costs one underscore and scanning goes on behind it: "%zzb" gives "_b". If a later
// byte of a sequence is missing, only the lead is used up, so "%C3%41" gives "_A" and "%E2%82"
// gives one mark for each of its two escapes. Four bytes for U+1F600 keep just the low 16 bits,
// 0xF600.
TEST_F(VariableUrlTest, PercentDecodeTakesUtf8EscapesAndMarksBadOnesWithUnderscore) {
    struct {
        const wchar_t* text;
        // Not a plain pointer like the input, because the "%00" row expects a text of one null
        // character, which a terminated string cannot express.
        std::wstring decoded;
    } const cases[] = {
        {L"plain", L"plain"},
        {L"%41%62", L"Ab"},
        {L"%c3%A9", L"\u00e9"},
        {L"%E2%82%AC", L"\u20ac"},
        {L"%zz", L"_"},
        {L"%zzb", L"_b"},
        {L"%4", L"_"},
        {L"a%", L"a_"},
        {L"%80x", L"_x"},   // a continuation byte cannot lead
        {L"%FE%80", L"__"}, // seven leading ones
        {L"%FF", L"_"},
        {L"%C3%41", L"_A"}, // not a continuation: only the lead escape is used
        {L"%C3", L"_"},
        {L"%C3x", L"_x"},
        {L"%E2%82", L"__"},
        {L"%F0%9F%98%80", L"\uF600"}, // four bytes, reduced to 16 bits
        {L"%FC%80%80%80%80%81", L"\u0001"},
        {L"%ED%A0%BD%ED%B8%80", L"\xD83D\xDE00"},
        {L"%00", std::wstring(1, L'\0')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Narrow(c.text));
        const WString text(c.text);
        const WString decoded = PercentDecode(text.c_str(), text.c_str() + text.Length());
        EXPECT_EQ(c.decoded, Text(decoded));
    }
    // The end given is the end of the scan, whatever follows.
    const wchar_t cut[] = L"%4142";
    // The scan sees only "%4", an escape cut short, and so answers one underscore; reading past
    // the end would have given "A".
    EXPECT_EQ(L"_", Text(PercentDecode(cut, cut + 2)));
}

// Every 16-bit unit survives encoding and decoding, under both kinds of flags.
TEST_F(VariableUrlTest, EveryUnitRoundTripsThroughTheEncoding) {
    // The counter is wider than 16 bits, since a 16-bit one would wrap from 0xFFFF to 0 and never
    // end the loop. Surrogates are tried as single units too: 0xD800 travels as "%ED%A0%80".
    for (std::uint32_t value = 1; value <= 0xFFFF; ++value) {
        const WString unit(1, static_cast<wchar_t>(value));
        for (const std::uint32_t flags : {0u, kUtf8Flag}) {
            const WString encoded = ToWide(PercentEncode(unit, kSegmentSet, flags), flags);
            const WString decoded = PercentDecode(encoded.c_str(), encoded.c_str() + encoded.Length());
            // An assertion rather than an expectation, so that a broken encoder reports its first
            // bad unit and not tens of thousands of them.
            ASSERT_EQ(Text(unit), Text(decoded)) << "unit " << std::hex << value << " flags " << flags;
        }
    }
}
