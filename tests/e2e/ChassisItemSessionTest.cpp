// The chassis slave item as the host sees it through the loaded module: its observer on the
// Modrix module items and the exact removal of it, its resource tree through every host
// interface, the module container, its menu, commands and offers, and the drops it takes.

#include "HostItemCommands.h"
#include "HostProject.h"
#include "HostProjectItem.h"
#include "HostResourceTree.h"
#include "HostServicesObject.h"
#include "HostSession.h"
#include "host/Chassis.h"
#include "host/EIOGResourceTree.h"
#include "host/ItemObject.h"
#include "host/ItemUI.h"
#include "host/ProviderFramework.h"
#include "host/ResourceTreeOwner.h"

#include "E2eSupport.h"

#include <gtest/gtest.h>

#include <objbase.h>

#include <map>
#include <string>
#include <vector>

namespace {

const GUID kModrixModuleType = {0x305F45FE, 0xA073, 0x4761, {0x80, 0xF9, 0xBA, 0xED, 0x2D, 0x98, 0xEA, 0xBE}};
const GUID kFolderType = {0x4C1D2B9E, 0x77A0, 0x4E8B, {0x8F, 0x11, 0x0A, 0x6B, 0x3C, 0x5D, 0x7E, 0x91}};
const GUID kRevertToScanCommand = {0x9CF44FAE, 0x99F8, 0x4082, {0x95, 0x4A, 0xEF, 0x9C, 0x9A, 0xC5, 0x19, 0x17}};
const GUID kOnlineStateCommand = {0x7E71E78E, 0x8209, 0x4B82, {0x9A, 0x0C, 0x32, 0x25, 0x5E, 0x9F, 0xE4, 0x32}};

// A null string gets a text of its own, so that a case can tell "no string given" from an empty
// string.
std::wstring TextOf(BSTR text) {
    return text != nullptr ? std::wstring(text, ::SysStringLen(text)) : L"<null>";
}

// A system string that frees itself.
struct Bstr {
    // Filled through its address by one call. A second call on the same object would lose the
    // first string without freeing it.
    BSTR text = nullptr;
    ~Bstr() { ::SysFreeString(text); }
    std::wstring Get() const { return TextOf(text); }
};

// A task-allocator list of system strings, freed whole.
struct TextList {
    ULONG count = 0;
    BSTR* items = nullptr;
    ~TextList() {
        // The pointer is tested along with the count, so a list that was never filled is freed
        // without touching any element.
        for (ULONG index = 0; items != nullptr && index < count; ++index) {
            ::SysFreeString(items[index]);
        }
        ::CoTaskMemFree(items);
    }
    // Copies the texts, so the result stays valid after the list is freed.
    std::vector<std::wstring> Get() const {
        std::vector<std::wstring> texts;
        for (ULONG index = 0; index < count; ++index) {
            texts.push_back(TextOf(items[index]));
        }
        return texts;
    }
};

// chassis.xml through the module copy that has the chassis' resource description: a chassis
// under a master with the Modrix modules "Analog In" (slot 1) and "Digital Out" (slot 10), an
// FPGA target holding "FPGA Module", and the host's "Pending Module".
class ChassisItemSessionTest : public testing::Test {
protected:
    // The module is loaded before the project is opened, since the chassis item gets its object
    // from it. If an ASSERT fails here the test body is skipped, but TearDown still runs and
    // closes the session.
    void SetUp() override {
        std::wstring error;
        ASSERT_EQ(S_OK, session_.LoadModule(ChassisModule(), error)) << std::string(error.begin(), error.end());
        ASSERT_EQ(S_OK, session_.OpenProject(e2e::DataFile(L"chassis.xml"), error))
            << std::string(error.begin(), error.end());
        // Checked here so that a chassis without its object stops the test before any interface is
        // queried on it.
        ASSERT_NE(nullptr, Chassis().ItemObject());
        ASSERT_NE(nullptr, Chassis().Bag()->Find(L"_logicItemPtr"));
    }
    // This is the leak check of every test in the fixture: the locals of the test body are gone by
    // now, so after closing no host object may be left. It also runs after a test that has closed
    // the session itself, so Close has to bear a second call.
    void TearDown() override {
        session_.Close();
        EXPECT_EQ(0, HostLiveObjectCount());
    }

