/*
 * Checks which PDOs a device's collection holds, which sync manager each is assigned to and how
 * selections change that. A test builds a slave or module from its profile, acts on the collection
 * or on one PDO, and compares a snapshot of index, sync manager and change mark for the whole
 * collection. SelectPDOs, ApplySelection and RebuildPDOs are three ways to change the assignment,
 * and they differ in what they keep: the marks, the PDO objects or their order. The remaining
 * tests cover IO numbering, stored keys, the XML form and the checksum.
 */
#include "model/CIOLogicItem.h"
#include "model/CPDOCollectionLogicItem.h"
#include "model/CPDOLogicItem.h"
#include "model/ItemElement.h"
#include "model/LogicResult.h"
#include "ModelProfiles.h"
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
using qx::px::xml::CDoc;
using qx::px::xml::CDocPtr;
using qx::px::xml::CElement;

namespace {

// One row of the expected tables. Sync manager 255 means not assigned. The mark is 0 for
// unchanged, 1 for newly assigned and 2 for newly unassigned.
struct PdoState {
    std::uint16_t index;
    std::uint8_t syncManager;
    std::uint32_t mark;
    bool operator==(const PdoState&) const = default;
};

// Lets a failed comparison print readable rows. The index is in hex as in the tables, the stream
// goes back to decimal for the rest, and the cast keeps the 8-bit sync manager from being printed
// as a character.
std::ostream& operator<<(std::ostream& out, const PdoState& state) {
    return out << std::hex << state.index << std::dec << " sm " << int(state.syncManager) << " mark " << state.mark;
}

class PDOCollection : public ModelProfileTest {
protected:
    void SetUp() override {
        ModelProfileTest::SetUp();
        master_ = new CMasterLogicItem(0, &target_, L"");
    }

    CSlaveLogicItem* Slave(std::uint32_t productCode, std::uint16_t position = 0) {
        auto* const slave = new CSlaveLogicItem(DeviceIdentity(productCode, kRevision1, position), master_, L"");
        EXPECT_EQ(LogicOk, slave->GetStatus());
        // The new slave has to be the master's first child, so tests that build several slaves in
        // a loop empty the master before each one.
        EXPECT_EQ(0, master_->IndexOfChild(slave));
        return slave;
    }

    static CPDOCollectionLogicItem& PDOs(const CDeviceLogicItem& device) {
        CPDOCollectionLogicItem* const pdos = device.GetPDOCollection();
        EXPECT_NE(nullptr, pdos);
        return *pdos;
    }

    // Takes a snapshot of values in collection order. It stays valid after the PDOs change or are
    // rebuilt, and comparing two of them also checks the order.
    static std::vector<PdoState> States(const CPDOCollectionLogicItem& pdos) {
        std::vector<PdoState> states;
        for (std::uint32_t index = 0; index < pdos.GetChildCount(); ++index) {
            const CPDOLogicItem* const pdo = pdos.GetPDOAt(index);
            states.push_back({pdo->GetPDOIndex(), pdo->GetSyncManagerIndex(), pdo->GetChangeMark()});
        }
        return states;
    }

    // Searches by object index, because a position changes when a direction is rebuilt. An unknown
    // index records a test failure and gives null.
    static CPDOLogicItem* ByIndex(const CPDOCollectionLogicItem& pdos, std::uint16_t pdoIndex) {
        for (std::uint32_t index = 0; index < pdos.GetChildCount(); ++index) {
            if (pdos.GetPDOAt(index)->GetPDOIndex() == pdoIndex) {
                return pdos.GetPDOAt(index);
            }
        }
        ADD_FAILURE() << "no PDO " << pdoIndex;
        return nullptr;
    }

    // The index is the entry's position in its PDO, counted from 0, not its sub-index. A child of
    // another type gives null.
    static CIOLogicItem* Entry(const CPDOLogicItem& pdo, std::uint32_t index) {
        return dynamic_cast<CIOLogicItem*>(pdo.GetChildAt(index));
    }

    CTargetLogicItem target_{"localhost"};
    CMasterLogicItem* master_ = nullptr;
};

} // namespace

