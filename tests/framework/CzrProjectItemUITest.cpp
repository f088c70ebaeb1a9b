// Project item objects bound to stand-in host items the way the host and the item-type
// registration bind them.

#include "support/HostEngineLibrary.h"
#include "HostProviderCallback.h"
#include "ProjectKitFixture.h"
#include "framework/CqxBSTR.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

namespace {

using namespace projectkit;

std::wstring TextOf(BSTR text) {
    return std::wstring(text != nullptr ? text : L"", SysStringLen(text));
}

template <class I>
CqxComPtr<I> Query(HostProjectItem* item) {
    CqxComPtr<I> result;
    result.QueryFrom(static_cast<IovProjectItem*>(item));
    return result;
}

using CzrProjectItemUITest = ProjectTest;

TEST_F(CzrProjectItemUITest, ABoundObjectAnswersFromItsHostItem) {
    HostComPtr<HostProjectItem> item = Root()->AddChild(kFolderType, L"Folder");
    TestItem* object = ItemObjectOf(item.Get());
    ASSERT_NE(nullptr, object);
    EXPECT_EQ(static_cast<IovProjectItem*>(item.Get()), object->GetHostProjectItem());
    EXPECT_EQ(object, provider_->FindItemInMapA(object->GetIdentity()));

    // Queries on the host item reach the item object's interfaces.
    CqxComPtr<IzrItemUI5> itemUI = Query<IzrItemUI5>(item.Get());
    ASSERT_TRUE(itemUI);
    CqxBSTR name;
    EXPECT_EQ(S_OK, itemUI->GetName(name.Receive()));
    EXPECT_EQ(L"Folder", TextOf(name.Get()));

    CqxComPtr<IzrProjectItemUI> projectItemUI = Query<IzrProjectItemUI>(item.Get());
    EXPECT_EQ(S_OK, projectItemUI->Rename(L"Renamed"));
    EXPECT_EQ(L"Renamed", item->Name());
    CqxComPtr<IovProjectItem> host;
    EXPECT_EQ(S_OK, projectItemUI->QueryHostItem(host.Receive()));
    EXPECT_EQ(static_cast<IovProjectItem*>(item.Get()), host.Get());
    CqxBSTR path;
    EXPECT_EQ(S_FALSE, projectItemUI->GetFilePath(path.Receive()));
    item->SetFilePath(L"C:\\Programs\\Item.gd");
    EXPECT_EQ(S_OK, projectItemUI->GetFilePath(path.Receive()));
    EXPECT_EQ(L"C:\\Programs\\Item.gd", TextOf(path.Get()));
    IzrItemUI5* own = nullptr;
    EXPECT_EQ(S_OK, projectItemUI->GetItemUI(&own));
    EXPECT_EQ(static_cast<IzrItemUI5*>(object), own);

    // The item object's bag is the host item's.
    CqxComPtr<IovProjectPropertyBag> bag = Query<IovProjectPropertyBag>(item.Get());
    ASSERT_TRUE(bag);
    ASSERT_EQ(static_cast<IovProjectPropertyBag*>(object), bag.Get());
    EXPECT_EQ(S_OK, bag->SetInt32(L"_logicItemPtr", 1234, 0));
    ASSERT_NE(nullptr, item->Bag()->Find(L"_logicItemPtr"));
    EXPECT_EQ(1234, item->Bag()->Find(L"_logicItemPtr")->number);
    EXPECT_FALSE(item->Bag()->Find(L"_logicItemPtr")->persist);

    // Removing the item unbinds its object, which leaves the provider's maps.
    const QXIM identity = object->GetIdentity();
    EXPECT_EQ(S_OK, Root()->RemoveChild(item.Get(), 0));

    EXPECT_EQ(nullptr, provider_->FindItemInMapA(identity));
    EXPECT_EQ(nullptr, provider_->FindItemInMapB(identity));
}

TEST_F(CzrProjectItemUITest, DeletingGoesToTheHostItem) {
    HostComPtr<HostProjectItem> item = Root()->AddChild(kFolderType, L"Folder");
    TestItem* object = ItemObjectOf(item.Get());
    ASSERT_NE(nullptr, object);
    object->SetFlagsField(CzrItemUI::kFlagDeletable);
    CqxComPtr<IzrProjectItemUI> projectItemUI = Query<IzrProjectItemUI>(item.Get());
    EXPECT_EQ(S_OK, projectItemUI->CanDelete());
    EXPECT_EQ(S_FALSE, projectItemUI->CanCapability4());
    // The Delete key on a deletable item deletes its host item.
    EXPECT_EQ(S_OK, Query<IzrItemUI5>(item.Get())->HandleKey(WM_KEYDOWN, VK_DELETE, 0));
    EXPECT_TRUE(Root()->Children().empty());
}

TEST_F(CzrProjectItemUITest, FlagsAnswerDeleteAndCapabilityQuestions) {
    HostComPtr<HostProjectItem> item = Root()->AddChild(kFolderType, L"Folder");
    TestItem* object = ItemObjectOf(item.Get());
    ASSERT_NE(nullptr, object);
    const struct {
        ULONG flags;
        HRESULT canDelete;
        HRESULT capability4;
    } cases[] = {{CzrItemUI::kInitialFlags, S_FALSE, S_FALSE}, {0x12, S_OK, S_FALSE}, {0x14, S_FALSE, S_OK}};
    for (const auto& c : cases) {
        object->SetFlagsField(c.flags);
        EXPECT_EQ(c.canDelete, object->CanDelete()) << c.flags;
        EXPECT_EQ(c.capability4, object->CanCapability4()) << c.flags;
    }
}

TEST_F(CzrProjectItemUITest, AnUnboundObjectAnswersUnexpectedInsteadOfCallingThroughNull) {
    CQXComPolyObject<TestItem>* poly = nullptr;
    ASSERT_EQ(S_OK, CQXComPolyObject<TestItem>::CreateInstance(nullptr, &poly));
    CqxComPtr<IUnknown> unknown;
    ASSERT_EQ(S_OK, poly->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(unknown.Receive())));
    TestItem* object = poly->GetContainedObject();

