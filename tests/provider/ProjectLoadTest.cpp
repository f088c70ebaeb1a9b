// Loading a project into the model: real-time targets, masters and slaves get their logic items,
// linked through "_logicItemPtr"; a second load keeps them; the project check reports a chassis
// that is no longer supported.

#include "ProviderTestSupport.h"

#include "BusProfiles.h"
#include "HostProject.h"
#include "HostProjectItem.h"
#include "HostPropertyBag.h"
#include "model/CMasterLogicItem.h"
#include "model/CPDOCollectionLogicItem.h"
#include "model/CPDOLogicItem.h"
#include "model/CSDOCollectionLogicItem.h"
#include "model/CSlaveLogicItem.h"
#include "model/CTargetLogicItem.h"
#include "model/LiveLogicItems.h"
#include "provider/CMasterItem.h"

#include <host/ProjectProvider.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace provider_test {
namespace {

using namespace bus;

using qx::ecat::configurator::logic::CMasterLogicItem;
using qx::ecat::configurator::logic::CPDOLogicItem;
using qx::ecat::configurator::logic::CSlaveLogicItem;
using qx::ecat::configurator::logic::CTargetLogicItem;
using qx::ecat::configurator::logic::InitCmd;
using qx::ecat::configurator::ov::CMasterItem;
using qx::ecat::configurator::logic::ResolveLogicItem;

class ProjectLoadTest : public ::testing::Test {
protected:
    // The provider is connected first, then asked for its project interface, then attached to the
    // site. Tests therefore start attached and can load at once; on a detached site the load
    // answers E_FAIL. If an assertion here fails, gtest skips the test body but still runs
    // TearDown.
    void SetUp() override {
        ASSERT_EQ(S_OK, hostProject_->ConnectProvider(provider_.Get()));
        projectProvider_ = Part<IovProjectProvider>(provider_.Get());
        ASSERT_EQ(S_OK, projectProvider_->AttachProject(Site()));
    }
    // Undoes SetUp in reverse: detach while the project is still open, drop the interface, then
    // close. The detach result is not checked, because one test has already detached the site
    // itself by the time this runs.
    void TearDown() override {
        projectProvider_->DetachProject(Site());
        projectProvider_.Reset();
        hostProject_->Close();
    }

    // The cast through IovProject gives attach, load, check and detach the same IUnknown pointer
    // for the project. It adds no reference, so callers must not release it.
    IUnknown* Site() const { return static_cast<IovProject*>(hostProject_.Get()); }

    HostComPtr<HostProjectItem> AddTarget(const std::wstring& name, const wchar_t* alias) {
        HostComPtr<HostProjectItem> target = hostProject_->Root()->AddChild(kTargetTypes[0], name);
        target->Bag()->SetText(L"alias.value", alias, 1);
        return target;
    }

    static HostComPtr<HostProjectItem> AddMaster(HostProjectItem& target, const std::wstring& name, ULONG adapter) {
        HostComPtr<HostProjectItem> master = target.AddChild(kMasterType, name);
        master->Bag()->SetUInt32(L"ECAT.Adapter.Index", adapter, 1);
        master->Bag()->SetText(L"ECAT.Name", name.c_str(), 1);
        master->Bag()->SetUInt32(L"ECAT.Master.CyclicPercentage", 40, 1);
        master->Bag()->SetInt32(L"ECAT.Master.UserShift", -25, 1);
        master->Bag()->SetBool(L"ECAT.Master.LRWEnabled", TRUE, 1);
        master->Bag()->SetText(L"ECAT.Master.Comments", L"line 2", 1);
        return master;
    }

    // A missing link is recorded with EXPECT, since gtest's ASSERT macros cannot be used in a
    // function that returns a value. The test runs on after that failure, so callers that
    // dereference the resolved item should assert on it first.
    static LONG Link(const HostProjectItem& item) {
        LONG value = 0;
        EXPECT_EQ(S_OK, item.Bag()->GetInt32(L"_logicItemPtr", &value)) << "no link on the item";
        return value;
    }

