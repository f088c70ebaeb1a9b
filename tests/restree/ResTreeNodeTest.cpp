/*
 * Exercises resource tree nodes directly, without COM adapters: how members are stored and found,
 * which change bits reach which observers, and how registrations come and go. A node either keys
 * its members by name without regard to case, or keeps them in order and allows duplicates. A
 * change goes to observers whose mask shares a bit with it, at once or when the outermost update
 * scope closes. Changes made from inside a delivery wait for a further pass. The small observer
 * classes act on the tree from within nodeChanged, so they guard themselves to do so just once.
 */
#include "RestreeTestSupport.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>

using namespace ovhw;
using namespace ovhw::test;

namespace {

// The default makes a keyed child, true an ordered one. A refused insert marks the test as failed
// but does not stop it, so the caller goes on with whatever addChild left in the pointer.
ResTreeNode* AddChild(ResTreeNode& parent, const wchar_t* name, bool ordered = false) {
    ResTreeNode* child = nullptr;
    EXPECT_TRUE(parent.addChild(T(name), T(L"Node"), ordered, nullptr, child).inserted);
    return child;
}

TEST(ResTreeNodeMembers, KeyedNodeRefusesANameThatDiffersOnlyInCase) {
    ResTreeNode node(T(L"n"), T(L"Node"), false);
    node.addValue(T(L"Serial"), T(L"old"), nullptr, ResTreeNode::kStringMember);
    const auto result = node.addValue(T(L"SERIAL"), T(L"new"), nullptr, ResTreeNode::kStringMember);
    // The second value is dropped and does not overwrite the first: "old" is still found, under a
    // third spelling of the name.
    EXPECT_FALSE(result.inserted);
    EXPECT_EQ(L"old", S(node.getString(T(L"serial"))));
}

TEST(ResTreeNodeMembers, OrderedNodeKeepsBothMembersOfOneNameAndBeforeNameMissingAppends) {
    ResTreeNode node(T(L"n"), T(L"List"), true);
    node.addValue(T(L"a"), T(L"1"), nullptr, ResTreeNode::kStringMember);
    node.addValue(T(L"b"), T(L"2"), nullptr, ResTreeNode::kStringMember);
    node.addValue(T(L"a"), T(L"3"), nullptr, ResTreeNode::kStringMember);
    const Text missing(L"zz");
    // No member is called "zz", so c goes to the end. The next insert finds b and puts d in front
    // of it, which turns a b a c into a d b a c.
    node.addValue(T(L"c"), T(L"4"), &missing, ResTreeNode::kStringMember);
    const Text before(L"b");
    node.addValue(T(L"d"), T(L"5"), &before, ResTreeNode::kStringMember);
    EXPECT_EQ((std::vector<std::wstring>{L"a=1:1", L"d=1:5", L"b=1:2", L"a=1:3", L"c=1:4"}), MemberLines(node));
    // With two members named a, the look-up answers the first in order, whose value is 1 and not
    // 3.
    EXPECT_EQ(L"1", S(node.getString(T(L"a"))));
}

TEST(ResTreeNodeMembers, RenameToANameTakenInAKeyedParentChangesNothing) {
    ResTreeNode root(T(L""), T(L"Root"), false);
    ResTreeNode* x = AddChild(root, L"x");
    root.addValue(T(L"y"), T(L"v"), nullptr, ResTreeNode::kStringMember);
    // The name is held by a value and not by another child: both kinds of member share one set of
    // names. "Y" clashes with "y", so the child must keep its name.
    EXPECT_FALSE(x->rename(T(L"Y")));
    EXPECT_EQ(L"x", S(x->name()));
    EXPECT_TRUE(x->rename(T(L"X2")));
    EXPECT_EQ(x, ChildOf(root, L"x2"));
}

// Finding by name and listing in order take different roads: both must agree after every
// change, for names outside ASCII too.
TEST(ResTreeNodeMembers, KeyedNamesAreFoundInAnyCaseAfterRenameAndRemovalAndListInTheLocalesOrder) {
    ResTreeNode root(T(L""), T(L"Root"), false);
    ResTreeNode* first = AddChild(root, L"Zähler");
    AddChild(root, L"alpha");
    root.addValue(T(L"_b"), T(L"v"), nullptr, ResTreeNode::kStringMember);
    EXPECT_EQ(first, ChildOf(root, L"ZÄHLER"));

    EXPECT_TRUE(first->rename(T(L"Beta")));
    // A rename has to take the old name out of the look-up as well as put the new one in, or the
    // node would still be found as "zähler".
    EXPECT_EQ(nullptr, ChildOf(root, L"zähler"));
    EXPECT_EQ(first, ChildOf(root, L"BETA"));
    EXPECT_FALSE(root.addChild(T(L"beta"), T(L"Node"), false, nullptr, first).inserted);

    // Removing and adding again under another spelling shows that no trace of the old entry blocks
    // the new one.
    root.removeMember(T(L"ALPHA"));
    EXPECT_EQ(nullptr, ChildOf(root, L"alpha"));
    AddChild(root, L"Alpha");
    std::vector<std::wstring> names;
    for (auto position = root.membersBegin(); position != root.membersEnd(); ++position) {
        names.push_back(S(position.name()));
    }
    std::vector<std::wstring> byLocale = names;
    // The expected order is computed, not written down, because it depends on the user's locale.
    // The comparison ignores case; as keyed names differ in more than case, no two of them should
    // tie.
    std::sort(byLocale.begin(), byLocale.end(), [](const std::wstring& a, const std::wstring& b) {
        return ::CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a.c_str(), -1, b.c_str(), -1) == CSTR_LESS_THAN;
    });
    EXPECT_EQ(byLocale, names);
    EXPECT_EQ(3u, names.size());
}

