/*
 * Checks what a master learns from its target, using simulated controllers whose behaviour is
 * chosen by the name given to CTargetLogicItem. A master reaches the server through its target,
 * then matches the server's masters to itself by adapter index or by name, and reads slave lists
 * and redundancy from there. Most tests fill the output variables with marker values first, which
 * shows whether a failed call leaves, clears or overwrites them.
 */
#include "model/CMasterLogicItem.h"
#include "model/CTargetLogicItem.h"
#include "model/LogicResult.h"
#include "SimulatedControllers.h"
#include "TestLogicItem.h"

#include <rpc/EcatRpcClient.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace qx::ecat::configurator::logic;
using namespace qx::test::model;

using MasterOnTarget = SimulatedControllerTest;

namespace {

std::wstring Repeat(const std::wstring& part, std::size_t times) {
    std::wstring text;
    for (std::size_t i = 0; i < times; ++i) {
        text += part;
    }
    return text;
}

} // namespace

TEST_F(MasterOnTarget, ExistsAndFindFollowTheAdapterAndTheServersMasters) {
    CTargetLogicItem target(kTwoMasters);
    struct Case {
        std::uint32_t adapter;
        bool exists;
        std::int32_t found;
        std::uint32_t id;
    };
    // Adapters 0 and 3 carry server masters 100 and 101. Existing and being found are separate
    // answers: adapter 1 is present but has no master, while adapter 2 and the offline index do
    // not exist at all.
    const Case cases[] = {
        {0, true, LogicOk, 100},
        {3, true, LogicOk, 101},
        // The adapter is there, but no server master runs on it.
        {1, true, LogicInvalidArgument, 55},
        {2, false, LogicInvalidArgument, 55},
        {OfflineAdapterIndex, false, LogicInvalidArgument, 55},
    };
    for (const Case& c : cases) {
        auto* master = new CMasterLogicItem(c.adapter, &target, L"");
        // Starts as the opposite of the expected answer, so a call that writes nothing fails the
        // check.
        bool exists = !c.exists;
        EXPECT_EQ(LogicOk, master->ExistsOnTarget(exists)) << c.adapter;
        EXPECT_EQ(c.exists, exists) << c.adapter;
        // The marker 55 survives a failed search, so the caller's variable is written only when a
        // master is found.
        std::uint32_t id = 55;
        EXPECT_EQ(c.found, master->FindOnTarget(id)) << c.adapter;
        EXPECT_EQ(c.id, id) << c.adapter;
        target.RemoveChild(master);
    }
}

TEST_F(MasterOnTarget, TheOfflineMasterNeverContactsTheServer) {
    CTargetLogicItem target(kUnreachable);
    auto* master = new CMasterLogicItem(OfflineAdapterIndex, &target, L"");
    bool exists = true;
    EXPECT_EQ(LogicOk, master->ExistsOnTarget(exists));
    EXPECT_FALSE(exists);
    std::uint32_t id = 0;
    // An unreachable server would give its own error code, so this result shows that the offline
    // case is decided before any contact.
    EXPECT_EQ(LogicInvalidArgument, master->FindOnTarget(id));
    EXPECT_EQ(LogicInvalidArgument, master->SearchOnTargetByName(id));

    // A master on a real adapter does try, and hears the unreachable server.
    auto* online = new CMasterLogicItem(0, &target, L"");
    EXPECT_EQ(kQeRpcServerUnreachable, online->FindOnTarget(id));
    // The existence check turns the connection failure into success with a false answer. Callers
    // who must tell an absent adapter from an unreachable server need FindOnTarget.
    EXPECT_EQ(LogicOk, online->ExistsOnTarget(exists));
    EXPECT_FALSE(exists);
}

TEST_F(MasterOnTarget, AMasterWithoutTargetCannotBeLookedUp) {
    // The master does have a parent here, but a plain item and not a target, so there is no server
    // to ask.
    TestLogicItem folder(nullptr, L"Folder");
    auto* master = new CMasterLogicItem(0, &folder, L"");
    bool exists = true;
    EXPECT_EQ(LogicOk, master->ExistsOnTarget(exists));
    EXPECT_FALSE(exists);
    std::uint32_t id = 9;
    EXPECT_EQ(LogicNotAvailable, master->FindOnTarget(id));
    EXPECT_EQ(LogicNotAvailable, master->SearchOnTargetByName(id));
    EXPECT_EQ(9u, id);
    // Two records to begin with, to show that the list is emptied even when the call fails.
    std::vector<SlaveIdRecord> slaves(2);
    EXPECT_EQ(LogicNotAvailable, master->EnumTargetSlaves(slaves));
    EXPECT_TRUE(slaves.empty());
    bool found = true;
    std::uint32_t adapter = 77;
    EXPECT_EQ(LogicNotAvailable, master->IsRedundantAdapterOfOtherMaster(found, adapter));
    // This call returns a plain bool, so a missing target looks the same as a slave that does not
    // match.
    EXPECT_FALSE(master->IsSlaveAtPositionOnTarget(0, 2, 0x044c2c52));
}

