/*
 * Checks that a module item builds itself from its device profile, places itself under its slave
 * and keeps its identity through the property map and the XML form. The fixture sets up target,
 * master and coupler in that order, and most tests then construct a module under the coupler. The
 * load tests share one path: StoreProperties fills the map, the test overwrites one key, and
 * LoadProperties applies it. Modules built with a null slave show what still works without a
 * parent. The last test makes allocations fail during construction and checks who owns the module
 * afterwards.
 */
#include "model/CPDOCollectionLogicItem.h"
#include "model/CPDOLogicItem.h"
#include "model/CSDOCollectionLogicItem.h"
#include "model/ItemElement.h"
#include "model/LogicResult.h"
#include "ModelProfiles.h"
#include "qx/kfe/Exception.h"
#include "qx/kfe/NumberConversion.h"
#include "support/MallocSpy.h"
#include "support/RefusalLoop.h"
#include "TestLogicItem.h"
#include "TestXml.h"
#include "xmldom/CDoc.h"
#include "xmldom/CElement.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace qx::ecat::configurator::logic;
using namespace qx::test::model;
using qx::px::xml::CDocPtr;
using qx::px::xml::CElement;

namespace {

class ModuleLogicItem : public ModelProfileTest {
protected:
    // The base set-up must come first: it gives the device-description manager the test folder in
    // which the coupler's constructor then finds its profile.
    void SetUp() override {
        ModelProfileTest::SetUp();
        master_ = new CMasterLogicItem(0, &target_, L"");
        slave_ = new CSlaveLogicItem(DeviceIdentity(kModularCoupler), master_, L"");
        ASSERT_EQ(LogicOk, slave_->GetStatus());
    }

    // A module placed under the coupler by its own constructor.
    CModuleLogicItem* Module(std::uint16_t slot, std::uint32_t productCode = kInputModule,
                             const wchar_t* typeName = L"") {
        auto* const module = new CModuleLogicItem(ModuleOf(productCode), typeName, slot, slave_);
        EXPECT_EQ(LogicOk, module->GetStatus());
        // The constructor does the placing. An item that is no child of the slave has index -1, so
        // any index from 0 up proves that it was added.
        EXPECT_GE(slave_->IndexOfChild(module), 0);
        return module;
    }

    // Lists the object indexes in collection order, so comparing the result checks the order as
    // well as the content. It takes the common device base, and a device without a PDO collection
    // gives an empty list.
    static std::vector<std::uint16_t> PDOIndices(const CDeviceLogicItem& device) {
        std::vector<std::uint16_t> indices;
        const CPDOCollectionLogicItem* const pdos = device.GetPDOCollection();
        for (std::uint32_t index = 0; pdos != nullptr && index < pdos->GetChildCount(); ++index) {
            indices.push_back(pdos->GetPDOAt(index)->GetPDOIndex());
        }
        return indices;
    }

    // Held by value, and the master is constructed with its address, so it has to outlive
    // everything built on it in a test.
    CTargetLogicItem target_{"localhost"};
    CMasterLogicItem* master_ = nullptr;
    CSlaveLogicItem* slave_ = nullptr;
};

} // namespace

