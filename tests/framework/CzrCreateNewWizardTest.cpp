/*
 * Checks the wizard base that lists what can be created and then creates it, through a subclass
 * whose hooks record their calls and answer E_FAIL. A category GUID passes through GetEntries to
 * at most one Add hook and then to FillEntries, and the rows gathered there become a
 * task-allocated array of entries that the caller frees. Names given by id are resolved through
 * the owner, so SetOwner has to come before GetEntries where rows use ids. Creation runs through
 * CreateItemId, and the owner's site hears of the new item when the caller passes a record.
 */
#include "ProviderFakes.h"

#include "framework/CQXComObject.h"
#include "framework/CqxComPtr.h"
#include "framework/CzrCreateNewWizard.h"
#include "framework/CzrItemCategory.h"
#include "qx/kfe/Guid.h"
#include "support/MallocSpy.h"
#include "support/RefusalLoop.h"
#include "support/ScopedResourceModule.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace framework_test {
namespace {

// Parses the braced text form. The constants below call it during static initialization, so it
// must not depend on anything a test sets up.
GUID G(const wchar_t* text) {
    return qx::kfe::Guid(qx::kfe::StringBase<wchar_t>(text)).Get();
}

const GUID kDataCategory = G(L"{2914C7E3-7E51-4857-8CC0-A6064B406F76}");
const GUID kRemoteDataFirst = G(L"{CCC0B6DE-B050-4CA6-9807-4FCC4260E95A}");
const GUID kRemoteDataCategory = G(L"{43DC757E-5A98-45EC-B633-377DC443C1C6}");
// Looking this GUID up has to give the Data category, since the first matching row wins and local
// rows come first.
const GUID kDataAndRemoteDataLast = G(L"{02F40A90-12F0-4EBC-A16F-518ED4917252}");
const GUID kSoftwareCategory = G(L"{D40EF5EB-564D-4ED8-ACDB-DCF2DDF5360C}");
const GUID kUnknown = G(L"{00000000-1111-2222-3333-444444444444}");
// Serves twice: as the id TestWizard hands out when makesIds is set, and as a recognisable value
// in outputs that a call must leave alone.
const GUID kCreatedId = G(L"{11111111-2222-3333-4444-555555555555}");

// A wizard whose operations record what they were asked and add the rows the test sets.
class TestWizard : public CzrCreateNewWizard, private CountedObject {
public:
    // The one entry chains to the base's map, so the interfaces found here, IzrBindable among
    // them, are those the base offers.
    QX_BEGIN_INTERFACE_MAP(TestWizard, IzrCreateNewWizard)
    QX_INTERFACE_ENTRY_CHAIN(CzrCreateNewWizard)
    QX_END_INTERFACE_MAP()

    HRESULT AddDeviceEntries(std::vector<CzrCreateNewRow>& rows) override { return Hook("Device", rows); }
    HRESULT AddDataEntries(std::vector<CzrCreateNewRow>& rows) override { return Hook("Data", rows); }
    HRESULT AddScaleEntries(std::vector<CzrCreateNewRow>& rows) override { return Hook("Scale", rows); }
    HRESULT AddIVIInstrumentEntries(std::vector<CzrCreateNewRow>& rows) override {
        return Hook("IVIInstrument", rows);
    }
    HRESULT AddHistoricalDataEntries(std::vector<CzrCreateNewRow>& rows) override {
        return Hook("HistoricalData", rows);
    }
    HRESULT AddRemoteSystemEntries(std::vector<CzrCreateNewRow>& rows) override {
        return Hook("RemoteSystem", rows);
    }
    HRESULT AddGDLoggerTaskEntries(std::vector<CzrCreateNewRow>& rows) override {
        return Hook("GDLoggerTask", rows);
    }
    // Appends behind whatever the Add hook left in rows and then fails. GetEntries still answers
    // S_OK with these rows, so the result of this operation doesn't decide the answer.
    HRESULT FillEntries(std::vector<CzrCreateNewRow>& rows, GUID category) override {
        categories.push_back(category);
        calls.push_back("Fill");
        rows.insert(rows.end(), fillRows.begin(), fillRows.end());
        return E_FAIL;
    }
    // Without makesIds the base answers, and it fails with E_FAIL. That one switch is how the
    // creation tests choose between a refused and a successful creation. newId is written without
    // a check, so the caller must pass a valid pointer.
    HRESULT STDMETHODCALLTYPE CreateItemId(ULONG argument, GUID* newId) noexcept override {
        if (!makesIds) {
            return CzrCreateNewWizard::CreateItemId(argument, newId);
        }
        *newId = kCreatedId;
        return S_OK;
    }
    // Leaves three traces of a forwarded call: the key, argument + 1 in out and the odd result
    // 0x4444. An argument of 5 gives 6. Since out is written unchecked, a forwarding method that
    // accepts a null out has to bring a variable of its own.
    HRESULT STDMETHODCALLTYPE WizardMethod4(GUID key, ULONG* out, ULONG argument) noexcept override {
        keys.push_back(key);
        *out = argument + 1;
        return 0x4444;
    }

