/*
 * Takes a collection of init commands through its list, XML and checksum forms. Commands enter by
 * SetInitCommands or LoadInitCommands and leave by GetInitCommands or SaveInitCommands, and the
 * list checks compare them as the one-line texts of Describe. Both ways in replace the whole list,
 * and a failure on the way leaves the former list in place. The memory test refuses text
 * allocations to show the same for copies that break off.
 */
#include "model/CSDOCollectionLogicItem.h"
#include "model/InitCommandXml.h"
#include "model/LogicResult.h"
#include "qx/kfe/Exception.h"
#include "support/InitCmdBuilder.h"
#include "support/RefusalLoop.h"
#include "support/TaskMemCheckedTest.h"
#include "InitCmdText.h"
#include "TestLogicItem.h"
#include "TestXml.h"
#include "xmldom/CDoc.h"
#include "xmldom/CElement.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace qx::ecat::configurator::logic;
using namespace qx::test::model;
using qx::test::Command;
using qx::px::xml::CDoc;
using qx::px::xml::CDocPtr;
using qx::px::xml::CElement;

namespace {

// A failed read is recorded but does not end the test; the lines are then made from whatever the
// call left in the vector.
std::vector<std::wstring> CommandsOf(const CSDOCollectionLogicItem& collection) {
    std::vector<InitCmd> commands;
    EXPECT_EQ(0, collection.GetInitCommands(commands));
    return Describe(commands);
}

// An owner of the tests' own class, with its collection: an owner that is neither slave nor
// module has no device profile, so the collection starts empty.
struct Owner {
    TestLogicItem item{nullptr, L"Owner"};
    // Not owned: the item holds the collection, so this pointer is good only as long as the item
    // keeps it.
    CSDOCollectionLogicItem* collection = nullptr;

    Owner() {
        // The plain pointer is taken before the move, because created is null afterwards. The
        // collection learns its owner in its constructor, and handing it over to that owner is a
        // separate step.
        auto created = std::make_unique<CSDOCollectionLogicItem>(&item);
        collection = created.get();
        item.AddCollection(std::move(created));
    }
};

// The elements belong to the document, so it must outlive their use. A document parsed inside the
// argument of a LoadInitCommands call lives until that whole statement ends, which is long enough.
// A document without a root gives an empty list.
std::vector<CElement*> ItemsBelowRoot(const CDocPtr& document) {
    CElement* root = nullptr;
    EXPECT_EQ(0, document->GetRootElement(root));
    std::vector<CElement*> items;
    if (root != nullptr) {
        root->GetElementsByPath(WString(L"Item"), items);
    }
    return items;
}

} // namespace

TEST(InitCommands, TransitionCodesGiveTheirStates) {
    struct Case {
        std::uint32_t code;
        bool known;
        std::uint32_t source;
        std::uint32_t destination;
    };
    const std::vector<Case> cases = {{1, true, 2, 4}, {2, true, 4, 8}, {3, true, 4, 2}, {4, true, 8, 2},
                                     {5, true, 8, 4}, {0, false, 7, 7}, {6, false, 7, 7}, {0xFFFFFFFF, false, 7, 7}};
    for (const Case& test : cases) {
        // No row uses 7 as a state, so an unknown code such as 0 or 6 that wrote to either output
        // would show.
        std::uint32_t source = 7;
        std::uint32_t destination = 7;
        EXPECT_EQ(test.known, StatesOfTransition(test.code, source, destination)) << test.code;
        EXPECT_EQ(test.source, source) << test.code;
        EXPECT_EQ(test.destination, destination) << test.code;
    }
}

TEST(InitCommands, ACollectionIsAnUnplacedCollectionOfItsOwner) {
    Owner owner;
    // The link goes one way: the collection names its owner as parent, but the owner does not
    // count it among its children.
    EXPECT_EQ(&owner.item, owner.collection->GetParent());
    EXPECT_EQ(0u, owner.item.GetChildCount());
    EXPECT_TRUE(owner.collection->GetTypeName().IsEmpty());
    EXPECT_EQ(LogicNotAvailable, owner.collection->GetStatus());
    EXPECT_TRUE(CommandsOf(*owner.collection).empty());
}