// Nothing but the slot and the product code is passed in. The default name comes from the slot,
// while the type name, the description, the PDO group and both collections come from the profile.
TEST_F(ModuleLogicItem, AModuleFromItsProfileHasItsCollectionsGroupAndSlotRules) {
    CModuleLogicItem* const module = Module(2);
    EXPECT_EQ(L"Mod2", Exact(module->GetName()));
    EXPECT_EQ(2, module->GetSlot());
    EXPECT_EQ(2u, module->GetSortKey());
    EXPECT_EQ(L"2", Exact(module->GetKeyText()));
    EXPECT_EQ(kInputModule, module->GetIdentityCode());
    EXPECT_EQ(2u, module->GetPDOGroup());
    // These numbers belong to the slot of the coupler's profile, not to the module's own, so they
    // depend on the slave the module sits under.
    const ModuleSlotIncrements& rules = module->GetSlotIncrements();
    EXPECT_EQ(3, rules.slotGroup);
    EXPECT_EQ(2, rules.slotPdoIncrement);
    EXPECT_EQ(4, rules.slotGroupPdoIncrement);
    EXPECT_EQ(32, rules.slotIndexIncrement);
    EXPECT_EQ(64, rules.slotGroupIndexIncrement);

    EXPECT_TRUE(module->IsProfileAvailable());
    EXPECT_TRUE(module->CanSerialize());
    EXPECT_EQ(L"HI-M501", Exact(module->GetProfileTypeName()));
    EXPECT_EQ(L"HI-M501 4 Channel Input", Exact(module->GetProfileDescription()));
    EXPECT_EQ(L"Slot 2, HI-M501", Exact(module->GetIdentityLabel()));
    EXPECT_EQ(L"Mod2 (Slot 2, HI-M501)", Exact(module->GetDisplayName()));
    EXPECT_EQ(L"ECATModule", Exact(module->GetTypeName()));

    // TxPDOs are listed before RxPDOs, which puts 0x1600 last although its number is the lowest.
    EXPECT_EQ((std::vector<std::uint16_t>{0x1A00, 0x1A10, 0x1600}), PDOIndices(*module));
    const CSDOCollectionLogicItem* const sdos = module->GetSDOCollection();
    ASSERT_NE(nullptr, sdos);
    ASSERT_EQ(1u, sdos->InitCommands().size());
    const InitCmd& command = sdos->InitCommands()[0];
    EXPECT_EQ(0x8010, command.ObjectIndex);
    EXPECT_EQ(2, command.ObjectSubIndex);
    // States are the EtherCAT codes: 4 is SafeOp and 8 is Op, so the command belongs to the step
    // from SafeOp to Op.
    EXPECT_EQ(4u, command.SourceState);
    EXPECT_EQ(8u, command.DestinationState);
    EXPECT_EQ(L"0A", Exact(command.Data));
    EXPECT_EQ(L"Input filter", Exact(command.Comment));
}

// An unknown product is no construction error. The module reports success and takes its place in
// the slave; what it lacks shows in CanSerialize, the empty collections and a label reduced to the
// slot.
TEST_F(ModuleLogicItem, AModuleWithoutAProfileExistsWithoutCollections) {
    CModuleLogicItem* const module = new CModuleLogicItem({0, kHalvorsen, 0x999, 1, 0}, L"", 4, slave_);
    EXPECT_EQ(LogicOk, module->GetStatus());
    EXPECT_GE(slave_->IndexOfChild(module), 0);
    EXPECT_TRUE(module->GetCollections().empty());
    EXPECT_FALSE(module->CanSerialize());
    EXPECT_EQ(L"Slot 4", Exact(module->GetIdentityLabel()));
    EXPECT_EQ(L"", Exact(module->GetProfileTypeName()));
    EXPECT_FALSE(module->HasObjectDictionary());
    // Without a profile the slot rules stay the defaults.
    EXPECT_EQ(16, module->GetSlotIncrements().slotIndexIncrement);
    EXPECT_EQ(1, module->GetSlotIncrements().slotPdoIncrement);

    // Serialising such a module also answers LogicOk and hands back a document, but one without a
    // root element. Callers that need content must ask CanSerialize and not rely on the result.
    CDocPtr document;
    EXPECT_EQ(LogicOk, module->SerializeToDocument(document, true));
    CElement* root = nullptr;
    EXPECT_NE(0, document->GetRootElement(root));
}

// The names must differ between siblings, the slots need not: all three modules use slot 2. The
// first gets Mod2 from its slot. The second finds that taken and counts from 1, giving Mod1. The
// third passes over Mod1 and Mod2 and gets Mod3.
TEST_F(ModuleLogicItem, DefaultNamesTakeTheSlotOrTheFirstFreeNumber) {
    Module(2);
    // Mod2 is taken: the first name the siblings accept.
    CModuleLogicItem* const second = Module(2);
    EXPECT_EQ(L"Mod1", Exact(second->GetName()));
    CModuleLogicItem* const third = Module(2);
    EXPECT_EQ(L"Mod3", Exact(third->GetName()));
}

