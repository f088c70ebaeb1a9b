// The pages' checks of names, position addresses, slots and adapters, over logic items built
// from the model's invented profiles.

#include "HostHandles.h"
#include "SlaveProfiles.h"

#include "model/CModuleLogicItem.h"
#include "model/LiveLogicItems.h"
#include "provider/ExportedFunctions.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace provider_test {
namespace {

namespace logic = qx::ecat::configurator::logic;

// Drives the exports that take a logic item as a 32-bit value, mostly with tables of one item, one
// input and the expected answer. Items come from a tree with a master and its target, made anew
// for each test, or stand alone without a parent to show which rules need siblings. Null, deleted
// and wrong-kind items are refused in two ways: the position and slot checks just answer 0, while
// the slot list and the adapter check return kBadItem.
constexpr std::int32_t kBadItem = static_cast<std::int32_t>(0x80054402);

// A station of eight slots of the model's profiles.
constexpr std::uint32_t kStation8 = 0x3001;
constexpr std::uint32_t kDigitalInputs = 0x301;

std::int32_t Ptr(const logic::CCommonLogicItem* item) {
    return logic::ToLogicItemPtr(item);
}

// A value that named a slave once.
std::int32_t DeletedSlave(SlaveTree& tree) {
    auto* gone = tree.AddSlave(kCoupler, 90);
    // The value has to be taken while the slave is still in the tree; after the removal the
    // pointer is not used again. Position 90 stays clear of the addresses the tests ask about.
    const std::int32_t value = Ptr(gone);
    tree.master->RemoveChild(gone);
    return value;
}

class ExportChecksTest : public ExportTest {
protected:
    // tree_ is a member and so already built when this runs; the slaves and modules are added
    // later, in the test bodies, with the model's profiles in use.
    void SetUp() override {
        ExportTest::SetUp();
        UseModelProfiles();
    }

    // Modules join the slave in the order of the calls, which the slot list test relies on. A
    // failed creation is reported but does not stop the test, so null can be returned.
    logic::CModuleLogicItem* AddModule(logic::CSlaveLogicItem* slave, std::uint16_t slot) {
        logic::CModuleLogicItem* module = slave->CreateModuleForSlot({0, kHarnwick, kDigitalInputs, 1, 0}, slot);
        EXPECT_NE(nullptr, module);
        return module;
    }

