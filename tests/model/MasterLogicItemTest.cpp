/*
 * Checks the master item offline, without a server: its defaults, names, property map, checksum,
 * comparison and XML document. Settings live in fields, and the property map is a separate text
 * copy that StoreProperties fills and LoadProperties reads back into the fields. Checksum and Diff
 * both compare masters but cover different things, since the adapter index and the case of a name
 * count for the checksum and not for Diff. The document test runs the whole path from one master
 * through saved XML into another.
 */
#include "model/CMasterLogicItem.h"
#include "model/CTargetLogicItem.h"
#include "model/LogicResult.h"
#include "qx/kfe/Exception.h"
#include "qx/kfe/NumberConversion.h"
#include "TestLogicItem.h"
#include "TestXml.h"
#include "xmldom/CDoc.h"
#include "xmldom/CElement.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace qx::ecat::configurator::logic;
using namespace qx::test::model;
using qx::px::xml::CDocPtr;
using qx::px::xml::CElement;

namespace {

// Returns the keys in the order in which the map iterates, whatever the order of registration.
std::vector<std::wstring> KeysOf(const CCommonLogicItem& item) {
    std::vector<std::wstring> keys;
    for (const auto& entry : item.GetProperties()) {
        keys.push_back(Exact(entry.first));
    }
    return keys;
}

// Shared by the construction test and the document test, so a new property must be added here at
// its sorted place and will show up in both.
const std::vector<std::wstring> kKeysInMapOrder = {
    L"ECAT.Adapter.Index", L"ECAT.Master.Comments", L"ECAT.Master.CyclicPercentage",
    L"ECAT.Master.LRWEnabled", L"ECAT.Master.UserShift", L"ECAT.Name"};

} // namespace

TEST(MasterLogicItem, ConstructionRegistersTheKeysEmptyAndSetsTheDefaults) {
    CTargetLogicItem target("localhost");
    auto* master = new CMasterLogicItem(3, &target, L"");

    EXPECT_EQ(LogicOk, master->GetStatus());
    EXPECT_EQ(0, target.IndexOfChild(master));
    EXPECT_EQ(kKeysInMapOrder, KeysOf(*master));
    // The keys exist from the start but their texts are empty, although the fields below already
    // hold defaults. The map says nothing about the settings until they are stored.
    for (const auto& entry : master->GetProperties()) {
        EXPECT_TRUE(entry.second.IsEmpty()) << Exact(entry.first);
    }
    EXPECT_EQ(3u, master->GetAdapterIndex());
    EXPECT_EQ(0, master->GetUserShift());
    EXPECT_EQ(40u, master->GetCyclicPercentage());
    EXPECT_EQ(L"", Exact(master->GetComments()));
    EXPECT_TRUE(master->IsLRWEnabled());
    // A master sorts by its adapter index: it is child 0 of the target, yet its key is 3.
    EXPECT_EQ(3u, master->GetSortKey());
    EXPECT_EQ(L"ECATMaster", Exact(master->GetTypeName()));
    EXPECT_EQ(L"3", Exact(master->GetKeyText()));
    EXPECT_EQ(L"ID:3", Exact(master->GetIdentityLabel()));
}

TEST(MasterLogicItem, TheOfflineMasterIsLabelledAsSuch) {
    CMasterLogicItem master(OfflineAdapterIndex, nullptr, L"");
    EXPECT_EQ(L"Offline Adapter", Exact(master.GetIdentityLabel()));
    EXPECT_EQ(L"256", Exact(master.GetKeyText()));
    // The display name is the item's name followed by the identity label in brackets. The empty
    // name given above was replaced by the default one.
    EXPECT_EQ(L"EtherCAT Master (Offline Adapter)", Exact(master.GetDisplayName()));
}

