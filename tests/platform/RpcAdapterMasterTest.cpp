/*
 * Tests the client calls that list, describe and search adapters and masters, against simulated
 * controllers at two loopback addresses. The fixture opens one session to each, and the tests pass
 * the session's handle with every call. Output buffers are filled with marker values beforehand,
 * so a test can tell what a call wrote from what it left alone. The expected ids and names come
 * from the controller descriptions that the fixture's folder supplies.
 */
#include "RpcTestController.h"

#include <rpc/EcatRpcClient.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using rpctest::NameRecord;
using rpctest::ScopedControllerFolder;
using rpctest::ScopedServer;
using rpctest::ValueRecord;

// A marker for output values, distinct from the ids and counts expected here, so an entry that
// still holds it was not written.
constexpr uint32_t kUntouched = 0xCDCDCDCDu;

// Both sessions are opened anew for each test, and a failed open ends the test before its body
// runs.
class RpcAdapterMaster : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(kQeRpcOk, target_.Open("127.0.0.2"));
        ASSERT_EQ(kQeRpcOk, twentyAdapters_.Open("127.0.0.3"));
    }

    // Declared before the servers so that it is constructed first and destroyed last, after both
    // sessions are gone.
    ScopedControllerFolder folder_;
    ScopedServer target_;
    ScopedServer twentyAdapters_;
};

TEST_F(RpcAdapterMaster, ListsAdapterMastersByTheListProtocol) {
    const ECATServerHandle server = twentyAdapters_.Handle();
    uint32_t count = 0;
    // With a capacity of 0 and no buffer the call only reports how many ids there are.
    ASSERT_EQ(kQeRpcOk, remote_qeAdapter_EnumAdapterMasterIDs(server, 0, nullptr, &count));
    ASSERT_EQ(20u, count);

    // One entry more than the 20 needed, so that ids[20] reveals a write past the list.
    std::vector<uint32_t> ids(21, kUntouched);
    ASSERT_EQ(kQeRpcOk, remote_qeAdapter_EnumAdapterMasterIDs(server, 21, ids.data(), &count));
    EXPECT_EQ(20u, count);
    for (uint32_t index = 0; index < 20; ++index) {
        EXPECT_EQ(500 + index, ids[index]);
    }
    EXPECT_EQ(kUntouched, ids[20]);

    // Too small a buffer: filled to its end, the count needed reported, nothing past it.
    std::vector<uint32_t> five(6, kUntouched);
    EXPECT_EQ(kQeRpcBufferTooSmall, remote_qeAdapter_EnumAdapterMasterIDs(server, 5, five.data(), &count));
    EXPECT_EQ(20u, count);
    // Ids start at 500, so the fifth entry holds 504.
    EXPECT_EQ(504u, five[4]);
    EXPECT_EQ(kUntouched, five[5]);
}

TEST_F(RpcAdapterMaster, ListCallsRefuseMissingBuffers) {
    uint32_t count = kUntouched;
    uint32_t id = 0;
    // A capacity above 0 needs a buffer. The refusal comes before the count is written.
    EXPECT_EQ(kQeRpcInvalidArgument,
              remote_qeAdapter_EnumAdapterMasterIDs(target_.Handle(), 1, nullptr, &count));
    EXPECT_EQ(kUntouched, count);
    EXPECT_EQ(kQeRpcInvalidArgument,
              remote_qeAdapter_EnumAdapterMasterIDs(target_.Handle(), 1, &id, nullptr));
    EXPECT_EQ(kQeRpcInvalidArgument, remote_qeDriver_EnumMaster(target_.Handle(), 0, nullptr, nullptr));
}

TEST_F(RpcAdapterMaster, AdapterRecordCarriesNameAndIndexOnly) {
    AdapterInfoRecord record;
    // The record starts out dirty, so a byte the call does not write cannot pass for a cleared
    // one.
    std::memset(&record, 0xCC, sizeof(record));
    ASSERT_EQ(kQeRpcOk, remote_qeAdapter_GetAdapterInfo(target_.Handle(), 13, &record));
    EXPECT_STREQ("PCIe Ethernet", record.name);
    EXPECT_EQ(3u, record.adapterIndex);
    // Every other byte is cleared.
    const auto* bytes = reinterpret_cast<const unsigned char*>(&record);
    // The 13 characters of the name lie at offsets 262 to 274. The index is little-endian, so the
    // value 3 occupies only the byte at 520 and its upper bytes are zero like the rest.
    for (size_t offset = 0; offset < sizeof(record); ++offset) {
        const bool name = offset >= 262 && offset < 262 + std::strlen("PCIe Ethernet");
        const bool index = offset == 520;
        if (!name && !index) {
            ASSERT_EQ(0, bytes[offset]) << "offset " << offset;
        }
    }

    std::memset(&record, 0xCC, sizeof(record));
    EXPECT_EQ(kQeRpcNotFound, remote_qeAdapter_GetAdapterInfo(target_.Handle(), 14, &record));
    // A failed lookup leaves the caller's record as it was.
    EXPECT_EQ(0xCCCCCCCCu, record.adapterIndex);
    EXPECT_EQ(kQeRpcInvalidArgument, remote_qeAdapter_GetAdapterInfo(target_.Handle(), 13, nullptr));
}

