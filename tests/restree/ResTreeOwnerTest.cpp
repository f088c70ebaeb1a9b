// The owner's answers for the tree interfaces, the owner adapter, and the resource listings of
// the tree object, with aliases from a stand-in host project.

#include "RestreeComSupport.h"

#include "HostObject.h"
#include "HostProject.h"
#include "HostProjectItem.h"
#include "framework/CQXComObject.h"
#include "framework/CzrItemUI.h"
#include "framework/CzrProvider.h"
#include "host/EIOGResourceTree.h"
#include "host/ResourceTreeOwner.h"
#include "support/MallocSpy.h"
#include "support/RefusalLoop.h"
#include "support/TaskAllocatorRefusals.h"
#include "support/TaskMemCheckedTest.h"

#include <gtest/gtest.h>

#include <memory>

namespace ovhw::test {
namespace {

const GUID kChassisType = {0x6C1E0F3A, 0x52B4, 0x4D8E, {0x9A, 0x07, 0x31, 0xC2, 0x5E, 0x8B, 0x14, 0xF6}};
const GUID kModuleItemType = {0x0B9D3E27, 0x8A61, 0x4F05, {0xB3, 0x4C, 0xE2, 0x7F, 0x90, 0x1D, 0x6A, 0x58}};

// The constructor and destructor are protected, so a provider is made through CQXComObject, which
// also does the reference counting.
class TestProvider : public CzrProvider {
public:
    QX_BEGIN_INTERFACE_MAP(TestProvider, IzrProvider)
    QX_INTERFACE_ENTRY_CHAIN(CzrProvider)
    QX_END_INTERFACE_MAP()

protected:
    TestProvider() = default;
    ~TestProvider() override = default;
};

// The item object of a project item bound to a resource.
class ResourceItemObject : public CzrItemUI, public IovResourceItem {
public:
    QX_BEGIN_INTERFACE_MAP(ResourceItemObject, IzrItemUI)
    QX_INTERFACE_ENTRY(IovResourceItem)
    QX_INTERFACE_ENTRY_CHAIN(CzrItemUI)
    QX_END_INTERFACE_MAP()

    std::wstring resource;

