/*
 * Checks the PDOs, PDO entries and init commands that a profile hands out, mostly on one drive of
 * the fixture. A slave or module profile gives a section, and the PDO section gives each PDO as a
 * profile of its own, whose children are its entries. The same property helpers therefore read
 * every level. Expected values stand in tables that the tests walk through row by row, and init
 * commands are compared in the order in which they are listed.
 */
#include "DdmTestLibrary.h"

#include <gtest/gtest.h>

#include <vector>

using namespace ddmtest;

namespace {

constexpr uint32_t kLindqvist = 0xA17;

// The position counts from 0 within the chosen list. The result owns the PDO; when the call fails,
// the failure is recorded here and the caller gets whatever pointer was left, which is null unless
// the call set it.
ProfilePtr Pdo(ProfileSection& section, uint32_t index, uint32_t list) {
    DeviceProfile* pdo = nullptr;
    EXPECT_EQ(kDDOk, section.GetPdo(index, list, &pdo));
    return ProfilePtr(pdo);
}

ProfilePtr Entry(DeviceProfile& pdo, uint32_t number) {
    DeviceProfile* entry = nullptr;
    EXPECT_EQ(kDDOk, pdo.GetChild(number, &entry));
    return ProfilePtr(entry);
}

std::vector<ProfileInitCommandRecord> InitCommands(DeviceProfile& profile) {
    SectionPtr section = Section(profile, kDDSectionInitCommands);
    EXPECT_NE(nullptr, section);
    // A missing section is recorded as a failure before the empty list is returned. An empty
    // result without a failure thus means that the section exists and holds no commands.
    if (section == nullptr) {
        return {};
    }
    return ListAll<ProfileInitCommandRecord>([&](auto... list) { return section->GetInitCommands(list...); });
}

} // namespace

TEST(DdmPdo, ListsAndPropertiesOfPdos) {
    DdmLibrary library;
    ManagerPtr manager = FixtureManager(library);
    ProfilePtr drive = FindSlave(*manager, kLindqvist, 0x09643052, 0x00100000);
    ASSERT_NE(nullptr, drive);
    SectionPtr pdos = Section(*drive, kDDSectionPdos);
    ASSERT_NE(nullptr, pdos);
    uint32_t tx = 0, rx = 0;
    EXPECT_EQ(kDDOk, pdos->GetPdoCount(kDDPdoListTx, &tx));
    EXPECT_EQ(kDDOk, pdos->GetPdoCount(kDDPdoListRx, &rx));
    EXPECT_EQ(2u, tx);
    EXPECT_EQ(2u, rx);
    EXPECT_EQ(kDDInvalidArgument, pdos->GetPdoCount(2, &tx));
    // Starting from a pointer that is not null shows that GetPdo clears its output when it finds
    // nothing. Position 2 is the first one past the end, as the list holds two.
    DeviceProfile* none = reinterpret_cast<DeviceProfile*>(1);
    EXPECT_EQ(kDDNotFound, pdos->GetPdo(2, kDDPdoListTx, &none));
    EXPECT_EQ(nullptr, none);

    struct Case {
        uint32_t index, list;
        const wchar_t* name;
        int pdoIndex, fixed, syncManager, notBuilt, mandatory, entries, isTx, dependsOnSlot, dependsOnSlotGroup;
    };
    // Positions start at 0 in both lists, and Status & Control occurs in both, so most checks
    // below name the PDO index in their message. A PDO without a sync manager answers with
    // kDDNoSyncManager and not with 0, which would be a valid number.
    const Case cases[] = {
        {0, kDDPdoListTx, L"Status & Control", 0x1A00, 1, 3, 0, 0, 1, 1, 0, 0},
        {1, kDDPdoListTx, L"Module data", 0x1A01, 0, kDDNoSyncManager, 1, 0, 0, 1, 0, 0},
        {0, kDDPdoListRx, L"Status & Control", 0x1600, 0, 2, 0, 1, 2, 0, 0, 0},
        {1, kDDPdoListRx, L"Velocity", 0x1601, 0, kDDNoSyncManager, 0, 0, 1, 0, 1, 1},
    };
    for (const Case& c : cases) {
        ProfilePtr pdo = Pdo(*pdos, c.index, c.list);
        ASSERT_NE(nullptr, pdo);
        uint32_t kind = 0;
        pdo->GetObjectKind(&kind);
        EXPECT_EQ(kDDObjectPdo, kind);
        EXPECT_EQ(c.name, TextProperty(*pdo, kDDPropertyPdoName));
        uint32_t type = 0;
        // The value arrives as an int, so the type is checked separately: a PDO index is reported
        // as a 16-bit value.
        EXPECT_EQ(c.pdoIndex, NumberProperty(*pdo, kDDPropertyPdoIndex, {}, &type)) << c.name;
        EXPECT_EQ(kDDValueUInt16, type);
        EXPECT_EQ(c.fixed, ByteProperty(*pdo, kDDPropertyPdoFixed)) << c.pdoIndex;
        EXPECT_EQ(c.syncManager, ByteProperty(*pdo, kDDPropertyPdoSyncManager)) << c.pdoIndex;
        EXPECT_EQ(c.notBuilt, ByteProperty(*pdo, kDDPropertyPdoNotBuilt)) << c.pdoIndex;
        EXPECT_EQ(c.mandatory, ByteProperty(*pdo, kDDPropertyPdoMandatory)) << c.pdoIndex;
        EXPECT_EQ(c.entries, NumberProperty(*pdo, kDDPropertyPdoEntryCount)) << c.pdoIndex;
        EXPECT_EQ(c.isTx, ByteProperty(*pdo, kDDPropertyPdoIsTx)) << c.pdoIndex;
        EXPECT_EQ(c.dependsOnSlot, ByteProperty(*pdo, kDDPropertyPdoDependsOnSlot)) << c.pdoIndex;
        EXPECT_EQ(c.dependsOnSlotGroup, ByteProperty(*pdo, kDDPropertyPdoDependsOnSlotGroup)) << c.pdoIndex;
    }

    ProfilePtr control = Pdo(*pdos, 0, kDDPdoListRx);
    uint32_t excludes[4] = {};
    // Capacity goes in as 4 and comes back as 1, the number of excluded PDOs: 0x1600 excludes
    // 0x1601.
    uint32_t capacity = 4;
    EXPECT_EQ(kDDOk, control->GetProperty(kDDPropertyPdoExcludes, 0, nullptr, nullptr, &capacity, excludes));
    EXPECT_EQ(1u, capacity);
    EXPECT_EQ(0x1601u, excludes[0]);
}