TEST_F(PDOCollection, TxPDOsComeBeforeRxPDOsWithTheirEntriesAndDefaultSyncManagers) {
    CSlaveLogicItem* const slave = Slave(kDigitalIO);
    const CPDOCollectionLogicItem& pdos = PDOs(*slave);

    // 0x1A03 is overwritten by modules and not built.
    const std::vector<PdoState> expected = {
        {0x1A00, 3, 0}, {0x1A01, 255, 0}, {0x1A02, 3, 0}, {0x1600, 2, 0}, {0x1601, 255, 0}};
    EXPECT_EQ(expected, States(pdos));
    // The collection is reached through GetPDOCollection and does not count as a child of the
    // slave, which also explains its empty type name and a path equal to the slave's.
    EXPECT_EQ(0u, slave->GetChildCount());
    EXPECT_EQ(L"", Exact(pdos.GetTypeName()));
    EXPECT_EQ(Exact(slave->GetPath()), Exact(pdos.GetPath()));

    const CPDOLogicItem& status = *pdos.GetPDOAt(0);
    EXPECT_EQ(L"Status & Control", Exact(status.GetName()));
    EXPECT_TRUE(status.IsTxPDO());
    // Two separate properties: 0x1A00 is fixed but may be taken off its sync manager, while the
    // mandatory 0x1600 below has a fixed assignment.
    EXPECT_TRUE(status.IsFixed());
    EXPECT_FALSE(status.IsAssignmentFixed());
    EXPECT_EQ(3u, status.GetEntryCount());
    EXPECT_EQ(TxPDOList, status.GetListKind());
    ASSERT_EQ(3u, status.GetChildCount());
    const std::wstring names[] = {L"Input <1> & more", L"Input 2", L"Counter"};
    for (std::uint32_t number = 0; number < 3; ++number) {
        const CIOLogicItem* const entry = Entry(status, number);
        ASSERT_NE(nullptr, entry);
        EXPECT_EQ(names[number], Exact(entry->GetName()));
        EXPECT_EQ(number, entry->GetEntryNumber());
        EXPECT_EQ(0x6000, entry->GetObjectIndex());
        // Sub-indexes start at 1 and entry numbers at 0, so the two differ by one here.
        EXPECT_EQ(number + 1, entry->GetSubIndex());
    }
    EXPECT_EQ(32u, Entry(status, 2)->GetBitLength());
    EXPECT_EQ(L"REAL", Exact(Entry(status, 2)->GetDataTypeName()));

    const CPDOLogicItem& outputs = *pdos.GetPDOAt(3);
    EXPECT_EQ(L"Outputs", Exact(outputs.GetName()));
    EXPECT_FALSE(outputs.IsTxPDO());
    EXPECT_TRUE(outputs.IsAssignmentFixed());
    EXPECT_EQ(RxPDOList, outputs.GetListKind());
    EXPECT_EQ(2u, outputs.GetChildCount());
    EXPECT_EQ(L"ECATPDO", Exact(outputs.GetTypeName()));
    EXPECT_EQ(L"ECATIO", Exact(Entry(outputs, 0)->GetTypeName()));
}

TEST_F(PDOCollection, TheSelectionTextListsEveryAssignedPDOWithAColonAfterEach) {
    CPDOCollectionLogicItem& pdos = PDOs(*Slave(kDigitalIO));
    // In decimal, 6656 is 0x1A00, 6658 is 0x1A02 and 5632 is 0x1600. The order is that of the
    // collection, and the last number has its colon too.
    EXPECT_EQ(L"6656:6658:5632:", Exact(pdos.GetSelectedPDOIndexText()));

    pdos.SelectPDOs(L"");
    // The mandatory RxPDO keeps its assignment.
    EXPECT_EQ(L"5632:", Exact(pdos.GetSelectedPDOIndexText()));
}