    // The caller owns the string it receives. A null from SysAllocString is the one failure here
    // and is answered as lack of memory.
    HRESULT STDMETHODCALLTYPE GetResourceName(BSTR* name) noexcept override {
        *name = SysAllocString(resource.c_str());
        return *name != nullptr ? S_OK : E_OUTOFMEMORY;
    }

protected:
    ResourceItemObject() = default;
    ~ResourceItemObject() override = default;
};

// The item object of the owner's own project item: it answers the tree interfaces through the
// owner, as the chassis item does.
class OwnerItemObject : public IUnknown {
public:
    explicit OwnerItemObject(ResTreeOwnerBase* owner) : owner(owner) {}
    // IUnknown is answered by this object itself, so the item keeps an identity apart from the
    // owner's adapters. Any other interface comes from the owner, asked without a provider or
    // project item.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (IsEqualIID(iid, IID_IUnknown)) {
            *out = this;
            AddRef();
            return S_OK;
        }
        // After the owner has ended the host may still query its item; it then gets a plain
        // refusal and a null pointer.
        if (owner == nullptr) {
            *out = nullptr;
            return E_NOINTERFACE;
        }
        return owner->getInterface(iid, nullptr, nullptr, out);
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
    // Nothing is deleted at zero: the object is a member of the fixture, and the count is just
    // kept.
    ULONG STDMETHODCALLTYPE Release() override { return --references; }
    ULONG references = 0;
    // Cleared when the owner ends before the host lets go of its item.
    ResTreeOwnerBase* owner;
};

// A failed request marks the test as failed but still returns the pointer, perhaps empty. Tests
// that go on to use it check it first where that matters.
template <class I>
CqxComPtr<I> Ask(ResTreeOwnerBase& owner, CzrProvider* provider = nullptr, IovProjectItem* item = nullptr) {
    CqxComPtr<I> out;
    EXPECT_EQ(S_OK, owner.getInterface(__uuidof(I), provider, item, reinterpret_cast<void**>(out.Receive())));
    return out;
}

TEST(ResTreeOwner, MakesTheRootOnceAndAnswersOnlyTheTreeInterfaces) {
    FixtureOwner owner;
    EXPECT_EQ(nullptr, owner.getRoot());
    // The pointer starts out non-null, so that the null expected below proves that a refusal
    // clears the output.
    void* out = &owner;
    EXPECT_EQ(E_NOINTERFACE, owner.getInterface(__uuidof(IzrItemUI), nullptr, nullptr, &out));
    EXPECT_EQ(nullptr, out);
    EXPECT_EQ(E_POINTER, owner.getInterface(__uuidof(IovhwResourceTreeNode), nullptr, nullptr, nullptr));
    // Neither an unsupported interface nor a missing output pointer may create the root as a side
    // effect.
    EXPECT_EQ(0, owner.rootsCreated);

    CqxComPtr<IovhwResourceTreeNode> node = Ask<IovhwResourceTreeNode>(owner);
    CqxComPtr<IovhwResourceTreeNode3> node3 = Ask<IovhwResourceTreeNode3>(owner);
    CqxComPtr<IovEIOGResourceTree> tree = Ask<IovEIOGResourceTree>(owner);
    CqxComPtr<IovEIOGResourceTree2> tree2 = Ask<IovEIOGResourceTree2>(owner);
    // Four requests, for two node and two tree interfaces, share the root that the first of them
    // made.
    EXPECT_EQ(1, owner.rootsCreated);
    ASSERT_NE(nullptr, owner.getRoot());
    // The newer interface is converted to the older one before the comparison, so that two
    // pointers of the same type are compared.
    EXPECT_EQ(static_cast<IovhwResourceTreeNode*>(node3.Get()), node.Get()) << "one root adapter";
    EXPECT_EQ(static_cast<IovEIOGResourceTree*>(tree2.Get()), tree.Get()) << "one tree object";
}

TEST(ResTreeOwner, RootFailuresAreAnsweredAndARootThatWasMadeStays) {
    FixtureOwner refused;
    refused.createRootResult = E_ACCESSDENIED;
    void* out = nullptr;
    EXPECT_EQ(E_ACCESSDENIED, refused.getInterface(__uuidof(IovhwResourceTreeNode), nullptr, nullptr, &out));
    EXPECT_EQ(E_ACCESSDENIED, refused.getInterface(__uuidof(IovEIOGResourceTree), nullptr, nullptr, &out));
    // The counter counts attempts: a failed creation is not remembered, so the request for the
    // tree object tries once more.
    EXPECT_EQ(2, refused.rootsCreated) << "a failed root is tried again";
    EXPECT_EQ(nullptr, refused.getRoot());

    FixtureOwner unprepared;
    // This failure comes after the root has been created. The request is answered with the error,
    // yet the root is kept, unlike in the case above.
    unprepared.onRootCreatedResult = E_UNEXPECTED;
    EXPECT_EQ(E_UNEXPECTED, unprepared.getInterface(__uuidof(IovhwResourceTreeNode), nullptr, nullptr, &out));
    EXPECT_NE(nullptr, unprepared.getRoot());

    FixtureOwner missing(L"absent.xml");
    EXPECT_EQ(E_FAIL, missing.getInterface(__uuidof(IovhwResourceTreeNode), nullptr, nullptr, &out));
    EXPECT_EQ(nullptr, out);
}

// A project with a connected provider: the chassis item's object is the owner's, its children
// are bound to resources.
//
//   Chassis (owner)
//     Gain module -> "Mod1"
//     Second -> "mod1" (the first item of a resource names it)
//     Unbound (no item object)
//       Deep -> "Mod2"
class ResTreeHostTest : public qx::test::TaskMemCheckedTest {
protected:
    static void SetUpTestSuite() { FillProcessTextCaches(); }

