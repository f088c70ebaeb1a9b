// The host's "New" dialog through the loaded module under masters and slaves: the device-profile
// catalog as the slave wizard filters it by port physics, the modules a modular slave's profile
// allows, and what choosing a row makes in the project and the model.

#include "HostCreateNew.h"
#include "HostProject.h"
#include "HostProjectItem.h"
#include "HostServicesObject.h"
#include "HostSession.h"

#include "E2eSupport.h"
#include "support/MallocSpy.h"
#include "support/RefusalLoop.h"
#include "support/TaskAllocatorRefusals.h"

#include <gtest/gtest.h>

#include <objbase.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

// Port physics picks the item type: the drive made under the master has to come out as
// kEnetSlaveType, the terminal made under the coupler as kEbusSlaveType. The first id also serves
// as the entry id of the slave wizard's nothing-found row.
const GUID kEnetSlaveType = {0x597AA874, 0xDB67, 0x4CBB, {0x91, 0x9A, 0xB0, 0xF0, 0x23, 0x95, 0x12, 0x41}};
const GUID kEbusSlaveType = {0x3F1EC7A2, 0x05CB, 0x48A0, {0xA3, 0x27, 0x4D, 0xBC, 0x8C, 0x38, 0xC7, 0xA3}};
const GUID kModuleType = {0x148C421A, 0x8A71, 0x4535, {0xAB, 0xAF, 0x91, 0x49, 0xCA, 0x71, 0x9D, 0x05}};
const GUID kIOVariableType = {0x9BA597C5, 0x4996, 0x4622, {0xB9, 0xBB, 0x44, 0x44, 0x31, 0x83, 0x4D, 0x0D}};
const GUID kSlaveWizard = {0x40E4326F, 0x14EC, 0x4F03, {0x87, 0xD9, 0x28, 0x75, 0xE6, 0x4E, 0x5C, 0xEE}};
const std::vector<GUID> kSlaveWizardOnly{kSlaveWizard};
// An id that belongs to no row of a listing. RunEntry has to turn it down instead of creating some
// default item.
const GUID kForeignEntry = {0x0BADF00D, 0x0000, 0x4000, {0x80, 0, 0, 0, 0, 0, 0, 1}};

const wchar_t kSlaveRoot[] = L"EtherCAT Slave Device";
const wchar_t kModuleRoot[] = L"EtherCAT Module";
// A device row is keyed by the device's vendor id, product code and revision.
const wchar_t kTerminal[] = L"0xC4E1A7:0xD04:0x1";
const wchar_t kDrive[] = L"0xB29F53:0x300:0x20001";
// Keys of folders and modules are paths joined by slashes. A slash inside a name is escaped with a
// backslash, so "I\/O slot" is one segment here and not two.
const wchar_t kOutputModule[] = L"EtherCAT Module/I\\/O slot/TS-DO4 Four Digital Outputs";

using PositionCheckFunction = std::uint8_t(__cdecl*)(std::int32_t, std::uint16_t);

// Each test gets a freshly loaded module and a freshly opened project, so the positions and slots
// that one test uses up are free again in the next. The expected numbers below depend on that.
class SlaveModuleCreateNewSessionTest : public testing::Test {
protected:
    // A failed ASSERT leaves only this method, but gtest then skips the test body and still runs
    // TearDown. The module is loaded first, because the project is opened through the same
    // session.
    void SetUp() override {
        std::wstring error;
        ASSERT_EQ(S_OK, session_.LoadModule(e2e::BusModule(), error))
            << std::string(error.begin(), error.end());
        ASSERT_EQ(S_OK, session_.OpenProject(e2e::DataFile(L"create-new-bus.xml"), error));
    }
    void TearDown() override {
        // The dialog was opened on the session's project and provider, so it has to go before the
        // session closes.
        dialog_.reset();
        session_.Close();
    }

    // The items are found by index on each call and stay owned by the project. A missing child
    // makes at() throw, which fails the test instead of reading past the end.
    HostProjectItem& Master() const {
        return *session_.Project()->Root()->Children().at(0)->Children().at(0).Get();
    }
    HostProjectItem& Coupler() const { return *Master().Children().at(0).Get(); }
    HostProjectItem& Terminal() const { return *Coupler().Children().at(0).Get(); }
    HostProjectItem& ModularCoupler() const { return *Master().Children().at(1).Get(); }

