/*
 * Checks URL objects made from text: how they print with and without a local host, how they
 * compare, and how a parent, a new scheme or a new host gives a new URL while the source keeps its
 * text. It also converts between URLs and TovricURL paths in both directions. Objects come from
 * Make, which goes through CreateURL, where the scheme picks the class. Refusals are mostly
 * reported as a null result with a code in an ErrorStatus, so the tests look at the pointer first
 * and the code second.
 */
#include "qx/kfe/Exception.h"
#include "qx/kfe/TovricURL.h"
#include "source/qx/variable/CreateURL.h"
#include "source/qx/variable/ErrorStatus.h"
#include "source/qx/variable/GlobalURL.h"
#include "source/qx/variable/IO_URL.h"
#include "source/qx/variable/PercentEncoding.h"
#include "source/qx/variable/URL.h"
#include "source/qx/variable/WBQ_URL.h"

#include "support/StringText.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>

// These tests reach the local-host check only with literal addresses, "localhost" and this
// machine's own computer name, so that no other name is ever resolved.
namespace {

using namespace qx::variable;
using qx::kfe::StringBase;
using qx::kfe::TovricURL;
using qx::test::Narrow;
using qx::test::Text;
using AString = StringBase<char>;
using WString = StringBase<wchar_t>;

// GetComputerNameW takes the buffer size including the terminator and on success sets size to the
// length without it, so the string is built from exactly the name.
std::wstring ComputerName() {
    wchar_t buffer[MAX_COMPUTERNAME_LENGTH + 1];
    DWORD size = MAX_COMPUTERNAME_LENGTH + 1;
    EXPECT_TRUE(GetComputerNameW(buffer, &size));
    return std::wstring(buffer, size);
}

// A refused text is recorded as a failure together with its status code, but null is still
// returned. Callers therefore assert on the pointer before they use it.
std::unique_ptr<URL> Make(const std::wstring& text, std::uint32_t flags = 0) {
    ErrorStatus status;
    std::unique_ptr<URL> url = CreateURL(WString(text.c_str()), flags, status);
    EXPECT_NE(nullptr, url) << Narrow(text) << " recorded " << std::hex << status.GetCode();
    return url;
}

std::string Printed(const URL& url, bool localHost) {
    // The output string starts with old content, so a ToString that appended to it instead of
    // replacing it would fail each comparison.
    AString out("left over");
    url.ToString(out, localHost);
    return Text(out);
}

} // namespace