    void SetUp() override {
        project_ = HostProject::Create();
        CQXComObject<TestProvider>* provider = nullptr;
        ASSERT_EQ(S_OK, CQXComObject<TestProvider>::CreateInstanceAddRef(&provider));
        // CreateInstanceAddRef already counted one reference; Attach takes that one over without
        // adding another.
        provider_.Attach(provider);
        ASSERT_EQ(S_OK, project_->ConnectProvider(static_cast<IzrProvider*>(provider)));
        chassis_ = project_->Root()->AddChild(kChassisType, L"Chassis");
        // The chassis item gets the object that answers through the owner, so whoever holds the
        // item can reach the tree from it.
        ASSERT_EQ(S_OK, chassis_->SetItemObject(&chassisObject_));
        Bind(chassis_->AddChild(kModuleItemType, L"Gain module").Get(), L"Mod1");
        Bind(chassis_->AddChild(kModuleItemType, L"Second").Get(), L"mod1");
        HostComPtr<HostProjectItem> unbound = chassis_->AddChild(kModuleItemType, L"Unbound");
        // The bound item sits below one without an object, so a search for aliases has to go down
        // past items that name no resource.
        Bind(unbound->AddChild(kModuleItemType, L"Deep").Get(), L"Mod2");
        // This first request makes the tree object and gives it the provider and project item that
        // it needs to find aliases. Later requests get the same object.
        tree_ = Ask<IovEIOGResourceTree2>(*owner_, provider_.Get(), chassis_.Get());
        ASSERT_TRUE(tree_);
    }

    void TearDown() override {
        tree_.Reset();
        owner_.reset();
        // The project still holds the chassis item, and with it this object. With the pointer
        // cleared, a query made while the project closes is refused and does not reach the deleted
        // owner.
        chassisObject_.owner = nullptr;
        chassis_.Reset();
        project_->Close();
        project_.Reset();
        provider_.Reset();
        // The count makes sense only after project, items and provider have been let go. The base
        // class comes last for the same reason: its check should find nothing still held by the
        // fixture.
        EXPECT_EQ(0, HostLiveObjectCount()) << "kit objects left behind";
        TaskMemCheckedTest::TearDown();
    }

    // The item object is created with one reference, and SetItemObject leaves the project item
    // with its own. The Release at the end gives up the first, so the object lives as long as the
    // project item holds it.
    static void Bind(HostProjectItem* item, const wchar_t* resource) {
        CQXComObject<ResourceItemObject>* object = nullptr;
        ASSERT_EQ(S_OK, CQXComObject<ResourceItemObject>::CreateInstanceAddRef(&object));
        object->resource = resource;
        // The object has two interface bases, and the cast picks the one that stands for it.
        EXPECT_EQ(S_OK, item->SetItemObject(static_cast<IzrItemUI*>(object)));
        object->Release();
    }

    // The three listing methods share one signature, so a member pointer chooses between them. The
    // holder frees the array and its strings after they have been copied out. The expected result
    // can be S_FALSE, which comes with an empty list.
    std::vector<std::wstring> List(HRESULT (STDMETHODCALLTYPE IovEIOGResourceTree::*method)(LPCWSTR, LPCWSTR, ULONG*,
                                                                                            BSTR**),
                                   const wchar_t* base, const wchar_t* options, HRESULT expected = S_OK) {
        UniqueBstrArray items;
        EXPECT_EQ(expected, (tree_.Get()->*method)(base, options, items.CountAddress(), items.Receive()))
            << base << " " << options;
        return Texts(items);
    }

    // Builds the text of one row with its three columns. An empty alias or display name still has
    // its element, so the count stays 3. Nothing is escaped, so the arguments must be free of
    // markup characters.
    static std::wstring Cluster(const wchar_t* resource, const wchar_t* alias, const wchar_t* display) {
        return std::wstring(L"<Cluster><Name></Name><NumElts>3</NumElts><String><Name>resource</Name><Val>") +
               resource + L"</Val></String><String><Name>alias</Name><Val>" + alias +
               L"</Val></String><String><Name>display name</Name><Val>" + display + L"</Val></String></Cluster>";
    }

