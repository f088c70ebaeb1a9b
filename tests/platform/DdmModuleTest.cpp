/*
 * Checks how modules belong to modular devices, first through the manager's lists and then through
 * the profiles and sections it hands out. A device record works as the query key: it leads to
 * module codes and slot groups, and a slot group record leads on to the modules that fit it. A
 * module's slot rule text then ties its profile to the slots section of the station. Each test
 * builds its own library and fixture manager, with the library declared first so that it is
 * destroyed last.
 */
#include "DdmTestLibrary.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace ddmtest;

namespace {

constexpr uint32_t kLindqvist = 0xA17;

// The device record as the module wizard fills it: type name, product code, revision, serial.
DDDeviceRecord DeviceQuery(uint32_t productCode, uint32_t revision, const wchar_t* typeName) {
    // Fields that are not set here stay zero, so the query carries nothing but the three values
    // given. The type name must be a terminated text that fits the field, because wcscpy takes no
    // size.
    DDDeviceRecord record;
    std::memset(&record, 0, sizeof record);
    record.productCode = productCode;
    record.revisionNumber = revision;
    wcscpy(record.typeName, typeName);
    return record;
}

std::vector<DDSlotGroupRecord> SlotGroups(ConfDDManager& manager, uint32_t vendorId, const DDDeviceRecord& device) {
    // ListAll supplies the trailing capacity, buffer and count; the lambda adds the query in front
    // of them. The device goes in by address, as the manager refuses a null one.
    return ListAll<DDSlotGroupRecord>([&](auto... list) { return manager.GetSlotGroups(vendorId, &device, list...); });
}

// The group is handed back as the whole record, so take it from SlotGroups for the same vendor and
// device.
std::vector<DDModuleRecord> GroupModules(ConfDDManager& manager, uint32_t vendorId, const DDDeviceRecord& device,
                                         const DDSlotGroupRecord& group) {
    return ListAll<DDModuleRecord>(
        [&](auto... list) { return manager.GetSlotGroupModules(vendorId, &device, &group, list...); });
}

std::vector<uint32_t> ModuleCodes(ConfDDManager& manager, uint32_t vendorId, const DDDeviceRecord& device) {
    return ListAll<uint32_t>([&](auto... list) { return manager.GetModuleCodes(vendorId, &device, list...); });
}

} // namespace

TEST(DdmModules, ModularDeviceOffersCodesAndSlotGroups) {
    DdmLibrary library;
    ManagerPtr manager = FixtureManager(library);
    const DDDeviceRecord station = DeviceQuery(0x13882C52, 1, L"LA5000");
    // The comparison covers order and completeness. Ident 0x2001 is not among these codes,
    // although the first slot group below leads to it.
    EXPECT_EQ((std::vector<uint32_t>{0x1001, 0x1002}), ModuleCodes(*manager, kLindqvist, station));

    const std::vector<DDSlotGroupRecord> groups = SlotGroups(*manager, kLindqvist, station);
    ASSERT_EQ(2u, groups.size());
    EXPECT_EQ(1u, groups[0].slotGroup);
    EXPECT_EQ(6u, groups[0].slotCount);
    EXPECT_STREQ(L"Analog group", groups[0].name);
    EXPECT_STREQ(L"Spare", groups[1].name);

    // An ident that no description has gives no module record.
    const std::vector<DDModuleRecord> analog = GroupModules(*manager, kLindqvist, station, groups[0]);
    ASSERT_EQ(1u, analog.size());
    EXPECT_EQ(0x2001u, analog[0].identityCode);
    EXPECT_EQ(kLindqvist, analog[0].identity.vendorId);
    EXPECT_EQ(0x2001u, analog[0].identity.productCode);
    EXPECT_STREQ(L"LA5201 2 analog inputs", analog[0].name);
    EXPECT_STREQ(L"LA5201", analog[0].typeName);
    // The spare group is listed like the other, yet no module record comes from it.
    EXPECT_TRUE(GroupModules(*manager, kLindqvist, station, groups[1]).empty());

    // The record's type name finds the device when the revision is not the file's.
    EXPECT_EQ(2u, SlotGroups(*manager, kLindqvist, DeviceQuery(0, 0, L"LA5000")).size());
    const DDDeviceRecord coupler = DeviceQuery(0x044C2C52, 0x00110000, L"LA1100");
    EXPECT_TRUE(ModuleCodes(*manager, kLindqvist, coupler).empty());
    EXPECT_TRUE(SlotGroups(*manager, kLindqvist, coupler).empty());
    uint32_t count = 0;
    // Capacity 0 with a null buffer is how a caller asks for the count alone, so the null device
    // is what gets refused.
    EXPECT_EQ(kDDInvalidArgument, manager->GetSlotGroups(kLindqvist, nullptr, 0, nullptr, &count));
}

