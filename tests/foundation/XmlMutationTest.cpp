/*
 * Feeds damaged copies of a few XML documents to the parser and checks that each one is either
 * refused with a known code or survives writing and reading back. Corpus supplies the seed
 * documents, ForEachMutatedCopy derives the copies and stops at the first failure, and CheckOne
 * parses one copy and counts the outcome in a Tally. Two tests run the same loop, one watching
 * task memory and the other the heap after every copy.
 */
#include "support/HeapCounter.h"
#include "support/Mutation.h"
#include "support/TaskMemCheckedTest.h"
#include "xmldom/CAttribute.h"
#include "xmldom/CDoc.h"
#include "xmldom/CElement.h"
#include "xmldom/CXmlParser.h"
#include "XmlTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

using namespace qx::px::xml;
using qx::kfe::SharedBuffer;
using qx::test::xml::BufferOf;
using qx::test::xml::BytesOf;
using qx::test::xml::TextForm;
using qx::test::xml::W;

namespace {

// With the five seeds of the corpus this makes 25000 inputs for each test.
constexpr unsigned kCopiesPerSeed = 5000;
// Fixed, so that the seed and copy number in a failure message lead back to the same input on the
// next run.
constexpr std::uint32_t kRngSeed = 0x5EED1106;

// What the module writes, as the deployment files hold it.
std::string WrittenSlaveDocument() {
    CDoc doc;
    auto* item = new CElement(W(L"Item"));
    doc.AppendChild(item);
    item->AddAttribute(new CAttribute(W(L"Name"), W(L"Status & Control")));
    item->AddAttribute(new CAttribute(W(L"Type"), W(L"ECATSlave")));
    item->AddAttribute(new CAttribute(W(L"Revision"), W(L"00000001")));
    for (const wchar_t* value : {L"4711", L"a]]>b", L"\xD83D\xDE00", L"True"}) {
        auto* property = new CElement(W(L"Property"));
        item->AppendChild(property);
        property->AddAttribute(new CAttribute(W(L"Name"), W(L"ECAT.Slave.Key")));
        property->SetText(W(value));
    }
    SharedBuffer saved;
    EXPECT_EQ(0, doc.SaveToBuffer(saved));
    return BytesOf(saved);
}

// The seeds differ in what they reach: the writer's own output, mixed quotes with CDATA and
// namespaces, a document type with entities, a byte order mark, and nested items. The one with the
// document type is refused even undamaged, so its copies mostly add to the refused side.
std::vector<std::string> Corpus() {
    return {
        WrittenSlaveDocument(),
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!--c-->\n<Item Name='Kl\xC3\xA9mme' Type=\"ECATIO\">\n"
        "  <Property Name='ECAT.Name'>a&amp;b&#x1F600;&lt;</Property>\n"
        "  <Property Name='ECAT.Comment'><![CDATA[<x>&]]>t\t</Property>\n"
        "  <p:Item xmlns:p='urn:p'><?pi x?>\xE2\x82\xAC</p:Item>\n</Item>\n<!--end-->",
        "<!DOCTYPE Item [<!ENTITY e 'x&#38;#38;y'><!ATTLIST Item Rev CDATA '00000001'>]>"
        "<Item Name='n'>&e;&e;<Property/></Item>",
        "\xEF\xBB\xBF<Item><Property Name=\"ECAT.Slave.InitCmd.Num\">0</Property></Item>",
        "<Item Name=\"M\" Type=\"ECATModule\"><Item Name=\"PDO 0x1A00\" Type=\"ECATPDO\">"
        "<Property Name=\"ECAT.PDO.Index\">6656</Property><Item Name=\"E\" Type=\"ECATIO\"/></Item></Item>",
    };
}

// Tabs and line ends in attribute values read back as spaces; everything else must read back
// exactly as it was written.
std::wstring WithoutLineEnds(std::wstring text) {
    std::replace_if(
        text.begin(), text.end(),
        [](wchar_t unit) { return unit == L'\t' || unit == L'\r' || unit == L'\n'; }, L' ');
    return text;
}

struct Tally {
    unsigned accepted = 0;
    unsigned refused = 0;
};

// Any input answers a code; a refused one leaves the target empty, an accepted one is written
// into a document that reads back to the same text.
void CheckOne(const std::string& input, Tally& tally) {
    CDoc doc;
    CXmlParser parser;
    const std::int32_t result = parser.Parse(BufferOf(input), doc);
    std::vector<CNode*> children;
    if (result != 0) {
        ++tally.refused;
        // -90107 is the answer to malformed input; -90102 comes from well-formed input whose
        // attribute names differ only in case.
        EXPECT_TRUE(result == -90107 || result == -90102) << result;
        // 90100 is the positive code for "nothing there": nodes built before the error must be
        // gone.
        EXPECT_EQ(90100, doc.GetChildren(children));
        return;
    }
    ++tally.accepted;
    CElement* root = nullptr;
    EXPECT_EQ(0, doc.GetRootElement(root));
    SharedBuffer saved;
    ASSERT_EQ(0, doc.SaveToBuffer(saved));
    CDoc again;
    // A parser reads one buffer only, so reading back needs a new one.
    CXmlParser second;
    ASSERT_EQ(0, second.Parse(saved, again)) << "the writer's own text was refused";
    EXPECT_EQ(WithoutLineEnds(TextForm(doc)), WithoutLineEnds(TextForm(again)));
}

template <typename Check>
Tally ForEachMutatedCopy(Check check) {
    Tally tally;
    std::uint32_t rngSeed = kRngSeed;
    for (const std::string& seed : Corpus()) {
        // Each seed document gets its own random sequence. The increment has already happened when
        // a failure is reported, which is why the message subtracts 1.
        const std::vector<std::string> copies = qx::test::MutatedCopies(seed, kCopiesPerSeed, rngSeed++);
        for (std::size_t i = 0; i < copies.size(); ++i) {
            check(copies[i], tally);
            // Assertions inside the check only leave the check itself, so the loop has to ask for
            // failures; otherwise one defect could be reported thousands of times.
            if (::testing::Test::HasFailure()) {
                ADD_FAILURE() << "seed " << rngSeed - 1 << ", copy " << i;
                return tally;
            }
        }
    }
    return tally;
}

class XmlMutation : public qx::test::TaskMemCheckedTest {};

TEST_F(XmlMutation, EveryMutatedDocumentAnswersACodeAndFreesItsTaskMemory) {
    const Tally tally = ForEachMutatedCopy([this](const std::string& input, Tally& t) {
        CheckOne(input, t);
        // The document and parsers of CheckOne are gone by now, so any block still alive was
        // leaked by this very input.
        EXPECT_EQ(0u, spy_->LiveBlocks());
    });
    // Both branches must be exercised, or the corpus has stopped reaching the tree builder.
    EXPECT_GT(tally.accepted, 1000u);
    // Together the two minimums ask for 16000 of the 25000 inputs, which leaves room for shifts
    // between the branches.
    EXPECT_GT(tally.refused, 15000u);
    RecordProperty("accepted", static_cast<int>(tally.accepted));
    RecordProperty("refused", static_cast<int>(tally.refused));
}

TEST(XmlMutationHeap, EveryMutatedDocumentFreesItsNodes) {
    ForEachMutatedCopy([](const std::string& input, Tally& t) {
        // The baseline is taken anew for each copy, so a leak is pinned to the input that caused
        // it.
        const std::size_t before = qx::test::LiveHeapBlocks();
        CheckOne(input, t);
        EXPECT_EQ(before, qx::test::LiveHeapBlocks());
    });
}

} // namespace
