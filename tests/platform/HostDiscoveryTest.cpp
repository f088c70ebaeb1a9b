// The stand-in host's discovery dialog over a provider's expert and copier: what it registers,
// how it names the records the copier describes, and which records it hands back to copy.

#include "HostDiscovery.h"
#include "HostItemRecord.h"
#include "HostObject.h"
#include "HostProject.h"
#include "framework/CQXComObject.h"
#include "framework/CzrProvider.h"
#include "host/ProjectProvider.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Used for the provider's expert and also as the id of the folder that every record is described
// under, which is what the parentId check looks for.
constexpr GUID kProviderId = {0xD2000001, 0x0000, 0x4000, {0x80, 0, 0, 0, 0, 0, 0, 1}};
constexpr GUID kRecordType = {0xD2000002, 0x0000, 0x4000, {0x80, 0, 0, 0, 0, 0, 0, 2}};
constexpr GUID kItemType = {0xD2000003, 0x0000, 0x4000, {0x80, 0, 0, 0, 0, 0, 0, 3}};

// One record as a test wants it described. Label and flags go to the description sink unchanged.
struct Listed {
    const wchar_t* label;
    ULONG flags;
};

// What the fakes heard.
struct Log {
    std::vector<GUID> copied;
    std::wstring sourceItem;
    bool reservedGiven = false;
};
// The fakes are created by the provider and the expert, out of the test's reach, so they log
// through this pointer. They use it unchecked: SetUp has to set it before a dialog opens.
Log* logged = nullptr;

// Replaces only the first field of kRecordType by the index: row 2 gets 0xE0000002 and keeps the
// rest. Ids therefore differ for each row, even where two rows have the same label.
GUID RecordId(size_t index) {
    GUID id = kRecordType;
    id.Data1 = 0xE0000000 + static_cast<ULONG>(index);
    return id;
}

// A copier that lists one record per row, describes each with its label and flags under a
// folder of its own, and logs the records it is asked to copy.
class FakeCopier : public IpcCopier3, public HostObjectBase {
public:
    HOST_OBJECT_UNKNOWN()

    HRESULT STDMETHODCALLTYPE EnumItems(IEnumQXIM** records) noexcept override {
        // Sized in full before the loop takes addresses, because a vector that grew would move its
        // records and leave the pointers dangling.
        std::vector<HostItemRecord> made(rows_.size());
        std::vector<const HostQXIM*> pointers;
        for (size_t i = 0; i < rows_.size(); ++i) {
            made[i].Record().id = RecordId(i);
            made[i].Record().type = kRecordType;
            pointers.push_back(&made[i].Record());
        }
        *records = HostEnumRecords::Create(pointers).Detach();
        return S_OK;
    }
    // Finds the row by the record's id and not by its label, so rows with equal labels are still
    // described one by one. A record that EnumItems did not list gets E_INVALIDARG.
    HRESULT STDMETHODCALLTYPE DescribeItem(const QXIM* record, IpcDescriptionSink* sink) noexcept override {
        HostItemRecord folder;
        folder.Record().id = kProviderId;
        for (size_t i = 0; i < rows_.size(); ++i) {
            if (IsEqualGUID(HostRecordOf(record)->id, RecordId(i))) {
                return sink->DescribeRecord(rows_[i].label, nullptr, folder.Get(), 0, rows_[i].flags);
            }
        }
        return E_INVALIDARG;
    }
    // The methods that only return S_OK are there to complete the interface; they log nothing and
    // ignore their arguments.
    HRESULT STDMETHODCALLTYPE CopierMethod5(DWORD_PTR, DWORD_PTR) noexcept override { return S_OK; }
    HRESULT STDMETHODCALLTYPE CheckItem(const QXIM*, IpcCheckSink*) noexcept override { return S_OK; }
    HRESULT STDMETHODCALLTYPE CopierMethod7(DWORD_PTR) noexcept override { return S_OK; }
    // Takes the records one by one and logs their ids in the order they arrive, which is how a
    // test sees the order of the copy.
    HRESULT STDMETHODCALLTYPE CopyItems(IEnumQXIM* chosen, IpcEnumConflict*, DWORD_PTR, DWORD_PTR, DWORD_PTR) noexcept override {
        for (;;) {
            HostItemRecord record;
            // With one record asked for, an enumerator accepts null for the fetched count.
            // Anything but S_OK ends the loop, so an empty list copies nothing and still succeeds.
            if (chosen->Next(1, record.Get(), nullptr) != S_OK) {
                return S_OK;
            }
            logged->copied.push_back(record.Record().id);
        }
    }
    HRESULT STDMETHODCALLTYPE CopierMethod9(DWORD_PTR, DWORD_PTR) noexcept override { return S_OK; }
    HRESULT STDMETHODCALLTYPE CopierMethod10(DWORD_PTR, DWORD_PTR) noexcept override { return S_OK; }
    HRESULT STDMETHODCALLTYPE CopierMethod11(DWORD_PTR, DWORD_PTR, DWORD_PTR) noexcept override { return S_OK; }
    HRESULT STDMETHODCALLTYPE CopierMethod12(DWORD_PTR, DWORD_PTR, DWORD_PTR) noexcept override { return S_OK; }
    HRESULT STDMETHODCALLTYPE CopierMethod13(DWORD_PTR, DWORD_PTR, DWORD_PTR, DWORD_PTR) noexcept override {
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE CopierMethod14(DWORD_PTR, DWORD_PTR) noexcept override { return S_OK; }
    HRESULT STDMETHODCALLTYPE CopierMethod15() noexcept override { return S_OK; }
    HRESULT STDMETHODCALLTYPE CopierMethod16() noexcept override { return S_OK; }

protected:
    explicit FakeCopier(std::vector<Listed> rows) : rows_(std::move(rows)) {}
    // Both interfaces are answered with the same pointer, so the object keeps one COM identity;
    // null stands for an interface it does not have.
    IUnknown* HostQueryInterface(REFIID iid) noexcept {
        return IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, __uuidof(IpcCopier3))
                   ? static_cast<IpcCopier3*>(this)
                   : nullptr;
    }

private:
    std::vector<Listed> rows_;
};

