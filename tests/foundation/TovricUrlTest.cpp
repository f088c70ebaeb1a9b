/*
 * Checks a path type that holds a kind, which decides the leading text, and a list of items, each
 * a name or a parent step with its separator. Most tests run a table: a text is parsed, the items
 * are rendered to one line by Describe, and the path is printed and compared. Printing and parsing
 * are checked as a pair, so a printed text must parse back to the same kind and items. Later tests
 * build or change paths through Append, PushFront, SetKind and combining, and check that refused
 * calls leave the path as it was.
 */
#include "qx/kfe/Exception.h"
#include "qx/kfe/TovricURL.h"

#include "support/Mutation.h"
#include "support/StringText.h"
#include "support/TaskMemCheckedTest.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

using qx::kfe::StringBase;
using qx::kfe::TovricURL;
using qx::kfe::exception::InvalidArgument;
using qx::kfe::exception::SyntaxError;
using qx::test::Narrow;
using qx::test::Text;
using Element = TovricURL::Element;
using WString = StringBase<wchar_t>;

class TovricUrlTest : public qx::test::TaskMemCheckedTest {};

// The items in one line: each item's separator, then "<name>" or "..", then "*" when it is
// marked first.
std::wstring Describe(const TovricURL& path) {
    std::wstring out;
    for (std::uint32_t index = 0; index < path.GetCount(); ++index) {
        const Element& item = path.GetItem(index);
        if (index != 0) {
            out += L' ';
        }
        // The first item of a path has the separator L'\0'. Appending it would put a NUL inside
        // the string, and the comparison with the expected literal would fail.
        if (item.GetSeparator() != L'\0') {
            out += item.GetSeparator();
        }
        // IsParent has to be asked first, because GetName throws SyntaxError on a parent item. The
        // conditional evaluates just the chosen side, so a path with parent steps can be described
        // too.
        out += item.IsParent() ? std::wstring(L"..") : L"<" + Text(item.GetName()) + L">";
        if (item.IsFirst()) {
            out += L'*';
        }
    }
    return out;
}

std::wstring Print(const TovricURL& path) {
    return Text(path.ToString());
}

// One parse with its expected outcome. The items are in the form Describe gives, and printed is
// the normal form of the text, which may differ from what was parsed: \\.\'t' prints as \\.\t
// because t needs no quotes.
struct ParseCase {
    const wchar_t* text;
    std::uint32_t kind;
    const wchar_t* items;
    const wchar_t* printed;
};

const ParseCase kParseCases[] = {
    {LR"(\\host\a\b.'c.d')", TovricURL::Network, LR"(<host>* \<a> \<b> .<c.d>)", LR"(\\host\a\b.'c.d')"},
    {LR"(\\.\a\b)", TovricURL::ThisMachine, LR"(<a>* \<b>)", LR"(\\.\a\b)"},
    {L"", TovricURL::Relative, L"", L""},
    {LR"(\)", TovricURL::Rooted, L"", LR"(\)"},
    {LR"(\\)", TovricURL::Network, L"", LR"(\\)"},
    {LR"(\\.)", TovricURL::ThisMachine, L"", LR"(\\.\)"},
    {LR"(\\.\)", TovricURL::ThisMachine, L"", LR"(\\.\)"},
    {LR"(\\.\'t')", TovricURL::ThisMachine, L"<t>*", LR"(\\.\t)"},
    {LR"(\\.\t\)", TovricURL::ThisMachine, L"<t>*", LR"(\\.\t)"},
    {LR"(\\host.example\)", TovricURL::Network, L"<host.example>*", LR"(\\host.example)"},
    {LR"(\\10.0.0.1\share\x)", TovricURL::Network, LR"(<10.0.0.1>* \<share> \<x>)", LR"(\\10.0.0.1\share\x)"},
    {LR"(\a\b)", TovricURL::Rooted, LR"(<a>* \<b>)", LR"(\a\b)"},
    {LR"(\..\a.b)", TovricURL::Rooted, LR"(..* \<a> .<b>)", LR"(\..\a.b)"},
    {LR"(\..\)", TovricURL::Rooted, L"..*", LR"(\..\)"},
    {LR"(..\x)", TovricURL::Relative, LR"(..* \<x>)", LR"(..\x)"},
    {LR"(..\..\)", TovricURL::Relative, LR"(..* \..)", LR"(..\..\)"},
    {L"a.", TovricURL::Relative, L"<a.>*", L"'a.'"},
    {LR"(a\b.)", TovricURL::Relative, LR"(<a>* \<b.>)", LR"(a\'b.')"},
    {LR"(a\)", TovricURL::Relative, L"<a>*", L"a"},
    {LR"('it''s'.'a\b')", TovricURL::Relative, LR"(<it's>* .<a\b>)", LR"('it''s'.'a\b')"},
    {LR"(x y/z\'q')", TovricURL::Relative, LR"(<x y/z>* \<q>)", LR"(x y/z\q)"},
};

} // namespace

