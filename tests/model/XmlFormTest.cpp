/*
 * Checks the XML form of logic items from both sides: what serialising writes, text for text, and
 * what loading takes back into an item's fields. TestLogicItem supplies known properties and
 * counts the calls of its load hooks, so that a test can tell which part of a load ran. Data goes
 * from fields through the property map into a document, in one test through saved bytes and the
 * parser, and back. Each test builds its own items and documents. The last test repeats a
 * serialisation while allocations are refused.
 */
#include "model/ItemElement.h"
#include "model/LogicResult.h"
#include "qx/kfe/Exception.h"
#include "support/RefusalLoop.h"
#include "support/TaskMemCheckedTest.h"
#include "TestLogicItem.h"
#include "TestXml.h"
#include "xmldom/CDoc.h"
#include "xmldom/CElement.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

using namespace qx::ecat::configurator::logic;
using namespace qx::test::model;
using qx::px::xml::CDoc;
using qx::px::xml::CDocPtr;
using qx::px::xml::CElement;

namespace {

// The byte-order mark and the spaces around the equals signs belong to the expected text, since
// the comparison is exact.
const std::wstring kDeclaration = L"\xFEFF<?xml version = \"1.0\" encoding = \"UTF-16\" ?>\n";

// Name and Type of every Item element below element, depth first, with "+R" when it carries
// Revision.
void CollectItems(const CElement& element, std::vector<std::wstring>& items) {
    std::vector<CElement*> children;
    // The path reaches direct children only. The recursion below fetches the deeper ones, which
    // would otherwise be listed twice.
    element.GetElementsByPath(WString(L"Item"), children);
    for (const CElement* child : children) {
        std::wstring entry = AttributeOf(*child, L"Name") + L":" + AttributeOf(*child, L"Type");
        if (AttributeOf(*child, L"Revision") != L"<absent>") {
            entry += L"+R";
        }
        // Added before the descent, so a parent stands ahead of its descendants in the list.
        items.push_back(entry);
        CollectItems(*child, items);
    }
}

// Values that expose a wrong conversion: 4000000000 is above the signed 32-bit maximum of
// 2147483647 and would come out as -294967296 if handled as signed, and the comment holds
// characters that XML must escape.
void Fill(TestLogicItem& item) {
    item.count = 4000000000u;
    item.offset = -7;
    item.enabled = true;
    item.comment = L"Status & <Control>";
}

} // namespace

TEST(XmlForm, AnItemWithoutChildrenIsItsPropertiesInKeyOrderAndItsExtras) {
    TestLogicItem item(nullptr, L"Dev");
    Fill(item);
    item.writesExtra = true;
    new TestLogicItem(&item, L"Left out");

    CDocPtr document;
    // False leaves out the child items, so "Left out" must not appear, while the extra element is
    // still written.
    ASSERT_EQ(0, item.SerializeToDocument(document, false));
    ASSERT_NE(nullptr, document);
    // The properties come in key order, not in the order StoreProperties stores them: Comment,
    // Count, Enabled, Offset. In the text only the ampersand and the opening angle bracket are
    // escaped. The newline after each start tag belongs to the form and not to the value.
    EXPECT_EQ(kDeclaration +
                  L"<Item Name=\"Dev\" Type=\"ECATTest\" Revision=\"00000001\">\n"
                  L"<Property Name=\"ECAT.Name\">\nDev</Property>\n"
                  L"<Property Name=\"ECAT.Test.Comment\">\nStatus &amp; &lt;Control></Property>\n"
                  L"<Property Name=\"ECAT.Test.Count\">\n4000000000</Property>\n"
                  L"<Property Name=\"ECAT.Test.Enabled\">\nTrue</Property>\n"
                  L"<Property Name=\"ECAT.Test.Offset\">\n-7</Property>\n"
                  L"<Item Name=\"Extra\" Type=\"ECATTestExtra\">\n</Item>\n"
                  L"</Item>\n",
              TextOf(document));
}

TEST(XmlForm, ChildrenComeFirstThenCollectionChildrenThenExtrasAndOnlyTheRootHasRevision) {
    TestLogicItem top(nullptr, L"Top");
    top.writesExtra = true;
    TestLogicItem* child = new TestLogicItem(&top, L"Child");
    new TestLogicItem(child, L"Grandchild");
    TestLogicItem* hidden = new TestLogicItem(&top, L"Hidden");
    // An item that cannot be serialised takes its whole subtree with it: "Under hidden" is
    // serialisable itself, yet is missing from the expected list.
    hidden->serializable = false;
    new TestLogicItem(hidden, L"Under hidden");
    // The collection only groups its children. Pdo is written, but no element stands for the
    // collection.
    auto collection = std::make_unique<OtherLogicItem>();
    new TestLogicItem(collection.get(), L"Pdo");
    top.AddCollection(std::move(collection));

    CDocPtr document;
    ASSERT_EQ(0, top.SerializeToDocument(document, true));
    CElement* root = Root(document);
    ASSERT_NE(nullptr, root);
    EXPECT_EQ(L"00000001", AttributeOf(*root, L"Revision"));
    std::vector<std::wstring> items;
    CollectItems(*root, items);
    EXPECT_EQ((std::vector<std::wstring>{L"Child:ECATTest", L"Grandchild:ECATTest", L"Pdo:ECATTest",
                                         L"Extra:ECATTestExtra"}),
              items);
}

