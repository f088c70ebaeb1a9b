// The scope holders over what the host hands out, the GUID array conversion and the call of
// the host's related-items service.

#include "ProjectKitFixture.h"
#include "framework/CoTaskMemArrayHolder.h"
#include "framework/GuidPtrArrayToCoTaskArray.h"
#include "framework/HostServicesAccess.h"
#include "framework/InterfaceArrayHolder.h"
#include "framework/InterfacePtrHolder.h"
#include "support/TaskMemCheckedTest.h"

#include <gtest/gtest.h>

namespace {

constexpr GUID kFirst = {0x1, 0x2, 0x3, {4, 5, 6, 7, 8, 9, 10, 11}};
constexpr GUID kSecond = {0xA, 0xB, 0xC, {1, 1, 2, 3, 5, 8, 13, 21}};

// An object that counts the references it holds.
struct Counted final : public IUnknown {
    // Starts at zero and never deletes the object, which lives on the stack. A balanced run ends
    // at zero again; a missing release leaves it above and a surplus one takes it below.
    LONG references = 0;
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        *out = nullptr;
        if (!IsEqualIID(iid, IID_IUnknown)) {
            return E_NOINTERFACE;
        }
        *out = this;
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++references); }
    ULONG STDMETHODCALLTYPE Release() override { return static_cast<ULONG>(--references); }
};

class HostItemHelpersTest : public qx::test::TaskMemCheckedTest {};

TEST_F(HostItemHelpersTest, HoldersReleaseAndFreeWhatTheyHold) {
    Counted a;
    Counted b;
    {
        InterfaceArrayHolder<IUnknown> items;
        // The holder takes over both the block and one reference per entry, so the block comes
        // from the task allocator and each object is referenced before it is stored.
        auto* block = static_cast<IUnknown**>(CoTaskMemAlloc(3 * sizeof(IUnknown*)));
        ASSERT_NE(nullptr, block);
        a.AddRef();
        b.AddRef();
        block[0] = &a;
        // A null entry in the middle must be passed over without ending the release loop, or the
        // object in the last entry would keep its reference.
        block[1] = nullptr;
        block[2] = &b;
        items.Reset(block, 3);
        InterfacePtrHolder<IUnknown> one;
        a.AddRef();
        // Plain assignment to the member adds no reference; the AddRef just before supplies the
        // one the holder gives back.
        one.pointer = &a;
        CoTaskMemArrayHolder<GUID> guids;
        guids.Reset(static_cast<GUID*>(CoTaskMemAlloc(sizeof(GUID))), 1);
        // One reference belongs to the array and one to the single holder, which shows that
        // neither added any of its own.
        EXPECT_EQ(2, a.references);
    }
    EXPECT_EQ(0, a.references);
    EXPECT_EQ(0, b.references);
    {
        // A count without its array, and an empty holder, touch nothing.
        InterfaceArrayHolder<IUnknown> none;
        *none.CountAddress() = 4;
        InterfacePtrHolder<IUnknown> empty;
        CoTaskMemArrayHolder<GUID> nothing;
    }
}

TEST_F(HostItemHelpersTest, GuidPointerArraysBecomeTaskAllocatorArrays) {
    // A null entry ends the list, so the fourth entry must not be copied and the count is 2.
    const GUID* const two[] = {&kFirst, &kSecond, nullptr, &kFirst};
    CoTaskMemArrayHolder<GUID> copied;
    EXPECT_EQ(S_OK, GuidPtrArrayToCoTaskArray(two, copied.Receive(), copied.CountAddress()));
    ASSERT_EQ(2u, copied.Count());
    EXPECT_TRUE(IsEqualGUID(kFirst, copied[0]));
    EXPECT_TRUE(IsEqualGUID(kSecond, copied[1]));

    const GUID* const none[] = {nullptr, &kFirst};
    // A marker address that is never dereferenced. It shows that an empty list sets the count to 0
    // but leaves the array pointer as it was, so callers must go by the count.
    GUID* untouched = reinterpret_cast<GUID*>(1);
    ULONG count = 9;
    EXPECT_EQ(S_OK, GuidPtrArrayToCoTaskArray(none, &untouched, &count));
    EXPECT_EQ(0u, count);
    EXPECT_EQ(reinterpret_cast<GUID*>(1), untouched);
    count = 9;
    EXPECT_EQ(S_OK, GuidPtrArrayToCoTaskArray(nullptr, &untouched, &count));
    EXPECT_EQ(0u, count);
    EXPECT_EQ(reinterpret_cast<GUID*>(1), untouched);

    // Makes the allocation fail for this one call; the refusal is lifted again before the results
    // are checked.
    spy_->Refuse(1);
    count = 9;
    EXPECT_EQ(E_OUTOFMEMORY, GuidPtrArrayToCoTaskArray(two, &untouched, &count));
    spy_->Refuse(0);
    EXPECT_EQ(0u, count);
    EXPECT_EQ(reinterpret_cast<GUID*>(1), untouched);
    EXPECT_EQ(E_POINTER, GuidPtrArrayToCoTaskArray(two, nullptr, &count));
}