TEST(DdmPdo, EntriesAreThePdosChildren) {
    DdmLibrary library;
    ManagerPtr manager = FixtureManager(library);
    ProfilePtr drive = FindSlave(*manager, kLindqvist, 0x09643052, 0x00100000);
    ASSERT_NE(nullptr, drive);
    SectionPtr pdos = Section(*drive, kDDSectionPdos);
    // These two own the PDOs whose bare pointers go into the table below, so they must live until
    // the loop is done.
    ProfilePtr control = Pdo(*pdos, 0, kDDPdoListRx);
    ProfilePtr velocity = Pdo(*pdos, 1, kDDPdoListRx);

    struct Case {
        DeviceProfile* pdo;
        uint32_t number;
        const wchar_t* name;
        const wchar_t* dataType;
        const wchar_t* comment;
        int index, subIndex, bitLength, dependsOnSlot, dependsOnSlotGroup;
    };
    // The second row has index 0 and no texts, yet it is an entry like the others: it keeps its 16
    // bits and is one of the two that the PDO counts.
    const Case cases[] = {
        {control.get(), 0, L"Control word", L"UINT", L"Bits <0..15>", 0x7000, 1, 16, 0, 0},
        {control.get(), 1, L"", L"", L"", 0, 0, 16, 0, 0},
        {velocity.get(), 0, L"Target velocity", L"DINT", L"", 0x7010, 0x11, 32, 1, 0},
    };
    for (const Case& c : cases) {
        ProfilePtr entry = Entry(*c.pdo, c.number);
        ASSERT_NE(nullptr, entry);
        uint32_t kind = 0;
        entry->GetObjectKind(&kind);
        EXPECT_EQ(kDDObjectEntry, kind);
        EXPECT_EQ(c.name, TextProperty(*entry, kDDPropertyEntryName));
        EXPECT_EQ(c.dataType, TextProperty(*entry, kDDPropertyDataType));
        EXPECT_EQ(c.comment, TextProperty(*entry, kDDPropertyEntryComment));
        EXPECT_EQ(c.index, NumberProperty(*entry, kDDPropertyObjectIndex)) << c.name;
        EXPECT_EQ(c.subIndex, ByteProperty(*entry, kDDPropertyEntrySubIndex)) << c.name;
        EXPECT_EQ(c.bitLength, NumberProperty(*entry, kDDPropertyEntryBitLength)) << c.name;
        EXPECT_EQ(c.dependsOnSlot, ByteProperty(*entry, kDDPropertyEntryDependsOnSlot)) << c.name;
        EXPECT_EQ(c.dependsOnSlotGroup, ByteProperty(*entry, kDDPropertyEntryDependsOnSlotGroup)) << c.name;
    }
    DeviceProfile* none = nullptr;
    EXPECT_EQ(kDDNotFound, control->GetChild(2, &none));
    // The PDO section itself has no children; entries are reached through a PDO.
    EXPECT_EQ(kDDNotFound, pdos->GetChild(0, &none));
}