// Many names, so that the look-up table grows and its entries collide: after removals and
// renames among them every member is found under its own name only.
TEST(ResTreeNodeMembers, ManyKeyedNamesStayFoundThroughRemovalsAndRenames) {
    ResTreeNode root(T(L""), T(L"Root"), false);
    constexpr int kNames = 300;
    auto name = [](int n) { return L"m" + std::to_wstring(n); };
    for (int n = 0; n < kNames; ++n) {
        root.addValue(T(name(n).c_str()), T(std::to_wstring(n).c_str()), nullptr, ResTreeNode::kStringMember);
    }
    // The two loops split the names by n % 3. For example m3 is removed, m4 becomes Rm4 and m5 is
    // left alone.
    for (int n = 0; n < kNames; n += 3) {
        root.removeMember(T(name(n).c_str()));
    }
    for (int n = 1; n < kNames; n += 3) {
        ASSERT_TRUE(root.renameMember(T(name(n).c_str()), T((L"R" + name(n)).c_str())));
    }
    for (int n = 0; n < kNames; ++n) {
        // Look-ups use the other case throughout: 4 is sought in vain as M4 and then found as rM4,
        // while 5 is found as M5.
        const std::wstring upper = L"M" + std::to_wstring(n);
        const std::wstring value = std::to_wstring(n);
        switch (n % 3) {
        case 0:
            EXPECT_EQ(nullptr, root.getString(T(upper.c_str()))) << n;
            break;
        case 1:
            EXPECT_EQ(nullptr, root.getString(T(upper.c_str()))) << n;
            EXPECT_EQ(value, S(root.getString(T((L"r" + upper).c_str())))) << n;
            break;
        default:
            EXPECT_EQ(value, S(root.getString(T(upper.c_str())))) << n;
            break;
        }
    }
}

TEST(ResTreeNodeChanges, RemovingAChildDeliversBitsInTreeOrder) {
    ResTreeNode root(T(L""), T(L"Root"), false);
    ResTreeNode* child = AddChild(root, L"c");
    AddChild(*child, L"g1");
    AddChild(*child, L"g2");
    ResTreeNode* g1 = ChildOf(*child, L"g1");
    RecordingObserver rootSeen, childSeen, grandSeen;
    root.addObserver(&rootSeen, 0xFFFF, 7);
    // Bit 0x20 asks for the name changes of ancestors, as the tests with mask 0x22 show. It is
    // left out here and on the grandchild, so that the lists below hold what happens to the nodes
    // themselves.
    child->addObserver(&childSeen, 0xFFFF & ~0x20u, 8);
    g1->addObserver(&grandSeen, 0xFFFF & ~0x20u, 9);

    // From here on the test reads the recorders and no longer touches child or g1, which leave the
    // tree with this call.
    root.removeMember(T(L"c"));

    // The removed branch hears 0x400 first and 0x001 last. In between, child gets 0x080 twice, for
    // g1 and g2. The root gets its single 0x080 for c, and nothing for the grandchildren.
    EXPECT_EQ((std::vector<std::uint32_t>{0x400, 0x080, 0x080, 0x001}), childSeen.bits());
    EXPECT_EQ((std::vector<std::uint32_t>{0x400, 0x001}), grandSeen.bits());
    EXPECT_EQ((std::vector<std::uint32_t>{0x080}), rootSeen.bits());
    EXPECT_EQ(7u, rootSeen.calls[0].cookie);
}

