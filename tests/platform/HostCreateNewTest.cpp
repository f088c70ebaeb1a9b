// The stand-in host's "New" dialog over wizards of the module's own framework, and the host
// services that make items of the host's own types for the wizards.

#include "HostCreateNew.h"
#include "HostCreationServices.h"
#include "HostItemRecord.h"
#include "HostResults.h"
#include "DdmTestLibrary.h"
#include "framework/CzrCreateNewWizard.h"
#include "framework/ProjectKitFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using projectkit::kFolderType;
using projectkit::kTargetType;

// The early wizard has no sort key and the late one answers 7. The late type is offered first in
// the dialog list, so the order of the rows shows that the keys decide.
constexpr GUID kEarlyWizard = {0xA1000001, 0x0000, 0x4000, {0x80, 0, 0, 0, 0, 0, 0, 1}};
constexpr GUID kLateWizard = {0xA1000002, 0x0000, 0x4000, {0x80, 0, 0, 0, 0, 0, 0, 2}};
// Lists rows that name devices of the catalog.
constexpr GUID kCatalogWizard = {0xA1000004, 0x0000, 0x4000, {0x80, 0, 0, 0, 0, 0, 0, 4}};
// Offered, but the provider makes no wizard of it.
constexpr GUID kMissingWizard = {0xA1000003, 0x0000, 0x4000, {0x80, 0, 0, 0, 0, 0, 0, 3}};
constexpr GUID kFolderEntry = {0xB1000001, 0x0000, 0x4000, {0x80, 0, 0, 0, 0, 0, 0, 1}};
// Shares its name with kTwinEntry in the late wizard's list, so the two rows can be told apart
// only by the suffix in their keys.
constexpr GUID kCouplerEntry = {0xB1000002, 0x0000, 0x4000, {0x80, 0, 0, 0, 0, 0, 0, 2}};
constexpr GUID kTwinEntry = {0xB1000003, 0x0000, 0x4000, {0x80, 0, 0, 0, 0, 0, 0, 3}};
// Listed as disabled, and CreateItem answers S_FALSE for it: a run that makes nothing without
// being an error.
constexpr GUID kGoneEntry = {0xB1000004, 0x0000, 0x4000, {0x80, 0, 0, 0, 0, 0, 0, 4}};
constexpr GUID kFirstEntry = {0xB1000005, 0x0000, 0x4000, {0x80, 0, 0, 0, 0, 0, 0, 5}};
// Also stands for a plain item: the provider makes no UI object for this type, so such an item has
// no offers of its own.
constexpr GUID kCreatedType = {0xC1000001, 0x0000, 0x4000, {0x80, 0, 0, 0, 0, 0, 0, 1}};

// What the wizards were told and asked.
struct Log {
    std::vector<std::wstring> examined;
    std::vector<GUID> categories;
    std::vector<GUID> chosen;
};
// The wizards are made deep inside the provider and cannot be handed the fixture's log, so they
// reach it through this pointer. It is used without a null check, so wizards may run only between
// SetUp and TearDown.
Log* logged = nullptr;

// The parent is named by its entry id, GUID_NULL for a top row. In the lists below, headings have
// 0 as first value and rows that create something have 1.
CzrCreateNewRow Row(const wchar_t* name, const GUID& id, const GUID& parent, ULONG first, ULONG second) {
    CzrCreateNewRow row;
    row.nameText = name;
    row.entryId = id;
    row.parentId = parent;
    row.firstValue = first;
    row.secondValue = second;
    return row;
}

// A wizard that lists the rows of its kind and creates a child of kCreatedType named after the
// chosen entry under the parent that the record names.
class TestWizard : public IovProjectCreateNew, public CzrCreateNewWizard {
public:
    QX_BEGIN_INTERFACE_MAP(TestWizard, IovProjectCreateNew)
    QX_INTERFACE_ENTRY_CHAIN(CzrCreateNewWizard)
    QX_END_INTERFACE_MAP()

