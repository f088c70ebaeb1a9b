/*
 * Checks the device catalog through the manager's interface: listing vendors, groups and devices,
 * finding a profile by its identity, and passing over files that cannot be used. Most tests load
 * the shared fixture folders through FixtureManager, and the last one writes its own file to a
 * temporary folder. The small helpers turn the interface's capacity, array and count calls into
 * vectors. Managers created from one library share a single catalog, so setting folders through
 * one changes what the others find.
 */
#include "DdmTestLibrary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ddmtest;

namespace {

// The fixture vendor with both devices and modules, used by most of the look-ups. It is 2583 in
// decimal.
constexpr uint32_t kLindqvist = 0xA17;

// The pack stands for the trailing capacity, array and count arguments, which ListAll supplies.
// The lambda only puts the call's own arguments in front of them.
std::vector<DDVendorRecord> Vendors(ConfDDManager& manager) {
    return ListAll<DDVendorRecord>([&](auto... list) { return manager.GetVendors(list...); });
}

std::vector<DDGroupRecord> Groups(ConfDDManager& manager, uint32_t vendorId) {
    return ListAll<DDGroupRecord>([&](auto... list) { return manager.GetGroups(vendorId, list...); });
}

// One line of text per device, so that a whole list can be compared at once. Product code and
// revision are printed in decimal: revision 0x110000 appears as 1114112.
std::vector<std::wstring> DeviceLabels(ConfDDManager& manager, uint32_t vendorId, const DDGroupRecord& group) {
    const std::vector<DDDeviceRecord> devices =
        ListAll<DDDeviceRecord>([&](auto... list) { return manager.GetDevices(vendorId, &group, 0, list...); });
    std::vector<std::wstring> labels;
    for (const DDDeviceRecord& device : devices) {
        labels.push_back(std::wstring(device.physics) + L" " + device.typeName + L" " +
                         std::to_wstring(device.productCode) + L"/" + std::to_wstring(device.revisionNumber) + L" " +
                         device.name);
    }
    return labels;
}

} // namespace

TEST(DdmCatalog, ListsVendorsGroupsAndDevicesInReadingOrder) {
    DdmLibrary library;
    ManagerPtr manager = FixtureManager(library);

    const std::vector<DDVendorRecord> vendors = Vendors(*manager);
    // Must hold before the records are indexed below.
    ASSERT_EQ(4u, vendors.size());
    EXPECT_EQ(716u, vendors[0].vendorId);
    EXPECT_STREQ(L"Quorvex", vendors[0].name);
    EXPECT_EQ(kLindqvist, vendors[1].vendorId);
    EXPECT_STREQ(L"Lindqvist Automation", vendors[1].name);
    // The six devices are the three couplers and three terminals listed below. Modules are counted
    // apart and appear in neither group.
    EXPECT_EQ(6u, vendors[1].deviceCount);
    EXPECT_EQ(3u, vendors[1].moduleCount);
    EXPECT_EQ(0x1C47u, vendors[2].vendorId);
    EXPECT_EQ(0u, vendors[2].deviceCount);
    EXPECT_EQ(2u, vendors[2].moduleCount);
    // The user folder's file with a product code beyond 32 bits keeps its other device.
    EXPECT_EQ(0xB01u, vendors[3].vendorId);
    EXPECT_EQ(1u, vendors[3].deviceCount);

    const std::vector<DDGroupRecord> groups = Groups(*manager, kLindqvist);
    ASSERT_EQ(2u, groups.size());
    EXPECT_STREQ(L"LACoupler", groups[0].groupType);
    EXPECT_STREQ(L"Couplers", groups[0].name);
    EXPECT_STREQ(L"Terminals", groups[1].name);
    EXPECT_EQ(3u, groups[1].deviceCount);

    // The user folder's second description of 0x044C2C52/0x110000 is passed over; its other
    // revision and the UTF-16 file's device are there.
    EXPECT_EQ((std::vector<std::wstring>{
                  L"YY LA1100 72100946/1114112 LA1100 EtherCAT Coupler",
                  L"YY LA5000 327691346/1 LA5000 Modular I/O Station",
                  L"YY LA1100 72100946/1179648 LA1100 EtherCAT Coupler, revision 12",
              }),
              DeviceLabels(*manager, kLindqvist, groups[0]));
    const std::vector<std::wstring> terminals = DeviceLabels(*manager, kLindqvist, groups[1]);
    ASSERT_EQ(3u, terminals.size());
    EXPECT_EQ(L"KK LA1008 1000/2 LA1008 8-channel digital input", terminals[0]);
    // The last character lies outside the basic plane and takes two wchar_t units on Windows, so
    // both must come through the conversion.
    EXPECT_EQ(L"KK LA3102 203305042/1048576 LA3102 \u00c5ngstr\u00f6m sensor \U0001F321", terminals[2]);

    // A vendor with modules only has no device groups, and an unknown vendor gives an empty list
    // in the same way.
    EXPECT_TRUE(Groups(*manager, 0x1C47).empty());
    EXPECT_TRUE(Groups(*manager, 12345).empty());
}

