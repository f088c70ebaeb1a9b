// Init commands of slaves and modules between an SDO collection and the numbered properties of a
// host project item, over the stand-in host's type-strict property bags and its project file.

#include "ProviderTestSupport.h"

#include "HostObject.h"
#include "HostProject.h"
#include "HostPropertyBag.h"
#include "HostResults.h"
#include "ProjectFile.h"
#include "model/CSDOCollectionLogicItem.h"
#include "model/InitCmd.h"
#include "model/LogicResult.h"
#include "provider/InitCmdKeys.h"
#include "provider/InitCmdPersistence.h"
#include "support/RefusalLoop.h"
#include "support/StringText.h"
#include "support/TemporaryFolder.h"
#include "support/InitCmdBuilder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace provider_test {
namespace {

using qx::ecat::configurator::logic::CSDOCollectionLogicItem;
using qx::ecat::configurator::logic::InitCmd;
using qx::test::Command;
using qx::ecat::configurator::ov::InitCmdKey;
using qx::ecat::configurator::ov::LoadInitCmds;
using qx::ecat::configurator::ov::SaveInitCmds;
using qx::test::Narrow;
using qx::test::Text;

// Every field of every command, texts exactly, so that a difference names itself.
std::vector<std::wstring> Describe(const std::vector<InitCmd>& commands) {
    // Each command becomes one row, with its numbers in decimal. The first command of kSaved reads
    // \"2>4 7186:0 [0x00] [clear] slot\", since 0x1C12 is 7186. The brackets make an empty text or
    // a blank at either end visible.
    std::vector<std::wstring> rows;
    for (const InitCmd& c : commands) {
        rows.push_back(std::to_wstring(c.SourceState) + L">" + std::to_wstring(c.DestinationState) + L" " +
                       std::to_wstring(c.ObjectIndex) + L":" + std::to_wstring(c.ObjectSubIndex) + L" [" +
                       Text(c.Data) + L"] [" + Text(c.Comment) + L"] " + (c.DependOnSlot ? L"slot" : L"any"));
    }
    return rows;
}

// Brings a collection into the same form as a plain list, so that both can be compared row by row,
// order included.
std::vector<std::wstring> CommandsOf(const CSDOCollectionLogicItem& collection) {
    return Describe(collection.InitCommands());
}

// What a load must not replace: a list the collection held before.
const std::vector<InitCmd> kFormer = {Command(2, 4, 0x6060, 0, L"08", L"former", false)};

// The two commands that the bag of the load cases holds, as SaveInitCmds wrote them.
const std::vector<InitCmd> kSaved = {Command(2, 4, 0x1C12, 0, L"0x00", L"clear", true),
                                     Command(4, 8, 0x8000, 7, L"0102", L"mode", false)};

// Holds two projects, one to save from and one to open the file in, and a collection that many
// tests use both as the source of a save and as the target of a load.
class InitCmdPersistenceTest : public ::testing::Test {
protected:
    // Both projects are closed before their references go, and the count is taken last. Items held
    // in a test's local variables are gone by then, because the test body has ended before
    // TearDown runs.
    void TearDown() override {
        project_->Close();
        reopened_->Close();
        project_.Reset();
        reopened_.Reset();
        EXPECT_EQ(0, HostLiveObjectCount()) << "kit objects left behind";
    }

    // Each call adds another child to the root, so a loop that calls it in every round gets an
    // item of its own each time.
    HostComPtr<HostProjectItem> AddSlave() { return project_->Root()->AddChild(kEnetSlaveType, L"Drive"); }

    // The item saved to a project file and opened again in a second project.
    HostProjectItem* Reopened() {
        // The file lies in the fixture's temporary folder, so tests do not meet each other's
        // files.
        const std::wstring path = folder_.Path() + L"\\project.xml";
        std::wstring error;
        EXPECT_EQ(S_OK, SaveProjectFile(*project_, path, error)) << Narrow(error);
        EXPECT_EQ(S_OK, LoadProjectFile(*reopened_, path, error)) << Narrow(error);
        const auto& children = reopened_->Root()->Children();
        // The pointer is borrowed from the reopened project and is good until that is closed in
        // TearDown. It is the first child, so a test should add just one slave before it calls
        // this.
        return children.empty() ? nullptr : children.front().Get();
    }