    static std::wstring Value(const wchar_t* name, const wchar_t* value) {
        return std::wstring(L"<Cluster><Name></Name><NumElts>2</NumElts><String><Name>name</Name><Val>") + name +
               L"</Val></String><String><Name>value</Name><Val>" + value + L"</Val></String></Cluster>";
    }

    HostComPtr<HostProject> project_;
    CqxComPtr<CQXComObject<TestProvider>> provider_;
    HostComPtr<HostProjectItem> chassis_;
    std::unique_ptr<FixtureOwner> owner_ = std::make_unique<FixtureOwner>();
    // Takes its pointer from owner_, which must therefore be declared above it.
    OwnerItemObject chassisObject_{owner_.get()};
    CqxComPtr<IovEIOGResourceTree2> tree_;
};

TEST_F(ResTreeHostTest, TheOwnerAdapterHandsOutTheItemsRoot) {
    CqxComPtr<IovhwResourceTreeOwner> adapter = Ask<IovhwResourceTreeOwner>(*owner_, provider_.Get(), chassis_.Get());
    ASSERT_TRUE(adapter);
    EXPECT_EQ(E_POINTER, adapter->GetRoot(nullptr));
    CqxComPtr<IovhwResourceTreeNode> root;
    ASSERT_EQ(S_OK, adapter->GetRoot(root.Receive()));
    CqxComPtr<IovhwResourceTreeNode> direct = Ask<IovhwResourceTreeNode>(*owner_);
    EXPECT_EQ(direct.Get(), root.Get());
    // The request names neither provider nor item and still gets the first adapter, so those
    // arguments count only when the adapter is made.
    EXPECT_EQ(adapter.Get(), Ask<IovhwResourceTreeOwner>(*owner_).Get()) << "made once";

    // Without a project item the adapter stands for the provider, which owns no tree.
    FixtureOwner alone;
    // A fresh owner is needed here, because the one of the fixture already has an adapter bound to
    // the chassis.
    CqxComPtr<IovhwResourceTreeOwner> forProvider = Ask<IovhwResourceTreeOwner>(alone, provider_.Get(), nullptr);
    ASSERT_TRUE(forProvider);
    EXPECT_EQ(E_NOINTERFACE, forProvider->GetRoot(root.Receive()));
    // The pointer held the root from the first part of the test, so finding it empty shows that
    // nothing old survives the failed call.
    EXPECT_FALSE(root);
}

TEST_F(ResTreeHostTest, ResourceListingsFollowTheirOptions) {
    struct Case {
        const wchar_t* base;
        const wchar_t* options;
        std::vector<std::wstring> items;
    };
    // A null base means the root, as an empty one does, and paths from there begin with "/"; paths
    // below Mod1 do not. Of a prefix just the length counts: "x" and "M" both turn /Mod1 into od1,
    // cutting 1 + 1 characters. With exclusionProperty=Hidden, AI0, AI1 and peer drop out because
    // they carry a value of that name, while DO0 has none and stays.
    const Case cases[] = {
        {L"", L"", {L"Mod1", L"Mod2"}},
        {nullptr, L"includePath=true", {L"/Mod1", L"/Mod2"}},
        // One character of prefix, and the separator that paths bring.
        {L"", L"stripPathPrefix=x", {L"od1", L"od2"}},
        {L"", L"includePath=false, stripPathPrefix=M", {L"od1", L"od2"}},
        {L"Mod1", L"", {L"AI0", L"AI1", L"DO0"}},
        {L"Mod1", L"includePath = TRUE", {L"Mod1/AI0", L"Mod1/AI1", L"Mod1/DO0"}},
        {L"Mod1", L"protocol=Output", {L"DO0"}},
        {L"", L"recurse=true, exclusionProperty=Hidden", {L"Mod1", L"DO0", L"Mod2"}},
        {L"", L"recurse=true, includePath=true, protocol=Module", {L"/Mod1", L"/Mod2"}},
        // Items without exactly one "=" are ignored.
        {L"", L"recurse, includePath=true=yes, =, includePath", {L"Mod1", L"Mod2"}},
        // A cut past the end lists the path as it is.
        {L"Mod1", L"stripPathPrefix=longer than any path", {L"Mod1/AI0", L"Mod1/AI1", L"Mod1/DO0"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.items, List(&IovEIOGResourceTree::ListResources, c.base, c.options)) << c.options;
    }
    // A base that does not exist is not an error: the answer is S_FALSE with an empty list.
    EXPECT_TRUE(List(&IovEIOGResourceTree::ListResources, L"Mod1/Nope", L"", S_FALSE).empty());
}

TEST_F(ResTreeHostTest, ColumnsCarryAliasesOfBoundItemsAndDisplayNames) {
    // Two items are bound to the first module, and the earlier one, Gain module, supplies the
    // alias although the later one spells the resource mod1. The display name comes from the
    // DisplayName value; Mod2 has none and shows its path.
    EXPECT_EQ((std::vector<std::wstring>{Cluster(L"Mod1", L"Gain module", L"/Module One"),
                                         Cluster(L"Mod2", L"Deep", L"/Mod2")}),
              List(&IovEIOGResourceTree::ListResources, L"", L"includeAliases=true, includeDisplayNames=true"));
    // No item is bound to a channel, so the aliases are empty. The display name column is present
    // but blank, as it was not asked for.
    EXPECT_EQ((std::vector<std::wstring>{Cluster(L"AI0", L"", L""), Cluster(L"AI1", L"", L""),
                                         Cluster(L"DO0", L"", L"")}),
              List(&IovEIOGResourceTree::ListResources, L"Mod1", L"includeAliases=true"));
}

TEST_F(ResTreeHostTest, WithoutAProjectItemNoAliasIsFound) {
    // A separate owner is used so that its tree object is made without provider and item. The
    // fixture's tree already has both.
    FixtureOwner alone;
    CqxComPtr<IovEIOGResourceTree> tree = Ask<IovEIOGResourceTree>(alone);
    UniqueBstrArray items;
    ASSERT_EQ(S_OK, tree->ListResources(L"", L"includeAliases=true", items.CountAddress(), items.Receive()));
    // Lacking a project does not fail the listing. The rows keep their three columns, with the
    // alias left blank.
    EXPECT_EQ((std::vector<std::wstring>{Cluster(L"Mod1", L"", L""), Cluster(L"Mod2", L"", L"")}), Texts(items));
}

TEST_F(ResTreeHostTest, ValueNamesValuesAndSingleValues) {
    // The module lists its values in the order it keeps them, which is not alphabetical: Slot
    // comes before Label.
    EXPECT_EQ((std::vector<std::wstring>{L"DisplayName", L"Slot", L"Label"}),
              List(&IovEIOGResourceTree::ListValueNames, L"Mod1", L""));
    EXPECT_EQ((std::vector<std::wstring>{L"Mod1/DisplayName", L"Mod1/Slot", L"Mod1/Label"}),
              List(&IovEIOGResourceTree::ListValueNames, L"Mod1", L"includePath=true"));
    // Channels keep their members by name.
    EXPECT_EQ((std::vector<std::wstring>{L"AI0/Hidden", L"AI0/Kind"}),
              List(&IovEIOGResourceTree::ListValueNames, L"Mod1/AI0", L"stripPathPrefix=Mod1"));
    EXPECT_EQ((std::vector<std::wstring>{Value(L"Hidden", L"true"), Value(L"Kind", L"analog")}),
              List(&IovEIOGResourceTree::ListValues, L"Mod1/AI0", L""));
    // The recursion goes depth first and lists a node's own values before those of its children:
    // Serial of the root, then Mod1, then AI0, AI1 and DO0, and Mod2 after that whole branch.
    EXPECT_EQ((std::vector<std::wstring>{L"/Serial", L"/Mod1/DisplayName", L"/Mod1/Slot", L"/Mod1/Label",
                                         L"/Mod1/AI0/Hidden", L"/Mod1/AI0/Kind", L"/Mod1/AI1/Hidden",
                                         L"/Mod1/AI1/Kind", L"/Mod1/DO0/Kind", L"/Mod1/DO0/Protocols",
                                         L"/Mod2/Slot", L"/Mod2/peer/Hidden", L"/Mod2/peer/Kind"}),
              List(&IovEIOGResourceTree::ListValueNames, L"", L"recurse=true, includePath=true"));
    // A node that is not of the protocol lists nothing of its own.
    EXPECT_TRUE(List(&IovEIOGResourceTree::ListValueNames, L"Mod1", L"protocol=Output").empty());
    EXPECT_TRUE(List(&IovEIOGResourceTree::ListValues, L"Nope", L"", S_FALSE).empty());

    struct Case {
        const wchar_t* path;
        HRESULT result;
        const wchar_t* value;
    };
    // A leading slash makes no difference. A path that ends at a node, at a missing name or at the
    // root has no value to give and answers S_FALSE with a null string, not a failure.
    const Case cases[] = {
        {L"Serial", S_OK, L"7-0042"},         {L"Mod1/Slot", S_OK, L"1"},
        {L"/Mod1/AI0/Kind", S_OK, L"analog"}, {L"Mod2/peer/Kind", S_OK, L"analog"},
        {L"Mod1", S_FALSE, L"<null>"},        {L"Mod1/Absent", S_FALSE, L"<null>"},
        {L"", S_FALSE, L"<null>"},
    };
    for (const Case& c : cases) {
        CqxBSTR value;
        EXPECT_EQ(c.result, tree_->GetValue(c.path, nullptr, value.Receive())) << c.path;
        EXPECT_EQ(c.value, TextOf(value)) << c.path;
    }

    const LPCWSTR valueNames[] = {L"Kind"};
    CqxBSTR xml;
    // The arguments after the path go in pairs of count and array: the first pair is empty, the
    // second holds the one name Kind. The channels of Mod1 must not appear in the text, although
    // they have a Kind.
    EXPECT_EQ(S_OK, tree_->GetSelectedXmlAt(L"Mod1", 0, nullptr, 1, valueNames, xml.Receive()));
    EXPECT_EQ(std::wstring::npos, TextOf(xml).find(L"AI0"));
    EXPECT_EQ(S_FALSE, tree_->GetSelectedXmlAt(L"Mod1/Nope", 0, nullptr, 0, nullptr, xml.Receive()));
}

TEST_F(ResTreeHostTest, ReservationsForItemsNameTheirOwnersThroughTheProject) {
    CqxComPtr<IovhwResourceTreeNode5> channel = Find(owner_->Root().Get(), L"Mod1/AI0");
    IovProjectItem* item = chassis_.Get();
    ULONG result = 0;
    EXPECT_EQ(S_OK, channel->ReserveForItem(item, 2, &result));
    // The reservation is expected to write its result, which began as zero.
    EXPECT_NE(0u, result);
    ULONG mode = 0;
    EXPECT_EQ(S_OK, channel->GetReservationModeForItem(item, &mode));
    // The mode read back is the 2 that was passed to ReserveForItem.
    EXPECT_EQ(2u, mode);
    // Without an item the channel still answers that it is reserved, and the mode output may be
    // left out.
    EXPECT_EQ(S_OK, channel->GetReservationModeForItem(nullptr, nullptr));
    // An owner that names no item of the project is in neither list.
    EXPECT_EQ(S_OK, channel->Reserve(L"{00000000-0000-0000-0000-0000000000AB}", 1, nullptr));

    InterfaceArrayHolder<IovProjectItem> items;
    UniqueBstrArray texts;
    // The channel now has two owners. The project turns the first back into its item; the second
    // matches no item and is left out of both arrays, hence counts of 1 and 0.
    ASSERT_EQ(S_OK, channel->GetReservationOwners(static_cast<IovProject*>(project_.Get()), items.CountAddress(),
                                                  items.Receive(), texts.CountAddress(), texts.Receive(), FALSE));
    ASSERT_EQ(1u, items.Count());
    EXPECT_EQ(item, items[0]);
    EXPECT_EQ(0u, texts.Count());

    EXPECT_EQ(S_OK, channel->UnreserveForItem(item));
    // S_FALSE here means that this item holds no reservation, although the channel still has the
    // other owner.
    EXPECT_EQ(S_FALSE, channel->GetReservationModeForItem(item, &mode));
    CqxComPtr<IovhwResourceTreeNode5> module = Find(owner_->Root().Get(), L"Mod1");
    // The call is made on the module but reserves nodes of the given type below it. Mod1/DO0 is
    // such a node, as the next query shows, and the matching call frees it again.
    EXPECT_EQ(S_OK, module->ReserveNodesOfTypeForItem(item, 1, L"Output"));
    EXPECT_EQ(S_OK, Find(owner_->Root().Get(), L"Mod1/DO0")->GetReservationModeForItem(item, nullptr));
    EXPECT_EQ(S_OK, module->UnreserveNodesOfTypeForItem(item, L"Output"));
    EXPECT_EQ(S_FALSE, Find(owner_->Root().Get(), L"Mod1/DO0")->GetReservationModeForItem(item, nullptr));
}

// The two output pointers of a listing are checked separately: each call below leaves out one
// output and passes valid values for the rest, so that the refusal can come from nothing else.
TEST_F(ResTreeHostTest, NullOutputsAnswerPointerFailures) {
    ULONG count = 0;
    BSTR* items = nullptr;
    EXPECT_EQ(E_POINTER, tree_->ListResources(L"", L"", nullptr, &items));
    EXPECT_EQ(E_POINTER, tree_->ListResources(L"", L"", &count, nullptr));
    EXPECT_EQ(E_POINTER, tree_->ListValueNames(L"", L"", nullptr, &items));
    EXPECT_EQ(E_POINTER, tree_->ListValues(L"", L"", &count, nullptr));
    EXPECT_EQ(E_POINTER, tree_->GetValue(L"Serial", nullptr, nullptr));
    EXPECT_EQ(E_POINTER, tree_->GetSelectedXmlAt(L"", 0, nullptr, 0, nullptr, nullptr));
}

TEST_F(ResTreeHostTest, AListingWithoutMemoryHandsOutNothing) {
    // The tree and its first listing exist before the refusals begin.
    List(&IovEIOGResourceTree::ListResources, L"", L"includeAliases=true");
    const auto listing = [&](const wchar_t* base, const wchar_t* options, bool values) {
        // The returned function outlives the call that made it, so base, options and values are
        // captured by copy. A reference to them would be dead by the time the refusal loop runs
        // it.
        return [&, base, options, values] {
            ULONG count = 7;
            // Both outputs start with wrong values, a count of 7 and a non-null address, so that a
            // failed listing passes only if it resets them to 0 and null. The address is never
            // read as an array.
            BSTR* items = reinterpret_cast<BSTR*>(&count);
            const HRESULT result = values ? tree_->ListValues(base, options, &count, &items)
                                          : tree_->ListResources(base, options, &count, &items);
            UniqueBstrArray held;
            // The holder takes over whatever was handed out, so the round that succeeds leaves no
            // memory behind.
            held.Reset(items, count);
            if (FAILED(result)) {
                EXPECT_EQ(0u, count);
                EXPECT_EQ(nullptr, items);
            }
            return result;
        };
    };
    // The first run covers rows with aliases and display names, the second a recursive listing of
    // values. A count above zero shows that allocations really were refused in both.
    EXPECT_LT(0u, qx::test::ExpectEveryRefusalAnswers(qx::test::TaskAllocatorRefusals(*spy_), E_OUTOFMEMORY,
                                                      listing(L"", L"includeAliases=true,includeDisplayNames=true",
                                                              false)));
    EXPECT_LT(0u, qx::test::ExpectEveryRefusalAnswers(qx::test::TaskAllocatorRefusals(*spy_), E_OUTOFMEMORY,
                                                      listing(L"", L"recurse=true,includePath=true", true)));
}

} // namespace
} // namespace ovhw::test
