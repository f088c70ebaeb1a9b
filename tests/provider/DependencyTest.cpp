// The dependencies the provider names for its items, and the dependency item that stands for
// a host item.

#include "ProviderTestSupport.h"

#include "HostObject.h"
#include "HostProject.h"
#include "framework/CQXComObject.h"
#include "framework/HostProjectFakes.h"
#include "framework/QXIM.h"
#include "provider/CProjectDependencyItem.h"
#include "support/TaskMemCheckedTest.h"

#include <host/ProjectProvider.h>

#include <gtest/gtest.h>

#include <string>

namespace provider_test {
namespace {

using qx::ecat::configurator::ov::CProjectDependencyItem;

// A project whose host site the provider was given, as the host connects a provider.
class DependencyProviderTest : public ::testing::Test {
protected:
    // The project is connected before items are added. Three levels give the slave a parent that
    // is not the root, while the target and master serve as items that have no dependencies.
    void SetUp() override {
        ASSERT_EQ(S_OK, hostProject_->ConnectProvider(provider_.Get()));
        dependencies_ = Part<IovDependencyProvider>(provider_.Get());
        target_ = hostProject_->Root()->AddChild(kTargetTypes[0], L"Target");
        master_ = target_->AddChild(kMasterType, L"Master");
        slave_ = master_->AddChild(kEnetSlaveType, L"Slave");
    }
    // Items and interfaces go first, then the project, then the provider. The live-object count
    // comes last, because a pointer still held by the fixture would be counted as left behind.
    void TearDown() override {
        target_.Reset();
        master_.Reset();
        slave_.Reset();
        dependencies_.Reset();
        hostProject_->Close();
        hostProject_.Reset();
        provider_.Reset();
        EXPECT_EQ(0, HostLiveObjectCount()) << "kit objects left behind";
    }

    // Fills type and id independently of each other, so a test can pair the id of a real item with
    // a type that is not its own.
    static QXIM Record(const GUID& type, const GUID& id) {
        QXIM record;
        record.type = type;
        record.id = id;
        return record;
    }