// The chosen slot is one above the highest slot in use, with 9 as the least. Slots 3 and 12 give
// 13, so the gap between them is not filled; slots 1 to 3 would give 4, which is raised to 9.
TEST_F(ModuleLogicItem, SlotsChosenByTheModuleAreNeverBelowNine) {
    const struct {
        std::vector<std::uint16_t> used;
        std::uint16_t expected;
    } cases[] = {{{}, 9}, {{1, 2, 3}, 9}, {{3, 12}, 13}, {{8}, 9}, {{9}, 10}};
    for (const auto& entry : cases) {
        // Modules left from the case before would count as used slots and raise the expected
        // number.
        slave_->DeleteAllChildren();
        for (const std::uint16_t slot : entry.used) {
            Module(slot);
        }
        CModuleLogicItem* const chosen = Module(ChooseModuleSlot);
        EXPECT_EQ(entry.expected, chosen->GetSlot());
        // Named before the slot was chosen.
        EXPECT_EQ(L"Mod65535", Exact(chosen->GetName()));
    }

    // Without a slave there are no siblings to look at, so the lowest choice, 9, is taken.
    CModuleLogicItem alone(ModuleOf(kInputModule), L"", ChooseModuleSlot, nullptr);
    EXPECT_EQ(9, alone.GetSlot());
}

// 65535 is the value of ChooseModuleSlot, so loading it asks for a new slot. The module is already
// a child with slot 9 and is not left out of the search: the highest used slot is 9 and the answer
// 10, even though no other module is there.
TEST_F(ModuleLogicItem, LoadingTheChoosingSlotCountsTheModuleItself) {
    CModuleLogicItem* const module = Module(9);
    module->StoreProperties();
    module->Property(L"ECAT.Module.Address") = L"65535";
    EXPECT_EQ(LogicOk, module->LoadProperties());
    EXPECT_EQ(10, module->GetSlot());
}

// Revision, serial number and type are part of the identity that loading compares with the current
// one. The name is not, and the stored identity code is ignored on loading: writing 5 there leaves
// the code at 0x501.
TEST_F(ModuleLogicItem, AnyChangedIdentityFieldInitialisesTheModuleAgain) {
    const struct {
        const wchar_t* key;
        const wchar_t* value;
        bool initialisedAgain;
    } cases[] = {
        {L"ECAT.Module.RevisionNo", L"2", true}, {L"ECAT.Module.SerialNo", L"7", true},
        {L"ECAT.Module.Type", L"1", true},       {L"ECAT.Name", L"Renamed", false},
        {L"ECAT.Module.Identity", L"5", false},
    };
    for (const auto& entry : cases) {
        slave_->DeleteAllChildren();
        CModuleLogicItem* const module = Module(1);
        // Serves as a probe. The name is set after construction, so it is gone after the load
        // exactly when the module was initialised again.
        module->SetIOURLName(0, L"In_1");
        module->StoreProperties();
        // Property gives access to the stored text; the module itself takes the new value in
        // LoadProperties.
        module->Property(entry.key) = entry.value;
        EXPECT_EQ(LogicOk, module->LoadProperties());
        // Initialisation empties the URL names.
        EXPECT_EQ(entry.initialisedAgain ? L"" : L"In_1", Exact(module->GetIOURLNamesText())) << entry.key;
        EXPECT_EQ(kInputModule, module->GetIdentityCode());
        EXPECT_NE(nullptr, module->GetPDOCollection());
    }
}