    // Replaces the dialog of an earlier call, so references to that dialog and pointers to its
    // rows end here. Without a wizard list the dialog's own Open decides which wizards are asked.
    // The check is an EXPECT, since an ASSERT cannot be used in a function that returns a value.
    HostNewDialog& Open(HostProjectItem& parent, const std::vector<GUID>* wizards = nullptr) {
        dialog_ = std::make_unique<HostNewDialog>();
        std::wstring error;
        const HRESULT opened =
            wizards != nullptr
                ? dialog_->OpenWith(*session_.Project(), *session_.Provider(), parent, *wizards, error)
                : dialog_->Open(*session_.Project(), *session_.Provider(), parent, error);
        EXPECT_EQ(S_OK, opened) << std::string(error.begin(), error.end());
        return *dialog_;
    }

    // Keeps the row order, so comparing the result with a list checks the order as well as the
    // content.
    static std::vector<std::wstring> KeysOf(const HostNewDialog& dialog) {
        std::vector<std::wstring> keys;
        for (const HostNewRow& row : dialog.Rows()) {
            keys.push_back(row.key);
        }
        return keys;
    }

    // A missing property gives 0, the same as an empty link, so a test for "not 0" catches both.
    // The cast brings the stored number down to the 32 bits that the position checks take.
    static LONG LinkOf(const HostProjectItem& item) {
        const HostProperty* link = item.Bag()->Find(L"_logicItemPtr");
        return link != nullptr ? static_cast<LONG>(link->number) : 0;
    }
    // A missing property gives -1, which none of the tests expects, so an absent key fails the
    // comparison instead of passing as zero.
    static LONGLONG NumberOf(const HostProjectItem& item, const wchar_t* key) {
        const HostProperty* property = item.Bag()->Find(key);
        return property != nullptr ? property->number : -1;
    }
    // Counts direct children only; items further down are left out.
    static size_t CountOfType(const HostProjectItem& item, const GUID& type) {
        size_t count = 0;
        for (const HostComPtr<HostProjectItem>& child : item.Children()) {
            count += IsEqualGUID(child->Type(), type) ? 1 : 0;
        }
        return count;
    }

    // Whether the model has a slave or a module in the place, as the property pages ask.
    bool PlaceTaken(const char* function, const HostProjectItem& sibling, std::uint16_t place) const {
        // The function is looked up by name, so the compiler cannot check its signature.
        // PositionCheckFunction has to match the export in calling convention, argument widths and
        // return type.
        const auto available = reinterpret_cast<PositionCheckFunction>(
            reinterpret_cast<void*>(session_.Module().Find(function)));
        // The export answers whether the place is free, so 0 means taken. The link names an item
        // already in the model: the coupler when a slave position is asked, an existing module
        // when a slot is asked.
        return available(LinkOf(sibling), place) == 0;
    }

    HostSession session_;
    std::unique_ptr<HostNewDialog> dialog_;
};

// Each case compares the whole listing. A vendor's folder is followed by its group and then by the
// devices in it, so the master's list is the root plus three vendors with three rows each, ten
// rows, and the coupler's is root, vendor, group and two terminals, five rows.
TEST_F(SlaveModuleCreateNewSessionTest, TheCatalogIsListedAsThePortPhysicsOfTheParentAllows) {
    const std::wstring velmark = std::wstring(kSlaveRoot) + L"/Velmark Feldtechnik";
    const std::wstring tarvik = std::wstring(kSlaveRoot) + L"/Tarvik Systeme";
    const std::wstring ostrander = std::wstring(kSlaveRoot) + L"/Ostrander Motion";
    const struct {
        const char* what;
        HostProjectItem* parent;
        const std::vector<GUID>* wizards;
        std::vector<std::wstring> keys;
    } cases[] = {
        {"a master: the Ethernet devices, no terminal group",
         &Master(),
         nullptr,
         {kSlaveRoot, ostrander, ostrander + L"/Servo Drives", kDrive, tarvik,
          tarvik + L"/Tarvik Modular I\\/O",
          L"0xA7C3E5:0x2000:0x10000", velmark, velmark + L"/Velmark Couplers", L"0xC4E1A7:0xC10:0x10000"}},
        {"a coupler: the E-bus devices of the one vendor that has them",
         &Coupler(),
         nullptr,
         {kSlaveRoot, velmark, velmark + L"/Velmark Terminals", kTerminal, L"0xC4E1A7:0xA42:0x2"}},
        {"a modular coupler: no slave, its slot group's modules",
         &ModularCoupler(),
         nullptr,
         {kModuleRoot, L"EtherCAT Module/I\\/O slot",
          L"EtherCAT Module/I\\/O slot/TS-DI8 Eight Digital Inputs", kOutputModule}},
        {"an E-bus terminal: neither a slave under it nor modules", &Terminal(), nullptr, {}},
        // An E-bus slave stands only under an Ethernet slave.
        {"the slave wizard asked under an E-bus terminal", &Terminal(), &kSlaveWizardOnly, {}},
    };
    for (const auto& c : cases) {
        const HostNewDialog& dialog = Open(*c.parent, c.wizards);
        EXPECT_EQ(c.keys, KeysOf(dialog)) << c.what;
        for (const HostNewRow& row : dialog.Rows()) {
            // The second value tells creating rows from folders, so it is checked against
            // Creates() on each row. The cases with an empty listing pass here without a check and
            // rest on the key comparison alone.
            EXPECT_EQ(row.Creates() ? 0x10u : 0u, row.secondValue) << c.what << ": " << row.depth;
        }
    }
}

