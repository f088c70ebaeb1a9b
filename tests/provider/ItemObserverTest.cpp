// The item observer's routing of the host's events by item type and kind, the type list it
// advises with, and the exact removal of its one registration.

#include "HostProject.h"
#include "HostProjectItem.h"
#include "HostItemChange.h"
#include "provider/IovProjectItemObserverImpl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using qx::ecat::configurator::ov::IovProjectItemObserverImpl;

const GUID kTypeA = {0x0A000000, 0, 0, {0, 0, 0, 0, 0, 0, 0, 1}};
const GUID kTypeB = {0x0B000000, 0, 0, {0, 0, 0, 0, 0, 0, 0, 2}};
const GUID kTypeC = {0x0C000000, 0, 0, {0, 0, 0, 0, 0, 0, 0, 3}};
// The default Guid: an entry under it answers every type of its kind.
const GUID kEveryType = {0x5DCB1616, 0x8ADE, 0x4496, {0x8D, 0x70, 0x89, 0x5D, 0x84, 0x03, 0x4A, 0x17}};

// Entries: B kind 0, A kind 0 (added later, so A sorts first in the advise), every type kind 1
// and B kind 1 (never taken: the default entry comes first), C kind 2 with a change handler
// and A kind 2 with an item handler only (a change never uses it).
class Watcher : public IovProjectItemObserverImpl<Watcher> {
public:
    // A successful query adds a reference, so an interface the host obtains this way counts in
    // references until it is released. An unknown interface leaves the caller's pointer null.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        *out = IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, __uuidof(IovProjectItemObserver)) ? this : nullptr;
        if (*out == nullptr) {
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
    // Reaching zero deletes nothing, because the watcher is a plain member or local of the test.
    // The count exists only to be compared.
    ULONG STDMETHODCALLTYPE Release() override { return --references; }

    // Logs "what:name", for example "added:b", and frees the name, which the caller of GetName
    // owns. The result is a failure on purpose: OnNotify must still answer S_OK.
    HRESULT Seen(const wchar_t* what, IovProjectItem* item) {
        BSTR name = nullptr;
        item->GetName(&name);
        calls.push_back(std::wstring(what) + L":" + name);
        ::SysFreeString(name);
        return E_FAIL;
    }
    HRESULT OnAdded(IovProjectItem* item) { return Seen(L"added", item); }
    HRESULT OnGone(IovProjectItem* item) { return Seen(L"gone", item); }
    HRESULT OnGoneOfB(IovProjectItem* item) { return Seen(L"goneB", item); }
    HRESULT OnChanged(IovProjectItemChange* change) {
        // GetItem hands out a counted reference, released below once the name is logged.
        IovProjectItem* item = nullptr;
        change->GetItem(&item);
        Seen(L"changed", item);
        item->Release();
        return E_FAIL;
    }

    ULONG references = 0;
    // Counts the runs of RegisterHandlers; a table built more than once would show here.
    int registrations = 0;
    std::vector<std::wstring> calls;

protected:
    void RegisterHandlers() override {
        ++registrations;
        AddHandler(kTypeB, 0, {&Watcher::OnAdded, nullptr});
        AddHandler(kTypeA, 0, {&Watcher::OnAdded, nullptr});
        // Stands before the B entry of the same kind, so a gone B logs "gone:b" and "goneB" never
        // appears. Swapping the two lines would change the expected calls.
        AddHandler(kEveryType, 1, {&Watcher::OnGone, nullptr});
        AddHandler(kTypeB, 1, {&Watcher::OnGoneOfB, nullptr});
        AddHandler(kTypeC, 2, {nullptr, &Watcher::OnChanged});
        AddHandler(kTypeA, 2, {&Watcher::OnAdded, nullptr});
    }
};

class ItemObserverTest : public ::testing::Test {
protected:
    // The project closes first so that the host gives back its references before the count is
    // compared with zero.
    void TearDown() override {
        project_->Close();
        project_.Reset();
        EXPECT_EQ(0u, watcher_.references);
    }

