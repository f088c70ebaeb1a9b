// The helper tells its device-description manager the shared profile folder that the installer
// recorded.

#include "provider/CProviderHelper.h"
#include "support/ScopedRegistryKey.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace provider_test {
namespace {

using qx::ecat::configurator::ov::CProviderHelper;

constexpr const wchar_t* kInstallerKey = L"Software\\Quorvex\\Common\\Installer";
constexpr std::uint32_t kVendorId = 0x00000C17;

constexpr const char kDescription[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<EtherCATInfo>
  <Vendor><Id>#x00000C17</Id><Name>Shared Folder Vendor</Name></Vendor>
  <Descriptions>
    <Devices>
      <Device Physics="YY"><Type ProductCode="#x2A" RevisionNo="#x1">SFV-1</Type><Name>Shared one</Name></Device>
    </Devices>
  </Descriptions>
</EtherCATInfo>
)";

// The shared folder as the installer wrote it: with or without a separator at the end.
class ProfileFoldersTest : public ::testing::TestWithParam<bool> {};

// The helper is the process's and is built once, on its first use; CTest runs each case in a
// process of its own, so each builds its own helper here, after the registry value is set.
// Run together in one process, only the first case would see its folder.
TEST_P(ProfileFoldersTest, ManagerListsTheVendorOfTheSharedFolder) {
    const paxum::test::TemporaryFolder shared;
    const std::filesystem::path profiles = std::filesystem::path(shared.Path()) / L"PaxumECAT" / L"DD";
    std::filesystem::create_directories(profiles);
    std::ofstream(profiles / L"SharedVendor.xml", std::ios::binary) << kDescription;

    paxum::test::ScopedRegistryKey installer(HKEY_LOCAL_MACHINE, kInstallerKey);
    std::wstring recorded = shared.Path();
    if (GetParam()) {
        recorded += L"\\";
    }
    installer.SetString(L"QXSHAREDDIR", recorded);

    ConfDDManager* const manager = CProviderHelper::Instance().GetDDManager();
    ASSERT_NE(nullptr, manager);
    std::uint32_t count = 0;
    ASSERT_EQ(kDDOk, manager->GetVendors(0, nullptr, &count));
    ASSERT_EQ(1u, count);
    std::vector<DDVendorRecord> vendors(count);
    ASSERT_EQ(kDDOk, manager->GetVendors(count, vendors.data(), &count));
    ASSERT_EQ(1u, count);
    EXPECT_EQ(kVendorId, vendors[0].vendorId);
    EXPECT_EQ(std::wstring(L"Shared Folder Vendor"), std::wstring(vendors[0].name));
    EXPECT_EQ(1u, vendors[0].deviceCount);
}

INSTANTIATE_TEST_SUITE_P(SharedFolder, ProfileFoldersTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "WithTrailingSeparator" : "WithoutTrailingSeparator";
                         });

} // namespace
} // namespace provider_test