    HRESULT STDMETHODCALLTYPE ExamineTarget(IUnknown* target) noexcept override {
        HostComPtr<IovProjectItem> item;
        BSTR name = nullptr;
        // A target that is no project item, or that gives no name, is logged as empty text and
        // accepted.
        if (SUCCEEDED(item.QueryFrom(target))) {
            item->GetName(&name);
        }
        const std::wstring examined = name != nullptr ? name : L"";
        SysFreeString(name);
        logged->examined.push_back(examined);
        // A wizard may refuse the parent: it then offers nothing there.
        return examined == L"Closed" ? E_ACCESSDENIED : S_OK;
    }
    // Failing here is part of the test: the early wizard leaves the key unwritten and must still
    // be sorted, as if it had answered 0.
    HRESULT STDMETHODCALLTYPE GetSortKey(ULONG* key) noexcept override {
        if (!early_) {
            *key = 7;
            return S_OK;
        }
        return E_NOTIMPL;
    }
    // Lists one of three fixed sets of rows, picked by the flags that CreateItemUI sets. A heading
    // comes before the rows that name it as parent.
    HRESULT FillEntries(std::vector<CzrCreateNewRow>& rows, GUID category) override {
        logged->categories.push_back(category);
        if (catalog_) {
            constexpr GUID vendor = {0xB2000001, 0x0000, 0x4000, {0x80, 0, 0, 0, 0, 0, 0, 1}};
            constexpr GUID group = {0xB2000002, 0x0000, 0x4000, {0x80, 0, 0, 0, 0, 0, 0, 2}};
            rows.push_back(Row(L"Lindqvist Automation", vendor, GUID_NULL, 0, 0));
            rows.push_back(Row(L"Couplers", group, vendor, 0, 0));
            // This label and the next differ only in the part in parentheses. The fixture catalog
            // knows the first and not the second, so only the first gets a device identity as its
            // key.
            rows.push_back(Row(L"LA1100 EtherCAT Coupler (LA1100-110000)", kCouplerEntry, group, 1, 0x10));
            rows.push_back(Row(L"LA1100 EtherCAT Coupler (LA1100-99)", kTwinEntry, group, 1, 0x10));
            return S_OK;
        }
        if (early_) {
            rows.push_back(Row(L"First", kFirstEntry, GUID_NULL, 1, 0x10));
            return S_OK;
        }
        // The slash belongs to the name. Keys use a slash between levels, so this one has to
        // appear escaped in the key.
        rows.push_back(Row(L"Devices/Coupler", kFolderEntry, GUID_NULL, 0, 0));
        rows.push_back(Row(L"Coupler", kCouplerEntry, kFolderEntry, 1, 0x10));
        rows.push_back(Row(L"Coupler", kTwinEntry, kFolderEntry, 1, 0x10));
        rows.push_back(Row(L"Gone", kGoneEntry, kFolderEntry, 1, kHostEntryDisabled));
        return S_OK;
    }
    // Logs the entry before anything can fail, so the log also shows runs that made no item.
    // S_FALSE means that nothing was created.
    HRESULT STDMETHODCALLTYPE CreateItem(const QXIM* parent, const GUID* chosen, ULONG,
                                         QXIM* record) noexcept override {
        logged->chosen.push_back(*chosen);
        if (IsEqualGUID(*chosen, kGoneEntry)) {
            return S_FALSE;
        }
        HostComPtr<IovProject> project;
        HostComPtr<IovProjectItem> parentItem;
        HostComPtr<IovProjectItem> child;
        // The wizard has no project of its own; it gets there through the owner, which
        // CreateItemUI sets to the provider. Without that owner this line has nothing to call.
        project.QueryFrom(GetOwner()->GetHostSite());
        // The parent arrives as a record, so the item itself is looked up by the record's id. A
        // failed lookup skips the creation and is returned as it is.
        HRESULT result = project->FindItem(HostRecordOf(parent)->id, parentItem.Receive());
        if (SUCCEEDED(result)) {
            result = parentItem->CreateChild(kCreatedType, L"Made", 0, child.Receive());
        }
        if (FAILED(result) || IsEqualGUID(*chosen, kFirstEntry)) {
            // The first entry's item is made as a host service makes one: the record stays blank.
            return result;
        }
        // Fills the caller's record from the new item, so the dialog can find the item by what the
        // record says.
        return child->GetQXIM(record);
    }

