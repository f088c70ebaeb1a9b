// Host observers on the nodes of an owner's tree: registration, delivery, exact removal and the
// ends of a registration (its node, the owner).

#include "RestreeComSupport.h"

#include "support/HeapRefusals.h"
#include "support/RefusalLoop.h"

#include <gtest/gtest.h>

#include <memory>

namespace ovhw::test {
namespace {

// The same all-ones value serves in two places: as the second argument of Advise, ahead of the
// cookie, and as the cookie of Unadvise, where it matches a registration whatever cookie it was
// made with.
constexpr ULONG kAnyCookie = 0xFFFFFFFF;

class NodeObserverTest : public ::testing::Test {
protected:
    void SetUp() override {
        owner_ = std::make_unique<FixtureOwner>();
        root_ = owner_->Root();
        mod1_ = Find(root_.Get(), L"Mod1");
        channel_ = Find(mod1_.Get(), L"AI0");
    }

    // The resets are made here because observer_ is declared last and would be destroyed before
    // owner_. An owner that ends still calls the observers registered with it, so it has to end
    // while observer_ is alive.
    void TearDown() override {
        channel_.Reset();
        mod1_.Reset();
        root_.Reset();
        owner_.reset();
        EXPECT_EQ(0u, observer_.references) << "a registration outlived its owner";
    }

