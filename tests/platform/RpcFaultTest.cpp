/*
 * Tests the faults that a controller description can inject into client calls. Each test writes a
 * small controller with its own Fault elements, opens a session and checks, call by call, when a
 * fault answers and when the real result comes through. Faults are counted per session, so the
 * order and number of calls in a test are part of what it checks. An additional call placed before
 * an expectation can shift which call fails.
 */
#include "RpcTestController.h"

#include <rpc/EcatRpcClient.h>

#include <gtest/gtest.h>

#include <string>

namespace {

using rpctest::ScopedServer;
using rpctest::TemporaryControllerFolder;
using rpctest::ValueRecord;

// Marks outputs that a faulted call must leave alone.
constexpr uint32_t kUntouched = 0xCDCDCDCDu;

// Two adapters, two masters with one slave each, and the faults under test.
std::string Controller(const std::string& faults) {
    // The faults go last inside the root element. Adapter ids 1 and 2, master ids 10 and 11 and
    // slave ids 20 and 21 are what the tests expect back.
    return R"(<Controller>
  <Adapter id="1" adapterIndex="0"/><Adapter id="2" adapterIndex="1"/>
  <Master id="10" name="A" adapterIndex="0"><Slave id="20" vendor="2" product="3"/></Master>
  <Master id="11" name="B" adapterIndex="1"><Slave id="21" vendor="2" product="4"/></Master>
)" + faults +
           "</Controller>";
}

class RpcFault : public testing::Test {
protected:
    // The description has to be written first, because opening the session reads it. EXPECT is
    // used since the ASSERT macros return without a value and cannot stand in a function that
    // returns a handle.
    ECATServerHandle Open(const std::string& faults) {
        folder_.Write("127.0.0.60", Controller(faults));
        EXPECT_EQ(kQeRpcOk, server_.Open("127.0.0.60"));
        return server_.Handle();
    }

    TemporaryControllerFolder folder_;
    ScopedServer server_;
};

// Asks only for the number of slaves of master 10, which has one, so an unfaulted call gives a
// count of 1.
int32_t SlaveCount(ECATServerHandle server, uint32_t& count) {
    return remote_qeMaster_EnumSlaves(server, 10, 0, nullptr, &count);
}

TEST_F(RpcFault, CodeForOneCall) {
    // With times="1" the fault is used up by the first call, and the second gets the real answer.
    const ECATServerHandle server =
        Open(R"(<Fault function="remote_qeMaster_EnumSlaves" code="0x80054540" times="1"/>)");
    uint32_t count = kUntouched;
    EXPECT_EQ(kQeRpcCableBroken, SlaveCount(server, count));
    EXPECT_EQ(kUntouched, count);
    EXPECT_EQ(kQeRpcOk, SlaveCount(server, count));
    EXPECT_EQ(1u, count);
}

TEST_F(RpcFault, CodeAfterSomeCallsAndFromThenOn) {
    // With after="2" the first two matching calls pass and the third fails. Without a times limit
    // the fault then goes on answering.
    const ECATServerHandle server =
        Open(R"(<Fault function="remote_qeMaster_EnumSlaves" code="0x8005441B" after="2"/>)");
    uint32_t count = 0;
    // Calls of other functions do not count.
    EXPECT_EQ(kQeRpcOk, remote_qeDriver_EnumMaster(server, 0, nullptr, &count));
    EXPECT_EQ(kQeRpcOk, SlaveCount(server, count));
    EXPECT_EQ(kQeRpcOk, SlaveCount(server, count));
    for (int call = 0; call < 3; ++call) {
        EXPECT_EQ(static_cast<int32_t>(0x8005441B), SlaveCount(server, count));
    }
}

TEST_F(RpcFault, FailureWithACount) {
    // A count on a failing fault is passed on to the caller, but no ids are written with it. The
    // next call shows the real list of two.
    const ECATServerHandle server = Open(
        R"(<Fault function="remote_qeAdapter_EnumAdapterMasterIDs" code="0x80054530" count="300" times="1"/>)");
    uint32_t ids[2] = {kUntouched, kUntouched};
    uint32_t count = 0;
    EXPECT_EQ(kQeRpcBufferTooSmall, remote_qeAdapter_EnumAdapterMasterIDs(server, 2, ids, &count));
    EXPECT_EQ(300u, count);
    EXPECT_EQ(kUntouched, ids[0]);
    EXPECT_EQ(kQeRpcOk, remote_qeAdapter_EnumAdapterMasterIDs(server, 2, ids, &count));
    EXPECT_EQ(2u, count);
    EXPECT_EQ(1u, ids[0]);
}

