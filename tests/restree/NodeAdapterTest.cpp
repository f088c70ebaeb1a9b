// The node interfaces over a real tree: an owner loads the chassis fixture and the host works
// through the adapters only.

#include "RestreeComSupport.h"

#include "support/MallocSpy.h"
#include "support/RefusalLoop.h"
#include "support/TaskAllocatorRefusals.h"
#include "support/TaskMemCheckedTest.h"

#include <gtest/gtest.h>

#include <memory>

namespace ovhw::test {
namespace {

// Holds the fixture's owner and adapters for its root and for Mod1, the node most tests start
// from. The tests change the tree freely, because each test object makes a new owner.
class NodeAdapterTest : public qx::test::TaskMemCheckedTest {
protected:
    // Runs once before the first test, so that filling these caches does not fall into a single
    // test's memory check.
    static void SetUpTestSuite() { FillProcessTextCaches(); }

    void SetUp() override {
        root_ = owner_->Root();
        ASSERT_TRUE(root_);
        mod1_ = Find(root_.Get(), L"Mod1");
        ASSERT_TRUE(mod1_);
    }

    // The tree goes before the leak check.
    void TearDown() override {
        // The adapters are released before the owner they came from, and the base class comes last
        // because its check has to see the memory already returned.
        mod1_.Reset();
        root_.Reset();
        owner_.reset();
        TaskMemCheckedTest::TearDown();
    }

    // Takes the getter as a member pointer, so one helper reads names, paths, display paths and
    // types, and checks the result code of each read.
    static std::wstring Get(HRESULT (STDMETHODCALLTYPE IovhwResourceTreeNode::*getter)(BSTR*),
                            IovhwResourceTreeNode* node) {
        CqxBSTR text;
        EXPECT_EQ(S_OK, (node->*getter)(text.Receive()));
        return TextOf(text);
    }

