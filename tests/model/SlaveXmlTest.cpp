/*
 * Writes slaves as XML documents, compares the items in them and loads them back. The helpers
 * reduce an element to strings of name and type, so that the order of the children can be checked
 * in one comparison and single properties looked up afterwards. A chassis writes its modules in
 * slot order, while other slaves leave them out and write their PDOs. The last two tests go the
 * other way and feed handwritten items to LoadChildren, to see into which slot each module goes.
 */
#include "SlaveProfiles.h"
#include "TestLogicItem.h"
#include "TestXml.h"

#include "model/CMasterLogicItem.h"
#include "model/CModuleLogicItem.h"
#include "model/CPDOCollectionLogicItem.h"
#include "model/CSDOCollectionLogicItem.h"
#include "model/CSlaveLogicItem.h"
#include "model/CTargetLogicItem.h"
#include "model/LogicResult.h"
#include "xmldom/CDoc.h"
#include "xmldom/CElement.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace qx::ecat::configurator::logic;
using namespace qx::test::model;
using qx::px::xml::CDocPtr;
using qx::px::xml::CElement;
using qx::px::xml::CNode;

using SlaveXml = ModelProfileTest;

namespace {

// "Name/Type" of each Item child, in document order.
std::vector<std::wstring> ItemsOf(const CElement& element) {
    std::vector<CElement*> items;
    // A non-fatal check, because GoogleTest's ASSERT macros can only be used in functions
    // returning void.
    EXPECT_EQ(0, element.GetElementsByPath(WString(L"Item"), items));
    std::vector<std::wstring> names;
    for (const CElement* item : items) {
        names.push_back(AttributeOf(*item, L"Name") + L"/" + AttributeOf(*item, L"Type"));
    }
    return names;
}

// Gives the text of the first property with that name. The marker returned otherwise tells a
// missing property apart from one with empty text.
std::wstring PropertyOf(const CElement& element, const wchar_t* key) {
    std::vector<CElement*> properties;
    element.GetElementsByPath(WString(L"Property"), properties);
    for (const CElement* property : properties) {
        if (AttributeOf(*property, L"Name") == key) {
            WString text;
            property->GetText(text);
            return Exact(text);
        }
    }
    return L"<absent>";
}

// Returns the match with the given zero-based number, or null when there are too few.
CElement* ItemNamed(const CElement& element, const std::wstring& nameAndType, std::size_t occurrence = 0) {
    std::vector<CElement*> items;
    element.GetElementsByPath(WString(L"Item"), items);
    for (CElement* item : items) {
        // The counter is lowered on matches only, because && skips it for other items. With
        // occurrence 1 and two FMMU items, the first match sees 1 and lowers it to 0, and the
        // second sees 0 and is returned.
        if (AttributeOf(*item, L"Name") + L"/" + AttributeOf(*item, L"Type") == nameAndType && occurrence-- == 0) {
            return item;
        }
    }
    return nullptr;
}

} // namespace