TEST(MasterLogicItem, NamesFollowTheDefaultAndAreMadeUniqueAmongSiblings) {
    CTargetLogicItem target("localhost");
    auto* first = new CMasterLogicItem(0, &target, L"");
    auto* second = new CMasterLogicItem(1, &target, L"");
    // Collides with the first master in spite of the capitals, and 2 is held by the second, so it
    // becomes number 3 and keeps its own spelling.
    auto* third = new CMasterLogicItem(2, &target, L"ETHERCAT MASTER");
    // A name the rules refuse for its characters stays as it was given.
    auto* dotted = new CMasterLogicItem(3, &target, L"Line.1");
    auto* own = new CMasterLogicItem(4, &target, L"Line 1");

    EXPECT_EQ(L"EtherCAT Master", Exact(first->GetName()));
    EXPECT_EQ(L"EtherCAT Master2", Exact(second->GetName()));
    EXPECT_EQ(L"ETHERCAT MASTER3", Exact(third->GetName()));
    EXPECT_EQ(L"Line.1", Exact(dotted->GetName()));
    EXPECT_EQ(L"Line 1", Exact(own->GetName()));
    EXPECT_EQ(L"EtherCAT Master4", Exact(first->GetNextDefaultName()));
}

TEST(MasterLogicItem, StoreAndLoadPropertiesRoundTrip) {
    CTargetLogicItem target("localhost");
    auto* master = new CMasterLogicItem(2, &target, L"Line A");
    master->SetUserShift(-25);
    master->SetCyclicPercentage(65);
    master->SetComments(L"Cabinet 4");
    master->SetLRWEnabled(false);
    master->StoreProperties();

    EXPECT_EQ(L"2", Exact(master->Property(L"ECAT.Adapter.Index")));
    EXPECT_EQ(L"-25", Exact(master->Property(L"ECAT.Master.UserShift")));
    EXPECT_EQ(L"Line A", Exact(master->Property(L"ECAT.Name")));
    EXPECT_EQ(L"65", Exact(master->Property(L"ECAT.Master.CyclicPercentage")));
    EXPECT_EQ(L"Cabinet 4", Exact(master->Property(L"ECAT.Master.Comments")));
    EXPECT_EQ(L"False", Exact(master->Property(L"ECAT.Master.LRWEnabled")));

    // Starts on adapter 9 with default settings, so each value checked after loading must have
    // come from the map.
    auto* copy = new CMasterLogicItem(9, &target, L"");
    copy->GetProperties() = master->GetProperties();
    // Changes the case of both key and value. The key has to reach the existing entry, and the
    // value has to be read as false all the same.
    copy->Property(L"ecat.master.lrwenabled") = L"false";
    EXPECT_EQ(LogicOk, copy->LoadProperties());
    EXPECT_EQ(2u, copy->GetAdapterIndex());
    EXPECT_EQ(-25, copy->GetUserShift());
    EXPECT_EQ(65u, copy->GetCyclicPercentage());
    EXPECT_EQ(L"Cabinet 4", Exact(copy->GetComments()));
    EXPECT_FALSE(copy->IsLRWEnabled());
    // The name goes through Rename: the sibling that held it moves to the next default name.
    EXPECT_EQ(L"Line A", Exact(copy->GetName()));
    // The default name is numbered from 2 even though the bare one became free when the copy took
    // over Line A.
    EXPECT_EQ(L"EtherCAT Master2", Exact(master->GetName()));
}

TEST(MasterLogicItem, AnLRWTextOtherThanTrueOrFalseThrowsAndChangesNothing) {
    // The empty text is refused too. Since a new master has empty properties, loading one before
    // anything was stored in it throws.
    for (const wchar_t* text : {L"1", L"yes", L""}) {
        CMasterLogicItem master(2, nullptr, L"Kept");
        // The other properties hold valid values that differ from the current ones, so a load that
        // assigned them before reading the LRW text would be caught. The conversion must come
        // before the first assignment.
        master.Property(L"ECAT.Adapter.Index") = L"7";
        master.Property(L"ECAT.Master.CyclicPercentage") = L"10";
        master.Property(L"ECAT.Name") = L"Other";
        master.Property(L"ECAT.Master.LRWEnabled") = text;
        EXPECT_THROW(master.LoadProperties(), qx::kfe::exception::UnableToConvert) << Exact(text);
        EXPECT_EQ(2u, master.GetAdapterIndex());
        EXPECT_EQ(40u, master.GetCyclicPercentage());
        EXPECT_TRUE(master.IsLRWEnabled());
        EXPECT_EQ(L"Kept", Exact(master.GetName()));
    }
    // Here the remaining properties stay empty and the load still succeeds, so an empty text is an
    // error for LRW but does not fail the load for the others.
    CMasterLogicItem master(2, nullptr, L"");
    master.Property(L"ECAT.Master.LRWEnabled") = L"tRUE";
    // Set to false after the property was written, so the final true can come from the property
    // alone; the setter does not write to the map.
    master.SetLRWEnabled(false);
    EXPECT_EQ(LogicOk, master.LoadProperties());
    EXPECT_TRUE(master.IsLRWEnabled());
}