    static std::wstring ChassisModule() {
        std::wstring module = e2e::BusModule();
        // Swaps the ten characters of "bus-module" for the other name and keeps the rest of the
        // path. The path has to contain them: otherwise find gives npos and replace throws
        // std::out_of_range.
        return module.replace(module.find(L"bus-module"), 10, L"chassis-module");
    }

    // The items are found by their position in chassis.xml, so a change to the order of items in
    // that file needs a change here. A missing child makes at() throw, which fails the test
    // instead of reading a wrong item.
    HostProjectItem& Master() const { return *session_.Project()->Root()->Children().at(0)->Children().at(0).Get(); }
    HostProjectItem& Chassis() const { return *Master().Children().at(0).Get(); }
    HostProjectItem& AnalogIn() const { return *Chassis().Children().at(0).Get(); }
    HostProjectItem& Relay() const { return *Chassis().Children().at(1).Get(); }
    // The FPGA target is the fourth child of the chassis; the third has no accessor.
    HostProjectItem& Fpga() const { return *Chassis().Children().at(3).Get(); }
    HostProjectItem& FpgaModule() const { return *Fpga().Children().at(0).Get(); }
    HostProjectItem& Pending() const { return *Chassis().Children().at(4).Get(); }

    template <class I>
    static HostComPtr<I> Query(HostProjectItem& item) {
        HostComPtr<I> part;
        // ASSERT cannot stand in a function that returns a value, so a failed query is reported
        // and an empty pointer returned. A test that goes on to use the result has to expect
        // success.
        EXPECT_EQ(S_OK, static_cast<IovProjectItem*>(&item)->QueryInterface(
                            __uuidof(I), reinterpret_cast<void**>(part.Receive())));
        return part;
    }
    // The pointers lead into the project's own list of registrations, so they are to be used
    // before an observer is added or removed.
    std::vector<const HostItemObservers::Registration*> RegistrationsOn(const HostProjectItem& item) const {
        std::vector<const HostItemObservers::Registration*> found;
        for (const auto& registration : session_.Project()->Observers().Registrations()) {
            if (::IsEqualGUID(registration.itemId, item.Id())) {
                found.push_back(&registration);
            }
        }
        return found;
    }