    void SetEarly(bool early) { early_ = early; }
    void SetCatalog(bool catalog) { catalog_ = catalog; }

protected:
    TestWizard() = default;

private:
    // With both flags clear the wizard lists the late rows. That holds for kLateWizard and for the
    // host's own target wizard type.
    bool early_ = false;
    bool catalog_ = false;
};

// A task-allocator copy of the list, as an item hands out its offers.
template <size_t N>
HRESULT HandOut(const GUID (&offered)[N], GUID** types, ULONG* count) {
    *types = static_cast<GUID*>(CoTaskMemAlloc(sizeof(offered)));
    // The array is passed by reference and keeps its length, so sizeof covers all N GUIDs: 2 of
    // them make 32 bytes. The block comes from the task allocator, so whoever receives it frees it
    // with CoTaskMemFree.
    memcpy(*types, offered, sizeof(offered));
    *count = N;
    return S_OK;
}

// Folder items offer three wizard types in their "New" dialog and their "new" menu, one of them
// in both.
class OfferingItem : public projectkit::TestItem,
                     public IovProjectItemNewDialog,
                     public IovProjectItemNewMenu {
public:
    QX_BEGIN_INTERFACE_MAP(OfferingItem, IovProjectItemNewDialog)
    QX_INTERFACE_ENTRY(IovProjectItemNewMenu)
    QX_INTERFACE_ENTRY_CHAIN(projectkit::TestItem)
    QX_END_INTERFACE_MAP()

    HRESULT STDMETHODCALLTYPE GetNewDialogText(BSTR* text) noexcept override {
        *text = SysAllocString(L"Devices...");
        return S_OK;
    }
    // Together with the menu list this makes four offers of three types. One type is a repeat and
    // kMissingWizard yields nothing, so two wizards remain.
    HRESULT STDMETHODCALLTYPE GetNewDialogTypes(GUID** types, ULONG* count) noexcept override {
        static const GUID offered[] = {kLateWizard, kMissingWizard};
        return HandOut(offered, types, count);
    }
    HRESULT STDMETHODCALLTYPE GetNewMenuTypes(GUID** types, ULONG* count) noexcept override {
        static const GUID offered[] = {kEarlyWizard, kLateWizard};
        return HandOut(offered, types, count);
    }

protected:
    OfferingItem() = default;
    ~OfferingItem() override = default;
};

class WizardProvider : public CzrProvider {
public:
    QX_BEGIN_INTERFACE_MAP(WizardProvider, IzrProvider)
    QX_INTERFACE_ENTRY_CHAIN(CzrProvider)
    QX_END_INTERFACE_MAP()

    GUID GetProviderGuid() override { return kProviderId; }

    // Makes a wizard for the four wizard types and an OfferingItem for folders. Any other type
    // gets S_FALSE, which is why target items and kCreatedType items have no UI object from this
    // provider.
    HRESULT CreateItemUI(const QXIM* item, IUnknown* outer, IUnknown** out) override {
        const bool early = IsEqualGUID(item->type, kEarlyWizard);
        const bool catalog = IsEqualGUID(item->type, kCatalogWizard);
        // The host's target wizard type is accepted as well, because the host offers it under a
        // target item without the item offering anything.
        const bool wizard = early || catalog || IsEqualGUID(item->type, kLateWizard) ||
                            IsEqualGUID(item->type, kHostTargetWizardType);
        if (wizard) {
            // A record that asks for a wizard has to carry the provider's own GUID as its id; with
            // any other id no wizard is made.
            if (!IsEqualGUID(item->id, kProviderId)) {
                return S_FALSE;
            }
            CQXComPolyObject<TestWizard>* poly = nullptr;
            CQXComPolyObject<TestWizard>::CreateInstance(outer, &poly);
            // The caller's reference is taken from the outer object, while the setters below go to
            // the contained one, which is the TestWizard itself.
            poly->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(out));
            // Passing the provider as owner is what later lets CreateItem reach the project.
            poly->GetContainedObject()->SetOwner(&GUID_NULL, nullptr, nullptr, nullptr, this);
            poly->GetContainedObject()->SetEarly(early);
            poly->GetContainedObject()->SetCatalog(catalog);
            return S_OK;
        }
        if (IsEqualGUID(item->type, kFolderType)) {
            return projectkit::CreateBoundItem<OfferingItem>(this, item, outer, out);
        }
        return S_FALSE;
    }

    static constexpr GUID kProviderId = {0xD1000001, 0x0000, 0x4000, {0x80, 0, 0, 0, 0, 0, 0, 1}};

