/*
 * Checks how component objects made through CQXComObject are created, counted and deleted. A new
 * object starts without a counted reference, so the first query or AddRef takes the count to 1 and
 * the Release that answers 0 deletes it. The fakes report their construction and destruction to
 * the shared Census, which the fixture checks after each test, and small classes here act in their
 * destructor, their own InternalRelease or their constructor to reach the special cases.
 */
#include "framework/CQXComObject.h"
#include "qx/kfe/Exception.h"
#include "support/HeapCounter.h"

#include "ComFakes.h"

#include <new>
#include <thread>
#include <vector>

namespace framework_test {
namespace {

template <class Model>
class CountModelTest : public ComObjectTest {};

using CountModels = ::testing::Types<CQXComMultiThreadModelNoCS, CQXComSingleThreadModel>;
// Registers the typed tests once per count model, so both models have to meet the same
// expectations.
TYPED_TEST_SUITE(CountModelTest, CountModels);

TYPED_TEST(CountModelTest, TheModelAnswersTheNewCount) {
    LONG count = 0;
    EXPECT_EQ(1, TypeParam::Increment(&count));
    EXPECT_EQ(2, TypeParam::Increment(&count));
    EXPECT_EQ(1, TypeParam::Decrement(&count));
    EXPECT_EQ(0, TypeParam::Decrement(&count));
    // The count is not held at zero: one decrement too many answers -1.
    EXPECT_EQ(-1, TypeParam::Decrement(&count));
}

TYPED_TEST(CountModelTest, TheFirstQueryTakesTheFirstReferenceAndTheLastReleaseDeletes) {
    using Object = CQXComObject<CAlphaBeta<TypeParam>>;
    Object* object = nullptr;
    ASSERT_EQ(S_OK, Object::CreateInstance(&object));
    ASSERT_NE(nullptr, object);
    EXPECT_EQ(1, Census::alive);

    // The object has two IUnknown bases, one through each interface, so it has to be narrowed to
    // one of them before it converts to IUnknown. This query takes the count from 0 to 1, which is
    // why the next AddRef answers 2.
    ITestBeta* const beta = Query<ITestBeta>(static_cast<ITestAlpha*>(object));
    EXPECT_EQ(2u, beta->AddRef());
    EXPECT_EQ(1u, beta->Release());
    EXPECT_EQ(1, Census::alive);
    EXPECT_EQ(0u, beta->Release());
    EXPECT_EQ(1, Census::destroyed);
}

TYPED_TEST(CountModelTest, CreateInstanceAddRefHandsOutOneReference) {
    using Object = CQXComObject<CAlphaBeta<TypeParam>>;
    EXPECT_EQ(E_POINTER, Object::CreateInstanceAddRef(nullptr));
    EXPECT_EQ(E_POINTER, Object::CreateInstance(nullptr));
    Object* object = nullptr;
    ASSERT_EQ(S_OK, Object::CreateInstanceAddRef(&object));
    // The count goes 1, 2, 1, 0: CreateInstanceAddRef has already taken the reference that
    // CreateInstance leaves to its caller.
    EXPECT_EQ(2u, object->AddRef());
    EXPECT_EQ(1u, object->Release());
    EXPECT_EQ(0u, object->Release());
    EXPECT_EQ(1, Census::destroyed);
}

TEST_F(ComObjectTest, InterlockedCountsSurviveConcurrentReferences) {
    using Object = CQXComObject<CAlphaBeta<CQXComMultiThreadModelNoCS>>;
    Object* object = nullptr;
    ASSERT_EQ(S_OK, Object::CreateInstanceAddRef(&object));
    std::vector<std::thread> threads;
    // Eight threads make 160000 pairs in all. The reference taken at creation keeps the count at 1
    // or more throughout, so no Release in a thread may delete the object, and a lost update would
    // show in the final Release.
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([object] {
            for (int i = 0; i < 20000; ++i) {
                object->AddRef();
                object->Release();
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(0, Census::destroyed);
    EXPECT_EQ(0u, object->Release());
    EXPECT_EQ(1, Census::destroyed);
}

// Takes and drops a reference on its own count while it is being destroyed. (Its interfaces
// cannot be called then: while T's destructor runs, the IUnknown methods are T's own, which
// are pure; the count is what remains reachable.)
class CSelfReferencingOnDestruction : public ITestAlpha,
                                      public virtual CQXComObjectRootEx<CQXComMultiThreadModelNoCS>,
                                      private CountedObject {
public:
    QX_BEGIN_INTERFACE_MAP(CSelfReferencingOnDestruction, ITestAlpha)
    QX_END_INTERFACE_MAP()

    int STDMETHODCALLTYPE Alpha() override { return 0; }

    // Static, because the test reads them after the object that wrote them is gone.
    static inline LONG countAfterAddRef = 0;
    static inline LONG countAfterRelease = 0;

protected:
    CSelfReferencingOnDestruction() = default;
    ~CSelfReferencingOnDestruction() {
        countAfterAddRef = InternalAddRef();
        countAfterRelease = InternalRelease();
    }
};

TEST_F(ComObjectTest, AReferencePairInTheDestructorDeletesOnce) {
    using Object = CQXComObject<CSelfReferencingOnDestruction>;
    Object* object = nullptr;
    ASSERT_EQ(S_OK, Object::CreateInstanceAddRef(&object));
    EXPECT_EQ(0u, object->Release());
    EXPECT_EQ(1, Census::destroyed);
    // The last Release had taken the count to 0, yet the destructor saw 2 after its AddRef, so the
    // count stood at 1 when it began. The pair thus runs 1, 2, 1 and does not reach zero a second
    // time.
    EXPECT_EQ(2, CSelfReferencingOnDestruction::countAfterAddRef);
    EXPECT_EQ(1, CSelfReferencingOnDestruction::countAfterRelease);
}

// Does more on every release, as a class that must act under a lock before its last release
// deletes it.
class COwnRelease : public ITestAlpha,
                    public virtual CQXComObjectRootEx<CQXComMultiThreadModelNoCS>,
                    private CountedObject {
public:
    QX_BEGIN_INTERFACE_MAP(COwnRelease, ITestAlpha)
    QX_END_INTERFACE_MAP()

    int STDMETHODCALLTYPE Alpha() override { return 0; }

    // Counts the call, then leaves the counting of references to the base and passes on its
    // answer, on which Release depends to know when to delete.
    LONG InternalRelease() noexcept {
        ++releases;
        return CQXComObjectRootEx<CQXComMultiThreadModelNoCS>::InternalRelease();
    }

    // Adds up over the objects of this class; the expected 2 relies on no other test having
    // released one.
    static inline int releases = 0;

protected:
    COwnRelease() = default;
    ~COwnRelease() = default;
};

TEST_F(ComObjectTest, AClassOwnInternalReleaseIsTheOneReleaseUses) {
    using Object = CQXComObject<COwnRelease>;
    Object* object = nullptr;
    ASSERT_EQ(S_OK, Object::CreateInstanceAddRef(&object));
    object->AddRef();
    EXPECT_EQ(1u, object->Release());
    EXPECT_EQ(0u, object->Release());
    EXPECT_EQ(2, COwnRelease::releases);
    EXPECT_EQ(1, Census::destroyed);
}

// Fails its construction while failing is set, as a class whose members allocate.
class CFailingConstruction : public ITestAlpha,
                             public virtual CQXComObjectRootEx<CQXComSingleThreadModel>,
                             private CountedObject {
public:
    QX_BEGIN_INTERFACE_MAP(CFailingConstruction, ITestAlpha)
    QX_END_INTERFACE_MAP()

    int STDMETHODCALLTYPE Alpha() override { return 0; }

    static inline bool failing = false;

protected:
    CFailingConstruction() {
        if (failing) {
            // The CountedObject base is already built here, so unwinding runs its destructor and
            // Census::alive returns to its former value.
            throw qx::kfe::exception::InvalidArgument();
        }
    }
    ~CFailingConstruction() = default;
};

TEST_F(ComObjectTest, AFailedCreationAnswersOutOfMemoryAndLeavesNothing) {
    using Object = CQXComObject<CFailingConstruction>;
    const std::size_t heapBefore = qx::test::LiveHeapBlocks();

    // A non-null marker, so that the null expected below can only come from the call itself.
    Object* object = reinterpret_cast<Object*>(0x1234);
    CFailingConstruction::failing = true;
    EXPECT_EQ(E_OUTOFMEMORY, Object::CreateInstance(&object));
    // Cleared before the second half, so that the failure there comes from the refused allocation
    // and not from the constructor.
    CFailingConstruction::failing = false;
    EXPECT_EQ(nullptr, object);

    object = reinterpret_cast<Object*>(0x1234);
    {
        qx::test::HeapRefusal refusal(1);
        EXPECT_EQ(E_OUTOFMEMORY, Object::CreateInstanceAddRef(&object));
    }
    EXPECT_EQ(nullptr, object);
    EXPECT_EQ(heapBefore, qx::test::LiveHeapBlocks());
}

} // namespace
} // namespace framework_test
