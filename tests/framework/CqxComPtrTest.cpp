/*
 * Checks the reference counts that CqxComPtr leaves behind when it is copied, moved, attached,
 * assigned, queried and kept in a vector. Most tests use stack objects whose Release only counts,
 * so the count can still be read after the holder has let go; those concerned with real deletion
 * use a heap object and the Census. The order of steps matters as much as the totals: a holder
 * must take its new pointer before it releases the old one.
 */
#include "framework/CQXComObject.h"
#include "framework/CqxAdapt.h"
#include "framework/CqxComPtr.h"

#include "ComFakes.h"

#include <algorithm>
#include <vector>

namespace framework_test {
namespace {

using Object = CQXComObject<CAlphaBeta<CQXComMultiThreadModelNoCS>>;

// Records what a holder shows at the moment this object loses a reference.
class ObservingUnknown final : public IUnknown {
public:
    explicit ObservingUnknown(const CqxComPtr<IUnknown>& watched) : watched_(watched) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** out) override {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++references); }
    ULONG STDMETHODCALLTYPE Release() override {
        // Reads the holder from inside the release, the one moment at which a pointer not yet
        // replaced would show.
        seenOnRelease = watched_.Get();
        return static_cast<ULONG>(--references);
    }

    int references = 0;
    // Neither null nor a real object, so the expectations cannot hold unless Release has run.
    IUnknown* seenOnRelease = reinterpret_cast<IUnknown*>(0x1);

private:
    const CqxComPtr<IUnknown>& watched_;
};

TEST_F(ComObjectTest, CopyingAddsAReferenceAndDestructionReleasesIt) {
    FakeOuter object;
    {
        CqxComPtr<IUnknown> first(&object);
        EXPECT_EQ(1, object.references);
        CqxComPtr<IUnknown> second(first);
        EXPECT_EQ(2, object.references);
        CqxComPtr<IUnknown> third;
        third = second;
        EXPECT_EQ(3, object.references);
        CqxComPtr<IUnknown> moved(std::move(third));
        // A move hands the reference over: the count stays at 3 and third ends up empty.
        EXPECT_EQ(3, object.references);
        EXPECT_FALSE(third);
        EXPECT_EQ(static_cast<IUnknown*>(&object), moved.Get());
    }
    EXPECT_EQ(0, object.references);
}

TEST_F(ComObjectTest, AttachAndDetachMoveOwnershipWithoutCounting) {
    FakeOuter object;
    // The reference that Attach is about to take over; Attach itself adds none.
    object.AddRef();
    CqxComPtr<IUnknown> holder;
    holder.Attach(&object);
    EXPECT_EQ(1, object.references);
    IUnknown* const detached = holder.Detach();
    EXPECT_EQ(static_cast<IUnknown*>(&object), detached);
    EXPECT_FALSE(holder);
    EXPECT_EQ(1, object.references);

    FakeOuter other;
    other.AddRef();
    holder.Attach(detached);
    // The holder still owns the first object, so attaching the second releases it and its count
    // falls to 0.
    holder.Attach(&other);
    EXPECT_EQ(0, object.references);
    holder.Reset();
    EXPECT_EQ(0, other.references);
}

TEST_F(ComObjectTest, ReceiveReleasesWhatWasHeld) {
    FakeOuter before;
    FakeOuter after;
    CqxComPtr<IUnknown> holder(&before);
    // Receive runs while the arguments are made, so the old object is released before the query
    // stores the new pointer.
    ASSERT_EQ(S_OK, after.QueryInterface(IID_IUnknown, reinterpret_cast<void**>(holder.Receive())));
    EXPECT_EQ(0, before.references);
    EXPECT_EQ(1, after.references);
    EXPECT_EQ(static_cast<IUnknown*>(&after), holder.Get());
}

TEST_F(ComObjectTest, AssigningTheSoleReferenceToItselfKeepsTheObject) {
    Object* created = nullptr;
    ASSERT_EQ(S_OK, Object::CreateInstance(&created));
    CqxComPtr<ITestAlpha> holder(created);
    // The holder has the only reference. Releasing before adding would take the count to 0 and
    // delete the object that is being assigned.
    holder = holder.Get();
    const CqxComPtr<ITestAlpha>& same = holder;
    holder = same;
    EXPECT_EQ(1, Census::alive);
    EXPECT_EQ(1, holder->Alpha());
    holder.Reset();
    EXPECT_EQ(1, Census::destroyed);
}

TEST_F(ComObjectTest, TheHolderNeverShowsAPointerBeingReleased) {
    // Declared before the objects it points to and so destroyed after them; it must be empty by
    // the end of the test, which the Reset below sees to.
    CqxComPtr<IUnknown> holder;
    ObservingUnknown old(holder);
    FakeOuter replacement;

    holder = &old;
    holder = &replacement;
    // By the time the old object was released, the holder already showed the replacement.
    EXPECT_EQ(static_cast<IUnknown*>(&replacement), old.seenOnRelease);

    holder = &old;
    holder.Reset();
    EXPECT_EQ(nullptr, old.seenOnRelease);
    EXPECT_EQ(0, old.references);
    EXPECT_EQ(0, replacement.references);
}

TEST_F(ComObjectTest, QueryFromLeavesTheHolderEmptyOnFailure) {
    Object* created = nullptr;
    ASSERT_EQ(S_OK, Object::CreateInstanceAddRef(&created));
    FakeOuter unrelated;
    CqxComPtr<IUnknown> held(&unrelated);

    CqxComPtr<ITestBeta> beta;
    EXPECT_EQ(S_OK, beta.QueryFrom(static_cast<ITestAlpha*>(created)));
    EXPECT_EQ(2, beta->Beta());

    CqxComPtr<ITestGamma> gamma;
    EXPECT_EQ(E_NOINTERFACE, gamma.QueryFrom(static_cast<ITestAlpha*>(created)));
    EXPECT_FALSE(gamma);
    EXPECT_EQ(E_POINTER, gamma.QueryFrom(nullptr));

    // A holder that had something gives it up before it asks.
    EXPECT_EQ(E_NOINTERFACE, held.QueryFrom(static_cast<ITestAlpha*>(created), __uuidof(ITestGamma)));
    EXPECT_FALSE(held);
    EXPECT_EQ(0, unrelated.references);

    beta.Reset();
    // Gives back the reference from CreateInstanceAddRef, which no holder owns.
    created->Release();
}

TEST_F(ComObjectTest, AdaptedPointersLiveInContainers) {
    FakeOuter a;
    FakeOuter b;
    {
        std::vector<CqxAdapt<CqxComPtr<IUnknown>>> list;
        list.emplace_back(CqxComPtr<IUnknown>(&a));
        list.emplace_back(CqxComPtr<IUnknown>(&b));
        // The list now holds a, b, a, hence two references on a and one on b.
        list.push_back(list.front());
        EXPECT_EQ(2, a.references);
        EXPECT_EQ(1, b.references);
        // Sorting brings the two holders of a together; std::unique drops only neighbouring
        // duplicates. Erasing the leftover element then takes a from 2 references to 1.
        std::sort(list.begin(), list.end());
        list.erase(std::unique(list.begin(), list.end()), list.end());
        EXPECT_EQ(2u, list.size());
        EXPECT_EQ(1, a.references);
        // The adapted element can be bound as a plain CqxComPtr, without a copy and so without
        // another reference.
        const CqxComPtr<IUnknown>& element = list.back();
        EXPECT_TRUE(element);
    }
    EXPECT_EQ(0, a.references);
    EXPECT_EQ(0, b.references);
}

} // namespace
} // namespace framework_test
