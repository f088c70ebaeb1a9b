// Item paths and the walks over a host item's ancestors, on a stand-in host project whose item
// objects the module's framework made.

#include "ProjectKitFixture.h"
#include "framework/CqxBSTR.h"
#include "framework/HostServicesAccess.h"
#include "framework/ItemPath.h"
#include "framework/ProjectItemAncestors.h"
#include "framework/ProjectItemObjects.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace projectkit;

// kRoot heads each non-empty expected path. kMasterText and kSlaveText follow an item's name and
// two underscores in its segment, as in 0__ plus kMasterText.
const std::wstring kRoot = L"{D532FE0C-786E-4EFA-BE34-0CC1692B653A}";
const std::wstring kMasterText = L"{930930C7-8CCC-4DD5-B8BF-A75A93EFD48E}";
const std::wstring kSlaveText = L"{3F1EC7A2-05CB-48A0-A327-4DBC8C38C7A3}";

// Root, a target, a folder that takes no part in deployments, a master "0" and its slave "1";
// and a slave "9" directly under the project's top, with no target above.
class ItemPathTest : public ProjectTest {
protected:
    // The base SetUp has to run before Root() is used, and each parent has to exist before its
    // child.
    void SetUp() override {
        ProjectTest::SetUp();
        target_ = Root()->AddChild(kTargetType, L"Target");
        folder_ = target_->AddChild(kFolderType, L"Folder");
        master_ = folder_->AddChild(kMasterType, L"0");
        slave_ = master_->AddChild(kSlaveType, L"1");
        loose_ = Root()->AddChild(kSlaveType, L"9");
    }

    // Members of a fixture live on until after TearDown, so they give up their items here, before
    // the base TearDown runs.
    void TearDown() override {
        target_.Reset();
        folder_.Reset();
        master_.Reset();
        slave_.Reset();
        loose_.Reset();
        ProjectTest::TearDown();
    }

    // The result of GetQXIM is not checked, so a failed call shows up only through the identity
    // that comes back.
    static QXIM IdentityOf(HostProjectItem* item) {
        QXIM identity;
        item->GetQXIM(&identity);
        return identity;
    }

    static IovProjectItem* P(const HostComPtr<HostProjectItem>& item) { return item.Get(); }

    HostComPtr<HostProjectItem> target_, folder_, master_, slave_, loose_;
};

// The length comes from the BSTR itself, so characters after an embedded null are compared too. A
// null BSTR gives empty text, as SysStringLen answers 0 for it.
std::wstring TextOf(BSTR text) {
    return std::wstring(text != nullptr ? text : L"", SysStringLen(text));
}

TEST_F(ItemPathTest, PathsNameTheItemBelowItsTarget) {
    // path is the item's own path, with empty text standing for an expected E_FAIL. part is the
    // path of the nearest ancestor that has one: the folder has none, so the master's part is the
    // target's kRoot, and the slave's part is the master's whole path.
    const struct {
        HostProjectItem* item;
        std::wstring path;
        std::wstring part;
    } cases[] = {
        {target_.Get(), kRoot, L""},
        {folder_.Get(), L"", kRoot},
        {master_.Get(), kRoot + L"/:/0__" + kMasterText, kRoot},
        {slave_.Get(), kRoot + L"/:/0__" + kMasterText + L"/:/1__" + kSlaveText, kRoot + L"/:/0__" + kMasterText},
    };
    for (const auto& c : cases) {
        const QXIM identity = IdentityOf(c.item);
        CqxBSTR path;
        if (c.path.empty()) {
            // The folder's item object takes no part in deployments: it has no path of its own.
            EXPECT_EQ(E_FAIL, BuildItemPath(Services(), &identity, path.Receive()));
        } else {
            EXPECT_EQ(S_OK, BuildItemPath(Services(), &identity, path.Receive()));
            EXPECT_EQ(c.path, TextOf(path.Get())) << c.item->Name();
        }
        // The target has no target above it, so its part is not asked for and its table entry is
        // unused.
        if (c.item != target_.Get()) {
            CqxBSTR part;
            EXPECT_EQ(S_OK, BuildItemPathPart(Services(), &identity, part.Receive()));
            EXPECT_EQ(c.part, TextOf(part.Get())) << c.item->Name();
        }
    }
}

