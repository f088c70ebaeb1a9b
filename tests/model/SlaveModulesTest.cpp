/*
 * Checks how a master creates, finds and removes its slaves, and how a slave handles the modules
 * in its slots. The tests build a Tree, place items under its master and then ask for them by
 * position or slot number. Creation is tried again on a place in use, and it is also repeated in
 * rounds with refused allocations, where a half-made item must not stay among the children. The
 * last test compares a discovered module record with the module configured in that slot.
 */
#include "SlaveProfiles.h"
#include "TestLogicItem.h"
#include "support/MallocSpy.h"
#include "support/RefusalLoop.h"

#include "model/CMasterLogicItem.h"
#include "model/CModuleLogicItem.h"
#include "model/CSlaveLogicItem.h"
#include "model/CTargetLogicItem.h"
#include "model/LogicResult.h"
#include "model/ModuleRequestRecord.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace qx::ecat::configurator::logic;
using namespace qx::test::model;

using SlavesOfMaster = ModelProfileTest;
using SlaveModules = ModelProfileTest;

namespace {

// Vendor and product are fixed, so two identities made here can differ in the revision alone.
ModuleIdentity DigitalInputs(std::uint32_t revision = 1) {
    return {0, kHarnwick, kDigitalInputs, revision, 0};
}

ModuleRequestRecord Request(std::uint16_t slot, std::uint32_t productCode, std::uint32_t revision) {
    ModuleRequestRecord request;
    // Fields not set below must read as zero rather than as whatever was on the stack.
    std::memset(&request, 0, sizeof(request));
    request.slot = slot;
    request.identity = {0, kHarnwick, productCode, revision, 0};
    return request;
}

} // namespace

TEST_F(SlavesOfMaster, CreateSlaveHandsBackTheSameDeviceAndRefusesAnother) {
    Tree tree;
    CSlaveLogicItem* created = nullptr;
    ASSERT_EQ(LogicOk, tree.master->CreateSlave(HarnwickIdentity(kCoupler, 2), &created));
    ASSERT_NE(nullptr, created);
    EXPECT_EQ(0, tree.master->IndexOfChild(created));

    CSlaveLogicItem* again = nullptr;
    // Serial 99 against the 0 of the first call still counts as the same device: the serial number
    // plays no part in this comparison.
    EXPECT_EQ(LogicOk, tree.master->CreateSlave(HarnwickIdentity(kCoupler, 2, 99), &again));
    EXPECT_EQ(created, again);
    SlaveInfo otherRevision = HarnwickIdentity(kCoupler, 2);
    otherRevision.revisionNumber = 2;
    again = nullptr;
    // Position 2 holds revision 1, so revision 2 is refused. The refusal hands back no item,
    // unlike CreateModule, which returns the module occupying the slot.
    EXPECT_EQ(LogicPlaceTaken, tree.master->CreateSlave(otherRevision, &again));
    EXPECT_EQ(nullptr, again);
    // A caller that does not need the item may pass null; the slave is created all the same, which
    // brings the count to 2.
    EXPECT_EQ(LogicOk, tree.master->CreateSlave(HarnwickIdentity(kTerminal, 3), nullptr));
    EXPECT_EQ(2u, tree.master->GetChildCount());

    // 0 stands for an empty position, 1 for the same device and 4 for a different one, whether the
    // revision or the product differs.
    EXPECT_EQ(0u, tree.master->MatchSlaveAtPosition(HarnwickIdentity(kCoupler, 5)));
    EXPECT_EQ(1u, tree.master->MatchSlaveAtPosition(HarnwickIdentity(kCoupler, 2)));
    EXPECT_EQ(4u, tree.master->MatchSlaveAtPosition(otherRevision));
    EXPECT_EQ(4u, tree.master->MatchSlaveAtPosition(HarnwickIdentity(kTerminal, 2)));

    CSlaveLogicItem* found = nullptr;
    EXPECT_EQ(LogicOk, tree.master->FindSlaveByPosition(2, &found));
    EXPECT_EQ(created, found);
    EXPECT_EQ(LogicInvalidArgument, tree.master->FindSlaveByPosition(4, &found));
    EXPECT_EQ(LogicNullPointer, tree.master->FindSlaveByPosition(2, nullptr));
    EXPECT_TRUE(tree.master->IsPositionAddressUsed(3));
    EXPECT_FALSE(tree.master->IsPositionAddressUsed(4));
}