TEST(ResTreeNodeChanges, DisplayNameRaisesNameBitsOnlyWhenReplaced) {
    ResTreeNode root(T(L""), T(L"Root"), false);
    ResTreeNode* child = AddChild(root, L"c");
    RecordingObserver rootSeen, childSeen;
    root.addObserver(&rootSeen, 0xFFFF, 1);
    child->addObserver(&childSeen, 0xFFFF & ~0x20u, 1);

    child->setString(T(L"DisplayName"), T(L"First"));
    child->setString(T(L"DisplayName"), T(L"Second"));

    // The first setString adds the member and gives 0x008 alone. The second replaces it and gives
    // 0x004, then 0x002, the bit that a rename delivers too. The root hears 0x200 once, from the
    // replacement.
    EXPECT_EQ((std::vector<std::uint32_t>{0x008, 0x004, 0x002}), childSeen.bits());
    EXPECT_EQ((std::vector<std::uint32_t>{0x200}), rootSeen.bits());
}

TEST(ResTreeNodeChanges, NestedScopesDeliverOnceWithAllBitsAndMasksFilterObservers) {
    ResTreeNode node(T(L"n"), T(L"Node"), false);
    RecordingObserver values, inserts, nodes;
    node.addObserver(&values, 0x004, 1);
    node.addObserver(&inserts, 0x008, 2);
    node.addObserver(&nodes, 0x100, 3);
    {
        ResTreeNode::UpdateScope outer(node);
        node.setString(T(L"a"), T(L"1"));
        {
            ResTreeNode::UpdateScope inner(node);
            node.setString(T(L"a"), T(L"2"));
        }
        // Closing the inner scope delivers nothing while the outer one is open.
        EXPECT_TRUE(values.calls.empty());
    }
    // Adding a gives 0x008 and replacing it 0x004, joined to 0x00C. A mask decides whether an
    // observer is called but does not trim the bits: the one with mask 0x004 gets 0x00C whole.
    // Mask 0x100 shares no bit with it and stays silent.
    EXPECT_EQ((std::vector<std::uint32_t>{0x00C}), values.bits());
    EXPECT_EQ((std::vector<std::uint32_t>{0x00C}), inserts.bits());
    EXPECT_TRUE(nodes.calls.empty());
}

// Changes made and observers added from inside nodeChanged.
class ReentrantObserver : public ResTreeNodeChangeObserver {
public:
    explicit ReentrantObserver(RecordingObserver& late) : late_(late) {}
    void nodeChanged(ResTreeNode* node, std::uint32_t bits, std::uint32_t) override {
        seen.push_back(bits);
        // Without this guard the observer would change the node again on each call, and the passes
        // would have no end.
        if (seen.size() == 1) {
            node->addObserver(&late_, 0xFFFF, 5);
            node->setString(T(L"b"), T(L"x"));
        }
    }
    std::vector<std::uint32_t> seen;

private:
    RecordingObserver& late_;
};

TEST(ResTreeNodeChanges, ChangesFromInsideAPassGoOutInASecondPassToObserversAddedMeanwhile) {
    ResTreeNode node(T(L"n"), T(L"Node"), false);
    RecordingObserver late;
    ReentrantObserver first(late);
    node.addObserver(&first, 0xFFFF, 1);
    node.setString(T(L"a"), T(L"1"));
    EXPECT_EQ((std::vector<std::uint32_t>{0x008, 0x008}), first.seen);
    // The late observer was added during the first pass and hears the second alone: one entry, for
    // b, where the first observer has two.
    EXPECT_EQ((std::vector<std::uint32_t>{0x008}), late.bits());
}

// Registers another observer and takes it away again within the pass that it receives.
class PassingObserver : public ResTreeNodeChangeObserver {
public:
    explicit PassingObserver(RecordingObserver& passing) : passing_(passing) {}
    void nodeChanged(ResTreeNode* node, std::uint32_t, std::uint32_t) override {
        if (calls_++ == 0) {
            node->addObserver(&passing_, 0xFFFF, 6);
            // The same observer and cookie again, while the first entry is still new to this pass.
            // It must not make a second entry, or the single removal below might leave one behind.
            node->addObserver(&passing_, 0xFFFF, 6);
            removed = node->removeObserver(&passing_, 6, false);
        }
    }
    bool removed = false;

private:
    RecordingObserver& passing_;
    int calls_ = 0;
};

TEST(ResTreeNodeObservers, AnObserverAddedAndRemovedWithinAPassIsGoneAfterIt) {
    ResTreeNode node(T(L"n"), T(L"Node"), false);
    RecordingObserver passing;
    PassingObserver first(passing);
    node.addObserver(&first, 0xFFFF, 1);
    node.setString(T(L"a"), T(L"1"));
    EXPECT_TRUE(first.removed);
    EXPECT_FALSE(node.hasObserver(&passing, 0xFFFFFFFF));
    // The observer does not register again on this second change, since its call count is past
    // zero. An entry left over from the first pass would therefore show up as a call.
    node.setString(T(L"a"), T(L"2"));
    EXPECT_TRUE(passing.calls.empty());
}

