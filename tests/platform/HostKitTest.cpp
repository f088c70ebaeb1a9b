// The stand-in host's project kit, through the host interfaces the module calls.

#include "HostProject.h"
#include "HostProviderCallback.h"
#include "HostResults.h"
#include "HostServicesObject.h"
#include "HostTargetItem.h"
#include "framework/CqxBSTR.h"
#include "framework/QXIM.h"
#include "support/HostItemTypes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using projectkit::kFolderType;
using projectkit::kTargetType;

class HostKitTest : public ::testing::Test {
protected:
    // The smart pointers inside a test body are gone by the time TearDown runs, so whatever is
    // still alive after the project is released has been leaked.
    void TearDown() override {
        project_->Close();
        project_.Reset();
        EXPECT_EQ(0, HostLiveObjectCount());
    }

    HostComPtr<HostProject> project_ = HostProject::Create();
};

// Gives an empty text for a null BSTR. The length comes from the BSTR and not from a search for
// the terminator, so characters after an embedded null are compared too.
std::wstring TextOf(const CqxBSTR& text) {
    return std::wstring(text.Get() != nullptr ? text.Get() : L"", text.Length());
}

// What the system's own conversion gives for a variant.
std::wstring SystemText(VARIANT value) {
    // The invariant locale keeps the result independent of the machine's settings. The text is
    // copied out before VariantClear frees the BSTR.
    VARIANT text;
    VariantInit(&text);
    EXPECT_EQ(S_OK, VariantChangeTypeEx(&text, &value, LOCALE_INVARIANT, 0, VT_BSTR));
    std::wstring converted(text.bstrVal, SysStringLen(text.bstrVal));
    VariantClear(&text);
    return converted;
}

TEST_F(HostKitTest, PropertyBagKeepsTypedValuesWithTheirPersistFlag) {
    HostComPtr<IovProjectPropertyBag> bag;
    ASSERT_EQ(S_OK, project_->Root()->GetPropertyBag(bag.Receive()));
    // The last argument of each setter is the persist flag, which is stored with the value and
    // checked further down.
    EXPECT_EQ(S_OK, bag->SetBool(L"ECAT.Flag", TRUE, 1));
    EXPECT_EQ(S_OK, bag->SetInt32(L"_logicItemPtr", -5, 0));
    // The largest unsigned value has all bits set, so it would come back as -1 if it were handled
    // as a signed number.
    EXPECT_EQ(S_OK, bag->SetUInt32(L"ECAT.Index", 0xFFFFFFFFu, 1));
    EXPECT_EQ(S_OK, bag->SetText(L"ECAT.Name", L"Slave 1", 1));

    BOOL flag = FALSE;
    LONG signedValue = 0;
    ULONG unsignedValue = 0;
    EXPECT_EQ(S_OK, bag->GetBool(L"ECAT.Flag", &flag));
    EXPECT_EQ(TRUE, flag);
    EXPECT_EQ(S_OK, bag->GetInt32(L"_logicItemPtr", &signedValue));
    EXPECT_EQ(-5, signedValue);
    EXPECT_EQ(S_OK, bag->GetUInt32(L"ECAT.Index", &unsignedValue));
    EXPECT_EQ(0xFFFFFFFFu, unsignedValue);

    // This is the same bag seen through the host's own class, which exposes the persist flag. Find
    // returns null for an absent key, so these lines rely on the setters above having worked.
    const HostPropertyBag& hostBag = *project_->Root()->Bag();
    EXPECT_TRUE(hostBag.Find(L"ECAT.Index")->persist);
    EXPECT_FALSE(hostBag.Find(L"_logicItemPtr")->persist);
    EXPECT_EQ(S_OK, bag->HasProperty(L"ECAT.Name"));
    EXPECT_EQ(S_FALSE, bag->HasProperty(L"ecat.name")) << "keys are case-sensitive";

    // A setter replaces value, type and flag.
    EXPECT_EQ(S_OK, bag->SetText(L"_logicItemPtr", L"x", 1));
    // The key held the number -5 with the flag off. It now holds a text with the flag on, so
    // reading it as a number is a type mismatch, not a conversion.
    EXPECT_EQ(kHostTypeMismatch, bag->GetInt32(L"_logicItemPtr", &signedValue));
    EXPECT_TRUE(hostBag.Find(L"_logicItemPtr")->persist);
}

