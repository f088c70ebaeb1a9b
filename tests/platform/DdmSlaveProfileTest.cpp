/*
 * Checks what the profile of a slave answers to property queries and what it writes into the slave
 * record. Each test starts with a new manager on the fixture folders and two profiles from it: a
 * drive whose description is rich, and a coupler that lacks most of the same things, so that
 * presence and absence are tested side by side. The expected numbers and texts are those of the
 * fixture files and have to change together with them. Most queries go through the helpers of
 * DdmTestLibrary, which turn a refusal into -1 or a text in angle brackets; direct calls to
 * GetProperty are made where the result code itself matters.
 */
#include "DdmTestLibrary.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace ddmtest;

namespace {

constexpr uint32_t kLindqvist = 0xA17;

// SetUp uses ASSERT, so googletest skips the test body when a profile is missing, and the tests
// can dereference both pointers unchecked.
class DdmSlaveProfile : public ::testing::Test {
protected:
    void SetUp() override {
        manager_ = FixtureManager(library_);
        drive_ = FindSlave(*manager_, kLindqvist, 0x09643052, 0x00100000);
        coupler_ = FindSlave(*manager_, kLindqvist, 0x044C2C52, 0x00110000);
        ASSERT_NE(nullptr, drive_);
        ASSERT_NE(nullptr, coupler_);
    }

    // The order of the members matters: they are destroyed from last to first, so the profiles and
    // the manager are released while the library is still loaded.
    DdmLibrary library_;
    ManagerPtr manager_;
    ProfilePtr drive_;
    ProfilePtr coupler_;
};

} // namespace

TEST_F(DdmSlaveProfile, TextsPickEnglishAndAreCutToTheCapacity) {
    EXPECT_EQ(L"LA2404 Drive Terminal", TextProperty(*drive_, kDDPropertyDescription));
    EXPECT_EQ(L"LA2404", TextProperty(*drive_, kDDPropertyTypeName));
    // The capacity is in bytes: KK with its NUL takes 6 of the 10.
    EXPECT_EQ(L"KK", TextProperty(*drive_, kDDPropertyPhysics, nullptr, 10));
    EXPECT_EQ(L"Lindqvist Automation", TextProperty(*drive_, kDDPropertyVendorName));
    // 7 bytes hold three characters and the NUL; the odd byte is not used.
    EXPECT_EQ(L"LA2", TextProperty(*drive_, kDDPropertyDescription, nullptr, 9));
    // Two bytes hold just the NUL, which counts as a successful, empty text. One byte, below,
    // cannot hold even that and is refused.
    EXPECT_EQ(L"", TextProperty(*drive_, kDDPropertyDescription, nullptr, 2));

    int32_t result = 0;
    TextProperty(*drive_, kDDPropertyDescription, &result, 1);
    EXPECT_EQ(kDDCapacityTooSmall, result);
    wchar_t buffer[8];
    // A text needs a capacity to be cut to, so a null capacity pointer is an invalid argument.
    EXPECT_EQ(kDDInvalidArgument, drive_->GetProperty(kDDPropertyDescription, 0, nullptr, nullptr, nullptr, buffer));
    uint32_t index = 0;
    uint32_t capacity = sizeof buffer;
    // The description takes no index; passing one is refused, not ignored.
    EXPECT_EQ(kDDInvalidArgument, drive_->GetProperty(kDDPropertyDescription, 1, &index, nullptr, &capacity, buffer));
    EXPECT_EQ(kDDUnknownProperty, drive_->GetProperty(1, 0, nullptr, nullptr, &capacity, buffer));
    // A property can exist and still be unknown to this kind of object: the PDO group belongs to
    // modules, and the drive is a slave.
    EXPECT_EQ(kDDUnknownProperty, drive_->GetProperty(kDDPropertyModulePdoGroup, 0, nullptr, nullptr, &capacity, buffer));
}

// The expected values keep three answers apart: 1 for yes, 0 for a delivered no, and -1 for a
// query that was refused. Protocol 2 is refused for both devices, while SoE, which neither has, is
// a plain 0.
TEST_F(DdmSlaveProfile, FlagsAndMailboxProtocols) {
    struct Case {
        uint32_t id;
        std::vector<uint32_t> indices;
        int drive;
        int coupler;
    };
    const Case cases[] = {
        {kDDPropertyDcSupported, {}, 1, 0},
        {kDDPropertyModular, {}, 0, 0},
        {kDDPropertyMailboxProtocol, {kDDMailboxAny}, 1, 0},
        {kDDPropertyMailboxProtocol, {kDDMailboxCoE}, 1, 0},
        {kDDPropertyMailboxProtocol, {kDDMailboxEoE}, 1, 0},
        {kDDPropertyMailboxProtocol, {kDDMailboxFoE}, 1, 0},
        {kDDPropertyMailboxProtocol, {kDDMailboxSoE}, 0, 0},
        {kDDPropertyMailboxProtocol, {2}, -1, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.drive, ByteProperty(*drive_, c.id, c.indices)) << c.id;
        EXPECT_EQ(c.coupler, ByteProperty(*coupler_, c.id, c.indices)) << c.id;
    }
    ProfilePtr modular = FindSlave(*manager_, kLindqvist, 0x13882C52, 1);
    ASSERT_NE(nullptr, modular);
    EXPECT_EQ(1, ByteProperty(*modular, kDDPropertyModular));
}