protected:
    WizardProvider() = default;
    ~WizardProvider() override = default;
};

class HostCreateNewTest : public ::testing::Test {
protected:
    void SetUp() override {
        logged = &log_;
        CQXComObject<WizardProvider>* provider = nullptr;
        // CreateInstanceAddRef hands over one reference and Attach takes it without adding
        // another, so the later Reset gives back exactly that one.
        ASSERT_EQ(S_OK, CQXComObject<WizardProvider>::CreateInstanceAddRef(&provider));
        provider_.Attach(provider);
        provider_->Register();
        ASSERT_EQ(S_OK, project_->ConnectProvider(static_cast<IzrProvider*>(provider_.Get())));
    }

    void TearDown() override {
        // The order matters for the count at the end: the dialog goes first, then the project is
        // closed and released, then the provider. Left to the fixture's destructor, they would
        // still be alive when the objects are counted.
        dialog_.reset();
        project_->Close();
        project_.Reset();
        provider_.Reset();
        logged = nullptr;
        EXPECT_EQ(0, HostLiveObjectCount()) << "kit objects left behind";
    }

    // Each call replaces the dialog of the call before, so a reference returned earlier, and the
    // rows reached through it, must not be used after the next Open.
    HostNewDialog& Open(HostProjectItem& parent) {
        dialog_ = std::make_unique<HostNewDialog>();
        std::wstring error;
        EXPECT_EQ(S_OK, dialog_->Open(*project_.Get(), *provider_.Get(), parent, error)) << error;
        return *dialog_;
    }

    Log log_;
    HostComPtr<HostProject> project_ = HostProject::Create();
    CqxComPtr<CQXComObject<WizardProvider>> provider_;
    std::unique_ptr<HostNewDialog> dialog_;
};

TEST_F(HostCreateNewTest, TheDialogListsTheOfferedWizardsRowsByTheirSortKeysWithKeysOfTheirNames) {
    HostComPtr<HostProjectItem> bus = project_->Root()->AddChild(kFolderType, L"Bus");
    const HostNewDialog& dialog = Open(*bus.Get());

    EXPECT_EQ(2u, dialog.WizardCount())
        << "a type offered twice gives one wizard; the type the provider makes nothing for, none";
    // Two entries, one per wizard: each was shown the parent once, although kLateWizard stands in
    // both offer lists.
    EXPECT_EQ((std::vector<std::wstring>{L"Bus", L"Bus"}), log_.examined);
    EXPECT_EQ((std::vector<GUID>{kHostDeviceCategory, kHostDeviceCategory}), log_.categories);
    // A key is the parent's key, a slash and the row's own name. "Devices/Coupler" is escaped to
    // "Devices\/Coupler", its child "Coupler" becomes "Devices\/Coupler/Coupler", and the second
    // child of that name gets " #2".
    const struct {
        const wchar_t* key;
        size_t depth;
        bool creates;
        bool disabled;
    } expected[] = {
        {L"First", 0, true, false}, // without a sort key: 0, before the other's 7
        {L"Devices\\/Coupler", 0, false, false},
        {L"Devices\\/Coupler/Coupler", 1, true, false},
        {L"Devices\\/Coupler/Coupler #2", 1, true, false},
        {L"Devices\\/Coupler/Gone", 1, true, true},
    };
    // Has to stop the test on a mismatch, because the loop indexes the rows by the expected count.
    ASSERT_EQ(std::size(expected), dialog.Rows().size());
    for (size_t i = 0; i < std::size(expected); ++i) {
        const HostNewRow& row = dialog.Rows()[i];
        EXPECT_EQ(expected[i].key, row.key) << i;
        EXPECT_EQ(expected[i].depth, row.depth) << i;
        EXPECT_EQ(expected[i].creates, row.Creates()) << i;
        EXPECT_EQ(expected[i].disabled, row.Disabled()) << i;
        EXPECT_EQ(&row, dialog.FindRow(row.key)) << i;
    }
    // A bare name is no key for a row below a heading; the whole path is needed.
    EXPECT_EQ(nullptr, dialog.FindRow(L"Coupler"));
}