TEST_F(MasterOnTarget, SearchByNameChecksTheFoundMastersAdapter) {
    CTargetLogicItem target(kTwoMasters);
    auto* master = new CMasterLogicItem(0, &target, L"EtherCAT Master");
    std::uint32_t id = 0;
    EXPECT_EQ(LogicOk, master->SearchOnTargetByName(id));
    EXPECT_EQ(100u, id);

    // The server's master of that name runs on adapter 0, not on this master's adapter.
    CTargetLogicItem sameTarget(kTwoMasters);
    auto* elsewhere = new CMasterLogicItem(3, &sameTarget, L"EtherCAT Master");
    id = 0;
    EXPECT_EQ(LogicInvalidArgument, elsewhere->SearchOnTargetByName(id));
    // The number is written although the call fails on the adapter check, unlike in FindOnTarget.
    // The return code has to be tested before the number is used.
    EXPECT_EQ(100u, id);

    auto* unknown = new CMasterLogicItem(1, &target, L"Nobody");
    EXPECT_EQ(kQeRpcNotFound, unknown->SearchOnTargetByName(id));
    // The names are compared byte for byte by the server.
    auto* cased = new CMasterLogicItem(3, &target, L"SPARE MASTER");
    EXPECT_EQ(kQeRpcNotFound, cased->SearchOnTargetByName(id));
}

TEST_F(MasterOnTarget, LongNamesAreCutToTheFieldAtACharacterBoundary) {
    CTargetLogicItem target(kLongNames);
    const std::wstring euro = L"\x20AC"; // three UTF-8 bytes
    const std::wstring pair = L"\xD83D\xDE00";
    struct Case {
        std::uint32_t adapter;
        std::wstring name;
        std::uint32_t id;
    };
    // The field takes 255 bytes. In the first case 84 signs and two letters make 252 + 2 = 254,
    // and the last sign no longer fits, so the cut falls at 254. In the second, one unit of the
    // pair would end exactly at 255, so the whole pair goes and 252 bytes remain. The 300 plain
    // letters are cut to 255.
    const Case cases[] = {
        // 257 bytes: a cut at 255 bytes would end inside the last euro sign.
        {0, Repeat(euro, 84) + L"ab" + euro, 1},
        // 258 bytes: the pair must not be split after its first unit, which would just fit.
        {1, Repeat(euro, 84) + pair, 2},
        {2, Repeat(L"a", 300), 3},
    };
    for (const Case& c : cases) {
        auto* master = new CMasterLogicItem(c.adapter, &target, W(c.name));
        // The item keeps its full name; the cut applies to the search and not to the item.
        ASSERT_EQ(c.name, Exact(master->GetName()));
        std::uint32_t id = 0;
        EXPECT_EQ(LogicOk, master->SearchOnTargetByName(id)) << c.adapter;
        EXPECT_EQ(c.id, id) << c.adapter;
    }
}

TEST_F(MasterOnTarget, EnumTargetSlavesListsTheSegmentInPositionOrder) {
    CTargetLogicItem target(kTwoMasters);
    auto* master = new CMasterLogicItem(0, &target, L"");
    std::vector<SlaveIdRecord> slaves;
    ASSERT_EQ(LogicOk, master->EnumTargetSlaves(slaves));
    // Stops here on a wrong count, since the next checks index up to the third record.
    ASSERT_EQ(3u, slaves.size());
    EXPECT_EQ(2u, slaves[0].vendorId);
    EXPECT_EQ(0x044c2c52u, slaves[0].productCode);
    EXPECT_EQ(0x539u, slaves[1].vendorId);
    EXPECT_EQ(0x03fa3052u, slaves[2].productCode);

    struct Case {
        std::uint16_t position;
        std::uint32_t vendor;
        std::uint32_t product;
        bool expected;
    };
    // Position, vendor and product must all agree. The third case has a wrong vendor, the fourth a
    // product code one too high, and position 3 lies just past the end of the three slaves.
    const Case cases[] = {
        {0, 2, 0x044c2c52, true},
        {1, 0x539, 0x2200, true},
        {1, 2, 0x2200, false},
        {2, 2, 0x044c2c53, false},
        {3, 2, 0x044c2c52, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, master->IsSlaveAtPositionOnTarget(c.position, c.vendor, c.product)) << c.position;
    }

    // A master with no server master on its adapter has no list.
    auto* spare = new CMasterLogicItem(1, &target, L"");
    // Leaves one old record in the list, so the check below proves that the failed call cleared
    // it.
    slaves.resize(1);
    EXPECT_EQ(LogicInvalidArgument, spare->EnumTargetSlaves(slaves));
    EXPECT_TRUE(slaves.empty());
    auto* empty = new CMasterLogicItem(3, &target, L"");
    // A server master with no slaves is a success with an empty list, which the return code keeps
    // apart from having no master at all.
    EXPECT_EQ(LogicOk, empty->EnumTargetSlaves(slaves));
    EXPECT_TRUE(slaves.empty());
}