TEST(XmlForm, AnItemThatCannotBeSerialisedGivesADocumentWithoutElement) {
    TestLogicItem item(nullptr, L"No profile");
    item.serializable = false;
    CDocPtr document = boost::make_shared<CDoc>();
    // The second reference keeps the old document alive, so a new one cannot get the same address
    // and the comparison below proves a replacement.
    const CDocPtr before = document;
    ASSERT_EQ(0, item.SerializeToDocument(document, true));
    ASSERT_NE(nullptr, document);
    EXPECT_NE(before, document);
    CElement* root = nullptr;
    EXPECT_EQ(90100, document->GetRootElement(root));

    TestLogicItem reader(nullptr, L"Reader");
    // The load ends before either hook is called, as the two counters show.
    EXPECT_EQ(LogicNoDocumentElement, reader.LoadFromDocument(document, true));
    EXPECT_EQ(0, reader.loadChildrenCalls);
    EXPECT_EQ(0, reader.loadExtraCalls);
}

TEST(XmlForm, ARoundTripThroughSavedTextRestoresThePropertiesButNotEmptyValuesOrLineEnds) {
    TestLogicItem item(nullptr, L"Dev");
    Fill(item);
    // Line ends do not survive the trip: both the carriage return and the line feed are gone
    // afterwards, which joins the two lines without a space.
    item.comment = L"first line\r\nsecond line";
    CDocPtr document;
    ASSERT_EQ(0, item.SerializeToDocument(document, false));

    TestLogicItem copy(nullptr, L"Fresh");
    ASSERT_EQ(0, copy.LoadFromDocument(SavedAndParsed(document), false));
    EXPECT_EQ(L"Dev", Exact(copy.GetName()));
    EXPECT_EQ(4000000000u, copy.count);
    EXPECT_EQ(-7, copy.offset);
    EXPECT_TRUE(copy.enabled);
    EXPECT_EQ(L"first linesecond line", Exact(copy.comment));
    EXPECT_EQ(1, copy.loadExtraCalls);
    EXPECT_EQ(0, copy.loadChildrenCalls);

    // An empty value is written as an empty text, which parses as no text at all.
    TestLogicItem empty(nullptr, L"Empty");
    empty.count = 1;
    ASSERT_EQ(0, empty.SerializeToDocument(document, false));
    EXPECT_NE(std::wstring::npos, TextOf(document).find(L"<Property Name=\"ECAT.Test.Comment\">\n</Property>\n"));
    TestLogicItem emptyCopy(nullptr, L"Fresh");
    emptyCopy.comment = L"stale";
    const CDocPtr parsed = SavedAndParsed(document);
    CElement* root = Root(parsed);
    ASSERT_NE(nullptr, root);
    // Called directly, without LoadFromDocument, so that the map itself can be examined: an empty
    // property gives no entry at all, not an entry with an empty value.
    ReadPropertyElements(*root, emptyCopy.GetProperties());
    EXPECT_EQ(0u, emptyCopy.GetProperties().count(L"ECAT.Test.Comment"));
    EXPECT_EQ(1u, emptyCopy.GetProperties().count(L"ECAT.Test.Count"));
}

TEST(XmlForm, TheTypeDecidesWhetherPropertiesAreReadAndIsComparedWithoutRegardToCase) {
    const std::string lower =
        "<Item Name=\"Ignored\" Type=\"ecattest\"><Property Name=\"ECAT.Name\">Loaded</Property>"
        "<Property Name=\"ECAT.Test.Count\">12</Property><Property Name=\"ECAT.Test.Enabled\">false</Property>"
        "</Item>";
    // The item's new name comes from the ECAT.Name property. The Name attribute of the element,
    // "Ignored", has no effect on it.
    TestLogicItem item(nullptr, L"Before");
    ASSERT_EQ(0, item.LoadFromDocument(Parse(lower), true));
    EXPECT_EQ(L"Loaded", Exact(item.GetName()));
    EXPECT_EQ(12u, item.count);
    EXPECT_EQ(1, item.loadChildrenCalls);
    EXPECT_EQ(1, item.loadExtraCalls);

    const std::string other =
        "<Item Name=\"Slave\" Type=\"ECATSlave\"><Property Name=\"ECAT.Name\">Loaded</Property></Item>";
    TestLogicItem refusing(nullptr, L"Before");
    refusing.count = 5;
    // A foreign type is no error. The load returns 0 and leaves fields and property map as they
    // were, but the hooks for children and extras still run.
    ASSERT_EQ(0, refusing.LoadFromDocument(Parse(other), true));
    EXPECT_EQ(L"Before", Exact(refusing.GetName()));
    EXPECT_EQ(5u, refusing.count);
    // The five keys that StoreProperties writes.
    EXPECT_EQ(5u, refusing.GetProperties().size());
    EXPECT_EQ(1, refusing.loadChildrenCalls);
    EXPECT_EQ(1, refusing.loadExtraCalls);
}