TEST_F(SlavesOfMaster, ASlaveWhoseConstructionFailedIsDeleted) {
    Tree tree;
    // Built before the spy is registered, so nothing allocated for it is refused or counted in
    // LiveBlocks.
    const SlaveInfo identity = HarnwickIdentity(kCoupler);
    qx::test::MallocSpyRegistration spy;
    bool sawFailedCreation = false;
    qx::test::TaskAllocatorRefusals refusals(*spy, qx::test::Refuse::TheFirstOnly);
    qx::test::RefusalLoop loop(refusals);
    while (loop.NextRound()) {
        CSlaveLogicItem* created = nullptr;
        const std::int32_t result = loop.Run([&] { return tree.master->CreateSlave(identity, &created); });
        if (result == LogicOk) {
            ASSERT_NE(nullptr, created) << loop;
            // Position 0 has to be free again before the next round. Otherwise CreateSlave would
            // hand back the existing slave and construct nothing.
            tree.master->RemoveChild(created);
            continue;
        }
        // A slave that could not be made whole is gone again.
        EXPECT_TRUE(loop.Refused()) << loop << ": " << result;
        EXPECT_TRUE(result == LogicCreationFailed || result == LogicOutOfMemory) << loop << ": " << result;
        sawFailedCreation = sawFailedCreation || result == LogicCreationFailed;
        EXPECT_EQ(0u, tree.master->GetChildCount()) << loop;
    }
    // Without this check the test could pass on out-of-memory results alone and never reach a
    // slave whose construction failed.
    EXPECT_TRUE(sawFailedCreation);
    // Covers the successful rounds too: what a removed slave had allocated must be released as
    // well.
    EXPECT_EQ(0u, spy->LiveBlocks());
}

TEST_F(SlaveModules, CreateModuleRefusesASlotInUseAndHandsBackItsModule) {
    Tree tree;
    // The slave is attached to the master passed in, which owns it, so the test does not delete
    // it.
    auto* slave = new CSlaveLogicItem(HarnwickIdentity(kStation8), tree.master, L"");
    CModuleLogicItem* first = nullptr;
    ASSERT_EQ(LogicOk, slave->CreateModule(DigitalInputs(), L"", 4, &first));
    ASSERT_NE(nullptr, first);
    CModuleLogicItem* second = nullptr;
    // An identical module is refused too, whereas CreateSlave answers LogicOk for the same device.
    // The occupant is still handed back.
    EXPECT_EQ(LogicPlaceTaken, slave->CreateModule(DigitalInputs(), L"", 4, &second));
    EXPECT_EQ(first, second);
    // CreateModuleForSlot treats a slot in use as success and returns its module, so the child
    // count stays at 1.
    EXPECT_EQ(first, slave->CreateModuleForSlot(DigitalInputs(), 4));
    EXPECT_EQ(1u, slave->GetChildCount());

    // A module whose construction failed is deleted again.
    const ModuleIdentity identity = DigitalInputs();
    // The arguments are made ahead of the loop so that the refusals fall on CreateModule and not
    // on building them.
    const WString noTypeName;
    qx::test::MallocSpyRegistration spy;
    bool sawFailedCreation = false;
    qx::test::TaskAllocatorRefusals refusals(*spy, qx::test::Refuse::TheFirstOnly);
    qx::test::RefusalLoop loop(refusals);
    while (loop.NextRound()) {
        // Starts as a non-null pointer, so the null check below proves that a failed creation
        // clears it.
        second = first;
        const std::int32_t result =
            loop.Run([&] { return slave->CreateModule(identity, noTypeName, 5, &second); });
        if (result == LogicOk) {
            // Slot 5 must be empty for the next round; a leftover module would give
            // LogicPlaceTaken, which the checks below do not accept.
            slave->RemoveChild(second);
            continue;
        }
        EXPECT_TRUE(loop.Refused()) << loop << ": " << result;
        EXPECT_TRUE(result == LogicCreationFailed || result == LogicOutOfMemory) << loop << ": " << result;
        sawFailedCreation = sawFailedCreation || result == LogicCreationFailed;
        EXPECT_EQ(nullptr, second) << loop;
        EXPECT_EQ(1u, slave->GetChildCount()) << loop;
    }
    EXPECT_TRUE(sawFailedCreation);
}

