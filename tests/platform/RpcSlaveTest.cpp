#include "RpcTestController.h"

#include <rpc/EcatRpcClient.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using rpctest::NameRecord;
using rpctest::ProfileBlock;
using rpctest::ScopedControllerFolder;
using rpctest::ScopedServer;
using rpctest::TemporaryControllerFolder;
using rpctest::ValueRecord;

// Put into output variables before a call; finding it there afterwards proves that the call did
// not write them.
constexpr uint32_t kUntouched = 0xCDCDCDCDu;
constexpr uint32_t kMaster = 100;
constexpr uint32_t kChassisPosition = 2;

// Holds the session that the tests share in form but not in state, as gtest builds a new fixture
// for each test. The member order matters: folder_ is constructed before target_ and destroyed
// after it, so the controller folder is set for as long as the session is open.
class RpcSlave : public testing::Test {
protected:
    // A failed assertion here makes gtest skip the test body, so no test runs with a handle of 0.
    void SetUp() override { ASSERT_EQ(kQeRpcOk, target_.Open("127.0.0.2")); }

    ECATServerHandle Server() const { return target_.Handle(); }

    ScopedControllerFolder folder_;
    ScopedServer target_;
    ProfileBlock profile_;
};

TEST_F(RpcSlave, SegmentInPositionOrder) {
    uint32_t count = 0;
    // First call of the pair: no room and no array, so just the count comes back. The second
    // passes that count as the room and again as the output.
    ASSERT_EQ(kQeRpcOk, remote_qeMaster_EnumSlaves(Server(), kMaster, 0, nullptr, &count));
    ASSERT_EQ(4u, count);
    std::vector<SlaveIdRecord> records(count);
    ASSERT_EQ(kQeRpcOk, remote_qeMaster_EnumSlaves(Server(), kMaster, count, records.data(), &count));
    EXPECT_EQ(0x2u, records[0].vendorId);
    EXPECT_EQ(0x044c2c52u, records[0].productCode);
    EXPECT_EQ(0x00110000u, records[0].revisionNumber);
    EXPECT_EQ(77u, records[1].serialNumber);
    EXPECT_EQ(716u, records[2].vendorId);
    EXPECT_EQ(7321u, records[2].productCode);
    // A slave that is not configured on the server is still on the segment.
    EXPECT_EQ(0x07d43052u, records[3].productCode);

    // Master 200 is known but has no slaves, which is a success with a count of 0. Master 300 is
    // unknown, which is a different answer.
    ASSERT_EQ(kQeRpcOk, remote_qeMaster_EnumSlaves(Server(), 200, 0, nullptr, &count));
    EXPECT_EQ(0u, count);
    EXPECT_EQ(kQeRpcNotFound, remote_qeMaster_EnumSlaves(Server(), 300, 0, nullptr, &count));
}

TEST_F(RpcSlave, AddedSlavesAndTheirProperties) {
    // There is room for 8 ids but 3 are reported; the count, not the array size, tells how many
    // entries are valid.
    uint32_t ids[8] = {};
    uint32_t count = 0;
    ASSERT_EQ(kQeRpcOk, remote_qeMaster_EnumAddedSlaves(Server(), kMaster, 8, ids, &count));
    ASSERT_EQ(3u, count);
    EXPECT_EQ(1000u, ids[0]);
    EXPECT_EQ(1001u, ids[1]);
    EXPECT_EQ(1002u, ids[2]);

    struct Case {
        uint32_t slave;
        uint32_t property;
        int32_t result;
        uint32_t value;
    };
    // Property 429 answers 4097 for slave 1001 and is unknown for slave 1000, so the set of
    // properties depends on the slave and not just on the number. The last row passes the id of
    // the master, which does not count as a slave.
    const Case cases[] = {
        {1002, kQeSlavePropertyVendorId, kQeRpcOk, 716},
        {1002, kQeSlavePropertyProductCode, kQeRpcOk, 7321},
        {1002, kQeSlavePropertyRevisionNumber, kQeRpcOk, 3},
        {1002, kQeSlavePropertySerialNumber, kQeRpcOk, 0x01020304},
        {1002, kQeSlavePropertyPositionAddress, kQeRpcOk, 2},
        {1000, kQeSlavePropertyPositionAddress, kQeRpcOk, 0},
        {1001, 429, kQeRpcOk, 4097},
        {1000, 429, kQeRpcUnknownProperty, 0},
        // Not configured on the server: no object answers for it.
        {1003, kQeSlavePropertyVendorId, kQeRpcNotFound, 0},
        {100, kQeSlavePropertyVendorId, kQeRpcNotFound, 0},
    };
    for (const Case& each : cases) {
        // A new record for each case keeps the value of the case before out of the comparison.
        // ValueRecord() starts at 0, so the failing rows expect 0.
        PropertyValueRecord value = ValueRecord();
        EXPECT_EQ(each.result, remote_qeSlave_GetProperty(Server(), each.slave, each.property, &value))
            << each.slave << " " << each.property;
        EXPECT_EQ(each.value, value.value) << each.slave << " " << each.property;
    }
}

