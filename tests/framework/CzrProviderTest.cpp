/*
 * Tests of the provider as a COM object, of the module-wide bookkeeping that finds providers, and
 * of the answers it gives a host. MakeProvider returns a counted interface pointer and, on
 * request, the plain object pointer behind it; the plain pointer serves for calls outside the
 * interfaces and is good just while the counted one lives. The current provider, the list of
 * registered providers and the host data word are shared by all providers of the module, so a test
 * has to leave them as it found them. The fake hosts count references, which lets the tests tell a
 * borrowed pointer from an owned one.
 */
#include "ProviderFakes.h"

#include "framework/CqxComPtr.h"
#include "framework/CzrProvider.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>

namespace framework_test {
namespace {

constexpr GUID kTypeA = {0x11111111, 0x0001, 0x0002, {1, 2, 3, 4, 5, 6, 7, 8}};
constexpr GUID kProviderId = {0x785D6F61, 0x0860, 0x4416, {0xAF, 0xD4, 0xBB, 0x88, 0x9C, 0x5A, 0xAA, 0x64}};

// All items share one type, so the tests tell them apart by the name and the first field of the id
// alone.
QXIM Item(const wchar_t* name, ULONG id) {
    QXIM item;
    item.name = ::SysAllocString(name);
    item.id.Data1 = id;
    item.type = kTypeA;
    return item;
}

class CzrProviderTest : public ComObjectTest {
protected:
    void TearDown() override {
        // A lookup with a null item asks for the current provider, which is module-wide and would
        // carry over into the next test. A failure here usually means that a test still holds a
        // reference or kept a plain pointer without releasing it.
        EXPECT_EQ(nullptr, CzrProvider::FindProviderForItem(nullptr)) << "a current provider was left";
        ComObjectTest::TearDown();
    }
};

// --- Identity and interfaces ---------------------------------------------------------------------

TEST_F(CzrProviderTest, AnswersEveryHostInterfaceOnOneObject) {
    CqxComPtr<IzrProvider> provider = MakeProvider();
    const IID answered[] = {
        __uuidof(IzrProvider),   __uuidof(IzrProvider2),    __uuidof(IzrProvider3),
        __uuidof(IzrProvider4),  __uuidof(IzrProvider5),    __uuidof(IzrQuestionableProvider),
        __uuidof(IzrpcExpert),   __uuidof(IzrpcExpert2),    __uuidof(IzrObjectDeleter),
        __uuidof(IzrReportable), __uuidof(IzrTechSupport),  __uuidof(IzrBatchPopupMenu),
        __uuidof(IzrBatchMenu),  __uuidof(IzrBatchToolbar), __uuidof(IzrBatchCommand),
    };
    CqxComPtr<IUnknown> identity;
    identity.Attach(QueryIdentity(provider.Get()));
    // COM requires that asking for IUnknown gives the same pointer whichever interface is asked.
    // Comparing these identities proves that all the interfaces belong to one object; the
    // interface pointers themselves may differ.
    for (const IID& iid : answered) {
        CqxComPtr<IUnknown> part;
        ASSERT_EQ(S_OK, part.QueryFrom(provider.Get(), iid));
        CqxComPtr<IUnknown> partIdentity;
        partIdentity.Attach(QueryIdentity(part.Get()));
        EXPECT_EQ(identity.Get(), partIdentity.Get());
    }
    CqxComPtr<IzrProvider5> latest;
    ASSERT_EQ(S_OK, latest.QueryFrom(provider.Get()));
    // The newest version of the interface derives from the oldest, and both share one address. A
    // second, separate IzrProvider base in the object would pass the identity check above but fail
    // here.
    EXPECT_EQ(static_cast<IzrProvider*>(latest.Get()), provider.Get());
    CqxComPtr<IUnknown> none;
    // An interface the provider does not implement has to be refused, so a query that answered yes
    // to everything would not pass.
    EXPECT_EQ(E_NOINTERFACE, none.QueryFrom(provider.Get(), __uuidof(IzrMenuTarget)));
}

// --- Current provider and provider list --------------------------------------------------------------

TEST_F(CzrProviderTest, NewProviderIsCurrentUntilItsFinalRelease) {
    // Creation alone makes a provider current, with no call to Register. The lookup returns a
    // plain pointer that adds no reference, so the one Reset below is the final release and
    // destroys the object.
    TestProvider* created = nullptr;
    CqxComPtr<IzrProvider> provider = MakeProvider(&created);
    EXPECT_EQ(created, CzrProvider::FindProviderForItem(nullptr));
    provider.Reset();
    EXPECT_EQ(1, Census::destroyed);
    EXPECT_EQ(nullptr, CzrProvider::FindProviderForItem(nullptr));
}

TEST_F(CzrProviderTest, FinalReleaseOfAnEarlierProviderLeavesTheCurrentOne) {
    CqxComPtr<IzrProvider> first = MakeProvider();
    TestProvider* second = nullptr;
    CqxComPtr<IzrProvider> secondHolder = MakeProvider(&second);
    // The second provider took the current place when it was made. The final release of the first
    // may clear that place just if it holds the first itself; clearing it blindly would lose the
    // second.
    first.Reset();
    EXPECT_EQ(second, CzrProvider::FindProviderForItem(nullptr));
}

TEST_F(CzrProviderTest, RegisteredProviderIsNeverCurrent) {
    CqxComPtr<IzrProvider> shared = MakeProvider();
    TestProvider* registered = nullptr;
    CqxComPtr<IzrProvider> registeredHolder = MakeProvider(&registered);
    // Registering moves the provider out of the current place into the list. The place is left
    // empty and does not fall back to the provider that held it before.
    registered->Register();
    // The shared provider is still alive, but no longer current.
    EXPECT_EQ(nullptr, CzrProvider::FindProviderForItem(nullptr));

    TestProvider* later = nullptr;
    CqxComPtr<IzrProvider> laterHolder = MakeProvider(&later);
    // The released provider is in the list and not in the current place, so its end must not
    // disturb the later provider, which became current when it was made.
    registeredHolder.Reset();
    EXPECT_EQ(later, CzrProvider::FindProviderForItem(nullptr));
}

// The host entry hands out the current provider under the module lock. A final release that
// has counted down to 0 but not yet reached the lock must then keep the provider alive.
TEST_F(CzrProviderTest, FinalReleaseRacingAHandOutKeepsTheProvider) {
    TestProvider* provider = nullptr;
    // Detach gives up the counted pointer without releasing it, so the one reference now belongs
    // to the releaser thread. Otherwise this thread would release it a second time.
    IzrProvider* const reference = MakeProvider(&provider).Detach();
    Tekwell::CqxCS& moduleLock = CzrProvider::GetModuleLock();
    // The lock has to be held before the thread starts. Then the releaser can count down but
    // cannot get through the locked part of the final release until this thread has handed the
    // provider out.
    moduleLock.Lock(INFINITE);
    std::thread releaser([reference] { reference->Release(); });
    // A count of 0 shows that the releaser has done its decrement and is at or on its way to the
    // lock. Going on earlier would take the count from 1 to 2 and never reach the case under test.
    while (provider->ReferenceCount() != 0) {
        ::Sleep(0);
    }
    CzrProvider* const current = CzrProvider::FindProviderForItem(nullptr);
    ASSERT_EQ(provider, current);
    // Building the counted pointer raises the count from 0 back to 1. This must happen before the
    // unlock, because the releaser then looks at the count again and decides whether to delete.
    CqxComPtr<IzrProvider> handedOut(static_cast<IzrProvider*>(current));
    moduleLock.Unlock();
    // Joining first makes the releaser's decision final, so the destroyed count below can be read
    // without a race.
    releaser.join();

    if (Census::destroyed != 0) {
        // The provider is gone under the reference handed out; releasing that would crash.
        handedOut.Detach();
        FAIL() << "the final release deleted a provider that had been handed out again";
    }
    // The provider that survived must also have kept its current place, and the release that
    // follows must still be able to destroy it: the aborted final release may not leave it half
    // retired.
    EXPECT_EQ(provider, CzrProvider::FindProviderForItem(nullptr));
    handedOut.Reset();
    EXPECT_EQ(1, Census::destroyed);
}

// --- Item maps ---------------------------------------------------------------------------------

TEST_F(CzrProviderTest, ProviderOfAnItemIsTheFirstRegisteredOneWhoseMapAHoldsIt) {
    TestProvider* first = nullptr;
    CqxComPtr<IzrProvider> firstHolder = MakeProvider(&first);
    first->Register();
    TestProvider* second = nullptr;
    CqxComPtr<IzrProvider> secondHolder = MakeProvider(&second);
    second->Register();
    // No object lives at this address. It serves as a recognisable value, which works because the
    // maps store and return the pointer without following it.
    auto* const itemObject = reinterpret_cast<CzrItemUI*>(0x1000);

    const QXIM shared = Item(L"Shared", 1);
    const QXIM onlySecond = Item(L"Second", 2);
    const QXIM onlyMapB = Item(L"B", 3);
    // The shared item is in map A of both providers, so the answer depends on registration order:
    // the first provider wins. The third item is in map B alone, which the lookup does not search.
    first->EnterItemInMapA(shared, itemObject);
    second->EnterItemInMapA(shared, itemObject);
    second->EnterItemInMapA(onlySecond, itemObject);
    first->EnterItemInMapB(onlyMapB, itemObject);

    EXPECT_EQ(first, CzrProvider::FindProviderForItem(&shared));
    EXPECT_EQ(second, CzrProvider::FindProviderForItem(&onlySecond));
    EXPECT_EQ(nullptr, CzrProvider::FindProviderForItem(&onlyMapB));
    // The names compare without regard to case.
    const QXIM otherCase = Item(L"SHARED", 1);
    EXPECT_EQ(first, CzrProvider::FindProviderForItem(&otherCase));

    // The final release also takes the provider out of the list. The shared item then resolves to
    // the second provider, and to none once that is gone too; a stale list entry would be read
    // after its object was freed.
    firstHolder.Reset();
    EXPECT_EQ(second, CzrProvider::FindProviderForItem(&shared));
    secondHolder.Reset();
    EXPECT_EQ(nullptr, CzrProvider::FindProviderForItem(&shared));
}

TEST_F(CzrProviderTest, RemoveItemErasesTheItemFromBothMaps) {
    TestProvider* provider = nullptr;
    CqxComPtr<IzrProvider> holder = MakeProvider(&provider);
    auto* const first = reinterpret_cast<CzrItemUI*>(0x1000);
    auto* const second = reinterpret_cast<CzrItemUI*>(0x2000);
    const QXIM item = Item(L"Item", 7);
    const QXIM other = Item(L"Other", 8);

    provider->EnterItemInMapB(item, first);
    provider->EnterItemInMapA(item, first);
    provider->EnterItemInMapA(other, first);
    // Entering an item again replaces its entry: map A now answers 0x2000 where it held 0x1000.
    // Map B still answers 0x1000, so the two maps are independent although RemoveItem clears both.
    provider->EnterItemInMapA(item, second);
    EXPECT_EQ(second, provider->FindItemInMapA(item));
    EXPECT_EQ(first, provider->FindItemInMapB(item));

    provider->RemoveItem(item);
    EXPECT_EQ(nullptr, provider->FindItemInMapA(item));
    EXPECT_EQ(nullptr, provider->FindItemInMapB(item));
    EXPECT_EQ(first, provider->FindItemInMapA(other));
    // Removing an item that is in neither map has to be harmless, since the first call has already
    // erased both entries.
    provider->RemoveItem(item);
}

// Items bind and unbind on host threads while the host looks providers up by item, and
// providers come and go.
TEST_F(CzrProviderTest, MapsAndProviderListStayConsistentUnderConcurrentUse) {
    TestProvider* provider = nullptr;
    CqxComPtr<IzrProvider> holder = MakeProvider(&provider);
    provider->Register();
    auto* const itemObject = reinterpret_cast<CzrItemUI*>(0x1000);
    constexpr int kRounds = 400;
    std::atomic<int> found{0};

    // Each round puts a new id into both maps and takes it out again, so map A changes constantly
    // while the main thread searches it.
    std::thread binder([&] {
        for (int i = 0; i < kRounds; ++i) {
            const QXIM item = Item(L"Item", static_cast<ULONG>(i));
            provider->EnterItemInMapB(item, itemObject);
            provider->EnterItemInMapA(item, itemObject);
            provider->RemoveItem(item);
        }
    });
    // Each round makes, registers and drops a provider, so the provider list grows and shrinks
    // under the lookups. These providers have no items and can never be the right answer.
    std::thread churner([&] {
        for (int i = 0; i < kRounds; ++i) {
            TestProvider* extra = nullptr;
            CqxComPtr<IzrProvider> extraHolder = MakeProvider(&extra);
            extra->Register();
        }
    });
    // The name and the id 0xFFFF differ from all the binder's items, whose ids run from 0 to 399,
    // so RemoveItem on the other thread never takes this one away.
    const QXIM kept = Item(L"Kept", 0xFFFF);
    provider->EnterItemInMapA(kept, itemObject);
    for (int i = 0; i < kRounds; ++i) {
        // The registered provider holds the item during the whole loop, so a single miss or wrong
        // provider leaves the total below 400 and fails the test.
        if (CzrProvider::FindProviderForItem(&kept) == provider) {
            ++found;
        }
    }
    binder.join();
    churner.join();
    EXPECT_EQ(kRounds, found.load());
}

// --- Host objects --------------------------------------------------------------------------------

TEST_F(CzrProviderTest, InitializeKeepsTheSiteUncountedAndTheHostCounted) {
    // Both fakes are declared outside the inner block so that they outlive the provider. For the
    // site this is a must, because the provider keeps its pointer without a reference.
    FakeHost site;
    FakeHost host;
    {
        CqxComPtr<IzrProvider> provider = MakeProvider();
        auto* const base = static_cast<CzrProvider*>(static_cast<IzrProvider5*>(provider.Get()));
        // Both objects are required; when either one is null the call is refused.
        EXPECT_EQ(E_POINTER, provider->Initialize(nullptr, 0, host.Unknown(), 0));
        EXPECT_EQ(E_POINTER, provider->Initialize(site.Unknown(), 0, nullptr, 0));

        EXPECT_EQ(S_OK, provider->Initialize(site.Unknown(), 0, host.Unknown(), 0));
        // The site stays at 0 references and the host goes to 1. Whoever calls Initialize
        // therefore has to keep the site alive as long as the provider may use it.
        EXPECT_EQ(0, site.references);
        EXPECT_EQ(1, host.references);
        EXPECT_EQ(static_cast<IzrProviderSite*>(&site), base->GetHostSite());
        EXPECT_EQ(static_cast<IzrProviderHost*>(&host), base->GetHostSite2());

        IUnknown* gotSite = nullptr;
        EXPECT_EQ(S_OK, provider->GetSite(&gotSite));
        EXPECT_EQ(site.Unknown(), gotSite);
        // Although the provider holds the site uncounted, the pointer it gives out is counted, 0
        // to 1, and the caller has to release it.
        EXPECT_EQ(1, site.references);
        gotSite->Release();
        EXPECT_EQ(E_POINTER, provider->GetSite(nullptr));

        // Shutdown gives back the host and clears its pointer, but the site pointer remains
        // readable afterwards.
        EXPECT_EQ(S_OK, provider->Shutdown());
        EXPECT_EQ(0, host.references);
        EXPECT_EQ(nullptr, base->GetHostSite2());
        EXPECT_EQ(static_cast<IzrProviderSite*>(&site), base->GetHostSite());
    }
    ExpectReleased(site);
    ExpectReleased(host);
}

TEST_F(CzrProviderTest, InitializeWithObjectsThatDoNotAnswerKeepsNothing) {
    FakeHost site;
    // The fakes now refuse the interfaces the provider asks for. Initialize still reports S_OK, so
    // success does not mean that a site or host is present, and users of the getters must check
    // for null.
    site.answersSite = false;
    FakeHost host;
    host.answersHost = false;
    CqxComPtr<IzrProvider> provider = MakeProvider();
    auto* const base = static_cast<CzrProvider*>(static_cast<IzrProvider5*>(provider.Get()));
    EXPECT_EQ(S_OK, provider->Initialize(site.Unknown(), 0, host.Unknown(), 0));
    EXPECT_EQ(nullptr, base->GetHostSite());
    EXPECT_EQ(nullptr, base->GetHostSite2());
    // The out pointer starts with a real address to prove that GetSite overwrites it with null
    // even when there is nothing to give.
    IUnknown* gotSite = site.Unknown();
    EXPECT_EQ(S_OK, provider->GetSite(&gotSite));
    EXPECT_EQ(nullptr, gotSite);
    ExpectReleased(site);
    ExpectReleased(host);
}

TEST_F(CzrProviderTest, FirstCallbackStaysUntilShutdown) {
    FakeHost first;
    FakeHost second;
    {
        CqxComPtr<IzrProvider> provider = MakeProvider();
        auto* const base = static_cast<CzrProvider*>(static_cast<IzrProvider5*>(provider.Get()));
        EXPECT_EQ(S_OK, provider->SetHostCallback(nullptr));
        EXPECT_EQ(nullptr, base->GetHostCallback());
        EXPECT_EQ(S_OK, provider->SetHostCallback(&first));
        // A second callback gets S_OK but is dropped: its count stays 0 and the first stays in
        // place. The return value does not tell the caller which callback is in use.
        EXPECT_EQ(S_OK, provider->SetHostCallback(&second));
        EXPECT_EQ(static_cast<IzrProviderCallback*>(&first), base->GetHostCallback());
        EXPECT_EQ(1, first.references);
        EXPECT_EQ(0, second.references);
        EXPECT_EQ(S_OK, provider->Shutdown());
        EXPECT_EQ(0, first.references);
        // Shutdown released the first callback and emptied the place, so the same call that was
        // ignored before now takes effect. The reference to the second goes when the provider is
        // destroyed at the end of the block.
        EXPECT_EQ(S_OK, provider->SetHostCallback(&second));
        EXPECT_EQ(1, second.references);
    }
    ExpectReleased(first);
    ExpectReleased(second);
}

TEST_F(CzrProviderTest, QueryHostInterfaceAnswersTheHostsObjectOrNull) {
    FakeHost site;
    FakeHost host;
    FakeHost hostObject;
    {
        CqxComPtr<IzrProvider> provider = MakeProvider();
        // The out pointer is preset to a live object so that a provider that forgot to write null
        // would be noticed. At this point there is no host to ask.
        IUnknown* out = site.Unknown();
        EXPECT_EQ(E_POINTER, provider->QueryHostInterface(nullptr));
        EXPECT_EQ(S_OK, provider->QueryHostInterface(&out));
        EXPECT_EQ(nullptr, out);

        ASSERT_EQ(S_OK, provider->Initialize(site.Unknown(), 0, host.Unknown(), 0));
        // With a host that has no object to offer the answer is the same S_OK and null as without
        // a host, so callers have to test the pointer and not the result.
        out = site.Unknown();
        EXPECT_EQ(S_OK, provider->QueryHostInterface(&out));
        EXPECT_EQ(nullptr, out);

        host.hostInterface = hostObject.Unknown();
        EXPECT_EQ(S_OK, provider->QueryHostInterface(&out));
        EXPECT_EQ(hostObject.Unknown(), out);
        // The object came with a reference for the caller; without this release the check on it
        // below would fail.
        out->Release();
    }
    ExpectReleased(host);
    ExpectReleased(hostObject);
}

TEST_F(CzrProviderTest, HostDataIsOneWordOfTheModule) {
    CqxComPtr<IzrProvider> first = MakeProvider();
    CqxComPtr<IzrProvider> second = MakeProvider();
    EXPECT_EQ(S_OK, first->SetHostData(0xCAFE));
    ULONG data = 0;
    EXPECT_EQ(S_OK, second->GetHostData(&data));
    EXPECT_EQ(0xCAFEu, data);
    EXPECT_EQ(E_POINTER, second->GetHostData(nullptr));
    // The word was written through one provider and read through another, so it outlives both.
    // Setting it back to 0 keeps it from reaching later tests.
    CzrProvider::SetHostDataWord(0);
}

// --- Records and defaults ----------------------------------------------------------------------

TEST_F(CzrProviderTest, ProviderInfoWritesEveryFieldButTheHostsOwn) {
    TestProvider* created = nullptr;
    CqxComPtr<IzrProvider> provider = MakeProvider(&created);
    created->providerGuid = kProviderId;
    ProviderInfoRecord info;
    // Filling the record with 0xCD shows which fields are written: an untouched 32-bit field reads
    // 0xCDCDCDCD, as the host's own field does below, while a field meant to be 0 must really have
    // been cleared.
    std::memset(&info, 0xCD, sizeof(info));
    ASSERT_EQ(S_OK, provider->GetProviderInfo(&info));
    EXPECT_EQ(7u, info.field0);
    EXPECT_EQ(0u, info.field4);
    EXPECT_TRUE(IsEqualGUID(kProviderId, info.providerId));
    EXPECT_EQ(0u, info.field24);
    EXPECT_EQ(0xCDCDCDCDu, info.hostField28.Data1);
    EXPECT_EQ(1u, info.field44);
    EXPECT_EQ(1u, info.field48);
    EXPECT_EQ(E_POINTER, provider->GetProviderInfo(nullptr));
}

TEST_F(CzrProviderTest, ExpertInfoIsTheSameWhateverTheRecordHeld) {
    TestProvider* created = nullptr;
    CqxComPtr<IzrProvider> provider = MakeProvider(&created);
    created->providerGuid = kProviderId;
    CqxComPtr<IzrpcExpert2> expert;
    ASSERT_EQ(S_OK, expert.QueryFrom(provider.Get()));
    ExpertInfoRecord info;
    std::memset(&info, 0xCD, sizeof(info));
    ASSERT_EQ(S_OK, expert->GetExpertInfo(&info));

    // The size agrees with 4-byte pointers and handles: 4 for the size, 4 for the name, 4 for the
    // icon, 16 for each of the two ids and 4 for each of the last three fields give 56.
    EXPECT_EQ(56u, info.size);
    ASSERT_NE(nullptr, info.name);
    EXPECT_EQ(std::wstring(L"Unimplemented import/export expert"), info.name);
    ::SysFreeString(info.name);
    // Loading a system icon with LR_SHARED returns the same cached handle each time, so comparing
    // handles is enough. A shared icon must not be destroyed by its user, unlike the name, which
    // the caller frees.
    const HICON question =
        static_cast<HICON>(::LoadImageW(nullptr, IDI_QUESTION, IMAGE_ICON, ::GetSystemMetrics(SM_CXSMICON),
                                        ::GetSystemMetrics(SM_CYSMICON), LR_SHARED));
    EXPECT_NE(nullptr, info.icon);
    EXPECT_EQ(question, info.icon);
    constexpr GUID kExpertId = {0x5ACC6327, 0xA747, 0x4670, {0xB9, 0x8B, 0x46, 0xD6, 0xEC, 0x31, 0xDE, 0xD7}};
    EXPECT_TRUE(IsEqualGUID(kExpertId, info.expertId));
    EXPECT_TRUE(IsEqualGUID(kProviderId, info.providerId));
    EXPECT_EQ(1u, info.field44);
    EXPECT_EQ(0u, info.field48);
    EXPECT_EQ(0u, info.field52);
    EXPECT_EQ(E_POINTER, expert->GetExpertInfo(nullptr));
}

TEST_F(CzrProviderTest, ExpertForwardsAndRefusesFlaggedRequests) {
    TestProvider* created = nullptr;
    CqxComPtr<IzrProvider> provider = MakeProvider(&created);
    CqxComPtr<IzrpcExpert2> expert;
    ASSERT_EQ(S_OK, expert.QueryFrom(provider.Get()));
    constexpr HRESULT kRefused = static_cast<HRESULT>(0x80040413);

    EXPECT_EQ(S_OK, expert->ExpertMethod20(5));
    // A first argument other than 0 is refused, while 0 with the same second argument goes
    // through. Method 24 follows the same rule with the value 2.
    EXPECT_EQ(kRefused, expert->ExpertMethod21(1, 5));
    EXPECT_EQ(S_OK, expert->ExpertMethod21(0, 5));
    const LONG number = -42;
    EXPECT_EQ(0x12345, expert->ExpertMethod22(1, &number, 2));
    // The number behind the pointer, -42, was passed on exactly once. The null pointer tried next
    // is refused.
    ASSERT_EQ(1u, created->expertNumbers.size());
    EXPECT_EQ(-42, created->expertNumbers[0]);
    EXPECT_EQ(E_POINTER, expert->ExpertMethod22(1, nullptr, 2));
    EXPECT_EQ(E_NOTIMPL, expert->ExpertMethod23(1, 2, 3));
    EXPECT_EQ(kRefused, expert->ExpertMethod24(2, 0));
    EXPECT_EQ(S_OK, expert->ExpertMethod24(0, 0));
    EXPECT_EQ(S_OK, expert->ExpertMethod19());
}

TEST_F(CzrProviderTest, UnservedMethodsAnswerTheirFixedDefaults) {
    CqxComPtr<IzrProvider> provider = MakeProvider();
    CqxComPtr<IzrObjectDeleter> deleter;
    ASSERT_EQ(S_OK, deleter.QueryFrom(provider.Get()));
    CqxComPtr<IzrReportable> reportable;
    ASSERT_EQ(S_OK, reportable.QueryFrom(provider.Get()));
    CqxComPtr<IzrTechSupport> techSupport;
    ASSERT_EQ(S_OK, techSupport.QueryFrom(provider.Get()));
    CqxComPtr<IzrBatchCommand> batchCommand;
    ASSERT_EQ(S_OK, batchCommand.QueryFrom(provider.Get()));
    ULONG out1 = 9;
    ULONG out2 = 9;
    BSTR name = nullptr;
    HICON icon = nullptr;

    struct Case {
        const char* method;
        HRESULT actual;
        HRESULT expected;
    };
    // The calls run from top to bottom while this array is being built, and the loop below just
    // compares the stored results. A crash in one of them therefore shows up before any method
    // name is printed.
    const Case cases[] = {
        {"Method7", provider->ProviderMethod7(1, 2, 3), E_NOTIMPL},
        {"Method8", provider->ProviderMethod8(1, 2, 3, 4, 5, 6), E_NOTIMPL},
        {"Method19", provider->ProviderMethod19(), E_NOTIMPL},
        {"Method20", provider->ProviderMethod20(1, 2), E_NOTIMPL},
        {"Method24", provider->ProviderMethod24(), S_OK},
        {"GetReserved9 null", provider->GetReserved9(1, nullptr), E_POINTER},
        {"GetReserved12 null", provider->GetReserved12(&out1, nullptr, 0), E_POINTER},
        {"GetReserved18 null", provider->GetReserved18(nullptr), E_POINTER},
        {"RequestItemUI", provider->RequestItemUI(nullptr, nullptr, nullptr), S_FALSE},
        {"RequestBindableObject", provider->RequestBindableObject(nullptr, nullptr, 0, nullptr, nullptr),
         S_FALSE},
        {"LookupItemTypeName", provider->LookupItemTypeName(&kTypeA, &name), E_FAIL},
        {"deleter 3", deleter->DeleterMethod3(1, 2, 3), S_OK},
        {"deleter 4", deleter->DeleterMethod4(1, 2, 3), S_FALSE},
        {"reportable 3", reportable->ReportableMethod3(1, 2, 3, 4), E_NOTIMPL},
        {"reportable 4", reportable->ReportableMethod4(&name), E_NOTIMPL},
        {"reportable 5", reportable->ReportableMethod5(0, &icon), E_NOTIMPL},
        {"tech support 3", techSupport->TechSupportMethod3(1, 2), E_NOTIMPL},
        {"tech support 4", techSupport->TechSupportMethod4(1, 2, 3, 4), E_NOTIMPL},
        {"batch command 3", batchCommand->BatchCommandMethod3(kTypeA, 1, 2), S_FALSE},
        {"batch command 4", batchCommand->BatchCommandMethod4(1, 2), S_FALSE},
        {"batch command 5", batchCommand->BatchCommandMethod5(1, 2), S_FALSE},
        {"batch command 6", batchCommand->BatchCommandMethod6(1, 2), S_FALSE},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, c.actual) << c.method;
    }