    BSTR text = reinterpret_cast<BSTR>(1);
    LONG number = 0;
    HICON icon = reinterpret_cast<HICON>(1);
    const std::function<HRESULT()> calls[] = {
        [&] { return object->GetName(&text); },
        [&] { return object->Rename(L"x"); },
        [&] { return object->HasProperty(L"k"); },
        [&] { return object->SetText(L"k", L"v", 1); },
        [&] { return object->GetInt32(L"k", &number); },
        [&] { return object->GetValue(L"k", &text); },
        [&] { return object->Method26(); },
        [&] { return object->Delete(0); },
        [&] { return object->GetOverlayIcon(0, &icon); },
    };
    for (size_t i = 0; i < std::size(calls); ++i) {
        EXPECT_EQ(E_UNEXPECTED, calls[i]()) << "call " << i;
    }
    EXPECT_EQ(nullptr, text);
    EXPECT_EQ(nullptr, icon);
    BSTR path = reinterpret_cast<BSTR>(1);
    EXPECT_EQ(E_FAIL, object->GetFilePath(&path));
    EXPECT_EQ(nullptr, path);
    CqxComPtr<IovProjectItem> host;
    EXPECT_EQ(E_FAIL, object->QueryHostItem(host.Receive()));
    ULONG state = 5;
    EXPECT_EQ(S_OK, object->ValidatePath(&state));
    EXPECT_EQ(0u, state);
}

TEST_F(CzrProjectItemUITest, OverlaySetChangesOnlyWhenANameComesOrGoes) {
    HostComPtr<HostProjectItem> item = Root()->AddChild(kFolderType, L"Folder");
    TestItem* object = ItemObjectOf(item.Get());
    ASSERT_NE(nullptr, object);
    const CzrOverlayEntry add[] = {{L"Lock.png", 0}};
    const CzrOverlayEntry addAgain[] = {{L"LOCK.png", 0}};
    const CzrOverlayEntry removeMissing[] = {{L"Other.png", 1}};
    const CzrOverlayEntry mixed[] = {{L"Lock.png", 0}, {L"Other.png", 0}};
    EXPECT_EQ(S_OK, object->UpdateOverlays(1, add));
    EXPECT_EQ(S_FALSE, object->UpdateOverlays(1, addAgain)) << "names compare without regard to case";
    EXPECT_EQ(S_FALSE, object->UpdateOverlays(1, removeMissing));
    EXPECT_EQ(S_OK, object->UpdateOverlays(2, mixed));
    EXPECT_EQ(S_FALSE, object->UpdateOverlays(0, nullptr));
    EXPECT_EQ(2u, object->GetOverlays().size());
}