class FakeExpert : public IpcExpert3, public HostObjectBase {
public:
    HOST_OBJECT_UNKNOWN()

    HRESULT STDMETHODCALLTYPE RegisterTypes(IpcTypeSink* types, DWORD_PTR, IpcExpertSink* experts) noexcept override {
        // One type and one expert per call. A dialog that kept the registrations of an earlier run
        // would show two of each after opening again.
        types->RegisterType(kRecordType);
        return experts->RegisterExpert(kProviderId, kItemType, L"Fake Device", nullptr, L"more");
    }
    HRESULT STDMETHODCALLTYPE CreateCopier(IUnknown* source, DWORD_PTR, IpcCopier3** copier,
                                           void** reserved) noexcept override {
        // Only notes whether the host passed a place for this result; nothing is written to it.
        logged->reservedGiven = reserved != nullptr;
        HostComPtr<IpcCopySource> copySource;
        HostComPtr<IovProjectItem> item;
        BSTR name = nullptr;
        // Each step runs only if the one before succeeded, so the name is read just when there is
        // an item. If a step fails the log stays empty, but a copier is made all the same.
        if (SUCCEEDED(copySource.QueryFrom(source)) && copySource->GetSourceItem(item.Receive()) == S_OK &&
            item->GetName(&name) == S_OK) {
            logged->sourceItem = name;
            SysFreeString(name);
        }
        *copier = HostObject<FakeCopier>::Create(rows_).Detach();
        return S_OK;
    }

protected:
    explicit FakeExpert(std::vector<Listed> rows) : rows_(std::move(rows)) {}
    IUnknown* HostQueryInterface(REFIID iid) noexcept {
        return IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, __uuidof(IpcExpert3)) ? static_cast<IpcExpert3*>(this)
                                                                                       : nullptr;
    }

private:
    std::vector<Listed> rows_;
};

// Offers one expert for items named "Bus", none for any other.
class DiscoveryProvider : public CzrProvider, public IovDiscoveryExpertFactory {
public:
    QX_BEGIN_INTERFACE_MAP(DiscoveryProvider, IzrProvider)
    QX_INTERFACE_ENTRY(IovDiscoveryExpertFactory)
    QX_INTERFACE_ENTRY_CHAIN(CzrProvider)
    QX_END_INTERFACE_MAP()