    // gtest builds a new fixture object for every test, so these initialisers run anew each time.
    // projectProvider_ stays empty until SetUp has connected the provider.
    CqxComPtr<IzrProvider> provider_ = NewProvider();
    HostComPtr<HostProject> hostProject_ = HostProject::Create();
    CqxComPtr<IovProjectProvider> projectProvider_;
};

// Two masters below one target show that each gets its own logic item with its own name and
// adapter, while both share the target's item as parent.
TEST_F(ProjectLoadTest, TargetsAndMastersAreLinkedToLogicItemsBuiltFromTheirKeys) {
    const auto target = AddTarget(L"Line", L"192.168.10.20");
    const auto first = AddMaster(*target.Get(), L"Upper", 1);
    const auto second = AddMaster(*target.Get(), L"Lower", 2);
    // A child of a foreign type must be passed over: the target has three host children, but its
    // logic item is expected to have two.
    target->AddChild(kForeignType, L"Notes");

    ASSERT_EQ(S_OK, projectProvider_->LoadProject(Site()));

    // The property holds a plain number. ResolveLogicItem turns it back into a typed pointer,
    // which must be asserted before the lines below dereference it.
    auto* const targetItem = ResolveLogicItem<CTargetLogicItem>(Link(*target.Get()));
    ASSERT_NE(nullptr, targetItem);
    EXPECT_EQ(qx::kfe::StringBase<char>("192.168.10.20"), targetItem->GetAddress());
    ASSERT_EQ(2u, targetItem->GetChildCount());
    const struct {
        const HostProjectItem* item;
        const wchar_t* name;
        ULONG adapter;
    } masters[] = {{first.Get(), L"Upper", 1}, {second.Get(), L"Lower", 2}};
    for (const auto& row : masters) {
        auto* const master = ResolveLogicItem<CMasterLogicItem>(Link(*row.item));
        ASSERT_NE(nullptr, master) << row.name;
        EXPECT_EQ(targetItem, master->GetParent());
        EXPECT_EQ(qx::kfe::StringBase<wchar_t>(row.name), master->GetName());
        EXPECT_EQ(row.adapter, master->GetAdapterIndex());
        EXPECT_EQ(40u, master->GetCyclicPercentage());
        EXPECT_EQ(-25, master->GetUserShift());
        EXPECT_TRUE(master->IsLRWEnabled());
        EXPECT_EQ(qx::kfe::StringBase<wchar_t>(L"line 2"), master->GetComments());
        // The model side keeps the host item's id, so the pair can be matched in both directions:
        // by link from the host, by id from the model.
        EXPECT_TRUE(::IsEqualGUID(row.item->Id(), master->GetHostItemId()));
        // The link is the host's runtime property: never saved with the project.
        EXPECT_FALSE(row.item->Bag()->Find(L"_logicItemPtr")->persist);
    }
}

// The second load is started through ValidateProject, which reads the project into the model again
// before it looks for problems. Existing logic items must be reused, yet their values refreshed.
TEST_F(ProjectLoadTest, ASecondLoadKeepsTheLogicItemsTheItemsStillName) {
    const auto target = AddTarget(L"Line", L"192.168.10.20");
    const auto master = AddMaster(*target.Get(), L"Upper", 1);
    ASSERT_EQ(S_OK, projectProvider_->LoadProject(Site()));
    // The raw numbers are kept from before the second load; equal numbers afterwards show that the
    // items were not rebuilt.
    const LONG targetLink = Link(*target.Get());
    const LONG masterLink = Link(*master.Get());
    // Changes a key after the first load. The master had 40 from AddMaster, so 65 in the model can
    // only come from a second read.
    master->Bag()->SetUInt32(L"ECAT.Master.CyclicPercentage", 65, 1);

    // Starts at 9 so that the expected 0 proves the provider wrote the count.
    ULONG count = 9;
    BSTR* titles = nullptr;
    BSTR* texts = nullptr;
    ASSERT_EQ(S_OK, Part<IovProjectProvider>(provider_.Get())->ValidateProject(Site(), &count, &titles, &texts));
    EXPECT_EQ(0u, count);
    EXPECT_EQ(targetLink, Link(*target.Get()));
    EXPECT_EQ(masterLink, Link(*master.Get()));
    auto* const targetItem = ResolveLogicItem<CTargetLogicItem>(targetLink);
    ASSERT_NE(nullptr, targetItem);
    EXPECT_EQ(1u, targetItem->GetChildCount()) << "no second master beside the first";
    EXPECT_EQ(65u, ResolveLogicItem<CMasterLogicItem>(masterLink)->GetCyclicPercentage()) << "read again";
}

// A link can be present without naming a live item. The load must neither trust nor keep such a
// number, but build a target from the keys and write a link that resolves.
TEST_F(ProjectLoadTest, ALinkThatNamesNoLiveTargetGivesTheItemANewOne) {
    const auto target = AddTarget(L"Line", L"10.0.0.7");
    // Planted before the first load, when no logic item has been made for this target yet.
    target->Bag()->SetInt32(L"_logicItemPtr", 0x1234, 0);
    ASSERT_EQ(S_OK, projectProvider_->LoadProject(Site()));
    auto* const targetItem = ResolveLogicItem<CTargetLogicItem>(Link(*target.Get()));
    ASSERT_NE(nullptr, targetItem);
    EXPECT_EQ(qx::kfe::StringBase<char>("10.0.0.7"), targetItem->GetAddress());
}

// A master below a folder has no real-time target above it. The load still succeeds, but writes no
// link on the master or on the folder.
TEST_F(ProjectLoadTest, OnlyRealTimeTargetsAndTheMastersBelowThemAreLoaded) {
    const auto folder = hostProject_->Root()->AddChild(kForeignType, L"Folder");
    const auto stray = AddMaster(*folder.Get(), L"Stray", 3);
    ASSERT_EQ(S_OK, projectProvider_->LoadProject(Site()));
    EXPECT_EQ(nullptr, stray->Bag()->Find(L"_logicItemPtr"));
    EXPECT_EQ(nullptr, folder->Bag()->Find(L"_logicItemPtr"));
}

// Runs the check without an earlier LoadProject, which shows that ValidateProject does its own
// load. Product code 7321 must yield one problem and 7322 none.
TEST_F(ProjectLoadTest, TheProjectCheckReportsAChassisOfTheModelNoLongerSupported) {
    const struct {
        ULONG productCode;
        ULONG problems;
    } cases[] = {{7321, 1}, {7322, 0}};
    for (const auto& row : cases) {
        const auto target = AddTarget(L"Line " + std::to_wstring(row.productCode), L"192.168.10.20");
        const auto master = AddMaster(*target.Get(), L"Master", 1);
        const auto chassis = master->AddChild(kChassisSlaveType, L"Chassis");
        chassis->Bag()->SetUInt32(L"ECAT.Slave.ProductCode", row.productCode, 1);

        ULONG count = 9;
        BSTR* titles = nullptr;
        BSTR* texts = nullptr;
        ASSERT_EQ(S_OK, projectProvider_->ValidateProject(Site(), &count, &titles, &texts));
        ASSERT_EQ(row.problems, count) << row.productCode;
        // The two arrays run in parallel, title and text of a problem at the same position. The
        // caller owns the strings as well as the arrays: SysFreeString for each string,
        // CoTaskMemFree for the array holding them.
        if (count == 1) {
            EXPECT_EQ(L"Unsupported Brevakon chassis found in project", TextOf(titles[0]));
            EXPECT_EQ(L"The QX-7321 is no longer supported in Orvana", TextOf(texts[0]));
            ::SysFreeString(titles[0]);
            ::SysFreeString(texts[0]);
        } else {
            // Without problems the arrays are null and not merely empty. The CoTaskMemFree calls
            // below accept null, so both branches share them.
            EXPECT_EQ(nullptr, titles);
            EXPECT_EQ(nullptr, texts);
        }
        ::CoTaskMemFree(titles);
        ::CoTaskMemFree(texts);
        // Both rows use the same project. Left in place, the 7321 chassis of the first pass would
        // be counted again in the second, which expects 0.
        hostProject_->Root()->RemoveChild(target.Get(), 0);
    }
}

// Separates two refusals: a null site gives E_POINTER, a site that is not attached gives E_FAIL.
TEST_F(ProjectLoadTest, ALoadWithoutAProjectOrAttachedSiteIsRefused) {
    EXPECT_EQ(E_POINTER, projectProvider_->LoadProject(nullptr));
    projectProvider_->DetachProject(Site());
    EXPECT_EQ(E_FAIL, projectProvider_->LoadProject(Site()));
    ULONG count = 7;
    // The outs start with an invalid non-null value. Null afterwards proves that the provider
    // clears them even when it fails, so a caller can free them without looking at the result
    // first.
    BSTR* titles = reinterpret_cast<BSTR*>(1);
    BSTR* texts = reinterpret_cast<BSTR*>(1);
    EXPECT_EQ(E_FAIL, projectProvider_->ValidateProject(Site(), &count, &titles, &texts));
    EXPECT_EQ(0u, count);
    EXPECT_EQ(nullptr, titles);
    EXPECT_EQ(nullptr, texts);
}

// --- Slaves --------------------------------------------------------------------------------

struct InitCmdKeys {
    LONG source;
    LONG destination;
    LONG index;
    LONG subIndex;
    // Travels as text from key to model: "0A" written here is expected back as "0A", not as a
    // number.
    const wchar_t* data;
    const wchar_t* comment;
    BOOL dependOnSlot;
};

// Adds what slave tests share: device profiles from the test folder, one target with one master,
// and helpers that write a slave's keys and read the resulting slave back from the model.
class SlaveLoadTest : public ProjectLoadTest {
protected:
    // The base version runs first because it attaches the project. Target and master are only
    // added as host items here; no load has run yet, so tests can still add slaves and keys before
    // the first one.
    void SetUp() override {
        ProjectLoadTest::SetUp();
        // After the attach, whose helper tells the shared catalog the installer's folders.
        ConfDDManager* const manager = qx::ecat::configurator::logic::GetModelDeviceManager();
        ASSERT_NE(nullptr, manager);
        // The leading L"" joins with the adjacent folder literal and makes the whole path wide
        // even if the macro expands to a plain string. The expectations about assigned PDOs and
        // watchdog dividers depend on the profiles in this folder.
        ASSERT_EQ(0, manager->SetProfileFolders(L"" PAXUM_BUS_PROFILE_DIR L"/PaxumECAT/DD", nullptr));
        target_ = AddTarget(L"Bus", L"127.0.0.3");
        master_ = AddMaster(*target_.Get(), L"Master", 0);
    }