    std::unique_ptr<FixtureOwner> owner_;
    CqxComPtr<IovhwResourceTreeNode5> root_;
    CqxComPtr<IovhwResourceTreeNode5> mod1_;
    CqxComPtr<IovhwResourceTreeNode5> channel_;
    RecordingHostObserver observer_;
};

TEST_F(NodeObserverTest, ARegistrationIsMadeOnceAndHearsWithItsAdapter) {
    EXPECT_EQ(S_OK, mod1_->Advise(&observer_, kAnyCookie, 7));
    // The repeat answers S_OK but adds no second entry: the observer holds one reference and the
    // change below is delivered once.
    EXPECT_EQ(S_OK, mod1_->Advise(&observer_, kAnyCookie, 7));
    EXPECT_EQ(1u, observer_.references);
    ASSERT_EQ(S_OK, mod1_->SetString(L"Slot", L"5"));
    ASSERT_EQ(1u, observer_.calls.size());
    EXPECT_EQ(L"/Mod1", observer_.calls[0].path);
    EXPECT_EQ(7u, observer_.calls[0].cookie);
    EXPECT_NE(0u, observer_.calls[0].bits);
    EXPECT_EQ(S_OK, mod1_->Unadvise(&observer_, 7, FALSE));
    EXPECT_EQ(0u, observer_.references);
    ASSERT_EQ(S_OK, mod1_->SetString(L"Slot", L"6"));
    EXPECT_EQ(1u, observer_.calls.size());
}

TEST_F(NodeObserverTest, UnadviseRemovesExactlyWhatMatches) {
    RecordingHostObserver other;
    ASSERT_EQ(S_OK, mod1_->Advise(&observer_, kAnyCookie, 1));
    ASSERT_EQ(S_OK, mod1_->Advise(&observer_, kAnyCookie, 2));
    ASSERT_EQ(S_OK, channel_->Advise(&observer_, kAnyCookie, 1));
    ASSERT_EQ(S_OK, mod1_->Advise(&other, kAnyCookie, 1));
    ASSERT_EQ(3u, observer_.references);

    // Another cookie, or another node, is left alone.
    EXPECT_EQ(S_OK, mod1_->Unadvise(&observer_, 3, FALSE));
    EXPECT_EQ(3u, observer_.references);
    // Cookies 1 and 2 on Mod1 both match. FALSE keeps the call off the nodes below, so 3 - 2 = 1
    // reference is left.
    EXPECT_EQ(S_OK, mod1_->Unadvise(&observer_, kAnyCookie, FALSE));
    EXPECT_EQ(1u, observer_.references) << "the registration on the channel stays";
    EXPECT_EQ(1u, other.references);
    // TRUE carries the call from Mod1, which holds nothing more of this observer, down to the
    // channel. The other observer on Mod1 also has cookie 1 but stays, because the observer itself
    // must match too.
    EXPECT_EQ(S_OK, mod1_->Unadvise(&observer_, 1, TRUE));
    EXPECT_EQ(0u, observer_.references);
    EXPECT_EQ(1u, other.references);
    EXPECT_EQ(S_OK, root_->Unadvise(&other, kAnyCookie, TRUE));
    EXPECT_EQ(0u, other.references);
}

TEST_F(NodeObserverTest, ARegistrationEndsWithItsNode) {
    ASSERT_EQ(S_OK, channel_->Advise(&observer_, kAnyCookie, 4));
    ASSERT_EQ(1u, observer_.references);
    ASSERT_EQ(S_OK, mod1_->RemoveMember(L"AI0"));
    EXPECT_EQ(0u, observer_.references);
    // The test still holds the channel's adapter although its node is gone; a call through it then
    // answers E_FAIL.
    EXPECT_EQ(E_FAIL, channel_->Unadvise(&observer_, 4, FALSE));
}

TEST_F(NodeObserverTest, TheOwnerTellsEachRegistrationLeftThatItEnds) {
    ASSERT_EQ(S_OK, mod1_->Advise(&observer_, kAnyCookie, 9));
    ASSERT_EQ(S_OK, channel_->Advise(&observer_, kAnyCookie, 9));
    // Ending the owner in the test body lets its last calls be checked. The resets in TearDown
    // then find empty pointers.
    channel_.Reset();
    mod1_.Reset();
    root_.Reset();
    owner_.reset();
    ASSERT_EQ(2u, observer_.calls.size());
    for (const auto& call : observer_.calls) {
        EXPECT_EQ(1u, call.bits);
        // The cookie 9 of the registration is not passed on in this last call.
        EXPECT_EQ(0u, call.cookie);
    }
    EXPECT_EQ(0u, observer_.references);
}

TEST_F(NodeObserverTest, AnUpdateScopeDeliversOnceAtItsEnd) {
    ASSERT_EQ(S_OK, mod1_->Advise(&observer_, kAnyCookie, 1));
    // Any value but zero will do, so that the 0 expected below must have been written by
    // BeginUpdate.
    ULONG saved = 99;
    ASSERT_EQ(S_OK, mod1_->BeginUpdate(&saved));
    EXPECT_EQ(0u, saved);
    EXPECT_EQ(S_FALSE, mod1_->HasPendingChanges());
    mod1_->SetString(L"Slot", L"3");
    mod1_->SetString(L"Extra", L"x");
    EXPECT_EQ(S_OK, mod1_->HasPendingChanges());
    EXPECT_TRUE(observer_.calls.empty());
    ASSERT_EQ(S_OK, mod1_->EndUpdate(saved, FALSE));
    EXPECT_EQ(1u, observer_.calls.size());
    EXPECT_EQ(S_FALSE, mod1_->HasPendingChanges());
    mod1_->Unadvise(&observer_, 1, FALSE);
}

TEST_F(NodeObserverTest, WithoutMemoryNoRegistrationOrCopyIsLeftHalfMade) {
    // The count returned must be above zero, or the loop would pass without having refused
    // anything. After a refused Advise the observer must hold no reference; the one found below
    // comes from the attempt that succeeded.
    EXPECT_LT(0u, qx::test::ExpectEveryRefusalAnswers(
                      qx::test::HeapRefusals(), E_OUTOFMEMORY,
                      [&] { return channel_->Advise(&observer_, kAnyCookie, 5); },
                      [&](const qx::test::RefusalLoop& loop) { EXPECT_EQ(0u, observer_.references) << loop; }));
    EXPECT_EQ(1u, observer_.references);
    // This change on the parent is not heard by the channel's registration, so the one call
    // counted below is for Kind.
    mod1_->SetString(L"Slot", L"8");
    channel_->SetString(L"Kind", L"heard");
    EXPECT_EQ(1u, observer_.calls.size());
    EXPECT_EQ(S_OK, channel_->Unadvise(&observer_, 5, FALSE));

    EXPECT_LT(0u, qx::test::ExpectEveryRefusalAnswers(qx::test::HeapRefusals(), E_OUTOFMEMORY, [&] {
        CqxComPtr<IovhwResourceTreeNode4> copy;
        return mod1_->Clone(L"Copy", copy.Receive());
    }));
}

} // namespace
} // namespace ovhw::test