TEST(DdmInitCommands, EveryTransitionOfTheFileInOrder) {
    DdmLibrary library;
    ManagerPtr manager = FixtureManager(library);
    ProfilePtr drive = FindSlave(*manager, kLindqvist, 0x09643052, 0x00100000);
    ASSERT_NE(nullptr, drive);
    const std::vector<ProfileInitCommandRecord> commands = InitCommands(*drive);
    // Init to Pre-Operational has no code of its own and is not handed out.
    struct Expected {
        uint32_t transition;
        uint16_t index;
        uint8_t subIndex, dependsOnSlot;
        const wchar_t* data;
        const wchar_t* comment;
    };
    // A command that names several transitions comes back as one record for each: the Reset on
    // 0x8020 fills the last three rows with the same data. The data is compared as text of hex
    // digits, so 0A00 keeps its leading zero.
    const Expected expected[] = {
        {kDDTransitionPreOpToSafeOp, 0x8000, 1, 0, L"0100", L"Enable & scale"},
        {kDDTransitionSafeOpToOp, 0x8010, 2, 1, L"0A00", L""},
        {kDDTransitionSafeOpToPreOp, 0x8020, 0, 0, L"00", L"Reset"},
        {kDDTransitionOpToPreOp, 0x8020, 0, 0, L"00", L"Reset"},
        {kDDTransitionOpToSafeOp, 0x8020, 0, 0, L"00", L"Reset"},
    };
    // The sizes must match before the loop, which reads expected at the position of each command.
    ASSERT_EQ(std::size(expected), commands.size());
    for (size_t i = 0; i < commands.size(); ++i) {
        EXPECT_EQ(expected[i].transition, commands[i].transition) << i;
        EXPECT_EQ(expected[i].index, commands[i].objectIndex) << i;
        EXPECT_EQ(expected[i].subIndex, commands[i].objectSubIndex) << i;
        EXPECT_EQ(expected[i].dependsOnSlot, commands[i].dependsOnSlot) << i;
        EXPECT_STREQ(expected[i].data, commands[i].data) << i;
        EXPECT_STREQ(expected[i].comment, commands[i].comment) << i;
    }

    // A section answers only for its own kind; a device without commands has an empty list.
    SectionPtr section = Section(*drive, kDDSectionInitCommands);
    uint32_t count = 0;
    EXPECT_EQ(kDDInvalidArgument, section->GetPdoCount(kDDPdoListTx, &count));
    ModulePdoGroupRecord group{};
    EXPECT_EQ(kDDInvalidArgument, section->GetModulePdoGroups(1, &group, &count));
    ProfilePtr coupler = FindSlave(*manager, kLindqvist, 0x044C2C52, 0x00110000);
    // The helper also expects the section to be there, so this checks for a section with no
    // commands and not for a missing one.
    EXPECT_TRUE(InitCommands(*coupler).empty());

    // Modules hand out init commands in the same way as slaves, including the mark for dependence
    // on the slot.
    ProfilePtr module = FindModule(*manager, kLindqvist, 0x1001);
    ASSERT_NE(nullptr, module);
    const std::vector<ProfileInitCommandRecord> moduleCommands = InitCommands(*module);
    ASSERT_EQ(1u, moduleCommands.size());
    EXPECT_EQ(kDDTransitionPreOpToSafeOp, moduleCommands[0].transition);
    EXPECT_EQ(1, moduleCommands[0].dependsOnSlot);
}
