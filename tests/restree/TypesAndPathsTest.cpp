/*
 * Checks how nodes answer questions about their type and how paths lead from one node to another.
 * Small trees are built in memory with Add, then tables of cases are run against them. The path
 * tests cover both directions, from text to node with findNode and from node to text with path and
 * displayPath, as well as the purely textual RelativePath and RelativizeRefList.
 */
#include "RestreeTestSupport.h"
#include "source/c/ovhw/Localisation.h"
#include "source/c/ovhw/NodePaths.h"

#include <gtest/gtest.h>

using namespace ovhw;
using namespace ovhw::test;

namespace {

// The returned pointer is borrowed from the tree and must not be deleted. It stays null if
// addChild does not set it.
ResTreeNode* Add(ResTreeNode& parent, const wchar_t* name, const wchar_t* type) {
    ResTreeNode* child = nullptr;
    parent.addChild(T(name), T(type), false, nullptr, child);
    return child;
}

TEST(NodeTypes, IsAFollowsRegistryAndWholeProtocolItems) {
    ResTreeNode root(T(L""), T(L"ProviderResourceTreeRoot"), false);
    ResTreeNode* module = Add(root, L"m", L"Module");
    module->setString(T(L"Protocols"), T(L"A, B"));
    ResTreeNode* target = Add(root, L"t", L"Target");
    struct Case {
        ResTreeNode* node;
        const wchar_t* type;
        bool isA;
    };
    // Registered types match in any case, as "MODULE" shows, and an empty type name matches too.
    // Protocol items are compared more strictly: "a" does not match the item A, and B is not found
    // in "A, B", where a space precedes it, although typeNames below lists it without that space.
    const Case cases[] = {
        {module, L"Resource", true}, {module, L"ResourceList", true}, {module, L"MODULE", true},
        {module, L"Target", false},  {module, L"A", true},            {module, L"B", false},
        {module, L"a", false},       {module, L"", true},             {target, L"ResourceList", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.isA, c.node->isA(T(c.type))) << c.type;
    }
    TextList names;
    module->typeNames(names);
    std::vector<std::wstring> got;
    for (const Text& name : names) {
        got.push_back(S(name));
    }
    EXPECT_EQ((std::vector<std::wstring>{L"Module", L"Resource", L"ResourceList", L"A", L"B"}), got);
}

TEST(NodeTypes, CollectDoesNotDescendBelowANodeOfAnotherType) {
    ResTreeNode root(T(L""), T(L"ProviderResourceTreeRoot"), true);
    ResTreeNode* m1 = Add(root, L"m1", L"Module");
    Add(*m1, L"m2", L"Module");
    ResTreeNode* other = Add(root, L"o", L"Other");
    Add(*other, L"m3", L"Module");
    std::vector<ResTreeNode*> found;
    const Text module(L"Module");
    root.collectNodesOfType(&module, found);
    // m2 is found because the search goes on below m1, itself a Module. m3 is not, since its
    // parent o has another type. The root is no Module either, but as the starting point it is
    // still searched.
    ASSERT_EQ(2u, found.size());
    EXPECT_EQ(L"m1", S(found[0]->name()));
    EXPECT_EQ(L"m2", S(found[1]->name()));
}

TEST(NodePaths, FindNodeTable) {
    ResTreeNode root(T(L""), T(L"Root"), false);
    ResTreeNode* a = Add(root, L"a", L"N");
    ResTreeNode* b = Add(*a, L"b", L"N");
    ResTreeNode* slash = Add(*b, L"c/d", L"N");
    // A second node named "a", so that the document-root cases can tell which root the lookup
    // started from: /a/b/a with b as document root, /a with none.
    ResTreeNode* docA = Add(*b, L"a", L"N");
    a->addLink(T(L"toB"), T(L"b"), nullptr);
    struct Case {
        ResTreeNode* from;
        const wchar_t* path;
        ResTreeNode* documentRoot;
        ResTreeNode* found;
    };
    // Going above the root gives null, and an empty path gives the starting node. In "a/toB/.."
    // the link text "b" is resolved from a, the node that holds the link, and the parent of the b
    // it reaches is a again.
    const Case cases[] = {
        {&root, L"..", nullptr, nullptr},
        {b, L"/", nullptr, &root},
        {b, L"", nullptr, b},
        {&root, L"a/./b/c\\/d", nullptr, slash},
        {slash, L"/a/b/c\\/d", nullptr, slash},
        {&root, L"a/toB/..", nullptr, a},
        {&root, L"#{document-root}/a", b, docA},
        {&root, L"#{document-root}/a", nullptr, a},
        {&root, L"a/missing", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.found, c.from->findNode(T(c.path), c.documentRoot)) << c.path;
    }
    EXPECT_EQ(L"/a/b/c\\/d", S(slash->path()));
    EXPECT_EQ(L"/", S(root.path()));
    // A backslash in a name is doubled, so that the path reads back to the same node.
    ResTreeNode* backslash = Add(*slash, L"e\\f", L"N");
    EXPECT_EQ(L"/a/b/c\\/d/e\\\\f", S(backslash->path()));
    EXPECT_EQ(backslash, root.findNode(backslash->path(), nullptr));
}

TEST(NodePaths, LinkCyclesLeadNowhere) {
    ResTreeNode root(T(L""), T(L"Root"), false);
    // Looking up x leads to y, and y leads to x/z, which needs x again. The lookup has to give up
    // with null here instead of recursing without end; the link to itself is the shortest such
    // case.
    root.addLink(T(L"x"), T(L"y"), nullptr);
    root.addLink(T(L"y"), T(L"x/z"), nullptr);
    root.addLink(T(L"self"), T(L"self"), nullptr);
    EXPECT_EQ(nullptr, root.findNode(T(L"x"), nullptr));
    EXPECT_EQ(nullptr, root.findNode(T(L"self"), nullptr));
}

TEST(NodePaths, DisplayPathUsesAndSkipsDisplayNames) {
    ResTreeNode root(T(L""), T(L"Root"), false);
    ResTreeNode* a = Add(root, L"a", L"N");
    ResTreeNode* b = Add(*a, L"b", L"N");
    ResTreeNode* c = Add(*b, L"c", L"N");
    // An empty display name removes the node from the display path, a filled one replaces the
    // node's name, and without one the name itself is used: a vanishes, b becomes Bee and c stays
    // c.
    a->setString(T(L"DisplayName"), T(L""));
    b->setString(T(L"DisplayName"), T(L"Bee"));
    EXPECT_EQ(L"/Bee/c", S(c->displayPath()));
    // A localized display name takes part with its chosen text only.
    c->addValue(T(L"DisplayName"), PickLocalizedTextForCode(T(L"eng=Sea, jpn=Umi"), T(L"jpn")), nullptr,
                ResTreeNode::kLocalizedMember);
    ResTreeNode* d = Add(*c, L"d", L"N");
    EXPECT_EQ(L"/Bee/Umi/d", S(d->displayPath()));
    // The member's part is appended to the path passed in, and for a child that part is its
    // display name, hence Umi and not c.
    EXPECT_EQ(L"/Bee/Umi", S(b->memberDisplayPath(b->displayPath(), b->findMember(T(L"c")))));
}

TEST(NodePaths, RelativePathTable) {
    struct Case {
        const wchar_t* target;
        const wchar_t* base;
        const wchar_t* relative;
    };
    // The base counts as a node, not as a file in a folder: from /a/x to /a/b/c the shared part is
    // /a, one ".." leaves x, and b/c follows. Equal paths give an empty text. An escaped slash
    // belongs to its segment, so c\/d is one step.
    const Case cases[] = {
        {L"/a/b/c", L"/a/x", L"../b/c"}, {L"/a/b", L"/a", L"b"}, {L"/a", L"/a/b", L".."},
        {L"/a/b", L"/a/b", L""},         {L"/a/e", L"/a/b", L"../e"}, {L"/x", L"/", L"x"},
        {L"/a/c\\/d", L"/b", L"../a/c\\/d"},
        // Names match in any case; a segment with a backslash is written as a path writes it.
        {L"/A/b", L"/a/x", L"../b"},     {L"/a/e\\\\f", L"/a/b", L"../e\\\\f"},
        {L"/a/c\\x", L"/b", L"../a/c\\\\x"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.relative, S(RelativePath(T(c.target), T(c.base)))) << c.target << L" from " << c.base;
    }
    // The absolute entry is rewritten relative to /p/me, the relative one passes through, and the
    // blank after the comma is gone from the joined result.
    EXPECT_EQ(L"../sib,rel", S(RelativizeRefList(T(L"/p/sib, rel"), T(L"/p/me"))));
    EXPECT_EQ(L"", S(RelativizeRefList(T(L""), T(L"/p"))));
}

} // namespace