TEST(DdmCatalog, CapsListsAndRefusesUnusableArguments) {
    DdmLibrary library;
    ManagerPtr manager = FixtureManager(library);

    DDVendorRecord vendors[3]{};
    // A marker in the record just behind the capacity passed below.
    vendors[1].vendorId = 0xDEADBEEF;
    uint32_t count = 99;
    // A list that does not fit is no error: of the four vendors one is written, and the count
    // tells how many were.
    EXPECT_EQ(kDDOk, manager->GetVendors(1, vendors, &count));
    EXPECT_EQ(1u, count);
    EXPECT_EQ(716u, vendors[0].vendorId);
    EXPECT_EQ(0xDEADBEEFu, vendors[1].vendorId) << "nothing is written past the capacity";

    // A refused call leaves the count untouched, so 7 must still be there afterwards.
    count = 7;
    EXPECT_EQ(kDDInvalidArgument, manager->GetVendors(2, nullptr, &count));
    EXPECT_EQ(7u, count);
    // The count is required even when no records are asked for.
    EXPECT_EQ(kDDInvalidArgument, manager->GetVendors(0, nullptr, nullptr));

    // The group type fills its array without a terminating null. The call must refuse it, because
    // looking for the end of the text would run out of the field.
    DDGroupRecord unterminated{};
    std::fill(std::begin(unterminated.groupType), std::end(unterminated.groupType), L'x');
    EXPECT_EQ(kDDInvalidArgument, manager->GetDevices(kLindqvist, &unterminated, 0, 0, nullptr, &count));
    EXPECT_EQ(kDDInvalidArgument, manager->GetDevices(kLindqvist, nullptr, 0, 0, nullptr, &count));

    // A pointer that is neither null nor valid, to show that a failed look-up clears the result
    // and does not leave the caller's old value.
    DeviceProfile* profile = reinterpret_cast<DeviceProfile*>(1);
    EXPECT_EQ(kDDNotFound, manager->FindSlaveProfile(Identity(kLindqvist, 1000, 3), &profile));
    EXPECT_EQ(nullptr, profile);
    // This identity exists, revision 2 and not 3, so the refusal is due to the null result pointer
    // alone.
    EXPECT_EQ(kDDInvalidArgument, manager->FindSlaveProfile(Identity(kLindqvist, 1000, 2), nullptr));
}

TEST(DdmCatalog, MatchesVendorProductAndRevisionOnly) {
    DdmLibrary library;
    ManagerPtr manager = FixtureManager(library);

    SlaveInfo identity = Identity(kLindqvist, 1000, 2);
    // Serial number, position and type name are set to values that fit no description. The look-up
    // must still succeed, as they take no part in the match.
    identity.serialNumber = 77;
    identity.positionAddress = 5;
    wcscpy(identity.typeName, L"Something else");
    DeviceProfile* found = nullptr;
    ASSERT_EQ(kDDOk, manager->FindSlaveProfile(identity, &found));
    ProfilePtr profile(found);
    EXPECT_EQ(L"LA1008", TextProperty(*profile, kDDPropertyTypeName));

    struct Case {
        uint32_t vendor, product, revision;
    };
    // Each miss differs from the existing identity in one number only: the revision, the product
    // code, then the vendor.
    for (const Case& miss : {Case{kLindqvist, 1000, 1}, Case{kLindqvist, 1001, 2}, Case{0xA18, 1000, 2}}) {
        EXPECT_EQ(nullptr, FindSlave(*manager, miss.vendor, miss.product, miss.revision)) << miss.product;
    }
}

TEST(DdmCatalog, FirstDescriptionOfAnIdentityWins) {
    DdmLibrary library;
    ManagerPtr manager = FixtureManager(library);
    // Two descriptions carry this identity with different content. The text shows that the one
    // read first is kept.
    ProfilePtr shared = FindSlave(*manager, kLindqvist, 0x044C2C52, 0x00110000);
    ASSERT_NE(nullptr, shared);
    EXPECT_EQ(L"LA1100 EtherCAT Coupler", TextProperty(*shared, kDDPropertyDescription));
    EXPECT_EQ(L"Lindqvist Automation", TextProperty(*shared, kDDPropertyVendorName));
}