TEST_F(SlaveXml, AChassisWritesItsModulesSortedThenPDOsAndProfileItems) {
    Tree tree;
    auto* chassis = new CSlaveLogicItem(ChassisVendorIdentity(kChassis, 0), tree.master, L"Chassis");
    ASSERT_EQ(LogicOk, chassis->GetStatus());
    // Slot 3 is made before slot 1, so that Mod1 in front of Mod3 in the document can only come
    // from sorting.
    ASSERT_NE(nullptr, chassis->CreateModuleForSlot({0, kChassisVendor, kAnalogInputs, 1, 0}, 3));
    ASSERT_NE(nullptr, chassis->CreateModuleForSlot({0, kChassisVendor, kAnalogInputs, 1, 0}, 1));
    // The ampersand in the comment text has to be escaped on saving and restored on parsing for
    // the round trip below to succeed.
    chassis->GetSDOCollection()->SetInitCommands({InitCmd{0x8000, 1, false, 2, 4, L"01", L"first & last"}});

    CDocPtr document;
    // Writing is not free of side effects: child 0 is the module in slot 3 before this call and
    // the one in slot 1 after it. An index taken earlier may then mean another module.
    ASSERT_EQ(LogicOk, chassis->SerializeToDocument(document, true));
    const CElement* root = Root(document);
    ASSERT_NE(nullptr, root);
    EXPECT_EQ(L"ECATSlave", AttributeOf(*root, L"Type"));
    // Revision 1 is written padded to eight digits.
    EXPECT_EQ(L"00000001", AttributeOf(*root, L"Revision"));
    EXPECT_EQ((std::vector<std::wstring>{
                  L"Mod1/ECATModule", L"Mod3/ECATModule", L"ECAT.Slave.FMMU/ECATFmmu", L"ECAT.Slave.FMMU/ECATFmmu",
                  L"ECAT.Slave.SM/ECATSM", L"ECAT.Slave.SM/ECATSM", L"ECAT.Slave.SM/ECATSM",
                  L"ECAT.Slave.SM/ECATSM", L"ECAT.Slave.Slots/ECATSlots", L"ECAT.Slave.InitCmd/ECATInitCmd"}),
              ItemsOf(*root));
    // The children were sorted in place.
    EXPECT_EQ(1u, chassis->GetChildAt(0)->GetSortKey());

    // Occurrence 1 is the second of the two FMMU items, since counting starts at 0.
    const CElement* fmmu = ItemNamed(*root, L"ECAT.Slave.FMMU/ECATFmmu", 1);
    ASSERT_NE(nullptr, fmmu);
    EXPECT_EQ(L"3", PropertyOf(*fmmu, L"ECAT.Slave.FMMU.SMIndex"));
    EXPECT_EQ(L"2", PropertyOf(*fmmu, L"ECAT.Slave.FMMU.Type"));
    // The third of four sync managers. Its values are written in decimal: 6144 is 0x1800.
    const CElement* sm = ItemNamed(*root, L"ECAT.Slave.SM/ECATSM", 2);
    ASSERT_NE(nullptr, sm);
    EXPECT_EQ(L"6144", PropertyOf(*sm, L"ECAT.Slave.SM.StartAddress"));
    EXPECT_EQ(L"100", PropertyOf(*sm, L"ECAT.Slave.SM.ControlByte"));
    EXPECT_EQ(L"TRUE", PropertyOf(*sm, L"ECAT.Slave.SM.Enable"));
    EXPECT_EQ(L"3", PropertyOf(*sm, L"ECAT.Slave.SM.Type"));
    EXPECT_EQ(L"TRUE", PropertyOf(*sm, L"ECAT.Slave.SM.Valid"));
    const CElement* slots = ItemNamed(*root, L"ECAT.Slave.Slots/ECATSlots");
    ASSERT_NE(nullptr, slots);
    const std::vector<std::wstring> groups = ItemsOf(*slots);
    ASSERT_EQ((std::vector<std::wstring>{L"ECAT.Slave.Slots.ModulePdoGroup/ECATModulePdoGroup"}), groups);
    const CElement* group = ItemNamed(*slots, groups[0]);
    EXPECT_EQ(L"1", PropertyOf(*group, L"ECAT.Slave.Slots.ModulePdoGroup.Alignment"));
    // Decimal again: 5632 is 0x1600 and 6656 is 0x1A00.
    EXPECT_EQ(L"5632", PropertyOf(*group, L"ECAT.Slave.Slots.ModulePdoGroup.RxPdo"));
    EXPECT_EQ(L"6656", PropertyOf(*group, L"ECAT.Slave.Slots.ModulePdoGroup.TxPdo"));

    // Read back into a fresh slave of an unknown device in a tree of the same names, which then
    // writes the same document.
    Tree other;
    // Starting from an identity of zeros and an empty name, so the product code and name checked
    // below must have come from the document.
    auto* copy = new CSlaveLogicItem(MakeSlaveInfo(0, 0, 0, 0, L""), other.master, L"");
    // The document goes through its saved text rather than being handed over in memory, so writing
    // and parsing are both part of the test.
    ASSERT_EQ(LogicOk, copy->LoadFromDocument(SavedAndParsed(document), true));
    EXPECT_EQ(kChassis, copy->GetIdentity().productCode);
    EXPECT_EQ(L"Chassis", Exact(copy->GetName()));
    EXPECT_EQ(2u, copy->GetChildCount());
    ASSERT_NE(nullptr, copy->GetSDOCollection());
    EXPECT_EQ(1u, copy->GetSDOCollection()->InitCommands().size());
    CDocPtr again;
    // Comparing the whole text also catches a value lost in loading that has no check of its own
    // above.
    ASSERT_EQ(LogicOk, copy->SerializeToDocument(again, true));
    EXPECT_EQ(TextOf(document), TextOf(again));
}

