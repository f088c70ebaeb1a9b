/*
 * Checks what the XML parser builds from a buffer, what it refuses, and that neither errors nor
 * failed allocations leave nodes behind. Most tests parse into a document that already holds a
 * comment, so a successful parse must replace the old content and a refused one must empty the
 * target. Trees are compared through their TextForm, which puts a line end after each start tag;
 * several tests also save a tree and read it back. The last two repeat one parse while allocations
 * are refused.
 */
#include "qx/kfe/Exception.h"
#include "support/HeapCounter.h"
#include "support/MallocSpy.h"
#include "support/RefusalLoop.h"
#include "xmldom/CAttribute.h"
#include "xmldom/CComment.h"
#include "xmldom/CDoc.h"
#include "xmldom/CElement.h"
#include "xmldom/CText.h"
#include "xmldom/CXmlParser.h"
#include "xmldom/HandlerText.h"
#include "XmlTestSupport.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace qx::px::xml;
using qx::kfe::SharedBuffer;
using WString = qx::kfe::StringBase<wchar_t>;
using qx::test::xml::BufferOf;
using qx::test::xml::kDeclaration;
using qx::test::xml::TextForm;
using qx::test::xml::Utf16Le;
using qx::test::xml::W;

namespace {

// Takes the stored length instead of stopping at the first null character, so extra or missing
// units at the end are noticed.
std::wstring Exact(const WString& text) {
    return std::wstring(text.c_str(), text.Length());
}

// The code of GetChildren is left out on purpose: a node without children answers 90100 and leaves
// the list empty, which counts as 0 here.
std::size_t ChildCount(const CNode& node) {
    std::vector<CNode*> children;
    node.GetChildren(children);
    return children.size();
}

// A document that already holds something, so that a parse must replace it.
CDocPtr StaleDocument() {
    auto doc = boost::make_shared<CDoc>();
    EXPECT_EQ(0, doc->AppendChild(new CComment(W(L"stale"))));
    return doc;
}

// Builds a parser for each call, because a parser cannot be used for a second buffer.
std::int32_t ParseInto(const std::string& bytes, CNode& target) {
    CXmlParser parser;
    EXPECT_EQ(0, parser.GetStatus());
    return parser.Parse(BufferOf(bytes), target);
}

// Gives a borrowed pointer into the document, or null if there is no root; it must not outlive the
// document.
CElement* RootOf(const CDoc& doc) {
    CElement* root = nullptr;
    EXPECT_EQ(0, doc.GetRootElement(root));
    return root;
}

TEST(XmlReader, Utf8WithoutByteOrderMarkAndUtf16WithOneBothParse) {
    const std::string utf8 = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                             "<Item Name=\"Kl\xC3\xA9mme\">\xE2\x82\xAC 5</Item>";
    // A hex escape runs as far as hex digits follow; in "\x20AC 5" it is the space that ends it,
    // and without the space the 5 would become part of the number.
    const std::string utf16 = Utf16Le(
        L"\xFEFF<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<Item Name=\"Kl\xE9mme\">\x20AC 5</Item>");
    for (const std::string& input : {utf8, utf16}) {
        const CDocPtr doc = StaleDocument();
        ASSERT_EQ(0, ParseInto(input, *doc));
        EXPECT_EQ(kDeclaration + L"<Item Name=\"Kl\xE9mme\">\n\x20AC 5</Item>\n", TextForm(*doc));
    }
}

TEST(XmlReader, WrittenDocumentReadsBackToTheSameText) {
    CDoc original;
    auto* item = new CElement(W(L"Item"));
    ASSERT_EQ(0, original.AppendChild(new CComment(W(L" deployed "))));
    ASSERT_EQ(0, original.AppendChild(item));
    ASSERT_EQ(0, item->AddAttribute(new CAttribute(W(L"Name"), W(L"Slave 1"))));
    ASSERT_EQ(0, item->AddAttribute(new CAttribute(W(L"Revision"), W(L"00000001"))));
    // The first two values need escaping when written; the empty one is the case in which the tree
    // read back differs from the original.
    for (const wchar_t* value : {L"a&b", L"1 < 2", L""}) {
        auto* property = new CElement(W(L"Property"));
        ASSERT_EQ(0, item->AppendChild(property));
        ASSERT_EQ(0, property->SetText(W(value)));
    }
    SharedBuffer saved;
    ASSERT_EQ(0, original.SaveToBuffer(saved));

    CDoc read;
    CXmlParser parser;
    ASSERT_EQ(0, parser.Parse(saved, read));
    // The texts agree although the trees do not: the empty text child of the third property exists
    // in the original only and leaves no trace in the written form.
    EXPECT_EQ(TextForm(original), TextForm(read));

    // An empty text is written as no characters at all, so it reads back as no text child.
    std::vector<CElement*> properties;
    ASSERT_EQ(0, RootOf(read)->GetElementsByPath(W(L"Property"), properties));
    ASSERT_EQ(3u, properties.size());
    WString text;
    EXPECT_EQ(0, properties[0]->GetText(text));
    EXPECT_EQ(L"a&b", Exact(text));
    EXPECT_EQ(1u, ChildCount(*properties[0]));
    EXPECT_EQ(90100, properties[2]->GetText(text));
}

// In plain text line ends are dropped, even one given as "&#10;", while blanks and tabs next to
// other characters stay. Text made of just tabs and line ends leaves no child, but a single blank
// does. CDATA keeps its line ends, with "\r\n" read as "\n", and two CDATA sections in a row
// remain two children.
TEST(XmlReader, LineEndsVanishAdjacentTextsMergeAndCdataStaysApart) {
    const struct {
        const char* input;
        const wchar_t* rootText;
        std::size_t rootChildren;
    } cases[] = {
        {"<a>\n  x\n</a>", L"<a>\n  x</a>\n", 1},
        {"<a>one\r\ntwo\rthree&#10;four</a>", L"<a>\nonetwothreefour</a>\n", 1},
        {"<a>a&amp;b&#x3C;c</a>", L"<a>\na&amp;b&lt;c</a>\n", 1},
        {"<a>\t\r\n\t</a>", L"<a>\n</a>\n", 0},
        {"<a> </a>", L"<a>\n </a>\n", 1},
        {"<a>x\ty</a>", L"<a>\nx\ty</a>\n", 1},
        {"<a>x<![CDATA[y]]>z</a>", L"<a>\nx<![CDATA[y]]>z</a>\n", 3},
        {"<a><![CDATA[]]></a>", L"<a>\n</a>\n", 0},
        {"<a><![CDATA[p\r\n<q>&amp;]]><![CDATA[r]]></a>", L"<a>\n<![CDATA[p\n<q>&amp;]]><![CDATA[r]]></a>\n",
         2},
        {"<a>x<!--c-->y</a>", L"<a>\nx<!--c-->\ny</a>\n", 3},
        {"<a>x<b/>y</a>", L"<a>\nx<b>\n</b>\ny</a>\n", 3},
        {"<a b='1' c=\"&lt;&amp;&quot;\"/>", L"<a b=\"1\" c=\"&lt;&amp;&quot;\">\n</a>\n", 0},
        {"<p:a xmlns:p='urn:x'>x</p:a>", L"<p:a xmlns:p=\"urn:x\">\nx</p:a>\n", 1},
        {"<a>&#x1F600;&#233;</a>", L"<a>\n\xD83D\xDE00\xE9</a>\n", 1},
        {"<a>\xF0\x9F\x98\x80</a>", L"<a>\n\xD83D\xDE00</a>\n", 1},
    };
    for (const auto& c : cases) {
        const CDocPtr doc = StaleDocument();
        ASSERT_EQ(0, ParseInto(c.input, *doc)) << c.input;
        EXPECT_EQ(kDeclaration + c.rootText, TextForm(*doc)) << c.input;
        // The count catches what the text cannot show: "a&amp;b&#x3C;c" may reach the parser in
        // pieces, yet it must end up as one text child and not as several that print alike.
        EXPECT_EQ(c.rootChildren, ChildCount(*RootOf(*doc))) << c.input;
    }
}

TEST(XmlReader, CommentsAroundTheRootBelongToTheDocumentAndInstructionsArePassedOver) {
    const CDocPtr doc = StaleDocument();
    ASSERT_EQ(0, ParseInto("<?xml version='1.0'?><!--before--><?app data?><Item/><!--after-->", *doc));
    EXPECT_EQ(kDeclaration + L"<!--before-->\n<Item>\n</Item>\n<!--after-->\n", TextForm(*doc));
    // The two comments and the root; the processing instruction leaves no node.
    EXPECT_EQ(3u, ChildCount(*doc));
}

// The last two rows contain null bytes and therefore give their length: 6 for a byte order mark
// with two UTF-16 units, 8 for an element with a null byte as its text. Without the length the
// strings would end at the first null byte and test something else.
TEST(XmlReader, MalformedInputAnswersParseFailedAndLeavesTheTargetEmpty) {
    const std::string cases[] = {
        "",
        "<a>",
        "<a></b>",
        "<a/><b/>",
        "text",
        "<a>x</a>text",
        "<a x='1' x='2'/>",
        "<a x=1/>",
        "<a>\xC3</a>",
        "<a>\xED\xA0\xBD\xED\xB8\x80</a>",
        "<a>\x01</a>",
        "<a>]]></a>",
        "<a>&undefined;</a>",
        "<a><!-- a -- b --></a>",
        "<?xml version='1.0' encoding='UTF-16'?><a/>",
        "<?xml version='1.0' encoding='x-unknown'?><a/>",
        std::string("\xFF\xFE<\0a\0", 6),
        std::string("<a>\0</a>", 8),
    };
    for (const std::string& input : cases) {
        const CDocPtr doc = StaleDocument();
        EXPECT_EQ(-90107, ParseInto(input, *doc)) << input;
        EXPECT_EQ(0u, ChildCount(*doc)) << input;
    }
}

// XML itself tells "Name" from "name", so the input is well-formed and the refusal comes from
// building the tree. That is why the code is -90102 and not -90107.
TEST(XmlReader, AttributesDifferingOnlyInCaseAreRefused) {
    // Counted around the block, so that the document is destroyed before the comparison. The
    // attribute that was turned down and the elements built so far must all have been freed.
    const std::size_t before = qx::test::LiveHeapBlocks();
    {
        const CDocPtr doc = StaleDocument();
        EXPECT_EQ(-90102, ParseInto("<Item><Property Name='a' name='b'/></Item>", *doc));
        EXPECT_EQ(0u, ChildCount(*doc));
    }
    EXPECT_EQ(before, qx::test::LiveHeapBlocks());
}

// A few hundred bytes of nested entity declarations would expand to gigabytes of text.
TEST(XmlReader, DocumentTypeDeclarationsAreRefused) {
    // Every level repeats the one before it eight times. "l0" has 2 characters, so "&l11;" would
    // expand to 2 * 8^11 = 17179869184 characters from a very short input.
    std::string laughs = "<!DOCTYPE a [<!ENTITY l0 'ha'>";
    for (int level = 1; level < 12; ++level) {
        const std::string previous = "&l" + std::to_string(level - 1) + ";";
        laughs += "<!ENTITY l" + std::to_string(level) + " '" + previous + previous + previous + previous +
                  previous + previous + previous + previous + "'>";
    }
    laughs += "]><a>&l11;</a>";
    // The first row declares no entity at all: the declaration itself is refused, so no expansion
    // ever has to be measured.
    const std::string cases[] = {"<!DOCTYPE a><a/>", "<!DOCTYPE a [<!ENTITY e 'x'>]><a>&e;</a>", laughs};
    for (const std::string& input : cases) {
        const CDocPtr doc = StaleDocument();
        EXPECT_EQ(-90107, ParseInto(input, *doc)) << input;
        EXPECT_EQ(0u, ChildCount(*doc)) << input;
    }
}

// Depth 2 gives "<a><a></a></a>", which is 7 characters per level.
std::string Nested(std::uint32_t depth) {
    std::string text;
    for (std::uint32_t i = 0; i < depth; ++i) {
        text += "<a>";
    }
    for (std::uint32_t i = 0; i < depth; ++i) {
        text += "</a>";
    }
    return text;
}

// Deleting and writing a tree recurse once per level; without a limit a few hundred kilobytes of
// start tags overflow the stack.
TEST(XmlReader, ElementsNestedTooDeeplyAreRefused) {
    const CDocPtr doc = StaleDocument();
    // The limit itself is still allowed, and a tree of that depth must also be writable and
    // readable again.
    ASSERT_EQ(0, ParseInto(Nested(CXmlParser::kMaxElementDepth), *doc));
    SharedBuffer saved;
    EXPECT_EQ(0, doc->SaveToBuffer(saved));
    CDoc again;
    CXmlParser parser;
    EXPECT_EQ(0, parser.Parse(saved, again));

    // One level too many tests the border; 200000 levels, about 1.4 MB of tags, would exhaust the
    // stack if the check came only after the tree was built. The document is used again each time,
    // so the first refusal also has to clear the deep tree parsed above.
    for (const std::uint32_t depth : {CXmlParser::kMaxElementDepth + 1, 200000u}) {
        EXPECT_EQ(-90107, ParseInto(Nested(depth), *doc)) << depth;
        EXPECT_EQ(0u, ChildCount(*doc)) << depth;
    }
    // The limit counts from the target; siblings do not add up.
    EXPECT_EQ(0, ParseInto("<r>" + Nested(CXmlParser::kMaxElementDepth - 1) + Nested(10) + "</r>", *doc));
}

// F0 9F 98 80 is U+1F600. Less 0x10000 that leaves 0xF600, whose upper ten bits 0x3D give 0xD83D
// and whose lower ten bits 0x200 give 0xDE00. The rows with F0 90 80 80 and F4 8F BF BF are the
// first and last characters that need a pair.
TEST(XmlReader, HandlerTextDecodesFourByteSequencesIntoSurrogatePairs) {
    const struct {
        const char* bytes;
        const wchar_t* text;
    } decoded[] = {
        {"", L""},
        {"a\xC3\xA9\xE2\x82\xAC", L"a\xE9\x20AC"},
        {"\xF0\x90\x80\x80", L"\xD800\xDC00"},
        {"x\xF0\x9F\x98\x80y\xF4\x8F\xBF\xBFz", L"x\xD83D\xDE00y\xDBFF\xDFFFz"},
        // Three-byte surrogates stay what the strict decoder makes of them.
        {"\xED\xA0\xBD\xED\xB8\x80", L"\xD83D\xDE00"},
    };
    for (const auto& c : decoded) {
        EXPECT_EQ(c.text, Exact(DecodeHandlerText(c.bytes, std::strlen(c.bytes)))) << c.bytes;
    }
    const char* refused[] = {
        "\xF0\x8F\xBF\xBF", // over-long
        "\xF4\x90\x80\x80", // past U+10FFFF
        "\xF0\x9F\x98",     // cut off
        "\xF8\x88\x80\x80\x80", "\xC0\x80", "a\x80",
    };
    // A bad sequence throws instead of being replaced, so callers have to expect the exception.
    for (const char* bytes : refused) {
        EXPECT_THROW(DecodeHandlerText(bytes, std::strlen(bytes)), qx::kfe::exception::InvalidSequence)
            << bytes;
    }
}

TEST(XmlReader, ParserReadsOneBufferOnly) {
    CXmlParser parser;
    CDoc doc;
    ASSERT_EQ(0, parser.Parse(BufferOf("<Item/>"), doc));
    // The second buffer is well-formed, but the parser is used up. The refusal still empties the
    // document, so the tree from the first call is lost.
    EXPECT_EQ(-90107, parser.Parse(BufferOf("<Item/>"), doc));
    EXPECT_EQ(0u, ChildCount(doc));

    // A failed first parse uses the parser up in the same way; it does not recover for a valid
    // buffer.
    CXmlParser failed;
    EXPECT_EQ(-90107, failed.Parse(BufferOf("<Item>"), doc));
    EXPECT_EQ(-90107, failed.Parse(BufferOf("<Item/>"), doc));
    EXPECT_EQ(0u, ChildCount(doc));
}

// The target keeps its own name and tag and only its children are replaced. Comments outside the
// root element end up under the target, as they do with a document.
TEST(XmlReader, ParsesUnderAnElementToo) {
    CElement target(W(L"Holder"));
    ASSERT_EQ(0, target.AppendChild(new CText(W(L"stale"))));
    ASSERT_EQ(0, ParseInto("<!--c--><Item>x</Item>", target));
    EXPECT_EQ(L"<Holder>\n<!--c-->\n<Item>\nx</Item>\n</Holder>\n", TextForm(target));
}

// Names with "&", "<" and double quotes come from device profiles; a text may hold "]]>"; the
// writer gives characters outside the BMP as surrogate pairs. All of them must survive saving
// and reading.
TEST(XmlReader, EscapedCharactersAndSurrogatePairsRoundTrip) {
    const std::wstring name = L"Status & Control <0x6041> \"Word\" ]]>";
    // Holds "]]>" alone and with a third bracket in front, where an escape that counts brackets
    // wrongly would go astray.
    const std::wstring text = L"a]]>b ]]]> <&> \xD83D\xDE00 end";
    // U+10000 and U+10FFFF, the two ends of the range that needs surrogate pairs.
    const std::wstring outside = L"\xD800\xDC00\xDBFF\xDFFF";

    CDoc original;
    auto* item = new CElement(W(L"Item"));
    ASSERT_EQ(0, original.AppendChild(item));
    ASSERT_EQ(0, item->AddAttribute(new CAttribute(W(L"Name"), W(name))));
    ASSERT_EQ(0, item->AddAttribute(new CAttribute(W(L"Unit"), W(outside))));
    ASSERT_EQ(0, item->SetText(W(text)));
    SharedBuffer saved;
    ASSERT_EQ(0, original.SaveToBuffer(saved));

    const CDocPtr read = StaleDocument();
    CXmlParser parser;
    ASSERT_EQ(0, parser.Parse(saved, *read));
    CElement* root = RootOf(*read);
    ASSERT_NE(nullptr, root);
    // FindAttribute lends a pointer to a node of the tree; it is not deleted here and is valid
    // only while the document lives.
    CAttribute* attribute = nullptr;
    ASSERT_EQ(0, root->FindAttribute(W(L"Name"), attribute));
    EXPECT_EQ(name, Exact(attribute->GetValue()));
    ASSERT_EQ(0, root->FindAttribute(W(L"Unit"), attribute));
    EXPECT_EQ(outside, Exact(attribute->GetValue()));
    WString readText;
    EXPECT_EQ(0, root->GetText(readText));
    EXPECT_EQ(text, Exact(readText));
    EXPECT_EQ(TextForm(original), TextForm(*read));
}

// Holds each kind of content the tests above use, from escaped attributes and split text to CDATA
// and nested comments, so that the refusals below hit many different places in the parser.
const char kRichDocument[] = "<?xml version='1.0' encoding='UTF-8'?>\n"
                             "<!--head-->\n"
                             "<Item Name='Status &amp; Control' Type='ECATSlave' Revision='00000001'>\n"
                             "  <Property Name='ECAT.Name'>Kl\xC3\xA9mme &#x1F600; a&amp;b</Property>\n"
                             "  <Property Name='ECAT.Slave.Comment'><![CDATA[<raw>]]>tail</Property>\n"
                             "  <Item Name='PDO' Type='ECATPDO'><!--inner--></Item>\n"
                             "</Item>\n"
                             "<!--tail-->";

TEST(XmlReader, RefusedTaskAllocationsAnswerOutOfMemoryAndLeaveTheTargetEmpty) {
    CDoc reference;
    ASSERT_EQ(0, ParseInto(kRichDocument, reference));
    // Reference and input are made before the spy is registered, so their allocations are neither
    // refused nor counted.
    const SharedBuffer input = BufferOf(kRichDocument);

    qx::test::MallocSpyRegistration spy;
    qx::test::TaskAllocatorRefusals refusals(*spy);
    qx::test::RefusalLoop loop(refusals);
    while (loop.NextRound()) {
        CDoc doc;
        ASSERT_EQ(0, doc.AppendChild(new CComment(W(L"stale"))));
        CXmlParser parser;
        // Only the parse runs inside Answer. In a round with a refusal it must give -90109, not
        // the code for malformed input.
        loop.Answer(-90109, [&] { return parser.Parse(input, doc); });
        if (loop.Refused()) {
            EXPECT_EQ(0u, ChildCount(doc)) << loop;
        } else {
            // A round without a refusal must give the full tree, which shows that earlier refusals
            // left nothing behind that disturbs a later parse.
            EXPECT_EQ(TextForm(reference), TextForm(doc));
        }
    }
    // Guards the test itself: with few or no refused rounds the checks above would pass without
    // having tested anything.
    EXPECT_GT(loop.RefusedRounds(), 10u);
    EXPECT_EQ(0u, spy->LiveBlocks());
}

TEST(XmlReader, RefusedHeapAllocationsAnswerOutOfMemoryAndLeakNothing) {
    CDoc reference;
    ASSERT_EQ(0, ParseInto(kRichDocument, reference));
    const SharedBuffer input = BufferOf(kRichDocument);

    // Taken after the reference and the input exist, since both are still alive at the comparison
    // at the end.
    const std::size_t before = qx::test::LiveHeapBlocks();
    qx::test::HeapRefusals refusals;
    qx::test::RefusalLoop loop(refusals);
    while (loop.NextRound()) {
        CDoc doc;
        ASSERT_EQ(0, doc.AppendChild(new CComment(W(L"stale"))));
        CXmlParser parser;
        loop.Answer(-90109, [&] { return parser.Parse(input, doc); });
        if (loop.Refused()) {
            EXPECT_EQ(0u, ChildCount(doc)) << loop;
        } else {
            EXPECT_EQ(TextForm(reference), TextForm(doc));
        }
    }
    EXPECT_GT(loop.RefusedRounds(), 10u);
    // The document and parser of every round are gone here, so a higher number means that some
    // refused round lost a block.
    EXPECT_EQ(before, qx::test::LiveHeapBlocks());
}

} // namespace