TEST_F(ItemPathTest, AnItemWithoutATargetAboveHasNoPath) {
    const QXIM identity = IdentityOf(loose_.Get());
    // A non-null start value shows that a failing call sets the pointer to null. It is set again
    // before the second call, because the first has already cleared it.
    BSTR path = reinterpret_cast<BSTR>(1);
    EXPECT_EQ(E_FAIL, BuildItemPath(Services(), &identity, &path));
    EXPECT_EQ(nullptr, path);
    path = reinterpret_cast<BSTR>(1);
    EXPECT_EQ(E_FAIL, BuildItemPathPart(Services(), &identity, &path));
    EXPECT_EQ(nullptr, path);
    // The project's top item has no parent at all.
    const QXIM top = IdentityOf(Root());
    EXPECT_EQ(E_FAIL, BuildItemPathPart(Services(), &top, &path));
    EXPECT_EQ(nullptr, path);
}

TEST_F(ItemPathTest, PathsRefuseBadArgumentsAndUnknownItems) {
    const QXIM identity = IdentityOf(slave_.Get());
    EXPECT_EQ(E_POINTER, BuildItemPath(Services(), &identity, nullptr));
    EXPECT_EQ(E_POINTER, BuildItemPathPart(Services(), &identity, nullptr));
    BSTR path = reinterpret_cast<BSTR>(1);
    EXPECT_EQ(E_POINTER, BuildItemPath(Services(), nullptr, &path));
    EXPECT_EQ(nullptr, path);
    // A default identity, which no item of the project carries.
    const QXIM unknown;
    EXPECT_EQ(E_FAIL, BuildItemPath(Services(), &unknown, &path));
    // The identity belongs to a real item here, so the failure comes from the null services alone.
    EXPECT_EQ(E_FAIL, BuildItemPathPart(nullptr, &identity, &path));
    EXPECT_EQ(nullptr, path);
}

TEST_F(ItemPathTest, TargetWalksFindTheNearestTargetAbove) {
    EXPECT_TRUE(IsTargetItem(P(target_)));
    EXPECT_FALSE(IsTargetItem(P(master_)));
    EXPECT_FALSE(IsTargetItem(nullptr));

    CqxComPtr<IovProjectItem> found;
    // FindAncestorByInterface begins with the item itself, while WalkParents and
    // FindAncestorByInterfaceRelease begin with its parent. So the target finds itself here but
    // nothing in the later calls.
    EXPECT_EQ(S_OK, FindAncestorByInterface(P(target_), found.Receive()));
    EXPECT_EQ(P(target_), found.Get()) << "a target is its own target";
    EXPECT_EQ(S_OK, FindAncestorByInterface(P(slave_), found.Receive()));
    EXPECT_EQ(P(target_), found.Get());
    EXPECT_EQ(S_FALSE, FindAncestorByInterface(P(loose_), found.Receive()));
    EXPECT_EQ(nullptr, found.Get());

    EXPECT_EQ(S_OK, WalkParents(P(slave_), &__uuidof(IovAssemblyDeploymentSupport), found.Receive()));
    EXPECT_EQ(P(master_), found.Get());
    EXPECT_EQ(S_FALSE, WalkParents(P(target_), &__uuidof(IovTargetItem), found.Receive()));
    EXPECT_EQ(S_FALSE, WalkParents(nullptr, &__uuidof(IovTargetItem), found.Receive()));

    CqxComPtr<IovTargetItem> targetItem;
    // This variant hands out the target interface instead of the project item, and reports no
    // match as E_INVALIDARG, where WalkParents answers S_FALSE.
    EXPECT_EQ(S_OK, FindAncestorByInterfaceRelease(P(slave_), targetItem.Receive()));
    EXPECT_TRUE(targetItem);
    EXPECT_EQ(E_INVALIDARG, FindAncestorByInterfaceRelease(P(target_), targetItem.Receive()))
        << "the item itself never counts";
    EXPECT_EQ(nullptr, targetItem.Get());
}