TEST_F(HostCreateNewTest, RunningARowHandsItsWizardTheParentAndTheEntryAndFindsTheNewItem) {
    HostComPtr<HostProjectItem> bus = project_->Root()->AddChild(kFolderType, L"Bus");
    HostNewDialog& dialog = Open(*bus.Get());

    HostProjectItem* created = nullptr;
    // The suffix has to lead to the second of the two equal names, which the log confirms below
    // with kTwinEntry.
    ASSERT_EQ(S_OK, dialog.Run(*dialog.FindRow(L"Devices\\/Coupler/Coupler #2"), created));
    ASSERT_NE(nullptr, created);
    EXPECT_EQ(bus.Get(), created->Parent());
    EXPECT_TRUE(IsEqualGUID(kCreatedType, created->Type()));

    HostProjectItem* unnamed = nullptr;
    // The wizard leaves the record blank for this entry, so the record cannot tell which item is
    // new.
    ASSERT_EQ(S_OK, dialog.Run(*dialog.FindRow(L"First"), unnamed));
    EXPECT_NE(nullptr, unnamed) << "found as the item that was not there before";
    EXPECT_NE(created, unnamed);
    EXPECT_EQ(bus.Get(), unnamed->Parent());

    // The variable still holds the item of the first run; a run that makes nothing has to set it
    // back to null.
    EXPECT_EQ(S_FALSE, dialog.Run(*dialog.FindRow(L"Devices\\/Coupler/Gone"), created));
    EXPECT_EQ(nullptr, created);
    // The two wizards have the indexes 0 and 1, so 2 is past the end. The call stops before any
    // wizard runs, and the log below therefore holds three entries and not four.
    EXPECT_EQ(E_INVALIDARG, dialog.RunEntry(2, kCouplerEntry, created)) << "no third wizard";
    EXPECT_EQ((std::vector<GUID>{kTwinEntry, kFirstEntry, kGoneEntry}), log_.chosen);
}

TEST_F(HostCreateNewTest, UnderATargetTheHostOffersItsTargetWizardAndWithoutOffersOrConsentNone) {
    HostComPtr<HostProjectItem> target = project_->Root()->AddChild(kTargetType, L"RT");
    // The provider makes no UI object for the target item, so the one wizard comes from the host's
    // own offer.
    EXPECT_EQ(1u, Open(*target.Get()).WizardCount());

    // The name is what counts: ExamineTarget refuses a parent called "Closed". Open still
    // succeeds, only with an empty list.
    HostComPtr<HostProjectItem> closed = project_->Root()->AddChild(kFolderType, L"Closed");
    const HostNewDialog& refused = Open(*closed.Get());
    EXPECT_EQ(0u, refused.WizardCount()) << "both wizards refused the parent";
    EXPECT_TRUE(refused.Rows().empty());

    HostComPtr<HostProjectItem> plain = project_->Root()->AddChild(kCreatedType, L"Plain");
    // This replaces the dialog that the name "refused" refers to, which is not touched from here
    // on.
    const HostNewDialog& none = Open(*plain.Get());
    EXPECT_EQ(0u, none.WizardCount());
    EXPECT_TRUE(none.Rows().empty());
}