TEST_F(DdmSlaveProfile, WatchdogValuesOnlyWhereTheFileGivesThem) {
    uint32_t type = 0;
    EXPECT_EQ(250, NumberProperty(*drive_, kDDPropertyPhysicalRwOffset, {}, &type));
    EXPECT_EQ(kDDValueUInt32, type);
    EXPECT_EQ(2498, NumberProperty(*drive_, kDDPropertyWatchdogDivider));
    // A watchdog of 0 is a value given by the file; a missing one would show as -1.
    EXPECT_EQ(0, NumberProperty(*drive_, kDDPropertyPdiWatchdog));
    EXPECT_EQ(1000, NumberProperty(*drive_, kDDPropertySmWatchdog));
    for (const uint32_t id : {kDDPropertyPhysicalRwOffset, kDDPropertyWatchdogDivider, kDDPropertyPdiWatchdog,
                              kDDPropertySmWatchdog}) {
        uint32_t value = 0;
        // The coupler's file gives none of the four, and the query says so instead of delivering a
        // zero.
        EXPECT_EQ(kDDUnknownProperty, coupler_->GetProperty(id, 0, nullptr, nullptr, nullptr, &value)) << id;
    }
}

TEST_F(DdmSlaveProfile, ObjectDictionaryAnswersTheSyncQuestions) {
    // The walk of the object dictionary: object indices, their types, then the sub-item
    // defaults of the type.
    std::vector<int64_t> indices;
    for (uint32_t n = 0;; ++n) {
        const int64_t index = NumberProperty(*drive_, kDDPropertyObjectIndex, {n});
        if (index < 0) {
            break;
        }
        indices.push_back(index);
    }
    EXPECT_EQ((std::vector<int64_t>{0x1000, 0x1C32, 0x1C33}), indices);
    EXPECT_EQ(L"DT1C33", TextProperty(*drive_, kDDPropertyDataType, nullptr, 512, {2}));
    int32_t result = 0;
    TextProperty(*drive_, kDDPropertyDataType, &result, 512, {3});
    // Index 3 is one past the three objects found above, so the end of the list is kDDNotFound.
    EXPECT_EQ(kDDNotFound, result);

    // Capacity counts values, not bytes: room goes in, the delivered number comes back and sets
    // the length of the result. On failure the reported type must stay 0, and the result is empty.
    const auto defaults = [&](const wchar_t* objectType, uint32_t room, int32_t* answer) {
        std::vector<uint32_t> values(room + 1, 0xEEEEEEEE);
        uint32_t capacity = room;
        uint32_t type = 0;
        const uint32_t index = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(objectType));
        *answer = drive_->GetProperty(kDDPropertyObjectDefaults, 1, &index, &type, &capacity, values.data());
        EXPECT_EQ(*answer == kDDOk ? kDDValueUInt32List : 0u, type);
        values.resize(*answer == kDDOk ? capacity : 0);
        return values;
    };
    EXPECT_EQ((std::vector<uint32_t>{5, 2, 1000000, 0, 2}), defaults(L"DT1C33", 256, &result));
    EXPECT_EQ(kDDOk, result);
    // With room for two values the query still succeeds and delivers no more than two.
    EXPECT_EQ((std::vector<uint32_t>{5, 1}), defaults(L"DT1C32", 2, &result));
    EXPECT_EQ((std::vector<uint32_t>{0x00020192}), defaults(L"UDINT", 256, &result));
    defaults(L"DT9999", 256, &result);
    EXPECT_EQ(kDDNotFound, result);
    // The coupler has no object dictionary, so even its first object is missing.
    EXPECT_EQ(-1, NumberProperty(*coupler_, kDDPropertyObjectIndex, {0}));
}