    // Writes identity, position and name only. Selection, init commands, shifts and watchdog keys
    // are left out on purpose of the tests: each adds what it needs, and the write-back test
    // relies on the watchdog keys being absent. The parent may be the master or another slave.
    static HostComPtr<HostProjectItem> AddSlave(HostProjectItem& parent, const GUID& type, const std::wstring& name,
                                                const DeviceId& device, ULONG position, ULONG serial = 0) {
        HostComPtr<HostProjectItem> slave = parent.AddChild(type, name);
        HostPropertyBag& bag = *slave->Bag();
        bag.SetUInt32(L"ECAT.Slave.VendorID", device.vendor, 1);
        bag.SetUInt32(L"ECAT.Slave.ProductCode", device.product, 1);
        bag.SetUInt32(L"ECAT.Slave.RevisionNo", device.revision, 1);
        bag.SetUInt32(L"ECAT.Slave.SerialNo", serial, 1);
        bag.SetUInt32(L"ECAT.Slave.PositionAddress", position, 1);
        bag.SetText(L"ECAT.Name", name.c_str(), 1);
        return slave;
    }

    // Stores the list as a count plus numbered keys starting at 0. Two commands give Num = 2 with
    // Data0 and Data1, Comment0 and Comment1, and so on. Removing one numbered key while the count
    // stays makes the list incomplete, which the failure tests use.
    static void SetInitCmds(HostPropertyBag& bag, const std::vector<InitCmdKeys>& commands) {
        bag.SetInt32(L"ECAT.Slave.InitCmd.Num", static_cast<LONG>(commands.size()), 1);
        for (std::size_t i = 0; i < commands.size(); ++i) {
            const std::wstring n = std::to_wstring(i);
            bag.SetInt32((L"ECAT.Slave.InitCmd.SourceState" + n).c_str(), commands[i].source, 1);
            bag.SetInt32((L"ECAT.Slave.InitCmd.DestinationState" + n).c_str(), commands[i].destination, 1);
            bag.SetInt32((L"ECAT.Slave.InitCmd.ObjectIndex" + n).c_str(), commands[i].index, 1);
            bag.SetInt32((L"ECAT.Slave.InitCmd.ObjectSubIndex" + n).c_str(), commands[i].subIndex, 1);
            bag.SetText((L"ECAT.Slave.InitCmd.Data" + n).c_str(), commands[i].data, 1);
            bag.SetText((L"ECAT.Slave.InitCmd.Comment" + n).c_str(), commands[i].comment, 1);
            bag.SetBool((L"ECAT.Slave.InitCmd.DependOnSlot" + n).c_str(), commands[i].dependOnSlot, 1);
        }
    }