TEST_F(RpcSlave, SearchesSlavesByMasterAndSlaveName) {
    struct Case {
        const char* master;
        const char* slave;
        int32_t result;
        uint32_t id;
    };
    // Both names have to match together. "Coupler" is found under "EtherCAT Master" but not under
    // "EtherCAT Master 2", so a slave name is looked up within its master alone.
    const Case cases[] = {
        {"EtherCAT Master", "Chassis", kQeRpcOk, 1002},
        {"EtherCAT Master", "Coupler", kQeRpcOk, 1000},
        {"EtherCAT Master 2", "Coupler", kQeRpcNotFound, kUntouched},
        {"EtherCAT Master", "Not configured", kQeRpcNotFound, kUntouched},
        {"Nobody", "Coupler", kQeRpcNotFound, kUntouched},
    };
    for (const Case& each : cases) {
        const SearchNameRecord names = NameRecord(each.master, each.slave);
        // A search that finds nothing must leave the id alone, hence the marker in the failing
        // rows.
        uint32_t id = kUntouched;
        EXPECT_EQ(each.result, remote_qeDriver_SearchSlave(Server(), &names, &id))
            << each.master << "/" << each.slave;
        EXPECT_EQ(each.id, id) << each.master << "/" << each.slave;
    }
}

TEST_F(RpcSlave, DetectsModulesInEitherMode) {
    uint32_t count = 0;
    DetectedModuleRecord records[4] = {};
    // 0xFFFF marks slots that were not filled; with two modules found, slots[2] must still hold
    // it.
    uint16_t slots[4] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
    // With room for 0 modules both arrays may be null, and the call succeeds with the count.
    ASSERT_EQ(kQeRpcOk, remote_qeMaster_DetectSlaveModules(Server(), kMaster, kChassisPosition, 0, &profile_,
                                                           &count, nullptr, nullptr));
    ASSERT_EQ(2u, count);
    ASSERT_EQ(kQeRpcOk, remote_qeMaster_DetectSlaveModules(Server(), kMaster, kChassisPosition, 4, &profile_,
                                                           &count, records, slots));
    ASSERT_EQ(2u, count);
    // The slots are 1 and 9, so a module's slot is not its index in the list and has to be read
    // from the parallel array: records[1] sits in slot 9.
    EXPECT_EQ(1u, slots[0]);
    EXPECT_EQ(9u, slots[1]);
    EXPECT_EQ(0xFFFFu, slots[2]);
    EXPECT_EQ(1u, records[0].moduleType);
    EXPECT_EQ(716u, records[0].vendorId);
    EXPECT_EQ(9201u, records[0].productCode);
    EXPECT_EQ(2u, records[0].revisionNumber);
    EXPECT_EQ(5u, records[0].serialNumber);
    EXPECT_EQ(9263u, records[1].productCode);

    // This mode has a list of its own for the same slave: one module in slot 2 instead of two in
    // slots 1 and 9. The arrays are reused, so just their first entry belongs to this answer.
    ASSERT_EQ(kQeRpcOk, remote_qeMaster_DetectSlaveModulesInFPGAMode(Server(), kMaster, kChassisPosition, 4,
                                                                     &profile_, &count, records, slots));
    ASSERT_EQ(1u, count);
    EXPECT_EQ(2u, slots[0]);
    EXPECT_EQ(9401u, records[0].productCode);

    // A slave without modules answers an empty list.
    ASSERT_EQ(kQeRpcOk,
              remote_qeMaster_DetectSlaveModules(Server(), kMaster, 0, 4, &profile_, &count, records, slots));
    EXPECT_EQ(0u, count);
}