TEST_F(HostKitTest, PropertyBagGettersFailWithoutTouchingTheirValue) {
    HostComPtr<IovProjectPropertyBag> bag;
    ASSERT_EQ(S_OK, project_->Root()->GetPropertyBag(bag.Receive()));
    ASSERT_EQ(S_OK, bag->SetUInt32(L"u", 7, 1));
    // The start value 42 shows that neither of the two failing reads writes to its target.
    LONG value = 42;
    EXPECT_EQ(kHostNotFound, bag->GetInt32(L"missing", &value));
    // The stored 7 would fit a signed number, but the getter still refuses: the stored type has to
    // match exactly.
    EXPECT_EQ(kHostTypeMismatch, bag->GetInt32(L"u", &value));
    EXPECT_EQ(42, value);
    // Unlike the typed getters, GetValue clears its out pointer on failure. The made-up pointer
    // makes that visible, and a caller may free the result without checking first.
    BSTR text = reinterpret_cast<BSTR>(1);
    EXPECT_EQ(kHostNotFound, bag->GetValue(L"missing", &text));
    EXPECT_EQ(nullptr, text);
    EXPECT_EQ(E_POINTER, bag->SetText(nullptr, L"v", 0));
    EXPECT_EQ(E_POINTER, bag->SetText(L"k", nullptr, 0));
    EXPECT_EQ(S_OK, bag->RemoveProperty(L"u"));
    // Removing a key that is not there is no error: S_FALSE says only that nothing changed.
    EXPECT_EQ(S_FALSE, bag->RemoveProperty(L"u"));
}

TEST_F(HostKitTest, PropertyBagGetValueReadsEveryTypeAsTheSystemConvertsIt) {
    HostComPtr<IovProjectPropertyBag> bag;
    ASSERT_EQ(S_OK, project_->Root()->GetPropertyBag(bag.Receive()));
    ASSERT_EQ(S_OK, bag->SetBool(L"b", TRUE, 0));
    ASSERT_EQ(S_OK, bag->SetInt32(L"i", -12, 0));
    // This lies above the largest signed 32-bit number, 2147483647; converted as signed it would
    // read "-294967296".
    ASSERT_EQ(S_OK, bag->SetUInt32(L"u", 4000000000u, 0));
    ASSERT_EQ(S_OK, bag->SetText(L"t", L"text", 0));
    // The expected text for a boolean is taken from the system's conversion and not written out,
    // because matching that conversion is the rule under test.
    VARIANT boolean;
    VariantInit(&boolean);
    boolean.vt = VT_BOOL;
    boolean.boolVal = VARIANT_TRUE;
    const struct {
        const wchar_t* key;
        std::wstring expected;
    } cases[] = {{L"b", SystemText(boolean)}, {L"i", L"-12"}, {L"u", L"4000000000"}, {L"t", L"text"}};
    for (const auto& c : cases) {
        CqxBSTR text;
        EXPECT_EQ(S_OK, bag->GetValue(c.key, text.Receive())) << c.key;
        EXPECT_EQ(c.expected, TextOf(text)) << c.key;
    }
}

TEST_F(HostKitTest, ItemsFormATreeFoundByIdWithTheirIdentity) {
    // Root lends the project's own pointer, so it is used without a release and is valid only
    // while the project is open.
    HostProjectItem* root = project_->Root();
    HostComPtr<IovProjectItem> target;
    ASSERT_EQ(S_OK, root->CreateChild(kTargetType, L"Target", 0, target.Receive()));
    HostComPtr<IovProjectItem> folder;
    ASSERT_EQ(S_OK, target->CreateChild(kFolderType, L"Folder", 0, folder.Receive()));

    HostComPtr<IovProjectItem> parent;
    ASSERT_EQ(S_OK, folder->GetParent(parent.Receive()));
    EXPECT_EQ(target.Get(), parent.Get());
    // The root has no parent, yet the call succeeds and hands out null. A caller walking upwards
    // has to test the pointer and not just the result.
    ASSERT_EQ(S_OK, root->GetParent(parent.Receive()));
    EXPECT_EQ(nullptr, parent.Get());

    QXIM identity;
    ASSERT_EQ(S_OK, folder->GetQXIM(&identity));
    EXPECT_STREQ(L"Folder", identity.name);
    EXPECT_TRUE(IsEqualGUID(kFolderType, identity.type));
    HostComPtr<IovProjectItem> found;
    ASSERT_EQ(S_OK, project_->FindItem(identity.id, found.Receive()));
    EXPECT_EQ(folder.Get(), found.Get());
    HostComPtr<IUnknown> viaServices;
    ASSERT_EQ(S_OK, project_->Services()->FindItem(identity.id, viaServices.Receive()));
    // Both ways of finding must lead to the same object. The pointers are compared as IUnknown
    // because the services hand out that interface.
    EXPECT_EQ(static_cast<IUnknown*>(folder.Get()), viaServices.Get());
    // The pointer still held the folder from the search above, so this also shows that a failed
    // search clears it.
    EXPECT_EQ(kHostNotFound, project_->FindItem(GUID{}, found.Receive()));
    EXPECT_EQ(nullptr, found.Get());

    HostComPtr<IovProject> owner;
    ASSERT_EQ(S_OK, folder->GetProject(owner.Receive()));
    EXPECT_EQ(static_cast<IovProject*>(project_.Get()), owner.Get());
    // The third argument was 0 in the calls above; a value of 1 is refused.
    EXPECT_EQ(E_INVALIDARG, folder->CreateChild(kFolderType, L"x", 1, found.Receive()));
}