TEST_F(ItemPathTest, TypeWalksFindTheNearestAncestorOfAType) {
    CqxComPtr<IovProjectItem> found;
    EXPECT_TRUE(FindAncestorOfType(P(slave_), &kTargetType, found.Receive()));
    EXPECT_EQ(P(target_), found.Get());
    EXPECT_FALSE(FindAncestorOfType(P(master_), &kMasterType, found.Receive())) << "the item itself never counts";
    EXPECT_FALSE(FindAncestorOfType(P(loose_), &kMasterType, found.Receive()));
    EXPECT_EQ(nullptr, found.Get());
    // Both types occur above the slave. The walk goes upward from master to folder to target, so
    // it meets the folder first.
    EXPECT_TRUE(FindAncestorOfTypes(P(slave_), {kFolderType, kTargetType}, found.Receive()));
    EXPECT_EQ(P(folder_), found.Get()) << "the nearest match wins";
    // With a null out pointer the caller gets just the answer.
    EXPECT_TRUE(FindAncestorOfTypes(P(slave_), {kTargetType}, nullptr));
    EXPECT_TRUE(ItemTypeInList({kSlaveType}, P(slave_)));
    EXPECT_FALSE(ItemTypeInList({kMasterType}, P(slave_)));
}

TEST_F(ItemPathTest, ItemsCompareByIdentity) {
    CqxComPtr<IovProjectItem> same;
    const QXIM identity = IdentityOf(master_.Get());
    // The item is fetched again through the project by its id, so two separately obtained pointers
    // are compared.
    ASSERT_EQ(S_OK, project_->FindItem(identity.id, same.Receive()));
    EXPECT_TRUE(ProjectItemsEqual(P(master_), same.Get()));
    EXPECT_FALSE(ProjectItemsEqual(P(master_), P(slave_)));
    EXPECT_FALSE(ProjectItemsEqual(P(master_), nullptr));
}

TEST_F(ItemPathTest, ItemObjectsAndServicesAreFoundFromHostObjects) {
    CqxComPtr<IovAssemblyDeploymentSupport> deployment;
    EXPECT_EQ(S_OK, FindRelatedProjectItem(&__uuidof(IovAssemblyDeploymentSupport), P(master_),
                                           reinterpret_cast<void**>(deployment.Receive())));
    EXPECT_TRUE(deployment);
    // A borrowed copy that serves as a non-null marker. deployment gives up its own pointer in the
    // E_NOINTERFACE call below, so held must not be dereferenced afterwards.
    void* held = deployment.Get();
    EXPECT_EQ(E_INVALIDARG, FindRelatedProjectItem(&__uuidof(IovTargetItem), P(master_), &held))
        << "an out that holds a pointer is refused";
    // deployment still holds a pointer; Receive has to clear it first, or the call would be
    // refused with E_INVALIDARG like the one above.
    EXPECT_EQ(E_NOINTERFACE, FindRelatedProjectItem(&__uuidof(IovAssemblyDeploymentSupport), P(folder_),
                                                    reinterpret_cast<void**>(deployment.Receive())));
    EXPECT_EQ(E_INVALIDARG, QueryItemObject(&IID_IUnknown, nullptr, nullptr, nullptr));

    CqxComPtr<IovHostServices> services;
    EXPECT_EQ(S_OK, GetHostServices(static_cast<IovProject*>(project_.Get()), services.Receive()));
    EXPECT_EQ(Services(), services.Get());
    EXPECT_EQ(E_FAIL, GetHostServices(P(master_), services.Receive())) << "an item is no service provider";
    EXPECT_EQ(nullptr, services.Get());

    const QXIM identity = IdentityOf(slave_.Get());
    CqxComPtr<IUnknown> item;
    EXPECT_EQ(S_OK, FindProjectItemByGuid(static_cast<IzrProvider*>(provider_.Get()), &identity.id, item.Receive()));
    EXPECT_EQ(static_cast<IUnknown*>(P(slave_)), item.Get());
    // The same id was found by the call before, so the refusal comes from held, which is not null.
    EXPECT_EQ(E_INVALIDARG, FindProjectItemByGuid(static_cast<IzrProvider*>(provider_.Get()), &identity.id,
                                                  reinterpret_cast<IUnknown**>(&held)));
    // The id exists, but the search starts from an item, which offers no host services.
    EXPECT_EQ(E_FAIL, HostServicesFindItem(P(slave_), &identity.id, item.Receive()));
}

}  // namespace