TEST_F(DdmSlaveProfile, FillsTheSlaveRecordTables) {
    SlaveProfileRecord record;
    // The record starts full of 0xAB, so a field that FillSlaveRecord leaves alone cannot pass for
    // a zero. The checks for 0, such as coePdoConfig and the unused fifth sync manager, depend on
    // this.
    std::memset(&record, 0xAB, sizeof record);
    ASSERT_EQ(kDDOk, drive_->FillSlaveRecord(record));
    EXPECT_EQ(4096u, record.eepromByteSize);
    EXPECT_EQ(4u, record.syncManagerCount);
    EXPECT_EQ(3u, record.fmmuCount);
    EXPECT_EQ(1, record.coePdoAssign);
    EXPECT_EQ(0, record.coePdoConfig);
    EXPECT_EQ(1, record.coePdoUpload);
    EXPECT_EQ(1, record.coeCompleteAccess);
    EXPECT_EQ(1, record.complexDevice);
    EXPECT_EQ(1, record.dcSupported);
    EXPECT_STREQ(L"LA2404", record.typeName);

    struct Sm {
        uint16_t start, length, bootStart, bootLength;
        uint8_t control, type;
    };
    // The areas follow one another: 0x1000 plus 128 bytes gives 0x1080 for the second mailbox, and
    // with the boot length 0xF4 it starts at 0x10F4. The two process data entries have no boot
    // values and expect zeros there.
    const Sm expected[] = {
        {0x1000, 128, 0x1000, 0xF4, 0x26, kDDSyncManagerMailboxOut},
        {0x1080, 128, 0x10F4, 0xF4, 0x22, kDDSyncManagerMailboxIn},
        {0x1100, 6, 0, 0, 0x64, kDDSyncManagerOutputs},
        {0x1180, 6, 0, 0, 0x20, kDDSyncManagerInputs},
    };
    for (size_t i = 0; i < 4; ++i) {
        const DDSyncManagerEntry& sm = record.syncManagers[i];
        EXPECT_EQ(expected[i].start, sm.startAddress) << i;
        EXPECT_EQ(expected[i].length, sm.length) << i;
        EXPECT_EQ(expected[i].bootStart, sm.bootStartAddress) << i;
        EXPECT_EQ(expected[i].bootLength, sm.bootLength) << i;
        EXPECT_EQ(expected[i].control, sm.controlByte) << i;
        EXPECT_EQ(1, sm.enable) << i;
        EXPECT_EQ(expected[i].type, sm.type) << i;
        EXPECT_EQ(1, sm.valid) << i;
    }
    EXPECT_EQ(0, record.syncManagers[4].valid);
    // Without Sm attribute an FMMU serves the first sync manager of its kind.
    EXPECT_EQ(kDDFmmuOutputs, record.fmmus[0].type);
    // The numbers are positions in the sync manager table above: outputs at 2, inputs at 3, and
    // for the mailbox state the inbound mailbox at 1.
    EXPECT_EQ(2, record.fmmus[0].syncManager);
    EXPECT_EQ(kDDFmmuInputs, record.fmmus[1].type);
    EXPECT_EQ(3, record.fmmus[1].syncManager);
    EXPECT_EQ(kDDFmmuMailboxState, record.fmmus[2].type);
    EXPECT_EQ(1, record.fmmus[2].syncManager);
    EXPECT_EQ(kDDFmmuUnused, record.fmmus[3].type);

    // The coupler's FMMUs name sync managers it does not have.
    ASSERT_EQ(kDDOk, coupler_->FillSlaveRecord(record));
    EXPECT_EQ(2048u, record.eepromByteSize);
    EXPECT_EQ(0u, record.syncManagerCount);
    EXPECT_EQ(kDDNoSyncManager, record.fmmus[0].syncManager);
    EXPECT_EQ(0, record.complexDevice);
}

TEST_F(DdmSlaveProfile, ObjectsKnowTheirKindAndCount) {
    uint32_t kind = 0;
    EXPECT_EQ(kDDOk, drive_->GetObjectKind(&kind));
    EXPECT_EQ(kDDObjectSlave, kind);
    // Both calls return the new count. They have to balance, because the fixture's pointer gives
    // back the one remaining reference itself.
    EXPECT_EQ(2u, drive_->AddRef());
    EXPECT_EQ(1u, drive_->Release());
    // Starts as a pointer that is not null, to prove that a failed GetChild sets it to null.
    DeviceProfile* child = reinterpret_cast<DeviceProfile*>(1);
    EXPECT_EQ(kDDNotFound, drive_->GetChild(0, &child));
    EXPECT_EQ(nullptr, child);
    ProfileSection* section = nullptr;
    EXPECT_EQ(kDDNotFound, drive_->GetSection(7, &section));
    EXPECT_EQ(kDDNotFound, drive_->GetSection(5, &section));
    EXPECT_EQ(nullptr, section);
}