TEST(VariableUrlPathTest, ToStringWritesLocalHostsByTheFlag) {
    struct {
        std::wstring text;
        const char* flagClear;
        const char* flagSet;
    } const cases[] = {
        {L"qx.var.io://LocalHost/A%41", "qx.var.io:/AA", "qx.var.io://localhost/AA"},
        {L"qx.var.io:/a/b", "qx.var.io:/a/b", "qx.var.io://localhost/a/b"},
        {L"qx.var.io://127.0.0.1/a", "qx.var.io:/a", "qx.var.io://localhost/a"},
        {L"qx.var.io://127.1.2.3/a", "qx.var.io:/a", "qx.var.io://localhost/a"},
        {L"qx.var.io://[::1]/a", "qx.var.io:/a", "qx.var.io://localhost/a"},
        {L"qx.var.io://" + ComputerName() + L"/a", "qx.var.io:/a", "qx.var.io://localhost/a"},
        {L"qx.var.io://192.0.2.1/a", "qx.var.io://192.0.2.1/a", "qx.var.io://192.0.2.1/a"},
        {L"qx.var.io://[2001:DB8::1]/a", "qx.var.io://[2001:db8::1]/a", "qx.var.io://[2001:db8::1]/a"},
        {L"qx.var.io:", "qx.var.io:", "qx.var.io://localhost"},
        {L"QX.VAR.IO:/", "qx.var.io:", "qx.var.io://localhost"},
        // With a port the authority is always written; only the flag turns a local host into
        // "localhost".
        {L"qx.var.sp://LOCALHOST:80/a", "qx.var.sp://localhost:80/a", "qx.var.sp://localhost:80/a"},
        {L"qx.var.sp://:80/a", "qx.var.sp://:80/a", "qx.var.sp://localhost:80/a"},
        {L"qx.var.sp://127.0.0.1:Http/a", "qx.var.sp://127.0.0.1:http/a", "qx.var.sp://localhost:http/a"},
        {L"qx.var.sp://192.0.2.1:80", "qx.var.sp://192.0.2.1:80", "qx.var.sp://192.0.2.1:80"},
        // A relative path needs its "/" once an authority stands before it.
        {L"qx.var.sp:a/b", "qx.var.sp:a/b", "qx.var.sp://localhost/a/b"},
        // Segments and schemes come out in the encoder's form.
        {L"qx.var.sp:/a%2fb/%7e/caf\u00e9/%c3%a9", "qx.var.sp:/a%2Fb/~/caf%C3%A9/%C3%A9",
         "qx.var.sp://localhost/a%2Fb/~/caf%C3%A9/%C3%A9"},
        {L"Q%58.var.sp:/a", "qx.var.sp:/a", "qx.var.sp://localhost/a"},
        {L"//192.0.2.1/x", "//192.0.2.1/x", "//192.0.2.1/x"},
        {L"a/b", "a/b", "//localhost/a/b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Narrow(c.text));
        const std::unique_ptr<URL> url = Make(c.text);
        ASSERT_NE(nullptr, url);
        EXPECT_EQ(c.flagClear, Printed(*url, false));
        EXPECT_EQ(c.flagSet, Printed(*url, true));
    }
}

// The escapes make the text ASCII whatever the flags; only the unescaped port is converted.
TEST(VariableUrlPathTest, FlagsChooseTheEightBitFormOfThePort) {
    const std::unique_ptr<URL> utf8 = Make(L"qx.var.sp://192.0.2.1:p\u00e9/caf\u00e9", kUtf8Flag);
    const std::unique_ptr<URL> ansi = Make(L"qx.var.sp://192.0.2.1:p\u00e9/caf\u00e9", 0);
    ASSERT_NE(nullptr, utf8);
    ASSERT_NE(nullptr, ansi);
    EXPECT_EQ("qx.var.sp://192.0.2.1:p\xC3\xA9/caf%C3%A9", Printed(*utf8, false));
    // The expected port is made with the same string conversion instead of a literal, so the test
    // does not depend on one code page.
    EXPECT_EQ("qx.var.sp://192.0.2.1:" + Text(AString(WString(L"p\u00e9"))) + "/caf%C3%A9",
              Printed(*ansi, false));
}

TEST(VariableUrlPathTest, CompareTellsSameRootsParentsAndDescendants) {
    // Zero means the same URL and a negative result counts how many segments the left one lies
    // below the right: a/b/c against a is -2. Everything else is 1, be it a parent against its
    // child, two siblings or different roots. Scheme, host, port and segments are compared without
    // regard to case, and escapes are decoded first, so %41 equals a.
    struct {
        std::wstring left;
        std::wstring right;
        int compare;
    } const cases[] = {
        {L"qx.var.sp://h/a/b", L"qx.var.sp://H/A", -1},
        {L"qx.var.sp://H/A", L"qx.var.sp://h/a/b", 1},
        {L"qx.var.sp://h/a/b", L"qx.var.sp://h/a/c", 1},
        {L"qx.var.sp://h/a/b", L"qx.var.sp://h/a/b", 0},
        {L"qx.var.sp://h/a/b/c", L"qx.var.sp://h/a", -2},
        {L"qx.var.sp://h/a", L"qx.var.sp://h", -1},
        {L"qx.var.sp://h/%41", L"qx.var.sp://h/a", 0},
        {L"qx.var.sp://h/a", L"qx.var.io://h/a", 1},
        {L"QX.VAR.SP://h/a", L"qx.var.sp://h/a", 0},
        {L"qx.var.sp://h:1/a", L"qx.var.sp://h:2/a", 1},
        {L"qx.var.sp://h:1/a", L"qx.var.sp://h/a", 1},
        {L"qx.var.sp://h:X/a", L"qx.var.sp://h:%78/a", 0},
        // Two hosts that both denote this machine are one root.
        {L"qx.var.sp://localhost/a/b", L"qx.var.sp:/a", -1},
        {L"qx.var.sp://127.0.0.1/a", L"qx.var.sp://[::1]/a", 0},
        {L"qx.var.sp://" + ComputerName() + L"/a", L"qx.var.sp://LocalHost/a", 0},
        {L"qx.var.sp://192.0.2.1/a", L"qx.var.sp://192.0.2.2/a", 1},
        {L"qx.var.sp://192.0.2.1/a", L"qx.var.sp:/a", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Narrow(c.left) + " against " + Narrow(c.right));
        const std::unique_ptr<URL> left = Make(c.left);
        const std::unique_ptr<URL> right = Make(c.right);
        ASSERT_NE(nullptr, left);
        ASSERT_NE(nullptr, right);
        EXPECT_EQ(c.compare, left->Compare(*right));
        // Less-than means "lies below", not "sorts before". Of h/a/b and h/a/c neither is less
        // than the other, and yet they are not equal, so this operator is not an order for
        // sorting.
        EXPECT_EQ(c.compare < 0, *left < *right);
        // A child is exactly one segment deeper; a result of -2 is a descendant but not a child.
        EXPECT_EQ(c.compare == -1, left->IsChildOf(*right));
        EXPECT_EQ(c.compare == 0, *left == *right);
    }
}

TEST(VariableUrlPathTest, GetParentDropsTheLastSegment) {
    // A closing slash is not a segment of its own, so the parent of /a/b/ is /a. When the last
    // segment goes, the path kind becomes NoPath, whether the path was absolute or relative
    // before.
    struct {
        const wchar_t* text;
        const wchar_t* parent;
        std::uint32_t parentKind;
    } const cases[] = {
        {L"qx.var.io://h/a", L"qx.var.io://h", URL::NoPath},
        {L"qx.var.io://h/a/b", L"qx.var.io://h/a", URL::AbsolutePath},
        {L"qx.var.io:/a/b/", L"qx.var.io:/a", URL::AbsolutePath},
        {L"qx.var.io:/a", L"qx.var.io:", URL::NoPath},
        {L"qx.var.sp:a/b", L"qx.var.sp:a", URL::RelativePath},
        {L"qx.var.sp:a", L"qx.var.sp:", URL::NoPath},
        {L"//h/a", L"//h", URL::NoPath},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Narrow(c.text));
        const std::unique_ptr<URL> url = Make(c.text);
        ASSERT_NE(nullptr, url);
        const std::unique_ptr<URL> parent = url->GetParent();
        ASSERT_NE(nullptr, parent);
        EXPECT_EQ(c.parent, Text(parent->GetText()));
        EXPECT_EQ(c.parentKind, parent->GetPathKind());
        EXPECT_EQ(url->GetSegmentCount() - 1, parent->GetSegmentCount());
        EXPECT_EQ(Text(url->GetTypeName()), Text(parent->GetTypeName()));
        EXPECT_EQ(url->HasAuthority(), parent->HasAuthority());
        EXPECT_EQ(Text(url->GetHost()), Text(parent->GetHost()));
        EXPECT_TRUE(url->IsChildOf(*parent));
        // GetParent builds a new URL, and the one it was called on keeps its text.
        EXPECT_EQ(c.text, Text(url->GetText()));

        // The parent is the URL its text makes.
        const std::unique_ptr<URL> reparsed = Make(Text(parent->GetText()));
        // The parent's fields must agree with what parsing its text gives, so that text and
        // segments cannot drift apart.
        ASSERT_NE(nullptr, reparsed);
        EXPECT_EQ(0, reparsed->Compare(*parent));
    }
    // Without a segment there is no parent and the result is null. A lone "/" counts as no segment
    // either.
    for (const wchar_t* pathless : {L"qx.var.io://h", L"qx.var.io:/", L"qx.var.io:"}) {
        const std::unique_ptr<URL> url = Make(pathless);
        ASSERT_NE(nullptr, url);
        EXPECT_EQ(nullptr, url->GetParent()) << Narrow(pathless);
    }
}