TEST_F(CzrProjectItemUITest, EnumQXIMsGivesOneBlankRecordWithoutAnOuterItemUI) {
    HostComPtr<HostProjectItem> item = Root()->AddChild(kFolderType, L"Folder");
    TestItem* object = ItemObjectOf(item.Get());
    ASSERT_NE(nullptr, object);
    // Aggregated into the host item, whose own item UI is none: the object has no outer item UI.
    ASSERT_EQ(nullptr, object->GetOuterItemUI());
    CqxComPtr<IEnumQXIM> records;
    ASSERT_EQ(S_OK, object->EnumQXIMs(records.Receive()));
    ASSERT_TRUE(records);
    QXIM fetched[2];
    ULONG count = 0;
    EXPECT_EQ(S_OK, records->Next(2, fetched, &count));
    ASSERT_EQ(1u, count);
    EXPECT_EQ(0, QXIM::Compare(QXIM(), fetched[0]));
    EXPECT_EQ(52u, fetched[0].cbSize);
}

// Icons with overlays need the host run-time engine for the file check.
class CzrProjectItemUIIconTest : public ProjectTest {
protected:
    void SetUp() override {
        ProjectTest::SetUp();
        ASSERT_NE(nullptr, engine_.get());
        SetOVRTModule(engine_.get());
        project_->Services()->AddImage(L"Folder.png");
        project_->Services()->AddImage(CzrProjectItemUI::kWarningOverlay);
    }
    void TearDown() override {
        ProjectTest::TearDown();
        SetOVRTModule(nullptr);
        SetOVRTTLSIndex(TLS_OUT_OF_INDEXES);
        DeleteFileW(file_.c_str());
    }

    qx::test::HostEngineLibrary engine_{"ovrt.dll"};
    std::wstring file_ = L"overlay-test-item.gd";
};

TEST_F(CzrProjectItemUIIconTest, AMissingFileShowsTheWarningOverlayUntilTheFileIsBack) {
    HostComPtr<HostProjectItem> item = Root()->AddChild(kFolderType, L"Folder");
    TestItem* object = ItemObjectOf(item.Get());
    ASSERT_NE(nullptr, object);
    HICON icon = nullptr;
    EXPECT_EQ(E_FAIL, object->GetOverlayIcon(0, &icon)) << "no icon image yet";
    object->SetIconImage(L"Folder.png");

    wchar_t full[MAX_PATH] = {};
    GetFullPathNameW(file_.c_str(), MAX_PATH, full, nullptr);
    item->SetFilePath(full);
    ULONG state = 0;
    EXPECT_EQ(S_OK, object->ValidatePath(&state));
    EXPECT_EQ(2u, state);
    EXPECT_EQ(S_OK, object->GetOverlayIcon(0, &icon));
    EXPECT_TRUE(item->HasWarning());
    ASSERT_EQ(1u, project_->Services()->AppliedOverlays().size());
    EXPECT_EQ(CzrProjectItemUI::kWarningOverlay, project_->Services()->AppliedOverlays()[0]);
    EXPECT_NE(project_->Services()->ImageIcon(L"Folder.png"), icon);

    std::ofstream(full).put('x');
    EXPECT_EQ(S_OK, object->GetOverlayIcon(0, &icon));
    EXPECT_FALSE(item->HasWarning());
    EXPECT_EQ(1u, project_->Services()->NoOverlayCalls());
    EXPECT_EQ(project_->Services()->ImageIcon(L"Folder.png"), icon);
}

}  // namespace