// Checks both sides of a creation: the new project item with its properties, and the model behind
// the link. Then it creates a second slave under another parent, to see that the position search
// takes the first one into account.
TEST_F(SlaveModuleCreateNewSessionTest, ANewSlaveTakesTheFirstFreePositionWithItsKeysLinkAndVariables) {
    HostNewDialog& dialog = Open(Coupler());
    HostProjectItem* created = nullptr;
    ASSERT_EQ(S_OK, dialog.Run(*dialog.FindRow(kTerminal), created));
    ASSERT_NE(nullptr, created);
    EXPECT_EQ(&Coupler(), created->Parent());
    EXPECT_TRUE(IsEqualGUID(kEbusSlaveType, created->Type()));
    EXPECT_EQ(2, NumberOf(*created, L"ECAT.Slave.PositionAddress"));
    // The three numbers are the parts of the row key: 0xC4E1A7:0xD04:0x1 gives vendor 0xC4E1A7,
    // product code 0xD04 and revision 1.
    EXPECT_EQ(0xC4E1A7, NumberOf(*created, L"ECAT.Slave.VendorID"));
    EXPECT_EQ(0xD04, NumberOf(*created, L"ECAT.Slave.ProductCode"));
    EXPECT_EQ(1, NumberOf(*created, L"ECAT.Slave.RevisionNo"));
    // The name is held twice, as the item's own name and as a property, and the two have to agree.
    EXPECT_EQ(created->Name(), created->Bag()->Find(L"ECAT.Name")->text);
    EXPECT_NE(0, LinkOf(*created));
    // The terminal's profile gives one input PDO of four entries.
    EXPECT_EQ(4u, CountOfType(*created, kIOVariableType));
    // The position property shows only what the item says of itself. This asks the model, where
    // position 2 must now be in use.
    EXPECT_TRUE(PlaceTaken("IsPositionAvailable", Coupler(), 2));

    // The next one, under the master, goes to the next gap.
    HostNewDialog& again = Open(Master());
    ASSERT_EQ(S_OK, again.Run(*again.FindRow(kDrive), created));
    ASSERT_NE(nullptr, created);
    EXPECT_TRUE(IsEqualGUID(kEnetSlaveType, created->Type()));
    EXPECT_EQ(&Master(), created->Parent());
    // Position 2 went to the terminal just created and 3 is already in use in the project, so the
    // drive gets 4.
    EXPECT_EQ(4, NumberOf(*created, L"ECAT.Slave.PositionAddress"));
}