TEST_F(RpcFault, InflatedCountNeverWritesPastTheCapacity) {
    // Code 0 with a count lets the call succeed with its real ids and changes only the number
    // reported. Although 1000 is claimed, writing is bounded by the capacity of 2, and ids[2]
    // guards the entry behind it.
    const ECATServerHandle server =
        Open(R"(<Fault function="remote_qeDriver_EnumMaster" code="0" count="1000"/>)");
    uint32_t ids[3] = {kUntouched, kUntouched, kUntouched};
    uint32_t count = 0;
    EXPECT_EQ(kQeRpcOk, remote_qeDriver_EnumMaster(server, 0, nullptr, &count));
    EXPECT_EQ(1000u, count);
    EXPECT_EQ(kQeRpcOk, remote_qeDriver_EnumMaster(server, 2, ids, &count));
    EXPECT_EQ(1000u, count);
    EXPECT_EQ(10u, ids[0]);
    EXPECT_EQ(11u, ids[1]);
    EXPECT_EQ(kUntouched, ids[2]);
}

TEST_F(RpcFault, DroppedSessionAnswersConnectionLostUntilReopened) {
    // The first call passes and the second drops the session. From then on calls to other
    // functions fail as well, since the loss belongs to the session and not to one function.
    const ECATServerHandle server = Open(R"(<Fault after="1" drop="true"/>)");
    uint32_t count = 0;
    EXPECT_EQ(kQeRpcOk, remote_qeAdapter_EnumAdapterMasterIDs(server, 0, nullptr, &count));
    EXPECT_EQ(kQeRpcConnectionLost, remote_qeAdapter_EnumAdapterMasterIDs(server, 0, nullptr, &count));
    PropertyValueRecord value = ValueRecord();
    EXPECT_EQ(kQeRpcConnectionLost,
              remote_qeMaster_GetProperty(server, 10, kQeMasterPropertyAdapterIndex, &value));
    EXPECT_EQ(kQeRpcConnectionLost, remote_qeAdapter_EnumAdapterMasterIDs(server, 0, nullptr, &count));

    // A new session counts afresh.
    ASSERT_EQ(kQeRpcOk, server_.Open("127.0.0.60"));
    EXPECT_NE(server, server_.Handle());
    // The first call of the new session passes again because after="1" has been restarted.
    EXPECT_EQ(kQeRpcOk, remote_qeAdapter_EnumAdapterMasterIDs(server_.Handle(), 0, nullptr, &count));
    EXPECT_EQ(2u, count);
}

TEST_F(RpcFault, FaultWithoutFunctionCountsEveryCall) {
    // Calls to different functions add up here, so the third call fails whichever function it is.
    const ECATServerHandle server = Open(R"(<Fault after="2" times="1" code="0x80054519"/>)");
    uint32_t count = 0;
    PropertyValueRecord value = ValueRecord();
    EXPECT_EQ(kQeRpcOk, remote_qeDriver_EnumMaster(server, 0, nullptr, &count));
    EXPECT_EQ(kQeRpcOk, remote_qeMaster_GetProperty(server, 10, kQeMasterPropertyAdapterIndex, &value));
    EXPECT_EQ(static_cast<int32_t>(0x80054519), remote_qeSlave_GetProperty(server, 20, 416, &value));
    EXPECT_EQ(kQeRpcOk, remote_qeSlave_GetProperty(server, 20, 416, &value));
    // The value 2 is the vendor number that the description gives slave 20.
    EXPECT_EQ(2u, value.value);
}

TEST_F(RpcFault, FirstDueFaultAnswersAndEveryFaultCounts) {
    // The first call is due for both faults, and the one listed first answers, but it counts
    // against the second fault too. The second call therefore uses up that fault's times="2", and
    // the third succeeds. If only answered calls counted, the third would fail with 0x8005441C.
    const ECATServerHandle server = Open(R"(
        <Fault function="remote_qeMaster_EnumSlaves" code="0x8005441B" times="1"/>
        <Fault function="remote_qeMaster_EnumSlaves" code="0x8005441C" times="2"/>)");
    uint32_t count = 0;
    EXPECT_EQ(static_cast<int32_t>(0x8005441B), SlaveCount(server, count));
    EXPECT_EQ(static_cast<int32_t>(0x8005441C), SlaveCount(server, count));
    EXPECT_EQ(kQeRpcOk, SlaveCount(server, count));
}

TEST_F(RpcFault, UnknownHandleIsNotCounted) {
    const ECATServerHandle server =
        Open(R"(<Fault function="remote_qeMaster_EnumSlaves" code="0x80054540" after="1" times="1"/>)");
    uint32_t count = 0;
    // Had this call been counted, it would have used up after="1", and the next call would already
    // report the broken cable.
    EXPECT_EQ(kQeRpcInvalidHandle, SlaveCount(server + 1000, count));
    EXPECT_EQ(kQeRpcOk, SlaveCount(server, count));
    EXPECT_EQ(kQeRpcCableBroken, SlaveCount(server, count));
}

} // namespace