    paxum::test::TemporaryFolder folder_;
    HostComPtr<HostProject> project_ = HostProject::Create();
    // A separate project makes sure that what is read back came through the file and not from
    // objects still in memory.
    HostComPtr<HostProject> reopened_ = HostProject::Create();
    CSDOCollectionLogicItem collection_{nullptr};
};

// The last row joins the longest of the prefixes with the largest 32-bit position, ten digits, so
// it also tries the longest key that can arise from them.
TEST(InitCmdKeyTest, ThePositionFollowsThePrefixInDecimal) {
    using namespace qx::ecat::configurator::ov;
    const struct {
        const wchar_t* prefix;
        std::uint32_t position;
        const wchar_t* key;
    } cases[] = {
        {kInitCmdSourceStateKey, 0, L"ECAT.Slave.InitCmd.SourceState0"},
        {kInitCmdDataKey, 10, L"ECAT.Slave.InitCmd.Data10"},
        {kInitCmdDependOnSlotKey, 305, L"ECAT.Slave.InitCmd.DependOnSlot305"},
        {kInitCmdDestinationStateKey, 4294967295u, L"ECAT.Slave.InitCmd.DestinationState4294967295"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(std::wstring(c.key), InitCmdKey(c.prefix, c.position).c_str());
    }
}

// Commands at the limits of every field, with texts that a project file must escape or encode,
// through SaveInitCmds, the project file and LoadInitCmds.
TEST_F(InitCmdPersistenceTest, CommandsComeBackFromAReopenedProjectAsTheyWere) {
    // The states fill all 32 bits although the bag stores them as signed numbers: 0xFFFFFFFF is
    // held as -1 and must come back as 0xFFFFFFFF. The third command has empty texts, which still
    // have to be written, because a command without its data or comment key cannot be loaded.
    const std::vector<InitCmd> commands = {
        Command(2, 4, 0x1C12, 0, L"0x00", L"Clear the PDO assignment", false),
        Command(0xFFFFFFFF, 0x80000000, 0xFFFF, 0xFF, L"<a & b> \"c\" 'd' ]]>", L"Gr\u00FC\u00DFe \u00B5s \u65E5\u672C",
                true),
        Command(0, 0, 0, 0, L"", L"", false),
        Command(8, 2, 0x8000, 0x80, L"\U0001F600", L"line\tone", true),
    };
    ASSERT_EQ(0, collection_.SetInitCommands(commands));
    HostComPtr<HostProjectItem> slave = AddSlave();
    SaveInitCmds(&collection_, static_cast<IovProjectItem*>(slave.Get()));

    HostProjectItem* reopened = Reopened();
    ASSERT_NE(nullptr, reopened);
    CSDOCollectionLogicItem loaded(nullptr);
    // The list set beforehand makes a load that does nothing visible: without it, an untouched
    // collection would merely look empty.
    ASSERT_EQ(0, loaded.SetInitCommands(kFormer));
    EXPECT_EQ(S_OK, LoadInitCmds(reopened->Bag(), &loaded));
    EXPECT_EQ(Describe(commands), CommandsOf(loaded));
}

// The keys of one command with the bag types the table of keys gives, each persisted, and the
// count; nothing else is written.
TEST_F(InitCmdPersistenceTest, EveryKeyIsWrittenWithItsTypeAndPersisted) {
    // The numbers and texts all differ from one another, so a value written under the wrong key is
    // noticed.
    ASSERT_EQ(0, collection_.SetInitCommands({Command(4, 8, 0xABCD, 0x12, L"data", L"comment", true)}));
    HostComPtr<HostProjectItem> slave = AddSlave();
    SaveInitCmds(&collection_, static_cast<IovProjectItem*>(slave.Get()));

    using Type = HostProperty::Type;
    // One row for each key: the count and the seven fields of the command at position 0. For a
    // text the number column is not looked at, and for a number or a flag the text column is not.
    const struct {
        const wchar_t* key;
        Type type;
        LONGLONG number;
        const wchar_t* text;
    } cases[] = {
        {L"ECAT.Slave.InitCmd.Num", Type::Int32, 1, L""},
        {L"ECAT.Slave.InitCmd.SourceState0", Type::Int32, 4, L""},
        {L"ECAT.Slave.InitCmd.DestinationState0", Type::Int32, 8, L""},
        {L"ECAT.Slave.InitCmd.ObjectIndex0", Type::Int32, 0xABCD, L""},
        {L"ECAT.Slave.InitCmd.ObjectSubIndex0", Type::Int32, 0x12, L""},
        {L"ECAT.Slave.InitCmd.Data0", Type::Text, 0, L"data"},
        {L"ECAT.Slave.InitCmd.Comment0", Type::Text, 0, L"comment"},
        {L"ECAT.Slave.InitCmd.DependOnSlot0", Type::Bool, TRUE, L""},
    };
    HostPropertyBag* bag = slave->Bag();
    // With the count equal to the number of rows and every row found below, no further key can be
    // in the bag.
    EXPECT_EQ(std::size(cases), bag->Count());
    for (const auto& c : cases) {
        const HostProperty* property = bag->Find(c.key);
        // Stops the test when a key is absent, since the lines below read through the pointer.
        ASSERT_NE(nullptr, property) << Narrow(c.key);
        EXPECT_EQ(c.type, property->type) << Narrow(c.key);
        EXPECT_TRUE(property->persist) << Narrow(c.key);
        if (c.type == Type::Text) {
            EXPECT_EQ(std::wstring(c.text), property->text) << Narrow(c.key);
        } else {
            EXPECT_EQ(c.number, property->number) << Narrow(c.key);
        }
    }
}

// A shorter list replaces the count; the keys of the commands past it stay and are not read. An
// empty list writes the count 0, or the commands deleted last would be loaded again.
TEST_F(InitCmdPersistenceTest, AShorterListIsWhatLoadsAgain) {
    std::vector<InitCmd> five;
    for (std::uint16_t i = 0; i < 5; ++i) {
        // Object indexes run from 0x1600 to 0x1604, so the rows tell which of the five commands
        // came back.
        five.push_back(Command(2, 4, static_cast<std::uint16_t>(0x1600 + i), 0, L"00", L"", false));
    }
    HostComPtr<HostProjectItem> slave = AddSlave();
    HostPropertyBag* bag = slave->Bag();
    // The cases build on each other in one bag: the second starts from the three commands that the
    // first saved, with keys for all five positions still there.
    const struct {
        const char* what;
        std::size_t kept;
    } cases[] = {{"five down to three", 3}, {"three down to none", 0}};
    ASSERT_EQ(0, collection_.SetInitCommands(five));
    SaveInitCmds(&collection_, static_cast<IovProjectItem*>(slave.Get()));
    for (const auto& c : cases) {
        const std::vector<InitCmd> kept(five.begin(), five.begin() + c.kept);
        ASSERT_EQ(0, collection_.SetInitCommands(kept));
        SaveInitCmds(&collection_, static_cast<IovProjectItem*>(slave.Get()));

        // Starts at -1, which is neither of the expected counts, so a getter that wrote nothing
        // would be noticed.
        LONG count = -1;
        EXPECT_EQ(S_OK, bag->GetInt32(L"ECAT.Slave.InitCmd.Num", &count)) << c.what;
        EXPECT_EQ(static_cast<LONG>(c.kept), count) << c.what;
        // Position 4 is the fifth command, which both shorter lists leave out. Its key outlives
        // the save, so the count alone decides how many commands a load reads.
        EXPECT_NE(nullptr, bag->Find(L"ECAT.Slave.InitCmd.ObjectIndex4")) << c.what;
        CSDOCollectionLogicItem loaded(nullptr);
        ASSERT_EQ(0, loaded.SetInitCommands(kFormer));
        EXPECT_EQ(S_OK, LoadInitCmds(bag, &loaded)) << c.what;
        EXPECT_EQ(Describe(kept), CommandsOf(loaded)) << c.what;
    }
}

// Each case changes the bag that holds kSaved, then loads into a collection that holds kFormer.
TEST_F(InitCmdPersistenceTest, ALoadTakesTheWholeListOrNothing) {
    // The rows fall into three groups. A count that is absent or of another type means no stored
    // list: S_OK, and the former list stays. A count of 0 or below is an empty list and replaces
    // the former one. Once a count above 0 is read, a needed field that is absent or of the wrong
    // type ends the load with the bag's error and changes nothing.
    const struct {
        const char* what;
        std::function<void(HostPropertyBag&)> change;
        HRESULT result;
        std::vector<InitCmd> commands;
    } cases[] = {
        {"as saved", [](HostPropertyBag&) {}, S_OK, kSaved},
        {"no count", [](HostPropertyBag& b) { b.RemoveProperty(L"ECAT.Slave.InitCmd.Num"); }, S_OK, kFormer},
        {"count as text", [](HostPropertyBag& b) { b.SetText(L"ECAT.Slave.InitCmd.Num", L"2", 1); }, S_OK, kFormer},
        {"count unsigned", [](HostPropertyBag& b) { b.SetUInt32(L"ECAT.Slave.InitCmd.Num", 2, 1); }, S_OK, kFormer},
        {"count 1", [](HostPropertyBag& b) { b.SetInt32(L"ECAT.Slave.InitCmd.Num", 1, 1); }, S_OK, {kSaved[0]}},
        {"count 0", [](HostPropertyBag& b) { b.SetInt32(L"ECAT.Slave.InitCmd.Num", 0, 1); }, S_OK, {}},
        {"count below 0", [](HostPropertyBag& b) { b.SetInt32(L"ECAT.Slave.InitCmd.Num", -3, 1); }, S_OK, {}},
        {"count past the keys", [](HostPropertyBag& b) { b.SetInt32(L"ECAT.Slave.InitCmd.Num", 3, 1); },
         kHostNotFound, kFormer},
        {"count of the largest", [](HostPropertyBag& b) { b.SetInt32(L"ECAT.Slave.InitCmd.Num", 0x7FFFFFFF, 1); },
         kHostNotFound, kFormer},
        {"source state unsigned",
         [](HostPropertyBag& b) { b.SetUInt32(L"ECAT.Slave.InitCmd.SourceState1", 4, 1); }, kHostTypeMismatch,
         kFormer},
        {"sub-index as text", [](HostPropertyBag& b) { b.SetText(L"ECAT.Slave.InitCmd.ObjectSubIndex0", L"7", 1); },
         kHostTypeMismatch, kFormer},
        {"index and sub-index wider than their fields",
         [](HostPropertyBag& b) {
             // Values wider than the field lose their upper bits and are not refused: 0x12345
             // becomes 0x2345 in 16 bits, 0x1FF becomes 0xFF in 8 bits, and -1 read as a 32-bit
             // state is 0xFFFFFFFF.
             b.SetInt32(L"ECAT.Slave.InitCmd.ObjectIndex1", 0x12345, 1);
             b.SetInt32(L"ECAT.Slave.InitCmd.ObjectSubIndex1", 0x1FF, 1);
             b.SetInt32(L"ECAT.Slave.InitCmd.SourceState1", -1, 1);
         },
         S_OK, {kSaved[0], Command(0xFFFFFFFF, 8, 0x2345, 0xFF, L"0102", L"mode", false)}},
        {"no slot dependency", [](HostPropertyBag& b) { b.RemoveProperty(L"ECAT.Slave.InitCmd.DependOnSlot0"); },
         S_OK, {Command(2, 4, 0x1C12, 0, L"0x00", L"clear", false), kSaved[1]}},
        {"slot dependency as a number",
         [](HostPropertyBag& b) { b.SetInt32(L"ECAT.Slave.InitCmd.DependOnSlot0", 1, 1); }, S_OK,
         {Command(2, 4, 0x1C12, 0, L"0x00", L"clear", false), kSaved[1]}},
    };
    // Every case works on a new item, so a changed bag cannot affect the next case. The collection
    // is shared and is therefore set twice in each round.
    for (const auto& c : cases) {
        HostComPtr<HostProjectItem> slave = AddSlave();
        ASSERT_EQ(0, collection_.SetInitCommands(kSaved));
        SaveInitCmds(&collection_, static_cast<IovProjectItem*>(slave.Get()));
        // The change has to come after the save, which would otherwise write the keys afresh, and
        // before the load that is to meet it.
        c.change(*slave->Bag());

        // The collection was the source of the save and still holds kSaved. Without this line a
        // load that kept the old list could not be told from one that read the bag.
        ASSERT_EQ(0, collection_.SetInitCommands(kFormer));
        EXPECT_EQ(c.result, LoadInitCmds(slave->Bag(), &collection_)) << c.what;
        EXPECT_EQ(Describe(c.commands), CommandsOf(collection_)) << c.what;
    }
}

// Every field but the slot dependency is needed: without it nothing is taken.
TEST_F(InitCmdPersistenceTest, AMissingFieldOfAnyCommandKeepsTheFormerList) {
    using namespace qx::ecat::configurator::ov;
    // The slot dependency is left out on purpose: when it is absent the command loads with false,
    // as a case of the test above shows.
    const wchar_t* const needed[] = {kInitCmdSourceStateKey, kInitCmdDestinationStateKey, kInitCmdObjectIndexKey,
                                     kInitCmdObjectSubIndexKey, kInitCmdDataKey, kInitCmdCommentKey};
    for (const wchar_t* prefix : needed) {
        // Position 1 is the telling one: the first command has been read in full by then, and must
        // still not reach the collection.
        for (std::uint32_t position : {0u, 1u}) {
            HostComPtr<HostProjectItem> slave = AddSlave();
            ASSERT_EQ(0, collection_.SetInitCommands(kSaved));
            SaveInitCmds(&collection_, static_cast<IovProjectItem*>(slave.Get()));
            const InitCmdKey key(prefix, position);
            // Asserts that the key was there to remove. A misspelt key would otherwise leave the
            // bag whole.
            ASSERT_EQ(S_OK, slave->Bag()->RemoveProperty(key.c_str()));

            ASSERT_EQ(0, collection_.SetInitCommands(kFormer));
            // The two saved commands are complete but for this one key, so the answer can only
            // come from it.
            EXPECT_EQ(kHostNotFound, LoadInitCmds(slave->Bag(), &collection_)) << Narrow(key.c_str());
            EXPECT_EQ(Describe(kFormer), CommandsOf(collection_)) << Narrow(key.c_str());
        }
    }
}

// A bag whose integer getter gives one key a soft answer without a value, as a host may.
class SoftAnsweringBag : public HostPropertyBag {
public:
    // The key that gets the soft answer; a test sets it after filling the bag.
    std::wstring softKey;

    // Null is tested first, because comparing a wide string with a null pointer is undefined. For
    // the chosen key the value is left unwritten, so the caller goes on with whatever its variable
    // held; other keys are answered by the base class.
    HRESULT STDMETHODCALLTYPE GetInt32(LPCWSTR key, LONG* value) noexcept override {
        return key != nullptr && softKey == key ? S_FALSE : HostPropertyBag::GetInt32(key, value);
    }
};

// Only a failure of the count keeps the list; a soft answer is a count of 0. For a command's
// field, anything but S_OK ends the load with that answer.
TEST_F(InitCmdPersistenceTest, ASoftAnswerCountsForTheCountButNotForAField) {
    // S_FALSE passes a FAILED test but is not S_OK, so these two rows tell which of the two checks
    // the loader applies to the count and which to a field.
    const struct {
        const wchar_t* softKey;
        HRESULT result;
        std::vector<InitCmd> commands;
    } cases[] = {
        {L"ECAT.Slave.InitCmd.Num", S_OK, {}},
        {L"ECAT.Slave.InitCmd.ObjectIndex1", S_FALSE, kFormer},
    };
    for (const auto& c : cases) {
        HostComPtr<HostProjectItem> slave = AddSlave();
        ASSERT_EQ(0, collection_.SetInitCommands(kSaved));
        SaveInitCmds(&collection_, static_cast<IovProjectItem*>(slave.Get()));
        // The item's own bag was filled by an ordinary save; its properties are then put into a
        // bag of the special class, which is handed to the load directly. No project item holds
        // this bag.
        HostComPtr<SoftAnsweringBag> bag = HostObject<SoftAnsweringBag>::Create();
        bag->Assign(slave->Bag()->Properties());
        bag->softKey = c.softKey;

        ASSERT_EQ(0, collection_.SetInitCommands(kFormer));
        EXPECT_EQ(c.result, LoadInitCmds(bag.Get(), &collection_)) << Narrow(c.softKey);
        // After the soft count the collection is empty, so the former list was replaced. After the
        // soft field it is untouched, although the first command could be read.
        EXPECT_EQ(Describe(c.commands), CommandsOf(collection_)) << Narrow(c.softKey);
    }
}

// A null on either side of a save makes it do nothing, while a load reports E_POINTER for it.
TEST_F(InitCmdPersistenceTest, NullArgumentsWriteAndReadNothing) {
    HostComPtr<HostProjectItem> slave = AddSlave();
    SaveInitCmds(nullptr, static_cast<IovProjectItem*>(slave.Get()));
    // Not even a count is written. That differs from saving an empty collection, which writes the
    // count 0 and so clears the list on the next load.
    EXPECT_EQ(0u, slave->Bag()->Count());
    ASSERT_EQ(0, collection_.SetInitCommands(kSaved));
    // There is no result to check; the test only has to get past this call.
    SaveInitCmds(&collection_, nullptr);

    // A proper save, so that the load without a collection has a filled bag to read and is refused
    // for its argument alone.
    SaveInitCmds(&collection_, static_cast<IovProjectItem*>(slave.Get()));
    EXPECT_EQ(E_POINTER, LoadInitCmds(nullptr, &collection_));
    EXPECT_EQ(E_POINTER, LoadInitCmds(slave->Bag(), nullptr));
    // Still the list set above: neither the saves nor the refused loads changed it.
    EXPECT_EQ(Describe(kSaved), CommandsOf(collection_));
}

// Whichever heap request fails, the load answers that memory ran out and keeps the former list.
TEST_F(InitCmdPersistenceTest, ALoadThatRunsOutOfMemoryKeepsTheFormerList) {
    HostComPtr<HostProjectItem> slave = AddSlave();
    // Texts this long cannot stay inside a string object's own buffer, so each copy needs the heap
    // and gives the loop more requests to refuse.
    const std::vector<InitCmd> longTexts = {
        Command(2, 4, 0x1C12, 0, L"a data text longer than any short-string buffer", L"and a comment as long", true),
        Command(4, 8, 0x8000, 7, L"a second data text longer than any short buffer", L"a second long comment", false)};
    ASSERT_EQ(0, collection_.SetInitCommands(longTexts));
    SaveInitCmds(&collection_, static_cast<IovProjectItem*>(slave.Get()));
    // Set once, before the loop. Each refused round must keep the list for the next round as well,
    // so a single loss would show at once.
    ASSERT_EQ(0, collection_.SetInitCommands(kFormer));

    qx::test::HeapRefusals refusals;
    qx::test::RefusalLoop loop(refusals);
    while (loop.NextRound()) {
        const HRESULT result = loop.Run([&] { return LoadInitCmds(slave->Bag(), &collection_); });
        if (loop.Refused()) {
            // Two codes are accepted for running out of memory: the general COM one and the one of
            // the logic layer. Which of them comes back may depend on the request that failed.
            EXPECT_TRUE(result == E_OUTOFMEMORY ||
                        result == static_cast<HRESULT>(qx::ecat::configurator::logic::LogicOutOfMemory))
                << loop << ": " << std::hex << result;
            EXPECT_EQ(Describe(kFormer), CommandsOf(collection_)) << loop;
        } else {
            // A round without a refusal has to load both commands, which shows that the failed
            // attempts before it left the bag readable.
            EXPECT_EQ(S_OK, result);
            EXPECT_EQ(Describe(longTexts), CommandsOf(collection_));
        }
    }
    // Without at least one refused round the checks for the failing case would never have run, and
    // the test would pass without having shown anything.
    EXPECT_LT(0u, loop.RefusedRounds());
}

} // namespace
} // namespace provider_test