TEST(InitCommands, SetReplacesTheWholeListAndGetCopiesIt) {
    Owner owner;
    // Describe prints numbers in decimal, so 0x1C12 appears below as 7186 and 0x8000 as 32768.
    ASSERT_EQ(0, owner.collection->SetInitCommands({Command(2, 4, 0x1C12, 0, L"00", L"clear", false),
                                                    Command(4, 8, 0x8000, 3, L"0100", L"", true)}));
    EXPECT_EQ((std::vector<std::wstring>{L"2>4 7186:0 [00] [clear] -", L"4>8 32768:3 [0100] [] slot"}),
              CommandsOf(*owner.collection));

    // The output starts with a stale command. Only the new one is left after the call, so
    // GetInitCommands replaces the caller's list and does not append to it.
    std::vector<InitCmd> out = {Command(1, 1, 1, 1, L"stale", L"stale", true)};
    ASSERT_EQ(0, owner.collection->SetInitCommands({Command(8, 2, 1, 2, L"ff", L"only", false)}));
    ASSERT_EQ(0, owner.collection->GetInitCommands(out));
    EXPECT_EQ((std::vector<std::wstring>{L"8>2 1:2 [ff] [only] -"}), Describe(out));

    ASSERT_EQ(0, owner.collection->SetInitCommands({}));
    EXPECT_TRUE(CommandsOf(*owner.collection).empty());
}

using InitCommandMemoryTest = qx::test::TaskMemCheckedTest;

TEST_F(InitCommandMemoryTest, ACopyThatRunsOutOfMemoryChangesNothing) {
    Owner owner;
    const std::vector<InitCmd> first = {Command(2, 4, 1, 1, L"first", L"kept", false)};
    ASSERT_EQ(0, owner.collection->SetInitCommands(first));
    const std::vector<InitCmd> second = {Command(4, 8, 2, 2, L"second", L"refused", true),
                                         Command(8, 4, 3, 3, L"third", L"refused", true)};
    std::vector<InitCmd> out = {Command(0, 0, 9, 9, L"out", L"untouched", false)};

    // The stored list has one command with two texts, data and comment, hence two requests to
    // refuse. After either refusal the caller's list must still hold its own command, so a
    // half-made copy never reaches it.
    EXPECT_EQ(2u, qx::test::ExpectEveryRefusalAnswers(
                      qx::test::TaskAllocatorRefusals(*spy_, qx::test::Refuse::TheFirstOnly), LogicOutOfMemory,
                      [&] { return owner.collection->GetInitCommands(out); },
                      [&](const auto& loop) {
                          EXPECT_EQ((std::vector<std::wstring>{L"0>0 9:9 [out] [untouched] -"}), Describe(out))
                              << loop;
                      }));
    // Each command copies two texts: every one of those requests can fail the copy.
    EXPECT_EQ(4u, qx::test::ExpectEveryRefusalAnswers(
                      qx::test::TaskAllocatorRefusals(*spy_, qx::test::Refuse::TheFirstOnly), LogicOutOfMemory,
                      [&] { return owner.collection->SetInitCommands(second); },
                      [&](const auto& loop) {
                          // Reading the list back copies its texts too, so the allocator must be
                          // granting requests again by the time this check runs.
                          EXPECT_EQ((std::vector<std::wstring>{L"2>4 1:1 [first] [kept] -"}),
                                    CommandsOf(*owner.collection))
                              << loop;
                      }));
}