TEST_F(HostCreateNewTest, ARowThatNamesOneDeviceOfTheCatalogHasTheDevicesIdentityAsItsKey) {
    const ddmtest::DdmLibrary library;
    const ddmtest::ManagerPtr manager = ddmtest::FixtureManager(library);
    HostComPtr<HostProjectItem> bus = project_->Root()->AddChild(kFolderType, L"Bus");
    const std::vector<GUID> wizard{kCatalogWizard};
    // A local dialog and not the fixture's: it is destroyed at the end of the test body, before
    // TearDown counts the live objects.
    auto dialog = std::make_unique<HostNewDialog>();
    std::wstring error;
    // The wizard type is passed in directly because no item offers kCatalogWizard.
    ASSERT_EQ(S_OK, dialog->OpenWith(*project_.Get(), *provider_.Get(), *bus.Get(), wizard, error));

    // The row found in the catalog swaps its whole path for three hexadecimal numbers, headings
    // included. The "-99" label has no match and keeps the path of names.
    EXPECT_EQ((std::vector<std::wstring>{
                  L"Lindqvist Automation", L"Lindqvist Automation/Couplers", L"0xA17:0x44C2C52:0x110000",
                  L"Lindqvist Automation/Couplers/LA1100 EtherCAT Coupler (LA1100-99)"}),
              [&] {
                  std::vector<std::wstring> keys;
                  for (const HostNewRow& row : dialog->Rows()) {
                      keys.push_back(row.key);
                  }
                  return keys;
              }())
        << "a label that the catalog does not have keeps its names";
    EXPECT_EQ(L"LA1100 EtherCAT Coupler (LA1100-110000)", dialog->FindRow(L"0xA17:0x44C2C52:0x110000")->name);
}

TEST_F(HostCreateNewTest, ItemsOfATypeAreFoundAnywhereBelowAndNoneAnswersSFalse) {
    HostComPtr<HostProjectItem> bus = project_->Root()->AddChild(kFolderType, L"Bus");
    // Sits two levels below the bus, so a search through direct children alone would miss it.
    HostComPtr<HostProjectItem> deep = bus->AddChild(kFolderType, L"Head")->AddChild(kCreatedType, L"Deep");
    HostComPtr<IovEnumProjectItem> found;
    ASSERT_EQ(S_OK, bus->EnumItemsOfType(kCreatedType, found.Receive()));
    HostComPtr<IovProjectItem> first;
    ULONG fetched = 0;
    EXPECT_EQ(S_OK, found->Next(1, first.Receive(), &fetched));
    // Both sides are compared as the same interface, since a class with several bases has a
    // different address for each of them.
    EXPECT_EQ(static_cast<IovProjectItem*>(deep.Get()), first.Get());

    ASSERT_EQ(S_OK, project_->EnumItemsOfType(kCreatedType, found.Receive()));
    EXPECT_EQ(S_OK, found->Next(1, first.Receive(), &fetched));
    EXPECT_EQ(static_cast<IovProjectItem*>(deep.Get()), first.Get()) << "the project's walk";

    // The item is itself of the type asked for, yet it is not found: the search starts below it.
    // S_FALSE still comes with an enumerator, an empty one, so a caller can loop without a special
    // case.
    EXPECT_EQ(S_FALSE, deep->EnumItemsOfType(kCreatedType, found.Receive()));
    ASSERT_TRUE(found);
    EXPECT_EQ(S_FALSE, found->Next(1, first.Receive(), &fetched));
    EXPECT_EQ(E_POINTER, bus->EnumItemsOfType(kCreatedType, nullptr));
}