TEST_F(TovricUrlTest, ParsesEveryKindAndPrintsTextsThatParseBackToTheSamePath) {
    for (const ParseCase& c : kParseCases) {
        SCOPED_TRACE(testing::Message() << "text " << Narrow(c.text));
        const TovricURL path(c.text);
        EXPECT_EQ(c.kind, path.GetKind());
        EXPECT_EQ(c.items, Describe(path));
        EXPECT_EQ(c.printed, Print(path));

        // The string behind c_str() lives until the end of this declaration, so the pointer is
        // valid while the constructor parses it.
        const TovricURL again(path.ToString().c_str());
        EXPECT_EQ(c.kind, again.GetKind());
        EXPECT_EQ(c.items, Describe(again));
        EXPECT_EQ(c.printed, Print(again));
    }
}

TEST_F(TovricUrlTest, DefaultAndNullTextAreRelativePathsWithoutItems) {
    const TovricURL empty;
    EXPECT_EQ(TovricURL::Relative, empty.GetKind());
    EXPECT_EQ(0u, empty.GetCount());
    // The cast selects the constructor that takes a text. Null then counts as an empty text, with
    // the same result as the default constructor.
    const TovricURL null(static_cast<const wchar_t*>(nullptr));
    EXPECT_EQ(TovricURL::Relative, null.GetKind());
    EXPECT_EQ(0u, null.GetCount());
}

