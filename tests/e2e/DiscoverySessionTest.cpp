// The host's discovery dialog through the loaded module: the copy expert that each item offers,
// the records of the master, slave and module copiers with their labels and flags against the
// project, and what copying each kind of record does to the project.

#include "HostCreationServices.h"
#include "HostDiscovery.h"
#include "HostDiscoveryServices.h"
#include "HostItemPath.h"
#include "HostProject.h"
#include "HostProjectItem.h"
#include "HostPropertyBag.h"
#include "HostServicesObject.h"
#include "HostSession.h"
#include "host/ProjectProvider.h"

#include "DiscoverySupport.h"
#include "E2eSupport.h"
#include "support/MallocSpy.h"
#include "support/RefusalLoop.h"
#include "support/TaskAllocatorRefusals.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Expected in two places of the expert's registration: as its provider, and as the last entry of
// its list of registered types.
const GUID kProviderGuid = {0x785D6F61, 0x0860, 0x4416, {0xAF, 0xD4, 0xBB, 0x88, 0x9C, 0x5A, 0xAA, 0x64}};
const GUID kExpertCategory = {0xF19CC61B, 0x8A16, 0x49D3, {0xBA, 0x0F, 0x1C, 0x7D, 0x8E, 0xC5, 0xC6, 0xB5}};

using Row = std::pair<std::wstring, ULONG>;

// A test calls Open first, since SetUp loads no module. Discover then makes dialog_, and Rows,
// RowWith and Copy work on that dialog without checking that it exists. Rows found with RowWith
// are pointers into the dialog, so they must not be used after the next Discover or Open.
class DiscoverySessionTest : public testing::Test {
protected:
    // The controller directory and the program files are in place before Open loads the module.
    // Loading is left to Open so that a test can still change files in the folder first, as the
    // custom FPGA test does.
    void SetUp() override {
        ::SetEnvironmentVariableW(L"QXECATRPC_CONTROLLER_DIR", e2e::DataFile(L"controllers").c_str());
        e2e::WriteProgressPrograms(folder_);
    }
    void TearDown() override {
        // The dialog was opened on the session's provider and on an item of its project, so it
        // goes before the session that owns both is closed.
        dialog_.reset();
        session_.Close();
        ::SetEnvironmentVariableW(L"QXECATRPC_CONTROLLER_DIR", nullptr);
    }

    // Can be called again within a test to start over: the fixture is written to project.xml anew
    // and the module is loaded again, so nothing a previous copy did carries over. References to
    // items and services taken before the call belong to the closed project. A failed ASSERT in
    // here ends this function, not the test that called it.
    void Open(const wchar_t* fixture) {
        dialog_.reset();
        session_.Close();
        const std::wstring project = folder_.Write(L"project.xml", e2e::FileBytes(e2e::DataFile(fixture)));
        std::wstring error;
        ASSERT_EQ(S_OK, session_.LoadModule(e2e::DiscoveryModule(), error)) << e2e::Narrow(error);
        ASSERT_EQ(S_OK, session_.OpenProject(project, error)) << e2e::Narrow(error);
        // The images are added to the services of the open project, so this has to follow
        // OpenProject and be repeated for each project opened.
        for (const wchar_t* image : {L"Folder.png", L"Warning.png", L"ECAT_Master.png", L"ECAT_Slave.png",
                                     L"ECAT_Module.png", L"ECAT_ModuleGray.png", L"ECAT_ModuleWarning.png"}) {
            Services().AddImage(image);
        }
    }

    HostServicesObject& Services() const { return *session_.Project()->Services(); }
    // The path names the items from the top down, joined by slashes, as in "Controller/EtherCAT
    // Master/Device4". For items made by a copy these are the default names the copy gave them, so
    // a change in naming breaks the lookups here.
    HostProjectItem& Item(const wchar_t* path) const {
        std::wstring error;
        HostProjectItem* item = FindItemByPath(*session_.Project(), path, error);
        EXPECT_NE(nullptr, item) << e2e::Narrow(error);
        return *item;
    }
    // The target's controller, as the user sets it on the target.
    void PointAt(const wchar_t* target, const wchar_t* address) const {
        // The address selects the controller description the module talks to. Pointing an
        // unchanged project at another address therefore swaps the bus behind it, which is how the
        // tests get a difference between what the project holds and what discovery finds.
        ASSERT_EQ(S_OK, Item(target).Bag()->SetText(L"alias.value", address, 1));
    }
    // Expected labels are built from the module's own string table, so the tests check which
    // message is shown and not its wording. An id without a string gives length 0 and fails here
    // with that id.
    std::wstring Text(UINT id) const {
        wchar_t buffer[1024] = {};
        const int length = ::LoadStringW(session_.Module().Get(), id, buffer, 1024);
        EXPECT_GT(length, 0) << id;
        return buffer;
    }