    HostSession session_;
};

// Counts the rounds it hears; it stands for another component's observer beside the chassis.
class CountingObserver : public IovProjectItemObserver {
public:
    // Hands out a counted reference, unlike DraggedItem below, because the test checks at its end
    // that the host has given every reference back.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        *out = IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, __uuidof(IovProjectItemObserver)) ? this : nullptr;
        if (*out == nullptr) {
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
    // Reaching zero deletes nothing: the object lives on the test's stack, and the count is only
    // there to be read.
    ULONG STDMETHODCALLTYPE Release() override { return --references; }
    HRESULT STDMETHODCALLTYPE OnNotify(ULONG, IovProjectItem**, ULONG, IovProjectItem**, ULONG,
                                       IovProjectItemChange**) override {
        // Counts calls, whatever number of items one call reports.
        ++rounds;
        return S_OK;
    }
    ULONG references = 0;
    int rounds = 0;
};

TEST_F(ChassisItemSessionTest, TheChassisWatchesItsModrixModulesAndItsRemovalTakesBackExactlyItsRegistration) {
    // Read before anything is added or removed, while the pointers are still valid.
    const auto registrations = RegistrationsOn(Chassis());
    ASSERT_EQ(1u, registrations.size());
    EXPECT_EQ(std::vector<GUID>{kModrixModuleType}, registrations[0]->types);

    // Another component's registration for the same items, on the master.
    CountingObserver other;
    // The cookie identifies this registration later, both in the list of those left and for its
    // removal.
    ULONG otherCookie = 0;
    ASSERT_EQ(S_OK, Master().AdviseObserver(&other, 1, &kModrixModuleType, &otherCookie));
    HostItemObservers& observers = session_.Project()->Observers();
    // Opening the project may already have sent notifications, so the test compares with the count
    // before the change.
    const ULONG sentBefore = observers.SentCount(0);
    Chassis().AddChild(kModrixModuleType, L"Late Module");
    EXPECT_EQ(sentBefore + 3, observers.SentCount(0))
        << "the chassis, the other observer and the new item's own shadow hear of it";
    // From here on the positions of the chassis' children have shifted, so AnalogIn() no longer
    // names the same item and is not used again.
    ASSERT_EQ(S_OK, Chassis().RemoveChild(&AnalogIn(), 0));
    // One round for the added "Late Module" and one for the removed "Analog In". The observer sits
    // on the master and hears of both, although the items lie one level deeper.
    EXPECT_EQ(2, other.rounds);

    ASSERT_EQ(S_OK, Master().RemoveChild(&Chassis(), 0));
    // Removing the chassis only detaches it. Its objects are let go here, and only then can the
    // list show which registrations they have taken back.
    session_.Project()->ReleaseDetachedObjects();
    const auto& left = observers.Registrations();
    // The target's shadow watches its own target item, which stays.
    ASSERT_EQ(2u, left.size()) << "the chassis' and its modules' registrations are gone, the others stay";
    // The master's parent is the target, whose registration comes first because it is older than
    // the one made in this test.
    EXPECT_EQ(Master().Parent(), left[0].item);
    EXPECT_EQ(otherCookie, left[1].cookie);
    // Has to happen before the test ends: the observer is a local, and the project, closed only in
    // TearDown, would otherwise keep a pointer to a destroyed object.
    EXPECT_EQ(S_OK, Master().UnadviseObserver(otherCookie));
    EXPECT_EQ(0u, other.references);
}

TEST_F(ChassisItemSessionTest, ClosingTheProjectLeavesTheRegistrationToTheHost) {
    ASSERT_EQ(1u, RegistrationsOn(Chassis()).size());
    // Closes with the chassis still registered, without removing the item first as the test above
    // does.
    session_.Close();
    // TearDown's count of live host objects shows that nothing holds the chassis any more.
}

TEST_F(ChassisItemSessionTest, TheResourceTreeIsReachableThroughEveryHostInterface) {
    // Nothing has asked for the tree yet, so no module has been asked for its resources: the tree
    // is built on first use, not when the project opens.
    EXPECT_EQ(0u, AnalogIn().ResourceRequests());
    HostComPtr<IovhwResourceTreeNode> root;
    ASSERT_EQ(S_OK, GetResourceTreeRoot(static_cast<IovProjectItem*>(&Chassis()), root.Receive()));
    Bstr name;
    Bstr type;
    ASSERT_EQ(S_OK, root->GetName(&name.text));
    ASSERT_EQ(S_OK, root->GetType(&type.text));
    EXPECT_EQ(L"", name.Get());
    EXPECT_EQ(L"ProviderResourceTreeRoot", type.Get());
    // The Modrix module items among the chassis' children were asked once to add their
    // resources; the one below the FPGA target is no child of the chassis.
    EXPECT_EQ(1u, AnalogIn().ResourceRequests());
    EXPECT_EQ(0u, FpgaModule().ResourceRequests());

    HostComPtr<IUnknown> rootIdentity;
    // COM gives one object the same IUnknown pointer on every query, so comparing these pointers
    // tells whether two interfaces belong to one object. Comparing the node pointers themselves
    // would not, as they may differ within one object.
    ASSERT_EQ(S_OK, root->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(rootIdentity.Receive())));
    const IID nodeInterfaces[] = {__uuidof(IovhwResourceTreeNode), __uuidof(IovhwResourceTreeNode2),
                                  __uuidof(IovhwResourceTreeNode3), __uuidof(IovhwResourceTreeNode4),
                                  __uuidof(IovhwResourceTreeNode5)};
    for (const IID& iid : nodeInterfaces) {
        HostComPtr<IUnknown> node;
        // The query goes to the chassis item, but the node that comes back has the identity of the
        // root.
        ASSERT_EQ(S_OK, static_cast<IovProjectItem*>(&Chassis())->QueryInterface(
                            iid, reinterpret_cast<void**>(node.Receive())));
        HostComPtr<IUnknown> identity;
        ASSERT_EQ(S_OK, node->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(identity.Receive())));
        EXPECT_EQ(rootIdentity.Get(), identity.Get()) << "every node interface is the root's";
    }
    HostComPtr<IovEIOGResourceTree> first = Query<IovEIOGResourceTree>(Chassis());
    HostComPtr<IovEIOGResourceTree2> second = Query<IovEIOGResourceTree2>(Chassis());
    ASSERT_TRUE(first && second);
    TextList top;
    // An empty base path lists the top level, and empty options give bare names.
    ASSERT_EQ(S_OK, first->ListResources(L"", L"", &top.count, &top.items));
    EXPECT_EQ((std::vector<std::wstring>{L"FPGA", L"Modules", L"Prototypes"}), top.Get());
    EXPECT_EQ(1u, AnalogIn().ResourceRequests()) << "the tree is built once";