// Two modules stand under the coupler beforehand. The new one has to make three, take slot 3 and
// be known to the model there.
TEST_F(SlaveModuleCreateNewSessionTest, ANewModuleTakesTheNextFreeSlotWithItsKeysAndLink) {
    HostNewDialog& dialog = Open(ModularCoupler());
    HostProjectItem* created = nullptr;
    ASSERT_EQ(S_OK, dialog.Run(*dialog.FindRow(kOutputModule), created));
    ASSERT_NE(nullptr, created);
    EXPECT_EQ(&ModularCoupler(), created->Parent());
    EXPECT_TRUE(IsEqualGUID(kModuleType, created->Type()));
    EXPECT_EQ(3, NumberOf(*created, L"ECAT.Module.Address"));
    // A module row is keyed by its path, so unlike a slave's its codes cannot be read from the
    // key. The vendor id is the one in the catalog key of the Tarvik device.
    EXPECT_EQ(0x402, NumberOf(*created, L"ECAT.Module.ProductCode"));
    EXPECT_EQ(0xA7C3E5, NumberOf(*created, L"ECAT.Module.VendorID"));
    EXPECT_NE(0, LinkOf(*created));
    EXPECT_EQ(3u, CountOfType(ModularCoupler(), kModuleType));
    EXPECT_TRUE(PlaceTaken("IsSlotAvailable", *ModularCoupler().Children().at(0).Get(), 3));
}

// Tries three choices that must create nothing: a folder row, an id unknown to the wizard, and the
// nothing-found id in a listing that did find something. RunEntry takes wizard and entry ids
// directly, so the last two need no matching row.
TEST_F(SlaveModuleCreateNewSessionTest, FoldersAndEntriesTheWizardsDidNotHandOutCreateNothing) {
    const struct {
        const char* what;
        HostProjectItem* parent;
        const wchar_t* folder;
        const GUID* ownNothingFoundId;
    } cases[] = {
        {"slave wizard", &Master(), L"EtherCAT Slave Device/Ostrander Motion/Servo Drives", &kEnetSlaveType},
        {"module wizard", &ModularCoupler(), L"EtherCAT Module/I\\/O slot", &kModuleType},
    };
    for (const auto& c : cases) {
        const size_t before = c.parent->Children().size();
        HostNewDialog& dialog = Open(*c.parent);
        HostProjectItem* created = nullptr;
        const HostNewRow* folder = dialog.FindRow(c.folder);
        ASSERT_NE(nullptr, folder) << c.what;
        // S_FALSE is a success code, so SUCCEEDED would accept it as well. The exact comparison
        // tells "nothing to create" from a real creation.
        EXPECT_EQ(S_FALSE, dialog.Run(*folder, created)) << c.what;
        EXPECT_EQ(E_INVALIDARG, dialog.RunEntry(folder->wizard, kForeignEntry, created)) << c.what;
        // The nothing-found id counts only when the wizard offered that row.
        EXPECT_EQ(E_INVALIDARG, dialog.RunEntry(folder->wizard, *c.ownNothingFoundId, created)) << c.what;
        EXPECT_EQ(nullptr, created) << c.what;
        EXPECT_EQ(before, c.parent->Children().size()) << c.what;
    }
    // Position 2 and slot 3 are what the next slave and module would get. Both still being free
    // shows that the refused runs left no logic item in the model either.
    EXPECT_FALSE(PlaceTaken("IsPositionAvailable", Coupler(), 2));
    EXPECT_FALSE(PlaceTaken("IsSlotAvailable", *ModularCoupler().Children().at(0).Get(), 3));
}

