/*
 * Follows the session of a target from opening to closing, and checks how adapter look-ups use it.
 * Simulated controllers answer at the different addresses, some of them dropping the session or
 * reporting false counts on purpose. A session of 0 means that none is open. Connect opens one,
 * while a failed probe, a new address or the end of the target's life closes it.
 */
#include "model/CMasterLogicItem.h"
#include "model/CTargetLogicItem.h"
#include "model/LogicResult.h"
#include "SimulatedControllers.h"

#include <rpc/EcatRpcClient.h>

#include <gtest/gtest.h>

using namespace qx::ecat::configurator::logic;
using namespace qx::test::model;

using TargetConnection = SimulatedControllerTest;

TEST_F(TargetConnection, TheLocalMachineAndAnEmptyAddressNeverConnect) {
    // The local name is recognised in either case, and an empty address is treated the same way.
    for (const char* address : {"localhost", "LocalHost", ""}) {
        CTargetLogicItem target(address);
        EXPECT_EQ(LogicNotAvailable, target.Connect()) << address;
        EXPECT_EQ(0u, target.GetSession());
        EXPECT_FALSE(target.IsConnected());
        EXPECT_EQ(0u, target.GetAdapterMasterCount());
        // Starts as true to show that the flag is set to false even when the call fails.
        bool present = true;
        EXPECT_EQ(LogicNotAvailable, target.IsAdapterPresent(0, present));
        EXPECT_FALSE(present);
    }
}

TEST_F(TargetConnection, ConnectOpensOnceAndAFailedOpenLeavesNoSession) {
    CTargetLogicItem target(kTwoMasters);
    EXPECT_FALSE(target.IsConnected());
    ASSERT_EQ(LogicOk, target.Connect());
    const std::uint32_t session = target.GetSession();
    EXPECT_NE(0u, session);
    EXPECT_TRUE(target.IsConnected());
    // Connecting again succeeds and keeps the session number, so callers may call Connect without
    // checking first.
    EXPECT_EQ(LogicOk, target.Connect());
    EXPECT_EQ(session, target.GetSession());
    EXPECT_EQ(3u, target.GetAdapterMasterCount());

    CTargetLogicItem unreachable(kUnreachable);
    EXPECT_EQ(kQeRpcServerUnreachable, unreachable.Connect());
    EXPECT_EQ(0u, unreachable.GetSession());
    // The count has no error code to return, so a target that cannot be reached looks like one
    // with no adapters.
    EXPECT_EQ(0u, unreachable.GetAdapterMasterCount());
}

TEST_F(TargetConnection, AFailingProbeClosesTheSessionAndTheNextUseReopens) {
    CTargetLogicItem target(kDropsAtSecondProbe);
    auto* master = new CMasterLogicItem(0, &target, L"");
    ASSERT_EQ(LogicOk, target.Connect());
    // IsConnected queries the controller instead of just reading a flag. An extra call placed
    // before this one would bring the failure forward and break the sequence below.
    EXPECT_TRUE(master->IsConnected());
    EXPECT_NE(0u, master->GetSession());

    // The second query of the session breaks it.
    EXPECT_FALSE(master->IsConnected());
    EXPECT_EQ(0u, target.GetSession());
    // The master reports the target's session and does not open one itself. The adapter count
    // below does.
    EXPECT_EQ(0u, master->GetSession());

    // The next use opens a new session.
    EXPECT_EQ(1u, target.GetAdapterMasterCount());
    EXPECT_NE(0u, master->GetSession());
}

TEST_F(TargetConnection, SetAddressKeepsTheSessionOnlyForTheSameAddress) {
    CTargetLogicItem target(kNamedTarget);
    ASSERT_EQ(LogicOk, target.Connect());
    const std::uint32_t session = target.GetSession();

    // The same address in capitals while a session is open changes nothing: both the session and
    // the old spelling stay.
    target.SetAddress("RT-TARGET");
    EXPECT_EQ(session, target.GetSession());
    EXPECT_EQ("rt-target", std::string(target.GetAddress().c_str()));
    EXPECT_TRUE(target.IsConnected());

    target.SetAddress(kTwoMasters);
    // A session belongs to the controller it was opened on, so a different address drops it. The
    // next use has to open another.
    EXPECT_EQ(0u, target.GetSession());
    EXPECT_EQ(kTwoMasters, std::string(target.GetAddress().c_str()));

    // Without a session the same address in another case is only written again.
    CTargetLogicItem idle(kNamedTarget);
    idle.SetAddress("Rt-Target");
    EXPECT_EQ("Rt-Target", std::string(idle.GetAddress().c_str()));
    EXPECT_EQ(0u, idle.GetSession());
}

TEST_F(TargetConnection, DeletingTheTargetClosesItsSession) {
    std::uint32_t session = 0;
    {
        // The inner block ends the target's life before the check below, while the session number
        // is kept outside.
        CTargetLogicItem target(kTwoMasters);
        ASSERT_EQ(LogicOk, target.Connect());
        session = target.GetSession();
    }
    std::uint32_t count = 0;
    // Asks the server directly with the old number: its refusal shows that the session was closed
    // there and not just forgotten on this side.
    EXPECT_EQ(kQeRpcInvalidHandle, remote_qeAdapter_EnumAdapterMasterIDs(session, 0, nullptr, &count));
}

TEST_F(TargetConnection, IsAdapterPresentSearchesEveryAdapterOfTheTarget) {
    CTargetLogicItem target(kTwentyAdapters);
    struct Case {
        std::uint32_t index;
        std::int32_t result;
        bool present;
    };
    // The 20 adapters are numbered from 100, so 119 is the last one and 120 is just past it. An
    // index that is not found is LogicOk with false.
    const Case cases[] = {
        {100, LogicOk, true},
        {119, LogicOk, true},
        {120, LogicOk, false},
        {0, LogicOk, false},
        {255, LogicOk, false},
    };
    for (const Case& c : cases) {
        // Set to the opposite of the expected value, so a call that leaves the flag alone fails.
        bool present = !c.present;
        EXPECT_EQ(c.result, target.IsAdapterPresent(c.index, present)) << c.index;
        EXPECT_EQ(c.present, present) << c.index;
    }
    EXPECT_EQ(20u, target.GetAdapterMasterCount());
}

TEST_F(TargetConnection, AnInflatedAdapterCountIsNotBelieved) {
    // The id list reports 1000 ids for the room of one: only that one is asked about.
    CTargetLogicItem target(kInflatedCounts);
    bool present = true;
    // Index 5 is not the one id delivered, so the answer must be a clean no, although 999 further
    // ids were announced.
    EXPECT_EQ(LogicOk, target.IsAdapterPresent(5, present));
    EXPECT_FALSE(present);
    EXPECT_EQ(LogicOk, target.IsAdapterPresent(0, present));
    EXPECT_TRUE(present);
}

TEST_F(TargetConnection, AnAdapterIndexAboveTheRangeIsRefusedWithoutAsking) {
    // The server would not answer at all: only a look-up that never asks it succeeds in failing
    // with its own code.
    CTargetLogicItem target(kUnreachable);
    bool present = true;
    EXPECT_EQ(LogicInvalidArgument, target.IsAdapterPresent(256, present));
    EXPECT_FALSE(present);
    // 255 is the highest index accepted. It passes the range check and so runs into the
    // unreachable server, which 256 never does.
    EXPECT_EQ(kQeRpcServerUnreachable, target.IsAdapterPresent(255, present));
}