    // The provider and project are made with the fixture object, so both exist when SetUp connects
    // them.
    CqxComPtr<IzrProvider> provider_ = NewProvider();
    HostComPtr<HostProject> hostProject_ = HostProject::Create();
    CqxComPtr<IovDependencyProvider> dependencies_;
    HostComPtr<HostProjectItem> target_;
    HostComPtr<HostProjectItem> master_;
    HostComPtr<HostProjectItem> slave_;
};

// The dependency must carry the identity and name of the direct parent, the master, and not those
// of the slave or of the target above.
TEST_F(DependencyProviderTest, SlaveDependsOnItsParent) {
    const QXIM slave = Record(kEnetSlaveType, slave_->Id());
    ULONG count = 0;
    IUnknown** list = nullptr;
    ASSERT_EQ(S_OK, dependencies_->GetDependencies(&slave, &count, &list));
    ASSERT_EQ(1u, count);
    ASSERT_NE(nullptr, list);
    CqxComPtr<IUnknown> entry;
    // Attach takes over the reference that came with the list, so only the array remains to be
    // freed.
    entry.Attach(list[0]);
    ::CoTaskMemFree(list);

    const auto dependency = Part<IovDependencyItem>(entry.Get());
    ASSERT_TRUE(dependency);
    QXIM identity;
    EXPECT_EQ(S_OK, dependency->GetIdentity(&identity));
    EXPECT_TRUE(::IsEqualGUID(master_->Id(), identity.id));
    EXPECT_TRUE(::IsEqualGUID(kMasterType, identity.type));
    BSTR name = nullptr;
    EXPECT_EQ(S_OK, dependency->GetName(&name));
    EXPECT_EQ(L"Master", TextOf(name));
    ::SysFreeString(name);
    // Starts at 7 so that the 0 checked below must have been written by GetFlag.
    ULONG flag = 7;
    EXPECT_EQ(S_OK, dependency->GetFlag(&flag));
    EXPECT_EQ(0u, flag);
}

// Having no dependencies is a success: the answer is S_OK with a count of 0 and a null list, even
// for an id that the project does not hold.
TEST_F(DependencyProviderTest, MastersForeignTypesAndUnknownItemsHaveNone) {
    GUID unknownId{};
    // A newly created GUID matches no item of the project.
    ASSERT_EQ(S_OK, ::CoCreateGuid(&unknownId));
    // The third record has the id of the real slave, so its type alone must rule it out; the
    // fourth has the right type, so there the failed lookup decides.
    const struct {
        const char* what;
        QXIM record;
    } cases[] = {
        {"master", Record(kMasterType, master_->Id())},
        {"target", Record(kTargetTypes[0], target_->Id())},
        {"slave item under a foreign type", Record(kForeignType, slave_->Id())},
        {"unknown id", Record(kEnetSlaveType, unknownId)},
    };
    for (const auto& c : cases) {
        ULONG count = 7;
        // Never dereferenced; it only shows that the list pointer is reset to null even when there
        // is nothing to hand out.
        IUnknown** list = reinterpret_cast<IUnknown**>(0x1);
        EXPECT_EQ(S_OK, dependencies_->GetDependencies(&c.record, &count, &list)) << c.what;
        EXPECT_EQ(0u, count) << c.what;
        EXPECT_EQ(nullptr, list) << c.what;
    }
}

// Each call has one null argument and an otherwise valid slave record, so nothing else can cause
// the refusal.
TEST_F(DependencyProviderTest, NullArgumentsAreRefused) {
    const QXIM slave = Record(kEnetSlaveType, slave_->Id());
    ULONG count = 7;
    IUnknown** list = nullptr;
    EXPECT_EQ(E_POINTER, dependencies_->GetDependencies(nullptr, &count, &list));
    EXPECT_EQ(E_POINTER, dependencies_->GetDependencies(&slave, nullptr, &list));
    EXPECT_EQ(E_POINTER, dependencies_->GetDependencies(&slave, &count, nullptr));
}

// --- The dependency item -------------------------------------------------------------------

// A host item that may report that it is being closed, and counts the references it hands out.
class ClosingItem : public qx::test::FakeProjectItem, public IovProjectItemState {
public:
    // Takes the slave type, so the identity it reports looks like that of a slave item.
    ClosingItem() : FakeProjectItem(nullptr, kEnetSlaveType, nullptr) {}

    // The base fake does not know the state interface, so it is answered here, with a counted
    // AddRef; other interfaces are left to the base.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (IsEqualIID(iid, __uuidof(IovProjectItemState))) {
            *out = static_cast<IovProjectItemState*>(this);
            AddRef();
            return S_OK;
        }
        return FakeProjectItem::QueryInterface(iid, out);
    }
    // One override serves both base interfaces, so references taken through either of them land in
    // the same counter.
    ULONG STDMETHODCALLTYPE AddRef() override {
        ++references;
        return FakeProjectItem::AddRef();
    }
    // The counter is lowered first because the base Release may destroy the object, after which
    // the member must not be touched.
    ULONG STDMETHODCALLTYPE Release() override {
        --references;
        return FakeProjectItem::Release();
    }
    HRESULT STDMETHODCALLTYPE ItemStateMethod3() override { return E_NOTIMPL; }
    // Answers with whatever the test has put into closing and counts the question, so a test can
    // tell which calls look at the state.
    HRESULT STDMETHODCALLTYPE IsClosing(ULONG* value) override {
        ++closingQueries;
        *value = closing;
        return S_OK;
    }
    // Hands out a real name, unlike the plain fake, whose E_NOTIMPL shows in the test of an item
    // without state.
    HRESULT STDMETHODCALLTYPE GetName(BSTR* name) override {
        *name = ::SysAllocString(L"Closing");
        return S_OK;
    }

    // Set by the test between calls; 1 reports the item as being closed, 0 as open.
    ULONG closing = 0;
    int closingQueries = 0;
    // References taken since construction, net.
    int references = 0;
};

