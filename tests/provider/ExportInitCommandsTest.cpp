// The init-command page's functions over the init commands of logic items built from the
// model's invented profiles.

#include "HostHandles.h"
#include "SlaveProfiles.h"

#include "model/CSDOCollectionLogicItem.h"
#include "model/LiveLogicItems.h"
#include "provider/ExportedFunctions.h"
#include "support/HeapRefusals.h"
#include "support/InitCmdBuilder.h"
#include "support/MallocSpy.h"
#include "support/RefusalLoop.h"
#include "support/StringText.h"
#include "support/TaskAllocatorRefusals.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace provider_test {
namespace {

namespace logic = qx::ecat::configurator::logic;
using qx::ecat::configurator::ov::InitCmdCluster;
using qx::test::Command;
using qx::test::Text;

// Two failures to keep apart: kOutOfMemory is returned when memory for the work itself is refused,
// while an array that cannot be resized gives E_OUTOFMEMORY.
constexpr std::int32_t kBadItem = static_cast<std::int32_t>(0x80054402);
constexpr std::int32_t kOutOfMemory = static_cast<std::int32_t>(0x80054401);

// Every field of every command, texts exactly, so that a difference names itself.
std::vector<std::wstring> Describe(const std::vector<logic::InitCmd>& commands) {
    // One row per command, with data ahead of comment. The command in kFormer reads "2>4 24672:0
    // [08] [former] any", where 24672 is 0x6060 in decimal.
    std::vector<std::wstring> rows;
    for (const logic::InitCmd& c : commands) {
        rows.push_back(std::to_wstring(c.SourceState) + L">" + std::to_wstring(c.DestinationState) + L" " +
                       std::to_wstring(c.ObjectIndex) + L":" + std::to_wstring(c.ObjectSubIndex) + L" [" +
                       Text(c.Data) + L"] [" + Text(c.Comment) + L"] " + (c.DependOnSlot ? L"slot" : L"any"));
    }
    return rows;
}

// Needs a slave with an SDO collection, which a slave without a profile does not have; the fixture
// checks this for slave_.
std::vector<std::wstring> CommandsOf(const logic::CSlaveLogicItem& slave) {
    return Describe(slave.GetSDOCollection()->InitCommands());
}

// The page's array, read back as the model's commands.
std::vector<logic::InitCmd> CommandsIn(HostHandle array) {
    // Only copies: the text handles inside the clusters still belong to whoever holds the array,
    // and the caller has to adopt them.
    std::vector<logic::InitCmd> commands;
    for (const InitCmdCluster& cluster : HostHandles::Elements<InitCmdCluster>(array)) {
        logic::InitCmd command;
        command.SourceState = cluster.sourceState;
        command.DestinationState = cluster.destinationState;
        command.ObjectIndex = cluster.objectIndex;
        command.ObjectSubIndex = cluster.objectSubIndex;
        command.DependOnSlot = cluster.dependOnSlot != 0;
        // The handle holds narrow text; assigning it to the command's string widens it, so that it
        // can be compared with the model's commands.
        command.Comment = HostHandles::Text(cluster.comment).c_str();
        command.Data = HostHandles::Text(cluster.data).c_str();
        commands.push_back(command);
    }
    return commands;
}

// The comment comes before the data here, as in the cluster, while Command takes the data first.
// Swapping the two would still compile.
InitCmdCluster Cluster(HostHandle comment, HostHandle data, std::uint32_t source, std::uint32_t destination,
                       std::uint16_t index, std::uint8_t subIndex, std::uint8_t dependOnSlot) {
    return InitCmdCluster{comment, data, source, destination, index, subIndex, dependOnSlot};
}

// Set on the slave before each test, so a call that must change nothing can be checked by
// comparing with it.
const std::vector<logic::InitCmd> kFormer = {Command(2, 4, 0x6060, 0, L"08", L"former", false)};

// Works on one slave with a profile, whose init commands start out as kFormer.
class ExportInitCmdTest : public ExportTest {
protected:
    // The profiles have to be in place before the slave is added, because without one it would
    // have no SDO collection to hold commands.
    void SetUp() override {
        ExportTest::SetUp();
        UseModelProfiles();
        slave_ = tree_.AddSlave(kCoupler, 1);
        ASSERT_NE(nullptr, slave_->GetSDOCollection());
        ASSERT_EQ(0, slave_->GetSDOCollection()->SetInitCommands(kFormer));
    }