TEST(MasterLogicItem, TheChecksumFoldsTheSettingsThenTheNameAndIgnoresTheSlaves) {
    CTargetLogicItem target("localhost");
    auto* master = new CMasterLogicItem(1, &target, L"Line A");
    master->SetUserShift(-1);

    ChecksumState expected = 0;
    // Adapter 1, user shift -1 as an unsigned number, 40 percent, no comments, LRW on.
    ASSERT_EQ(0, AddTextToChecksum(L"14294967295401", expected));
    ASSERT_EQ(0, AddTextToChecksum(L"Line A", expected));
    EXPECT_EQ(expected, master->GetChecksum(false));
    EXPECT_EQ(Exact(qx::kfe::UInt32ToString(expected)), Exact(master->GetChecksumText()));

    new TestLogicItem(master, L"Slave");
    EXPECT_EQ(expected, master->GetChecksum(false));

    // Each entry alters one setting of an otherwise equal master, so a setting left out of the
    // checksum fails under its own index.
    const std::vector<std::function<void(CMasterLogicItem&)>> changes = {
        [](CMasterLogicItem& m) { m.SetAdapterIndex(2); },
        [](CMasterLogicItem& m) { m.SetUserShift(0); },
        [](CMasterLogicItem& m) { m.SetCyclicPercentage(41); },
        [](CMasterLogicItem& m) { m.SetComments(L"x"); },
        [](CMasterLogicItem& m) { m.SetLRWEnabled(false); },
        [](CMasterLogicItem& m) { m.Rename(L"Line B"); },
    };
    for (std::size_t index = 0; index < changes.size(); ++index) {
        CMasterLogicItem changed(1, nullptr, L"Line A");
        changed.SetUserShift(-1);
        changes[index](changed);
        EXPECT_NE(Exact(master->GetChecksumText()), Exact(changed.GetChecksumText())) << "change " << index;
    }
}