    // Unlike Link, this records no failure when the property is missing but returns null, so it
    // also suits items that may have been left without a slave.
    static CSlaveLogicItem* SlaveOf(const HostProjectItem& item) {
        LONG value = 0;
        return item.Bag()->GetInt32(L"_logicItemPtr", &value) == S_OK ? ResolveLogicItem<CSlaveLogicItem>(value)
                                                                        : nullptr;
    }

    // Resolves the link anew on every call instead of caching a pointer. It needs a load to have
    // run, since Link records a failure on an unlinked master.
    CMasterLogicItem* MasterLogic() const { return ResolveLogicItem<CMasterLogicItem>(Link(*master_.Get())); }

    static std::vector<InitCmd> CommandsOf(const CSlaveLogicItem& slave) {
        std::vector<InitCmd> commands;
        // Checked twice so that a missing collection is reported as a failure and yields an empty
        // list; the call below would otherwise go through a null pointer.
        EXPECT_NE(nullptr, slave.GetSDOCollection());
        if (slave.GetSDOCollection() != nullptr) {
            EXPECT_EQ(0, slave.GetSDOCollection()->GetInitCommands(commands));
        }
        return commands;
    }

    // The PDO indices a sync manager carries, in the collection's order.
    static std::vector<std::uint16_t> AssignedPdos(const CSlaveLogicItem& slave) {
        std::vector<std::uint16_t> indices;
        if (slave.GetPDOCollection() != nullptr) {
            for (const auto& child : slave.GetPDOCollection()->GetChildren()) {
                const auto* const pdo = dynamic_cast<const CPDOLogicItem*>(child.get());
                // PDOs that are not selected stay in the collection and differ only by this flag,
                // so counting children would not show the selection. A slave without a collection
                // gives an empty list.
                if (pdo != nullptr && pdo->IsAssigned()) {
                    indices.push_back(pdo->GetPDOIndex());
                }
            }
        }
        return indices;
    }