TEST_F(RpcSlave, DetectionRefusesWhatItCannotAnswer) {
    // The same marker goes through the four refused calls and is checked once after them, so none
    // of them may write the count.
    uint32_t count = kUntouched;
    DetectedModuleRecord records[1] = {};
    uint16_t slots[1] = {};
    // The segment has 4 slaves at positions 0 to 3, so position 4 is the first one past the end.
    EXPECT_EQ(kQeRpcNotFound,
              remote_qeMaster_DetectSlaveModules(Server(), kMaster, 4, 1, &profile_, &count, records, slots));
    EXPECT_EQ(kQeRpcNotFound,
              remote_qeMaster_DetectSlaveModules(Server(), 300, 0, 1, &profile_, &count, records, slots));
    // With room for a module, a null slot array is refused, although the same null is accepted
    // when the room is 0.
    EXPECT_EQ(kQeRpcInvalidArgument,
              remote_qeMaster_DetectSlaveModules(Server(), kMaster, kChassisPosition, 1, &profile_, &count,
                                                 records, nullptr));
    // The profile block must be given even though its bytes are not read.
    EXPECT_EQ(kQeRpcInvalidArgument, remote_qeMaster_DetectSlaveModules(Server(), kMaster, kChassisPosition,
                                                                        1, nullptr, &count, records, slots));
    EXPECT_EQ(kUntouched, count);

    // One slot of room for two modules: the first is given, the count needed reported.
    EXPECT_EQ(kQeRpcBufferTooSmall, remote_qeMaster_DetectSlaveModules(Server(), kMaster, kChassisPosition, 1,
                                                                       &profile_, &count, records, slots));
    EXPECT_EQ(2u, count);
    EXPECT_EQ(1u, slots[0]);
}

TEST_F(RpcSlave, UploadsChassisRecords) {
    // The vector starts with zeroed records. After 12 are uploaded, records[12] must still be
    // zero, which the last check of this test uses.
    std::vector<ChassisPDORecord> records(255);
    uint32_t count = 0;
    ASSERT_EQ(kQeRpcOk, remote_qeMaster_UploadSlavePDOFromQXFPGASlave(
                            Server(), kMaster, kChassisPosition, 255, &profile_, records.data(), &count));
    ASSERT_EQ(12u, count);
    EXPECT_STREQ(L"AI 0", records[0].name);
    EXPECT_EQ(9201u, records[0].moduleCode);
    EXPECT_EQ(1u, records[0].direction);
    EXPECT_EQ(0u, records[4].direction);
    EXPECT_STREQ(L"Z\u00e4hler", records[8].name);
    // Records 9 and 10 differ in specialKind, 1 against 0, and both carry values. 70000 does not
    // fit in 16 bits, so it also shows that value32 is kept at full width.
    const ChassisPDORecord& timing = records[9];
    EXPECT_STREQ(L"Timing", timing.name);
    EXPECT_EQ(1u, timing.specialModule);
    EXPECT_EQ(1u, timing.specialKind);
    EXPECT_EQ(0x1234u, timing.value16);
    EXPECT_EQ(0x89abcdefu, timing.value32);
    EXPECT_EQ(0u, records[10].specialKind);
    EXPECT_EQ(7u, records[10].value16);
    EXPECT_EQ(70000u, records[10].value32);
    EXPECT_EQ(0u, records[12].moduleCode);
}

TEST_F(RpcSlave, UploadOfMoreRecordsThanRoomGivesTheCountNeeded) {
    // Moves the controller folder away from the fixtures for this test. The session opened in
    // SetUp stays open, while the new address is looked up in the temporary folder.
    TemporaryControllerFolder folder;
    std::string description = R"(<Controller><Master id="1" name="M" adapterIndex="0">)"
                              R"(<Slave id="2" vendor="716" product="7322">)";
    // Each entry gets a code that follows from its index, 9000 + index, so a record shows which
    // entry it came from: record 254 must hold 9254.
    for (int index = 0; index < 300; ++index) {
        description += "<ChassisPdo name=\"PDO " + std::to_string(index) + "\" moduleCode=\"" +
                       std::to_string(9000 + index) + "\"/>";
    }
    description += "</Slave></Master></Controller>";
    folder.Write("127.0.0.50", description);
    ScopedServer server;
    ASSERT_EQ(kQeRpcOk, server.Open("127.0.0.50"));

    // One record more than the 255 the call is told about. The marker in the last one shows that
    // nothing is written past the stated room.
    std::vector<ChassisPDORecord> records(256);
    records[255].moduleCode = kUntouched;
    uint32_t count = 0;
    ASSERT_EQ(kQeRpcBufferTooSmall, remote_qeMaster_UploadSlavePDOFromQXFPGASlave(
                                        server.Handle(), 1, 0, 255, &profile_, records.data(), &count));
    EXPECT_EQ(300u, count);
    EXPECT_EQ(9254u, records[254].moduleCode);
    EXPECT_EQ(kUntouched, records[255].moduleCode);

    // The failed call reported 300, so growing the vector to that count makes the second call
    // succeed. Its last record, index 299, proves the list is complete.
    records.resize(count);
    ASSERT_EQ(kQeRpcOk, remote_qeMaster_UploadSlavePDOFromQXFPGASlave(server.Handle(), 1, 0, count, &profile_,
                                                                      records.data(), &count));
    EXPECT_EQ(300u, count);
    EXPECT_STREQ(L"PDO 299", records[299].name);
}

} // namespace
