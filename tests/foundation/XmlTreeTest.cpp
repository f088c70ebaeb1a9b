/*
 * Pins down who owns a node, which kinds may hang below which, and what lookups and text changes
 * answer, by comparing result codes and exact text forms. A node that AppendChild or AddAttribute
 * accepts with 0 belongs to its new parent, which deletes it; a refused one stays with the caller.
 * That is why nodes meant to be accepted come from plain new, while free nodes meant to be refused
 * sit on the stack or in a unique_ptr. In these cases 90100 stands for nothing there, 90101 for
 * more than one text, and negative codes for a call that was turned down.
 */
#include "support/HeapCounter.h"
#include "support/RefusalLoop.h"
#include "xmldom/CAttribute.h"
#include "xmldom/CCDATA.h"
#include "xmldom/CComment.h"
#include "xmldom/CDoc.h"
#include "xmldom/CElement.h"
#include "xmldom/CText.h"
#include "XmlTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace qx::px::xml;
using WString = qx::kfe::StringBase<wchar_t>;
using qx::test::xml::kDeclaration;
using qx::test::xml::TextForm;
using qx::test::xml::W;

namespace {

// Copies by length rather than up to the first NUL, so stray characters behind a NUL would show up
// in a comparison.
std::wstring Exact(const WString& text) {
    return std::wstring(text.c_str(), text.Length());
}

// Gives the names as stored, in the order of the list, so a match made without regard to case
// still shows its own spelling.
std::vector<std::wstring> NamesOf(const std::vector<CElement*>& elements) {
    std::vector<std::wstring> names;
    for (const CElement* element : elements) {
        names.push_back(Exact(element->GetName()));
    }
    return names;
}

TEST(XmlTree, DocumentTakesCommentsAndOneElementOnly) {
    CDoc doc;
    CElement* root = nullptr;
    EXPECT_EQ(90100, doc.GetRootElement(root));
    EXPECT_EQ(nullptr, root);

    EXPECT_EQ(0, doc.AppendChild(new CComment(W(L"first"))));
    // The plain pointer stays usable after the append because the document keeps this very node
    // rather than a copy; the root lookup below must return the same address.
    auto* element = new CElement(W(L"Item"));
    EXPECT_EQ(0, doc.AppendChild(element));
    EXPECT_EQ(0, doc.AppendChild(new CComment(W(L"last"))));
    EXPECT_EQ(0, doc.GetRootElement(root));
    EXPECT_EQ(element, root);

    // Refused children stay the caller's.
    std::unique_ptr<CNode> refused[] = {
        std::make_unique<CElement>(W(L"Second")),
        std::make_unique<CText>(W(L"t")),
        std::make_unique<CCDATA>(W(L"c")),
        std::make_unique<CAttribute>(W(L"a"), W(L"v")),
        std::make_unique<CDoc>(),
    };
    // The second element is refused because the document already has a root, the others because of
    // their kind; the code is the same. Each must still be without a parent, or both the document
    // and the unique_ptr would delete it.
    for (const auto& child : refused) {
        EXPECT_EQ(-90101, doc.AppendChild(child.get())) << TextForm(*child);
        CNode* parent = nullptr;
        EXPECT_EQ(90100, child->GetParent(parent));
    }
    EXPECT_EQ(kDeclaration + L"<!--first-->\n<Item>\n</Item>\n<!--last-->\n", TextForm(doc));
}

TEST(XmlTree, ElementTakesElementsTextsCdataAndCommentsAndLeavesTakeNothing) {
    CElement element(W(L"Item"));
    EXPECT_EQ(0, element.AppendChild(new CElement(W(L"Child"))));
    EXPECT_EQ(0, element.AppendChild(new CText(W(L"t"))));
    EXPECT_EQ(0, element.AppendChild(new CCDATA(W(L"c"))));
    EXPECT_EQ(0, element.AppendChild(new CComment(W(L"m"))));
    // Both live on the stack, so accepting either would make the element delete memory that never
    // came from new. Kind decides here, as neither has a parent.
    CAttribute attribute(W(L"a"), W(L"v"));
    CDoc doc;
    EXPECT_EQ(-90101, element.AppendChild(&attribute));
    EXPECT_EQ(-90101, element.AppendChild(&doc));

    std::unique_ptr<CNode> leaves[] = {
        std::make_unique<CAttribute>(W(L"a"), W(L"v")),
        std::make_unique<CText>(W(L"t")),
        std::make_unique<CCDATA>(W(L"c")),
        std::make_unique<CComment>(W(L"m")),
    };
    // A leaf answers a removal with 90100, just as an element without children does, so clearing a
    // node of unknown kind needs no special case.
    for (const auto& leaf : leaves) {
        CElement child(W(L"Child"));
        CText text(W(L"t"));
        EXPECT_EQ(-90101, leaf->AppendChild(&child)) << TextForm(*leaf);
        EXPECT_EQ(-90101, leaf->AppendChild(&text)) << TextForm(*leaf);
        EXPECT_EQ(90100, leaf->RemoveAllChildren());
    }
    // Null has a code of its own, distinct from the -90101 for a wrong kind.
    EXPECT_EQ(-90108, element.AppendChild(nullptr));
}

TEST(XmlTree, NodeWithAParentIsRefusedAndBothTreesStayUnchanged) {
    CElement first(W(L"First"));
    CElement second(W(L"Second"));
    auto* child = new CElement(W(L"Child"));
    ASSERT_EQ(0, first.AppendChild(child));
    ASSERT_EQ(0, second.AppendChild(new CText(W(L"x"))));

    // The present owner is refused as well as a foreign one. A second entry in the same parent's
    // list would get the child deleted twice.
    EXPECT_EQ(-90100, second.AppendChild(child));
    EXPECT_EQ(-90100, first.AppendChild(child));
    EXPECT_EQ(L"<First>\n<Child>\n</Child>\n</First>\n", TextForm(first));
    EXPECT_EQ(L"<Second>\nx</Second>\n", TextForm(second));
    CNode* parent = nullptr;
    EXPECT_EQ(0, child->GetParent(parent));
    EXPECT_EQ(&first, parent);

    // An attribute owned by one element is owned for a second one too.
    auto* attribute = new CAttribute(W(L"Name"), W(L"v"));
    ASSERT_EQ(0, first.AddAttribute(attribute));
    EXPECT_EQ(-90100, second.AddAttribute(attribute));
    // A free attribute gets -90101 from AppendChild, but this owned one gets -90100: having a
    // parent is answered before the wrong kind.
    EXPECT_EQ(-90100, second.AppendChild(attribute));
    EXPECT_EQ(0, attribute->GetParent(parent));
    EXPECT_EQ(&first, parent);
}

TEST(XmlTree, TreeNeverTakesItselfAsChild) {
    // Taking its own root would make the tree own itself: deleted twice, written forever.
    auto root = std::make_unique<CElement>(W(L"Root"));
    auto* child = new CElement(W(L"Child"));
    ASSERT_EQ(0, root->AppendChild(child));
    // The rule about nodes with a parent can't catch these two calls, since the root has none. The
    // node has to be compared with the target itself and with the target's ancestors: in the
    // second call, root is the parent of child.
    EXPECT_EQ(-90101, root->AppendChild(root.get()));
    EXPECT_EQ(-90101, child->AppendChild(root.get()));
    CNode* parent = nullptr;
    EXPECT_EQ(90100, root->GetParent(parent));
    EXPECT_EQ(L"<Root>\n<Child>\n</Child>\n</Root>\n", TextForm(*root));
}

TEST(XmlTree, ChildrenAreListedInOrderAndDeletedWithTheirParent) {
    // Counted before the scope opens and compared after it closes, so that the vector and the
    // strings used inside are gone too and a difference means a leaked node.
    const std::size_t before = qx::test::LiveHeapBlocks();
    {
        CElement element(W(L"Item"));
        // Starts with one null entry to show that GetChildren empties the list even when it
        // answers 90100.
        std::vector<CNode*> children{nullptr};
        EXPECT_EQ(90100, element.GetChildren(children));
        EXPECT_TRUE(children.empty());
        EXPECT_EQ(90100, element.RemoveAllChildren());

        auto* a = new CElement(W(L"a"));
        auto* text = new CText(W(L"t"));
        auto* b = new CElement(W(L"b"));
        ASSERT_EQ(0, element.AppendChild(a));
        ASSERT_EQ(0, element.AppendChild(text));
        ASSERT_EQ(0, element.AppendChild(b));
        // Gives the first child a subtree and an attribute, so that the removal below has to free
        // more than the direct children.
        ASSERT_EQ(0, a->AppendChild(new CElement(W(L"grandchild"))));
        ASSERT_EQ(0, a->AddAttribute(new CAttribute(W(L"n"), W(L"v"))));
        EXPECT_EQ(0, element.GetChildren(children));
        EXPECT_EQ((std::vector<CNode*>{a, text, b}), children);

        // From here on a, text and b dangle, and so do the entries in children until the next call
        // refills the list. None of them may be followed.
        EXPECT_EQ(0, element.RemoveAllChildren());
        EXPECT_EQ(90100, element.GetChildren(children));
        EXPECT_EQ(L"<Item>\n</Item>\n", TextForm(element));

        // A document deletes its whole tree.
        auto doc = std::make_unique<CDoc>();
        auto* root = new CElement(W(L"r"));
        ASSERT_EQ(0, doc->AppendChild(root));
        ASSERT_EQ(0, root->AppendChild(new CElement(W(L"c"))));
        ASSERT_EQ(0, root->AppendChild(new CCDATA(W(L"d"))));
        doc.reset();
    }
    EXPECT_EQ(before, qx::test::LiveHeapBlocks());
}

TEST(XmlTree, AttributesAreUniqueWithoutRegardToCase) {
    CElement element(W(L"Item"));
    auto* name = new CAttribute(W(L"Name"), W(L"first"));
    ASSERT_EQ(0, element.AddAttribute(name));
    ASSERT_EQ(0, element.AddAttribute(new CAttribute(W(L"Type"), W(L"t"))));

    // Differs from the stored name in case alone, which is enough for -90102. It stays on the
    // stack because a refused attribute is not taken over.
    CAttribute lower(W(L"name"), W(L"second"));
    EXPECT_EQ(-90102, element.AddAttribute(&lower));
    CNode* parent = nullptr;
    EXPECT_EQ(90100, lower.GetParent(parent));
    EXPECT_EQ(-90108, element.AddAttribute(nullptr));

    CAttribute* found = nullptr;
    EXPECT_EQ(0, element.FindAttribute(W(L"NAME"), found));
    EXPECT_EQ(name, found);
    // The search ignores case, but the attribute keeps the spelling and value it was added with:
    // asking for NAME gives Name with the value first.
    EXPECT_EQ(L"Name", Exact(found->GetName()));
    EXPECT_EQ(L"first", Exact(found->GetValue()));
    // The variable still points to the attribute found before; a miss must reset it to null, so a
    // caller can't go on with an old result.
    EXPECT_EQ(90100, element.FindAttribute(W(L"Revision"), found));
    EXPECT_EQ(nullptr, found);
    EXPECT_EQ(L"<Item Name=\"first\" Type=\"t\">\n</Item>\n", TextForm(element));
}

// The code 90101 still delivers a text. With the children "one" and "two" the answer is 90101 and
// the text is "one", so a caller that accepts 0 alone would drop a usable value. Elements in front
// of the text are passed over and don't count.
TEST(XmlTree, GetTextTakesTheFirstTextOrCdataChild) {
    const struct {
        const char* label;
        std::function<void(CElement&)> fill;
        std::int32_t result;
        const wchar_t* text;
    } cases[] = {
        {"no child", [](CElement&) {}, 90100, L""},
        {"element only", [](CElement& e) { e.AppendChild(new CElement(W(L"e"))); }, 90100, L""},
        {"one text after an element",
         [](CElement& e) {
             e.AppendChild(new CElement(W(L"e")));
             e.AppendChild(new CText(W(L"5")));
         },
         0, L"5"},
        {"cdata only", [](CElement& e) { e.AppendChild(new CCDATA(W(L"a<b"))); }, 0, L"a<b"},
        {"text and cdata",
         [](CElement& e) {
             e.AppendChild(new CText(W(L"one")));
             e.AppendChild(new CCDATA(W(L"two")));
         },
         90101, L"one"},
    };
    for (const auto& c : cases) {
        CElement element(W(L"Property"));
        c.fill(element);
        // Starts with old content, because the cases that answer 90100 must leave the text empty
        // and not untouched.
        WString text(L"stale");
        EXPECT_EQ(c.result, element.GetText(text)) << c.label;
        EXPECT_EQ(c.text, Exact(text)) << c.label;
    }
}

TEST(XmlTree, SetTextReplacesTheFirstTextKeepingItsKind) {
    CElement empty(W(L"Property"));
    // Without a text child, SetText adds a plain one. The second call finds that child and
    // replaces its content, so the result is "again" and not "newagain".
    EXPECT_EQ(0, empty.SetText(W(L"new")));
    EXPECT_EQ(L"<Property>\nnew</Property>\n", TextForm(empty));
    EXPECT_EQ(0, empty.SetText(W(L"again")));
    EXPECT_EQ(L"<Property>\nagain</Property>\n", TextForm(empty));

    CElement cdata(W(L"Property"));
    ASSERT_EQ(0, cdata.AppendChild(new CCDATA(W(L"old"))));
    // The section stays a CDATA section, so '<' is written as it is; in a plain text child it
    // would come out as &lt;.
    EXPECT_EQ(0, cdata.SetText(W(L"a<b")));
    EXPECT_EQ(L"<Property>\n<![CDATA[a<b]]></Property>\n", TextForm(cdata));

    CElement two(W(L"Property"));
    ASSERT_EQ(0, two.AppendChild(new CText(W(L"one"))));
    ASSERT_EQ(0, two.AppendChild(new CElement(W(L"e"))));
    ASSERT_EQ(0, two.AppendChild(new CText(W(L"two"))));
    // The new text takes the place of "one", ahead of the element, and "two" is left alone. The
    // positive code reports that further text although the change was made.
    EXPECT_EQ(90101, two.SetText(W(L"first")));
    EXPECT_EQ(L"<Property>\nfirst<e>\n</e>\ntwo</Property>\n", TextForm(two));
}

TEST(XmlTree, ElementsByPathCompareNamesWithoutCaseInDocumentOrder) {
    CElement item(W(L"Item"));
    auto* p1 = new CElement(W(L"Property"));
    auto* nested = new CElement(W(L"Item"));
    auto* p2 = new CElement(W(L"PROPERTY"));
    ASSERT_EQ(0, item.AppendChild(p1));
    // A text whose content equals the wanted name; the search must look at element names and not
    // at content.
    ASSERT_EQ(0, item.AppendChild(new CText(W(L"Property"))));
    ASSERT_EQ(0, item.AppendChild(nested));
    ASSERT_EQ(0, item.AppendChild(p2));
    // A decoy two levels down. The one-step path must miss it because it is no direct child of
    // item, and the path Property, Property must miss it because its parent is called Item.
    ASSERT_EQ(0, nested->AppendChild(new CElement(W(L"Property"))));
    auto* inner1 = new CElement(W(L"property"));
    ASSERT_EQ(0, p1->AppendChild(inner1));
    auto* inner2 = new CElement(W(L"Property"));
    ASSERT_EQ(0, p2->AppendChild(inner2));

    std::vector<CElement*> found;
    EXPECT_EQ(0, item.GetElementsByPath(W(L"property"), found));
    EXPECT_EQ((std::vector<CElement*>{p1, p2}), found);
    EXPECT_EQ((std::vector<std::wstring>{L"Property", L"PROPERTY"}), NamesOf(found));

    const WString path[] = {W(L"Property"), W(L"Property")};
    // Each step goes one level down from the matches of the step before: first p1 and p2, then
    // their children inner1 and inner2, in the order of their parents. The earlier matches in
    // found are replaced, not added to.
    EXPECT_EQ(0, item.GetElementsByPath(path, 2, found));
    EXPECT_EQ((std::vector<CElement*>{inner1, inner2}), found);
    EXPECT_EQ(90100, item.GetElementsByPath(W(L"Slot"), found));
    EXPECT_TRUE(found.empty());

    // Puts an entry in, so that the call with a path of no steps has something to clear. It is
    // refused with -90108 and still empties the list.
    found.push_back(p1);
    EXPECT_EQ(-90108, item.GetElementsByPath(path, 0, found));
    EXPECT_TRUE(found.empty());
}

TEST(XmlTree, OperationsThatCatchOutOfMemoryChangeNothing) {
    // Two children, so that the one-element outputs must grow.
    CElement element(W(L"Item"));
    ASSERT_EQ(0, element.AppendChild(new CElement(W(L"Property"))));
    ASSERT_EQ(0, element.AppendChild(new CElement(W(L"Property"))));
    const std::wstring before = TextForm(element);

    // The child, the name and both lists are made before the refusal begins, so that the refusal
    // meets the allocations of the three calls and not those of the test.
    CText child(W(L"t"));
    const WString name = W(L"Property");
    std::vector<CNode*> children{nullptr};
    std::vector<CElement*> found{nullptr};
    std::int32_t results[3] = {};
    {
        // The answers are stored and checked after this scope, because a failing EXPECT needs the
        // heap for its message.
        qx::test::HeapRefusal refusal(1);
        results[0] = element.AppendChild(&child);
        results[1] = element.GetChildren(children);
        results[2] = element.GetElementsByPath(name, found);
    }
    EXPECT_EQ(-90109, results[0]);
    EXPECT_EQ(-90109, results[1]);
    EXPECT_EQ(-90109, results[2]);
    CNode* parent = nullptr;
    // The child must be free again: it lives on the stack, and an element that had kept it would
    // delete it.
    EXPECT_EQ(90100, child.GetParent(parent));
    EXPECT_TRUE(children.empty());
    EXPECT_TRUE(found.empty());
    EXPECT_EQ(before, TextForm(element));

    const WString value = W(L"value");
    qx::test::HeapRefusals refusals;
    qx::test::RefusalLoop loop(refusals);
    while (loop.NextRound()) {
        // Each round needs a fresh element, since a SetText that succeeds changes it. The block
        // count is taken after the element exists, so a difference comes from SetText alone.
        CElement target(W(L"Property"));
        const std::size_t blocks = qx::test::LiveHeapBlocks();
        loop.Answer(-90109, [&] { return target.SetText(value); });
        // A round without a refusal shows that the call can finish. The checks below are for
        // refused rounds, which must leave neither a stray block nor a half-added text child.
        if (!loop.Refused()) {
            EXPECT_EQ(L"<Property>\nvalue</Property>\n", TextForm(target));
            continue;
        }
        EXPECT_EQ(blocks, qx::test::LiveHeapBlocks()) << loop;
        EXPECT_EQ(L"<Property>\n</Property>\n", TextForm(target)) << loop;
    }
}

} // namespace