    HostComPtr<HostProjectItem> target_;
    HostComPtr<HostProjectItem> master_;
};

// The rows differ in every field, so swapped rows, or fields taken from the wrong number, show up
// in the comparisons.
const std::vector<InitCmdKeys> kDriveCommands = {
    {2, 4, 0x6060, 0, L"0A", L"Profile position", FALSE},
    {4, 8, 0x2010, 3, L"E803", L"Following window", TRUE},
};

// The host nests the E-bus slaves below the coupler, whereas the model is flat: all four slaves
// must be children of the master.
TEST_F(SlaveLoadTest, EthernetAndEbusSlavesStandUnderTheMasterWithTheIdentitySelectionAndCommandsOfTheirKeys) {
    const auto coupler = AddSlave(*master_.Get(), kEnetSlaveType, L"Coupler", kCoupler, 0);
    const auto inputs = AddSlave(*coupler.Get(), kEbusSlaveType, L"Inputs", kInputTerminal, 1);
    const auto outputs = AddSlave(*coupler.Get(), kEbusSlaveType, L"Outputs", kOutputTerminal, 2);
    // The selection key lists PDO indices in decimal, each followed by a colon. 5633 is 0x1601,
    // the index expected for this slave at the end of the test.
    outputs->Bag()->SetText(L"ECAT.Slave.SelectedPDOIndex", L"5633:", 1);
    const auto drive = AddSlave(*master_.Get(), kEnetSlaveType, L"Axis 1", kDrive, 3, 4711);
    SetInitCmds(*drive->Bag(), kDriveCommands);
    drive->Bag()->SetUInt32(L"ECAT.Slave.Sync0Shift", 125, 1);
    // Negative, so a read as an unsigned number would not give the expected -12.
    drive->Bag()->SetInt32(L"ECAT.Slave.InputCorrection", -12, 1);
    drive->Bag()->SetUInt32(L"ECAT.Slave.OutputSyncMode", 1, 1);

    ASSERT_EQ(S_OK, projectProvider_->LoadProject(Site()));

    CMasterLogicItem* const master = MasterLogic();
    ASSERT_NE(nullptr, master);
    ASSERT_EQ(4u, master->GetChildCount()) << "E-bus slaves are the master's, not the coupler's";
    for (const auto* item : {coupler.Get(), inputs.Get(), outputs.Get(), drive.Get()}) {
        CSlaveLogicItem* const slave = SlaveOf(*item);
        ASSERT_NE(nullptr, slave) << "no slave for " << TextOf(item->Id());
        EXPECT_EQ(master, slave->GetParent());
        EXPECT_EQ(TextOf(item->Id()), TextOf(slave->GetHostItemId()));
        // AddSlave does not write this key, so finding it shows that the load put it there. In
        // contrast to the link it is saved with the project.
        const HostProperty* const sortType = item->Bag()->Find(L"QX.SortType");
        ASSERT_NE(nullptr, sortType);
        EXPECT_EQ(HostProperty::Type::Int32, sortType->type);
        EXPECT_EQ(1, sortType->number);
        EXPECT_TRUE(sortType->persist);
    }
    EXPECT_EQ(0u, SlaveOf(*coupler.Get())->GetChildCount());

    // The reference is good because the loop above has already asserted a live slave for this
    // item.
    CSlaveLogicItem& axis = *SlaveOf(*drive.Get());
    EXPECT_EQ(kOstrander, axis.GetIdentity().vendorId);
    EXPECT_EQ(kDrive.product, axis.GetIdentity().productCode);
    EXPECT_EQ(kDrive.revision, axis.GetIdentity().revisionNumber);
    EXPECT_EQ(4711u, axis.GetIdentity().serialNumber);
    EXPECT_EQ(3, axis.GetPositionAddress());
    EXPECT_EQ(qx::kfe::StringBase<wchar_t>(L"Axis 1"), axis.GetName());
    EXPECT_EQ(125u, axis.Settings().sync0Shift);
    EXPECT_EQ(-12, axis.Settings().inputCorrection);
    EXPECT_EQ(1u, axis.Settings().outputSyncMode);

    const std::vector<InitCmd> commands = CommandsOf(axis);
    ASSERT_EQ(2u, commands.size()) << "the keys' commands replace the profile's";
    EXPECT_EQ(0x6060, commands[0].ObjectIndex);
    EXPECT_EQ(qx::kfe::StringBase<wchar_t>(L"0A"), commands[0].Data);
    EXPECT_FALSE(commands[0].DependOnSlot);
    EXPECT_EQ(0x2010, commands[1].ObjectIndex);
    EXPECT_EQ(3, commands[1].ObjectSubIndex);
    EXPECT_EQ(4u, commands[1].SourceState);
    EXPECT_EQ(8u, commands[1].DestinationState);
    EXPECT_EQ(qx::kfe::StringBase<wchar_t>(L"Following window"), commands[1].Comment);
    EXPECT_TRUE(commands[1].DependOnSlot);

    EXPECT_EQ((std::vector<std::uint16_t>{0x1601}), AssignedPdos(*SlaveOf(*outputs.Get())));
    // No selection key was written for the inputs, so 0x1A00 comes from the device profile and not
    // from the project.
    EXPECT_EQ((std::vector<std::uint16_t>{0x1A00}), AssignedPdos(*SlaveOf(*inputs.Get())));
}

// The device has no profile in the test folder. Its selection and commands have no collection to
// go into, yet the load must succeed and still take the identity from the keys.
TEST_F(SlaveLoadTest, ASlaveWithoutAProfileLoadsWithoutCollections) {
    const auto spare = AddSlave(*master_.Get(), kEnetSlaveType, L"Spare", kUndescribedCoupler, 4);
    spare->Bag()->SetText(L"ECAT.Slave.SelectedPDOIndex", L"5632:", 1);
    SetInitCmds(*spare->Bag(), {kDriveCommands[0]});

    ASSERT_EQ(S_OK, projectProvider_->LoadProject(Site()));

    CSlaveLogicItem* const slave = SlaveOf(*spare.Get());
    ASSERT_NE(nullptr, slave);
    EXPECT_FALSE(slave->IsProfileAvailable());
    EXPECT_EQ(nullptr, slave->GetPDOCollection());
    EXPECT_EQ(nullptr, slave->GetSDOCollection());
    EXPECT_EQ(kUndescribedCoupler.revision, slave->GetIdentity().revisionNumber);
}

// A failing slave stops the load but does not undo it: the coupler, read before the drive, stays
// linked in the model, while the half-read drive is taken out again.
TEST_F(SlaveLoadTest, IncompleteInitCommandKeysStopTheLoadWithTheBagsCodeAndLeaveNoSlave) {
    const auto coupler = AddSlave(*master_.Get(), kEnetSlaveType, L"Coupler", kCoupler, 0);
    const auto drive = AddSlave(*master_.Get(), kEnetSlaveType, L"Axis 1", kDrive, 3);
    SetInitCmds(*drive->Bag(), kDriveCommands);
    // The count key still says 2, so the load asks for Data1 and fails on it.
    drive->Bag()->RemoveProperty(L"ECAT.Slave.InitCmd.Data1");
    BSTR missing = nullptr;
    // Asks the bag for the same missing key to learn its failure code. The load must hand on
    // exactly that code, which keeps the test free of a fixed value.
    const HRESULT bagCode = drive->Bag()->GetValue(L"ECAT.Slave.InitCmd.Data1", &missing);
    ASSERT_TRUE(FAILED(bagCode)) << "the fixture must lack the key";

    EXPECT_EQ(bagCode, projectProvider_->LoadProject(Site()));

    EXPECT_EQ(nullptr, drive->Bag()->Find(L"_logicItemPtr"));
    CMasterLogicItem* const master = MasterLogic();
    ASSERT_NE(nullptr, master);
    ASSERT_EQ(1u, master->GetChildCount()) << "the drive is not left in the model";
    EXPECT_EQ(SlaveOf(*coupler.Get()), master->GetChildAt(0));
    // Removing the drive must also free its position; otherwise a later load of the repaired item
    // would find address 3 taken.
    EXPECT_FALSE(master->IsPositionAddressUsed(3));
}

// Counterpart of the test above for a slave that already exists: it must survive a failed reload,
// with its old commands untouched.
TEST_F(SlaveLoadTest, ASecondLoadWithIncompleteKeysKeepsTheSlavesFormerCommands) {
    const auto drive = AddSlave(*master_.Get(), kEnetSlaveType, L"Axis 1", kDrive, 3);
    SetInitCmds(*drive->Bag(), kDriveCommands);
    ASSERT_EQ(S_OK, projectProvider_->LoadProject(Site()));
    CSlaveLogicItem* const first = SlaveOf(*drive.Get());
    ASSERT_NE(nullptr, first);

    // Command 0 is changed but readable, and command 1 is broken by the next line. If commands
    // were applied one by one, the model would end up with "01"; the expected "0A" shows that the
    // list is replaced only once it has been read completely.
    drive->Bag()->SetText(L"ECAT.Slave.InitCmd.Data0", L"01", 1);
    drive->Bag()->RemoveProperty(L"ECAT.Slave.InitCmd.ObjectIndex1");
    drive->Bag()->SetText(L"ECAT.Slave.SelectedPDOIndex", L"", 1);
    ULONG value = 0;
    const HRESULT bagCode = drive->Bag()->GetUInt32(L"ECAT.Slave.InitCmd.ObjectIndex1", &value);
    ASSERT_TRUE(FAILED(bagCode));
    ULONG count = 9;
    BSTR* titles = nullptr;
    BSTR* texts = nullptr;
    // The check cannot go on without a loaded model, so it returns the load's failure code.
    EXPECT_EQ(bagCode, projectProvider_->ValidateProject(Site(), &count, &titles, &texts));

    ASSERT_EQ(first, SlaveOf(*drive.Get())) << "the bound slave stays";
    const std::vector<InitCmd> commands = CommandsOf(*first);
    ASSERT_EQ(2u, commands.size());
    EXPECT_EQ(qx::kfe::StringBase<wchar_t>(L"0A"), commands[0].Data);
    EXPECT_EQ(0x2010, commands[1].ObjectIndex);
}

// Changes the selection from 5633 (0x1601) to 5632 (0x1600) between the loads. Exactly 0x1600 is
// expected, so the new selection must replace the old one and not add to it.
TEST_F(SlaveLoadTest, ASecondLoadReusesTheLinkedSlavesAndReadsTheirKeysAgain) {
    const auto coupler = AddSlave(*master_.Get(), kEnetSlaveType, L"Coupler", kCoupler, 0);
    const auto outputs = AddSlave(*coupler.Get(), kEbusSlaveType, L"Outputs", kOutputTerminal, 2);
    outputs->Bag()->SetText(L"ECAT.Slave.SelectedPDOIndex", L"5633:", 1);
    ASSERT_EQ(S_OK, projectProvider_->LoadProject(Site()));
    const LONG couplerLink = Link(*coupler.Get());
    const LONG outputsLink = Link(*outputs.Get());

    outputs->Bag()->SetText(L"ECAT.Slave.SelectedPDOIndex", L"5632:", 1);
    // This key did not exist at the first load, so 40 also shows that newly added keys are picked
    // up.
    outputs->Bag()->SetUInt32(L"ECAT.Slave.Sync0Shift", 40, 1);
    ULONG count = 9;
    BSTR* titles = nullptr;
    BSTR* texts = nullptr;
    ASSERT_EQ(S_OK, projectProvider_->ValidateProject(Site(), &count, &titles, &texts));

    EXPECT_EQ(couplerLink, Link(*coupler.Get()));
    EXPECT_EQ(outputsLink, Link(*outputs.Get()));
    ASSERT_EQ(2u, MasterLogic()->GetChildCount()) << "no second slave beside the first";
    EXPECT_EQ((std::vector<std::uint16_t>{0x1600}), AssignedPdos(*SlaveOf(*outputs.Get())));
    EXPECT_EQ(40u, SlaveOf(*outputs.Get())->Settings().sync0Shift);
}

// The chassis has its own item type, but must be treated like other Ethernet slaves: child of the
// master, keys written back, E-bus slaves below it loaded as well. Product code 7322 is one the
// project check does not report.
TEST_F(SlaveLoadTest, AChassisIsLoadedThroughTheEthernetPath) {
    const auto chassis = AddSlave(*master_.Get(), kChassisSlaveType, L"Chassis", {716, 7322, 1}, 0);
    const auto terminal = AddSlave(*chassis.Get(), kEbusSlaveType, L"Inputs", kInputTerminal, 1);

    ASSERT_EQ(S_OK, projectProvider_->LoadProject(Site()));

    CSlaveLogicItem* const slave = SlaveOf(*chassis.Get());
    ASSERT_NE(nullptr, slave);
    EXPECT_EQ(MasterLogic(), slave->GetParent());
    EXPECT_EQ(7322u, slave->GetIdentity().productCode);
    ASSERT_NE(nullptr, chassis->Bag()->Find(L"QX.SortType"));
    // AddSlave leaves this key out, so its presence shows that the write-back of watchdog keys ran
    // for the chassis too.
    EXPECT_NE(nullptr, chassis->Bag()->Find(L"ECAT.Slave.WatchdogDivider"));
    // Its E-bus pass runs as under any Ethernet slave.
    ASSERT_NE(nullptr, SlaveOf(*terminal.Get()));
    EXPECT_EQ(MasterLogic(), SlaveOf(*terminal.Get())->GetParent());
}

TEST_F(SlaveLoadTest, ReloadingTheDevicesBelowTheMasterPutsTheProjectsSelectionAndCommandsBack) {
    const auto coupler = AddSlave(*master_.Get(), kEnetSlaveType, L"Coupler", kCoupler, 0);
    const auto outputs = AddSlave(*coupler.Get(), kEbusSlaveType, L"Outputs", kOutputTerminal, 2);
    outputs->Bag()->SetText(L"ECAT.Slave.SelectedPDOIndex", L"5633:", 1);
    const auto drive = AddSlave(*master_.Get(), kEnetSlaveType, L"Axis 1", kDrive, 3);
    SetInitCmds(*drive->Bag(), kDriveCommands);
    ASSERT_EQ(S_OK, projectProvider_->LoadProject(Site()));

    // No result is checked here; the effect shows only in the model. The slaves are looked up
    // through their links afterwards, so no pointer is held across the reload.
    CMasterItem::ReloadDeviceSubtree(nullptr, kMasterType, static_cast<IovProjectItem*>(master_.Get()));

    EXPECT_EQ((std::vector<std::uint16_t>{0x1601}), AssignedPdos(*SlaveOf(*outputs.Get())));
    const std::vector<InitCmd> commands = CommandsOf(*SlaveOf(*drive.Get()));
    ASSERT_EQ(2u, commands.size());
    EXPECT_EQ(qx::kfe::StringBase<wchar_t>(L"0A"), commands[0].Data) << "the project's, not the profile's";
}

struct WatchdogRow {
    // Also becomes the last part of the gtest name, so it must be unique and made of letters,
    // digits or underscores.
    const char* name;
    DeviceId device;
    // Set on the item before the load; 0 for none.
    ULONG presentDivider;
    // Expected after the load both in the item's bag and in the slave's settings.
    ULONG divider;
    ULONG smByIncrement;
    ULONG pdiByIncrement;
    bool byScan;
};

// gtest finds this overload by argument-dependent lookup and prints the row's name in failure
// messages instead of its raw bytes.
void PrintTo(const WatchdogRow& row, std::ostream* out) {
    *out << row.name;
}

// The fixture already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class WatchdogWriteBackTest : public SlaveLoadTest, public ::testing::WithParamInterface<WatchdogRow> {};

// The load fills in keys that the project lacks, taking the values from the slave, but leaves a
// key that is already there alone.
TEST_P(WatchdogWriteBackTest, MissingWatchdogAndSync1KeysAreWrittenFromTheSlavePresentOnesKept) {
    const WatchdogRow& row = GetParam();
    const auto slave = AddSlave(*master_.Get(), kEnetSlaveType, L"Device", row.device, 0);
    if (row.presentDivider != 0) {
        slave->Bag()->SetUInt32(L"ECAT.Slave.WatchdogDivider", row.presentDivider, 1);
    }

    ASSERT_EQ(S_OK, projectProvider_->LoadProject(Site()));

    const struct {
        const wchar_t* key;
        HostProperty::Type type;
        LONGLONG value;
    } expected[] = {
        {L"ECAT.Slave.WatchdogDivider", HostProperty::Type::UInt32, row.divider},
        {L"ECAT.Slave.SMWatchdogTimeoutByInc", HostProperty::Type::UInt32, row.smByIncrement},
        {L"ECAT.Slave.PDIWatchdogTimeoutByInc", HostProperty::Type::UInt32, row.pdiByIncrement},
        {L"ECAT.Slave.IsWatchdogTimeoutByScan", HostProperty::Type::Bool, row.byScan ? 1 : 0},
        {L"ECAT.Slave.Sync1Shift", HostProperty::Type::UInt32, 0},
    };
    for (const auto& key : expected) {
        const HostProperty* const property = slave->Bag()->Find(key.key);
        ASSERT_NE(nullptr, property) << std::wstring(key.key);
        EXPECT_EQ(key.type, property->type) << std::wstring(key.key);
        // For flags any non-zero number counts as true, so the comparison does not depend on which
        // number the bag stores for it.
        const LONGLONG value = key.type == HostProperty::Type::Bool ? (property->number != 0) : property->number;
        EXPECT_EQ(key.value, value) << std::wstring(key.key);
        EXPECT_TRUE(property->persist) << std::wstring(key.key);
    }
    EXPECT_EQ(row.divider, SlaveOf(*slave.Get())->Settings().watchdogDivider);
}

// Without a key the coupler gets 2498 and the drive 1998, so the divider depends on the device.
// The third row gives the same drive a key of 2200, which must win over 1998 in bag and slave
// alike.
INSTANTIATE_TEST_SUITE_P(Slaves, WatchdogWriteBackTest,
                         ::testing::Values(WatchdogRow{"ConstructorValues", kCoupler, 0, 2498, 1000, 1000, true},
                                           WatchdogRow{"ProfileDivider", kDrive, 0, 1998, 1000, 1000, true},
                                           WatchdogRow{"PresentDividerKept", kDrive, 2200, 2200, 1000, 1000, true}),
                         [](const ::testing::TestParamInfo<WatchdogRow>& info) { return std::string(info.param.name); });

} // namespace
} // namespace provider_test