TEST(InitCommands, TheXmlFormIsOneItemPerCommandWithSevenPropertiesInOrder) {
    Owner owner;
    // Empty data must still give its property, and the less-than sign in the comment must come out
    // escaped.
    ASSERT_EQ(0, owner.collection->SetInitCommands({Command(2, 4, 0x1C12, 0, L"", L"a < b", true)}));
    CElement element(L"Item");
    SaveInitCommands(owner.collection, element);
    // A null collection adds nothing: the expected text holds the one item of the call before.
    SaveInitCommands(nullptr, element);

    WString text;
    element.ToString(text);
    EXPECT_EQ(L"<Item>\n"
              L"<Item Name=\"ECAT.Slave.InitCmd\" Type=\"ECATInitCmd\">\n"
              L"<Property Name=\"ECAT.Slave.InitCmd.SourceState\">\n2</Property>\n"
              L"<Property Name=\"ECAT.Slave.InitCmd.DestinationState\">\n4</Property>\n"
              L"<Property Name=\"ECAT.Slave.InitCmd.ObjectIndex\">\n7186</Property>\n"
              L"<Property Name=\"ECAT.Slave.InitCmd.ObjectSubIndex\">\n0</Property>\n"
              L"<Property Name=\"ECAT.Slave.InitCmd.Data\">\n</Property>\n"
              L"<Property Name=\"ECAT.Slave.InitCmd.Comment\">\na &lt; b</Property>\n"
              L"<Property Name=\"ECAT.Slave.InitCmd.DependOnSlot\">\nTrue</Property>\n"
              L"</Item>\n"
              L"</Item>\n",
              Exact(text));
}

TEST(InitCommands, CommandsComeBackFromTheSavedText) {
    Owner owner;
    // These values are the ones a text form could spoil: empty data, ampersands, inner spaces and
    // the largest sub-index, 255.
    const std::vector<InitCmd> commands = {Command(2, 4, 0x1C12, 0, L"", L"empty data", false),
                                           Command(8, 4, 0xF030, 255, L"00 11 & 22", L"Status & Control", true)};
    ASSERT_EQ(0, owner.collection->SetInitCommands(commands));
    auto document = boost::make_shared<CDoc>();
    auto root = std::make_unique<CElement>(L"Item");
    SaveInitCommands(owner.collection, *root);
    ASSERT_EQ(0, document->AppendChild(root.get()));
    // The document owns the root once AppendChild has succeeded, and keeping it here as well would
    // delete it twice. If the call fails, the assertion leaves the test first and the unique_ptr
    // still frees the element.
    root.release();
    const CDocPtr parsed = SavedAndParsed(document);

    // A second owner does the reading, so the commands it ends up with can only come from the
    // saved text.
    Owner reader;
    LoadInitCommands(ItemsBelowRoot(parsed), reader.collection);
    EXPECT_EQ(Describe(commands), CommandsOf(*reader.collection));
}

TEST(InitCommands, LoadingMatchesNamesInAnyCaseAndPassesOverEverythingElse) {
    // The Type decides what is an init command: the Fmmu item is passed over although it has a
    // Data property, while the next item counts without any Name.
    const std::string text =
        "<Item Name=\"Slave\" Type=\"ECATSlave\">"
        "<Item Name=\"Fmmu\" Type=\"ECATFMMU\"><Property Name=\"ECAT.Slave.InitCmd.Data\">no</Property></Item>"
        "<Item Type=\"ecatinitcmd\">"
        "<Property Name=\"ecat.slave.initcmd.data\">lower</Property>"
        "<Property Name=\"ECAT.SLAVE.INITCMD.SOURCESTATE\">4</Property>"
        "<Property Name=\"ECAT.Slave.InitCmd.DestinationState\">8</Property>"
        "<Property Name=\"ECAT.Slave.InitCmd.ObjectIndex\">  6144x</Property>"
        "<Property Name=\"ECAT.Slave.InitCmd.ObjectSubIndex\">255</Property>"
        "<Property Name=\"ECAT.Slave.InitCmd.DependOnSlot\">true</Property>"
        "<Property Name=\"ECAT.Slave.InitCmd.Unknown\">ignored</Property>"
        "<Property>no name</Property>"
        "</Item>"
        "<Item Name=\"ECAT.Slave.InitCmd\" Type=\"ECATInitCmd\"/>"
        "</Item>";
    Owner owner;
    ASSERT_EQ(0, owner.collection->SetInitCommands({Command(2, 4, 1, 1, L"replaced", L"", false)}));
    LoadInitCommands(ItemsBelowRoot(Parse(text)), owner.collection);
    // The index text "  6144x" gives 6144: leading spaces are skipped and reading stops at the x.
    // The item without properties still becomes a command, with zeros, empty texts and the flag
    // off. The command set beforehand is gone.
    EXPECT_EQ((std::vector<std::wstring>{L"4>8 6144:255 [lower] [] slot", L"0>0 0:0 [] [] -"}),
              CommandsOf(*owner.collection));
}