// SelectPDOs first takes every PDO off that can be taken off, then selects the listed ones one by
// one. A PDO that was assigned before and is listed once therefore ends with mark 1, not 0: the
// mark tells what the last step did, not how the result differs from the start.
TEST_F(PDOCollection, SelectPDOsReplacesTheSelectionAndMarksWhatChanged) {
    const struct {
        const wchar_t* text;
        std::vector<PdoState> expected;
        const wchar_t* selection;
    } cases[] = {
        // Text after the last colon is ignored.
        {L"6656:6657",
         {{0x1A00, 3, 1}, {0x1A01, 255, 0}, {0x1A02, 255, 2}, {0x1600, 2, 0}, {0x1601, 255, 0}},
         L"6656:5632:"},
        {L"6656:6657:",
         {{0x1A00, 3, 1}, {0x1A01, 3, 1}, {0x1A02, 255, 2}, {0x1600, 2, 0}, {0x1601, 255, 0}},
         L"6656:6657:5632:"},
        {L":", {{0x1A00, 255, 2}, {0x1A01, 255, 0}, {0x1A02, 255, 2}, {0x1600, 2, 0}, {0x1601, 255, 0}}, L"5632:"},
        {L"", {{0x1A00, 255, 2}, {0x1A01, 255, 0}, {0x1A02, 255, 2}, {0x1600, 2, 0}, {0x1601, 255, 0}}, L"5632:"},
        // Listed twice: the second selection finds it assigned.
        {L"6656:6656:",
         {{0x1A00, 3, 0}, {0x1A01, 255, 0}, {0x1A02, 255, 2}, {0x1600, 2, 0}, {0x1601, 255, 0}},
         L"6656:5632:"},
        // A part that names no PDO is passed over; RxPDOs take the outputs sync manager.
        {L"9999:5633:6658:",
         {{0x1A00, 255, 2}, {0x1A01, 255, 0}, {0x1A02, 3, 1}, {0x1600, 2, 0}, {0x1601, 2, 1}},
         L"6658:5632:5633:"},
    };
    for (const auto& entry : cases) {
        // Each case needs a slave in its profile state, and the helper expects the new slave at
        // index 0.
        master_->DeleteAllChildren();
        CPDOCollectionLogicItem& pdos = PDOs(*Slave(kDigitalIO));
        EXPECT_EQ(LogicOk, pdos.SelectPDOs(entry.text));
        EXPECT_EQ(entry.expected, States(pdos)) << entry.text;
        EXPECT_EQ(entry.selection, Exact(pdos.GetSelectedPDOIndexText())) << entry.text;
        // The given text is kept as it was, including parts that had no effect.
        // GetSelectedPDOIndexText is worked out from the PDOs instead, so the two can differ.
        EXPECT_EQ(entry.text, Exact(pdos.GetSelectionText()));
    }
}

TEST_F(PDOCollection, SelectOnAMandatoryPDOIsRefusedAndChangesNothing) {
    CPDOLogicItem* const outputs = ByIndex(PDOs(*Slave(kDigitalIO)), 0x1600);
    // A mark that differs from the default shows that the refusal comes before anything is
    // written: a Select that went on would have changed it.
    outputs->SetChangeMark(PDONewlyAssigned);
    EXPECT_EQ(LogicNotAvailable, outputs->Select(false));
    EXPECT_EQ(2, outputs->GetSyncManagerIndex());
    EXPECT_EQ(PDONewlyAssigned, outputs->GetChangeMark());
}

// The mark compares the state before and after a single call. Selecting twice gives newly
// assigned, then unchanged, with sync manager 3 kept; deselecting twice runs the same way with
// 255.
TEST_F(PDOCollection, SelectAndDeselectSetTheMarks) {
    CPDOLogicItem* const diagnostics = ByIndex(PDOs(*Slave(kDigitalIO)), 0x1A01);
    EXPECT_EQ(LogicOk, diagnostics->Select(true));
    EXPECT_EQ((PdoState{0x1A01, 3, PDONewlyAssigned}), (PdoState{0x1A01, diagnostics->GetSyncManagerIndex(), diagnostics->GetChangeMark()}));
    EXPECT_EQ(LogicOk, diagnostics->Select(true));
    EXPECT_EQ(PDOUnchanged, diagnostics->GetChangeMark());
    EXPECT_EQ(LogicOk, diagnostics->Select(false));
    EXPECT_EQ((PdoState{0x1A01, 255, PDONewlyUnassigned}), (PdoState{0x1A01, diagnostics->GetSyncManagerIndex(), diagnostics->GetChangeMark()}));
    EXPECT_EQ(LogicOk, diagnostics->Select(false));
    EXPECT_EQ(PDOUnchanged, diagnostics->GetChangeMark());
}