    HRESULT STDMETHODCALLTYPE CreateDiscoveryExperts(IUnknown* item, ULONG* count, GUID** ids,
                                                     IUnknown*** experts) noexcept override {
        *count = 0;
        *ids = nullptr;
        *experts = nullptr;
        HostComPtr<IovProjectItem> parent;
        BSTR name = nullptr;
        // The string is built only after GetName has returned S_OK, as a std::wstring must not be
        // made from null. SysFreeString below accepts null, so it needs no check.
        const bool bus = SUCCEEDED(parent.QueryFrom(item)) && parent->GetName(&name) == S_OK &&
                         std::wstring(name) == L"Bus";
        SysFreeString(name);
        // Having no expert is no error: the answer is S_OK with a count of 0 and null lists, and
        // the dialog turns that into S_FALSE.
        if (!bus) {
            return S_OK;
        }
        *ids = static_cast<GUID*>(CoTaskMemAlloc(sizeof(GUID)));
        **ids = kProviderId;
        *experts = static_cast<IUnknown**>(CoTaskMemAlloc(sizeof(IUnknown*)));
        **experts = static_cast<IpcExpert3*>(HostObject<FakeExpert>::Create(rows).Detach());
        *count = 1;
        // The receiver now owns three things: both arrays, from the task allocator, and the
        // reference to the expert that Detach gave up.
        return S_OK;
    }

    // Public so that a test can fill it. It has to be set before Open, since the expert keeps its
    // own list from the moment it is made.
    std::vector<Listed> rows;

protected:
    DiscoveryProvider() = default;
    ~DiscoveryProvider() override = default;
};

class HostDiscoveryTest : public ::testing::Test {
protected:
    // The provider is not connected to the project here; the tests hand it to the dialog directly.
    void SetUp() override {
        logged = &log_;
        CQXComObject<DiscoveryProvider>* provider = nullptr;
        ASSERT_EQ(S_OK, CQXComObject<DiscoveryProvider>::CreateInstanceAddRef(&provider));
        provider_.Attach(provider);
    }
    void TearDown() override {
        project_->Close();
        logged = nullptr;
    }

    Log log_;
    HostComPtr<HostProject> project_ = HostProject::Create();
    // Needs project_ for its initial value, so it has to be declared after it: members are
    // initialised in the order of their declaration.
    HostComPtr<HostProjectItem> bus_ = project_->Root()->AddChild(kItemType, L"Bus");
    HostComPtr<CQXComObject<DiscoveryProvider>> provider_;
};

TEST_F(HostDiscoveryTest, RowsAreKeyedByTheLabelsIdentityPartAndKeepWhatFollowsAsTheirRemark) {
    provider_->rows = {
        {L"Onboard Ethernet 1 (ID:0)(Already In Project)", 1},
        {L"VF-D04 (Address 1) \nAnother device already presents at this position.", 0},
        {L"Unit (2) (Slot 3) ", 0},
        {L"A message\nthat goes on", 1},
        {L"Unit (2) (Slot 3) ", 0},
        {L"ECAT Provider", 0x11},
    };
    HostDiscoveryDialog dialog;
    std::wstring error;
    ASSERT_EQ(S_OK, dialog.Open(*provider_.Get(), *bus_.Get(), error));
    // The key ends with the last identity part in parentheses. "Onboard Ethernet 1 (ID:0)(Already
    // In Project)" is cut after "(ID:0)" and the rest is the remark, while "Unit (2) (Slot 3) "
    // keeps both parts and loses the blank. Without such a part the label is cut at the line break
    // and the row counts as not identified. Of the flags used here, 0 can be copied, 1 cannot, and
    // 0x11 is a folder.
    const struct {
        const wchar_t* key;
        const wchar_t* remark;
        bool identified;
        bool copyable;
        bool folder;
    } expected[] = {
        {L"Onboard Ethernet 1 (ID:0)", L"(Already In Project)", true, false, false},
        {L"VF-D04 (Address 1)", L"Another device already presents at this position.", true, true, false},
        {L"Unit (2) (Slot 3)", L"", true, true, false},
        {L"A message", L"that goes on", false, false, false},
        {L"Unit (2) (Slot 3) #2", L"", true, true, false},
        {L"ECAT Provider", L"", false, false, true},
    };
    ASSERT_EQ(std::size(expected), dialog.Rows().size());
    for (size_t i = 0; i < std::size(expected); ++i) {
        const HostDiscoveryRow& row = dialog.Rows()[i];
        EXPECT_EQ(expected[i].key, row.key) << i;
        EXPECT_EQ(expected[i].remark, row.remark) << i;
        EXPECT_EQ(expected[i].identified, row.identified) << i;
        EXPECT_EQ(expected[i].copyable, row.Copyable()) << i;
        EXPECT_EQ(expected[i].folder, row.IsFolder()) << i;
        EXPECT_TRUE(IsEqualGUID(kProviderId, row.description.parentId)) << i;
    }
    EXPECT_EQ(L"Bus", log_.sourceItem);
    EXPECT_TRUE(log_.reservedGiven);
    ASSERT_EQ(1u, dialog.Experts().size());
    EXPECT_EQ(L"Fake Device", dialog.Experts()[0].description);
    EXPECT_EQ(L"more", dialog.Experts()[0].further);
    ASSERT_EQ(1u, dialog.RegisteredTypes().size());
    EXPECT_TRUE(IsEqualGUID(kRecordType, dialog.RegisteredTypes()[0]));
    // The second "Unit (2) (Slot 3)" is row 4, counted from 0; the suffix goes to the later of two
    // equal keys.
    EXPECT_EQ(&dialog.Rows()[4], dialog.FindRow(L"Unit (2) (Slot 3) #2"));
    // Part of a key finds nothing, even when it looks like an identity.
    EXPECT_EQ(nullptr, dialog.FindRow(L"Unit (2)"));

    // Opened again, the dialog shows this run's registration and records only.
    ASSERT_EQ(S_OK, dialog.Open(*provider_.Get(), *bus_.Get(), error));
    EXPECT_EQ(1u, dialog.Experts().size());
    EXPECT_EQ(1u, dialog.RegisteredTypes().size());
    EXPECT_EQ(std::size(expected), dialog.Rows().size());
}