    // The tree as ovhost restree reads it: the link back to the root ends at the root.
    HostResourceNode tree;
    // Reads the whole tree into plain nodes, which the checks below can index.
    ASSERT_EQ(S_OK, ReadResourceTree(root.Get(), tree));
    // The second entry of the top level listed above is "Modules", and its second child is Mod2.
    // The second child of Mod2 is the link to the root, marked as repeated and carrying the root's
    // type.
    const HostResourceNode& mod2 = tree.children.at(1).children.at(1);
    EXPECT_EQ(L"Mod2", mod2.name);
    EXPECT_EQ(L"Module", mod2.type);
    ASSERT_EQ(2u, mod2.children.size());
    EXPECT_TRUE(mod2.children[1].repeated);
    EXPECT_EQ(L"ProviderResourceTreeRoot", mod2.children[1].type);
}

// Each row is a base path, the options and the full expected list. With includePath=true the names
// start at the root, while stripPathPrefix=Modules gives "Mod2/Channels/ch0" for the base
// "Modules/Mod2/Channels". With includeAliases and includeDisplayNames an entry is no longer a
// name but an XML cluster of resource, alias and display name.
TEST_F(ChassisItemSessionTest, ValuesAndListsBelowAPath) {
    HostComPtr<IovEIOGResourceTree2> tree = Query<IovEIOGResourceTree2>(Chassis());
    const struct {
        const wchar_t* base;
        const wchar_t* options;
        std::vector<std::wstring> expected;
    } lists[] = {
        {L"Modules", L"", {L"Mod1", L"Mod2", L"Mod3", L"Mod4"}},
        {L"Modules", L"includePath=true", {L"Modules/Mod1", L"Modules/Mod2", L"Modules/Mod3", L"Modules/Mod4"}},
        {L"Modules/Mod2/Channels", L"stripPathPrefix=Modules", {L"Mod2/Channels/ch0", L"Mod2/Channels/ch1",
                                                                 L"Mod2/Channels/ch2", L"Mod2/Channels/ch3"}},
        // Through the link "firstSlot" to the first slot; the deferred clocks are there on first need.
        {L"FPGA", L"includePath=true", {L"FPGA/Clocks", L"FPGA/firstSlot"}},
        {L"FPGA/Clocks", L"", {L"Base", L"Derived"}},
        {L"Modules/Mod3/Channels",
         L"includeAliases=true, includeDisplayNames=true",
         {L"<Cluster><Name></Name><NumElts>3</NumElts><String><Name>resource</Name><Val>ch0</Val></String>"
          L"<String><Name>alias</Name><Val></Val></String><String><Name>display name</Name>"
          L"<Val>/Modules/Slot 3/Channels/Channel 0</Val></String></Cluster>",
          L"<Cluster><Name></Name><NumElts>3</NumElts><String><Name>resource</Name><Val>ch1</Val></String>"
          L"<String><Name>alias</Name><Val></Val></String><String><Name>display name</Name>"
          L"<Val>/Modules/Slot 3/Channels/Channel 1</Val></String></Cluster>",
          L"<Cluster><Name></Name><NumElts>3</NumElts><String><Name>resource</Name><Val>ch2</Val></String>"
          L"<String><Name>alias</Name><Val></Val></String><String><Name>display name</Name>"
          L"<Val>/Modules/Slot 3/Channels/Channel 2</Val></String></Cluster>",
          L"<Cluster><Name></Name><NumElts>3</NumElts><String><Name>resource</Name><Val>ch3</Val></String>"
          L"<String><Name>alias</Name><Val></Val></String><String><Name>display name</Name>"
          L"<Val>/Modules/Slot 3/Channels/Channel 3</Val></String></Cluster>"}},
    };
    for (const auto& c : lists) {
        TextList list;
        // Declared inside the loop, the list is freed after each row; EXPECT lets the remaining
        // rows run after a failure.
        EXPECT_EQ(S_OK, tree->ListResources(c.base, c.options, &list.count, &list.items)) << c.base << c.options;
        EXPECT_EQ(c.expected, list.Get()) << c.base << " " << c.options;
    }
    TextList values;
    // Each value comes as one string that holds a cluster of two elements, its name and its
    // content. Links and child nodes such as Clocks are not among them.
    ASSERT_EQ(S_OK, tree->ListValues(L"FPGA", L"", &values.count, &values.items));
    EXPECT_EQ((std::vector<std::wstring>{
                  L"<Cluster><Name></Name><NumElts>2</NumElts><String><Name>name</Name><Val>DisplayName</Val>"
                  L"</String><String><Name>value</Name><Val>Chassis FPGA</Val></String></Cluster>",
                  L"<Cluster><Name></Name><NumElts>2</NumElts><String><Name>name</Name><Val>Label</Val>"
                  L"</String><String><Name>value</Name><Val>FPGA Target</Val></String></Cluster>"}),
              values.Get());
    const struct {
        const wchar_t* path;
        HRESULT result;
        const wchar_t* value;
    } reads[] = {
        {L"Model", S_OK, L"7322"},
        {L"Modules/Mod3/Slot", S_OK, L"3"},
        {L"Modules/Mod4/DisplayName", S_OK, L"Slot 4"},
        {L"FPGA/Clocks/Derived/Frequency", S_OK, L"80 MHz"},
        {L"Nowhere/Value", S_FALSE, L"<null>"},
    };
    for (const auto& r : reads) {
        Bstr value;
        // A path that leads nowhere is no failure: the answer is S_FALSE and the string stays
        // null, which TextOf shows as "<null>". A caller that tests with SUCCEEDED alone would go
        // on with a null string.
        EXPECT_EQ(r.result, tree->GetValue(r.path, L"", &value.text)) << r.path;
        EXPECT_EQ(r.value, value.Get()) << r.path;
    }
}