// Repeats one creation while task memory is refused. A round with a refusal must fail and undo
// everything; a round without one must create the item. The item count is taken once before the
// loop, so the final check also needs that no earlier round left an item.
TEST_F(SlaveModuleCreateNewSessionTest, RunsThatRunOutOfTaskMemoryLeaveNoItemAndNoLogicItemBehind) {
    const struct {
        const char* what;
        HostProjectItem* parent;
        const wchar_t* row;
        const char* placeCheck;
        HostProjectItem* sibling;
        std::uint16_t place;
    } cases[] = {
        {"slave", &Coupler(), kTerminal, "IsPositionAvailable", &Coupler(), 2},
        {"module", &ModularCoupler(), kOutputModule, "IsSlotAvailable",
         ModularCoupler().Children().at(0).Get(), 3},
    };
    // One spy for both runs: the blocks of the first run's item keep a spy registered.
    qx::test::MallocSpyRegistration spy;
    // The refusals work through the spy, so they are declared after it and destroyed before it.
    qx::test::TaskAllocatorRefusals refusals(*spy);
    for (const auto& c : cases) {
        HostNewDialog& dialog = Open(*c.parent);
        // The row is copied and used in each round with the same dialog, so a refused run must
        // also leave the dialog fit for another try.
        const HostNewRow row = *dialog.FindRow(c.row);
        const size_t before = c.parent->Children().size();
        qx::test::RefusalLoop loop(refusals);
        while (loop.NextRound()) {
            HostProjectItem* created = nullptr;
            // Only the run itself goes through the loop; the checks come after it and are not part
            // of what is tried under refusal.
            const HRESULT result = loop.Run([&] { return dialog.Run(row, created); });
            if (loop.Refused()) {
                // The exact error code is left open. What matters is that a refusal is reported as
                // a failure and not as success without an item.
                EXPECT_TRUE(FAILED(result)) << c.what << ' ' << loop << ": " << std::hex << result;
                EXPECT_EQ(nullptr, created) << c.what << ' ' << loop;
                EXPECT_EQ(before, c.parent->Children().size()) << c.what << ' ' << loop;
                // A logic item made before the refusal has to be taken out again, or its place
                // would stay occupied with no project item to show for it.
                EXPECT_FALSE(PlaceTaken(c.placeCheck, *c.sibling, c.place)) << c.what << ' ' << loop;
            } else {
                EXPECT_EQ(S_OK, result) << c.what;
                EXPECT_EQ(before + 1, c.parent->Children().size()) << c.what;
                EXPECT_TRUE(PlaceTaken(c.placeCheck, *c.sibling, c.place)) << c.what;
            }
            // Done once a round, after the checks, so that objects detached in one round are not
            // carried into the next.
            session_.Project()->ReleaseDetachedObjects();
        }
        // Without this a loop that never refused anything would pass and prove nothing.
        EXPECT_LT(0u, loop.RefusedRounds()) << c.what;
    }
}

TEST_F(SlaveModuleCreateNewSessionTest, ListingsThatRunOutOfTaskMemoryOfferLessAndLeaveNothingBehind) {
    const struct {
        const char* what;
        HostProjectItem* parent;
        // The length of the full listing: five rows under the coupler and four under the modular
        // coupler, as in the catalog test.
        size_t rows;
    } cases[] = {{"slaves", &Coupler(), 5}, {"modules", &ModularCoupler(), 4}};
    qx::test::MallocSpyRegistration spy;
    qx::test::TaskAllocatorRefusals refusals(*spy);
    for (const auto& c : cases) {
        const size_t before = c.parent->Children().size();
        qx::test::RefusalLoop loop(refusals);
        while (loop.NextRound()) {
            // The dialog and its wizards go within the round, so that what they held is counted.
            const size_t rows = loop.Run([&] {
                // Open expects S_OK in the refused rounds too, so running out of memory has to
                // show as fewer rows and not as a failed opening. The count is read before the
                // reset, because the rows go with the dialog.
                const size_t listed = Open(*c.parent).Rows().size();
                dialog_.reset();
                return listed;
            });
            if (loop.Refused()) {
                // How many rows are lost depends on which allocation was refused, so only the
                // upper limit is fixed, and an empty list passes.
                EXPECT_GE(c.rows, rows) << c.what << ' ' << loop;
            } else {
                EXPECT_EQ(c.rows, rows) << c.what;
            }
        }
        EXPECT_LT(0u, loop.RefusedRounds()) << c.what;
        EXPECT_EQ(before, c.parent->Children().size()) << c.what;
    }
}

// The module copy beside the profiles of the maker's two chassis models.
std::wstring ChassisProfileModule() {
    // The 10 is the length of "bus-module". If the path lacked that text, find would give npos and
    // replace would throw, so a renamed folder shows up at once.
    std::wstring module = e2e::BusModule();
    return module.replace(module.find(L"bus-module"), 10, L"chassis-profile-module");
}