TEST_F(HostKitTest, ChildEnumeratorHandsOutASnapshot) {
    HostProjectItem* root = project_->Root();
    root->AddChild(kFolderType, L"A");
    root->AddChild(kFolderType, L"B");
    root->AddChild(kFolderType, L"C");
    HostComPtr<IovEnumProjectItem> children;
    ASSERT_EQ(S_OK, root->EnumChildren(children.Receive()));
    // D is added while the enumerator is already in use and must not appear in it.
    root->AddChild(kFolderType, L"D");

    IovProjectItem* items[4] = {};
    ULONG fetched = 0;
    EXPECT_EQ(S_OK, children->Next(2, items, &fetched));
    EXPECT_EQ(2u, fetched);
    // The clone is taken after A and B have been read and starts at the same position. One item is
    // left for it, so skipping two falls short and returns S_FALSE.
    HostComPtr<IovEnumProjectItem> clone;
    ASSERT_EQ(S_OK, children->Clone(clone.Receive()));
    // Four items are asked for although the array has two places left. That fits only because one
    // item remains in the snapshot, and even with D there would be two.
    EXPECT_EQ(S_FALSE, children->Next(4, items + 2, &fetched));
    EXPECT_EQ(1u, fetched) << "the fourth child came after the snapshot";
    EXPECT_EQ(S_FALSE, clone->Skip(2));
    // The array starts out null, so the places that were never filled are skipped and the three
    // delivered references are released.
    for (IovProjectItem* item : items) {
        if (item != nullptr) {
            item->Release();
        }
    }
}

TEST_F(HostKitTest, RemovedItemsAreDetachedFromTheirProject) {
    HostComPtr<HostProjectItem> folder = project_->Root()->AddChild(kFolderType, L"Folder");
    HostComPtr<HostProjectItem> below = folder->AddChild(kFolderType, L"Below");
    HostComPtr<IovProjectItemDeleter> deleter;
    ASSERT_EQ(S_OK, deleter.QueryFrom(static_cast<IovProjectItem*>(folder.Get())));
    EXPECT_EQ(S_OK, deleter->DeleteItem());

    // Deleting the folder takes its whole subtree out of the project, so the item below is no
    // longer found by its id either.
    EXPECT_EQ(nullptr, project_->FindItemById(below->Id()));
    HostComPtr<IovProject> owner;
    // The smart pointer keeps the item alive after removal. Calls that need the project must fail
    // with the detached result instead of reaching a project it no longer belongs to.
    EXPECT_EQ(kHostItemDetached, below->GetProject(owner.Receive()));
    HostComPtr<IovProjectItem> child;
    EXPECT_EQ(kHostItemDetached, below->CreateChild(kFolderType, L"x", 0, child.Receive()));
    EXPECT_EQ(kHostItemDetached, deleter->DeleteItem());

    HostComPtr<IovProjectItemDeleter> rootDeleter;
    ASSERT_EQ(S_OK, rootDeleter.QueryFrom(static_cast<IovProjectItem*>(project_->Root())));
    // The root offers the deleter interface like any other item, but refuses to be deleted.
    EXPECT_EQ(E_ACCESSDENIED, rootDeleter->DeleteItem());
}