TEST_F(ChassisItemSessionTest, TheModuleContainerNamesTheChassisAndListsTheSupportedModules) {
    HostComPtr<IbrevModuleContainer> first = Query<IbrevModuleContainer>(Chassis());
    HostComPtr<IbrevModuleContainer2> container = Query<IbrevModuleContainer2>(Chassis());
    ASSERT_TRUE(first && container);
    Bstr provider;
    ASSERT_EQ(S_OK, first->GetProviderName(&provider.text));
    EXPECT_EQ(L"QX-Paxum for EtherCAT", provider.Get());
    Bstr chassis;
    ASSERT_EQ(S_OK, container->GetChassisName(&chassis.text));
    // The text holds backslashes followed by the digit 0, not NUL characters, so it can be
    // compared as a whole.
    EXPECT_EQ(L"QX-ECAT\\0\\0", chassis.Get());
    EXPECT_EQ(E_POINTER, container->GetChassisName(nullptr));

    ULONG count = 0;
    ULONG* vendors = nullptr;
    ULONG* products = nullptr;
    // The two arrays run in parallel: vendors[i] and products[i] describe one module. Both come
    // from the task allocator and are freed by the caller.
    ASSERT_EQ(S_OK, container->GetSupportedModules(&count, &vendors, &products));
    ASSERT_EQ(67u, count);
    EXPECT_EQ(9201u, products[0]);
    // The last of the 67 entries; together with the first it pins both ends of the list.
    EXPECT_EQ(9910u, products[66]);
    for (ULONG index = 0; index < count; ++index) {
        EXPECT_EQ(0x1C47u, vendors[index]);
    }
    ::CoTaskMemFree(vendors);
    ::CoTaskMemFree(products);
    EXPECT_EQ(E_POINTER, container->GetSupportedModules(&count, nullptr, &products));

    // A module that is not placed yet takes the name of the host's item for it.
    ULONG bytes = 0;
    BYTE* text = nullptr;
    // The vendor is given in hexadecimal here but written in decimal in the description: 0x1C47 is
    // 7239.
    ASSERT_EQ(S_OK, container->GetModuleDescription(254, 0x1C47, 9205, &bytes, &text));
    // Three parts joined by "|": the name of the chassis, the path of the item, and vendor and
    // product. The text is built with the returned byte count, so the check does not depend on a
    // terminating NUL.
    EXPECT_EQ("QX-ECAT\\0\\0|QX-ECAT\\EtherCAT Master\\Chassis\\Pending Module|7239-9205",
              std::string(reinterpret_cast<char*>(text), bytes));
    ::CoTaskMemFree(text);
    EXPECT_EQ(E_POINTER, container->GetModuleDescription(254, 0x1C47, 9205, nullptr, &text));
}