TEST(MasterLogicItem, DiffAddsOneRowPerDifferenceInFixedOrder) {
    CMasterLogicItem project(1, nullptr, L"Line A");
    CMasterLogicItem deployed(5, nullptr, L"LINE a");
    DiffRows rows;
    // A leftover row shows that a comparison between masters empties the list first, even when it
    // finds no difference.
    AddDiffRow(L"stale", L"", L"", L"", rows);
    // Only the adapter index and the case of the name differ: nothing counts.
    EXPECT_FALSE(project.Diff(deployed, rows));
    EXPECT_TRUE(rows.empty());

    // The changes are made in a different order from the rows expected below, so the row order
    // must come from Diff itself.
    deployed.SetLRWEnabled(false);
    deployed.Rename(L"Line B");
    deployed.SetComments(L"new");
    deployed.SetCyclicPercentage(35);
    deployed.SetUserShift(-12);
    // Differs from the other master's comments in case alone, which adds no row; hence four rows
    // for five changed settings.
    project.SetComments(L"NEW");
    EXPECT_TRUE(project.Diff(deployed, rows));

    struct Row {
        std::wstring label, thisValue, otherValue, unit;
    };
    const std::vector<Row> expected = {
        {L"Additional Correction for Synchronized IO", L"0", L"-12", L"microsecond(s)"},
        {L"EtherCAT Cyclic Data Bandwidth", L"40", L"35", L"%"},
        {L"Name", L"Line A", L"Line B", L""},
        {L"Enable Logical Read Write (LRW)", L"Enabled", L"Disabled", L""},
    };
    // Stops the test on a wrong count, because the loop below indexes both lists with the same
    // number.
    ASSERT_EQ(expected.size(), rows.size());
    for (std::size_t index = 0; index < rows.size(); ++index) {
        EXPECT_EQ(expected[index].label, Exact(rows[index].label));
        EXPECT_EQ(expected[index].thisValue, Exact(rows[index].thisValue));
        EXPECT_EQ(expected[index].otherValue, Exact(rows[index].otherValue));
        EXPECT_EQ(expected[index].unit, Exact(rows[index].unit));
        EXPECT_EQ(L"", Exact(rows[index].extra));
    }

    deployed.SetComments(L"other");
    EXPECT_TRUE(project.Diff(deployed, rows));
    ASSERT_EQ(5u, rows.size());
    // Comments come after the name and before LRW, which moves from row 3 to row 4.
    EXPECT_EQ(L"Comments", Exact(rows[3].label));
    EXPECT_EQ(L"NEW", Exact(rows[3].thisValue));
    EXPECT_EQ(L"other", Exact(rows[3].otherValue));

    // Anything but a master cannot be compared: it differs, and the rows stay as they were.
    CTargetLogicItem target("localhost");
    EXPECT_TRUE(project.Diff(target, rows));
    // Unlike a comparison between masters, this one does not clear the list. The five rows are
    // left from the previous call, so rows alone do not tell what the last comparison found.
    EXPECT_EQ(5u, rows.size());
}

TEST(MasterLogicItem, TheDocumentWithoutChildrenHoldsTheSixPropertiesInKeyOrder) {
    CTargetLogicItem target("localhost");
    auto* master = new CMasterLogicItem(1, &target, L"Line A");
    // Any value other than the default of 40 will do; it proves that the setting travelled through
    // the document. No StoreProperties call is needed first, as serializing picks up the current
    // fields.
    master->SetCyclicPercentage(55);
    // Gives the master a child, so that the absence of Item elements below means it was left out
    // on request.
    new TestLogicItem(master, L"Slave");

    CDocPtr document;
    ASSERT_EQ(LogicOk, master->SerializeToDocument(document, false));
    const CDocPtr parsed = SavedAndParsed(document);

    CElement* root = nullptr;
    ASSERT_EQ(0, parsed->GetRootElement(root));
    EXPECT_EQ(L"Line A", AttributeOf(*root, L"Name"));
    EXPECT_EQ(L"ECATMaster", AttributeOf(*root, L"Type"));
    EXPECT_EQ(L"00000001", AttributeOf(*root, L"Revision"));
    std::vector<CElement*> items;
    root->GetElementsByPath(WString(L"Item"), items);
    EXPECT_TRUE(items.empty());
    std::vector<CElement*> properties;
    root->GetElementsByPath(WString(L"Property"), properties);
    std::vector<std::wstring> names;
    for (const CElement* property : properties) {
        names.push_back(AttributeOf(*property, L"Name"));
    }
    EXPECT_EQ(kKeysInMapOrder, names);

    // Read back into a fresh master, as deployment reads a deployed master.
    CMasterLogicItem copy(7, nullptr, L"");
    ASSERT_EQ(LogicOk, copy.LoadFromDocument(parsed, false));
    EXPECT_EQ(1u, copy.GetAdapterIndex());
    EXPECT_EQ(55u, copy.GetCyclicPercentage());
    EXPECT_EQ(L"Line A", Exact(copy.GetName()));
    DiffRows rows;
    EXPECT_FALSE(master->Diff(copy, rows));
    // Diff ignores the adapter index and the case of the name, so the equal checksum is the
    // stricter proof that the copy matches.
    EXPECT_EQ(Exact(master->GetChecksumText()), Exact(copy.GetChecksumText()));
}