    HostComPtr<HostProject> project_ = HostProject::Create();
    Watcher watcher_;
};

TEST_F(ItemObserverTest, EventsGoToTheHandlerOfTheirItemTypeAndKind) {
    HostComPtr<HostProjectItem> a = project_->Root()->AddChild(kTypeA, L"a");
    HostComPtr<HostProjectItem> b = project_->Root()->AddChild(kTypeB, L"b");
    HostComPtr<HostProjectItem> c = project_->Root()->AddChild(kTypeC, L"c");
    // The type C item has no entry of kind 0 and the null entry has no item, so both must be
    // skipped without stopping the items after them.
    IovProjectItem* added[] = {c.Get(), b.Get(), nullptr, a.Get()};
    IovProjectItem* gone[] = {b.Get(), c.Get()};
    HostComPtr<HostItemChange> changeOfC = HostItemChange::Create(c.Get());
    HostComPtr<HostItemChange> changeOfA = HostItemChange::Create(a.Get());
    HostComPtr<HostItemChange> changeOfNothing = HostItemChange::Create(nullptr);
    IovProjectItemChange* changes[] = {changeOfA.Get(), changeOfNothing.Get(), changeOfC.Get()};

    // Handler failures are not the host's business.
    EXPECT_EQ(S_OK, watcher_.OnNotify(4, added, 2, gone, 3, changes));
    // Within a kind the calls follow the order of the host's array, b before a, not the order of
    // the types. Of the three changes only that of c leaves a call.
    const std::vector<std::wstring> expected = {L"added:b", L"added:a", L"gone:b", L"gone:c", L"changed:c"};
    EXPECT_EQ(expected, watcher_.calls);
    EXPECT_EQ(1, watcher_.registrations);
    EXPECT_EQ(S_OK, watcher_.OnNotify(0, nullptr, 0, nullptr, 0, nullptr));
}

TEST_F(ItemObserverTest, TheAdviseNamesEachTypeOnceInByteOrderAndTheUnadviseTakesBackThatOne) {
    HostComPtr<HostProjectItem> watched = project_->Root()->AddChild(kTypeC, L"watched");
    // A second observer on the same item gives the unadvise something it could wrongly remove.
    ULONG foreignCookie = 0;
    Watcher other;
    ASSERT_EQ(S_OK, watched->AdviseObserver(&other, 1, &kTypeA, &foreignCookie));

    ASSERT_EQ(S_OK, watcher_.AdviseHostItem(watched.Get()));
    // A second advise is refused while the first stands, and the count of two below shows that it
    // added nothing.
    EXPECT_EQ(E_UNEXPECTED, watcher_.AdviseHostItem(watched.Get()));
    // Bound as a reference, so the same name shows the list after the unadvise too.
    const auto& registrations = project_->Observers().Registrations();
    ASSERT_EQ(2u, registrations.size());
    EXPECT_EQ(watcher_.GetAdviseCookie(), registrations[1].cookie);
    // Six entries give four types: B is registered first but listed second, and the types with two
    // entries appear once.
    const std::vector<GUID> types = {kTypeA, kTypeB, kTypeC, kEveryType};
    EXPECT_EQ(types, registrations[1].types);

    watched->AddChild(kTypeA, L"new");
    EXPECT_EQ(std::vector<std::wstring>{L"added:new"}, watcher_.calls);

    EXPECT_EQ(S_OK, watcher_.UnadviseHostItem());
    // With no registration left a repeated unadvise reports S_FALSE rather than an error.
    EXPECT_EQ(S_FALSE, watcher_.UnadviseHostItem());
    ASSERT_EQ(1u, registrations.size());
    EXPECT_EQ(foreignCookie, registrations[0].cookie);
    EXPECT_EQ(0u, watcher_.references);
    EXPECT_EQ(S_OK, watched->UnadviseObserver(foreignCookie));
}

// A null host item is refused before any registration is recorded.
TEST_F(ItemObserverTest, NoHostItemNoAdvise) {
    EXPECT_EQ(E_POINTER, watcher_.AdviseHostItem(nullptr));
    EXPECT_FALSE(watcher_.IsAdvised());
}

} // namespace