    // Expects S_OK, so it suits only parents that have an expert; Open answers S_FALSE for the
    // others, and a test of those needs a dialog of its own. The previous dialog is destroyed, and
    // its rows with it.
    HostDiscoveryDialog& Discover(const wchar_t* parent) {
        dialog_ = std::make_unique<HostDiscoveryDialog>();
        std::wstring error;
        EXPECT_EQ(S_OK, dialog_->Open(*session_.Provider(), Item(parent), error)) << e2e::Narrow(error);
        return *dialog_;
    }
    // The records other than the folder, by label; the folder is checked to come last.
    std::vector<Row> Rows() const {
        std::vector<Row> rows;
        const auto& listed = dialog_->Rows();
        EXPECT_FALSE(listed.empty());
        if (!listed.empty()) {
            EXPECT_EQ(L"ECAT Provider", listed.back().description.label);
            EXPECT_EQ(0x11u, listed.back().description.flags);
        }
        // Written as i + 1 < size so that the folder at the end is left out and an empty list,
        // whose size is unsigned, does not wrap around.
        for (size_t i = 0; i + 1 < listed.size(); ++i) {
            EXPECT_EQ(S_OK, listed[i].described);
            rows.emplace_back(listed[i].description.label, listed[i].description.flags);
        }
        // Sorting by label, then flags, makes the comparison independent of the listing order.
        // Expected lists must therefore be written in label order: "OM-300 (Address 4)" stands
        // before "VF-C10 (Address 0)".
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    // Takes the first row whose label contains the part, the folder included, so the part should
    // be one that occurs once, such as "(Address 4)". When none matches, the test is marked failed
    // and the answer is null.
    const HostDiscoveryRow* RowWith(const std::wstring& part) const {
        for (const HostDiscoveryRow& row : dialog_->Rows()) {
            if (row.description.label.find(part) != std::wstring::npos) {
                return &row;
            }
        }
        ADD_FAILURE() << e2e::Narrow(part);
        return nullptr;
    }
    HRESULT Copy(const std::wstring& part) { return dialog_->Copy({RowWith(part)}); }

    // The slaves and modules below the item: name, product code and position or slot, children
    // in braces.
    static std::string Devices(const HostProjectItem& item) {
        // A coupler at position 0 with one terminal below it at position 1 gives
        // "Coupler:3088@0{Outputs:2626@1}". Siblings keep the order of the project, so the text
        // also shows where a copied item was added.
        std::string text;
        for (const auto& child : item.Children()) {
            ULONG code = 0;
            ULONG place = 0;
            // The product code property that can be read tells a slave from a module, and decides
            // whether the place is a bus position or a slot.
            if (child->Bag()->GetUInt32(L"ECAT.Slave.ProductCode", &code) == S_OK) {
                child->Bag()->GetUInt32(L"ECAT.Slave.PositionAddress", &place);
            } else if (child->Bag()->GetUInt32(L"ECAT.Module.ProductCode", &code) == S_OK) {
                child->Bag()->GetUInt32(L"ECAT.Module.Address", &place);
            } else {
                // An item with neither product code is passed over together with everything below
                // it.
                continue;
            }
            text += (text.empty() ? "" : ",") + e2e::Narrow(child->Name()) + ":" + std::to_string(code) + "@" +
                    std::to_string(place);
            const std::string below = Devices(*child.Get());
            if (!below.empty()) {
                text += "{" + below + "}";
            }
        }
        return text;
    }

    // Members are destroyed in reverse order, so the folder with the project file outlives the
    // session, and the session outlives the dialog.
    paxum::test::TemporaryFolder folder_;
    HostSession session_;
    std::unique_ptr<HostDiscoveryDialog> dialog_;
};

TEST_F(DiscoverySessionTest, EachParentGetsTheExpertOfWhatItsCopierFinds) {
    Open(L"discovery-targets.xml");
    // The fixture has no master under the controller yet. Copying the first adapter makes the
    // master and the devices that the paths below name.
    ASSERT_EQ(S_OK, Discover(L"Controller").Copy({RowWith(L"(ID:0)")}));
    const struct {
        const wchar_t* parent;
        const wchar_t* description;
    } cases[] = {
        {L"Controller", L"EtherCAT Master Device"},
        {L"Controller/EtherCAT Master", L"EtherCAT Slave Device"},
        {L"Controller/EtherCAT Master/Device4", L"EtherCAT Module"},
        {L"Controller/EtherCAT Master/Device5", L"EtherCAT Module"},
        // Not modular, a module, and an E-bus terminal that is not modular: no expert.
        {L"Controller/EtherCAT Master/Device", nullptr},
        {L"Controller/EtherCAT Master/Device4/Mod1", nullptr},
        {L"Controller/EtherCAT Master/Device/Device2", nullptr},
    };
    for (const auto& c : cases) {
        // A dialog of its own, because Discover would report the S_FALSE that is the right answer
        // for the parents without an expert.
        HostDiscoveryDialog dialog;
        std::wstring error;
        const HRESULT opened = dialog.Open(*session_.Provider(), Item(c.parent), error);
        if (c.description == nullptr) {
            EXPECT_EQ(S_FALSE, opened) << e2e::Narrow(c.parent);
            continue;
        }
        ASSERT_EQ(S_OK, opened) << e2e::Narrow(c.parent) << e2e::Narrow(error);
        ASSERT_EQ(1u, dialog.Experts().size());
        const HostExpertRegistration& expert = dialog.Experts().front();
        EXPECT_EQ(c.description, expert.description);
        EXPECT_TRUE(IsEqualGUID(kProviderGuid, expert.provider));
        EXPECT_TRUE(IsEqualGUID(kExpertCategory, expert.category));
        EXPECT_EQ(Services().ImageIcon(L"Folder.png"), expert.icon);
        EXPECT_EQ(L"", expert.further);
        const std::vector<GUID> types = {
            {0x930930C7, 0x8CCC, 0x4DD5, {0xB8, 0xBF, 0xA7, 0x5A, 0x93, 0xEF, 0xD4, 0x8E}},
            {0x597AA874, 0xDB67, 0x4CBB, {0x91, 0x9A, 0xB0, 0xF0, 0x23, 0x95, 0x12, 0x41}},
            {0xC87283E4, 0x33B8, 0x4A58, {0x86, 0xC3, 0xF6, 0x5F, 0xFF, 0xC6, 0x3D, 0x9F}},
            {0x3F1EC7A2, 0x05CB, 0x48A0, {0xA3, 0x27, 0x4D, 0xBC, 0x8C, 0x38, 0xC7, 0xA3}},
            {0x148C421A, 0x8A71, 0x4535, {0xAB, 0xAF, 0x91, 0x49, 0xCA, 0x71, 0x9D, 0x05}},
            {0x305F45FE, 0xA073, 0x4761, {0x80, 0xF9, 0xBA, 0xED, 0x2D, 0x98, 0xEA, 0xBE}},
            kProviderGuid,
        };
        ASSERT_EQ(types.size(), dialog.RegisteredTypes().size());
        // The order counts as well as the content: each type is compared with the one registered
        // at the same index.
        for (size_t i = 0; i < types.size(); ++i) {
            EXPECT_TRUE(IsEqualGUID(types[i], dialog.RegisteredTypes()[i])) << i;
        }
    }
}

TEST_F(DiscoverySessionTest, TheExpertMakesNoCopierWithoutACopySourceAndNeedsItsReservedPointer) {
    Open(L"discovery-targets.xml");
    HostComPtr<IovDiscoveryExpertFactory> factory;
    ASSERT_EQ(S_OK, factory.QueryFrom(session_.Provider()));
    ULONG count = 0;
    GUID* ids = nullptr;
    IUnknown** experts = nullptr;
    // On success the caller owns both arrays and one reference on each expert. The references are
    // released before the array that holds them is freed.
    ASSERT_EQ(S_OK, factory->CreateDiscoveryExperts(static_cast<IovProjectItem*>(&Item(L"Controller")), &count, &ids,
                                                    &experts));
    ASSERT_EQ(1u, count);
    HostComPtr<IpcExpert3> expert;
    // Takes a reference of its own, so the expert stays alive when the array's reference is
    // released next.
    ASSERT_EQ(S_OK, expert.QueryFrom(experts[0]));
    experts[0]->Release();
    CoTaskMemFree(experts);
    CoTaskMemFree(ids);

    HostComPtr<IpcCopier3> copier;
    void* reserved = nullptr;
    // Any object but a copy source: the project's top item.
    IUnknown* notASource = static_cast<IovProjectItem*>(session_.Project()->Root());
    // A source of the wrong kind is no error: the call succeeds and hands back no copier. The same
    // source gives E_POINTER as soon as the reserved pointer is missing, so that argument is
    // checked even when no copier would be made.
    EXPECT_EQ(S_OK, expert->CreateCopier(notASource, 0, copier.Receive(), &reserved));
    EXPECT_FALSE(copier);
    EXPECT_EQ(E_POINTER, expert->CreateCopier(notASource, 0, copier.Receive(), nullptr));
    EXPECT_EQ(E_POINTER, expert->CreateCopier(nullptr, 0, copier.Receive(), &reserved));
}

// What the factory cannot read of the item is the host's failure to report, not an item without
// discovery: a slave whose link is gone, and an item asked while task memory runs out.
TEST_F(DiscoverySessionTest, TheExpertFactoryAnswersWhatItCannotReadOfTheItem) {
    Open(L"discovery-bus.xml");
    HostComPtr<IovDiscoveryExpertFactory> factory;
    ASSERT_EQ(S_OK, factory.QueryFrom(session_.Provider()));
    // Frees what the factory returned and checks the count against the result: one expert on
    // success, none on failure. With a count of 0 the loop does nothing, and freeing a null array
    // is harmless.
    const auto create = [&](HostProjectItem& item) {
        ULONG count = 0;
        GUID* ids = nullptr;
        IUnknown** experts = nullptr;
        const HRESULT result =
            factory->CreateDiscoveryExperts(static_cast<IovProjectItem*>(&item), &count, &ids, &experts);
        EXPECT_EQ(SUCCEEDED(result) ? 1u : 0u, count);
        for (ULONG i = 0; i < count; ++i) {
            experts[i]->Release();
        }
        CoTaskMemFree(experts);
        CoTaskMemFree(ids);
        return result;
    };
    HostProjectItem& coupler = Item(L"Bus Controller/EtherCAT Master/Coupler");
    HostProjectItem& terminal = Item(L"Bus Controller/EtherCAT Master/Coupler/Outputs");
    for (HostProjectItem* slave : {&coupler, &terminal}) {
        LONG link = 0;
        ASSERT_EQ(S_OK, slave->Bag()->GetInt32(L"_logicItemPtr", &link));
        ASSERT_EQ(S_OK, slave->Bag()->RemoveProperty(L"_logicItemPtr"));
        // The expected code is whatever the bag itself answers for the property just removed, not
        // a fixed value. The factory has to pass the host's failure on unchanged.
        EXPECT_EQ(slave->Bag()->GetInt32(L"_logicItemPtr", &link), create(*slave)) << e2e::Narrow(slave->Name());
    }

    HostProjectItem& target = Item(L"Bus Controller");
    ASSERT_EQ(S_OK, create(target));
    qx::test::MallocSpyRegistration spy;
    // Succeeds once without the spy and once under it, so a failure in the sweep that follows
    // comes from the refused request and not from the spy's presence.
    ASSERT_EQ(S_OK, create(target));
    // The answer is the number of refusals that took place. It must not be 0, or the sweep would
    // have passed without refusing anything.
    EXPECT_LT(0u, qx::test::ExpectEveryRefusalAnswers(qx::test::TaskAllocatorRefusals(*spy), E_OUTOFMEMORY,
                                                      [&] { return create(target); }));
}

TEST_F(DiscoverySessionTest, MasterDiscoveryShowsOneMessageForEveryRecordWhenItCannotCopy) {
    Open(L"discovery-targets.xml");
    const std::wstring adapter1 = L"Onboard Ethernet 1 (ID:0)";
    const std::wstring adapter2 = L"Onboard Ethernet 2 (ID:1)";
    // The first two cases sit on either side of the scan period limit: 1000000 still lists both
    // adapters, 1000001 gives the message alone. Most messages replace the whole list by one
    // record, while the single-master message takes the place of each adapter, hence two equal
    // rows.
    const struct {
        const wchar_t* target;
        const wchar_t* address;
        ULONG scanPeriod;
        std::vector<Row> rows;
    } cases[] = {
        {L"Controller", L"127.0.0.10", 1000000, {{adapter1, 0}, {adapter2, 0}}},
        {L"Controller", L"127.0.0.10", 1000001, {{Text(104), 1}}},
        {L"Controller", L"0.0.0.0", 5000, {{Text(118), 1}}},
        {L"Controller", L"127.0.0.99", 5000, {{Text(124), 1}}},
        // A single-master target with its master: the message hides every adapter.
        {L"Single Controller", L"127.0.0.10", 5000, {{Text(125), 1}, {Text(125), 1}}},
    };
    for (const auto& c : cases) {
        PointAt(c.target, c.address);
        ASSERT_EQ(S_OK, Item(c.target).Bag()->SetUInt32(L"target.IOScan.Period", c.scanPeriod, 1));
        Discover(c.target);
        EXPECT_EQ(c.rows, Rows()) << e2e::Narrow(c.address) << " " << c.scanPeriod;
    }
    // An adapter whose index a master of the target uses is in the project already.
    PointAt(L"Controller", L"127.0.0.10");
    ASSERT_EQ(S_OK, Discover(L"Controller").Copy({RowWith(L"(ID:1)")}));
    Discover(L"Controller");
    EXPECT_EQ((std::vector<Row>{{adapter1, 0}, {adapter2 + L"(Already In Project)", 1}}), Rows());
    // Chosen anyway, it copies nothing: the adapter keeps its one master.
    EXPECT_EQ(S_OK, dialog_->Copy({RowWith(L"(ID:1)")}));
    // The name of each child is collected, not just those of masters, so an extra item of another
    // kind would also fail the comparison.
    std::vector<std::wstring> masters;
    for (const auto& child : Item(L"Controller").Children()) {
        masters.push_back(child->Name());
    }
    EXPECT_EQ((std::vector<std::wstring>{L"EtherCAT Master"}), masters);
}

TEST_F(DiscoverySessionTest, SlaveRecordsHaveTheStatusOfTheirPositionAndCopyActsOnIt) {
    Open(L"discovery-bus.xml");
    Discover(L"Bus Controller/EtherCAT Master");
    // A message in the label does not by itself bar the copy; the flag does. The terminal at
    // address 1 has a message and flag 0, and copying it replaces the project's item. Addresses 2
    // and 3 have a message and flag 1, and choosing them changes nothing.
    EXPECT_EQ((std::vector<Row>{
                  {L"OM-300 (Address 4) ", 0},
                  {L"Unknown Device (Address 2) \n" + Text(135), 1},
                  {L"VF-A42 (Address 3) \n" + Text(166), 1},
                  {L"VF-C10 (Address 0) (Already In Project)", 1},
                  {L"VF-D04 (Address 1) \n" + Text(140), 0},
                  {L"VF-D04 (Address 5) ", 0},
              }),
              Rows());

    const struct {
        const wchar_t* chosen;
        const char* devices;
    } cases[] = {
        {L"(Address 0)", "Coupler:3088@0{Outputs:2626@1}"},
        // Replaced at its position, with the discovered identity, under the same head.
        {L"(Address 1)", "Coupler:3088@0{Device:3332@1}"},
        {L"(Address 2)", "Coupler:3088@0{Outputs:2626@1}"},
        {L"(Address 3)", "Coupler:3088@0{Outputs:2626@1}"},
        {L"(Address 4)", "Coupler:3088@0{Outputs:2626@1},Device:768@4"},
        // Its new head is copied with it (the terminal, made first, has the first name).
        {L"(Address 5)", "Coupler:3088@0{Outputs:2626@1},Device2:768@4{Device:3332@5}"},
    };
    // A copy changes the project, so each case starts from a fresh one. Copy answers S_OK for
    // records that copy nothing too, so the device text is what tells the cases apart.
    for (const auto& c : cases) {
        Open(L"discovery-bus.xml");
        Discover(L"Bus Controller/EtherCAT Master");
        EXPECT_EQ(S_OK, Copy(c.chosen)) << e2e::Narrow(c.chosen);
        EXPECT_EQ(c.devices, Devices(Item(L"Bus Controller/EtherCAT Master"))) << e2e::Narrow(c.chosen);
    }
}

TEST_F(DiscoverySessionTest, AnEbusDeviceBehindAChassisGetsNoItemOnEitherRoad) {
    Open(L"discovery-targets.xml");
    PointAt(L"Controller", L"127.0.0.20");
    ASSERT_EQ(S_OK, Discover(L"Controller").Copy({RowWith(L"(ID:0)")}));
    // The master copy succeeds and simply leaves out the device at position 1.
    EXPECT_EQ("Device:7322@0", Devices(Item(L"Controller/EtherCAT Master")));

    Discover(L"Controller/EtherCAT Master");
    EXPECT_EQ((std::vector<Row>{{L"EC-X9 (Address 0) (Already In Project)", 1}, {L"VF-D04 (Address 1) ", 0}}),
              Rows());
    // On the slave road the record is listed with flag 0, as if it could be copied, and the
    // refusal comes from the copy itself as an error code.
    EXPECT_EQ(static_cast<HRESULT>(0x800544AB), Copy(L"(Address 1)"));
    EXPECT_EQ("Device:7322@0", Devices(Item(L"Controller/EtherCAT Master")));
}

TEST_F(DiscoverySessionTest, ASlaveCopyThatRunsOutOfTaskMemoryLeavesTheProjectAsItWas) {
    Open(L"discovery-bus.xml");
    Discover(L"Bus Controller/EtherCAT Master");
    // This row and the master below are used in all rounds, so the dialog must not be reopened
    // inside the loop.
    const HostDiscoveryRow* drive = RowWith(L"(Address 4)");
    ASSERT_NE(nullptr, drive);
    HostProjectItem& master = Item(L"Bus Controller/EtherCAT Master");

    qx::test::MallocSpyRegistration spy;
    qx::test::TaskAllocatorRefusals refusals(*spy);
    qx::test::RefusalLoop loop(refusals);
    // The project is not reopened between rounds. Anything a refused copy left behind would still
    // be there in the next round and show up in its device text.
    while (loop.NextRound()) {
        const HRESULT result = loop.Run([&] { return dialog_->Copy({drive}); });
        // Read after Run has returned, so that the refusal meets the copy and not this reading.
        const std::string devices = Devices(master);
        if (loop.Refused()) {
            // The model's codes for memory that ran out, a slave whose construction ran out of it,
            // and the host's answer to an I/O-variable item asked for without its name.
            const HRESULT expected[] = {E_OUTOFMEMORY, static_cast<HRESULT>(0x80054401),
                                        static_cast<HRESULT>(0x80054483), E_INVALIDARG};
            // Which of the codes comes back depends on the step whose request was refused, so
            // membership in the list is checked and not one value.
            EXPECT_NE(std::end(expected), std::find(std::begin(expected), std::end(expected), result))
                << loop << ": " << std::hex << result;
            EXPECT_EQ("Coupler:3088@0{Outputs:2626@1}", devices) << loop;
        } else {
            EXPECT_EQ(S_OK, result);
            EXPECT_EQ("Coupler:3088@0{Outputs:2626@1},Device:768@4", devices);
        }
        // Done at the end of each round so that objects detached by one copy are not carried into
        // the next.
        session_.Project()->ReleaseDetachedObjects();
    }
    EXPECT_LT(0u, loop.RefusedRounds());
}

TEST_F(DiscoverySessionTest, SlaveDiscoveryOfAnOfflineMasterOrABrokenBusShowsItsMessage) {
    Open(L"discovery-targets.xml");
    Discover(L"Single Controller/Offline Master");
    EXPECT_EQ((std::vector<Row>{{Text(122), 1}}), Rows());

    Open(L"discovery-bus.xml");
    PointAt(L"Bus Controller", L"127.0.0.13");
    Discover(L"Bus Controller/EtherCAT Master");
    EXPECT_EQ((std::vector<Row>{{Text(165), 1}}), Rows());
    // The message record copies nothing.
    EXPECT_EQ(S_OK, dialog_->Copy({&dialog_->Rows().front()}));
    EXPECT_EQ("Coupler:3088@0{Outputs:2626@1}", Devices(Item(L"Bus Controller/EtherCAT Master")));
}

TEST_F(DiscoverySessionTest, ModuleRecordsHaveTheStatusOfTheirSlotAndCopyReplacesOrAdds) {
    Open(L"discovery-targets.xml");
    ASSERT_EQ(S_OK, Discover(L"Controller").Copy({RowWith(L"(ID:0)")}));
    PointAt(L"Controller", L"127.0.0.19");
    Discover(L"Controller/EtherCAT Master/Device4");
    // The label for slot 2 names both modules: TS-DI8 is the one found, TS-DO4 the one in the
    // project. The copies below bear this out, as slot 2 goes from code 1026 to 2049, and the
    // TS-DO4 copied into slot 5 has code 1026.
    EXPECT_EQ((std::vector<Row>{
                  {L"0000 (Address 3) \n" + Text(137), 1},
                  {L"QX 2457 (Address 4) \n" + Text(136), 1},
                  {L"TS-DI8 (Address 1) (Already In Project)", 1},
                  {L"TS-DI8 (Address 2) \n" + Text(142) + L"TS-DO4" + Text(141), 0},
                  {L"TS-DO4 (Address 5) ", 0},
              }),
              Rows());

    const struct {
        const wchar_t* chosen;
        const char* modules;
    } cases[] = {
        {L"(Address 1)", "Mod1:2049@1,Mod2:1026@2"},
        // The old module's item goes; the new one takes the slot.
        {L"(Address 2)", "Mod1:2049@1,Mod2:2049@2"},
        {L"(Address 3)", "Mod1:2049@1,Mod2:1026@2"},
        {L"(Address 4)", "Mod1:2049@1,Mod2:1026@2"},
        {L"(Address 5)", "Mod1:2049@1,Mod2:1026@2,Mod5:1026@5"},
    };
    for (const auto& c : cases) {
        Open(L"discovery-targets.xml");
        ASSERT_EQ(S_OK, Discover(L"Controller").Copy({RowWith(L"(ID:0)")}));
        PointAt(L"Controller", L"127.0.0.19");
        Discover(L"Controller/EtherCAT Master/Device4");
        EXPECT_EQ(S_OK, Copy(c.chosen)) << e2e::Narrow(c.chosen);
        EXPECT_EQ(c.modules, Devices(Item(L"Controller/EtherCAT Master/Device4"))) << e2e::Narrow(c.chosen);
    }
}

TEST_F(DiscoverySessionTest, ChassisModulesAreMatchedAgainstTheModrixItemsOfItsFpgaTarget) {
    Open(L"discovery-targets.xml");
    PointAt(L"Controller", L"127.0.0.20");
    ASSERT_EQ(S_OK, Discover(L"Controller").Copy({RowWith(L"(ID:0)")}));
    HostProjectItem& chassis = Item(L"Controller/EtherCAT Master/Device");
    // The host's FPGA target of the chassis holds a Modrix item of the detected model in slot 2
    // and one of model 5 in slot 3.
    HostComPtr<IovFpgaTargetService> targets;
    HostComPtr<IovModrixModuleService> modules;
    ASSERT_EQ(S_OK, session_.Project()->QueryService(__uuidof(IovFpgaTargetService), __uuidof(IovFpgaTargetService),
                                                     reinterpret_cast<void**>(targets.Receive())));
    ASSERT_EQ(S_OK, session_.Project()->QueryService(__uuidof(IovModrixModuleService),
                                                     __uuidof(IovModrixModuleService),
                                                     reinterpret_cast<void**>(modules.Receive())));
    HostItemRecord chassisRecord;
    chassisRecord.Record().id = chassis.Id();
    HostItemRecord target;
    // Only the id is filled in to name the chassis as the parent. The record returned carries the
    // id of the new target, by which its item is looked up.
    ASSERT_EQ(S_OK, targets->CreateFpgaTarget(chassisRecord.Get(), L"FPGA", L"", target.Get()));
    HostProjectItem* const targetItem = session_.Project()->FindItemById(target.Record().id);
    ASSERT_NE(nullptr, targetItem);
    for (const auto& [model, slot] : {std::pair<ULONG, ULONG>{0x9201, 2}, {5, 3}}) {
        HostComPtr<IUnknown> made;
        ASSERT_EQ(S_OK, modules->CreateModule(0x1C47, model, slot, static_cast<IovProjectItem*>(targetItem),
                                              made.Receive()));
    }
    Services().AddImage(L"ECAT_BrevModule.png");
    Services().AddImage(L"ECAT_BrevModuleWarning.png");

    PointAt(L"Controller", L"127.0.0.21");
    Discover(L"Controller/EtherCAT Master/Device");
    // Slot 2 holds the detected model and slot 3 another one, whose number 5 is set into the
    // message. Both have flag 1, so unlike a module of a modular device, a differing Modrix item
    // is not offered for replacement. Slot 4 is empty and can be copied.
    EXPECT_EQ((std::vector<Row>{
                  {L"EC-AI2 (Slot 2) \n" + Text(157), 1},
                  {L"EC-AI2 (Slot 3) \n" + Text(142) + L"5" + Text(158), 1},
                  {L"EC-AI2 (Slot 4) ", 0},
              }),
              Rows());
    const HostDiscoveryRow* free = RowWith(L"(Slot 4)");
    ASSERT_NE(nullptr, free);
    EXPECT_EQ(Services().ImageIcon(L"ECAT_BrevModule.png"), free->description.icon);
    EXPECT_EQ(Services().ImageIcon(L"ECAT_BrevModuleWarning.png"), RowWith(L"(Slot 3)")->description.icon);
}

TEST_F(DiscoverySessionTest, AModuleDetectionThatFailsShowsTheMessageOfItsCode) {
    const struct {
        const wchar_t* controller;
        UINT message;
    } cases[] = {
        {L"127.0.0.22", 165},
        {L"127.0.0.23", 170},
        {L"127.0.0.24", 119},
    };
    for (const auto& c : cases) {
        // Each case needs the chassis made by a working controller before the target is pointed at
        // the one whose detection fails. The failure then shows as a single message record in
        // place of the modules.
        Open(L"discovery-targets.xml");
        PointAt(L"Controller", L"127.0.0.20");
        ASSERT_EQ(S_OK, Discover(L"Controller").Copy({RowWith(L"(ID:0)")}));
        PointAt(L"Controller", c.controller);
        Discover(L"Controller/EtherCAT Master/Device");
        EXPECT_EQ((std::vector<Row>{{Text(c.message), 1}}), Rows()) << e2e::Narrow(c.controller);
    }
}

TEST_F(DiscoverySessionTest, ACustomFpgaChassisWithFpgaSupportGetsItsFpgaOnlyModulesThatTheHostSupports) {
    folder_.Write(L"HaltCustomFpgaWarning.gd", "output 3 = 1\noutput 5 = 0\n");
    Open(L"discovery-targets.xml");
    Services().SetOptionFlags(kHostFpgaSupportFlag);
    // Product 22 comes from the controller as -22; 17, found in slot 3, is not listed for the
    // maker's PCI vendor id.
    session_.Project()->ModuleListService()->SetModules({{0x1C48, 17}, {0x1C47, 22}, {0x1C47, 30}, {0x1C47, 0xFFFF}});
    // The option flag and the module list belong to the open project, so they are set after Open
    // and before this copy. The list only permits: product 30 is on it and still gets no item,
    // while 17 is listed under another vendor id and is left out.
    ASSERT_EQ(S_OK, Discover(L"Controller").Copy({RowWith(L"(ID:0)")}));

    // Plain detection's module in slot 1 is the chassis' own; the FPGA target takes only what
    // FPGA mode alone finds, and the process data of the image stand beside them.
    HostProjectItem& chassis = Item(L"Controller/EtherCAT Master/Device5");
    std::vector<std::string> below;
    for (const auto& child : chassis.Children()) {
        // One line for each child, with its own children after slashes: "QX 7322 / QX 22 Slot 4"
        // is the FPGA target with one module and that module's location.
        std::string line = e2e::Narrow(child->Name());
        for (const auto& grandchild : child->Children()) {
            std::wstring location;
            BSTR text = nullptr;
            if (grandchild->Bag()->GetValue(kBrevLocationKey, &text) == S_OK) {
                location = text;
                // The text handed out by GetValue is the caller's to free, which is done once it
                // has been copied.
                SysFreeString(text);
            }
            line += " / " + e2e::Narrow(grandchild->Name()) + " " + e2e::Narrow(location);
        }
        below.push_back(line);
    }
    EXPECT_EQ((std::vector<std::string>{"QX 37377", "QX 7322 / QX 22 Slot 4", "AI 1", "DO 1"}),
              below);
    ULONG index = 0;
    // Index 3 is "DO 1", the last of the four children in the list above.
    ASSERT_EQ(S_OK, chassis.Children().at(3)->Bag()->GetUInt32(kProcessDataIndexKey, &index));
    EXPECT_EQ(0u, index);
    // Starts at a value other than the expected 1, so that a match can only come from the
    // property.
    ULONG kind = 99;
    ASSERT_EQ(S_OK, chassis.Children().at(3)->Bag()->GetUInt32(kProcessDataKindKey, &kind));
    EXPECT_EQ(1u, kind);
}

} // namespace
