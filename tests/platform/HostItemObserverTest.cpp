// The stand-in host's item observers: who hears of which event, the exact removal of one
// registration, what the host drops when the project closes, and the item's state and type walk.

#include "HostProject.h"
#include "HostProjectItem.h"
#include "framework/CqxBSTR.h"
#include "support/HostItemTypes.h"

#include <gtest/gtest.h>

#include <olectl.h>

#include <string>
#include <vector>

namespace {

using projectkit::kFolderType;
using projectkit::kSlaveType;

// Records each event as "KIND:NAME" (kind 2 by the changed item's name).
class RecordingObserver : public IovProjectItemObserver {
public:
    // Only IUnknown and the observer interface are answered. Any other request clears the out
    // pointer before it fails, as COM requires.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, __uuidof(IovProjectItemObserver))) {
            *out = this;
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    // The count starts at zero and reaching zero deletes nothing, because the fixture holds the
    // observers by value. Tests read it directly as the number of references the host still keeps.
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
    ULONG STDMETHODCALLTYPE Release() override { return --references; }

    HRESULT STDMETHODCALLTYPE OnNotify(ULONG count0, IovProjectItem** items0, ULONG count1, IovProjectItem** items1,
                                       ULONG count2, IovProjectItemChange** changes) override {
        // The arrays are read in the order 0, 1, 2, so a single notification carrying several
        // kinds is recorded in that order whatever order the changes happened in.
        for (ULONG index = 0; index < count0; ++index) {
            events.push_back(L"0:" + NameOf(items0[index]));
        }
        for (ULONG index = 0; index < count1; ++index) {
            events.push_back(L"1:" + NameOf(items1[index]));
        }
        for (ULONG index = 0; index < count2; ++index) {
            // GetItem hands out a reference of its own, so it is released once the name has been
            // read; a leaked one would show up in the live-object count in TearDown.
            IovProjectItem* item = nullptr;
            EXPECT_EQ(S_OK, changes[index]->GetItem(&item));
            events.push_back(L"2:" + NameOf(item));
            item->Release();
        }
        return S_OK;
    }

    // The CqxBSTR receives the name and the return value copies it, so the result outlives the
    // BSTR. The item must have a name, since a wstring cannot be built from a null pointer.
    static std::wstring NameOf(IovProjectItem* item) {
        CqxBSTR name;
        item->GetName(name.Receive());
        return name.Get();
    }

    ULONG references = 0;
    std::vector<std::wstring> events;
};

class HostItemObserverTest : public ::testing::Test {
protected:
    // Closing comes first because it makes the host drop its registrations. The fixture then lets
    // go of its own item and project, and only after that can the observer counts and the
    // live-object count be expected at zero.
    void TearDown() override {
        project_->Close();
        top_.Reset();
        project_.Reset();
        EXPECT_EQ(0u, slaves_.references);
        EXPECT_EQ(0u, folders_.references);
        EXPECT_EQ(0, HostLiveObjectCount());
    }