    // Names in call order, so that comparing the whole vector checks both which hooks ran and
    // their sequence.
    std::vector<std::string> calls;
    std::vector<GUID> categories;
    std::vector<GUID> keys;
    std::vector<CzrCreateNewRow> fillRows;
    bool makesIds = false;

protected:
    // Protected, so a wizard can't be built on its own; MakeWizard goes through CQXComObject,
    // which derives from this class.
    TestWizard() = default;
    ~TestWizard() override = default;

private:
    // Records the name and adds no rows. Because it fails, the category test also shows that a
    // failing hook neither stops FillEntries nor reaches the caller of GetEntries.
    HRESULT Hook(const char* name, std::vector<CzrCreateNewRow>&) {
        calls.push_back(name);
        return E_FAIL;
    }
};

using TestWizardObject = CQXComObject<TestWizard>;

// held keeps the object alive. The returned pointer is a plain view for reading the recorded calls
// and carries no reference, so it must not be used after held lets go.
TestWizard* MakeWizard(CqxComPtr<IzrCreateNewWizard>& held) {
    TestWizardObject* created = nullptr;
    EXPECT_EQ(S_OK, TestWizardObject::CreateInstance(&created));
    held = static_cast<IzrCreateNewWizard*>(created);
    return created;
}

// Frees what GetEntries hands over, names before the array that holds them. Entries without a name
// are fine, as SysFreeString ignores null, and a count of 0 with a null array does nothing.
void FreeEntries(CzrCreateNewEntry* entries, ULONG count) {
    for (ULONG i = 0; i < count; ++i) {
        ::SysFreeString(entries[i].name);
    }
    ::CoTaskMemFree(entries);
}

// The host's record for GetEntriesForRecord: the category GUID stands 8 bytes in.
struct CategoryRecord {
    // Two 4-byte fields put key at offset 8 with no padding. The test fills both with 0xFFFFFFFF,
    // so reading the GUID from the start of the record would not match the expected category.
    ULONG field0;
    ULONG field4;
    GUID key;
};

class CzrCreateNewWizardTest : public ComObjectTest {};

// --- Category table ------------------------------------------------------------------------------

TEST_F(CzrCreateNewWizardTest, CategoriesAreFoundByAnyOfTheirGuidsLocalRowsFirst) {
    struct Case {
        const wchar_t* key;
        const char* name;
    };
    const Case cases[] = {
        {L"{CCC0B6DE-B050-4CA6-9807-4FCC4260E95A}", "RemoteData"},
        {L"{43DC757E-5A98-45EC-B633-377DC443C1C6}", "RemoteData"},
        {L"{02F40A90-12F0-4EBC-A16F-518ED4917252}", "Data"},
        // "RemoteDevice" carries the last GUID of "IVIInstrument", and the local row wins.
        {L"{5B21E4B0-5363-467D-A285-D7E9C0230311}", "IVIInstrument"},
        {L"{70FF49DB-58AD-4728-BF1A-D4ABD5C7F8A8}", "Device"},
        {L"{8524F712-EF06-44CC-84CD-D7176E5EC872}", "RemoteSystem"},
        {L"{D75E0A2F-D1BB-4BA7-81C4-FA40F5C8BAAA}", "RemoteHistoricalData"},
        {L"{E88AB2C3-125C-42A9-9BBD-799CD9C1A073}", "RemoteSoftware"},
        {L"{05E3E629-ACC7-4A86-B73D-A7C0AEBCD94C}", "Software"},
    };
    for (const Case& c : cases) {
        const GUID key = G(c.key);
        const char* name = nullptr;
        GUID first{};
        GUID category{};
        GUID last{};
        ASSERT_TRUE(LookupItemCategory(&key, &first, &category, &name, &last)) << c.name;
        EXPECT_STREQ(c.name, name);
        // Whichever GUID of a row was asked for, it must be among the three given back, which
        // shows up outputs taken from another row.
        EXPECT_TRUE(IsEqualGUID(key, first) || IsEqualGUID(key, category) || IsEqualGUID(key, last))
            << c.name;
    }
    GUID category = kUnknown;
    // The outputs are optional one by one: here just the category is wanted and the others are
    // null.
    EXPECT_TRUE(LookupItemCategory(&kRemoteDataFirst, nullptr, &category, nullptr, nullptr));
    EXPECT_TRUE(IsEqualGUID(kRemoteDataCategory, category));

    // A miss must return false and write nothing. The same variable stands in for all three GUID
    // outputs, so a write through any of them would show.
    GUID untouched = kCreatedId;
    const char* name = "untouched";
    EXPECT_FALSE(LookupItemCategory(&kUnknown, &untouched, &untouched, &name, &untouched));
    EXPECT_TRUE(IsEqualGUID(kCreatedId, untouched));
    EXPECT_STREQ("untouched", name);
    // A null key counts as a miss and isn't dereferenced.
    EXPECT_FALSE(LookupItemCategory(nullptr, nullptr, nullptr, nullptr, nullptr));

    const CzrItemCategory* table = BuildItemCategoryTable();
    int remote = 0;
    for (int i = 0; i < kItemCategoryCount; ++i) {
        // Compares the first six characters, so the RemoteSystem row is counted too, along with
        // the remote counterparts of local rows.
        remote += std::strncmp(table[i].name, "Remote", 6) == 0 ? 1 : 0;
    }
    EXPECT_EQ(8, remote);
}

// --- Entries -------------------------------------------------------------------------------------

TEST_F(CzrCreateNewWizardTest, EachCategoryRunsItsOwnHookThenFillEntries) {
    struct Case {
        const wchar_t* category;
        std::vector<std::string> calls;
    };
    // Categories with a hook of their own expect its name before "Fill". Software has none and
    // goes straight to FillEntries, as does a GUID that is not a category GUID.
    const Case cases[] = {
        {L"{76EBE674-97A2-4B83-98CB-387D1B9E7C56}", {"Device", "Fill"}},
        {L"{2914C7E3-7E51-4857-8CC0-A6064B406F76}", {"Data", "Fill"}},
        {L"{2CFE91F2-EF48-4DF5-AE8F-E02980C1CFE3}", {"Scale", "Fill"}},
        {L"{B5DBFF19-0C7F-43D3-BF59-E999FA12A94C}", {"IVIInstrument", "Fill"}},
        {L"{DB0B6DC6-4B48-4DA2-9E8A-845585DE4BBE}", {"HistoricalData", "Fill"}},
        {L"{8524F712-EF06-44CC-84CD-D7176E5EC872}", {"RemoteSystem", "Fill"}},
        {L"{0BECF518-F440-4C18-9306-307C9DC28DD5}", {"GDLoggerTask", "Fill"}},
        {L"{D40EF5EB-564D-4ED8-ACDB-DCF2DDF5360C}", {"Fill"}},
        // A category's first GUID is not its category GUID.
        {L"{445BED7A-A46D-419A-83AF-EB9A5F6E63ED}", {"Fill"}},
    };
    for (const Case& c : cases) {
        // A new wizard for each case, so the recorded calls start empty.
        CqxComPtr<IzrCreateNewWizard> held;
        TestWizard* const wizard = MakeWizard(held);
        // Neither value could be a correct answer, so the checks below prove that both outputs are
        // reset even when there are no rows.
        ULONG count = 99;
        CzrCreateNewEntry* entries = reinterpret_cast<CzrCreateNewEntry*>(0x1);
        EXPECT_EQ(S_OK, held->GetEntries(G(c.category), &count, &entries));
        EXPECT_EQ(0u, count);
        EXPECT_EQ(nullptr, entries);
        // 38 is the length of a braced GUID: 32 hex digits, 4 hyphens and 2 braces. They are all
        // ASCII, so narrowing the characters loses nothing.
        EXPECT_EQ(c.calls, wizard->calls) << std::string(c.category, c.category + 38);
        ASSERT_EQ(1u, wizard->categories.size());
        // GetEntries passes the GUID on exactly as it was given, without looking it up in the
        // category table. GetEntriesForRecord, tested further down, does translate it.
        EXPECT_TRUE(IsEqualGUID(G(c.category), wizard->categories[0]));
    }
}

TEST_F(CzrCreateNewWizardTest, RowsBecomeEntriesWithNamesAndIconsFromTheOwner) {
    const qx::test::ScopedResourceModule resources(L"ZrSyx.dll");
    ASSERT_NE(nullptr, resources.Get());
    {
        // The block ends the life of the wizard and its owner while the resource module is still
        // in place.
        TestProvider* owner = nullptr;
        CqxComPtr<IzrProvider> ownerHeld = MakeProvider(&owner);
        const HICON direct = ::LoadIconW(nullptr, IDI_WARNING);
        // The string the folder row's nameId 152 must resolve to; it comes from the owner, not
        // from the wizard.
        owner->cachedStrings = {{152, L"EtherCAT"}};
        CqxComPtr<IzrCreateNewWizard> held;
        TestWizard* const wizard = MakeWizard(held);
        ASSERT_EQ(S_OK, wizard->SetOwner(nullptr, nullptr, nullptr, nullptr, owner));

        // This row names its text by id but brings a ready icon handle, which must come out
        // unchanged.
        CzrCreateNewRow folder;
        folder.nameId = 152;
        folder.icon = direct;
        folder.entryId = kCreatedId;
        // The opposite mix: literal text and an icon id. Its parentId is the folder's entryId,
        // which makes it a child of the first row. The three values differ, so a mix-up among them
        // would show in firstValue or secondValue.
        CzrCreateNewRow master;
        master.nameText = L"Master";
        master.iconId = 10;
        master.entryId = kUnknown;
        master.parentId = kCreatedId;
        master.firstValue = 1;
        master.furtherValue = 7;
        master.secondValue = 16;
        // Neither the text nor the icon with id 99 can be found. The row still becomes an entry,
        // with a null name and a null icon, so the count stays 3.
        CzrCreateNewRow missing;
        missing.nameId = 99;
        missing.iconId = 99;
        wizard->fillRows = {folder, master, missing};

        ULONG count = 0;
        CzrCreateNewEntry* entries = nullptr;
        ASSERT_EQ(S_OK, held->GetEntries(kSoftwareCategory, &count, &entries));
        ASSERT_EQ(3u, count);
        EXPECT_EQ(std::wstring(L"EtherCAT"), entries[0].name);
        EXPECT_EQ(direct, entries[0].icon);
        EXPECT_TRUE(IsEqualGUID(kCreatedId, entries[0].entryId));
        EXPECT_EQ(std::wstring(L"Master"), entries[1].name);
        // The handle of a loaded icon isn't known beforehand, so the test can ask no more than
        // that there is one.
        EXPECT_NE(nullptr, entries[1].icon);
        EXPECT_TRUE(IsEqualGUID(kUnknown, entries[1].entryId));
        EXPECT_TRUE(IsEqualGUID(kCreatedId, entries[1].parentId));
        EXPECT_EQ(1u, entries[1].firstValue);
        EXPECT_EQ(16u, entries[1].secondValue);
        EXPECT_EQ(nullptr, entries[2].name);
        EXPECT_EQ(nullptr, entries[2].icon);
        // Freed before the two calls below, which also receive entries or count and could
        // overwrite the pointer to the array.
        FreeEntries(entries, count);
        EXPECT_EQ(E_POINTER, held->GetEntries(kSoftwareCategory, nullptr, &entries));
        EXPECT_EQ(E_POINTER, held->GetEntries(kSoftwareCategory, &count, nullptr));
    }
}

TEST_F(CzrCreateNewWizardTest, EntriesWithoutMemoryLeaveNothingBehind) {
    // Declared first and so destroyed last, after the wizard and the refusals that refer to the
    // spy.
    qx::test::MallocSpyRegistration spy;
    CqxComPtr<IzrCreateNewWizard> held;
    TestWizard* const wizard = MakeWizard(held);
    CzrCreateNewRow row;
    row.nameText = L"Row";
    wizard->fillRows = {row, row, row};
    qx::test::TaskAllocatorRefusals refusals(*spy);
    qx::test::RefusalLoop loop(refusals);
    while (loop.NextRound()) {
        ULONG count = 99;
        CzrCreateNewEntry* entries = reinterpret_cast<CzrCreateNewEntry*>(0x1);
        // The lambda runs under the refusal of this round; when memory is refused, the answer
        // expected from GetEntries is E_OUTOFMEMORY.
        const HRESULT result =
            loop.Answer(E_OUTOFMEMORY, [&] { return held->GetEntries(kSoftwareCategory, &count, &entries); });
        // A successful round hands over a real array, which has to be freed here before the next
        // round starts.
        if (result == S_OK) {
            FreeEntries(entries, count);
            continue;
        }
        // After a failure the values 99 and 0x1 must be gone: with a count of 0 and a null array
        // the caller has nothing to free, even if some names had already been made.
        EXPECT_EQ(0u, count) << loop;
        EXPECT_EQ(nullptr, entries) << loop;
    }
    // The rows' own texts, the array and three names.
    EXPECT_GE(loop.RefusedRounds(), 4u);
    wizard->fillRows.clear();
}

TEST_F(CzrCreateNewWizardTest, RecordsNameTheirCategoryByAnyOfItsGuids) {
    struct Case {
        GUID key;
        GUID asked;
    };
    // A row's first or last GUID is translated to its category GUID; one that no row knows goes to
    // FillEntries unchanged instead of failing.
    const Case cases[] = {
        {kRemoteDataFirst, kRemoteDataCategory},
        {kDataAndRemoteDataLast, kDataCategory},
        {kUnknown, kUnknown},
    };
    for (const Case& c : cases) {
        CqxComPtr<IzrCreateNewWizard> held;
        TestWizard* const wizard = MakeWizard(held);
        const CategoryRecord record{0xFFFFFFFF, 0xFFFFFFFF, c.key};
        ULONG count = 0;
        CzrCreateNewEntry* entries = nullptr;
        EXPECT_EQ(S_OK, held->GetEntriesForRecord(&record, &count, &entries));
        // Takes the same path as GetEntriesForRecord: the four leading numbers have no effect on
        // the category that FillEntries receives.
        EXPECT_EQ(S_OK, held->WizardMethod12(1, 2, 3, 4, &record, &count, &entries));
        ASSERT_EQ(2u, wizard->categories.size());
        EXPECT_TRUE(IsEqualGUID(c.asked, wizard->categories[0]));
        EXPECT_TRUE(IsEqualGUID(c.asked, wizard->categories[1]));
        // A null record is refused before its key is read.
        EXPECT_EQ(E_POINTER, held->GetEntriesForRecord(nullptr, &count, &entries));
    }
}

// --- Creation ------------------------------------------------------------------------------------

TEST_F(CzrCreateNewWizardTest, CreateItemReportsOnlyItemsThatWereCreated) {
    // Site and host stand outside the block because the provider refers to them until it is shut
    // down.
    FakeHost site;
    FakeHost host;
    {
        TestProvider* owner = nullptr;
        CqxComPtr<IzrProvider> ownerHeld = MakeProvider(&owner);
        // Gives the owner its site, which is where created items get reported.
        ASSERT_EQ(S_OK, ownerHeld->Initialize(site.Unknown(), 0, host.Unknown(), 0));
        CqxComPtr<IzrCreateNewWizard> held;
        TestWizard* const wizard = MakeWizard(held);
        wizard->SetOwner(nullptr, nullptr, nullptr, nullptr, owner);
        QXIM record;
        record.id = kUnknown;

        // makesIds is still false, so the base's CreateItemId fails. The failure comes back
        // unchanged, and neither the site nor the record is touched.
        EXPECT_EQ(E_FAIL, held->CreateItem(nullptr, &kUnknown, 0, &record));
        EXPECT_TRUE(site.createdItems.empty());
        EXPECT_TRUE(IsEqualGUID(kUnknown, record.id));

        wizard->makesIds = true;
        // Without a record the creation succeeds but the site hears nothing.
        EXPECT_EQ(S_OK, held->CreateItem(nullptr, &kUnknown, 0, nullptr));
        EXPECT_TRUE(site.createdItems.empty());
        // Called with CreateItem's arguments, it does the same work: the new id goes into the
        // record and the site gets one item with that id.
        EXPECT_EQ(S_OK, held->WizardMethod14(nullptr, &kUnknown, 0, &record));
        ASSERT_EQ(1u, site.createdItems.size());
        EXPECT_TRUE(IsEqualGUID(kCreatedId, site.createdItems[0].id));
        EXPECT_TRUE(IsEqualGUID(kCreatedId, record.id));
        site.createdItems.clear();
        // Shutdown and the end of the block both come before the check that the host has been
        // released.
        ownerHeld->Shutdown();
    }
    ExpectReleased(host);
}

TEST_F(CzrCreateNewWizardTest, CreateItemWithoutAnOwnerCreatesButReportsNothing) {
    CqxComPtr<IzrCreateNewWizard> held;
    TestWizard* const wizard = MakeWizard(held);
    wizard->makesIds = true;
    QXIM record;
    // With no owner there is no site to tell, yet the record still receives the new id.
    EXPECT_EQ(S_OK, held->CreateItem(nullptr, nullptr, 0, &record));
    EXPECT_TRUE(IsEqualGUID(kCreatedId, record.id));
}

// --- Forwarding methods, identity and owner --------------------------------------------------------

TEST_F(CzrCreateNewWizardTest, UnnamedMethodsForwardAsTheHostExpects) {
    CqxComPtr<IzrCreateNewWizard> held;
    TestWizard* const wizard = MakeWizard(held);
    ULONG out = 0;
    // The first number is dropped and the key is passed by value to WizardMethod4, whose result
    // comes back as it is: 5 becomes 6 in out.
    EXPECT_EQ(0x4444, held->WizardMethod7(1, &kUnknown, &out, 5));
    EXPECT_EQ(6u, out);
    out = 99;
    EXPECT_EQ(0x4444, held->WizardMethod13(1, &kDataCategory, &out, 8));
    EXPECT_EQ(9u, out);
    // Here a null out is allowed, although WizardMethod4 writes through its pointer.
    EXPECT_EQ(0x4444, held->WizardMethod13(1, &kDataCategory, nullptr, 8));
    ASSERT_EQ(3u, wizard->keys.size());
    EXPECT_TRUE(IsEqualGUID(kUnknown, wizard->keys[0]));
    EXPECT_TRUE(IsEqualGUID(kDataCategory, wizard->keys[1]));
    EXPECT_EQ(E_POINTER, held->WizardMethod7(1, nullptr, &out, 5));

    GUID id = kUnknown;
    // The qualified name bypasses the override in TestWizard and reaches the base's own answer.
    EXPECT_EQ(E_FAIL, wizard->CzrCreateNewWizard::CreateItemId(0, &id));
    EXPECT_EQ(E_FAIL, held->WizardMethod6(1));
    EXPECT_EQ(E_FAIL, held->WizardMethod9(1, 2));
    EXPECT_EQ(E_FAIL, held->WizardMethod15(1, 2));
}

TEST_F(CzrCreateNewWizardTest, IdentityIsACopyOfTheRecordGiven) {
    CqxComPtr<IzrCreateNewWizard> held;
    TestWizard* const wizard = MakeWizard(held);
    CqxComPtr<IzrBindable> bindable;
    ASSERT_EQ(S_OK, bindable.QueryFrom(held.Get()));
    QXIM given;
    given.name = ::SysAllocString(L"Wizard");
    given.type = kDataCategory;
    EXPECT_EQ(S_OK, wizard->SetQXIM(&given));
    // Different pointers mean that the name was duplicated, so the wizard's copy doesn't depend on
    // the lifetime of given.
    EXPECT_NE(given.name, wizard->GetIdentity().name);

    QXIM copy;
    EXPECT_EQ(S_OK, bindable->GetQXIM(&copy));
    EXPECT_EQ(0, QXIM::Compare(given, copy));
    QXIM second;
    EXPECT_EQ(S_OK, bindable->BindableMethod5(&second));
    EXPECT_EQ(0, QXIM::Compare(given, second));
    EXPECT_EQ(E_POINTER, bindable->GetQXIM(nullptr));

    ULONG out = 5;
    // Sets out to 0 and answers S_FALSE; unlike GetQXIM it accepts a null pointer.
    EXPECT_EQ(S_FALSE, bindable->BindableMethod4(&out));
    EXPECT_EQ(0u, out);
    EXPECT_EQ(S_FALSE, bindable->BindableMethod4(nullptr));
    EXPECT_EQ(S_OK, bindable->BindToHost());

    // Null resets the identity to a blank record, so the name set above must not survive.
    EXPECT_EQ(S_OK, wizard->SetQXIM(nullptr));
    const QXIM blank;
    EXPECT_EQ(0, QXIM::Compare(blank, wizard->GetIdentity()));
    EXPECT_EQ(nullptr, wizard->GetIdentity().name);
}

TEST_F(CzrCreateNewWizardTest, ProviderOfTheWizardIsItsOwner) {
    CqxComPtr<IzrCreateNewWizard> held;
    TestWizard* const wizard = MakeWizard(held);
    IzrProvider3* provider = reinterpret_cast<IzrProvider3*>(0x1);
    // Having no owner is not an error: the answer is S_OK and the output is cleared.
    EXPECT_EQ(S_OK, held->GetProvider3(&provider));
    EXPECT_EQ(nullptr, provider);
    EXPECT_EQ(E_POINTER, held->GetProvider3(nullptr));

    TestProvider* owner = nullptr;
    CqxComPtr<IzrProvider> ownerHeld = MakeProvider(&owner);
    EXPECT_EQ(S_OK, wizard->SetOwner(&kUnknown, nullptr, nullptr, nullptr, owner));
    EXPECT_EQ(owner, wizard->GetOwner());
    EXPECT_EQ(S_OK, held->GetProvider3(&provider));
    // The provider implements several interfaces, so the cast picks the IzrProvider3 part before
    // addresses are compared.
    EXPECT_EQ(static_cast<IzrProvider3*>(owner), provider);
    // GetProvider3 hands out a reference of its own, which the caller must give back; the pointer
    // from GetOwner is not released.
    provider->Release();
}

} // namespace
} // namespace framework_test