// 1282 is 0x502, the output module. Its profile replaces the old content instead of adding to it:
// PDO group 2 becomes 1, and of the indexes 0x1A00, 0x1A10 and 0x1600 just its own 0x1600 is left.
TEST_F(ModuleLogicItem, ADifferentProductLoadedRebuildsFromTheNewProfile) {
    CModuleLogicItem* const module = Module(1);
    module->StoreProperties();
    module->Property(L"ECAT.Module.ProductCode") = L"1282";
    EXPECT_EQ(LogicOk, module->LoadProperties());
    EXPECT_EQ(kOutputModule, module->GetIdentityCode());
    EXPECT_EQ(1u, module->GetPDOGroup());
    EXPECT_EQ((std::vector<std::uint16_t>{0x1600}), PDOIndices(*module));
    EXPECT_EQ(2u, module->GetCollections().size());
}

TEST_F(ModuleLogicItem, AnEmptySelectionLoadedUnassignsEveryPDOThatCanChange) {
    CModuleLogicItem* const module = Module(1);
    // PDO indexes are written in decimal: 6656 is 0x1A00 and 5632 is 0x1600. The module's third
    // PDO, 0x1A10 or 6672, is not assigned by default.
    EXPECT_EQ(L"6656:5632:", Exact(module->GetPDOCollection()->GetSelectedPDOIndexText()));
    module->StoreProperties();
    // An empty text is a selection of nothing, not a missing value that would keep the defaults.
    // Both assigned PDOs come off, as neither is mandatory.
    module->Property(L"ECAT.Slave.SelectedPDOIndex") = L"";
    module->LoadProperties();
    EXPECT_EQ(L"", Exact(module->GetPDOCollection()->GetSelectedPDOIndexText()));

    module->Property(L"ECAT.Slave.SelectedPDOIndex") = L"6672:";
    module->LoadProperties();
    EXPECT_EQ(L"6672:", Exact(module->GetPDOCollection()->GetSelectedPDOIndexText()));
}

// Each step to the next position adds one backslash once some text has been written. X at 0 and A
// at 3 are three steps apart and give three backslashes; A at 0 and B at 2 give two. The literals
// show twice as many because of C++ escaping.
TEST_F(ModuleLogicItem, URLNamesAreJoinedWithASeparatorOnlyAfterText) {
    CModuleLogicItem module(ModuleOf(kInputModule), L"", 1, nullptr);
    EXPECT_EQ(LogicOk, module.SetIOURLName(3, L"A"));
    // Empty names in front leave no separator.
    EXPECT_EQ(L"A", Exact(module.GetIOURLNamesText()));
    module.SetIOURLName(0, L"X");
    EXPECT_EQ(L"X\\\\\\A", Exact(module.GetIOURLNamesText()));
    // Without this the A at position 3 would still be there and lengthen the next result.
    module.ClearIOURLNames();
    module.SetIOURLName(0, L"A");
    module.SetIOURLName(2, L"B");
    EXPECT_EQ(L"A\\\\B", Exact(module.GetIOURLNamesText()));
    module.StoreProperties();
    EXPECT_EQ(L"A\\\\B", Exact(module.Property(L"ECAT.Module.IOURLNames")));
}

TEST_F(ModuleLogicItem, TheIdentityBlobEndsWithVendorAndIdentityCode) {
    CModuleLogicItem* const module = Module(1);
    const std::wstring blob = Exact(module->GetIdentityBlob());
    // Vendor and identity code are decimal: 0xE5A1 is 58785 and 0x501 is 1281. The stack ID in
    // front is the slave's, so the blob changes with the module's place in the tree.
    EXPECT_EQ(Exact(module->GetStackID()) + L"|" + Exact(module->GetPath()) + L"|58785-1281", blob);
    EXPECT_EQ(Exact(slave_->GetStackID()), Exact(module->GetStackID()));
}