TEST_F(HostDiscoveryTest, CopyHandsTheChosenRecordsToTheCopierInTheCallersOrder) {
    provider_->rows = {{L"A (ID:0)", 0}, {L"B (ID:1)", 0}, {L"C (ID:2)", 0}};
    HostDiscoveryDialog dialog;
    std::wstring error;
    ASSERT_EQ(S_OK, dialog.Open(*provider_.Get(), *bus_.Get(), error));
    // The records are given in reverse, and the middle one is left out, so neither the listed
    // order nor a copy of everything would pass.
    ASSERT_EQ(S_OK, dialog.Copy({&dialog.Rows()[2], &dialog.Rows()[0]}));
    ASSERT_EQ(2u, log_.copied.size());
    EXPECT_TRUE(IsEqualGUID(RecordId(2), log_.copied[0]));
    EXPECT_TRUE(IsEqualGUID(RecordId(0), log_.copied[1]));
}

TEST_F(HostDiscoveryTest, AnItemWithoutExpertOpensNothing) {
    HostComPtr<HostProjectItem> other = project_->Root()->AddChild(kItemType, L"Other");
    HostDiscoveryDialog dialog;
    std::wstring error;
    // The provider knows only items named "Bus". Without an expert there is no copier, and Copy
    // then fails even for an empty choice.
    EXPECT_EQ(S_FALSE, dialog.Open(*provider_.Get(), *other.Get(), error));
    EXPECT_FALSE(dialog.HasCopier());
    EXPECT_TRUE(dialog.Rows().empty());
    EXPECT_EQ(E_UNEXPECTED, dialog.Copy({}));
}

TEST(HostEnumRecordsTest, NextAnswersSFalseWhenFewerThanAskedAreLeftAndACloneStartsAtTheFirst) {
    HostItemRecord a;
    HostItemRecord b;
    a.Record().id = RecordId(0);
    b.Record().id = RecordId(1);
    HostComPtr<HostEnumRecords> records = HostEnumRecords::Create({&a.Record(), &b.Record()});
    HostItemRecord out[3];
    // Starts at a value that no call here returns, so the check shows that the count was written.
    ULONG fetched = 9;
    EXPECT_EQ(S_OK, records->Next(1, out[0].Get(), &fetched));
    EXPECT_EQ(1u, fetched);
    HostComPtr<IEnumQXIM> clone;
    // Taken after one record has been read, yet the clone is expected to begin at the first record
    // and not at the current position.
    ASSERT_EQ(S_OK, records->Clone(clone.Receive()));
    // Two are asked for and one is left: the one is still delivered and counted, and S_FALSE only
    // says that it was fewer than asked.
    EXPECT_EQ(S_FALSE, records->Next(2, out[1].Get(), &fetched));
    EXPECT_EQ(1u, fetched);
    EXPECT_TRUE(IsEqualGUID(RecordId(1), out[1].Record().id));
    // The clone has to go on working once the enumerator it came from is released.
    records.Reset();
    HostItemRecord first;
    EXPECT_EQ(S_OK, clone->Next(1, first.Get(), nullptr));
    EXPECT_TRUE(IsEqualGUID(RecordId(0), first.Record().id));
    // One record is left after the read above, so skipping 2 runs past the end and answers
    // S_FALSE.
    EXPECT_EQ(S_FALSE, clone->Skip(2));
    EXPECT_EQ(S_OK, clone->Reset());
}

} // namespace