TEST_F(RpcAdapterMaster, MastersAndTheirProperties) {
    uint32_t ids[4] = {kUntouched, kUntouched, kUntouched, kUntouched};
    uint32_t count = 0;
    ASSERT_EQ(kQeRpcOk, remote_qeDriver_EnumMaster(target_.Handle(), 4, ids, &count));
    ASSERT_EQ(2u, count);
    EXPECT_EQ(100u, ids[0]);
    EXPECT_EQ(200u, ids[1]);
    EXPECT_EQ(kUntouched, ids[2]);

    struct Case {
        uint32_t master;
        uint32_t property;
        int32_t result;
        uint32_t value;
    };
    // Property 320 exists on master 200 but not on master 100, so the same id can succeed or be
    // unknown depending on the master. A missing master is reported as not found instead. The
    // value reads 0 after each failure.
    const Case cases[] = {
        {100, kQeMasterPropertyAdapterIndex, kQeRpcOk, 0},
        {100, kQeMasterPropertyRedundancyAdapterIndex, kQeRpcOk, 1},
        {200, kQeMasterPropertyAdapterIndex, kQeRpcOk, 3},
        {200, kQeMasterPropertyRedundancyAdapterIndex, kQeRpcOk, kQeNoRedundancyAdapter},
        {200, 320, kQeRpcOk, 5},
        {100, 320, kQeRpcUnknownProperty, 0},
        {300, kQeMasterPropertyAdapterIndex, kQeRpcNotFound, 0},
        // Slave properties are not master properties.
        {100, kQeSlavePropertyVendorId, kQeRpcUnknownProperty, 0},
    };
    // A fresh record for each case keeps one case's value from being mistaken for the next one's.
    // The tag has to survive failures as well as successes.
    for (const Case& each : cases) {
        PropertyValueRecord value = ValueRecord();
        EXPECT_EQ(each.result,
                  remote_qeMaster_GetProperty(target_.Handle(), each.master, each.property, &value))
            << each.master << " " << each.property;
        EXPECT_EQ(each.value, value.value) << each.master << " " << each.property;
        EXPECT_EQ(kQeValueTagU32, value.tag);
        EXPECT_EQ(0u, value.reserved12);
    }
}

TEST_F(RpcAdapterMaster, ValueRecordNeedsItsTag) {
    // A zeroed record is refused, although the same master and property are answered when the
    // record comes from ValueRecord.
    PropertyValueRecord value{};
    EXPECT_EQ(kQeRpcInvalidArgument,
              remote_qeMaster_GetProperty(target_.Handle(), 100, kQeMasterPropertyAdapterIndex, &value));
    EXPECT_EQ(kQeRpcInvalidArgument,
              remote_qeMaster_GetProperty(target_.Handle(), 100, kQeMasterPropertyAdapterIndex, nullptr));
}

TEST_F(RpcAdapterMaster, SearchesMastersByTheirExactName) {
    struct Case {
        const char* name;
        int32_t result;
        uint32_t id;
    };
    // The first name is also the beginning of the second, yet each finds its own master. Different
    // letter case, a shorter prefix and an empty name find nothing, and the id then keeps its
    // marker.
    const Case cases[] = {
        {"EtherCAT Master", kQeRpcOk, 100},
        {"EtherCAT Master 2", kQeRpcOk, 200},
        {"ethercat master", kQeRpcNotFound, kUntouched},
        {"EtherCAT", kQeRpcNotFound, kUntouched},
        {"", kQeRpcNotFound, kUntouched},
    };
    for (const Case& each : cases) {
        const SearchNameRecord names = NameRecord(each.name, "Coupler");
        uint32_t id = kUntouched;
        EXPECT_EQ(each.result, remote_qeDriver_SearchMaster(target_.Handle(), &names, &id)) << each.name;
        EXPECT_EQ(each.id, id) << each.name;
    }
}

TEST_F(RpcAdapterMaster, NameFieldWithoutItsNulIsRefused) {
    SearchNameRecord names{};
    // Fills the whole field, leaving no room for a NUL. The slave search takes the same record and
    // refuses it too.
    std::memset(names.masterName, 'A', sizeof(names.masterName));
    uint32_t id = kUntouched;
    EXPECT_EQ(kQeRpcInvalidArgument, remote_qeDriver_SearchMaster(target_.Handle(), &names, &id));
    EXPECT_EQ(kQeRpcInvalidArgument, remote_qeDriver_SearchSlave(target_.Handle(), &names, &id));
    EXPECT_EQ(kQeRpcInvalidArgument, remote_qeDriver_SearchMaster(target_.Handle(), nullptr, &id));
    EXPECT_EQ(kUntouched, id);
}

} // namespace