TEST(DdmCatalog, PassesOverBadFilesAndKeepsTheOthers) {
    DdmLibrary library;
    ManagerPtr manager = FixtureManager(library);
    // Truncated and of another schema (the whole file), and a product code beyond 32 bits (that
    // device alone).
    EXPECT_EQ(nullptr, FindSlave(*manager, 0xB00, 1, 1));
    // The same file also holds the device that was dropped, so one bad device does not cost its
    // neighbours.
    EXPECT_NE(nullptr, FindSlave(*manager, 0xB01, 2, 1));
    EXPECT_NE(nullptr, FindSlave(*manager, kLindqvist, 0x0C1E3052, 0x00100000));
}

TEST(DdmCatalog, ReadsIsoLatinAndUtf16Files) {
    DdmLibrary library;
    ManagerPtr manager = FixtureManager(library);
    ProfilePtr module = FindModule(*manager, 0x1C47, 0x1F01);
    ASSERT_NE(nullptr, module);
    EXPECT_EQ(L"QX-9201 Thermoelement \u00b1 80 mV (Zw\u00f6lf)", TextProperty(*module, kDDPropertyDescription));
    ProfilePtr sensor = FindSlave(*manager, kLindqvist, 0x0C1E3052, 0x00100000);
    ASSERT_NE(nullptr, sensor);
    EXPECT_EQ(L"LA3102 \u00c5ngstr\u00f6m sensor \U0001F321", TextProperty(*sensor, kDDPropertyDescription));
}

TEST(DdmCatalog, ManagerInstancesShareOneCatalog) {
    DdmLibrary library;
    ManagerPtr first = FixtureManager(library);
    // No folders are set on this instance. It finds the fixture's devices because the first one
    // has already set them.
    ManagerPtr second = library.Create();
    EXPECT_NE(first.get(), second.get());
    // The instances are counted separately: a count of 2 here means that creating the second
    // manager added no reference to the first.
    EXPECT_EQ(2u, first->AddRef());
    EXPECT_EQ(1u, first->Release());

    ProfilePtr seen = FindSlave(*second, 716, 7322, 1);
    ASSERT_NE(nullptr, seen);
    EXPECT_EQ(L"BREV-7322", TextProperty(*seen, kDDPropertyTypeName));

    // Folders set through the second instance hold for the first.
    EXPECT_EQ(kDDOk, second->SetProfileFolders(FixtureFolder(L"import").c_str(), nullptr));
    EXPECT_EQ(nullptr, FindSlave(*first, 716, 7322, 1));
    EXPECT_NE(nullptr, FindSlave(*first, 0xC00, 5, 1));
    // The catalog and its folders must outlive the instance that set them.
    second.reset();
    EXPECT_NE(nullptr, FindSlave(*first, 0xC00, 5, 1));
}

TEST(DdmCatalog, ReadsADescriptionLargerThanOneReadBlock) {
    // Files are read in blocks of 16 MiB; this one has a device on each side of the first
    // boundary, and a two-byte character of the second device's name across it.
    constexpr size_t kBlock = 16u * 1024 * 1024;
    // The id is in the hexadecimal form of these files, with #x in front. The second device opens
    // here, and its Extra element takes the filler.
    const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><EtherCATInfo><Vendor><Id>#xE00</Id></Vendor>"
                             "<Descriptions><Devices><Device Physics=\"YY\"><Type ProductCode=\"1\" RevisionNo=\"1\">"
                             "BIG1</Type><Name>Before</Name></Device><Device><Extra>";
    const std::string second = "</Extra><Type ProductCode=\"2\" RevisionNo=\"1\">BIG2</Type><Name>Zw";
    // The filler brings the text to one byte short of the block size. The byte 0xC3 added next is
    // then the last of the first block, at offset 16777215, and 0xB6 the first of the second. A
    // reader that decoded each block by itself would break the character.
    std::string text = head + std::string(kBlock - 1 - head.size() - second.size(), 'x') + second;
    // If head or second is edited, this still proves that the character straddles the boundary.
    ASSERT_EQ(kBlock - 1, text.size());
    text += "\xC3\xB6lf</Name></Device></Devices></Descriptions></EtherCATInfo>";

    DdmLibrary library;
    ManagerPtr manager = library.Create();
    TemporaryFolder folder;
    folder.Write(L"Large.xml", text);
    ASSERT_EQ(kDDOk, manager->SetProfileFolders(folder.Path().c_str(), nullptr));
    ProfilePtr before = FindSlave(*manager, 0xE00, 1, 1);
    ProfilePtr after = FindSlave(*manager, 0xE00, 2, 1);
    ASSERT_NE(nullptr, before);
    ASSERT_NE(nullptr, after);
    EXPECT_EQ(L"Before", TextProperty(*before, kDDPropertyDescription));
    EXPECT_EQ(L"Zw\u00f6lf", TextProperty(*after, kDDPropertyDescription));
}