TEST(XmlForm, PropertyElementsWithoutNameOrWithSeveralTextsArePassedOver) {
    const std::string text =
        "<Item Name=\"I\" Type=\"ECATTest\">"
        "<Property>no name</Property>"
        "<property Name=\"ECAT.Lower\">element name in lower case</property>"
        "<Property Name=\"ECAT.Twice\">first</Property>"
        "<Property Name=\"ecat.twice\">second</Property>"
        "<Property Name=\"ECAT.Split\">text<![CDATA[cdata]]></Property>"
        "<Property Name=\"ECAT.Cdata\"><![CDATA[a < b]]></Property>"
        "<Item Name=\"Child\" Type=\"ECATTest\"><Property Name=\"ECAT.Deep\">deep</Property></Item>"
        "</Item>";
    CDocPtr document = Parse(text);
    PropertyMap properties;
    // An entry from before the call, to show that reading replaces the map's content and does not
    // add to it.
    properties[L"ECAT.Stale"] = L"cleared";
    ReadPropertyElements(*Root(document), properties);

    std::vector<std::wstring> entries;
    for (const auto& [key, value] : properties) {
        entries.push_back(Exact(key) + L"=" + Exact(value));
    }
    // The second spelling of ECAT.Twice replaces the value but not the key, because keys are
    // compared without regard to case. ECAT.Split has a text and a CDATA section, two parts, and
    // is dropped, while a single CDATA section counts as a text. ECAT.Deep belongs to the nested
    // item and is not collected.
    EXPECT_EQ((std::vector<std::wstring>{L"ECAT.Cdata=a < b", L"ECAT.Lower=element name in lower case",
                                         L"ECAT.Twice=second"}),
              entries);
}

TEST(XmlForm, ItemAttributesAreReadAsAPair) {
    CDocPtr document = Parse("<Root><Item Name=\"N\" Type=\"T\"/><Item Type=\"T\"/><Item Name=\"N\"/></Root>");
    std::vector<CElement*> items;
    ASSERT_EQ(0, Root(document)->GetElementsByPath(WString(L"Item"), items));
    ASSERT_EQ(3u, items.size());
    // Without Name both results are empty, even though Type is present. Without Type the name is
    // still given.
    const std::vector<std::pair<std::wstring, std::wstring>> expected = {{L"N", L"T"}, {L"", L""}, {L"N", L""}};
    for (std::size_t i = 0; i < items.size(); ++i) {
        // Preset so that a result left unwritten would show.
        WString name = L"stale";
        WString type = L"stale";
        ReadItemElement(*items[i], name, type);
        EXPECT_EQ(expected[i].first, Exact(name)) << i;
        EXPECT_EQ(expected[i].second, Exact(type)) << i;
    }
}

TEST(XmlForm, ConversionFailuresPassOutOfTheLoad) {
    const std::string text =
        "<Item Name=\"I\" Type=\"ECATTest\"><Property Name=\"ECAT.Test.Enabled\">1</Property></Item>";
    TestLogicItem item(nullptr, L"Item");
    // Booleans are written as words such as True, and "1" is not accepted as one. The exception
    // reaches the caller instead of becoming a result code.
    EXPECT_THROW(item.LoadFromDocument(Parse(text), false), qx::kfe::exception::UnableToConvert);
}

using XmlFormMemoryTest = qx::test::TaskMemCheckedTest;

// Refusing each task-allocator request of a serialisation in turn: it either throws or leaves a
// document, and never leaks what it built.
TEST_F(XmlFormMemoryTest, ARefusedRequestLeaksNothing) {
    TestLogicItem top(nullptr, L"Top");
    Fill(top);
    top.writesExtra = true;
    // The inner item is built first and becomes the parent of the outer one, which gives three
    // levels to serialise.
    new TestLogicItem(new TestLogicItem(&top, L"Child"), L"Grandchild");

    // Created after the tree, so that building it is not subject to refusals.
    qx::test::TaskAllocatorRefusals refusals(*spy_, qx::test::Refuse::TheFirstOnly);
    qx::test::RefusalLoop loop(refusals);
    while (loop.NextRound()) {
        // Declared inside the loop, so each round starts without a document and releases its own
        // before the next.
        CDocPtr document;
        try {
            EXPECT_EQ(0, loop.Run([&] { return top.SerializeToDocument(document, true); })) << loop;
        } catch (const std::bad_alloc&) {
            // Running out of memory is accepted only in a round in which a request was really
            // refused.
            EXPECT_TRUE(loop.Refused()) << loop;
        }
    }
    // Guards against a loop that passes because hardly anything was refused.
    EXPECT_GT(loop.RefusedRounds(), 10u);
}
