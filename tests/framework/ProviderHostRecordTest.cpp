// What the module tells the stand-in host through the host object of its provider: changed
// items and changed command states, reached the way the item classes reach them.

#include "HostProviderHost.h"
#include "ProjectKitFixture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace projectkit;

using ProviderHostRecordTest = ProjectTest;

TEST_F(ProviderHostRecordTest, ChangedItemsReachTheHostThroughTheProvidersHostInterface) {
    HostComPtr<HostProjectItem> item = Root()->AddChild(kFolderType, L"Folder");
    QXIM identity;
    ASSERT_EQ(S_OK, item->GetQXIM(&identity));

    // An item object asks its provider for the host interface, then tells it of the change.
    CqxComPtr<IUnknown> hostInterface;
    ASSERT_EQ(S_OK, provider_->QueryHostInterface(hostInterface.Receive()));
    CqxComPtr<IzrHostNotification> notification;
    ASSERT_EQ(S_OK, notification.QueryFrom(hostInterface.Get()));
    EXPECT_EQ(S_OK, notification->NotificationMethod33(&identity, 0x220, 0, 0, 0));
    EXPECT_EQ(S_OK, notification->NotificationMethod33(&identity, 0x224, 0, 0, 0));
    EXPECT_EQ(E_POINTER, notification->NotificationMethod33(nullptr, 0x220, 0, 0, 0));

    const auto& changes = project_->ProviderHost()->ItemChanges();
    ASSERT_EQ(2u, changes.size());
    EXPECT_TRUE(IsEqualGUID(identity.id, changes[0].itemId));
    EXPECT_TRUE(IsEqualGUID(kFolderType, changes[0].itemType));
    EXPECT_EQ(0x220u, changes[0].flags);
    EXPECT_EQ(0x224u, changes[1].flags);
}

TEST_F(ProviderHostRecordTest, CommandStateChangesReachTheProvidersHostObject) {
    IzrProviderHost* host = provider_->GetHostSite2();
    ASSERT_EQ(static_cast<IzrProviderHost*>(project_->ProviderHost()), host);
    const GUID itemId = {0x11111111, 0x2222, 0x3333, {4, 4, 4, 4, 4, 4, 4, 4}};
    const CzrCommandId command = {{0x9CF44FAE, 0x99F8, 0x4082, {0x95, 0x4B, 0xEF, 0x9C, 0x9A, 0xC5, 0x19, 0x17}}, 7};
    EXPECT_EQ(S_OK, host->ProviderHostMethod4(itemId, command, 3));

    const auto& changes = project_->ProviderHost()->CommandStateChanges();
    ASSERT_EQ(1u, changes.size());
    EXPECT_TRUE(IsEqualGUID(itemId, changes[0].itemId));
    EXPECT_EQ(0, std::memcmp(&command, &changes[0].command, sizeof command));
    EXPECT_EQ(3u, changes[0].state);
}

}  // namespace