TEST_F(SlaveXml, OtherSlavesLeaveTheirModulesOutAndWritePDOsWithProfileNames) {
    Tree tree;
    auto* coupler = new CSlaveLogicItem(HarnwickIdentity(kCoupler), tree.master, L"");
    CDocPtr document;
    ASSERT_EQ(LogicOk, coupler->SerializeToDocument(document, true));
    const CElement* root = Root(document);
    ASSERT_NE(nullptr, root);
    // The names hold an ampersand and angle brackets and appear here unescaped, because this reads
    // the document in memory. No module items are expected, as the coupler has none.
    EXPECT_EQ((std::vector<std::wstring>{L"Status & Counter/ECATPDO", L"Outputs <raw>/ECATPDO",
                                         L"ECAT.Slave.FMMU/ECATFmmu", L"ECAT.Slave.FMMU/ECATFmmu",
                                         L"ECAT.Slave.SM/ECATSM", L"ECAT.Slave.SM/ECATSM", L"ECAT.Slave.SM/ECATSM",
                                         L"ECAT.Slave.SM/ECATSM", L"ECAT.Slave.InitCmd/ECATInitCmd"}),
              ItemsOf(*root));
    const CDocPtr parsed = SavedAndParsed(document);
    // Saving and parsing must bring back the same text, which fails if the special characters are
    // escaped wrongly or twice.
    EXPECT_EQ(TextOf(document), TextOf(parsed));
    const CElement* pdo = ItemNamed(*Root(parsed), L"Status & Counter/ECATPDO");
    ASSERT_NE(nullptr, pdo);
    EXPECT_EQ((std::vector<std::wstring>{L"Status & Flags/ECATIO", L"Count <raw>/ECATIO"}), ItemsOf(*pdo));

    // Placed at position 1 because the coupler already holds position 0 under this master.
    auto* station = new CSlaveLogicItem(HarnwickIdentity(kStation8, 1), tree.master, L"");
    // The module has to exist, or its absence from the document would prove nothing.
    ASSERT_NE(nullptr, station->CreateModuleForSlot({0, kHarnwick, kDigitalInputs, 1, 0}, 1));
    ASSERT_EQ(LogicOk, station->SerializeToDocument(document, true));
    // The document variable was used for the coupler before and now refers to the station's
    // output.
    for (const std::wstring& item : ItemsOf(*Root(document))) {
        EXPECT_EQ(std::wstring::npos, item.find(L"ECATModule")) << item;
    }
}

TEST_F(SlaveXml, ModuleItemsLoadIntoTheModuleOfTheirSlot) {
    Tree tree;
    auto* chassis = new CSlaveLogicItem(ChassisVendorIdentity(kChassis, 0), tree.master, L"");
    const std::string text =
        "<Item Name=\"C\" Type=\"ECATSlave\">"
        "<Item Name=\"First\" Type=\"ECATModule\"><Property Name=\"ECAT.Module.Address\">4</Property></Item>"
        "<Item Name=\"Second\" Type=\"ecatmodule\"><Property Name=\"ECAT.Module.Address\">4</Property></Item>"
        "<Item Name=\"ECAT.Slave.InitCmd\" Type=\"ECATInitCmd\">"
        "<Property Name=\"ECAT.Slave.InitCmd.Data\">AB</Property></Item>"
        "</Item>";
    // The second item spells its type in lower case and still has to be taken as a module: the
    // type is compared without regard to case.
    const CDocPtr document = Parse(text);
    chassis->LoadChildren(*Root(document));
    std::vector<std::uint16_t> slots;
    chassis->GetModuleSlots(slots);
    // Both items with slot 4 went into one module.
    EXPECT_EQ((std::vector<std::uint16_t>{4}), slots);
    // An init command among the module items goes to the SDO collection and takes no slot.
    ASSERT_EQ(1u, chassis->GetSDOCollection()->InitCommands().size());
    EXPECT_EQ(L"AB", Exact(chassis->GetSDOCollection()->InitCommands()[0].Data));
}

TEST_F(SlaveXml, AModuleItemWithoutAddressTakesTheSlotAboveTheOnesInUse) {
    Tree tree;
    auto* chassis = new CSlaveLogicItem(ChassisVendorIdentity(kChassis, 0), tree.master, L"");
    const std::string text =
        "<Item Name=\"C\" Type=\"ECATSlave\">"
        "<Item Name=\"Placed\" Type=\"ECATModule\"><Property Name=\"ECAT.Module.Address\">12</Property></Item>"
        "<Item Name=\"Unplaced\" Type=\"ECATModule\"><Property Name=\"ECAT.Name\">Loose</Property></Item>"
        "</Item>";
    const CDocPtr document = Parse(text);
    // Slot 12 is in use when the second item is read: the highest of 8 and 12 is 12, so it gets
    // 13. Were no slot above 8 in use, it would get 9.
    chassis->LoadChildren(*Root(document));
    std::vector<std::uint16_t> slots;
    chassis->GetModuleSlots(slots);
    // One above the highest of 8 and the slots held when the module was made, not the 0 that
    // the absent key would read as.
    EXPECT_EQ((std::vector<std::uint16_t>{12, 13}), slots);
}
