/*
 * Builds small trees of a target, masters and device items and checks what a device item answers
 * from its place in the tree. Session, connection state and scan period come from the target
 * through the chain of device parents, and the identity blob grows along the same chain. Items
 * made with new are handed to a parent in their constructor, and no test deletes them itself.
 */
#include "model/CDeviceLogicItem.h"
#include "model/CMasterLogicItem.h"
#include "model/CTargetLogicItem.h"
#include "model/LogicResult.h"
#include "TestLogicItem.h"

#include <gtest/gtest.h>

using namespace qx::ecat::configurator::logic;
using namespace qx::test::model;

namespace {

// A device item of the tests' own, two levels below a target (as a slave or module stands),
// with every device operation left to the base.
class TestDeviceItem : public CDeviceLogicItem {
public:
    // Name and parent are set before Initialize, so it runs on an item that already has both. A
    // null parent gives an item that stands alone.
    explicit TestDeviceItem(CCommonLogicItem* parent, const wchar_t* name = L"Device") {
        Rename(name);
        SetParent(parent);
        Initialize();
    }
};

} // namespace

TEST(DeviceLogicItem, ForwardsSessionConnectionAndScanPeriodUpTheDeviceParents) {
    CTargetLogicItem target("localhost");
    target.SetScanPeriod(1000);
    auto* master = new CMasterLogicItem(1, &target, L"");
    auto* device = new TestDeviceItem(master);
    auto* module = new TestDeviceItem(device, L"Mod");

    EXPECT_EQ(1000u, master->GetScanPeriod());
    EXPECT_EQ(1000u, module->GetScanPeriod());
    EXPECT_EQ(0u, module->GetSession());
    EXPECT_FALSE(module->IsConnected());

    // A non-device item breaks the chain: what lies under it is not below a target.
    auto* folder = new TestLogicItem(master, L"Folder");
    auto* stray = new TestDeviceItem(folder, L"Stray");
    // The master stands two levels up, but the folder between is no device item, so the period is
    // 0 and not the target's 1000.
    EXPECT_EQ(nullptr, stray->GetDeviceParent());
    EXPECT_EQ(0u, stray->GetScanPeriod());
    EXPECT_EQ(master, device->GetDeviceParent());
}

TEST(DeviceLogicItem, AnItemWithoutTargetAnswersNothingAndTheBaseLookUpsAreNotAvailable) {
    CMasterLogicItem master(1, nullptr, L"");
    EXPECT_EQ(0u, master.GetSession());
    EXPECT_FALSE(master.IsConnected());
    EXPECT_EQ(0u, master.GetScanPeriod());

    TestDeviceItem device(nullptr);
    // The outputs start as true and 77, so the later checks show that a refused look-up leaves
    // them alone.
    bool exists = true;
    std::uint32_t id = 77;
    EXPECT_EQ(LogicNotAvailable, device.ExistsOnTarget(exists));
    EXPECT_EQ(LogicNotAvailable, device.FindOnTarget(id));
    EXPECT_EQ(LogicNotAvailable, device.SearchOnTargetByName(id));
    EXPECT_TRUE(exists);
    EXPECT_EQ(77u, id);
    EXPECT_EQ(L"Device", Exact(device.GetKeyText()));
    EXPECT_EQ(L"", Exact(device.GetChecksumText()));
}

TEST(DeviceLogicItem, IdentityTextsComeFromStackIdPathAndLabel) {
    CTargetLogicItem target("127.0.0.2");
    auto* master = new CMasterLogicItem(1, &target, L"EtherCAT Master");
    auto* device = new TestDeviceItem(master, L"Coupler");

    EXPECT_EQ(L"|QX-ECAT", Exact(target.GetIdentityBlob()));
    // Each level adds a backslash and its own name to the blob of its parent.
    EXPECT_EQ(L"|QX-ECAT\\EtherCAT Master", Exact(master->GetIdentityBlob()));
    EXPECT_EQ(L"|QX-ECAT\\EtherCAT Master\\Coupler", Exact(device->GetIdentityBlob()));
    EXPECT_EQ(L"", Exact(device->GetStackID()));
    EXPECT_EQ(L"EtherCAT Master (ID:1)", Exact(master->GetDisplayName()));
    // The base device item has no label to show, so the parentheses stay and enclose nothing.
    EXPECT_EQ(L"Coupler ()", Exact(device->GetDisplayName()));
    EXPECT_EQ(L"", Exact(target.GetTypeName()));
    EXPECT_EQ(L"", Exact(target.GetChecksumText()));
}

TEST(DeviceLogicItem, TheTargetComparesAsDifferentWithoutRows) {
    CTargetLogicItem target("127.0.0.2");
    CTargetLogicItem other("127.0.0.3");
    DiffRows rows;
    // A row put in beforehand shows that Diff neither adds rows nor clears the caller's.
    AddDiffRow(L"Kept", L"a", L"b", L"", rows);
    EXPECT_TRUE(target.Diff(other, rows));
    ASSERT_EQ(1u, rows.size());
    EXPECT_EQ(L"Kept", Exact(rows[0].label));
}

TEST(DeviceLogicItem, TheDeviceChecksumFoldsTheName) {
    TestDeviceItem device(nullptr, L"Coupler");
    ChecksumState expected = 0;
    ASSERT_EQ(0, AddTextToChecksum(L"Coupler", expected));
    ChecksumState state = 0;
    EXPECT_EQ(0, device.AddToChecksum(state));
    EXPECT_EQ(expected, state);
    // Without this check, two states left at 0 would pass as a match.
    EXPECT_NE(0u, state);
}

TEST(DeviceLogicItem, IsAdapterIndexFreeLooksAtTheChildMasters) {
    CTargetLogicItem target("localhost");
    new CMasterLogicItem(1, &target, L"");
    new CMasterLogicItem(OfflineAdapterIndex, &target, L"");
    // A child that is no master must be passed over by the search, not end it.
    new TestDeviceItem(&target, L"Not a master");
    EXPECT_FALSE(target.IsAdapterIndexFree(1));
    // The offline index counts as taken like any other once a master holds it.
    EXPECT_FALSE(target.IsAdapterIndexFree(OfflineAdapterIndex));
    EXPECT_TRUE(target.IsAdapterIndexFree(0));
}