    // The slave as the 32-bit value that the exported functions take in place of a pointer.
    std::int32_t Slave() const { return logic::ToLogicItemPtr(slave_); }

    SlaveTree tree_;
    logic::CSlaveLogicItem* slave_ = nullptr;
};

// The values sit at the edges of their fields, such as index 0xFFFF with subindex 255, so a field
// that is narrowed or swapped would show. The former command must be gone, because the array
// replaces the whole list.
TEST_F(ExportInitCmdTest, SetInitCmdTakesEveryFieldOfEachCluster) {
    HostHandles handles;
    // Its address serves as a handle that exists but has no block behind it, which must read as an
    // empty text.
    unsigned char* noBlock = nullptr;
    HostHandle commands = handles.Array(std::vector<InitCmdCluster>{
        Cluster(handles.String("mode"), handles.String("0102"), 2, 4, 0x8000, 7, 0),
        // Any byte but 0 depends on the slot; a missing or blockless text is empty.
        Cluster(nullptr, handles.String("0x00"), 4, 8, 0x1C12, 0, 0x80),
        Cluster(handles.String("no data"), &noBlock, 8, 4, 0xFFFF, 255, 1),
        // Texts are in the ANSI code page.
        Cluster(handles.String(Ansi(L"Gr\u00FC\u00DFe")), handles.String(""), 1, 2, 0, 0, 0),
    });
    EXPECT_EQ(0, SetInitCmd(Slave(), &commands));
    EXPECT_EQ(Describe({Command(2, 4, 0x8000, 7, L"0102", L"mode", false),
                        Command(4, 8, 0x1C12, 0, L"0x00", L"", true),
                        Command(8, 4, 0xFFFF, 255, L"", L"no data", true),
                        Command(1, 2, 0, 0, L"", L"Gr\u00FC\u00DFe", false)}),
              CommandsOf(*slave_));
}

// A comment keeps at most 511 characters and data at most 2047. The first cluster exceeds both,
// with 600 and 3000, and is cut; the second sits exactly on the limits and must stay whole, so
// both end up with the same texts.
TEST_F(ExportInitCmdTest, SetInitCmdCutsLongTexts) {
    HostHandles handles;
    HostHandle commands = handles.Array(std::vector<InitCmdCluster>{
        Cluster(handles.String(std::string(600, 'c')), handles.String(std::string(3000, 'd')), 2, 4, 1, 0, 0),
        Cluster(handles.String(std::string(511, 'c')), handles.String(std::string(2047, 'd')), 2, 4, 2, 0, 0),
    });
    EXPECT_EQ(0, SetInitCmd(Slave(), &commands));
    const std::vector<logic::InitCmd>& stored = slave_->GetSDOCollection()->InitCommands();
    ASSERT_EQ(2u, stored.size());
    for (const logic::InitCmd& command : stored) {
        EXPECT_EQ(std::wstring(511, L'c'), Text(command.Comment));
        EXPECT_EQ(std::wstring(2047, L'd'), Text(command.Data));
    }
}

// An empty array is a valid request for no commands, in contrast to a missing one, which is
// refused.
TEST_F(ExportInitCmdTest, SetInitCmdWithAnEmptyArrayClearsTheCommands) {
    HostHandles handles;
    HostHandle empty = handles.Array(std::vector<InitCmdCluster>{});
    EXPECT_EQ(0, SetInitCmd(Slave(), &empty));
    EXPECT_TRUE(CommandsOf(*slave_).empty());
}

TEST_F(ExportInitCmdTest, SetInitCmdWithoutAnArrayChangesNothing) {
    unsigned char* noBlock = nullptr;
    HostHandle missing = nullptr;
    HostHandle blockless = &noBlock;
    // The three ways to have no array: no place at all, a place holding a null handle, and a
    // handle without a block. The cast gives the list elements one common type.
    for (HostHandle* place : {static_cast<HostHandle*>(nullptr), &missing, &blockless}) {
        EXPECT_EQ(E_POINTER, SetInitCmd(Slave(), place));
    }
    EXPECT_EQ(Describe(kFormer), CommandsOf(*slave_));
}

// Covers the way out, first into a null handle and then into the array from the first call, which
// shrinks from two commands to one.
TEST_F(ExportInitCmdTest, GetInitCmdHandsOutEveryCommandInNewTextHandles) {
    const std::vector<logic::InitCmd> commands = {Command(2, 4, 0x8000, 7, L"0102", L"mode", false),
                                                  Command(4, 8, 0x1C12, 255, L"", L"Gr\u00FC\u00DFe", true)};
    ASSERT_EQ(0, slave_->GetSDOCollection()->SetInitCommands(commands));
    HostHandles handles;
    HostHandle array = nullptr;
    EXPECT_EQ(0, GetInitCmd(Slave(), &array));
    ASSERT_NE(nullptr, array);
    handles.Adopt(array);
    // The comment and data handles are separate allocations that go to the caller, so each is
    // adopted on its own in addition to the array.
    for (const InitCmdCluster& cluster : HostHandles::Elements<InitCmdCluster>(array)) {
        handles.Adopt(cluster.comment);
        handles.Adopt(cluster.data);
    }
    EXPECT_EQ(Describe(commands), Describe(CommandsIn(array)));
    // Checks the stored bytes themselves, since CommandsIn has already converted the text back.
    EXPECT_EQ(Ansi(L"Gr\u00FC\u00DFe"), HostHandles::Text(HostHandles::Elements<InitCmdCluster>(array)[1].comment));

    // The page's array is sized in place the next time.
    const HostHandle held = array;
    ASSERT_EQ(0, slave_->GetSDOCollection()->SetInitCommands(kFormer));
    EXPECT_EQ(0, GetInitCmd(Slave(), &array));
    // The clusters were overwritten, but the text handles of the first call are not lost, because
    // they were adopted above.
    EXPECT_EQ(held, array);
    for (const InitCmdCluster& cluster : HostHandles::Elements<InitCmdCluster>(array)) {
        handles.Adopt(cluster.comment);
        handles.Adopt(cluster.data);
    }
    EXPECT_EQ(Describe(kFormer), Describe(CommandsIn(array)));
}

TEST_F(ExportInitCmdTest, GetInitCmdWithoutCommandsHandsOutAnEmptyArray) {
    ASSERT_EQ(0, slave_->GetSDOCollection()->SetInitCommands({}));
    HostHandles handles;
    // The page's earlier array of one command is not handed back to it.
    HostHandle array = handles.Array(std::vector<InitCmdCluster>{Cluster(nullptr, nullptr, 2, 4, 1, 0, 0)});
    // The count has to drop from 1 to 0; otherwise the page would take its own old entry for a
    // command of the slave.
    EXPECT_EQ(0, GetInitCmd(Slave(), &array));
    EXPECT_EQ(0, HostHandles::Count(array));
    HostHandle none = nullptr;
    // With no array to reuse, the page still gets a real one with a count of 0 and not a null
    // handle.
    EXPECT_EQ(0, GetInitCmd(Slave(), &none));
    ASSERT_NE(nullptr, handles.Adopt(none));
    EXPECT_EQ(0, HostHandles::Count(none));
}

// The handle leads to a stack block that the handle functions did not allocate, so resizing fails
// even though the slave itself is fine.
TEST_F(ExportInitCmdTest, AnArrayThatCannotBeSizedLeavesThePageAsItWas) {
    unsigned char strayBlock[4] = {};
    unsigned char* strayMaster = strayBlock;
    HostHandle stray = &strayMaster;
    EXPECT_EQ(E_OUTOFMEMORY, GetInitCmd(Slave(), &stray));
    // The page's handle must not be cleared or exchanged on failure.
    EXPECT_EQ(&strayMaster, stray);
    EXPECT_EQ(0, HostHandles::Count(stray));
}

// Both directions must reject a value that leads to no item with init commands, and must leave the
// page's array and the other slave alone.
TEST_F(ExportInitCmdTest, ValuesThatNameNoItemWithInitCommands) {
    auto* gone = tree_.AddSlave(kCoupler, 2);
    // The value is taken while the slave exists; RemoveChild then deletes it, leaving an address
    // that no longer names an item.
    const std::int32_t dangling = logic::ToLogicItemPtr(gone);
    tree_.master->RemoveChild(gone);
    const struct {
        const char* what;
        std::int32_t item;
    } cases[] = {
        {"null", 0},
        {"no logic item", 0x12345678},
        {"a deleted slave", dangling},
        {"a master", logic::ToLogicItemPtr(tree_.master)},
        {"a slave without a profile", logic::ToLogicItemPtr(tree_.AddSlave(kUnknownProduct, 3))},
    };
    HostHandles handles;
    HostHandle array = handles.Array(std::vector<InitCmdCluster>{Cluster(nullptr, nullptr, 2, 4, 1, 0, 0)});
    for (const auto& c : cases) {
        EXPECT_EQ(kBadItem, SetInitCmd(c.item, &array)) << c.what;
        EXPECT_EQ(kBadItem, GetInitCmd(c.item, &array)) << c.what;
        // A GetInitCmd that had sized the array before checking the item would have changed this
        // count.
        EXPECT_EQ(1, HostHandles::Count(array)) << c.what;
    }
    EXPECT_EQ(Describe(kFormer), CommandsOf(*slave_));
}

// Memory that runs out on the way: the model keeps its commands, the page its array.
class ExportInitCmdRefusalTest : public ExportInitCmdTest {
protected:
    // Runs SetInitCmd and then GetInitCmd over and over while the given allocator refuses
    // requests. The input is built before the first loop, so that refusals hit only the calls
    // under test.
    void RunLoops(qx::test::Refusals& refusals) {
        HostHandles handles;
        HostHandle input = handles.Array(std::vector<InitCmdCluster>{
            Cluster(handles.String("a comment long enough to need a block"), handles.String("0102"), 2, 4, 1, 0, 1),
            Cluster(handles.String("another"), handles.String("08"), 4, 8, 2, 3, 0)});
        {
            qx::test::RefusalLoop loop(refusals);
            while (loop.NextRound()) {
                loop.Answer(kOutOfMemory, [&] { return SetInitCmd(Slave(), &input); });
                // The new commands must be complete before they replace the old ones, so a refusal
                // at any point leaves the former list whole.
                if (loop.Refused()) {
                    EXPECT_EQ(Describe(kFormer), CommandsOf(*slave_)) << loop;
                }
            }
            // Without at least one refused round the loop would have passed without testing
            // anything.
            EXPECT_LT(0u, loop.RefusedRounds());
        }
        // By now a round without refusal has gone through, so the model holds the input's
        // commands, which GetInitCmd has to hand out below.
        const std::vector<std::wstring> stored = CommandsOf(*slave_);
        // Starts empty, so a count of 0 after a refused round means the page's array was left as
        // it was and names no half-made clusters.
        HostHandle output = handles.Array(std::vector<InitCmdCluster>{});
        qx::test::RefusalLoop loop(refusals);
        while (loop.NextRound()) {
            loop.Answer(kOutOfMemory, [&] { return GetInitCmd(Slave(), &output); });
            if (loop.Refused()) {
                EXPECT_EQ(0, HostHandles::Count(output)) << loop;
            }
        }
        EXPECT_LT(0u, loop.RefusedRounds());
        // Only the round that succeeded has put text handles into the array, so adopting once
        // after the loop is enough.
        for (const InitCmdCluster& cluster : HostHandles::Elements<InitCmdCluster>(output)) {
            handles.Adopt(cluster.comment);
            handles.Adopt(cluster.data);
        }
        EXPECT_EQ(stored, Describe(CommandsIn(output)));
    }
};

// Refuses requests to the heap, which the calls need for their own working copies.
TEST_F(ExportInitCmdRefusalTest, HeapRequestsRefused) {
    qx::test::HeapRefusals refusals;
    RunLoops(refusals);
}

// The refusals work through the spy, so the spy has to be registered first and, by the order of
// declaration, goes away last.
TEST_F(ExportInitCmdRefusalTest, TaskAllocatorRequestsRefused) {
    qx::test::MallocSpyRegistration spy;
    qx::test::TaskAllocatorRefusals refusals(*spy);
    RunLoops(refusals);
}

} // namespace
} // namespace provider_test