// Makes dependency items directly over fake host items, with no provider or project involved.
class DependencyItemTest : public qx::test::HostProjectFakeTest {
protected:
    // Takes a plain IUnknown. ClosingItem reaches IUnknown through two bases, so its callers must
    // first cast to the one they mean.
    CqxComPtr<IovDependencyItem> Make(IUnknown* hostItem) {
        CQXComObject<CProjectDependencyItem>* made = nullptr;
        EXPECT_EQ(S_OK, CQXComObject<CProjectDependencyItem>::CreateInstance(&made));
        CqxComPtr<IovDependencyItem> item(made);
        EXPECT_EQ(S_OK, made->Init(hostItem, 0));
        return item;
    }
};

// One dependency item serves both rounds, with closing changed in between, so the state has to be
// asked at the time of the call and not remembered from Init.
TEST_F(DependencyItemTest, ForwardsUnlessTheItemIsClosing) {
    const auto host = qx::test::MakeFake<ClosingItem>();
    const auto dependency = Make(static_cast<qx::test::FakeProjectItem*>(host.Get()));
    for (const ULONG closing : {0u, 1u}) {
        host->closing = closing;
        QXIM identity;
        BSTR name = nullptr;
        // While the item is closing, the dependency item gives E_POINTER itself and the host's own
        // answer does not come through.
        const HRESULT expected = closing == 1 ? E_POINTER : S_OK;
        EXPECT_EQ(expected, dependency->GetIdentity(&identity)) << closing;
        EXPECT_EQ(expected, dependency->GetName(&name)) << closing;
        // The host's own answers come back as they are.
        EXPECT_EQ(closing == 1 ? E_POINTER : E_NOTIMPL, dependency->DependencyMethod5(0)) << closing;
        EXPECT_EQ(closing == 1 ? E_POINTER : E_NOTIMPL, dependency->DependencyMethod7(0)) << closing;
        // Answers S_OK in both states, so unlike its neighbours it does not depend on the host
        // item.
        EXPECT_EQ(S_OK, dependency->DependencyMethod6(0)) << closing;
        if (closing == 0) {
            EXPECT_TRUE(::IsEqualGUID(host->id(), identity.id));
            EXPECT_EQ(L"Closing", TextOf(name));
        } else {
            // A refused GetName leaves the pointer null, which SysFreeString accepts.
            EXPECT_EQ(nullptr, name);
        }
        ::SysFreeString(name);
        ULONG flag = 7;
        EXPECT_EQ(S_OK, dependency->GetFlag(&flag));
        EXPECT_EQ(0u, flag);
    }
    // Four calls ask the state once per round: GetIdentity, GetName, DependencyMethod5 and
    // DependencyMethod7. Two rounds make 8, so DependencyMethod6 and GetFlag must add nothing.
    EXPECT_EQ(8, host->closingQueries) << "each forwarding call asks the state";
}

// Guards the reference balance: Init may keep one reference for each of the two interfaces, and
// the last release has to return both.
TEST_F(DependencyItemTest, LastReleaseGivesBackExactlyTheTwoInterfacesTaken) {
    const auto host = qx::test::MakeFake<ClosingItem>();
    CqxComPtr<IovDependencyItem> dependency = Make(static_cast<qx::test::FakeProjectItem*>(host.Get()));
    EXPECT_EQ(2, host->references) << "the item and its state interface";
    dependency.Reset();
    // The count is 0 although host still holds the object, because the reference from its making
    // is not part of the counter.
    EXPECT_EQ(0, host->references);
}

// A host item that does not offer the state interface counts as not closing, so Init must accept
// it and calls must go through.
TEST_F(DependencyItemTest, ItemWithoutStateIsAlwaysForwarded) {
    const auto host = qx::test::MakeFake<qx::test::FakeProjectItem>(nullptr, kModuleType, nullptr);
    const auto dependency = Make(host.Get());
    QXIM identity;
    EXPECT_EQ(S_OK, dependency->GetIdentity(&identity));
    EXPECT_TRUE(::IsEqualGUID(kModuleType, identity.type));
    BSTR name = nullptr;
    // E_NOTIMPL is the fake's own answer; a call stopped on the way would have given E_POINTER.
    EXPECT_EQ(E_NOTIMPL, dependency->GetName(&name));
}

} // namespace
} // namespace provider_test
