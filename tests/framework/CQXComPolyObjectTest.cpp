/*
 * Checks CQXComPolyObject, which contains an item and serves it either alone or as the inner part
 * of an outer object. Queries on the poly object go to the inner unknown, whose references keep
 * poly object and item alive. The item's own interfaces count on the controlling unknown instead:
 * the poly object when no outer was given, otherwise the outer. In the aggregated tests the item's
 * interfaces are therefore released before the inner unknown, whose last release destroys the item
 * under them.
 */
#include "framework/CQXComPolyObject.h"
#include "support/HeapCounter.h"

#include "ComFakes.h"

#include <new>

namespace framework_test {
namespace {

using Item = CAlphaBeta<CQXComMultiThreadModelNoCS>;
using Poly = CQXComPolyObject<Item>;

// Takes and drops a reference on its controlling unknown while it is being destroyed, as an
// item does whose destructor releases a helper that calls back into the item.
class CItemReferencingOnDestruction : public ITestAlpha,
                                      public virtual CQXComObjectRootEx<CQXComMultiThreadModelNoCS>,
                                      private CountedObject {
public:
    QX_BEGIN_INTERFACE_MAP(CItemReferencingOnDestruction, ITestAlpha)
    QX_END_INTERFACE_MAP()

    int STDMETHODCALLTYPE Alpha() override { return 0; }

    static inline ULONG countAfterRelease = 0;

protected:
    CItemReferencingOnDestruction() = default;
    ~CItemReferencingOnDestruction() {
        // With no outer object this is the poly object being deleted, so the pair goes through the
        // very Release that deletes at zero.
        outerUnknown_->AddRef();
        countAfterRelease = outerUnknown_->Release();
    }
};

TEST_F(ComObjectTest, ANonAggregatedItemAnswersThroughItsPolyObject) {
    Poly* poly = nullptr;
    ASSERT_EQ(S_OK, Poly::CreateInstance(nullptr, &poly));
    IUnknown* const identity = QueryIdentity(poly);
    EXPECT_EQ(static_cast<IUnknown*>(poly), identity);
    EXPECT_EQ(static_cast<IUnknown*>(poly), poly->GetContainedObject()->GetControllingUnknown());

    // The item's own interfaces count on the poly object, and answer IUnknown with it.
    ITestAlpha* const alpha = Query<ITestAlpha>(identity);
    EXPECT_EQ(static_cast<ITestAlpha*>(poly->GetContainedObject()), alpha);
    // One reference is held by identity, one by alpha and one by this call.
    EXPECT_EQ(3u, alpha->AddRef());
    EXPECT_EQ(2u, alpha->Release());
    IUnknown* const again = QueryIdentity(alpha);
    EXPECT_EQ(identity, again);
    again->Release();

    ITestGamma* gamma = reinterpret_cast<ITestGamma*>(0x1234);
    EXPECT_EQ(E_NOINTERFACE, alpha->QueryInterface(__uuidof(ITestGamma), reinterpret_cast<void**>(&gamma)));
    EXPECT_EQ(nullptr, gamma);
    EXPECT_EQ(E_POINTER, poly->QueryInterface(IID_IUnknown, nullptr));

    alpha->Release();
    EXPECT_EQ(0, Census::destroyed);
    // The failed queries above added no reference, so identity holds the last one.
    EXPECT_EQ(0u, identity->Release());
    EXPECT_EQ(1, Census::destroyed);
}

TEST_F(ComObjectTest, AnAggregatedItemCountsOnTheOuterAndFindsItsOwnInterfaces) {
    // Lives on the stack; its Release only counts down, so reaching zero does not delete it.
    FakeOuter outer;
    Poly* poly = nullptr;
    ASSERT_EQ(S_OK, Poly::CreateInstance(&outer, &poly));
    // The outer object holds the inner unknown's reference.
    IUnknown* const inner = QueryIdentity(poly);

    ITestAlpha* const alpha = Query<ITestAlpha>(inner);
    // The query went to the inner unknown, but the reference it handed out was counted on the
    // outer.
    EXPECT_EQ(1, outer.references);

    // The outer does not answer ITestBeta; the item's map still does.
    ITestBeta* const beta = Query<ITestBeta>(alpha);
    // The outer was asked once and refused, and only then did the item's map answer.
    EXPECT_EQ(1, outer.queries);
    EXPECT_EQ(static_cast<ITestBeta*>(poly->GetContainedObject()), beta);
    EXPECT_EQ(2, outer.references);

    // IUnknown through the item is the outer object's identity.
    IUnknown* const identity = QueryIdentity(beta);
    EXPECT_EQ(static_cast<IUnknown*>(&outer), identity);
    // Gives back the outer's third reference; beta and alpha hold the other two.
    identity->Release();

    beta->Release();
    alpha->Release();
    EXPECT_EQ(0, outer.references);
    EXPECT_EQ(0, Census::destroyed);
    // The outer's count is already 0 while the item still lives: its life hangs on the inner
    // unknown alone.
    EXPECT_EQ(0u, inner->Release());
    EXPECT_EQ(1, Census::destroyed);
}

TEST_F(ComObjectTest, AnOuterThatAnswersIsAskedFirst) {
    FakeOuter outer;
    FakeOuter stranger;
    // The item implements ITestBeta too, so getting the stranger back shows that the outer's
    // answer goes before the item's map.
    outer.Answer(__uuidof(ITestBeta), &stranger);
    Poly* poly = nullptr;
    ASSERT_EQ(S_OK, Poly::CreateInstance(&outer, &poly));
    IUnknown* const inner = QueryIdentity(poly);
    ITestAlpha* const alpha = Query<ITestAlpha>(inner);

    void* beta = nullptr;
    EXPECT_EQ(S_OK, alpha->QueryInterface(__uuidof(ITestBeta), &beta));
    EXPECT_EQ(static_cast<IUnknown*>(&stranger), beta);
    // The cast from void* is valid because FakeOuter stored an IUnknown pointer there.
    static_cast<IUnknown*>(beta)->Release();

    alpha->Release();
    inner->Release();
    EXPECT_EQ(0, stranger.references);
    EXPECT_EQ(1, Census::destroyed);
}

TEST_F(ComObjectTest, AReferencePairInAnItemDestructorDeletesOnce) {
    using SelfReferencing = CQXComPolyObject<CItemReferencingOnDestruction>;
    SelfReferencing* poly = nullptr;
    ASSERT_EQ(S_OK, SelfReferencing::CreateInstance(nullptr, &poly));
    IUnknown* const identity = QueryIdentity(poly);
    EXPECT_EQ(0u, identity->Release());
    EXPECT_EQ(1, Census::destroyed);
    // The destructor's pair ran 1, 2, 1. Had it started from 0, its Release would have reached
    // zero again and deleted the object twice.
    EXPECT_EQ(1u, CItemReferencingOnDestruction::countAfterRelease);
}

TEST_F(ComObjectTest, AFailedPolyAllocationPropagates) {
    const std::size_t heapBefore = qx::test::LiveHeapBlocks();
    Poly* poly = reinterpret_cast<Poly*>(0x1234);
    {
        qx::test::HeapRefusal refusal(1);
        // Unlike creation through CQXComObject, which answers E_OUTOFMEMORY, this one lets
        // std::bad_alloc out, after setting the out pointer to null.
        EXPECT_THROW(Poly::CreateInstance(nullptr, &poly), std::bad_alloc);
    }
    EXPECT_EQ(nullptr, poly);
    EXPECT_EQ(heapBefore, qx::test::LiveHeapBlocks());
    EXPECT_EQ(E_POINTER, Poly::CreateInstance(nullptr, nullptr));
}

} // namespace
} // namespace framework_test