// A host object whose service provider offers the related-items service, or answers the
// service query as told.
class RelatedItemsHost final : public IovServiceProvider, public RelatedItemsService, public RelatedItemsList {
public:
    // When false, the provider interface is denied while IUnknown is still answered, which fails
    // the first step of the call.
    bool answersServiceProvider = true;
    HRESULT serviceAnswer = S_OK;
    // When false, the service query returns its answer with a null service, so even S_OK brings no
    // object.
    bool handsOutService = true;
    HRESULT listAnswer = S_OK;
    // One count covers the provider, service and list roles, so a reference leaked through any of
    // them shows up here.
    LONG references = 0;
    ULONG listsMade = 0;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        *out = nullptr;
        // The class inherits IUnknown three times. IUnknown is always answered through the
        // provider base, because COM identity requires the same pointer on each query.
        if (IsEqualIID(iid, IID_IUnknown) || (answersServiceProvider && IsEqualIID(iid, __uuidof(IovServiceProvider)))) {
            *out = static_cast<IovServiceProvider*>(this);
        } else if (IsEqualIID(iid, __uuidof(RelatedItemsService))) {
            *out = static_cast<RelatedItemsService*>(this);
        } else {
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++references); }
    ULONG STDMETHODCALLTYPE Release() override { return static_cast<ULONG>(--references); }

    HRESULT STDMETHODCALLTYPE QueryService(REFGUID service, REFIID iid, void** out) override {
        *out = nullptr;
        if (!IsEqualGUID(service, __uuidof(RelatedItemsService)) || !IsEqualIID(iid, __uuidof(RelatedItemsService))) {
            return E_NOINTERFACE;
        }
        if (FAILED(serviceAnswer) || !handsOutService) {
            return serviceAnswer;
        }
        // The reference added by QueryInterface goes to the caller, who has to release the service
        // after use.
        return QueryInterface(iid, out);
    }
    // Overrides the service's method; the overload below without parameters belongs to the list
    // interface. The differing signatures let one class implement both.
    HRESULT STDMETHODCALLTYPE Method3(RelatedItemsList** list) override {
        *list = nullptr;
        ++listsMade;
        if (FAILED(listAnswer)) {
            return listAnswer;
        }
        AddRef();
        *list = this;
        return listAnswer;
    }
    HRESULT STDMETHODCALLTYPE Method3() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Method4() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Method5(const QXIM*, ULONG*, IzrBindable***) override { return E_NOTIMPL; }
};

TEST_F(HostItemHelpersTest, TheRelatedItemsServiceIsCalledThroughTheHostsServiceQuery) {
    RelatedItemsHost host;
    {
        InterfacePtrHolder<RelatedItemsList> list;
        // The provider, the service and the list are each obtained with a reference on the same
        // object. The first two must be released before the call returns, which leaves a count of
        // 1.
        EXPECT_EQ(S_OK, CallHostServiceFactory(static_cast<IovServiceProvider*>(&host), &list.pointer));
        EXPECT_EQ(static_cast<RelatedItemsList*>(&host), list.pointer);
        EXPECT_EQ(1, host.references) << "only the list's reference is left";
    }
    EXPECT_EQ(0, host.references);

    // Each failing step is answered as it is, and nothing stays referenced.
    const struct {
        // The first four columns set up the host and the last is the answer expected. In the third
        // row the query succeeds without a service, and that success has to become E_FAIL.
        bool answersServiceProvider;
        HRESULT serviceAnswer;
        bool handsOutService;
        HRESULT listAnswer;
        HRESULT expected;
    } cases[] = {
        {false, S_OK, true, S_OK, E_NOINTERFACE},
        {true, E_ACCESSDENIED, true, S_OK, E_ACCESSDENIED},
        {true, S_OK, false, S_OK, E_FAIL},
        {true, S_OK, true, E_UNEXPECTED, E_UNEXPECTED},
    };
    for (const auto& c : cases) {
        host.answersServiceProvider = c.answersServiceProvider;
        host.serviceAnswer = c.serviceAnswer;
        host.handsOutService = c.handsOutService;
        host.listAnswer = c.listAnswer;
        // Starts from a marker so that the null check proves that a failing call clears the
        // result, unlike the GUID conversion above, which leaves its array pointer alone.
        RelatedItemsList* list = reinterpret_cast<RelatedItemsList*>(1);
        EXPECT_EQ(c.expected, CallHostServiceFactory(static_cast<IovServiceProvider*>(&host), &list));
        EXPECT_EQ(nullptr, list);
        EXPECT_EQ(0, host.references);
    }
    EXPECT_EQ(E_POINTER, CallHostServiceFactory(static_cast<IovServiceProvider*>(&host), nullptr));
}

using HostItemServiceTest = projectkit::ProjectTest;

TEST_F(HostItemServiceTest, AProjectSiteWithoutTheServiceGivesNoList) {
    RelatedItemsList* list = reinterpret_cast<RelatedItemsList*>(1);
    // The cast settles which interface of the project is passed as the site. Here a project from
    // the fixture is asked, not the configurable host.
    EXPECT_EQ(E_NOINTERFACE, CallHostServiceFactory(static_cast<IovProject*>(project_.Get()), &list));
    EXPECT_EQ(nullptr, list);
}

}  // namespace
