// The host entry: which provider it hands out, and what it leaves when memory runs out.

#include "ProviderTestSupport.h"

#include "framework/CzrProvider.h"
#include "provider/CProviderHelper.h"
#include "support/HeapCounter.h"
#include "support/MallocSpy.h"
#include "support/ObjectHandle.h"

#include <host/ProjectProvider.h>

#include <gtest/gtest.h>

namespace provider_test {
namespace {

using qx::ecat::configurator::ov::CProviderHelper;

// The provider object behind an interface, to compare providers.
IUnknown* IdentityOf(IUnknown* object) {
    CqxComPtr<IUnknown> identity;
    EXPECT_EQ(S_OK, identity.QueryFrom(object, IID_IUnknown));
    return identity.Get();
}

class ProviderEntryTest : public ::testing::Test {
protected:
    void TearDown() override {
        EXPECT_EQ(nullptr, CzrProvider::FindProviderForItem(nullptr)) << "a provider outlived its references";
    }
};

TEST_F(ProviderEntryTest, FlagClearHandsOutTheCurrentProviderWhileItLives) {
    const CqxComPtr<IzrProvider> first = NewProvider(FALSE);
    const CqxComPtr<IzrProvider> second = NewProvider(FALSE);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(IdentityOf(first.Get()), IdentityOf(second.Get()));
    EXPECT_NE(nullptr, CzrProvider::FindProviderForItem(nullptr));
}

TEST_F(ProviderEntryTest, FlagSetHandsOutANewProviderThatIsNotCurrent) {
    const CqxComPtr<IzrProvider> current = NewProvider(FALSE);
    const CqxComPtr<IzrProvider> madeOnRequest = NewProvider(TRUE);
    const CqxComPtr<IzrProvider> madeAgain = NewProvider(TRUE);
    ASSERT_TRUE(current && madeOnRequest && madeAgain);
    EXPECT_NE(IdentityOf(current.Get()), IdentityOf(madeOnRequest.Get()));
    EXPECT_NE(IdentityOf(madeOnRequest.Get()), IdentityOf(madeAgain.Get()));
    EXPECT_EQ(nullptr, CzrProvider::FindProviderForItem(nullptr)) << "the current provider was not cleared";

    // With no current provider, the flag clear makes yet another one, which becomes current.
    const CqxComPtr<IzrProvider> later = NewProvider(FALSE);
    ASSERT_TRUE(later);
    for (IzrProvider* const earlier : {current.Get(), madeOnRequest.Get(), madeAgain.Get()}) {
        EXPECT_NE(IdentityOf(earlier), IdentityOf(later.Get()));
    }
    EXPECT_EQ(IdentityOf(later.Get()), IdentityOf(NewProvider(FALSE).Get()));
}

DWORD WINAPI RunEntry(void*) {
    IUnknown* provider = nullptr;
    zrGetProvider(TRUE, &provider);
    if (provider != nullptr) {
        provider->Release();
    }
    return 0;
}

// The entry on another thread, which waits for the module lock; false when it is still
// waiting after a while.
bool EntryOnAnotherThreadReturns() {
    const paxum::test::ObjectHandle thread(::CreateThread(nullptr, 0, RunEntry, nullptr, 0, nullptr));
    return thread.Get() != nullptr && ::WaitForSingleObject(thread.Get(), 10000) == WAIT_OBJECT_0;
}

TEST_F(ProviderEntryTest, NullOutIsRefusedAndTheModuleLockReleased) {
    EXPECT_EQ(E_POINTER, zrGetProvider(FALSE, nullptr));
    EXPECT_EQ(E_POINTER, zrGetProvider(TRUE, nullptr));
    EXPECT_TRUE(EntryOnAnotherThreadReturns()) << "the module lock was left taken";
    EXPECT_EQ(nullptr, CzrProvider::FindProviderForItem(nullptr));
}

// Refuses the first, second, ... heap request of the entry until it succeeds. CTest runs this
// case in a process of its own, in which no allocation spy was registered before (see
// HeapRefusal).
TEST_F(ProviderEntryTest, HeapExhaustedDuringCreationGivesOutOfMemoryAndLeavesNothing) {
    for (const BOOL createNew : {FALSE, TRUE}) {
        // The module lock and the provider list exist once made; make them before counting.
        NewProvider(createNew);
        std::uint32_t refused = 0;
        for (std::uint32_t first = 1;; ++first) {
            const std::size_t liveBefore = qx::test::LiveHeapBlocks();
            IUnknown* provider = reinterpret_cast<IUnknown*>(0x1);
            HRESULT result = E_FAIL;
            {
                const qx::test::HeapRefusal refusal(first);
                result = zrGetProvider(createNew, &provider);
            }
            if (result == S_OK) {
                ASSERT_NE(nullptr, provider);
                provider->Release();
                break;
            }
            ++refused;
            EXPECT_EQ(E_OUTOFMEMORY, result) << "request " << first << ", flag " << createNew;
            EXPECT_EQ(nullptr, provider);
            EXPECT_EQ(liveBefore, qx::test::LiveHeapBlocks()) << "request " << first << ", flag " << createNew;
            EXPECT_EQ(nullptr, CzrProvider::FindProviderForItem(nullptr));
        }
        EXPECT_LT(0u, refused) << "the entry made its provider without a heap request";
    }
}

// Refuses the first, second, ... task-allocator request of creating a provider, attaching it
// to a project site and letting it go, until all of it goes through. The helper is the
// process's and is kept to the end, so it is built before the spy counts (the next test covers
// its build).
TEST_F(ProviderEntryTest, TaskMemoryExhaustedDuringCreationAndAttachLeavesNothing) {
    CProviderHelper::Instance();
    qx::test::MallocSpyRegistration spy;
    const auto createAndAttach = []() -> HRESULT {
        CqxComPtr<IUnknown> provider;
        const HRESULT created = zrGetProvider(FALSE, provider.Receive());
        if (created != S_OK) {
            EXPECT_EQ(nullptr, provider.Get());
            return created;
        }
        CqxComPtr<IovProjectProvider2> project;
        EXPECT_EQ(S_OK, project.QueryFrom(provider.Get()));
        const HRESULT attached = project->AttachProject(provider.Get());
        EXPECT_EQ(S_OK, project->DetachProject(nullptr));
        return attached;
    };
    for (std::uint32_t first = 1;; ++first) {
        spy->Refuse(first, qx::test::MallocSpy::kEvery);
        const HRESULT result = createAndAttach();
        const bool refusedOne = spy->Requests() >= first;
        spy->Refuse(0);
        EXPECT_EQ(0u, spy->LiveBlocks()) << "request " << first;
        EXPECT_EQ(nullptr, CzrProvider::FindProviderForItem(nullptr));
        if (!refusedOne) {
            EXPECT_EQ(S_OK, result);
            break;
        }
        EXPECT_EQ(E_OUTOFMEMORY, result) << "request " << first;
    }
}

// The first attach builds the helper. Refusing its first, second, ... task-allocator request:
// while the helper's members cannot be made, the attach fails with E_OUTOFMEMORY, leaves no
// block and nothing built, and the next attach tries again; from the folders on, exhausted
// memory is passed over and the helper is built with its lists but without folders or
// manager. CTest runs this case in a process of its own, so the helper is built here.
TEST_F(ProviderEntryTest, FirstAttachWithoutTaskMemoryBuildsTheHelperOrNothing) {
    const CqxComPtr<IzrProvider> provider = NewProvider(FALSE);
    const auto project = Part<IovProjectProvider2>(provider.Get());
    qx::test::MallocSpyRegistration spy;
    for (std::uint32_t first = 1;; ++first) {
        spy->Refuse(first, qx::test::MallocSpy::kEvery);
        const HRESULT attached = project->AttachProject(nullptr);
        const bool refusedOne = spy->Requests() >= first;
        spy->Refuse(0);
        ASSERT_TRUE(refusedOne) << "the helper was built without facing exhausted memory";
        if (attached == S_OK) {
            break;
        }
        ASSERT_EQ(E_OUTOFMEMORY, attached) << "request " << first;
        EXPECT_EQ(0u, spy->LiveBlocks()) << "request " << first;
        EXPECT_EQ(E_UNEXPECTED, Part<IovChildValidator>(provider.Get())->ValidateChild(provider.Get(), provider.Get(), 0))
            << "a failed attach kept a helper";
    }
    const CProviderHelper& helper = CProviderHelper::Instance();
    EXPECT_EQ(0u, helper.GetComponentDir().Length());
    EXPECT_EQ(nullptr, helper.GetDDManager());
    EXPECT_EQ(10u, helper.GetTargetTypes().size());
    EXPECT_EQ(5u, helper.GetOwnItemTypes().size());
    EXPECT_EQ(67u, helper.GetModuleProductCodes().size());
    EXPECT_EQ(S_OK, project->DetachProject(nullptr));
}

} // namespace
} // namespace provider_test