    // The out values are set to 9 before these calls so that a 0 afterwards must have been written
    // by the method.
    EXPECT_EQ(S_OK, provider->GetReserved9(1, &out1));
    EXPECT_EQ(0u, out1);
    out1 = 9;
    EXPECT_EQ(S_OK, provider->GetReserved12(&out1, &out2, 0));
    EXPECT_EQ(0u, out1);
    EXPECT_EQ(0u, out2);
    out1 = 9;
    EXPECT_EQ(S_OK, provider->GetReserved18(&out1));
    EXPECT_EQ(0u, out1);
}

TEST_F(CzrProviderTest, BatchBuildersNeedTheirSecondArgument) {
    CqxComPtr<IzrProvider> provider = MakeProvider();
    CqxComPtr<IzrBatchPopupMenu> popupMenu;
    ASSERT_EQ(S_OK, popupMenu.QueryFrom(provider.Get()));
    CqxComPtr<IzrBatchMenu> menu;
    ASSERT_EQ(S_OK, menu.QueryFrom(provider.Get()));
    CqxComPtr<IzrBatchToolbar> toolbar;
    ASSERT_EQ(S_OK, toolbar.QueryFrom(provider.Get()));
    // Any non-null address will do as the second argument: the builders answer S_FALSE for an int,
    // and E_POINTER just for null.
    int target = 0;
    EXPECT_EQ(E_POINTER, popupMenu->Build(1, nullptr, 2));
    EXPECT_EQ(S_FALSE, popupMenu->Build(1, &target, 2));
    EXPECT_EQ(E_POINTER, menu->Build(1, nullptr, 2));
    EXPECT_EQ(S_FALSE, menu->Build(1, &target, 2));
    EXPECT_EQ(E_POINTER, toolbar->Build(1, nullptr, 2));
    EXPECT_EQ(S_FALSE, toolbar->Build(1, &target, 2));
}

TEST_F(CzrProviderTest, LocalHostUrlsAreRecognisedBySubstring) {
    TestProvider* created = nullptr;
    CqxComPtr<IzrProvider> provider = MakeProvider(&created);
    struct Case {
        const wchar_t* url;
        bool notLocal;
    };
    const Case cases[] = {
        {nullptr, false},
        {L"", false},
        {L"tcp://127.0.0.1", false},
        {L"127.0.0.1::RT::Target", true},
        {L"tcp://10.0.0.2", true},
        // Case-sensitive: the marker must appear as it stands.
        {L"127.0.0.1::rt::", false},
    };
    for (const Case& c : cases) {
        const CzrUrlRecord record{0, c.url};
        EXPECT_EQ(c.notLocal, created->IsNotLocalHostUrl(&record, 0))
            << (c.url != nullptr ? c.url : L"(null)");
    }
}

} // namespace
} // namespace framework_test