// Every name written with a special character comes back as the same single item.
TEST_F(TovricUrlTest, QuotesNamesWithSpecialCharactersAndDoublesInnerQuotes) {
    // The name is what the item holds and written is how it prints. A quoted name gets one quote
    // on either side, and each quote inside is doubled: the two-quote name '' becomes 2 + 2 * 2 =
    // 6 quotes. Blanks and slashes alone do not call for quotes.
    struct {
        const wchar_t* name;
        const wchar_t* written;
    } const cases[] = {
        {L"plain name/with blanks", L"plain name/with blanks"},
        {L"it's", L"'it''s'"},
        {L"a.b", L"'a.b'"},
        {LR"(a\b)", LR"('a\b')"},
        {L"line\r\nend", L"'line\r\nend'"},
        {L"''", L"''''''"},
        {L"end.", L"'end.'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "name " << Narrow(c.name));
        TovricURL path;
        // Append clears the separator of the first item and a default path is relative, so the
        // printed text is the written name with nothing before it.
        path.Append(Element(L'\\', WString(c.name)));
        EXPECT_EQ(c.written, Print(path));

        const TovricURL parsed(path.ToString().c_str());
        // The count is asserted, not just expected, so that item 0 is read only when it exists. A
        // name with an unquoted dot or backslash would come back as two items here.
        ASSERT_EQ(1u, parsed.GetCount());
        EXPECT_EQ(c.name, Text(parsed.GetItem(0).GetName()));
    }

    // The first item below a machine follows the same rules; a host is written as it is.
    const TovricURL machine(LR"(\\.\'it''s'\'x.y')");
    EXPECT_EQ(LR"(<it's>* \<x.y>)", Describe(machine));
    EXPECT_EQ(LR"(\\.\'it''s'\'x.y')", Print(machine));
}

TEST_F(TovricUrlTest, RefusesTextsOutsideTheGrammarWithTheWholeText) {
    // Each text breaks one rule of the grammar, and several sit next to an accepted form in the
    // parse table: "..\x" parses, "..x" does not; "a." parses, "a..b" does not.
    const wchar_t* const refused[] = {
        L"..", // a parent step needs its backslash
        L"..x",
        L".",
        L".a",
        L"...",
        LR"(..\\x)",
        LR"(..\.x)",
        LR"(a\\b)", // two backslashes between names
        LR"(a\\)",
        LR"(a.\b)",
        LR"(a\.b)",
        L"a..b",
        LR"(\\\)", // three backslashes
        LR"(\\\a)",
        LR"(\.a)",
        LR"(\..)",
        LR"(\..\..\a)", // a rooted path has at most one parent step
        LR"(\..\.a)",
        LR"(\\.x)",
        LR"(\\..)",
        LR"(\\.\\a)",
        LR"(\\.\.a)",
        LR"(\\.\a.b)", // a dot after the first item below a machine
        LR"(\\.\a.)",
        LR"(\\.\'a\b')", // nor a backslash or slash in it, even quoted
        LR"(\\.\'a/b')",
        LR"(\\.\a/b)",
        LR"(\\host\a.b)",
        LR"(\\host\'a/b')",
        LR"(\\host\a\\b)",
        LR"(\\host\\a)",
        LR"(\\ host)",
        LR"(\\host name)",
        LR"(\\host/x)",
        LR"(\\'host')",
        LR"(\\/x)",
        L"'abc", // unterminated quote
        L"'ab''",
        L"a'b'", // a quote only opens a name
        L"'a'b",
        L"''", // no empty names
        L"a.''",
        L"a\rb",
        L"a\n",
    };
    for (const wchar_t* text : refused) {
        SCOPED_TRACE(testing::Message() << "text " << Narrow(text));
        // Only SyntaxError is caught. An exception of another type leaves the test body and fails
        // the test, and a text that is accepted is reported together with the items it gave.
        try {
            const TovricURL path(text);
            ADD_FAILURE() << "accepted as " << Narrow(Describe(path));
        } catch (const SyntaxError& error) {
            // The message holds the complete input, not the rest from the place where parsing
            // stopped, so the prefix plus the text must match exactly.
            EXPECT_EQ("SyntaxError: " + Narrow(text), error.what());
            // The literal is too large for a signed 32-bit integer and is therefore unsigned. The
            // cast gives the negative value with the same bits for the comparison with the error
            // code.
            EXPECT_EQ(static_cast<std::int32_t>(0x8ABC7004), error.GetErrorCode());
        }
    }
}

// Damaged texts either parse to a path whose text parses back to it, or are refused with
// SyntaxError; nothing else may come out of the parser.
TEST_F(TovricUrlTest, MutatedTextsAreRefusedOrRoundTrip) {
    // One seed for each of the four kinds, in the order network, this machine, relative and
    // rooted. Between them they contain quotes, a doubled quote, dots, parent steps and a closing
    // dot, so that damage lands near each of these.
    const char* const seeds[] = {R"(\\host\a\b.'c.d')", R"(\\.\t\a\'x.y')", R"(..\..\a.b\c)",
                                 R"(\..\'it''s'\z.)"};
    unsigned parsed = 0;
    for (std::uint32_t seed = 0; seed < std::size(seeds); ++seed) {
        const std::vector<std::string> copies = qx::test::MutatedCopies(seeds[seed], 600, 0x70F21C00u + seed);
        for (unsigned index = 0; index < copies.size(); ++index) {
            SCOPED_TRACE(testing::Message() << "seed " << seed << " copy " << index);
            std::wstring text;
            for (const char byte : copies[index]) {
                // Each byte becomes one unit from 0 to 0xFF. Without the step through unsigned
                // char, a byte such as 0xE9 would be sign-extended to 0xFFE9 where char is signed.
                text += static_cast<wchar_t>(static_cast<unsigned char>(byte));
            }
            // The optional is declared before the try block, so that a path built inside it can
            // still be used after it.
            std::optional<TovricURL> path;
            try {
                // Only the pointer is passed, so a NUL among the damaged bytes ends the text
                // there.
                path.emplace(text.c_str());
            } catch (const SyntaxError&) {
                continue;
            }
            // Outside the handler: the printed text must never be refused.
            const TovricURL again(path->ToString().c_str());
            EXPECT_EQ(path->GetKind(), again.GetKind());
            EXPECT_EQ(Describe(*path), Describe(again));
            EXPECT_EQ(Print(*path), Print(again));
            ++parsed;
        }
    }
    // The copies must reach the builder, not only the refusals.
    EXPECT_GT(parsed, 100u);
}

TEST_F(TovricUrlTest, CombiningResolvesParentItemsAgainstTheBase) {
    // Each parent item of the relative path removes the last item collected so far, and the names
    // after it are added. For \\.\t\a\b with ..\c, b is removed and c follows a. When nothing is
    // left to remove, the kind of the base decides: for a with ..\..\b the first step removes a
    // and the second stays, which gives ..\b.
    struct {
        const wchar_t* base;
        const wchar_t* relative;
        const wchar_t* combined;
    } const cases[] = {
        {LR"(\\.\t\a\b)", LR"(..\c)", LR"(\\.\t\a\c)"},
        // Nothing lies above a machine.
        {LR"(\\.\t)", LR"(..\..\c)", LR"(\\.\c)"},
        {LR"(\\.\)", LR"(..\c)", LR"(\\.\c)"},
        // Nor above the host of a network path, which stays.
        {LR"(\\host\t)", LR"(..\..\c)", LR"(\\host\c)"},
        {LR"(\\host)", LR"(..\..\x\y)", LR"(\\host\x\y)"},
        {LR"(\\host\a\b)", LR"(..\..\..\..\)", LR"(\\host)"},
        {LR"(\\)", LR"(..\h\a)", LR"(\\h\a)"},
        // A rooted path keeps one parent item at its root.
        {LR"(\a\b)", LR"(..\..\..\..\c)", LR"(\..\c)"},
        {LR"(\..\a)", LR"(..\..\c)", LR"(\..\c)"},
        // A relative path collects the parent items that reach past its start.
        {L"a", LR"(..\..\b)", LR"(..\b)"},
        {LR"(..\a)", LR"(..\..\b)", LR"(..\..\b)"},
        // The first item of the relative path follows "\"; the others keep their separators.
        {LR"(\\.\t)", L"x.y", LR"(\\.\t\x.y)"},
        {L"", L"x.y", L"x.y"},
        {LR"(\\.\t\a)", L"", LR"(\\.\t\a)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << Narrow(c.base) << " with " << Narrow(c.relative));
        const TovricURL base(c.base);
        const TovricURL combined(base, TovricURL(c.relative));
        // The result takes its kind from the base, even where the items of the base are used up.
        EXPECT_EQ(base.GetKind(), combined.GetKind());
        EXPECT_EQ(c.combined, Print(combined));
        // Exactly the first item is marked first.
        for (std::uint32_t index = 0; index < combined.GetCount(); ++index) {
            // Items from both paths end up in one list, so the first item of the relative path
            // must lose its mark when it lands behind others, and must keep it when the base has
            // no items.
            EXPECT_EQ(index == 0, combined.GetItem(index).IsFirst()) << "item " << index;
            EXPECT_EQ(index == 0, combined.GetItem(index).GetSeparator() == L'\0') << "item " << index;
        }
        // The base must come through unchanged. Comparing with the table text works because the
        // bases are already written in their printed form.
        EXPECT_EQ(c.base, Print(base));
    }
}

TEST_F(TovricUrlTest, PushFrontMakesTheNewItemFirstAndGivesTheOldFirstABackslash) {
    TovricURL path(LR"(\\.\a\b)");
    // The "." given here is cleared because x becomes the first item. The old first item a had no
    // separator and needs one now, and it gets "\".
    path.PushFront(Element(L'.', WString(L"x")));
    EXPECT_EQ(LR"(<x>* \<a> \<b>)", Describe(path));
    EXPECT_EQ(LR"(\\.\x\a\b)", Print(path));

    // The items after the old first one keep their separators.
    TovricURL tail;
    tail.Append(Element(L'.', WString(L"c")));
    // The "." of d must survive the push. If PushFront reset more than the old first item, the
    // result would show \<d>.
    tail.Append(Element(L'.', WString(L"d")));
    tail.PushFront(Element(L'\\', WString(L"e")));
    EXPECT_EQ(LR"(<e>* \<c> .<d>)", Describe(tail));

    TovricURL empty;
    empty.PushFront(Element(L'\\', WString(L"only")));
    EXPECT_EQ(L"<only>*", Describe(empty));

    TovricURL relative(L"a");
    // An Element made from a separator alone is a parent item. At the front of a relative path it
    // is accepted, unlike on the machine and rooted paths of the next test.
    relative.PushFront(Element(L'\\'));
    EXPECT_EQ(LR"(..* \<a>)", Describe(relative));
    EXPECT_EQ(LR"(..\a)", Print(relative));
}

TEST_F(TovricUrlTest, MisplacedParentItemsAreRefusedAndLeaveThePathUnchanged) {
    // On this path a parent item is refused at the front and at the end, and so is a named item
    // without a separator once other items are there. The description afterwards shows that the
    // refused calls added nothing.
    TovricURL machine(LR"(\\.\a\b)");
    EXPECT_THROW(machine.PushFront(Element(L'\0')), SyntaxError);
    EXPECT_THROW(machine.Append(Element(L'\\')), SyntaxError);
    EXPECT_THROW(machine.Append(Element(L'\0', WString(L"c"))), SyntaxError);
    EXPECT_EQ(LR"(<a>* \<b>)", Describe(machine));

    // The parser accepts one parent step at a root, as in \..\a, but PushFront refuses it on a
    // rooted path even when that is empty.
    TovricURL rooted(L"\\");
    EXPECT_THROW(rooted.PushFront(Element(L'\\')), SyntaxError);
    EXPECT_EQ(0u, rooted.GetCount());

    try {
        machine.Append(Element(L'.'));
        ADD_FAILURE() << "a parent item was appended";
    } catch (const SyntaxError& error) {
        // No input text belongs to this error, so the message is the bare name, without the colon
        // that follows it in parser errors.
        EXPECT_STREQ("SyntaxError", error.what());
    }
}

TEST_F(TovricUrlTest, AppendMarksTheOnlyItemFirstAndClearsItsSeparator) {
    // The leading backslash in the printed \a.b\c comes from the kind, not from an item: the "."
    // given with a was cleared, while b and c keep what they were given.
    TovricURL path(L"\\");
    path.Append(Element(L'.', WString(L"a")));
    path.Append(Element(L'.', WString(L"b")));
    path.Append(Element(L'\\', WString(L"c")));
    EXPECT_EQ(LR"(<a>* .<b> \<c>)", Describe(path));
    EXPECT_EQ(LR"(\a.b\c)", Print(path));

    TovricURL network;
    network.SetKind(TovricURL::Network);
    // A separator of L'\0' is accepted here because the path is still empty. The host keeps its
    // dot without quotes, while x.y below it must be quoted, or its dot would separate two items.
    network.Append(Element(L'\0', WString(L"host.example")));
    network.Append(Element(L'\\', WString(L"x.y")));
    EXPECT_EQ(LR"(\\host.example\'x.y')", Print(network));
}

TEST_F(TovricUrlTest, ElementsCheckSeparatorAndName) {
    try {
        Element(L'/', WString(L"a"));
        ADD_FAILURE() << "separator / accepted";
    } catch (const SyntaxError& error) {
        // The refused separator is part of the message. The empty name below has nothing to show,
        // so its message is the bare name.
        EXPECT_STREQ("SyntaxError: /", error.what());
    }
    try {
        Element(L'\\', WString());
        ADD_FAILURE() << "empty name accepted";
    } catch (const SyntaxError& error) {
        EXPECT_STREQ("SyntaxError", error.what());
    }
    EXPECT_THROW(Element(L':'), SyntaxError);

    // A parent item has a separator but no name, and asking for the name throws instead of giving
    // an empty string. Callers therefore test IsParent first.
    const Element parent(L'\\');
    EXPECT_TRUE(parent.IsParent());
    EXPECT_EQ(L'\\', parent.GetSeparator());
    EXPECT_THROW(parent.GetName(), SyntaxError);

    const Element named(L'.', WString(L"n"));
    EXPECT_FALSE(named.IsParent());
    // An element on its own is not marked first; it gets the mark from the path that takes it in.
    EXPECT_FALSE(named.IsFirst());
    EXPECT_EQ(L"n", Text(named.GetName()));
}

// Zero is refused and the old kind stays. Other numbers are stored without a check, even 9, which
// shows up only in printing, where ERROR takes the place of the prefix. Changing the kind leaves
// the items alone, so one path prints as \a, a and ERRORa in turn.
TEST_F(TovricUrlTest, KindZeroIsRefusedAndUnknownKindsPrintError) {
    TovricURL path(LR"(\\.\a)");
    EXPECT_THROW(path.SetKind(0), InvalidArgument);
    EXPECT_EQ(TovricURL::ThisMachine, path.GetKind());

    path.SetKind(TovricURL::Rooted);
    EXPECT_EQ(LR"(\a)", Print(path));
    path.SetKind(TovricURL::Relative);
    EXPECT_EQ(L"a", Print(path));
    path.SetKind(9);
    EXPECT_EQ(9u, path.GetKind());
    EXPECT_EQ(L"ERRORa", Print(path));
}

// Each object is changed after it was copied, so items or a kind shared between two of them would
// show in the text of the other. In the assigned path the host has become an ordinary first item,
// because the kind is now rooted.
TEST_F(TovricUrlTest, CopiesAreIndependent) {
    const TovricURL original(LR"(\\host\a)");
    TovricURL copy(original);
    copy.Append(Element(L'\\', WString(L"b")));
    TovricURL assigned;
    assigned = copy;
    assigned.SetKind(TovricURL::Rooted);
    EXPECT_EQ(LR"(\\host\a)", Print(original));
    EXPECT_EQ(LR"(\\host\a\b)", Print(copy));
    EXPECT_EQ(LR"(\host\a\b)", Print(assigned));
}