    SlaveTree tree_;
};

TEST_F(ExportChecksTest, CheckNameConflictAnswersTheNameRules) {
    logic::CSlaveLogicItem* slave = tree_.AddSlave(kCoupler, 1, L"Coupler");
    tree_.AddSlave(kTerminal, 2, L"Terminal");
    // Has no parent and so no siblings: its row shows that an empty name is refused by itself, not
    // by comparison.
    logic::CSlaveLogicItem alone(HarnwickIdentity(kCoupler), nullptr, L"Alone");
    const std::string longest(200, 'n');
    // 201 bytes, one over the limit, and ending in a dot. The expected -4 instead of -3 fixes the
    // order of the two checks.
    const std::string tooLong = longest + ".";
    const struct {
        const char* what;
        const logic::CCommonLogicItem* item;
        const char* name;
        std::int32_t code;
    } cases[] = {
        {"a free name", slave, "Drive", 0},
        {"its own name", slave, "Coupler", 0},
        {"a sibling's name in other case", slave, "TERMINAL", -2},
        {"empty", slave, "", -1},
        {"empty, without siblings", &alone, "", -1},
        {"a null name is empty", slave, nullptr, -1},
        {"a forbidden character", slave, "Coupler:1", -3},
        {"200 bytes", slave, longest.c_str(), 0},
        {"too long comes before a forbidden character", slave, tooLong.c_str(), -4},
        {"a master's sibling rule", tree_.master, "Line Master", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.code, CheckNameConflict(Ptr(c.item), c.name)) << c.what;
    }
}

TEST_F(ExportChecksTest, CheckNameConflictMeasuresTheNameInUtf8) {
    // The name is handed over in the ANSI code page but measured in UTF-8: 100 letters make 200
    // bytes and pass, and one more byte makes 201 and answers -4. In a single-byte code page the
    // longer name has only 101 bytes, so counting the bytes as handed over would let it through.
    logic::CSlaveLogicItem* slave = tree_.AddSlave(kCoupler, 1);
    // 100 letters of two UTF-8 bytes each, then one more byte.
    const std::string twoByteLetters = Ansi(std::wstring(100, L'\u00E9'));
    EXPECT_EQ(0, CheckNameConflict(Ptr(slave), twoByteLetters.c_str()));
    EXPECT_EQ(-4, CheckNameConflict(Ptr(slave), (twoByteLetters + "x").c_str()));
}

TEST_F(ExportChecksTest, PositionAddressesThatASlaveMayTake) {
    logic::CSlaveLogicItem* slave = tree_.AddSlave(kCoupler, 1);
    tree_.AddSlave(kTerminal, 2);
    // Without a master there are no siblings to compare with, so just the slave's own address, 5,
    // is available; 6 is refused though nobody holds it.
    logic::CSlaveLogicItem alone(HarnwickIdentity(kCoupler, 5), nullptr, L"");
    // Items are stored as values so that null and deleted ones fit beside live ones. The deleted
    // slave is made and removed while the table is built, before any row is checked.
    const struct {
        const char* what;
        std::int32_t item;
        std::uint16_t position;
        std::uint8_t available;
    } cases[] = {
        {"its own, in use by itself", Ptr(slave), 1, 1},
        {"a free one", Ptr(slave), 3, 1},
        {"a sibling's", Ptr(slave), 2, 0},
        {"its own without a master", Ptr(&alone), 5, 1},
        {"another without a master", Ptr(&alone), 6, 0},
        {"a master is no slave", Ptr(tree_.master), 3, 0},
        {"a deleted slave", DeletedSlave(tree_), 3, 0},
        {"null", 0, 3, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.available, IsPositionAvailable(c.item, c.position)) << c.what;
    }
}

TEST_F(ExportChecksTest, SlotsThatAModuleMayTake) {
    logic::CSlaveLogicItem* station = tree_.AddSlave(kStation8, 1);
    // Slots 1 and 3 are filled and 2 is left free between them, which gives the own, free and
    // taken rows for the same module.
    logic::CModuleLogicItem* first = AddModule(station, 1);
    AddModule(station, 3);
    // The module counterpart of a slave without a master: it may keep slot 4 and take no other.
    logic::CModuleLogicItem alone({0, kHarnwick, kDigitalInputs, 1, 0}, L"", 4, nullptr);
    const struct {
        const char* what;
        std::int32_t item;
        std::uint16_t slot;
        std::uint8_t available;
    } cases[] = {
        {"its own", Ptr(first), 1, 1},
        {"a free one", Ptr(first), 2, 1},
        {"a sibling's", Ptr(first), 3, 0},
        {"its own without a slave", Ptr(&alone), 4, 1},
        {"another without a slave", Ptr(&alone), 5, 0},
        {"a slave is no module", Ptr(station), 2, 0},
        {"null", 0, 2, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.available, IsSlotAvailable(c.item, c.slot)) << c.what;
    }
}

TEST_F(ExportChecksTest, GetUsedSlotNumListsTheSlotsInTheOrderOfTheModules) {
    logic::CSlaveLogicItem* station = tree_.AddSlave(kStation8, 1);
    logic::CSlaveLogicItem* coupler = tree_.AddSlave(kCoupler, 2);
    // 5, 2, 8 is neither rising nor falling, so a list sorted either way would fail the
    // comparison.
    AddModule(station, 5);
    AddModule(station, 2);
    AddModule(station, 8);
    HostHandles handles;

    HostHandle slots = nullptr;
    EXPECT_EQ(0, GetUsedSlotNum(Ptr(station), &slots));
    // The place was null, so the export made this array; it is adopted before the check can end
    // the test.
    ASSERT_NE(nullptr, handles.Adopt(slots));
    EXPECT_EQ((std::vector<std::int32_t>{5, 2, 8}), HostHandles::Elements<std::int32_t>(slots));

    // A slave without modules: the page's array sized in place to no entries.
    const HostHandle held = slots;
    // The place still holds the array of three, so the call has to shrink it: same handle, count
    // 0. A slave without modules is a success, not a bad item.
    EXPECT_EQ(0, GetUsedSlotNum(Ptr(coupler), &slots));
    EXPECT_EQ(held, slots);
    EXPECT_EQ(0, HostHandles::Count(slots));

    for (const std::int32_t item : {0, Ptr(tree_.master), DeletedSlave(tree_)}) {
        // A new null place for each item, so an array made before the item is refused would show.
        HostHandle untouched = nullptr;
        EXPECT_EQ(kBadItem, GetUsedSlotNum(item, &untouched));
        EXPECT_EQ(nullptr, untouched);
    }
    EXPECT_EQ(E_POINTER, GetUsedSlotNum(Ptr(station), nullptr));
}

TEST_F(ExportChecksTest, AdapterIndicesThatAMasterMayTake) {
    // The tree's master holds index 0 and this one holds 3, so each can be asked about the other's
    // adapter.
    auto* second = new logic::CMasterLogicItem(3, &tree_.target, L"Second");
    // Without a target there are no other masters to ask: its own index 7 is still usable, but a
    // different one answers kBadItem instead of a plain no.
    logic::CMasterLogicItem alone(7, nullptr, L"Alone");
    const struct {
        const char* what;
        std::int32_t item;
        std::uint32_t index;
        std::int32_t result;
        std::uint8_t usable;
    } cases[] = {
        {"its own", Ptr(tree_.master), 0, 0, 1},
        {"a free one", Ptr(tree_.master), 1, 0, 1},
        {"another master's", Ptr(tree_.master), 3, 0, 0},
        {"the other way round", Ptr(second), 0, 0, 0},
        {"the offline adapter, free", Ptr(second), 256, 0, 1},
        {"its own without a target", Ptr(&alone), 7, 0, 1},
        {"another without a target", Ptr(&alone), 1, kBadItem, 0},
        {"a slave is no master", Ptr(tree_.AddSlave(kCoupler, 1)), 1, kBadItem, 0},
        {"null", 0, 1, kBadItem, 0},
    };
    for (const auto& c : cases) {
        // 0xAA is neither answer, so the rows that expect kBadItem also prove that the flag is
        // written as 0 on failure.
        std::uint8_t usable = 0xAA;
        EXPECT_EQ(c.result, CanUseAdapter(c.item, c.index, &usable)) << c.what;
        EXPECT_EQ(c.usable, usable) << c.what;
    }
    EXPECT_EQ(E_POINTER, CanUseAdapter(Ptr(tree_.master), 1, nullptr));
}

} // namespace
} // namespace provider_test