TEST_F(ChassisItemSessionTest, MenuCommandsAndOffers) {
    std::vector<HostMenuRow> rows;
    ASSERT_EQ(S_OK, BuildItemMenu(Chassis(), rows));
    // The rows come in menu order, and the checks below address them by index, so their number is
    // asserted first.
    ASSERT_EQ(4u, rows.size());
    EXPECT_EQ(L"Utilities", rows[0].text);
    EXPECT_EQ(2u, rows[0].kind);
    EXPECT_EQ(L"Revert to Scan mode", rows[1].text);
    EXPECT_EQ(0u, rows[1].kind);
    EXPECT_TRUE(::IsEqualGUID(kRevertToScanCommand, rows[1].command.group));
    // A row belongs to a submenu when its parent is that submenu's own command group: "Revert to
    // Scan mode" lies inside "Utilities".
    EXPECT_TRUE(::IsEqualGUID(rows[0].command.group, rows[1].parent.group));
    EXPECT_EQ(0u, rows[1].position);
    EXPECT_EQ(1u, rows[2].kind);
    EXPECT_EQ(L"Online Device State...", rows[3].text);
    EXPECT_TRUE(::IsEqualGUID(kOnlineStateCommand, rows[3].command.group));
    // A null parent puts this row at the top level of the menu.
    EXPECT_TRUE(::IsEqualGUID(GUID_NULL, rows[3].parent.group));
    EXPECT_EQ(3u, rows[3].group);
    EXPECT_EQ(4000u, rows[3].order);
    // Since the submenu's id changes, parent links can be compared only among the rows of one
    // build.
    std::vector<HostMenuRow> again;
    ASSERT_EQ(S_OK, BuildItemMenu(Chassis(), again));
    EXPECT_FALSE(::IsEqualGUID(rows[0].command.group, again.at(0).command.group)) << "a new submenu id each build";

    HostComPtr<IzrCommand2> commands = Query<IzrCommand2>(Chassis());
    for (const GUID& command : {kRevertToScanCommand, kOnlineStateCommand}) {
        ULONG state = 0;
        EXPECT_EQ(S_OK, commands->GetState({command, 0}, &state));
        EXPECT_EQ(2u, state);
    }

    GUID* types = nullptr;
    ULONG count = 0;
    // The array is allocated for the caller, who frees it. The same two variables take the
    // dialog's list further down, after the first array has been freed.
    ASSERT_EQ(S_OK, Query<IovProjectItemNewMenu>(Chassis())->GetNewMenuTypes(&types, &count));
    ASSERT_EQ(2u, count);
    EXPECT_TRUE(::IsEqualGUID(GUID{0x00D3CFEC, 0xE0D0, 0x44DC, {0x9A, 0xAA, 0xC2, 0x61, 0x84, 0xF2, 0x83, 0xCB}},
                              types[0]));
    EXPECT_TRUE(::IsEqualGUID(GUID{0x897FB3DB, 0x6278, 0x4C55, {0xAC, 0x65, 0x47, 0x67, 0x55, 0x7D, 0xBF, 0xE3}},
                              types[1]));
    ::CoTaskMemFree(types);
    // A null pointer gets E_FAIL from this interface, where the module container answers
    // E_POINTER.
    EXPECT_EQ(E_FAIL, Query<IovProjectItemNewMenu>(Chassis())->GetNewMenuTypes(nullptr, &count));
    HostComPtr<IovProjectItemNewDialog> dialog = Query<IovProjectItemNewDialog>(Chassis());
    Bstr text;
    ASSERT_EQ(S_OK, dialog->GetNewDialogText(&text.text));
    EXPECT_EQ(L"Modrix Modules...", text.Get());
    ASSERT_EQ(S_OK, dialog->GetNewDialogTypes(&types, &count));
    ASSERT_EQ(1u, count);
    EXPECT_TRUE(::IsEqualGUID(GUID{0x7DE328F7, 0xB001, 0x4345, {0x8D, 0xCA, 0xBF, 0xA5, 0xA6, 0x7A, 0x49, 0x2D}},
                              types[0]));
    ::CoTaskMemFree(types);

    HostComPtr<IovFPGAHost2> fpga = Query<IovFPGAHost2>(Chassis());
    EXPECT_EQ(S_OK, fpga->FPGAHostMethod3());
    // S_FALSE is a success code, so SUCCEEDED could not tell this answer from the S_OK of the
    // method above.
    EXPECT_EQ(S_FALSE, fpga->FPGAHostMethod4());
    // Query reports a missing interface itself; here only its presence matters and no method is
    // called.
    EXPECT_TRUE(Query<IovFPGAHost>(Chassis()));
    EXPECT_TRUE(Query<IovFpgaAlternateCompilationRoot>(Chassis()));
}