TEST_F(ModuleLogicItem, StoresItsNineteenKeys) {
    CModuleLogicItem* const module = Module(5);
    module->SetIOURLName(0, L"In_1");
    module->StoreProperties();
    // The whole list is compared, so an extra key, a missing key or another order fails. The
    // property map runs in key order without regard to case, which is why Identity stands before
    // IOURLNames.
    const std::vector<std::pair<std::wstring, std::wstring>> expected = {
        {L"ECAT.Module.Address", L"5"},
        {L"ECAT.Module.HasOD", L"False"},
        {L"ECAT.Module.Identity", L"1281"},
        {L"ECAT.Module.IdentityBlob", Exact(module->GetIdentityBlob())},
        {L"ECAT.Module.IOURLNames", L"In_1"},
        {L"ECAT.Module.PDOGroup", L"2"},
        {L"ECAT.Module.ProductCode", L"1281"},
        {L"ECAT.Module.RevisionNo", L"1"},
        {L"ECAT.Module.SerialNo", L"0"},
        {L"ECAT.Module.SlotGroup", L"3"},
        {L"ECAT.Module.SlotGroupIndexIncrement", L"64"},
        {L"ECAT.Module.SlotGroupPdoIncrement", L"4"},
        {L"ECAT.Module.SlotIndexIncrement", L"32"},
        {L"ECAT.Module.SlotPdoIncrement", L"2"},
        {L"ECAT.Module.StackID", Exact(module->GetStackID())},
        {L"ECAT.Module.Type", L"0"},
        {L"ECAT.Module.VendorID", L"58785"},
        {L"ECAT.Name", L"Mod5"},
        {L"ECAT.Slave.SelectedPDOIndex", L"6656:5632:"},
    };
    std::vector<std::pair<std::wstring, std::wstring>> stored;
    for (const auto& [key, value] : module->GetProperties()) {
        stored.emplace_back(Exact(key), Exact(value));
    }
    EXPECT_EQ(expected, stored);
}

TEST_F(ModuleLogicItem, TheXmlFormReadsBackIntoAFreshModule) {
    CModuleLogicItem* const module = Module(6);
    // The name holds characters that XML must escape, so an unescaped write would break the parse
    // or change the name.
    module->Rename(L"Inputs <A&B>");
    module->GetPDOCollection()->SelectPDOs(L"6672:");
    std::vector<InitCmd> commands(2);
    commands[0].ObjectIndex = 0x8010;
    commands[0].SourceState = 2;
    commands[0].DestinationState = 4;
    commands[0].Data = L"FF";
    // This command leaves its index, states and data at their defaults, so a nearly empty command
    // also has to come back, in second place.
    commands[1].Comment = L"second";
    commands[1].DependOnSlot = true;
    ASSERT_EQ(LogicOk, module->GetSDOCollection()->SetInitCommands(commands));

    CDocPtr document;
    ASSERT_EQ(LogicOk, module->SerializeToDocument(document, true));
    CDocPtr parsed = SavedAndParsed(document);
    CElement* root = nullptr;
    ASSERT_EQ(0, parsed->GetRootElement(root));
    std::vector<CElement*> items;
    // The path reaches the root's direct children alone. The entries inside each PDO are Item
    // elements too, but one level deeper, so three PDOs and two commands are found.
    ASSERT_EQ(0, root->GetElementsByPath(WString(L"Item"), items));
    std::vector<std::wstring> types;
    for (const CElement* item : items) {
        WString name;
        WString type;
        ReadItemElement(*item, name, type);
        types.push_back(Exact(type));
    }
    EXPECT_EQ((std::vector<std::wstring>{L"ECATPDO", L"ECATPDO", L"ECATPDO", L"ECATInitCmd", L"ECATInitCmd"}), types);

    // Deployment reads a deployed document into a module of its own.
    CModuleLogicItem fresh(ModuleIdentity{}, L"", ChooseModuleSlot, nullptr);
    EXPECT_TRUE(fresh.GetCollections().empty());
    // The fresh module starts with an empty identity and no collections. The document must give it
    // the product code first, since the PDOs and commands need collections built from that
    // profile.
    ASSERT_EQ(LogicOk, fresh.LoadFromDocument(parsed, true));
    EXPECT_EQ(L"Inputs <A&B>", Exact(fresh.GetName()));
    EXPECT_EQ(6, fresh.GetSlot());
    EXPECT_EQ(kInputModule, fresh.GetIdentityCode());
    EXPECT_EQ(kHalvorsen, fresh.GetIdentity().vendorId);
    ASSERT_NE(nullptr, fresh.GetPDOCollection());
    // The selection is taken, but without a slave above no sync manager takes the PDOs.
    EXPECT_EQ(L"6672:", Exact(fresh.GetPDOCollection()->GetSelectionText()));
    EXPECT_EQ(L"", Exact(fresh.GetPDOCollection()->GetSelectedPDOIndexText()));
    // Position 1 is 0x1A10, the selected PDO. Its mark shows that the selection reached it even
    // though the index text above stays empty.
    EXPECT_EQ(PDONewlyAssigned, fresh.GetPDOCollection()->GetPDOAt(1)->GetChangeMark());
    ASSERT_NE(nullptr, fresh.GetSDOCollection());
    const std::vector<InitCmd>& loaded = fresh.GetSDOCollection()->InitCommands();
    ASSERT_EQ(2u, loaded.size());
    EXPECT_EQ(0x8010, loaded[0].ObjectIndex);
    EXPECT_EQ(L"FF", Exact(loaded[0].Data));
    EXPECT_EQ(L"second", Exact(loaded[1].Comment));
    EXPECT_TRUE(loaded[1].DependOnSlot);

    DiffRows rows;
    // Diff answers true when the modules differ, so false with no rows means equal.
    EXPECT_FALSE(module->Diff(fresh, rows));
    EXPECT_TRUE(rows.empty());
}