TEST(VariableUrlPathTest, FromTovricUrlAndBack) {
    struct {
        const wchar_t* path;
        const wchar_t* scheme;
        const wchar_t* text;
        const char* typeName;
        const wchar_t* back;
        const wchar_t* backOnLocalHost;
    } const cases[] = {
        {LR"(\\.\t\a)", L"qx.var.io", L"qx.var.io:/t/a", "Industrial", LR"(\\.\t\a)", LR"(\\localhost\t\a)"},
        {LR"(\\Host\x\y)", L"qx.var.net", L"qx.var.net://Host/x/y", "Network", LR"(\\host\x\y)",
         LR"(\\host\x\y)"},
        {LR"(\\.\t\'x.y'\a b)", L"qx.var.wbq", L"qx.var.wbq:/t/x.y/a b", "WBQ", LR"(\\.\t\'x.y'\a b)",
         LR"(\\localhost\t\'x.y'\a b)"},
        {LR"(\\.\t\a/b;c%d)", L"qx.var.io", L"qx.var.io:/t/a%2Fb%3Bc%25d", "Industrial", LR"(\\.\t\a/b;c%d)",
         LR"(\\localhost\t\a/b;c%d)"},
        {L"\\\\.\\caf\u00e9", L"qx.var.io", L"qx.var.io:/caf%C3%A9", "Industrial", L"\\\\.\\caf\u00e9",
         L"\\\\localhost\\caf\u00e9"},
        {LR"(\\::1\a)", L"qx.var.io", L"qx.var.io://[::1]/a", "Industrial", LR"(\\::1\a)", LR"(\\::1\a)"},
        {LR"(\\h@x\a)", L"qx.var.io", L"qx.var.io://h%40x/a", "Industrial", LR"(\\h@x\a)", LR"(\\h@x\a)"},
        {LR"(\\)", L"qx.var.io", L"qx.var.io:", "Industrial", LR"(\\.\)", LR"(\\localhost)"},
        {LR"(\\.)", L"qx.var.io", L"qx.var.io:", "Industrial", LR"(\\.\)", LR"(\\localhost)"},
        {LR"(\\h)", L"qx.var.io", L"qx.var.io://h", "Industrial", LR"(\\h)", LR"(\\h)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Narrow(c.path));
        ErrorStatus status;
        const std::unique_ptr<URL> url = URL::FromTovricURL(TovricURL(c.path), status, WString(c.scheme));
        ASSERT_NE(nullptr, url) << std::hex << status.GetCode();
        EXPECT_EQ(c.text, Text(url->GetText()));
        EXPECT_EQ(c.typeName, Text(url->GetTypeName()));
        EXPECT_EQ(0u, url->GetFlags());

        // The conversions back to a path are called through WBQ_URL, so the cast must succeed for
        // the classes of all three schemes in the table.
        const auto* const family = dynamic_cast<const WBQ_URL*>(url.get());
        ASSERT_NE(nullptr, family);
        // The target starts with other items and another kind, and both must be replaced.
        TovricURL back(L"left\\over");
        family->ToTovricURL(back, false);
        EXPECT_EQ(c.back, Text(back.ToString()));
        WString text;
        family->ToTovricText(text, false);
        EXPECT_EQ(c.back, Text(text));
        // With the flag set, a URL on this machine is written as a network path with the host
        // localhost; URLs with another host give the same text as before.
        family->ToTovricText(text, true);
        EXPECT_EQ(c.backOnLocalHost, Text(text));
    }
}

TEST(VariableUrlPathTest, FromTovricUrlRefusesPathsThatNameNoMachine) {
    // Rooted and relative paths, the empty one included, say nothing about a machine, so they are
    // refused by null and a recorded code, without an exception.
    for (const wchar_t* path : {LR"(\a\b)", L"a", LR"(..\a)", L""}) {
        ErrorStatus status;
        EXPECT_EQ(nullptr, URL::FromTovricURL(TovricURL(path), status, WString(L"qx.var.io")))
            << Narrow(path);
        EXPECT_EQ(0x8BBB000Au, status.GetCode()) << Narrow(path);
    }

    // A parent item has no name to give.
    TovricURL parent(LR"(..\a)");
    // SetKind does not look at the items, so this gives a machine path that starts with a parent
    // item. It passes the check of the kind and fails later, when the name is needed.
    parent.SetKind(TovricURL::ThisMachine);
    ErrorStatus status;
    EXPECT_THROW(URL::FromTovricURL(parent, status, WString(L"qx.var.io")), qx::kfe::exception::SyntaxError);
    // This failure travels as an exception only, and the status records nothing. A caller that
    // looks at the status alone would miss it.
    EXPECT_FALSE(status.IsFailed());

    // The URL's own checks still apply: a host with ":" must be an IPv6 literal.
    EXPECT_EQ(nullptr, URL::FromTovricURL(TovricURL(LR"(\\h:80\a)"), status, WString(L"qx.var.io")));
    EXPECT_EQ(0x8BBB0059u, status.GetCode());
}

TEST(VariableUrlPathTest, ToTovricText8ConvertsUnderTheFlags) {
    // Both URLs hold the same decoded segment, as the escapes mean the same under either flag. The
    // flags matter when the wide path text is turned into bytes.
    const std::unique_ptr<URL> utf8 = Make(L"qx.var.io:/caf%C3%A9", kUtf8Flag);
    const std::unique_ptr<URL> ansi = Make(L"qx.var.io:/caf%C3%A9", 0);
    ASSERT_NE(nullptr, utf8);
    ASSERT_NE(nullptr, ansi);
    AString text;
    // The cast to a reference throws if the object is of another class, so no null check is
    // needed.
    dynamic_cast<const WBQ_URL&>(*utf8).ToTovricText8(text, false);
    EXPECT_EQ("\\\\.\\caf\xC3\xA9", Text(text));
    dynamic_cast<const WBQ_URL&>(*ansi).ToTovricText8(text, false);
    EXPECT_EQ(Text(AString(WString(L"\\\\.\\caf\u00e9"))), Text(text));
}

TEST(VariableUrlPathTest, SetSchemeMakesAUrlOfTheNewClass) {
    const std::unique_ptr<URL> global = Make(L"qx.var.sp://h/a");
    ASSERT_NE(nullptr, global);
    ErrorStatus status;
    // SetScheme cannot change the class of an existing object, so it returns a new one of the
    // class that belongs to the new scheme.
    const std::unique_ptr<URL> io = global->SetScheme(L"qx.var.io", status);
    ASSERT_NE(nullptr, io);
    EXPECT_NE(nullptr, dynamic_cast<IO_URL*>(io.get()));
    EXPECT_EQ(L"qx.var.io://h/a", Text(io->GetText()));
    EXPECT_EQ(L"qx.var.sp://h/a", Text(global->GetText()));

    const std::unique_ptr<URL> schemeless = Make(L"//h/a");
    ASSERT_NE(nullptr, schemeless);
    const std::unique_ptr<URL> given = schemeless->SetScheme(L"qx.var.sp", status);
    ASSERT_NE(nullptr, given);
    EXPECT_EQ(L"qx.var.sp://h/a", Text(given->GetText()));
    EXPECT_NE(nullptr, dynamic_cast<GlobalURL*>(given.get()));

    // A null scheme gives a null result but records no failure. The returned pointer has to be
    // tested, because the status alone does not tell.
    EXPECT_EQ(nullptr, global->SetScheme(nullptr, status));
    EXPECT_FALSE(status.IsFailed());

    // The new class checks the text again.
    const std::unique_ptr<URL> relative = Make(L"qx.var.sp:a/b");
    ASSERT_NE(nullptr, relative);
    EXPECT_EQ(nullptr, relative->SetScheme(L"qx.var.io", status));
    EXPECT_EQ(0x8BBB005Eu, status.GetCode());
}

TEST(VariableUrlPathTest, SetHostReplacesOrInsertsTheAuthority) {
    // The host is given as plain text and is escaped on the way in: a@b/c becomes a%40b%2Fc. An
    // address with colons gets brackets, and its percent sign is escaped like others, so %25 turns
    // into %2525. A port stays. Where no authority stood, "//" and the host are inserted, and a
    // relative path gets the "/" that must separate it from them: a/b becomes //n/a/b.
    struct {
        const wchar_t* text;
        const wchar_t* host;
        const wchar_t* result;
    } const cases[] = {
        {L"qx.var.io://h/a", L"192.0.2.7", L"qx.var.io://192.0.2.7/a"},
        {L"qx.var.io://[::1]/a", L"n", L"qx.var.io://n/a"},
        {L"qx.var.io://h/a", L"::1", L"qx.var.io://[::1]/a"},
        {L"qx.var.io://h/a", L"fe80::1%25", L"qx.var.io://[fe80::1%2525]/a"},
        {L"qx.var.io://h/a", L"a@b/c", L"qx.var.io://a%40b%2Fc/a"},
        {L"qx.var.io://h", L"n", L"qx.var.io://n"},
        {L"qx.var.sp://:80/a", L"n", L"qx.var.sp://n:80/a"},
        {L"qx.var.sp://h:80/a", L"n", L"qx.var.sp://n:80/a"},
        {L"qx.var.io:/a", L"n", L"qx.var.io://n/a"},
        {L"qx.var.sp:a/b", L"n", L"qx.var.sp://n/a/b"},
        {L"qx.var.sp:", L"n", L"qx.var.sp://n"},
        {L"a/b", L"n", L"//n/a/b"},
        {L"qx.var.io:/a", L"h\u00e9", L"qx.var.io://h%C3%A9/a"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Narrow(c.text) + " to " + Narrow(c.host));
        const std::unique_ptr<URL> url = Make(c.text);
        ASSERT_NE(nullptr, url);
        ErrorStatus status;
        const std::unique_ptr<URL> moved = url->SetHost(WString(c.host), status);
        ASSERT_NE(nullptr, moved) << std::hex << status.GetCode();
        EXPECT_EQ(c.result, Text(moved->GetText()));
        // The new URL has the same class as the old one, and the old one keeps its text.
        EXPECT_EQ(Text(url->GetTypeName()), Text(moved->GetTypeName()));
        EXPECT_EQ(c.text, Text(url->GetText()));
    }

    const std::unique_ptr<URL> url = Make(L"qx.var.io://h/a");
    ASSERT_NE(nullptr, url);
    ErrorStatus status;
    // An empty host is refused with null and a code; it does not remove the authority.
    EXPECT_EQ(nullptr, url->SetHost(WString(), status));
    EXPECT_EQ(0x8BBB0057u, status.GetCode());
}

TEST(VariableUrlPathTest, CloneKeepsTheClassAndAssignTakesTheFields) {
    const std::unique_ptr<URL> io = Make(L"qx.var.io://h/a/b", kUtf8Flag);
    ASSERT_NE(nullptr, io);
    // The clone is made through a pointer to the base class and must still be an IO_URL, with the
    // flags copied too.
    const std::unique_ptr<URL> clone = io->Clone();
    ASSERT_NE(nullptr, clone);
    EXPECT_NE(nullptr, dynamic_cast<IO_URL*>(clone.get()));
    EXPECT_EQ(Text(io->GetText()), Text(clone->GetText()));
    EXPECT_EQ(kUtf8Flag, clone->GetFlags());
    EXPECT_EQ(0, clone->Compare(*io));

    GlobalURL global;
    EXPECT_EQ(0u, global.GetSegmentCount());
    EXPECT_EQ(L"", Text(global.GetText()));
    // Assign copies the text, segments and flags but cannot change the class of the target.
    // Afterwards a Global URL holds a qx.var.io text and still compares equal to its source.
    global.Assign(*io);
    EXPECT_EQ("Global", Text(global.GetTypeName()));
    EXPECT_EQ(L"qx.var.io://h/a/b", Text(global.GetText()));
    // The bar between the two segments makes a wrong split visible, which joining them directly
    // would hide.
    EXPECT_EQ(L"a|b", Text(global.GetSegment(0)) + L"|" + Text(global.GetSegment(1)));
    EXPECT_EQ(kUtf8Flag, global.GetFlags());
    EXPECT_EQ(0, global.Compare(*io));
    // Assigning a URL to itself must not clear the fields before they are copied.
    global.Assign(global);
    EXPECT_EQ(L"qx.var.io://h/a/b", Text(global.GetText()));
    EXPECT_EQ('/', global.GetPathSeparator());
}
