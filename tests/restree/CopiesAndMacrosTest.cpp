/*
 * Builds small resource trees in memory and checks what happens to members, links and texts when
 * nodes are cloned, merged or inserted as copies. Links get the closest look, because a copied
 * link may have to lead to the original's surroundings or to the copy's own children, depending on
 * how the copy was made. The remaining tests cover the text side: numbered name ranges expanded
 * into lists of names, macros replaced throughout a subtree, and include paths resolved without a
 * resolver. The tests share no state; each makes its own nodes.
 */
#include "RestreeTestSupport.h"
#include "source/c/ovhw/Localisation.h"
#include "source/c/ovhw/NameRange.h"

#include <gtest/gtest.h>

using namespace ovhw;
using namespace ovhw::test;

namespace {

// Starts from null, so a child that is not handed out shows as null to the caller.
ResTreeNode* Add(ResTreeNode& parent, const wchar_t* name, const wchar_t* type, bool ordered = false) {
    ResTreeNode* child = nullptr;
    parent.addChild(T(name), T(type), ordered, nullptr, child);
    return child;
}

TEST(NodeCopies, CloneOfARootCopiesItsRegistryAndKeepsOrderAndKinds) {
    ResTreeNode root(T(L"r"), T(L"Module"), true);
    // The names go in as b and then a, so insertion order and sorted order differ.
    root.addValue(T(L"b"), T(L"1"), nullptr, ResTreeNode::kStringMember);
    root.addValue(T(L"a"), PickLocalizedTextForCode(T(L"eng=E"), T(L"eng")), nullptr, ResTreeNode::kLocalizedMember);
    Add(root, L"chan", L"Chan");
    root.addLink(T(L"toChan"), T(L"chan"), nullptr);

    const std::unique_ptr<ResTreeNode> copy = root.clone();
    // The root's own type is Module, so answering to Resource takes the type registry, which the
    // copy must therefore have.
    EXPECT_TRUE(copy->isA(T(L"Resource")));
    EXPECT_EQ(MemberLines(root), MemberLines(*copy));
    // The link in the copy leads to the copy's own child, not to the original's.
    EXPECT_EQ(ChildOf(*copy, L"chan"), copy->findNode(T(L"toChan"), nullptr));

    // Only a root brings a registry along; the clone of a child has none.
    const std::unique_ptr<ResTreeNode> childCopy = ChildOf(root, L"chan")->clone();
    EXPECT_EQ(nullptr, childCopy->typeRegistry());
}

TEST(NodeCopies, CopiedLinksReachTheirTargetsFromTheCopy) {
    ResTreeNode root(T(L""), T(L"Root"), false);
    ResTreeNode* shared = Add(root, L"shared", L"N");
    ResTreeNode* proto = Add(root, L"proto", L"N");
    Add(*proto, L"inner", L"N");
    ResTreeNode* deep = Add(*proto, L"deep", L"N");
    // From deep the path climbs through proto to the root. In the copy at holder/sub/made/deep the
    // same text would climb only to sub, which has no child named shared, so the link must be
    // adapted when it is copied.
    deep->addLink(T(L"up"), T(L"../../shared"), nullptr);
    proto->addLink(T(L"in"), T(L"inner"), nullptr);
    ResTreeNode* holder = Add(root, L"holder", L"N");
    ResTreeNode* sub = Add(*holder, L"sub", L"N");

    ResTreeNode* copy = nullptr;
    sub->insertChildCopy(sub->membersEnd(), T(L"made"), *proto, true, &copy);
    ASSERT_NE(nullptr, copy);
    EXPECT_EQ(shared, copy->findNode(T(L"deep/up"), nullptr));
    // A copy inserted in the same tree leads back to proto's inner, whereas the detached clone
    // below leads to its own.
    EXPECT_EQ(ChildOf(*proto, L"inner"), copy->findNode(T(L"in"), nullptr));

    // Detached, the copy keeps the way to what it copied.
    const std::unique_ptr<ResTreeNode> detached = proto->clone();
    EXPECT_EQ(ChildOf(*detached, L"inner"), detached->findNode(T(L"in"), nullptr));
}

TEST(NodeCopies, MergeTakesTheSourceTextsAndReplaceMakesAFreshChild) {
    ResTreeNode source(T(L"s"), T(L"N"), false);
    source.addValue(T(L"v"), T(L"source"), nullptr, ResTreeNode::kStringMember);

    ResTreeNode merged(T(L"m"), T(L"N"), false);
    merged.addValue(T(L"v"), T(L"own"), nullptr, ResTreeNode::kStringMember);
    // The flag decides a clash of names: with true the source's text wins, with false the target
    // keeps its own.
    merged.copyMembersFrom(source, true);
    EXPECT_EQ(L"source", S(merged.getString(T(L"v"))));

    ResTreeNode kept(T(L"k"), T(L"N"), false);
    kept.addValue(T(L"v"), T(L"own"), nullptr, ResTreeNode::kStringMember);
    kept.copyMembersFrom(source, false);
    EXPECT_EQ(L"own", S(kept.getString(T(L"v"))));

    ResTreeNode parent(T(L"p"), T(L"N"), false);
    parent.addValue(T(L"slot"), T(L"text"), nullptr, ResTreeNode::kStringMember);
    ResTreeNode* child = nullptr;
    // A string member already has the name slot. Without merging, the copy takes its place and
    // counts as inserted.
    EXPECT_TRUE(parent.insertChildCopy(parent.membersEnd(), T(L"slot"), source, false, &child).inserted);
    EXPECT_EQ(child, ChildOf(parent, L"slot"));
    EXPECT_EQ(L"source", S(child->getString(T(L"v"))));
    // Merging into a child of the same name, type and ordering keeps that child and fills it.
    ResTreeNode* existing = Add(parent, L"kept", L"N");
    existing->setString(T(L"own"), T(L"1"));
    ResTreeNode* mergedChild = nullptr;
    EXPECT_FALSE(parent.insertChildCopy(parent.membersEnd(), T(L"kept"), source, true, &mergedChild).inserted);
    EXPECT_EQ(existing, mergedChild);
    // The text stands after the colon: the child's own member survives and the source's member is
    // added behind it.
    EXPECT_EQ((std::vector<std::wstring>{L"own=1:1", L"v=1:source"}), MemberLines(*existing));
}

TEST(NodeCopies, CopyingANodeIntoItselfCopiesNothing) {
    ResTreeNode root(T(L""), T(L"Root"), false);
    ResTreeNode* a = Add(root, L"a", L"N");
    a->setString(T(L"v"), T(L"1"));
    ResTreeNode* b = Add(*a, L"b", L"N");
    // b lies inside a, so copying a's members would copy b into itself. The whole copy is refused,
    // including the harmless string v.
    b->copyMembersFrom(*a, true);
    EXPECT_TRUE(MemberLines(*b).empty());
}

TEST(NameRanges, ExpandTable) {
    struct Case {
        const wchar_t* pattern;
        bool accepted;
        std::vector<std::wstring> names;
        const wchar_t* variable;
    };
    // A missing lower bound counts as 0, and a descending range is accepted but gives no names.
    // The range 0 to 4096 is refused because both ends count, which makes 4097 names.
    const Case cases[] = {
        {L"AI[2..4]", true, {L"AI2", L"AI3", L"AI4"}, L""},
        {L"Ch[i=0..1]x", true, {L"Ch0x", L"Ch1x"}, L"i"},
        {L"x[5..3]", true, {}, L""},
        {L"x[..1]", true, {L"x0", L"x1"}, L""},
        {L"x[a..3]", false, {}, L""},
        {L"x[1..2", false, {}, L""},
        {L"x[1..99999999999]", false, {}, L""},
        {L"plain", false, {}, L""},
        {L"x[0..4096]", false, {}, L""},
    };
    for (const Case& c : cases) {
        std::vector<NameRangeItem> items;
        EXPECT_EQ(c.accepted, ExpandNameRange(T(c.pattern), items)) << c.pattern;
        std::vector<std::wstring> names;
        for (const NameRangeItem& item : items) {
            names.push_back(S(item.name));
            EXPECT_EQ(c.variable, S(item.variable));
        }
        EXPECT_EQ(c.names, names) << c.pattern;
    }
    std::vector<NameRangeItem> limit;
    // 4096 names is the largest range accepted.
    EXPECT_EQ(NameRangeStatus::kExpanded, ParseNameRange(T(L"x[1..4096]"), limit));
    EXPECT_EQ(4096u, limit.size());
    // This range has 2 to the power of 32 names, a count that wraps to 0 in 32 bits and would then
    // pass for an empty range.
    EXPECT_EQ(NameRangeStatus::kTooLarge, ParseNameRange(T(L"x[0..4294967295]"), limit));
}

TEST(Macros, NameMacrosExpandInTheWholeSubtree) {
    ResTreeNode node(T(L"n"), T(L"N"), false);
    node.setString(T(L"v"), T(L"#{name}-#{ n }"));
    ResTreeNode* child = Add(node, L"c", L"N");
    child->setString(T(L"w"), T(L"#{name}/#{other}"));
    child->setString(T(L"open"), T(L"x #{name"));
    // Gives the name, then a variable and its value: blanks inside the braces are ignored, so "#{
    // n }" becomes 3. An unknown macro and one without its closing brace stay as written.
    node.applyNameMacros(T(L"Slot3"), T(L"n"), 3);
    EXPECT_EQ(L"Slot3-3", S(node.getString(T(L"v"))));
    EXPECT_EQ(L"Slot3/#{other}", S(child->getString(T(L"w"))));
    EXPECT_EQ(L"x #{name", S(child->getString(T(L"open"))));
}

TEST(IncludePaths, WithoutAResolverAbsolutePathsStayAndRelativeOnesJoinTheResourceDirectory) {
    ResTreeNode root(T(L""), T(L"Root"), false);
    EXPECT_EQ("C:\\x\\a.xml", std::string(root.resolveIncludePath(T(L"C:\\x\\a.xml")).c_str()));
    const std::string relative = root.resolveIncludePath(T(L"sub\\a.xml")).c_str();
    EXPECT_TRUE(relative.ends_with("\\sub\\a.xml")) << relative;
    // A colon in second place means the path starts with a drive letter, so the relative path has
    // become absolute.
    EXPECT_EQ(':', relative[1]);
}

} // namespace
