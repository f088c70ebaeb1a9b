/*
 * Exercises reservations on resource tree nodes: the entries that owners hold on one node, how a
 * request at a node spreads to the nodes its Reserves string names, and the observer registrations
 * that link them. A request at N places entries at P and Q, and a refusal further on undoes those
 * already placed. Once N is observed, it registers at the nodes it reserves, so a change at P
 * reaches N's observer too. Outcomes are read from returned mode bits, the published
 * OVHWReservation string and the bits a recording observer collects.
 */
#include "RestreeTestSupport.h"

#include <gtest/gtest.h>

using namespace ovhw;
using namespace ovhw::test;

namespace {

constexpr std::uint32_t kRead = ResTreeNode::kReserveRead;
constexpr std::uint32_t kWrite = ResTreeNode::kReserveWrite;
constexpr std::uint32_t kExclusive = ResTreeNode::kReserveExclusive;

std::wstring Published(ResTreeNode& node) {
    return S(node.getString(T(L"OVHWReservation")));
}

// N reserves P and Q, given as the reader stores them: relative to N.
struct ReservingTree {
    // The raw pointers are filled by addChild and dangle once removeMember destroys their node; a
    // later addChild may refill one.
    ReservingTree() : root(T(L""), T(L"Root"), false) {
        root.addChild(T(L"N"), T(L"Res"), false, nullptr, n);
        root.addChild(T(L"P"), T(L"Res"), false, nullptr, p);
        root.addChild(T(L"Q"), T(L"Res"), false, nullptr, q);
        n->setString(T(L"Reserves"), T(L"../P, ../Q"));
    }
    ResTreeNode root;
    ResTreeNode* n = nullptr;
    ResTreeNode* p = nullptr;
    ResTreeNode* q = nullptr;
};

TEST(Reservations, ModesOfOneNode) {
    ResTreeNode node(T(L"n"), T(L"Res"), false);
    EXPECT_EQ(kRead, node.addReservation(T(L"A"), kRead));
    EXPECT_EQ(kRead, node.addReservation(T(L"B"), kRead));
    EXPECT_EQ(L"A:=r,B:=r", Published(node));

    ResTreeNode written(T(L"w"), T(L"Res"), false);
    EXPECT_EQ(kWrite, written.addReservation(T(L"A"), kWrite));
    // A second write is refused with 0, even for A, who already holds the write entry. A reader
    // may still join, and the result then is the node's combined mode, not just the bit asked for.
    EXPECT_EQ(0u, written.addReservation(T(L"B"), kWrite));
    EXPECT_EQ(0u, written.addReservation(T(L"A"), kWrite));
    EXPECT_EQ(kWrite | kRead, written.addReservation(T(L"B"), kRead));

    // An exclusive request displaces the readers A and B instead of being refused by them. From
    // then on further requests get 0, including one by C itself.
    EXPECT_EQ(kExclusive, node.addReservation(T(L"C"), kExclusive | kWrite) & kExclusive);
    EXPECT_EQ(L"C:=!w", Published(node));
    EXPECT_EQ(0u, node.addReservation(T(L"C"), kRead));
    EXPECT_EQ(0u, node.addReservation(T(L"A"), kRead));
    // The first entry of an owner in the list, or with others of an owner outside it.
    ResTreeNode mixed(T(L"m"), T(L"Res"), false);
    mixed.addReservation(T(L"B"), kRead);
    mixed.addReservation(T(L"X"), kWrite);
    // Owner names match regardless of case: "b" finds B's read entry, which leaves X's write as
    // the one outside the list. A null list makes no distinction, so both modes are combined.
    const Text owners(L"A, b");
    EXPECT_EQ(kRead, mixed.reservationMode(&owners, false));
    EXPECT_EQ(kWrite, mixed.reservationMode(&owners, true));
    EXPECT_EQ(kRead | kWrite, mixed.reservationMode(nullptr, false));
}

TEST(Reservations, RemovingTheLastEntryDeliversOnlyTheReservationBit) {
    ResTreeNode node(T(L"n"), T(L"Res"), false);
    RecordingObserver seen;
    node.addObserver(&seen, 0xFFFF & ~0x20u, 1);
    node.addReservation(T(L"A"), kRead);
    EXPECT_TRUE(node.removeReservation(T(L"A")));
    EXPECT_FALSE(node.removeReservation(T(L"A")));
    // One delivery for the add and one for the successful removal; the removal that found nothing
    // delivers none.
    EXPECT_EQ((std::vector<std::uint32_t>{0x040, 0x040}), seen.bits());
    EXPECT_EQ(nullptr, node.getString(T(L"OVHWReservation")));
}

TEST(Reservations, RefusalRestoresWhatEachOwnerHeld) {
    ReservingTree tree;
    tree.p->addReservation(T(L"A"), kRead);
    tree.p->addReservation(T(L"B"), kRead);
    tree.q->addReservation(T(L"X"), kExclusive);
    RecordingObserver seen;
    tree.n->addObserver(&seen, 0x40, 4);

    // P accepts the write beside B's read, turning A's entry from r to w, before Q refuses because
    // of X. The undo must put back A's earlier read rather than just drop A's entry.
    EXPECT_EQ(0u, tree.n->reserve(T(L"A"), kWrite));
    EXPECT_EQ(L"A:=r,B:=r", Published(*tree.p));
    EXPECT_TRUE(tree.n->reservations().empty());
    // P changed and changed back; N heard of both through its registration at P.
    EXPECT_EQ((std::vector<std::uint32_t>{0x040, 0x040}), seen.bits());

    // An exclusive request that fails further on gives back the entries it displaced.
    tree.q->removeReservation(T(L"X"));
    tree.q->addReservation(T(L"Y"), kExclusive);
    EXPECT_EQ(0u, tree.n->reserve(T(L"C"), kExclusive));
    EXPECT_EQ(L"A:=r,B:=r", Published(*tree.p));
}

TEST(Reservations, GrantedReservationCoversReservedNodesAndIsReleasedWithThem) {
    ReservingTree tree;
    EXPECT_EQ(kWrite, tree.n->reserve(T(L"A"), kWrite));
    EXPECT_EQ(L"A:=w", Published(*tree.p));
    EXPECT_EQ(L"A:=w", Published(*tree.q));
    const Text owners(L"A, B");
    EXPECT_EQ(kWrite, tree.n->reservationMode(&owners, false));
    EXPECT_EQ(0u, tree.n->reservationMode(&owners, true));
    // One release at N clears the entries at P and Q as well, so a second finds nothing and
    // returns false.
    EXPECT_TRUE(tree.n->unreserve(T(L"A")));
    EXPECT_EQ(nullptr, tree.q->getString(T(L"OVHWReservation")));
    EXPECT_FALSE(tree.n->unreserve(T(L"A")));
}

TEST(Reservations, CyclesOfReservesEnd) {
    ResTreeNode root(T(L""), T(L"Root"), false);
    ResTreeNode* a = nullptr;
    ResTreeNode* b = nullptr;
    root.addChild(T(L"a"), T(L"Res"), false, nullptr, a);
    root.addChild(T(L"b"), T(L"Res"), false, nullptr, b);
    a->setString(T(L"Reserves"), T(L"../b"));
    b->setString(T(L"Reserves"), T(L"../a"));
    RecordingObserver seen;
    a->addObserver(&seen, 0x40, 1);

    EXPECT_EQ(kWrite, a->reserve(T(L"A"), kWrite));
    EXPECT_EQ(L"A:=w", Published(*b));
    EXPECT_EQ(kWrite, a->reservationMode(nullptr, false));
    TextList owners;
    b->addReservation(T(L"B"), kRead);
    EXPECT_TRUE(a->reservationOwners(owners, true));
    // b now holds entries of both A and B, yet a answers one owner: the result is not a union over
    // the cycle.
    EXPECT_EQ(1u, owners.size());
    EXPECT_TRUE(a->unreserve(T(L"A")));
    EXPECT_FALSE(seen.calls.empty());
    EXPECT_TRUE(a->removeObserver(&seen, 1, false));
}

TEST(Reservations, OwnersOfAnInactiveEntryAreNotLookedForFurther) {
    ReservingTree tree;
    tree.p->addReservation(T(L"P1"), kRead);
    // An entry with mode 0 on N itself ends the search, so P1 is not reported even when the true
    // flag filters Idle out.
    tree.n->addReservation(T(L"Idle"), 0);
    TextList owners;
    tree.n->reservationOwners(owners, true);
    EXPECT_TRUE(owners.empty());
    tree.n->reservationOwners(owners, false);
    ASSERT_EQ(1u, owners.size());
    EXPECT_EQ(L"Idle", S(owners[0]));
}

// A node observes the nodes it reserves through its observer side, a private base; a C-style
// cast reaches it, so that its entries there can be looked for.
const ResTreeNodeChangeObserver* AsObserver(ResTreeNode* node) {
    // The cast adjusts the pointer to the base only where the full class definition is visible;
    // with an incomplete type it would silently reinterpret the address instead.
    return (const ResTreeNodeChangeObserver*)node;
}

TEST(ReservationRegistrations, AReserverLeavesTheNodesItRegisteredAtWhenDestroyed) {
    struct Case {
        const char* what;
        void (*lose)(ReservingTree&);
    };
    const Case cases[] = {
        {"reserved node renamed", [](ReservingTree& tree) { tree.p->rename(T(L"P2")); }},
        {"Reserves changed", [](ReservingTree& tree) { tree.n->setString(T(L"Reserves"), T(L"../Q")); }},
    };
    for (const Case& lost : cases) {
        SCOPED_TRACE(lost.what);
        ReservingTree tree;
        RecordingObserver seen;
        tree.n->addObserver(&seen, 0x40, 1);
        const ResTreeNodeChangeObserver* reserver = AsObserver(tree.n);
        ASSERT_TRUE(tree.p->hasObserver(reserver, 2));

        // Afterwards "../P" no longer leads from N to P, so leaving by resolving Reserves again
        // would miss P. N has to leave the nodes where it actually registered.
        lost.lose(tree);
        // Destroys N, so tree.n dangles from here on; reserver serves merely as an address to
        // compare.
        tree.root.removeMember(T(L"N"));
        EXPECT_FALSE(tree.p->hasObserver(reserver, 0xFFFFFFFF));
        EXPECT_FALSE(tree.q->hasObserver(reserver, 0xFFFFFFFF));
        // Would be delivered to the destroyed reserver had it stayed registered.
        EXPECT_EQ(kRead, tree.p->addReservation(T(L"A"), kRead));
        EXPECT_TRUE(seen.calls.empty());
    }
}

TEST(ReservationRegistrations, RegisteringAgainOrLeavingReachesNodesNoLongerReserved) {
    ReservingTree tree;
    RecordingObserver seen;
    tree.n->addObserver(&seen, 0x40, 1);
    const ResTreeNodeChangeObserver* reserver = AsObserver(tree.n);

    tree.n->setString(T(L"Reserves"), T(L"../Q"));
    // False because this observer is already registered, yet the call still brings N's
    // registrations in line with the changed Reserves.
    EXPECT_FALSE(tree.n->addObserver(&seen, 0x40, 1));
    EXPECT_FALSE(tree.p->hasObserver(reserver, 2));
    EXPECT_TRUE(tree.q->hasObserver(reserver, 2));
    tree.p->addReservation(T(L"A"), kRead);
    EXPECT_TRUE(seen.calls.empty());
    tree.q->addReservation(T(L"A"), kRead);
    // Exactly one delivery also shows that registering again did not enter N twice at Q.
    EXPECT_EQ((std::vector<std::uint32_t>{0x040}), seen.bits());

    tree.q->rename(T(L"Q2"));
    EXPECT_TRUE(tree.n->removeObserver(&seen, 1, false));
    EXPECT_FALSE(tree.q->hasObserver(reserver, 0xFFFFFFFF));
}

TEST(ReservationRegistrations, AReservedNodeDestroyedFirstLeavesNothingBehindInTheReserver) {
    ReservingTree tree;
    RecordingObserver seen;
    tree.n->addObserver(&seen, 0x40, 1);
    const ResTreeNodeChangeObserver* reserver = AsObserver(tree.n);
    tree.p->rename(T(L"P2"));
    // P dies while N is registered there under a path that no longer resolves. N must forget it,
    // or the removal below would reach into a destroyed node.
    tree.root.removeMember(T(L"P2"));

    EXPECT_TRUE(tree.n->removeObserver(&seen, 1, false));
    EXPECT_FALSE(tree.q->hasObserver(reserver, 2));
    // "../P" resolves to nothing now; that entry is passed over and Q is still registered at.
    EXPECT_TRUE(tree.n->addObserver(&seen, 0x40, 1));
    EXPECT_TRUE(tree.q->hasObserver(reserver, 2));
    // A new node under the old name: N did not register at it, and N's destruction must cope with
    // a P that is not the one it once knew.
    tree.root.addChild(T(L"P"), T(L"Res"), false, nullptr, tree.p);
    tree.q->rename(T(L"Q2"));
    tree.root.removeMember(T(L"N"));
    EXPECT_FALSE(tree.q->hasObserver(reserver, 0xFFFFFFFF));
    EXPECT_FALSE(tree.p->hasObserver(reserver, 0xFFFFFFFF));

    // A reserver's own child that it reserves dies with the reserver's members, before it leaves.
    ResTreeNode* owner = nullptr;
    ResTreeNode* part = nullptr;
    tree.root.addChild(T(L"O"), T(L"Res"), false, nullptr, owner);
    owner->addChild(T(L"C"), T(L"Res"), false, nullptr, part);
    // "C" without "../" names O's own child, and Q goes by Q2 since the rename above.
    owner->setString(T(L"Reserves"), T(L"C, ../Q2"));
    owner->addObserver(&seen, 0x40, 1);
    ASSERT_TRUE(part->hasObserver(AsObserver(owner), 2));
    const ResTreeNodeChangeObserver* ownerObserver = AsObserver(owner);
    // C is destroyed before O leaves its reserved nodes, so O must skip C and still get as far as
    // Q.
    tree.root.removeMember(T(L"O"));
    EXPECT_FALSE(tree.q->hasObserver(ownerObserver, 0xFFFFFFFF));
}

} // namespace