TEST_F(ChassisItemSessionTest, RevertToScanModeRunsTheHostsProgramWithTheSessionAndTheStackNames) {
    // The command is run by its GUID, without building the menu first.
    ASSERT_EQ(S_OK, ExecuteItemCommand(Chassis(), {kRevertToScanCommand, 0}));
    const auto& runs = session_.Project()->Services()->ProgramRuns();
    ASSERT_EQ(1u, runs.size());
    // Only the file name is looked for, so the directory of the program is not part of the check.
    EXPECT_NE(std::wstring::npos, runs[0].path.find(L"qxECATSlaveRevertToKVW.gd"));
    // The target has no address, so no session.
    EXPECT_EQ((std::map<ULONG, LONG>{{11, 0}}), runs[0].numberInputs);
    // The inputs are keyed by number: 9 takes the path of the chassis and 10 that of its master,
    // both beginning with the stack's name. Whole maps are compared, so an additional input fails
    // the test as well.
    EXPECT_EQ((std::map<ULONG, std::wstring>{{9, L"QX-ECAT\\EtherCAT Master\\Chassis"},
                                             {10, L"QX-ECAT\\EtherCAT Master"}}),
              runs[0].textInputs);
}

// A dragged object that stands for a host item, as another component's item UI does.
class DraggedItem : public IzrProjectItemUI {
public:
    // Keeps a plain pointer and takes no reference, so the item has to outlive this object; the
    // open project holds it during the test.
    explicit DraggedItem(IovProjectItem* item) : item_(item) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        *out = IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, __uuidof(IzrProjectItemUI)) ? this : nullptr;
        return *out != nullptr ? S_OK : E_NOINTERFACE;
    }
    // Fixed answers, as the object lives on the test's stack and is never deleted through Release.
    // QueryInterface therefore takes no reference either.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE QueryHostItem(IovProjectItem** item) override {
        *item = item_;
        // The item, unlike this wrapper, is really counted, and the caller releases what it
        // receives. Without this call, that release would use up a reference held by the project.
        item_->AddRef();
        return S_OK;
    }
    // This and the methods below refuse. The rows that expect S_OK thus show that QueryHostItem is
    // all a drop needs from the dragged object.
    HRESULT STDMETHODCALLTYPE GetItemUI(IzrItemUI5**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE ProjectItemMethod4(ULONG*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetFilePath(BSTR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE CanCapability4() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE ProjectItemMethod8(DWORD_PTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Rename(LPCWSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE ProjectItemMethod10() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE ShowProperties() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE ProjectItemMethod12() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE ProjectItemMethod13() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE CanDelete() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE ProjectItemMethod15() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE ProjectItemMethod16() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE ProjectItemMethod17() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE ProjectItemMethod18(DWORD_PTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE UpdateOverlays(ULONG, const CzrOverlayEntry*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetOverlayIcon(ULONG, HICON*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE ProjectItemMethod21() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE ProjectItemMethod22() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetHelpInfo(DWORD_PTR, DWORD_PTR, DWORD_PTR, DWORD_PTR, DWORD_PTR) override {
        return E_NOTIMPL;
    }

private:
    IovProjectItem* item_;
};

TEST_F(ChassisItemSessionTest, ItTakesModrixModulesFromAnFpgaTargetAndTheHostsPendingModules) {
    HostComPtr<IovProjectDragDrop> drop = Query<IovProjectDragDrop>(Chassis());
    // FPGA Module and Analog In are wrapped the same way, so the different answers for them come
    // from where the items lie: one under the FPGA target, the other already under the chassis.
    DraggedItem fromFpga(&FpgaModule());
    DraggedItem fromChassis(&AnalogIn());
    DraggedItem pending(&Pending());
    // The field is an IUnknown pointer, so every row is converted to that base before the address
    // is passed on as a number. The last two rows are no item UI at all, and the chassis has to
    // refuse them without failing.
    const struct {
        const char* what;
        IUnknown* dropped;
        HRESULT answer;
    } cases[] = {
        {"a Modrix module under an FPGA target", &fromFpga, S_OK},
        {"a Modrix module under the chassis", &fromChassis, S_FALSE},
        {"the host's pending module", &pending, S_OK},
        {"a module item of the provider's own", static_cast<IovProjectItem*>(&Relay()), S_FALSE},
        {"an object that is no project item UI", static_cast<IovHostServices*>(session_.Project()->Services()),
         S_FALSE},
    };
    for (const auto& c : cases) {
        // The dropped object travels as an integer, so the compiler cannot check its type and the
        // receiver has to query it. S_FALSE means that the drop is not taken, as opposed to an
        // error.
        EXPECT_EQ(c.answer, drop->DragDropMethod5(reinterpret_cast<DWORD_PTR>(c.dropped), 0, 0, 0)) << c.what;
    }
}

} // namespace