// The other module has another product and slot, and neither is reported. Names are compared
// without regard to case, so MOD1 equals Mod1.
TEST_F(ModuleLogicItem, ModulesCompareOnlyTheirNames) {
    CModuleLogicItem* const module = Module(1);
    CModuleLogicItem other(ModuleOf(kOutputModule), L"", 7, nullptr);
    other.Rename(L"MOD1");
    DiffRows rows;
    EXPECT_FALSE(module->Diff(other, rows));
    EXPECT_TRUE(rows.empty());

    other.Rename(L"Inputs");
    EXPECT_TRUE(module->Diff(other, rows));
    ASSERT_EQ(1u, rows.size());
    EXPECT_EQ(L"Name", Exact(rows[0].label));
    EXPECT_EQ(L"Mod1", Exact(rows[0].thisValue));
    EXPECT_EQ(L"Inputs", Exact(rows[0].otherValue));
    EXPECT_EQ(L"", Exact(rows[0].unit));
    EXPECT_EQ(L"", Exact(rows[0].extra));
}

TEST_F(ModuleLogicItem, TheChecksumOfAnOrdinaryModuleFollowsItsSlaveAndAChassisModuleDoesNot) {
    CModuleLogicItem* const module = Module(1);
    const std::uint32_t before = module->GetChecksum(true);
    // The setting belongs to the slave, yet the module's checksum changes, so a change on an
    // ordinary slave reaches each module's checksum too.
    slave_->Settings().mailboxPollPeriod = 5;
    EXPECT_NE(before, module->GetChecksum(true));
    EXPECT_EQ(Exact(qx::kfe::UInt32ToString(module->GetChecksum(true))), Exact(module->GetChecksumText()));

    // The vendor alone marks this slave as a chassis. It takes position 1 because the coupler
    // already holds position 0 under the same master.
    auto* const chassis = new CSlaveLogicItem(MakeSlaveInfo(ChassisVendorId, 7321, 1, 0, L"", 1), master_, L"");
    ASSERT_EQ(LogicOk, chassis->GetStatus());
    auto* const chassisModule = new CModuleLogicItem(ModuleOf(kInputModule), L"", 1, chassis);
    ASSERT_EQ(LogicOk, chassisModule->GetStatus());
    const std::uint32_t chassisBefore = chassisModule->GetChecksum(true);
    chassis->Settings().mailboxPollPeriod = 5;
    EXPECT_EQ(chassisBefore, chassisModule->GetChecksum(true));
    // The host text is part of a chassis module's own checksum, which proves that the value is not
    // simply constant.
    chassisModule->SetHostText(L"12345");
    EXPECT_NE(chassisBefore, chassisModule->GetChecksum(true));
}