TEST_F(HostKitTest, TargetItemsAnswerTheirPropertiesFromTheirBag) {
    HostComPtr<HostProjectItem> target = project_->Root()->AddChild(kTargetType, L"Target");
    // The value is written into the item's bag and later read through the target object, so both
    // must work on the same data.
    ASSERT_EQ(S_OK, target->Bag()->SetText(L"alias.name", L"RT1", 1));
    QXIM identity;
    ASSERT_EQ(S_OK, target->GetQXIM(&identity));
    HostComPtr<IUnknown> object;
    ASSERT_EQ(S_OK, project_->FindItemObject(&identity, object.Receive()));
    HostComPtr<IovTargetItem> targetItem;
    ASSERT_EQ(S_OK, targetItem.QueryFrom(object.Get()));
    HostComPtr<IovTargetItemObject> properties;
    // The number chooses which object is wanted: 2 is refused and 3 is answered.
    EXPECT_EQ(E_INVALIDARG, targetItem->GetTargetObject(2, properties.Receive()));
    ASSERT_EQ(S_OK, targetItem->GetTargetObject(3, properties.Receive()));
    CqxBSTR alias;
    ASSERT_EQ(S_OK, properties->GetProperty(L"alias.name", alias.Receive()));
    EXPECT_EQ(L"RT1", TextOf(alias));

    // An item that has no item object has none to find.
    HostComPtr<HostProjectItem> plain = project_->Root()->AddChild(kFolderType, L"Plain");
    QXIM plainIdentity;
    ASSERT_EQ(S_OK, plain->GetQXIM(&plainIdentity));
    EXPECT_EQ(E_NOINTERFACE, project_->FindItemObject(&plainIdentity, object.Receive()));
    // The pointer still held the target's object from before, so the failed call must have cleared
    // it.
    EXPECT_EQ(nullptr, object.Get());
}

TEST_F(HostKitTest, ServicesLoadRegisteredImagesAndRecordOverlays) {
    HostServicesObject* services = project_->Services();
    services->AddImage(L"Master.png");
    services->AddImage(L"WarningOverlay.png");
    HICON icon = nullptr;
    // The image was registered as "Master.png"; finding it under this spelling shows that names
    // are compared without regard to case.
    CqxBSTR name(qx::kfe::StringBase<wchar_t>(L"master.PNG"));
    ASSERT_EQ(S_OK, services->LoadIconFromFile(name.Get(), &icon));
    EXPECT_EQ(services->ImageIcon(L"Master.png"), icon);
    CqxBSTR unknown(qx::kfe::StringBase<wchar_t>(L"Missing.png"));
    // Starts as a made-up handle, to show that a failed load sets it to null.
    HICON missing = reinterpret_cast<HICON>(1);
    EXPECT_EQ(kHostNotFound, services->LoadIconFromFile(unknown.Get(), &missing));
    EXPECT_EQ(nullptr, missing);

    BSTR names[] = {name.Get(), unknown.Get()};
    // The icon is passed in and out: it holds the base icon on entry and the overlaid one on
    // success.
    HICON overlaid = icon;
    // The first name is registered and the second is not. One unknown name refuses the whole call,
    // and the icon stays as it was.
    EXPECT_EQ(E_INVALIDARG, services->ApplyIconOverlays(2, names, &overlaid));
    EXPECT_EQ(icon, overlaid);
    CqxBSTR warning(qx::kfe::StringBase<wchar_t>(L"WarningOverlay.png"));
    BSTR known[] = {warning.Get()};
    ASSERT_EQ(S_OK, services->ApplyIconOverlays(1, known, &overlaid));
    EXPECT_NE(icon, overlaid);
    // GetIconInfo creates two bitmaps that belong to the caller, so both are deleted after the
    // check.
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(overlaid, &info)) << "the overlaid icon is a real icon";
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    // One entry for the one successful call: the refused call with the unknown name was not
    // recorded.
    ASSERT_EQ(1u, services->AppliedOverlays().size());
    EXPECT_EQ(S_OK, services->ApplyNoIconOverlays(&overlaid));
    EXPECT_TRUE(services->AppliedOverlays().empty());
}

TEST_F(HostKitTest, TheSiteHandsOutTheHostServicesOnly) {
    HostComPtr<IovServiceProvider> site;
    ASSERT_EQ(S_OK, site.QueryFrom(static_cast<IovProject*>(project_.Get())));
    HostComPtr<IovHostServices> services;
    ASSERT_EQ(S_OK, site->QueryService(__uuidof(IovHostServices), __uuidof(IovHostServices),
                                       reinterpret_cast<void**>(services.Receive())));
    EXPECT_EQ(static_cast<IovHostServices*>(project_->Services()), services.Get());
    HostComPtr<IUnknown> other;
    // Any COM object could answer for IUnknown, so the refusal here rests on the service id and
    // not on the interface asked for.
    EXPECT_EQ(E_NOINTERFACE, site->QueryService(__uuidof(IovProject), IID_IUnknown,
                                                reinterpret_cast<void**>(other.Receive())));
    EXPECT_EQ(nullptr, other.Get());
}

}  // namespace