// Runs the same row under both chassis, which differ only in the outcome: no new item under the
// first, one under the second. It does without the fixture because it needs another module copy
// and another project.
TEST(ModuleCreateNewChassisTest, AChassisModuleIsAModrixItemUnderThe7322AndHasNoItemUnderThe7321) {
    const GUID kModrixModuleType = {
        0x305F45FE, 0xA073, 0x4761, {0x80, 0xF9, 0xBA, 0xED, 0x2D, 0x98, 0xEA, 0xBE}};
    const std::vector<GUID> moduleWizard{
        {0xC7CA384B, 0x007A, 0x4E3E, {0x98, 0x99, 0x85, 0x5A, 0x8F, 0x1F, 0xDB, 0x91}}};
    HostSession session;
    std::wstring error;
    ASSERT_EQ(S_OK, session.LoadModule(ChassisProfileModule(), error))
        << std::string(error.begin(), error.end());
    ASSERT_EQ(S_OK, session.OpenProject(e2e::DataFile(L"chassis-wizard.xml"), error));
    HostProjectItem& master = *session.Project()->Root()->Children().at(0)->Children().at(0).Get();
    const struct {
        const char* what;
        HostProjectItem* chassis;
        // Both the number of new children expected and the switch between the two sets of checks
        // below.
        size_t modrixItems;
    } cases[] = {{"7321", master.Children().at(0).Get(), 0}, {"7322", master.Children().at(1).Get(), 1}};
    for (const auto& c : cases) {
        const size_t before = c.chassis->Children().size();
        HostNewDialog dialog;
        ASSERT_EQ(S_OK,
                  dialog.OpenWith(*session.Project(), *session.Provider(), *c.chassis, moduleWizard, error));
        // The chassis' slots take their modules outside any slot group: one flat list.
        const HostNewRow* row = dialog.FindRow(L"EtherCAT Module/EC-AI2");
        ASSERT_NE(nullptr, row) << c.what;
        // Two rows in all: the root and the module directly under it.
        ASSERT_EQ(2u, dialog.Rows().size()) << c.what;
        HostProjectItem* created = nullptr;
        // S_OK does not promise an item. Under the 7321 the run succeeds while the chassis gets no
        // child and created stays null.
        EXPECT_EQ(S_OK, dialog.Run(*row, created)) << c.what;
        ASSERT_EQ(before + c.modrixItems, c.chassis->Children().size()) << c.what;
        if (c.modrixItems == 0) {
            EXPECT_EQ(nullptr, created) << c.what;
        } else {
            // The wizard names no record for the host's Modrix item: the dialog finds it among
            // the chassis' new items.
            const HostProjectItem& modrix = *c.chassis->Children().back().Get();
            EXPECT_EQ(&modrix, created) << c.what;
            EXPECT_TRUE(IsEqualGUID(kModrixModuleType, modrix.Type())) << c.what;
            EXPECT_EQ(L"Slot 1", modrix.Bag()->Find(L"brev.Location")->text) << c.what;
            const HostProperty* link = modrix.Bag()->Find(L"_logicItemPtr");
            ASSERT_NE(nullptr, link) << c.what;
            EXPECT_NE(0, link->number) << c.what;
        }
    }
    session.Close();
}

// Without device profiles beside the module the catalog is empty.
TEST(SlaveCreateNewEmptyCatalogTest, AnEmptyCatalogOffersTheNothingFoundRowWhichCreatesNothing) {
    // The project is the one the fixture opens; only the module differs, so the empty catalog
    // comes from the module's surroundings and not from the bus.
    HostSession session;
    std::wstring error;
    ASSERT_EQ(S_OK, session.LoadModule(e2e::kModule, error));
    ASSERT_EQ(S_OK, session.OpenProject(e2e::DataFile(L"create-new-bus.xml"), error));
    HostProjectItem& master = *session.Project()->Root()->Children().at(0)->Children().at(0).Get();
    const size_t before = master.Children().size();
    {
        // The inner block ends the dialog's life before the session is closed.
        HostNewDialog dialog;
        ASSERT_EQ(S_OK, dialog.Open(*session.Project(), *session.Provider(), master, error));
        ASSERT_EQ(
            (std::vector<std::wstring>{L"EtherCAT Slave Device", L"EtherCAT Slave Device/<No items found>"}),
            [&] {
                std::vector<std::wstring> keys;
                for (const HostNewRow& row : dialog.Rows()) {
                    keys.push_back(row.key);
                }
                return keys;
            }());
        HostProjectItem* created = nullptr;
        EXPECT_TRUE(IsEqualGUID(kEnetSlaveType, dialog.Rows()[1].entryId));
        // Unlike a folder, which gives S_FALSE, the nothing-found row runs with S_OK, so the null
        // item is the only sign that nothing was made.
        EXPECT_EQ(S_OK, dialog.Run(dialog.Rows()[1], created));
        EXPECT_EQ(nullptr, created);
    }
    EXPECT_EQ(before, master.Children().size());
    session.Close();
}

} // namespace