TEST_F(SlaveModules, SlotsAreFoundAndListedInChildrenOrder) {
    Tree tree;
    auto* slave = new CSlaveLogicItem(HarnwickIdentity(kStation8), tree.master, L"");
    // Numbering starts at 1: slot 0 is not offered even when the slave has no modules.
    EXPECT_EQ(1, slave->NextFreeSlot());
    for (const std::uint16_t slot : {4, 1, 2}) {
        ASSERT_NE(nullptr, slave->CreateModuleForSlot(DigitalInputs(), slot));
    }
    // With slots 4, 1 and 2 in use the answer is the lowest gap, 3, not 5, which would be one
    // above the highest.
    EXPECT_EQ(3, slave->NextFreeSlot());
    // The 99 must be gone afterwards: GetModuleSlots replaces the contents of the vector instead
    // of appending to them.
    std::vector<std::uint16_t> slots{99};
    EXPECT_EQ(LogicOk, slave->GetModuleSlots(slots));
    EXPECT_EQ((std::vector<std::uint16_t>{4, 1, 2}), slots);
    EXPECT_TRUE(slave->IsSlotUsed(2));
    EXPECT_FALSE(slave->IsSlotUsed(3));
    CModuleLogicItem* module = nullptr;
    EXPECT_TRUE(slave->FindModuleBySlot(1, &module));
    ASSERT_NE(nullptr, module);
    EXPECT_EQ(1, module->GetSlot());
    EXPECT_FALSE(slave->FindModuleBySlot(3, &module));
}

TEST_F(SlaveModules, ADiscoveredModuleIsMatchedAgainstTheSlot) {
    Tree tree;
    auto* station = new CSlaveLogicItem(HarnwickIdentity(kStation8, 0), tree.master, L"");
    ASSERT_NE(nullptr, station->CreateModuleForSlot(DigitalInputs(), 2));
    // A marker value that shows which answers write the type name. An empty slot and a match leave
    // it alone.
    WString typeName = L"untouched";
    EXPECT_EQ(ModuleSlotEmpty, station->MatchModuleInSlot(Request(1, kDigitalInputs, 1), typeName));
    EXPECT_EQ(ModuleMatches, station->MatchModuleInSlot(Request(2, kDigitalInputs, 1), typeName));
    EXPECT_EQ(L"untouched", Exact(typeName));
    // The product is the same and the revision is 2 instead of 1, which is enough to differ. This
    // is the answer that fills in the type name.
    EXPECT_EQ(ModuleDiffers, station->MatchModuleInSlot(Request(2, kDigitalInputs, 2), typeName));
    EXPECT_EQ(L"HC-DI4", Exact(typeName));

    // A slave that is not modular answers so, whatever its children.
    auto* coupler = new CSlaveLogicItem(HarnwickIdentity(kCoupler, 1), tree.master, L"");
    // The request below would match this module exactly, so the answer shows that being modular is
    // decided first. Creating the module is not refused, though.
    ASSERT_NE(nullptr, coupler->CreateModuleForSlot(DigitalInputs(), 2));
    EXPECT_EQ(ModuleSlaveNotModular, coupler->MatchModuleInSlot(Request(2, kDigitalInputs, 1), typeName));
}