    // The declaration order matters: top_ is created from project_ in its initialiser, so project_
    // has to be constructed before it.
    HostComPtr<HostProject> project_ = HostProject::Create();
    HostComPtr<HostProjectItem> top_ = project_->Root()->AddChild(kFolderType, L"Top");
    // Declared after project_ and therefore destroyed before it. The project must be closed in
    // TearDown, or a registration could outlast the observer it points to.
    RecordingObserver slaves_;
    RecordingObserver folders_;
};

TEST_F(HostItemObserverTest, ObserversHearOfTheirTypesAtAndBelowTheirItem) {
    ULONG slaveCookie = 0;
    ULONG folderCookie = 0;
    ASSERT_EQ(S_OK, top_->AdviseObserver(&slaves_, 1, &kSlaveType, &slaveCookie));
    ASSERT_EQ(S_OK, top_->AdviseObserver(&folders_, 1, &kFolderType, &folderCookie));
    EXPECT_NE(0u, slaveCookie);
    EXPECT_NE(slaveCookie, folderCookie);

    HostComPtr<HostProjectItem> slave = top_->AddChild(kSlaveType, L"S1");
    // S2 hangs below S1 and not directly below the observed item, which shows that a registration
    // covers the whole subtree.
    HostComPtr<HostProjectItem> deep = slave->AddChild(kSlaveType, L"S2");
    HostComPtr<HostProjectItem> folder = top_->AddChild(kFolderType, L"F1");
    // Outside the observed item: nobody hears of it.
    project_->Root()->AddChild(kSlaveType, L"Elsewhere");
    ASSERT_EQ(S_OK, slave->Rename(L"S1b"));
    // A rename to the same name changes nothing.
    ASSERT_EQ(S_OK, slave->SetName(L"S1b"));
    // Writing a property and removing it each count as a change of the item, which gives the two
    // "2:S2" events. The second removal finds nothing, returns S_FALSE and sends nothing.
    ASSERT_EQ(S_OK, deep->Bag()->SetText(L"Key", L"v", 1));
    ASSERT_EQ(S_OK, deep->Bag()->RemoveProperty(L"Key"));
    EXPECT_EQ(S_FALSE, deep->Bag()->RemoveProperty(L"Key"));
    ASSERT_EQ(S_OK, top_->RemoveChild(slave.Get(), 0));

    // Only the removed item itself is told of; its subtree goes with it.
    const std::vector<std::wstring> slaveEvents = {L"0:S1", L"0:S2", L"2:S1b", L"2:S2", L"2:S2", L"1:S1b"};
    EXPECT_EQ(slaveEvents, slaves_.events);
    EXPECT_EQ(std::vector<std::wstring>{L"0:F1"}, folders_.events);
    // The counts cover both observers together: kind 0 is S1, S2 and F1, kind 1 is the removed
    // S1b, and kind 2 is the rename plus the two bag changes. "Elsewhere" had no observer and so
    // adds nothing.
    EXPECT_EQ(3u, project_->Observers().SentCount(0));
    EXPECT_EQ(1u, project_->Observers().SentCount(1));
    EXPECT_EQ(3u, project_->Observers().SentCount(2));
}

TEST_F(HostItemObserverTest, UnadviseRemovesExactlyThatRegistrationOfThatItem) {
    HostComPtr<HostProjectItem> other = top_->AddChild(kFolderType, L"Other");
    ULONG first = 0;
    ULONG second = 0;
    ASSERT_EQ(S_OK, top_->AdviseObserver(&slaves_, 1, &kSlaveType, &first));
    // The same observer with the same type is registered a second time. The host does not merge
    // the two: each has its own cookie and its own reference.
    ASSERT_EQ(S_OK, top_->AdviseObserver(&slaves_, 1, &kSlaveType, &second));
    EXPECT_EQ(2u, slaves_.references);

    // A cookie is taken back only by the item that handed it out.
    EXPECT_EQ(CONNECT_E_NOCONNECTION, other->UnadviseObserver(first));
    ASSERT_EQ(S_OK, top_->UnadviseObserver(first));
    EXPECT_EQ(CONNECT_E_NOCONNECTION, top_->UnadviseObserver(first));

    const auto& left = project_->Observers().Registrations();
    ASSERT_EQ(1u, left.size());
    // Both registrations share observer, type and item, so only the cookie can tell which one
    // went. The second must be the one left.
    EXPECT_EQ(second, left[0].cookie);
    EXPECT_EQ(top_->Id(), left[0].itemId);
    EXPECT_EQ(1u, slaves_.references);
    top_->AddChild(kSlaveType, L"S");
    // One event and not two: the withdrawn registration no longer delivers.
    EXPECT_EQ(std::vector<std::wstring>{L"0:S"}, slaves_.events);
}

TEST_F(HostItemObserverTest, AdviseRefusesNullsAndDetachedItems) {
    // The start value 7 makes it visible that the refused call below really writes zero into the
    // cookie.
    ULONG cookie = 7;
    EXPECT_EQ(E_POINTER, top_->AdviseObserver(&slaves_, 1, &kSlaveType, nullptr));
    EXPECT_EQ(E_POINTER, top_->AdviseObserver(nullptr, 1, &kSlaveType, &cookie));
    EXPECT_EQ(0u, cookie);
    EXPECT_EQ(E_POINTER, top_->AdviseObserver(&slaves_, 1, nullptr, &cookie));
    // The pointer keeps the removed item alive, so it can still be called. It must then refuse on
    // account of its state, even though the arguments are valid.
    HostComPtr<HostProjectItem> gone = top_->AddChild(kFolderType, L"Gone");
    ASSERT_EQ(S_OK, top_->RemoveChild(gone.Get(), 0));
    EXPECT_EQ(E_UNEXPECTED, gone->AdviseObserver(&slaves_, 1, &kSlaveType, &cookie));
    EXPECT_EQ(E_UNEXPECTED, gone->UnadviseObserver(1));
    EXPECT_TRUE(project_->Observers().Registrations().empty());
}

TEST_F(HostItemObserverTest, ClosingTheProjectDropsWhatObserversLeftAndSaysSo) {
    ULONG cookie = 0;
    ASSERT_EQ(S_OK, top_->AdviseObserver(&slaves_, 1, &kSlaveType, &cookie));
    ULONG closing = 7;
    ASSERT_EQ(S_OK, top_->IsClosing(&closing));
    EXPECT_EQ(0u, closing);
    // Nobody calls UnadviseObserver here, so Close itself has to release the observer. TearDown
    // closes the project again, so a second Close must be harmless.
    project_->Close();
    EXPECT_TRUE(project_->Observers().Registrations().empty());
    EXPECT_EQ(0u, slaves_.references);
    ASSERT_EQ(S_OK, top_->IsClosing(&closing));
    EXPECT_EQ(1u, closing);
}

TEST_F(HostItemObserverTest, ItemsOfATypeBelowAnItemComeDepthFirst) {
    HostComPtr<HostProjectItem> a = top_->AddChild(kSlaveType, L"A");
    // The type filters what is listed, not where the walk goes: A1 is found although the folder
    // between it and A is left out.
    a->AddChild(kFolderType, L"skip")->AddChild(kSlaveType, L"A1");
    top_->AddChild(kSlaveType, L"B");
    HostComPtr<IovEnumProjectItem> items;
    ASSERT_EQ(S_OK, top_->EnumItemsOfType(kSlaveType, items.Receive()));
    std::vector<std::wstring> names;
    IovProjectItem* item = nullptr;
    // Next returns S_OK only when it delivers the full number asked for, so the loop ends when the
    // items run out. The fetched count may be null because one item is requested at a time. Each
    // item arrives with a reference to release.
    while (items->Next(1, &item, nullptr) == S_OK) {
        names.push_back(RecordingObserver::NameOf(item));
        item->Release();
    }
    EXPECT_EQ((std::vector<std::wstring>{L"A", L"A1", L"B"}), names);
    EXPECT_EQ(E_POINTER, top_->EnumItemsOfType(kSlaveType, nullptr));
}

} // namespace