    // Declared before the adapters, so it is made before SetUp asks for the root and would be
    // destroyed after them even if TearDown had not reset it.
    std::unique_ptr<FixtureOwner> owner_ = std::make_unique<FixtureOwner>();
    CqxComPtr<IovhwResourceTreeNode5> root_;
    CqxComPtr<IovhwResourceTreeNode5> mod1_;
};

TEST_F(NodeAdapterTest, NamesPathsTypesAndStringMembers) {
    EXPECT_EQ(L"", Get(&IovhwResourceTreeNode::GetName, root_.Get()));
    EXPECT_EQ(L"/", Get(&IovhwResourceTreeNode::GetPath, root_.Get()));
    EXPECT_EQ(L"Mod1", Get(&IovhwResourceTreeNode::GetName, mod1_.Get()));
    EXPECT_EQ(L"/Mod1", Get(&IovhwResourceTreeNode::GetPath, mod1_.Get()));
    // The display path uses the node's DisplayName, "Module One", where the plain path uses its
    // name.
    EXPECT_EQ(L"/Module One", Get(&IovhwResourceTreeNode::GetDisplayPath, mod1_.Get()));
    EXPECT_EQ(L"Module", Get(&IovhwResourceTreeNode::GetType, mod1_.Get()));

    UniqueBstrArray types;
    EXPECT_EQ(S_OK, mod1_->GetTypeNames(types.CountAddress(), types.Receive()));
    // Guards the index below. The node's own type comes first in the list.
    ASSERT_LE(1u, types.Count());
    EXPECT_EQ(L"Module", Texts(types)[0]);
    EXPECT_EQ(S_OK, mod1_->IsA(L"Resource"));
    // A null type sets no condition, so the node meets it.
    EXPECT_EQ(S_OK, mod1_->IsA(nullptr));
    EXPECT_EQ(S_FALSE, mod1_->IsA(L"Channel"));
    EXPECT_EQ(S_OK, Find(mod1_.Get(), L"DO0")->IsA(L"Output"));

    UniqueBstrArray names;
    EXPECT_EQ(S_OK, mod1_->GetStringNames(names.CountAddress(), names.Receive()));
    EXPECT_EQ((std::vector<std::wstring>{L"DisplayName", L"Slot", L"Label"}), Texts(names));
    CqxBSTR slot;
    // Members are found without regard to case: the fixture's name is Slot.
    EXPECT_EQ(S_OK, mod1_->GetString(L"slot", slot.Receive()));
    EXPECT_EQ(L"1", TextOf(slot));
    // A missing member is S_FALSE and not a failure, so the SUCCEEDED macro alone would not notice
    // it. The output is null, with nothing left of the text read before.
    EXPECT_EQ(S_FALSE, mod1_->GetString(L"Absent", slot.Receive()));
    EXPECT_EQ(nullptr, slot.Get());
    EXPECT_EQ(S_OK, mod1_->IsLocalized(L"Label"));
    EXPECT_EQ(S_FALSE, mod1_->IsLocalized(L"Slot"));
    EXPECT_EQ(S_FALSE, mod1_->IsLocalized(L"Absent"));

    EXPECT_EQ(S_OK, mod1_->SetString(L"Added", L"new"));
    EXPECT_EQ(S_OK, mod1_->GetString(L"Added", slot.Receive()));
    EXPECT_EQ(L"new", TextOf(slot));
    EXPECT_EQ(S_OK, mod1_->RemoveMember(L"Added"));
    EXPECT_EQ(S_FALSE, mod1_->GetString(L"Added", slot.Receive()));

    EXPECT_EQ(S_OK, mod1_->Rename(L"First"));
    // The adapter stays with its node through the renaming, and the path is that of the node's
    // present name.
    EXPECT_EQ(L"/First", Get(&IovhwResourceTreeNode::GetPath, mod1_.Get()));
}

TEST_F(NodeAdapterTest, StringsByPositionCountLocalizedTextsOnlyWhenReading) {
    CqxComPtr<IovhwResourceTreeNode5> mod2 = Find(root_.Get(), L"Mod2");
    // Mod2 holds Slot and a link; the loaded text adds a localized A and a plain B behind them.
    ASSERT_EQ(S_OK, mod2->LoadXml(L"<A localize=\"true\">eng=a</A><B>b</B>"));
    CqxBSTR text;
    // Reading counts Slot as 0, the localized A as 1 and B as 2; the link is not counted.
    EXPECT_EQ(S_OK, mod2->GetStringAt(2, text.Receive()));
    EXPECT_EQ(L"b", TextOf(text));
    EXPECT_EQ(S_FALSE, mod2->GetStringAt(3, text.Receive()));
    // Writing passes over the localized A, so B is now at 1 and position 2 is already past the
    // end. A position found by reading can therefore not be reused for writing once a localized
    // text comes before it.
    EXPECT_EQ(S_OK, mod2->SetStringAt(1, L"written"));
    EXPECT_EQ(S_OK, mod2->GetString(L"B", text.Receive()));
    EXPECT_EQ(L"written", TextOf(text));
    EXPECT_EQ(S_FALSE, mod2->SetStringAt(2, L"none"));
}

TEST_F(NodeAdapterTest, FindNodeMeasuresWhatItMatched) {
    struct Case {
        const wchar_t* path;
        HRESULT result;
        ULONG matched;
        BOOL crossed;
        const wchar_t* found;
    };
    // The matched length counts characters of the path, separators included. "/Mod1/AI0/x" gives
    // 10: one for the leading slash, eight for Mod1/AI0 and one for the slash after it. On a
    // partial match the last node reached is handed out, which for "Nope" is the starting node
    // itself; an empty path gives none. The crossed flag tells whether a link was passed on the
    // way.
    const Case cases[] = {
        {L"Mod1/AI0", S_OK, 8, FALSE, L"/Mod1/AI0"},
        // The leading "/" is consumed; the missing part and what follows are not.
        {L"/Mod1/AI0/x", S_FALSE, 10, FALSE, L"/Mod1/AI0"},
        {L"Mod2/peer", S_OK, 9, TRUE, L"/Mod1/AI0"},
        {L"Mod2/peer/Nope", S_FALSE, 10, TRUE, L"/Mod1/AI0"},
        {L"Nope", S_FALSE, 0, FALSE, L"/"},
        {L"", S_FALSE, 0, FALSE, nullptr},
    };
    for (const Case& c : cases) {
        // Both outputs start at 99, a value no case expects, so a call that leaves them unwritten
        // fails here.
        ULONG matched = 99;
        BOOL crossed = 99;
        CqxComPtr<IovhwResourceTreeNode> node;
        EXPECT_EQ(c.result, root_->FindNode(c.path, &matched, &crossed, node.Receive())) << c.path;
        EXPECT_EQ(c.matched, matched) << c.path;
        EXPECT_EQ(c.crossed, crossed) << c.path;
        EXPECT_EQ(c.found != nullptr, static_cast<bool>(node)) << c.path;
        if (node && c.found != nullptr) {
            EXPECT_EQ(c.found, Get(&IovhwResourceTreeNode::GetPath, node.Get())) << c.path;
        }
        // Without the matched length only a complete match hands out a node.
        CqxComPtr<IovhwResourceTreeNode> complete;
        EXPECT_EQ(c.result, root_->FindNode(c.path, nullptr, nullptr, complete.Receive())) << c.path;
        EXPECT_EQ(c.result == S_OK, static_cast<bool>(complete)) << c.path;
    }
    // From a node, a leading "/" does not lead to the root.
    CqxComPtr<IovhwResourceTreeNode> below;
    EXPECT_EQ(S_OK, mod1_->FindNode(L"/AI1", nullptr, nullptr, below.Receive()));
    EXPECT_EQ(L"/Mod1/AI1", Get(&IovhwResourceTreeNode::GetPath, below.Get()));
}

TEST_F(NodeAdapterTest, ParentsChildrenAndDescendants) {
    EXPECT_EQ(S_FALSE, root_->HasParent());
    EXPECT_EQ(S_OK, mod1_->HasParent());
    CqxComPtr<IovhwResourceTreeNode> parent;
    // Having no parent is a successful answer with a null node; HasParent is the call that tells
    // it by its result code.
    EXPECT_EQ(S_OK, root_->GetParent(parent.Receive()));
    EXPECT_FALSE(parent);
    EXPECT_EQ(S_OK, Find(mod1_.Get(), L"AI0")->GetParent(parent.Receive()));
    EXPECT_EQ(L"/Mod1", Get(&IovhwResourceTreeNode::GetPath, parent.Get()));

    EXPECT_EQ(S_OK, root_->HasChildren());
    EXPECT_EQ(S_FALSE, Find(mod1_.Get(), L"AI0")->HasChildren());
    // A link leads to a node too.
    EXPECT_EQ(S_OK, Find(root_.Get(), L"Mod2")->HasChildren());

    InterfaceArrayHolder<IovhwResourceTreeNode> nodes;
    EXPECT_EQ(S_OK, root_->GetChildren(nodes.CountAddress(), nodes.Receive()));
    EXPECT_EQ((std::vector<std::wstring>{L"/Mod1", L"/Mod2"}), Paths(nodes));
    EXPECT_EQ(S_OK, mod1_->GetChildrenOfType(L"Output", nodes.CountAddress(), nodes.Receive()));
    EXPECT_EQ((std::vector<std::wstring>{L"/Mod1/DO0"}), Paths(nodes));
    // An empty type matches any node. AI0 appears twice because Mod2's link is followed, and the
    // second entry carries the target's own path and not the link's.
    EXPECT_EQ(S_OK, root_->GetDescendantsOfType(L"", nodes.CountAddress(), nodes.Receive()));
    EXPECT_EQ((std::vector<std::wstring>{L"/Mod1", L"/Mod1/AI0", L"/Mod1/AI1", L"/Mod1/DO0", L"/Mod2",
                                         L"/Mod1/AI0"}),
              Paths(nodes));
    EXPECT_EQ(S_OK, root_->GetDescendantsOfType(L"Module", nodes.CountAddress(), nodes.Receive()));
    EXPECT_EQ((std::vector<std::wstring>{L"/Mod1", L"/Mod2"}), Paths(nodes));
}

TEST_F(NodeAdapterTest, ChildAndDescendantNames) {
    UniqueBstrArray names;
    BSTR* display = nullptr;
    EXPECT_EQ(S_OK, root_->GetChildNames(nullptr, FALSE, names.CountAddress(), names.Receive(), nullptr));
    EXPECT_EQ((std::vector<std::wstring>{L"Mod1", L"Mod2"}), Texts(names));
    EXPECT_EQ(S_OK, root_->GetChildNames(nullptr, TRUE, names.CountAddress(), names.Receive(), &display));
    UniqueBstrArray displayNames;
    // Both arrays have the one length that the call reports, so the display names are taken over
    // with the count of names. Without this holder nothing would free them.
    displayNames.Reset(display, names.Count());
    EXPECT_EQ((std::vector<std::wstring>{L"/Mod1", L"/Mod2"}), Texts(names));
    // Mod2's entry falls back to its plain name.
    EXPECT_EQ((std::vector<std::wstring>{L"/Module One", L"/Mod2"}), Texts(displayNames));
    // The given base stands in for the node's own path: DO0 becomes base/DO0 and not /Mod1/DO0.
    EXPECT_EQ(S_OK, mod1_->GetChildNamesOfType(L"base", L"Output", TRUE, names.CountAddress(), names.Receive(),
                                               nullptr));
    EXPECT_EQ((std::vector<std::wstring>{L"base/DO0"}), Texts(names));

    struct Case {
        const wchar_t* exclusion;
        BOOL withPaths;
        std::vector<std::wstring> names;
    };
    // With paths, the node behind Mod2's link is listed by the way it was reached, /Mod2/peer;
    // without them it goes by its own name, AI0. Hiding works on the target too, so excluding AI0
    // also removes the entry reached through the link.
    const Case cases[] = {
        {L"", TRUE, {L"/Mod1", L"/Mod1/AI0", L"/Mod1/AI1", L"/Mod1/DO0", L"/Mod2", L"/Mod2/peer"}},
        {L"", FALSE, {L"Mod1", L"AI0", L"AI1", L"DO0", L"Mod2", L"AI0"}},
        // A member "Hidden" that is true or empty keeps a node out of the list.
        {L"Hidden", TRUE, {L"/Mod1", L"/Mod1/DO0", L"/Mod2"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(S_OK, root_->GetDescendantNamesEx(nullptr, L"", c.withPaths, c.exclusion, names.CountAddress(),
                                                    names.Receive(), nullptr));
        EXPECT_EQ(c.names, Texts(names)) << c.exclusion << c.withPaths;
    }
    // Below a given base that passes a link, paths are built on the base.
    CqxComPtr<IovhwResourceTreeNode5> mod2 = Find(root_.Get(), L"Mod2");
    // The new child s is loaded into AI0 and then looked up through the link, so its path could be
    // built in two ways: below /Mod1/AI0 or below the base that was given.
    ASSERT_EQ(S_OK, Find(root_.Get(), L"Mod1/AI0")->LoadXml(L"<Sub name=\"s\"/>"));
    CqxComPtr<IovhwResourceTreeNode5> peer = Find(root_.Get(), L"Mod2/peer");
    EXPECT_EQ(S_OK, peer->GetDescendantNamesEx(L"Mod2/peer", L"", TRUE, L"", names.CountAddress(), names.Receive(),
                                               nullptr));
    EXPECT_EQ((std::vector<std::wstring>{L"Mod2/peer/s"}), Texts(names));
}

TEST_F(NodeAdapterTest, DescentsThroughACycleOfLinksEnd) {
    // This link leads from Mod2 back to the root, so a descent that followed links without
    // remembering where it had been would never end. The two modules are still listed once each.
    ASSERT_EQ(S_OK, Find(root_.Get(), L"Mod2")->LoadXml(L"<:Link name=\"up\">/</:Link>"));
    InterfaceArrayHolder<IovhwResourceTreeNode> nodes;
    EXPECT_EQ(S_OK, root_->GetDescendantsOfType(L"Module", nodes.CountAddress(), nodes.Receive()));
    EXPECT_EQ((std::vector<std::wstring>{L"/Mod1", L"/Mod2"}), Paths(nodes));
    UniqueBstrArray names;
    EXPECT_EQ(S_OK, root_->GetDescendantNamesEx(nullptr, L"Module", TRUE, L"", names.CountAddress(),
                                                names.Receive(), nullptr));
    EXPECT_EQ((std::vector<std::wstring>{L"/Mod1", L"/Mod2"}), Texts(names));
}

TEST_F(NodeAdapterTest, CloneOwnsAParentlessCopy) {
    CqxComPtr<IovhwResourceTreeNode4> copy;
    // An empty name keeps the original's name; any other text, as below, renames the copy.
    ASSERT_EQ(S_OK, mod1_->Clone(L"", copy.Receive()));
    EXPECT_EQ(L"Mod1", Get(&IovhwResourceTreeNode::GetName, copy.Get()));
    EXPECT_EQ(S_FALSE, copy->HasParent());
    CqxComPtr<IovhwResourceTreeNode4> named;
    ASSERT_EQ(S_OK, mod1_->Clone(L"Copy", named.Receive()));
    EXPECT_EQ(L"Copy", Get(&IovhwResourceTreeNode::GetName, named.Get()));
    EXPECT_EQ(S_OK, named->RemoveMember(L"AI0"));
    EXPECT_EQ(S_OK, Find(mod1_.Get(), L"AI0")->HasParent()) << "the original keeps its members";

    // A registration below the copy ends with the copy's adapter.
    RecordingHostObserver observer;
    {
        CqxComPtr<IovhwResourceTreeNode5> channel = Find(copy.Get(), L"AI1");
        ASSERT_EQ(S_OK, channel->Advise(&observer, 0xFFFFFFFF, 3));
    }
    // The channel's adapter has been released by now, yet the observer is still referenced: the
    // registration does not depend on the adapter it was made through.
    EXPECT_EQ(1u, observer.references);
    // This was the last hold on the copied tree, so its nodes and their registrations end here.
    copy.Reset();
    EXPECT_EQ(0u, observer.references);
}

TEST_F(NodeAdapterTest, CompatibilityComparesChildrenAndTexts) {
    CqxComPtr<IovhwResourceTreeNode4> a;
    CqxComPtr<IovhwResourceTreeNode4> b;
    ASSERT_EQ(S_OK, mod1_->Clone(L"", a.Receive()));
    ASSERT_EQ(S_OK, mod1_->Clone(L"", b.Receive()));
    BOOL compatible = FALSE;
    EXPECT_EQ(S_OK, a->IsCompatible(b.Get(), &compatible));
    EXPECT_EQ(TRUE, compatible);

    a->SetString(L"Value", L"1");
    b->SetString(L"Value", L"2");
    // Supported values compare as sets, without regard to order or case: x and y are both found in
    // "y,z,X". The other way round z is missing, which makes the answer FALSE.
    a->SetString(L"SupportedValues", L"x,y");
    b->SetString(L"SupportedValues", L"y,z,X");
    EXPECT_EQ(S_OK, a->IsCompatible(b.Get(), &compatible));
    EXPECT_EQ(TRUE, compatible) << "Value differs only; a's supported values are a subset";
    EXPECT_EQ(S_OK, b->IsCompatible(a.Get(), &compatible));
    EXPECT_EQ(FALSE, compatible) << "a superset";

    // Takes away the list that caused the last FALSE before Slot is made to differ, 9 against the
    // cloned 1.
    b->RemoveMember(L"SupportedValues");
    EXPECT_EQ(S_OK, b->SetString(L"Slot", L"9"));
    EXPECT_EQ(S_OK, b->IsCompatible(a.Get(), &compatible));
    EXPECT_EQ(FALSE, compatible);
    // A null node to compare with is a valid question answered with FALSE, unlike a null output,
    // which fails with E_POINTER.
    EXPECT_EQ(S_OK, b->IsCompatible(nullptr, &compatible));
    EXPECT_EQ(FALSE, compatible);

    // From here a, cloned earlier, has a child that mod1 lacks. The comparison has a direction:
    // extra members of the other node do no harm, while missing ones do.
    EXPECT_EQ(S_OK, mod1_->RemoveMember(L"AI1"));
    EXPECT_EQ(S_OK, mod1_->IsCompatibleEx(a.Get(), &compatible, FALSE));
    EXPECT_EQ(TRUE, compatible) << "what mod1 describes, a offers";
    EXPECT_EQ(S_OK, a->IsCompatible(mod1_.Get(), &compatible));
    EXPECT_EQ(FALSE, compatible) << "mod1 lacks a's AI1";
}

TEST_F(NodeAdapterTest, FilteredXmlLeavesTheNodeAlone) {
    CqxBSTR whole;
    ASSERT_EQ(S_OK, mod1_->GetXml(whole.Receive()));
    const std::wstring xml = TextOf(whole);
    EXPECT_NE(std::wstring::npos, xml.find(L"AI0"));

    const LPCWSTR nodeNames[] = {L"AI1"};
    // Written in lower case on purpose; the kept text must still show the member as Slot.
    const LPCWSTR valueNames[] = {L"slot"};
    CqxBSTR selected;
    ASSERT_EQ(S_OK, mod1_->GetSelectedXml(1, nodeNames, 1, valueNames, selected.Receive()));
    const std::wstring kept = TextOf(selected);
    EXPECT_NE(std::wstring::npos, kept.find(L"AI1"));
    EXPECT_NE(std::wstring::npos, kept.find(L"Slot"));
    // Unlisted children and unlisted values both have to be gone, each filter working on its own
    // kind of member.
    for (const wchar_t* gone : {L"AI0", L"DO0", L"Label", L"Module One", L"analog"}) {
        EXPECT_EQ(std::wstring::npos, kept.find(gone)) << gone;
    }
    CqxBSTR dropped;
    // With FALSE the same lists name what is left out instead of what is kept, so AI1 goes and AI0
    // stays.
    ASSERT_EQ(S_OK, mod1_->GetFilteredXml(FALSE, 1, nodeNames, 1, valueNames, dropped.Receive()));
    EXPECT_EQ(std::wstring::npos, TextOf(dropped).find(L"AI1"));
    EXPECT_NE(std::wstring::npos, TextOf(dropped).find(L"AI0"));

    // Keeping only what is listed, with nothing listed, leaves the bare node.
    CqxComPtr<IovhwResourceTreeNode4> bare;
    ASSERT_EQ(S_OK, mod1_->Clone(L"", bare.Receive()));
    // These names are the whole content of Mod1, strings and children alike. A member added to it
    // in the fixture must be added here too, or the comparison below fails.
    for (const wchar_t* member : {L"DisplayName", L"Slot", L"Label", L"AI0", L"AI1", L"DO0"}) {
        bare->RemoveMember(member);
    }
    CqxBSTR bareXml;
    CqxBSTR nothingKept;
    ASSERT_EQ(S_OK, bare->GetXml(bareXml.Receive()));
    ASSERT_EQ(S_OK, mod1_->GetSelectedXml(0, nullptr, 0, nullptr, nothingKept.Receive()));
    EXPECT_EQ(TextOf(bareXml), TextOf(nothingKept));

    CqxBSTR after;
    ASSERT_EQ(S_OK, mod1_->GetXml(after.Receive()));
    // Compared with the text taken at the start, which shows that filtering did not remove
    // anything from the live node.
    EXPECT_EQ(xml, TextOf(after));
}

TEST_F(NodeAdapterTest, ReservationsByOwnerText) {
    CqxComPtr<IovhwResourceTreeNode5> channel = Find(mod1_.Get(), L"AI0");
    const wchar_t owner[] = L"{11111111-2222-3333-4444-555555555555}";
    ULONG result = 0;
    EXPECT_EQ(S_OK, channel->Reserve(owner, 2, &result));
    EXPECT_NE(0u, result);
    ULONG mode = 0;
    EXPECT_EQ(S_OK, channel->GetReservationMode(owner, &mode));
    EXPECT_EQ(2u, mode);
    // Asked for an owner that holds nothing, the call resets mode, which still had 2 from the read
    // before.
    EXPECT_EQ(S_FALSE, channel->GetReservationMode(L"someone else", &mode));
    EXPECT_EQ(0u, mode);
    // With TRUE the reservation is reported although another owner holds it.
    EXPECT_EQ(S_OK, channel->GetReservationModeEx(L"someone else", TRUE, &mode));
    EXPECT_EQ(2u, mode);
    EXPECT_EQ(S_OK, channel->Unreserve(owner));
    // After the release no reservation is left to find, even when no owner is named. The mode
    // output may be null when the result code is enough.
    EXPECT_EQ(S_FALSE, channel->GetReservationMode(nullptr, nullptr));

    // Reserves only the nodes of the given type below Mod1: DO0 is taken, while the input channel
    // stays free.
    EXPECT_EQ(S_OK, mod1_->ReserveNodesOfType(owner, 1, L"Output"));
    EXPECT_EQ(S_OK, Find(mod1_.Get(), L"DO0")->GetReservationMode(owner, nullptr));
    EXPECT_EQ(S_FALSE, channel->GetReservationMode(owner, nullptr));
    EXPECT_EQ(S_OK, mod1_->UnreserveNodesOfType(owner, L"Output"));
    EXPECT_EQ(S_FALSE, Find(mod1_.Get(), L"DO0")->GetReservationMode(owner, nullptr));
}

TEST_F(NodeAdapterTest, AnAdapterWhoseNodeIsGoneAnswersFail) {
    CqxComPtr<IovhwResourceTreeNode5> channel = Find(mod1_.Get(), L"AI0");
    // The reference held by channel keeps the adapter alive but not the node. After the removal
    // the calls below answer E_FAIL instead of reaching into a node that no longer exists.
    ASSERT_EQ(S_OK, mod1_->RemoveMember(L"AI0"));
    CqxBSTR text;
    EXPECT_EQ(E_FAIL, channel->GetName(text.Receive()));
    // Even a failed call leaves its output null, so a caller may free it without looking at the
    // result.
    EXPECT_EQ(nullptr, text.Get());
    EXPECT_EQ(E_FAIL, channel->GetString(L"Kind", text.Receive()));
    EXPECT_EQ(E_FAIL, channel->SetString(L"Kind", L"x"));
    EXPECT_EQ(E_FAIL, channel->HasParent());
    EXPECT_EQ(E_FAIL, channel->IsA(L""));
    InterfaceArrayHolder<IovhwResourceTreeNode> nodes;
    EXPECT_EQ(E_FAIL, channel->GetChildren(nodes.CountAddress(), nodes.Receive()));
    CqxComPtr<IovhwResourceTreeNode> found;
    EXPECT_EQ(E_FAIL, channel->FindNode(L"x", nullptr, nullptr, found.Receive()));
    RecordingHostObserver observer;
    EXPECT_EQ(E_FAIL, channel->Advise(&observer, 0xFFFFFFFF, 1));
    // A refused registration must not keep a reference, or the observer would never be let go.
    EXPECT_EQ(0u, observer.references);
    CqxComPtr<IovhwResourceTreeNode4> copy;
    EXPECT_EQ(E_FAIL, channel->Clone(L"", copy.Receive()));
}

// Covers required inputs as well as outputs: a new name, an observer or an item that is null is
// refused in the same way. For arrays, one missing half of the count and array pair is enough.
TEST_F(NodeAdapterTest, NullOutputsAnswerPointerFailures) {
    ULONG count = 0;
    BOOL flag = FALSE;
    EXPECT_EQ(E_POINTER, mod1_->GetName(nullptr));
    EXPECT_EQ(E_POINTER, mod1_->GetPath(nullptr));
    EXPECT_EQ(E_POINTER, mod1_->GetString(L"Slot", nullptr));
    EXPECT_EQ(E_POINTER, mod1_->GetStringAt(0, nullptr));
    EXPECT_EQ(E_POINTER, mod1_->Rename(nullptr));
    EXPECT_EQ(E_POINTER, mod1_->GetTypeNames(&count, nullptr));
    EXPECT_EQ(E_POINTER, mod1_->GetStringNames(nullptr, nullptr));
    EXPECT_EQ(E_POINTER, mod1_->GetParent(nullptr));
    EXPECT_EQ(E_POINTER, mod1_->GetChildren(&count, nullptr));
    EXPECT_EQ(E_POINTER, mod1_->GetChildNames(nullptr, FALSE, nullptr, nullptr, nullptr));
    EXPECT_EQ(E_POINTER, mod1_->FindNode(L"AI0", nullptr, nullptr, nullptr));
    EXPECT_EQ(E_POINTER, mod1_->BeginUpdate(nullptr));
    EXPECT_EQ(E_POINTER, mod1_->GetXml(nullptr));
    EXPECT_EQ(E_POINTER, mod1_->GetSelectedXml(0, nullptr, 0, nullptr, nullptr));
    EXPECT_EQ(E_POINTER, mod1_->IsCompatible(root_.Get(), nullptr));
    EXPECT_EQ(E_POINTER, mod1_->Clone(L"", nullptr));
    EXPECT_EQ(E_POINTER, mod1_->Advise(nullptr, 0, 0));
    EXPECT_EQ(E_POINTER, mod1_->GetReservationOwners(nullptr, &count, nullptr, &count, nullptr, FALSE));
    EXPECT_EQ(E_POINTER, mod1_->ReserveForItem(nullptr, 1, nullptr));
    EXPECT_EQ(E_POINTER, mod1_->IsCompatibleEx(root_.Get(), nullptr, TRUE));
    (void)flag;
}

TEST_F(NodeAdapterTest, ListsAreWholeOrNotHandedOut) {
    // The call is passed as a lambda that makes its holders anew, so each run starts with empty
    // outputs and frees what it received before the next one.
    const std::uint32_t refused = qx::test::ExpectEveryRefusalAnswers(
        qx::test::TaskAllocatorRefusals(*spy_), E_OUTOFMEMORY, [&] {
            UniqueBstrArray names;
            BSTR* display = nullptr;
            const HRESULT result = root_->GetDescendantNamesEx(nullptr, L"", TRUE, L"Hidden", names.CountAddress(),
                                                               names.Receive(), &display);
            // Taken over before the result is looked at, so the display names are freed on success
            // as well as on failure.
            UniqueBstrArray displayNames;
            displayNames.Reset(display, names.Count());
            if (FAILED(result)) {
                // A list cut short by a refused allocation must not reach the caller: the count is
                // zero and the array null.
                EXPECT_EQ(0u, names.Count());
                EXPECT_EQ(nullptr, display);
            }
            return result;
        });
    // At least one allocation must really have been refused, or the run above would have shown
    // nothing.
    EXPECT_LT(0u, refused);
    // The same demand on a list of nodes, where giving up halfway also means releasing the
    // references already collected.
    qx::test::ExpectEveryRefusalAnswers(qx::test::TaskAllocatorRefusals(*spy_), E_OUTOFMEMORY, [&] {
        InterfaceArrayHolder<IovhwResourceTreeNode> nodes;
        return root_->GetDescendantsOfType(L"", nodes.CountAddress(), nodes.Receive());
    });
}

} // namespace
} // namespace ovhw::test