// Select succeeds and sets the mark even when the slave has no sync manager for the direction.
// Only the index 255 tells that the PDO is not really assigned, so neither the result nor the mark
// is enough to check.
TEST_F(PDOCollection, ATxPDOOfASlaveWithoutAnInputsSyncManagerStaysUnassigned) {
    CPDOLogicItem* const echo = ByIndex(PDOs(*Slave(kOutputTerminal)), 0x1A00);
    EXPECT_EQ(LogicOk, echo->Select(true));
    EXPECT_EQ(255, echo->GetSyncManagerIndex());
    EXPECT_EQ(PDONewlyAssigned, echo->GetChangeMark());
}

TEST_F(PDOCollection, APDOOfAModuleWithoutASlaveAboveFindsNoSyncManager) {
    CModuleLogicItem module(ModuleOf(kInputModule), L"", 1, nullptr);
    ASSERT_EQ(LogicOk, module.GetStatus());
    CPDOLogicItem* const control = ByIndex(PDOs(module), 0x1600);
    // The PDO starts out assigned by its profile, so it is taken off first. Selecting it again
    // then has to look for a sync manager in a slave above, and there is none.
    ASSERT_EQ(LogicOk, control->Select(false));
    EXPECT_EQ(LogicOk, control->Select(true));
    EXPECT_EQ(255, control->GetSyncManagerIndex());
    EXPECT_EQ(PDONewlyAssigned, control->GetChangeMark());
}

TEST_F(PDOCollection, APDOOfAModuleTakesTheSyncManagerOfItsSlave) {
    CSlaveLogicItem* const slave = Slave(kModularCoupler);
    CModuleLogicItem* module = nullptr;
    // The module is made through the slave here, which returns it by the last argument. Its PDO
    // 0x1A10 has no default assignment, so the 3 checked below can come from the coupler alone.
    ASSERT_EQ(LogicOk, slave->CreateModule(ModuleOf(kInputModule), L"", 1, &module));
    CPDOLogicItem* const status = ByIndex(PDOs(*module), 0x1A10);
    EXPECT_EQ(LogicOk, status->Select(true));
    EXPECT_EQ(3, status->GetSyncManagerIndex());
}

// An entry's IO index is its own number plus the entries of the assigned PDOs before it in the
// same direction. For entry 1 of 0x1A02 that is 3 from 0x1A00, none from the unassigned 0x1A01,
// plus 1, which makes 4.
TEST_F(PDOCollection, TheIOIndexCountsTheEntriesOfEarlierAssignedPDOsOfTheSameDirection) {
    const CPDOCollectionLogicItem& pdos = PDOs(*Slave(kDigitalIO));
    // 0x1A00 (3 entries) is assigned, 0x1A01 (5) is not, 0x1A02 comes next.
    EXPECT_EQ(4u, Entry(*ByIndex(pdos, 0x1A02), 1)->GetIOIndex());
    EXPECT_EQ(2u, Entry(*ByIndex(pdos, 0x1A00), 2)->GetIOIndex());
    EXPECT_EQ(3u, pdos.CountEarlierEntries(*ByIndex(pdos, 0x1A02)));
    // The outputs count apart from the inputs.
    EXPECT_EQ(1u, Entry(*ByIndex(pdos, 0x1600), 1)->GetIOIndex());
    EXPECT_EQ(2u, Entry(*ByIndex(pdos, 0x1601), 0)->GetIOIndex());

    // With 0x1A01 assigned its five entries count as well: 3 + 5 + 1 = 9. The index is not fixed
    // when the entry is built but follows the selection.
    ByIndex(pdos, 0x1A01)->Select(true);
    EXPECT_EQ(9u, Entry(*ByIndex(pdos, 0x1A02), 1)->GetIOIndex());
}