TEST_F(ModuleLogicItem, AModuleWithoutASlaveIsNeverOnTheTarget) {
    CModuleLogicItem module(ModuleOf(kInputModule), L"", 1, nullptr);
    // Starts as true so that the check fails if the call leaves the argument unwritten. The two
    // searches below do the opposite: they answer LogicNotAvailable and must leave the 77 alone.
    bool exists = true;
    EXPECT_EQ(LogicOk, module.ExistsOnTarget(exists));
    EXPECT_FALSE(exists);
    std::uint32_t id = 77;
    EXPECT_EQ(LogicNotAvailable, module.FindOnTarget(id));
    EXPECT_EQ(LogicNotAvailable, module.SearchOnTargetByName(id));
    EXPECT_EQ(77u, id);
}

TEST_F(ModuleLogicItem, ASlotThatDoesNotConvertPassesOutOfTheLoadAndChangesNothing) {
    CModuleLogicItem* const module = Module(1);
    module->StoreProperties();
    // A slot has 16 bits, at most 65535. The failed conversion leaves LoadProperties as an
    // exception, not as a status, and the module keeps slot 1.
    module->Property(L"ECAT.Module.Address") = L"70000";
    EXPECT_THROW(module->LoadProperties(), qx::kfe::exception::UnableToConvert);
    EXPECT_EQ(1, module->GetSlot());
}

// Each round constructs the module under a refused allocation and may end in three ways: an
// exception, a failing status or success. In the first two the slave must not hold the module.
TEST_F(ModuleLogicItem, AModuleThatRunsOutOfMemoryIsNeverLeftHalfPlaced) {
    // Created before the spy is registered, so that making this argument is not among the
    // allocations the loop can refuse.
    const WString noTypeName;
    qx::test::MallocSpyRegistration spy;
    bool sawFailingStatus = false;
    qx::test::TaskAllocatorRefusals refusals(*spy, qx::test::Refuse::TheFirstOnly);
    qx::test::RefusalLoop loop(refusals);
    while (loop.NextRound()) {
        std::unique_ptr<CModuleLogicItem> module;
        bool threw = false;
        try {
            loop.Run([&] { module.reset(new CModuleLogicItem(ModuleOf(kInputModule), noTypeName, 3, slave_)); });
        } catch (const std::bad_alloc&) {
            threw = true;
        }
        if (threw) {
            EXPECT_TRUE(loop.Refused()) << loop;
            EXPECT_EQ(0u, slave_->GetChildCount()) << loop;
            continue;
        }
        if (module->GetStatus() == LogicOk) {
            // The slave owns a module that placed itself.
            ASSERT_EQ(0, slave_->IndexOfChild(module.get())) << loop;
            EXPECT_EQ(2u, module->GetCollections().size()) << loop;
            // A placed module has two holders, the slave and the unique_ptr. Releasing the pointer
            // prevents a second delete, and removing the child empties the slave, so that the next
            // round finds index 0 and a count of 0 again.
            slave_->RemoveChild(module.release());
            continue;
        }
        sawFailingStatus = true;
        EXPECT_TRUE(loop.Refused()) << loop;
        EXPECT_TRUE(module->GetStatus() == LogicCreationFailed || module->GetStatus() == LogicOutOfMemory)
            << loop << ": " << module->GetStatus();
        // A module with a failing status is not a child, so the unique_ptr is its sole owner and
        // deletes it when the round ends.
        EXPECT_EQ(-1, slave_->IndexOfChild(module.get())) << loop;
    }
    // Guards the test itself: without one such round the checks on failing modules would have
    // passed without running.
    EXPECT_TRUE(sawFailingStatus);
    EXPECT_EQ(0u, spy->LiveBlocks());
}