// Renames the given node from inside the first delivery it receives.
class RenamingObserver : public ResTreeNodeChangeObserver {
public:
    explicit RenamingObserver(ResTreeNode& target) : target_(target) {}
    void nodeChanged(ResTreeNode*, std::uint32_t, std::uint32_t) override {
        if (calls_++ == 0) {
            target_.rename(T(L"renamed"));
        }
    }

private:
    ResTreeNode& target_;
    int calls_ = 0;
};

// The renamer's mask 0x002 lacks 0x20, so it hears the child's own rename and not the parent's.
// The recorder's 0x022 takes in both, which is why its list has two entries.
TEST(ResTreeNodeChanges, AnAncestorRenamedInsideAPassIsForwardedInAFurtherPass) {
    ResTreeNode root(T(L""), T(L"Root"), false);
    ResTreeNode* parent = AddChild(root, L"p");
    ResTreeNode* child = AddChild(*parent, L"c");
    RenamingObserver renamer(*parent);
    RecordingObserver seen;
    child->addObserver(&renamer, 0x002, 1);
    child->addObserver(&seen, 0x022, 2);

    child->rename(T(L"c2"));

    // The child's own rename, then the parent's, which arrived while the first pass ran.
    EXPECT_EQ((std::vector<std::uint32_t>{0x002, 0x002}), seen.bits());
}

TEST(ResTreeNodeObservers, SameCookieReplacesTheMaskAnotherCookieAddsAnEntry) {
    ResTreeNode node(T(L"n"), T(L"Node"), false);
    RecordingObserver seen;
    EXPECT_TRUE(node.addObserver(&seen, 0x004, 1));
    // False means that an entry was found and its mask replaced. Adding a raises 0x008, which the
    // old mask 0x004 would have missed, so the call with cookie 1 proves that the new mask holds.
    EXPECT_FALSE(node.addObserver(&seen, 0x008, 1));
    EXPECT_TRUE(node.addObserver(&seen, 0x008, 2));
    node.setString(T(L"a"), T(L"1"));
    ASSERT_EQ(2u, seen.calls.size());
    EXPECT_EQ(1u, seen.calls[0].cookie);
    EXPECT_EQ(2u, seen.calls[1].cookie);
}

class DeletedObserver : public ResTreeNodeChangeObserver {
public:
    explicit DeletedObserver(int& deletions) : deletions_(deletions) {}
    ~DeletedObserver() override { ++deletions_; }
    void nodeChanged(ResTreeNode*, std::uint32_t, std::uint32_t) override {}
    // True hands the observer over to the dying node, which then deletes it. It must therefore be
    // made with new.
    bool nodeDestroyed() override { return true; }

private:
    int& deletions_;
};

// Both entries hold the same pointer, so a node that deleted per entry would free it twice. The
// counter stands outside the block because the destructor writes to it when the node ends.
TEST(ResTreeNodeObservers, ObserverUnderTwoCookiesIsDeletedOnce) {
    int deletions = 0;
    {
        ResTreeNode node(T(L"n"), T(L"Node"), false);
        auto* observer = new DeletedObserver(deletions);
        node.addObserver(observer, 0x4, 1);
        node.addObserver(observer, 0x4, 2);
    }
    EXPECT_EQ(1, deletions);
}

TEST(ResTreeNodeObservers, RecursiveRemovalReachesEveryChildAndParentRegistrationFollows) {
    ResTreeNode root(T(L""), T(L"Root"), false);
    ResTreeNode* child = AddChild(root, L"c");
    ResTreeNode* grand = AddChild(*child, L"g");
    RecordingObserver seen;
    root.addObserver(&seen, 0x4, 3);
    grand->addObserver(&seen, 0x22, 3);
    // The grandchild now learns of its ancestors' name changes.
    child->rename(T(L"c2"));
    ASSERT_EQ(1u, seen.calls.size());
    // The call names the node that was registered, not the ancestor that was renamed. The root's
    // own entry with mask 0x4 does not match 0x002 and adds no call.
    EXPECT_EQ(grand, seen.calls[0].node);
    EXPECT_EQ(0x002u, seen.calls[0].bits);

    // The removal has to pass through child, which has no registration of its own, to reach the
    // one on grand. The rename below then shows that ancestors' changes are no longer forwarded
    // either.
    EXPECT_TRUE(root.removeObserver(&seen, 0xFFFFFFFF, true));
    EXPECT_FALSE(root.hasObserver(&seen, 0xFFFFFFFF));
    EXPECT_FALSE(grand->hasObserver(&seen, 0xFFFFFFFF));
    child->rename(T(L"c3"));
    EXPECT_EQ(1u, seen.calls.size());
}

} // namespace