// A rebuild drops the PDOs of the direction and appends new ones, so the inputs move behind the
// outputs. They return to the profile's assignment without marks, and the selection made before is
// lost for them. The outputs keep both their state and their marks.
TEST_F(PDOCollection, RebuildingADirectionReturnsItsPDOsToTheProfileAfterTheOthers) {
    CPDOCollectionLogicItem& pdos = PDOs(*Slave(kDigitalIO));
    pdos.SelectPDOs(L"6657:5633:");
    EXPECT_EQ(LogicOk, pdos.RebuildPDOs(true, false));
    const std::vector<PdoState> expected = {
        {0x1600, 2, 0}, {0x1601, 2, 1}, {0x1A00, 3, 0}, {0x1A01, 255, 0}, {0x1A02, 3, 0}};
    EXPECT_EQ(expected, States(pdos));

    EXPECT_EQ(LogicOk, pdos.RebuildPDOs(true, true));
    // Rebuilding both directions replaces the PDOs; had the old ones stayed, ten would be counted.
    EXPECT_EQ(5u, pdos.GetChildCount());
    EXPECT_EQ(L"6656:6658:5632:", Exact(pdos.GetSelectedPDOIndexText()));
}

// Despite its name the call applies the profile's default assignment, not the selection text.
// Marks come from comparing with the current state: 0x1A00 was off and returns with mark 1, 0x1A01
// was on and goes off with mark 2. A direction that is not chosen keeps the marks it had.
TEST_F(PDOCollection, ApplyingTheSelectionReturnsTheChosenDirectionsToTheProfileInPlace) {
    // From "6657:5633:": 0x1A00 and 0x1A02 were taken off, 0x1A01 and 0x1601 put on; the
    // mandatory 0x1600 never moves.
    const struct {
        bool inputs;
        bool outputs;
        std::vector<PdoState> expected;
        const wchar_t* selection;
    } cases[] = {
        {true, false,
         {{0x1A00, 3, 1}, {0x1A01, 255, 2}, {0x1A02, 3, 1}, {0x1600, 2, 0}, {0x1601, 2, 1}},
         L"6656:6658:5632:5633:"},
        {false, true,
         {{0x1A00, 255, 2}, {0x1A01, 3, 1}, {0x1A02, 255, 2}, {0x1600, 2, 0}, {0x1601, 255, 2}},
         L"6657:5632:"},
        {true, true,
         {{0x1A00, 3, 1}, {0x1A01, 255, 2}, {0x1A02, 3, 1}, {0x1600, 2, 0}, {0x1601, 255, 2}},
         L"6656:6658:5632:"},
        {false, false,
         {{0x1A00, 255, 2}, {0x1A01, 3, 1}, {0x1A02, 255, 2}, {0x1600, 2, 0}, {0x1601, 2, 1}},
         L"6657:5632:5633:"},
    };
    for (const auto& entry : cases) {
        master_->DeleteAllChildren();
        CPDOCollectionLogicItem& pdos = PDOs(*Slave(kDigitalIO));
        pdos.SelectPDOs(L"6657:5633:");
        // Kept as an address: the same pointer after the call proves that the entry was not built
        // anew, so pointers held elsewhere stay usable.
        const CCommonLogicItem* const firstEntry = pdos.GetPDOAt(0)->GetChildAt(0);
        EXPECT_EQ(LogicOk, pdos.ApplySelection(entry.inputs, entry.outputs));
        EXPECT_EQ(entry.expected, States(pdos)) << entry.inputs << entry.outputs;
        EXPECT_EQ(entry.selection, Exact(pdos.GetSelectedPDOIndexText())) << entry.inputs << entry.outputs;
        // Unlike a rebuild, the PDOs and entries stay what they were, in their order.
        EXPECT_EQ(firstEntry, pdos.GetPDOAt(0)->GetChildAt(0));
        EXPECT_EQ(L"6657:5633:", Exact(pdos.GetSelectionText()));
    }
}

// The slave is still in its profile state, so each PDO already has the assignment it is given and
// the marks remain 0.
TEST_F(PDOCollection, ApplyingTheSelectionAgainMarksNothing) {
    CPDOCollectionLogicItem& pdos = PDOs(*Slave(kDigitalIO));
    EXPECT_EQ(LogicOk, pdos.ApplySelection(true, true));
    const std::vector<PdoState> expected = {
        {0x1A00, 3, 0}, {0x1A01, 255, 0}, {0x1A02, 3, 0}, {0x1600, 2, 0}, {0x1601, 255, 0}};
    EXPECT_EQ(expected, States(pdos));
}

