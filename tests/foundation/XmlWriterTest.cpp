/*
 * Fixes the exact characters and bytes a tree is written as, and how saving behaves when memory
 * runs out. Layout and escaping are checked on the text form, the encoding on the buffer that
 * SaveToBuffer fills. The two tests with refusals first save the sample document undisturbed, then
 * save it again round by round and compare each finished result with that reference.
 */
#include "support/HeapCounter.h"
#include "support/MallocSpy.h"
#include "support/RefusalLoop.h"
#include "xmldom/CAttribute.h"
#include "xmldom/CCDATA.h"
#include "xmldom/CComment.h"
#include "xmldom/CDoc.h"
#include "xmldom/CElement.h"
#include "xmldom/CText.h"
#include "XmlTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace qx::px::xml;
using qx::kfe::SharedBuffer;
using qx::test::xml::BufferOf;
using qx::test::xml::BytesOf;
using qx::test::xml::kDeclaration;
using qx::test::xml::TextForm;
using qx::test::xml::Utf16Le;
using qx::test::xml::W;

namespace {

// The root of a master's document: one Item with one Property.
std::unique_ptr<CDoc> ItemDocument(const std::wstring& itemName, const std::wstring& value) {
    auto doc = std::make_unique<CDoc>();
    auto* item = new CElement(W(L"Item"));
    // EXPECT is used here because ASSERT returns without a value and so can't stand in a function
    // that returns one. Each node is attached as soon as it is made, so the document owns it while
    // the rest is built.
    EXPECT_EQ(0, doc->AppendChild(item));
    EXPECT_EQ(0, item->AddAttribute(new CAttribute(W(L"Name"), W(itemName))));
    EXPECT_EQ(0, item->AddAttribute(new CAttribute(W(L"Type"), W(L"ECATMaster"))));
    auto* property = new CElement(W(L"Property"));
    EXPECT_EQ(0, item->AppendChild(property));
    EXPECT_EQ(0, property->AddAttribute(new CAttribute(W(L"Name"), W(L"ECAT.Adapter.Index"))));
    EXPECT_EQ(0, property->SetText(W(value)));
    return doc;
}

TEST(XmlWriter, NewDocumentSavesByteOrderMarkAndDeclarationOnly) {
    CDoc doc;
    SharedBuffer buffer;
    ASSERT_EQ(0, doc.SaveToBuffer(buffer));

    // The mark is spelled out as bytes instead of being taken from kDeclaration, which checks the
    // byte order independently of Utf16Le. The explicit length keeps it at two bytes.
    const std::string expected =
        std::string("\xFF\xFE", 2) + Utf16Le(L"<?xml version = \"1.0\" encoding = \"UTF-16\" ?>\n");
    EXPECT_EQ(expected, BytesOf(buffer));
}

TEST(XmlWriter, ItemTreeIsWrittenWithoutIndentationOrEmptyTags) {
    const auto doc = ItemDocument(L"EtherCAT Master", L"5");
    const std::wstring expected = kDeclaration + L"<Item Name=\"EtherCAT Master\" Type=\"ECATMaster\">\n"
                                                 L"<Property Name=\"ECAT.Adapter.Index\">\n"
                                                 L"5</Property>\n"
                                                 L"</Item>\n";
    EXPECT_EQ(expected, TextForm(*doc));

    // The saved bytes are exactly the text form's units, its U+FEFF giving FF FE.
    SharedBuffer buffer(L"old", 6);
    // The buffer already holds six bytes, so this also shows that saving replaces the content
    // instead of appending to it.
    ASSERT_EQ(0, doc->SaveToBuffer(buffer));
    EXPECT_EQ(Utf16Le(expected), BytesOf(buffer));
}

TEST(XmlWriter, NodesOfEveryKindHaveTheirTextForm) {
    // Line breaks belong to the kind of node: both tags of an element and a comment end with one,
    // while CDATA, text and attributes have none. An attribute brings its own leading space.
    CElement empty(W(L"Empty"));
    EXPECT_EQ(L"<Empty>\n</Empty>\n", TextForm(empty));
    EXPECT_EQ(L"<![CDATA[a<&>\"]]>", TextForm(CCDATA(W(L"a<&>\""))));
    EXPECT_EQ(L"<!-- a < & b -->\n", TextForm(CComment(W(L" a < & b "))));
    EXPECT_EQ(L" Name=\"x\"", TextForm(CAttribute(W(L"Name"), W(L"x"))));

    // Names and texts end at their first NUL.
    EXPECT_EQ(L"ab", TextForm(CText(W(std::wstring(L"ab\0cd", 5)))));

    CDoc doc;
    ASSERT_EQ(0, doc.AppendChild(new CComment(W(L"before"))));
    auto* root = new CElement(W(L"r"));
    ASSERT_EQ(0, doc.AppendChild(root));
    ASSERT_EQ(0, doc.AppendChild(new CComment(W(L"after"))));
    // Three leaves in a row show that nothing is put between siblings; the break before the end
    // tag comes from the comment.
    ASSERT_EQ(0, root->AppendChild(new CText(W(L"t"))));
    ASSERT_EQ(0, root->AppendChild(new CCDATA(W(L"c"))));
    ASSERT_EQ(0, root->AppendChild(new CComment(W(L"m"))));
    EXPECT_EQ(kDeclaration + L"<!--before-->\n<r>\nt<![CDATA[c]]><!--m-->\n</r>\n<!--after-->\n",
              TextForm(doc));

    qx::kfe::StringBase<wchar_t> children;
    // Gives the children alone, without the tags and without the line break that follows the start
    // tag.
    root->ChildrenToString(children);
    EXPECT_EQ(L"t<![CDATA[c]]><!--m-->\n", std::wstring(children.c_str(), children.Length()));
    CElement childless(W(L"x"));
    // Old content has to disappear even when there are no children to write.
    children = L"stale";
    childless.ChildrenToString(children);
    EXPECT_EQ(0u, children.Length());
}

// A '>' is escaped just where it follows two closing brackets directly. In "]]]>" the last two
// brackets count, giving "]]]&gt;", while in "] ]>" the space breaks the sequence. The writer
// doesn't recognise entities: "&lt;" becomes "&amp;lt;", so callers must pass plain text.
TEST(XmlWriter, TextsEscapeLessThanAmpersandAndTheEndOfACdataSection) {
    const struct {
        const wchar_t* text;
        const wchar_t* written;
    } cases[] = {
        {L"a<b&c>d\"e'f", L"a&lt;b&amp;c>d\"e'f"},
        {L"a]]>b", L"a]]&gt;b"},
        {L"]]]>", L"]]]&gt;"},
        {L"]>]]", L"]>]]"},
        {L"] ]>", L"] ]>"},
        {L"&lt;", L"&amp;lt;"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.written, TextForm(CText(W(c.text)))) << c.text;
    }
}

// The value stands between double quotes, so that character must be escaped, while the single
// quote and '>' stay. An empty value still writes the name and a pair of quotes.
TEST(XmlWriter, AttributeValuesEscapeAmpersandLessThanAndDoubleQuote) {
    const struct {
        const wchar_t* value;
        const wchar_t* written;
    } cases[] = {
        {L"Status & Control", L" Name=\"Status &amp; Control\""},
        {L"a<b", L" Name=\"a&lt;b\""},
        {L"say \"hi\"", L" Name=\"say &quot;hi&quot;\""},
        {L"a>b'c", L" Name=\"a>b'c\""},
        {L"", L" Name=\"\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.written, TextForm(CAttribute(W(L"Name"), W(c.value)))) << c.value;
    }
}

// What a failed save may leave behind: the old content or nothing, but no partly written document.
bool KeptOrEmpty(const SharedBuffer& buffer) {
    return BytesOf(buffer) == "old" || buffer.Size() == 0;
}

TEST(XmlWriter, SaveToBufferAnswersOutOfMemoryForEveryRefusedTaskAllocation) {
    // Both values contain characters that need escaping, so the refusals also run through a save
    // that escapes an attribute and a text.
    const auto doc = ItemDocument(L"Status & Control", L"a]]>b");
    SharedBuffer reference;
    ASSERT_EQ(0, doc->SaveToBuffer(reference));

    qx::test::MallocSpyRegistration spy;
    qx::test::TaskAllocatorRefusals refusals(*spy);
    qx::test::RefusalLoop loop(refusals);
    while (loop.NextRound()) {
        // Made anew in each round so that it starts with known content, and destroyed at the end
        // of the round, before the final count of live blocks.
        SharedBuffer buffer("old", 3);
        loop.Answer(-90109, [&] { return doc->SaveToBuffer(buffer); });
        if (loop.Refused()) {
            EXPECT_TRUE(KeptOrEmpty(buffer)) << loop;
        } else {
            EXPECT_EQ(BytesOf(reference), BytesOf(buffer));
        }
    }
    EXPECT_EQ(0u, spy->LiveBlocks());
}

TEST(XmlWriter, SaveToBufferAnswersOutOfMemoryForEveryRefusedHeapAllocation) {
    const auto doc = ItemDocument(L"Status & Control", L"a]]>b");
    SharedBuffer reference;
    ASSERT_EQ(0, doc->SaveToBuffer(reference));

    qx::test::HeapRefusals refusals;
    qx::test::RefusalLoop loop(refusals);
    while (loop.NextRound()) {
        SharedBuffer buffer("old", 3);
        // Taken after the buffer exists and compared in successful rounds too: a finished save
        // must leave the number of heap blocks as it was, just like a refused one.
        const std::size_t before = qx::test::LiveHeapBlocks();
        loop.Answer(-90109, [&] { return doc->SaveToBuffer(buffer); });
        EXPECT_EQ(before, qx::test::LiveHeapBlocks()) << loop;
        if (loop.Refused()) {
            EXPECT_TRUE(KeptOrEmpty(buffer)) << loop;
        } else {
            EXPECT_EQ(BytesOf(reference), BytesOf(buffer));
        }
    }
}

} // namespace