TEST_F(HostCreateNewTest, TheFpgaTargetServiceMakesTheTargetUnderTheNamedItem) {
    HostComPtr<HostProjectItem> chassis = project_->Root()->AddChild(kCreatedType, L"Chassis");
    HostComPtr<IovFpgaTargetService> service;
    ASSERT_EQ(S_OK, project_->QueryService(__uuidof(IovFpgaTargetService), __uuidof(IovFpgaTargetService),
                                           reinterpret_cast<void**>(service.Receive())));
    HostItemRecord parent;
    ASSERT_EQ(S_OK, chassis->FillRecord(parent.Get()));

    // A null name is allowed and gives the default "FPGA Target".
    const struct {
        const wchar_t* name;
        const wchar_t* expected;
    } cases[] = {{L"QX 7322", L"QX 7322"}, {nullptr, L"FPGA Target"}};
    for (const auto& c : cases) {
        HostItemRecord created;
        ASSERT_EQ(S_OK, service->CreateFpgaTarget(parent.Get(), c.name, L"", created.Get()));
        // Looks the item up by the id in the returned record, which shows that the record
        // describes an item that is really in the project.
        HostProjectItem* made = project_->FindItemById(created.Record().id);
        ASSERT_NE(nullptr, made);
        EXPECT_EQ(chassis.Get(), made->Parent());
        EXPECT_EQ(c.expected, made->Name());
        EXPECT_TRUE(IsEqualGUID(kHostFpgaTargetType, made->Type()));
    }
    HostItemRecord unknown;
    // A type GUID serves as an id that no item has. An unknown parent answers "not found", a null
    // one E_POINTER.
    unknown.Record().id = kCreatedType;
    HostItemRecord out;
    EXPECT_EQ(kHostNotFound, service->CreateFpgaTarget(unknown.Get(), nullptr, L"", out.Get()));
    EXPECT_EQ(E_POINTER, service->CreateFpgaTarget(nullptr, nullptr, L"", out.Get()));
}

TEST_F(HostCreateNewTest, TheModrixServiceMakesAModuleItemThatKnowsItsModelAndSlot) {
    HostComPtr<HostProjectItem> chassis = project_->Root()->AddChild(kCreatedType, L"Chassis");
    HostComPtr<IovModrixModuleService> service;
    ASSERT_EQ(S_OK, project_->QueryService(__uuidof(IovModrixModuleService), __uuidof(IovModrixModuleService),
                                           reinterpret_cast<void**>(service.Receive())));
    HostComPtr<IUnknown> created;
    // The model number 9205 turns into the name "QX 9205" and the slot 3 into the text "Slot 3",
    // both checked below.
    ASSERT_EQ(S_OK, service->CreateModule(0x1C47, 9205, 3, static_cast<IovProjectItem*>(chassis.Get()),
                                          created.Receive()));
    ASSERT_EQ(1u, chassis->Children().size());
    HostProjectItem& module = *chassis->Children()[0].Get();
    // The cast goes through IovProjectItem to name one IUnknown base; the pointer from the service
    // has to be that same one.
    EXPECT_EQ(static_cast<IUnknown*>(static_cast<IovProjectItem*>(&module)), created.Get());
    EXPECT_TRUE(IsEqualGUID(kHostModrixModuleType, module.Type()));
    EXPECT_EQ(L"QX 9205", module.Name());
    EXPECT_EQ(L"QX 9205", module.Bag()->Find(kBrevTypeKey)->text);
    EXPECT_EQ(L"Slot 3", module.Bag()->Find(kBrevLocationKey)->text);

    // 0x10000 is one more than 16 bits can hold, and such a slot is refused.
    EXPECT_EQ(E_INVALIDARG,
              service->CreateModule(0x1C47, 9205, 0x10000, static_cast<IovProjectItem*>(chassis.Get()),
                                    created.Receive()));
    // The service object is a valid COM object but no project item, so it cannot be a parent. The
    // next line checks that the module from the first call is no longer in the pointer.
    EXPECT_EQ(E_INVALIDARG, service->CreateModule(0x1C47, 9205, 1, service.Get(), created.Receive()));
    EXPECT_EQ(nullptr, created.Get());
}

TEST_F(HostCreateNewTest, TheOptionFlagWordIsTheTestsToSet) {
    // Starts at 1 so that the 0 below proves the call wrote the value.
    ULONG flags = 1;
    ASSERT_EQ(S_OK, project_->Services()->GetOptionFlags(&flags));
    EXPECT_EQ(0u, flags);
    project_->Services()->SetOptionFlags(kHostFpgaSupportFlag);
    ASSERT_EQ(S_OK, project_->Services()->GetOptionFlags(&flags));
    EXPECT_EQ(kHostFpgaSupportFlag, flags);
}

} // namespace