TEST_F(PDOCollection, ApplyingTheSelectionWithoutItsProfileAnswersTheFailureAndChangesNothing) {
    CSlaveLogicItem* const slave = Slave(kDigitalIO);
    CPDOCollectionLogicItem& pdos = PDOs(*slave);
    // Moves the PDOs away from the profile and leaves marks of 1 and 2, so that even a partly
    // applied default would show in the comparison.
    pdos.SelectPDOs(L"6657:");
    const std::vector<PdoState> before = States(pdos);
    // A revision that no profile has: the defaults cannot be read any more.
    slave->GetIdentity().revisionNumber = 0x7777;
    // The profile is looked up again by the slave's present identity at the time of the call. The
    // lookup error is passed on as the result, and it must come before the first PDO is touched.
    const std::int32_t result = pdos.ApplySelection(true, true);
    EXPECT_EQ(kDDNotFound, result);
    slave->GetIdentity().revisionNumber = kRevision1;
    EXPECT_EQ(before, States(pdos));
}

// Clearing resets the marks and leaves the assignments: 0x1A00 stays off and 0x1A01 stays on sync
// manager 3. The output 0x1601 still has its mark, as that direction was not asked for.
TEST_F(PDOCollection, ClearingTheMarksOfADirectionLeavesTheOthers) {
    CPDOCollectionLogicItem& pdos = PDOs(*Slave(kDigitalIO));
    pdos.SelectPDOs(L"6657:5633:");
    pdos.ClearChangeMarks(true, false);
    const std::vector<PdoState> expected = {
        {0x1A00, 255, 0}, {0x1A01, 3, 0}, {0x1A02, 255, 0}, {0x1600, 2, 0}, {0x1601, 2, 1}};
    EXPECT_EQ(expected, States(pdos));
}

TEST_F(PDOCollection, PDOsAndEntriesStoreTheirKeys) {
    const CPDOCollectionLogicItem& pdos = PDOs(*Slave(kDigitalIO));
    CPDOLogicItem& status = *ByIndex(pdos, 0x1A00);
    status.StoreProperties();
    // The full list is compared in the order of the map, which ignores case: ECAT.Index stands
    // before the ECAT.IO keys of an entry for that reason.
    const std::vector<std::pair<std::wstring, std::wstring>> pdoKeys = {
        {L"ECAT.Index", L"6656"},           {L"ECAT.Name", L"Status & Control"},
        {L"ECAT.PDO.DependOnSlot", L"False"}, {L"ECAT.PDO.DependOnSlotGroup", L"False"},
        {L"ECAT.PDO.IsFixed", L"True"},     {L"ECAT.PDO.IsTxPDO", L"True"},
        {L"ECAT.PDO.SMIndex", L"3"}};
    std::vector<std::pair<std::wstring, std::wstring>> stored;
    for (const auto& [key, value] : status.GetProperties()) {
        stored.emplace_back(Exact(key), Exact(value));
    }
    EXPECT_EQ(pdoKeys, stored);

    CIOLogicItem& counter = *Entry(status, 2);
    counter.StoreProperties();
    // 24576 is 0x6000, and data type 2 is the number stored for REAL. No URL name has been set
    // yet, so the entry's own name is stored in its place.
    const std::vector<std::pair<std::wstring, std::wstring>> entryKeys = {
        {L"ECAT.Index", L"24576"},          {L"ECAT.IO.BitLength", L"32"},
        {L"ECAT.IO.DataType", L"2"},        {L"ECAT.IO.DependOnSlot", L"False"},
        {L"ECAT.IO.DependOnSlotGroup", L"False"}, {L"ECAT.IO.SubIndex", L"3"},
        {L"ECAT.IO.URLName", L"Counter"},   {L"ECAT.Name", L"Counter"}};
    stored.clear();
    for (const auto& [key, value] : counter.GetProperties()) {
        stored.emplace_back(Exact(key), Exact(value));
    }
    EXPECT_EQ(entryKeys, stored);

    counter.SetURLName(L"Counter_Var");
    EXPECT_EQ(L"Counter_Var", Exact(counter.GetURLName()));
    // The properties have to be stored again before the map shows the new URL name.
    counter.StoreProperties();
    EXPECT_EQ(L"Counter_Var", Exact(counter.Property(L"ECAT.IO.URLName")));

    // An entry without a data type is a byte array.
    CIOLogicItem& padding = *Entry(*ByIndex(pdos, 0x1600), 1);
    padding.StoreProperties();
    EXPECT_EQ(L"4", Exact(padding.Property(L"ECAT.IO.DataType")));
}