TEST_F(MasterOnTarget, CountsBeyondTheRoomGivenAreNotBelieved) {
    CTargetLogicItem target(kInflatedCounts);
    auto* master = new CMasterLogicItem(0, &target, L"");
    std::vector<SlaveIdRecord> slaves;
    ASSERT_EQ(LogicOk, master->EnumTargetSlaves(slaves));
    // The simulated server reports more records than there was room for, and the result must stay
    // at the three that were really delivered. Trusting the reported count would expose records
    // nobody filled in.
    ASSERT_EQ(3u, slaves.size());
    EXPECT_EQ(0x03fa3052u, slaves[2].productCode);
}

TEST_F(MasterOnTarget, AListThatGrowsBetweenItsTwoCallsIsAFailure) {
    CTargetLogicItem target(kSlaveListGrows);
    auto* master = new CMasterLogicItem(0, &target, L"");
    std::vector<SlaveIdRecord> slaves;
    // The first call asks for the size and the second fetches the records; a slave added in
    // between makes the buffer too small. The error is passed on and no partial list is returned.
    EXPECT_EQ(kQeRpcBufferTooSmall, master->EnumTargetSlaves(slaves));
    EXPECT_TRUE(slaves.empty());
    // The list is read again on the next use.
    EXPECT_TRUE(master->IsSlaveAtPositionOnTarget(0, 2, 0x044c2c52));
}

TEST_F(MasterOnTarget, AMasterWhoseAdapterCannotBeReadIsNoMatch) {
    CTargetLogicItem target(kPropertiesFail);
    // Adapter 0 is chosen on purpose: a property left at zero after a failed read would look like
    // a match for exactly this master.
    auto* master = new CMasterLogicItem(0, &target, L"EtherCAT Master");
    std::uint32_t id = 55;
    // A failed read must not pass for adapter 0.
    EXPECT_EQ(LogicInvalidArgument, master->FindOnTarget(id));
    EXPECT_EQ(55u, id);
    EXPECT_EQ(kQeRpcNotFound, master->SearchOnTargetByName(id));
}

TEST_F(MasterOnTarget, RedundancyOfAnotherMasterIsFoundByItsAdapter) {
    CTargetLogicItem target(kTwoMasters);
    struct Case {
        std::uint32_t adapter;
        bool found;
        std::uint32_t adapterIndex;
    };
    // When redundancy is found, the index returned is the adapter of the other master: 0 for the
    // master on adapter 1. Otherwise it is the asking master's own index. Adapter 0 is the main
    // adapter of its master and so not a redundant one.
    const Case cases[] = {
        // The server's master on adapter 0 runs redundancy over adapter 1.
        {1, true, 0},
        {0, false, 0},
        {3, false, 3},
        {OfflineAdapterIndex, false, OfflineAdapterIndex},
    };
    for (const Case& c : cases) {
        auto* master = new CMasterLogicItem(c.adapter, &target, L"");
        bool found = !c.found;
        std::uint32_t adapterIndex = 1234;
        EXPECT_EQ(LogicOk, master->IsRedundantAdapterOfOtherMaster(found, adapterIndex)) << c.adapter;
        EXPECT_EQ(c.found, found) << c.adapter;
        EXPECT_EQ(c.adapterIndex, adapterIndex) << c.adapter;
        target.RemoveChild(master);
    }
}

TEST_F(MasterOnTarget, RedundancyIsNotClaimedWhenTheOtherMastersAdapterCannotBeRead) {
    CTargetLogicItem target(kSecondPropertyFails);
    auto* master = new CMasterLogicItem(1, &target, L"");
    bool found = true;
    std::uint32_t adapterIndex = 1234;
    // The failed read is not reported: the call succeeds, answers no, and gives back the master's
    // own adapter 1.
    EXPECT_EQ(LogicOk, master->IsRedundantAdapterOfOtherMaster(found, adapterIndex));
    EXPECT_FALSE(found);
    EXPECT_EQ(1u, adapterIndex);

    // The next reads of the session are answered: now the other master is found.
    EXPECT_EQ(LogicOk, master->IsRedundantAdapterOfOtherMaster(found, adapterIndex));
    EXPECT_TRUE(found);
    EXPECT_EQ(5u, adapterIndex);
}