TEST(DdmModules, ModulePropertiesAndSlotRules) {
    DdmLibrary library;
    ManagerPtr manager = FixtureManager(library);
    ProfilePtr analog = FindModule(*manager, kLindqvist, 0x2001);
    ASSERT_NE(nullptr, analog);
    uint32_t kind = 0;
    analog->GetObjectKind(&kind);
    EXPECT_EQ(kDDObjectModule, kind);
    EXPECT_EQ(L"LA5201 2 analog inputs", TextProperty(*analog, kDDPropertyDescription));
    EXPECT_EQ(L"LA5201", TextProperty(*analog, kDDPropertyTypeName));
    EXPECT_EQ(2, NumberProperty(*analog, kDDPropertyModulePdoGroup));
    EXPECT_EQ(1, ByteProperty(*analog, kDDPropertyHasDictionary));
    // The rule is the ident 0x2001 written as #x and eight hex digits. The same text serves as the
    // lookup key in the station's slots section below.
    const std::wstring rule = TextProperty(*analog, kDDPropertySlotRule);
    EXPECT_EQ(L"#x00002001", rule);
    ProfilePtr inputs = FindModule(*manager, kLindqvist, 0x1002);
    EXPECT_EQ(0, ByteProperty(*inputs, kDDPropertyHasDictionary));
    // A module is not a slave: it fills no slave record, and it has no slots section, since slots
    // belong to the device that takes the module.
    SlaveProfileRecord record{};
    EXPECT_EQ(kDDInvalidArgument, analog->FillSlaveRecord(record));
    ProfileSection* none = nullptr;
    EXPECT_EQ(kDDNotFound, analog->GetSection(kDDSectionSlots, &none));

    ProfilePtr station = FindSlave(*manager, kLindqvist, 0x13882C52, 1);
    ASSERT_NE(nullptr, station);
    SectionPtr slots = Section(*station, kDDSectionSlots);
    ASSERT_NE(nullptr, slots);
    ModuleSlotIncrements increments{};
    ASSERT_EQ(kDDOk, slots->GetModuleSlotIncrements(rule.c_str(), &increments));
    EXPECT_EQ(1, increments.slotGroup);
    EXPECT_EQ(1, increments.slotPdoIncrement);
    EXPECT_EQ(0x20, increments.slotGroupPdoIncrement);
    EXPECT_EQ(0x20, increments.slotIndexIncrement) << "the slot's own increment";
    EXPECT_EQ(0x100, increments.slotGroupIndexIncrement);
    // Neither key matches: 0x1F01 is an ident of the chassis modules, and LA5201 is the type name
    // of the very module found above, which shows that names do not work as slot rules.
    EXPECT_EQ(kDDNotFound, slots->GetModuleSlotIncrements(L"#x00001F01", &increments));
    EXPECT_EQ(kDDNotFound, slots->GetModuleSlotIncrements(L"LA5201", &increments));

    uint32_t count = 0;
    // The first call asks for the count alone. The assertion on 2 must come before the second
    // call, whose array has exactly two elements.
    EXPECT_EQ(kDDOk, slots->GetModulePdoGroups(0, nullptr, &count));
    ASSERT_EQ(2u, count);
    ModulePdoGroupRecord groups[2]{};
    EXPECT_EQ(kDDOk, slots->GetModulePdoGroups(2, groups, &count));
    EXPECT_EQ(8u, groups[1].alignment);
    EXPECT_EQ(0x1700, groups[1].rxPdo);
    EXPECT_EQ(0x1B00, groups[1].txPdo);
}

TEST(DdmModules, ChassisModulesOfThePciVendor) {
    DdmLibrary library;
    ManagerPtr manager = FixtureManager(library);
    const DDDeviceRecord chassis = DeviceQuery(7322, 1, L"BREV-7322");
    const std::vector<DDSlotGroupRecord> groups = SlotGroups(*manager, 716, chassis);
    ASSERT_EQ(1u, groups.size());
    EXPECT_EQ(8u, groups[0].slotCount);
    const std::vector<DDModuleRecord> modules = GroupModules(*manager, 716, chassis, groups[0]);
    ASSERT_EQ(2u, modules.size());
    // The list was asked for with the chassis' vendor 716, but the record carries the module's own
    // vendor, 0x1C47.
    EXPECT_EQ(0x1C47u, modules[0].identity.vendorId);
    EXPECT_STREQ(L"QX-9263 Analog output", modules[1].name);

    // The chassis' vendor finds the modules its slots list; an ident its slots do not list is
    // not the chassis vendor's.
    ProfilePtr byChassis = FindModule(*manager, 716, 0x1F02);
    ASSERT_NE(nullptr, byChassis);
    EXPECT_EQ(L"QX-9263", TextProperty(*byChassis, kDDPropertyTypeName));
    // 0x1001 is an ident under vendor 0xA17, and 0x1F02 is not found there. Under its own vendor
    // 0x1C47 the module needs no chassis to be found.
    EXPECT_EQ(nullptr, FindModule(*manager, 716, 0x1001));
    EXPECT_EQ(nullptr, FindModule(*manager, kLindqvist, 0x1F02));
    EXPECT_NE(nullptr, FindModule(*manager, 0x1C47, 0x1F02));
    // The type name only chooses among modules of one ident.
    ProfilePtr named = FindModule(*manager, 0x1C47, 0x1F01, L"qx-9201");
    ASSERT_NE(nullptr, named);
    EXPECT_EQ(L"QX-9201", TextProperty(*named, kDDPropertyTypeName));
    EXPECT_NE(nullptr, FindModule(*manager, 0x1C47, 0x1F01, L"Other"));
}