// The PDO and its entries have separate flags: the PDO and its first entry depend on the slot, the
// second entry on the slot group. They are read from the module's own profile, so no slave is
// needed.
TEST_F(PDOCollection, ModuleEntriesTakeTheirDependFlagsFromTheProfile) {
    CModuleLogicItem module(ModuleOf(kInputModule), L"", 1, nullptr);
    const CPDOLogicItem& channels = *ByIndex(PDOs(module), 0x1A00);
    EXPECT_TRUE(channels.DependsOnSlot());
    EXPECT_FALSE(channels.DependsOnSlotGroup());
    EXPECT_TRUE(Entry(channels, 0)->DependsOnSlot());
    EXPECT_FALSE(Entry(channels, 0)->DependsOnSlotGroup());
    EXPECT_FALSE(Entry(channels, 1)->DependsOnSlot());
    EXPECT_TRUE(Entry(channels, 1)->DependsOnSlotGroup());
}

TEST_F(PDOCollection, NamesWithMarkupCharactersSurviveTheXmlForm) {
    CPDOLogicItem& status = *ByIndex(PDOs(*Slave(kDigitalIO)), 0x1A00);
    std::unique_ptr<CElement> element;
    status.SerializeItem(element, true);
    ASSERT_NE(nullptr, element);
    auto document = boost::make_shared<CDoc>();
    // The document owns the element once it has been appended, so the unique_ptr gives it up
    // afterwards. If appending fails, the assertion leaves the test while the unique_ptr still
    // owns the element and deletes it.
    ASSERT_EQ(0, document->AppendChild(element.get()));
    element.release();

    const CDocPtr parsed = SavedAndParsed(document);
    CElement* root = nullptr;
    ASSERT_EQ(0, parsed->GetRootElement(root));

    WString name;
    WString type;
    ReadItemElement(*root, name, type);
    EXPECT_EQ(L"Status & Control", Exact(name));
    EXPECT_EQ(L"ECATPDO", Exact(type));
    PropertyMap properties;
    ReadPropertyElements(*root, properties);
    EXPECT_EQ(L"Status & Control", Exact(properties[L"ECAT.Name"]));

    std::vector<CElement*> entries;
    // The entries are Item elements nested directly in the PDO's element, one for each of its
    // three entries.
    ASSERT_EQ(0, root->GetElementsByPath(WString(L"Item"), entries));
    ASSERT_EQ(3u, entries.size());
    ReadItemElement(*entries[0], name, type);
    EXPECT_EQ(L"Input <1> & more", Exact(name));
    EXPECT_EQ(L"ECATIO", Exact(type));
    ReadPropertyElements(*entries[0], properties);
    // The name is written twice, as the item's name and as the default URL name, and both must
    // come back with their markup characters.
    EXPECT_EQ(L"Input <1> & more", Exact(properties[L"ECAT.IO.URLName"]));
}

TEST_F(PDOCollection, TheChecksumFollowsURLNamesAndTheSelection) {
    CPDOCollectionLogicItem& pdos = PDOs(*Slave(kDigitalIO));
    const std::uint32_t initial = pdos.GetChecksum(true);
    // Entry 4 is the last of the five in 0x1A01, which is not assigned at this point. Its URL name
    // still changes the checksum, so unassigned PDOs count too.
    Entry(*ByIndex(pdos, 0x1A01), 4)->SetURLName(L"Diag_5");
    const std::uint32_t renamed = pdos.GetChecksum(true);
    EXPECT_NE(initial, renamed);
    ByIndex(pdos, 0x1A01)->Select(true);
    // Compared with the value after the renaming, not with the first one, so that the selection
    // has to change the checksum by itself.
    EXPECT_NE(renamed, pdos.GetChecksum(true));
}