TEST(InitCommands, AListWithoutInitCommandItemsEmptiesTheCollection) {
    Owner owner;
    ASSERT_EQ(0, owner.collection->SetInitCommands({Command(2, 4, 1, 1, L"gone", L"", false)}));
    LoadInitCommands(ItemsBelowRoot(Parse("<Item Name=\"Slave\" Type=\"ECATSlave\"/>")), owner.collection);
    EXPECT_TRUE(CommandsOf(*owner.collection).empty());

    // A null collection is accepted; the test asks no more than that the call returns.
    LoadInitCommands({}, nullptr);
}

TEST(InitCommands, BadNumbersAndFlagsThrowAndLeaveTheListAsItWas) {
    // The flag is a word, so 1 is refused. Each number is one past the largest its field takes:
    // 65535 for the index, 255 for the sub-index and 4294967295 for the state.
    const std::vector<std::string> bad = {
        "<Property Name=\"ECAT.Slave.InitCmd.DependOnSlot\">1</Property>",
        "<Property Name=\"ECAT.Slave.InitCmd.ObjectIndex\">65536</Property>",
        "<Property Name=\"ECAT.Slave.InitCmd.ObjectSubIndex\">256</Property>",
        "<Property Name=\"ECAT.Slave.InitCmd.SourceState\">4294967296</Property>",
    };
    for (const std::string& property : bad) {
        // A new owner for each property keeps one case from hiding the outcome of another.
        Owner owner;
        ASSERT_EQ(0, owner.collection->SetInitCommands({Command(2, 4, 1, 1, L"kept", L"", false)}));
        const CDocPtr document = Parse("<Item><Item Type=\"ECATInitCmd\">" + property + "</Item></Item>");
        EXPECT_THROW(LoadInitCommands(ItemsBelowRoot(document), owner.collection),
                     qx::kfe::exception::UnableToConvert)
            << property;
        EXPECT_EQ((std::vector<std::wstring>{L"2>4 1:1 [kept] [] -"}), CommandsOf(*owner.collection));
    }
}

TEST(InitCommands, TheChecksumFoldsOneTextPerCommand) {
    Owner owner;
    ChecksumState empty = 0;
    EXPECT_EQ(0, owner.collection->AddToChecksum(empty));
    EXPECT_EQ(0u, empty);

    ASSERT_EQ(0, owner.collection->SetInitCommands({Command(2, 4, 7186, 0, L"00", L"c", true),
                                                    Command(8, 4, 1, 2, L"", L"", false)}));
    // Source, destination, index and sub-index in decimal, then data, comment and the flag.
    ChecksumState expected = 0;
    // The parts run together without separators: 2, 4, 7186, 0, 00, c and True give
    // 247186000cTrue. The second command has neither data nor comment, so its flag follows the
    // sub-index directly. Both folds share one state, which makes the order of the commands count.
    ASSERT_EQ(0, AddTextToChecksum(L"247186000cTrue", expected));
    ASSERT_EQ(0, AddTextToChecksum(L"8412False", expected));
    ChecksumState state = 0;
    EXPECT_EQ(0, owner.collection->AddToChecksum(state));
    EXPECT_EQ(expected, state);
}
