// The host's "New" dialog through the loaded module: the master wizard under real-time targets
// and the FPGA target wizard under a chassis, with the rows, texts and answers the user meets.

#include "HostCreateNew.h"
#include "HostCreationServices.h"
#include "HostItemPath.h"
#include "HostItemRecord.h"
#include "HostProject.h"
#include "HostProjectItem.h"
#include "HostServicesObject.h"
#include "HostSession.h"

#include "E2eSupport.h"
#include "support/MallocSpy.h"
#include "support/RefusalLoop.h"
#include "support/TaskAllocatorRefusals.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <objbase.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

// Drives the host's "New" dialog against the loaded module, from the rows it offers to the items a
// chosen row creates. The fixture loads the module and a project whose targets are picked by
// index, and Open builds a dialog for one parent item, either with the usual wizards or with a
// given list of them. Tests then run a row and check the result code, the host's item tree and,
// for masters, what the module itself holds. Since the fixture keeps one dialog at a time, a
// further Open ends the life of the one before, along with references into it.
const GUID kMasterType = {0x930930C7, 0x8CCC, 0x4DD5, {0xB8, 0xBF, 0xA7, 0x5A, 0x93, 0xEF, 0xD4, 0x8E}};
const GUID kChassisType = {0xC87283E4, 0x33B8, 0x4A58, {0x86, 0xC3, 0xF6, 0x5F, 0xFF, 0xC6, 0x3D, 0x9F}};
const GUID kFpgaWizard = {0x00D3CFEC, 0xE0D0, 0x44DC, {0x9A, 0xAA, 0xC2, 0x61, 0x84, 0xF2, 0x83, 0xCB}};
// An id that belongs to neither the provider nor an offered row, used to show that such requests
// and entries are turned down.
const GUID kForeignEntry = {0x0BADF00D, 0x0000, 0x4000, {0x80, 0, 0, 0, 0, 0, 0, 1}};

const wchar_t kFolder[] = L"EtherCAT Master Device";
// Keys are the folder and the row's name joined by a slash, which is how FindRow and KeysOf
// identify a row.
const wchar_t kMasterRow[] = L"EtherCAT Master Device/Offline EtherCAT Master";
const wchar_t kNotSupportedRow[] =
    L"EtherCAT Master Device/This RT Target does not support this version of QX-Paxum for EtherCAT software.";
// The three spaces after "controller." stand where the row's name has a space, a line break and a
// space, so the key stays on one line.
const wchar_t kOneMasterRow[] = L"EtherCAT Master Device/You can have only one EtherCAT master per "
                                L"controller.   An EtherCAT master already "
                                L"is associated with this controller.";

using AdapterCheckFunction = std::int32_t(__cdecl*)(std::int32_t, std::uint32_t, std::uint8_t*);

class CreateNewSessionTest : public testing::Test {
protected:
    void SetUp() override {
        std::wstring error;
        ASSERT_EQ(S_OK, session_.LoadModule(e2e::kModule, error)) << std::string(error.begin(), error.end());
        ASSERT_EQ(S_OK, session_.OpenProject(e2e::DataFile(L"create-new-targets.xml"), error));
        // The images are registered before a dialog opens, because rows are later checked against
        // the icons the services hold under these names.
        for (const wchar_t* image : {L"Folder.png", L"Warning.png", L"ECAT_Master.png"}) {
            Services().AddImage(image);
        }
    }
    // The dialog was opened on the session's project and provider, so it goes before the session
    // closes.
    void TearDown() override {
        dialog_.reset();
        session_.Close();
    }

    HostServicesObject& Services() const { return *session_.Project()->Services(); }
    // The index follows the order of the targets in the data file: 0 takes many masters and has
    // one, 1 takes a single master and has it, 2 has none yet.
    HostProjectItem& Target(size_t index) const {
        return *session_.Project()->Root()->Children().at(index).Get();
    }

    // A list in types limits the dialog to those wizards; without one the host's normal opening is
    // used. The returned reference is valid until the next call, which replaces dialog_.
    HostNewDialog& Open(HostProjectItem& parent, const std::vector<GUID>* types = nullptr) {
        dialog_ = std::make_unique<HostNewDialog>();
        std::wstring error;
        const HRESULT opened =
            types != nullptr
                ? dialog_->OpenWith(*session_.Project(), *session_.Provider(), parent, *types, error)
                : dialog_->Open(*session_.Project(), *session_.Provider(), parent, error);
        EXPECT_EQ(S_OK, opened) << std::string(error.begin(), error.end());
        return *dialog_;
    }

    static std::vector<std::wstring> KeysOf(const HostNewDialog& dialog) {
        std::vector<std::wstring> keys;
        for (const HostNewRow& row : dialog.Rows()) {
            keys.push_back(row.key);
        }
        return keys;
    }

    // Looks at direct children only and keeps their order. The pointers are not owning, so they
    // must not outlive the items.
    static std::vector<HostProjectItem*> ChildrenOfType(const HostProjectItem& item, const GUID& type) {
        std::vector<HostProjectItem*> found;
        for (const HostComPtr<HostProjectItem>& child : item.Children()) {
            if (IsEqualGUID(child->Type(), type)) {
                found.push_back(child.Get());
            }
        }
        return found;
    }

    // The link ties a host item to its counterpart in the module. A missing property reads as 0,
    // which the tests take as no link.
    static LONG LinkOf(const HostProjectItem& item) {
        const HostProperty* link = item.Bag()->Find(L"_logicItemPtr");
        return link != nullptr ? static_cast<LONG>(link->number) : 0;
    }

    // Whether a master of the existing master's target other than itself stands on the offline
    // adapter, as the master page asks the module.
    bool OfflineAdapterTaken(const HostProjectItem& existingMaster) const {
        // The export is called by address, so AdapterCheckFunction has to match its calling
        // convention and parameters exactly.
        const auto canUseAdapter = reinterpret_cast<AdapterCheckFunction>(
            reinterpret_cast<void*>(session_.Module().Find("CanUseAdapter")));
        std::uint8_t usable = 0;
        // The 256 is the adapter index that a newly created master carries. The return code is
        // checked on its own because usable starts at 0, which would otherwise just read as taken.
        EXPECT_EQ(0, canUseAdapter(LinkOf(existingMaster), 256, &usable));
        return usable == 0;
    }

    // Members are destroyed in reverse order, so with the session declared first the dialog goes
    // before it even if TearDown did not reset it.
    HostSession session_;
    std::unique_ptr<HostNewDialog> dialog_;
};

TEST_F(CreateNewSessionTest, TheMasterRowSaysWhetherTheTargetTakesAMasterAndOnlyThePlainOneCreates) {
    // Without its link the target is one the provider did not load.
    Target(2).Bag()->RemoveProperty(L"_logicItemPtr");
    // The masters column is the count after the run: target 0 goes from one to two, while the
    // warning rows leave 1 and 0 as they were.
    const struct {
        const char* what;
        size_t target;
        const wchar_t* row;
        const wchar_t* image;
        HRESULT result;
        size_t masters;
    } cases[] = {
        {"a target of a type that takes many masters", 0, kMasterRow, L"ECAT_Master.png", S_OK, 2},
        {"a single-master target that has one", 1, kOneMasterRow, L"Warning.png", S_FALSE, 1},
        {"a target the provider did not load", 2, kNotSupportedRow, L"Warning.png", S_FALSE, 0},
    };
    for (const auto& c : cases) {
        HostProjectItem& target = Target(c.target);
        HostNewDialog& dialog = Open(target);
        ASSERT_EQ((std::vector<std::wstring>{kFolder, c.row}), KeysOf(dialog)) << c.what;
        EXPECT_FALSE(dialog.Rows()[0].Creates()) << c.what;
        // Warning rows count as creating rows too and can be run; the refusal shows only in the
        // S_FALSE that Run returns.
        EXPECT_TRUE(dialog.Rows()[1].Creates()) << c.what;
        EXPECT_EQ(0x10u, dialog.Rows()[1].secondValue) << c.what;

        HostProjectItem* created = nullptr;
        EXPECT_EQ(c.result, dialog.Run(dialog.Rows()[1], created)) << c.what;
        EXPECT_EQ(c.masters, ChildrenOfType(target, kMasterType).size()) << c.what;
        EXPECT_EQ(Services().ImageIcon(c.image), dialog.Rows()[1].icon) << c.what;
        EXPECT_EQ(c.result == S_OK, created != nullptr) << c.what;
    }
}

// The wizards are made only for requests that carry the provider's GUID as item id, and answer
// the host's wizard interfaces.
TEST_F(CreateNewSessionTest, WizardsAreTheProvidersOwnAndAnswerTheWizardInterfaces) {
    ProviderInfoRecord info{};
    ASSERT_EQ(S_OK, session_.Provider()->GetProviderInfo(&info));
    const struct {
        GUID type;
        HRESULT sortKeyResult;
        ULONG sortKey;
    } cases[] = {{kHostTargetWizardType, E_NOTIMPL, 0}, {kFpgaWizard, S_OK, 500000}};
    for (const auto& c : cases) {
        HostItemRecord request;
        request.Record().type = c.type;
        // The first request has the right type but a foreign id, so it must yield S_FALSE and no
        // object; the same record with the provider's id then succeeds.
        request.Record().id = kForeignEntry;
        HostComPtr<IUnknown> wizard;
        EXPECT_EQ(S_FALSE, session_.Provider()->RequestItemUI(request.Get(), nullptr, wizard.Receive()));
        EXPECT_EQ(nullptr, wizard.Get());

        request.Record().id = info.providerId;
        ASSERT_EQ(S_OK, session_.Provider()->RequestItemUI(request.Get(), nullptr, wizard.Receive()));
        for (const IID& iid :
             {__uuidof(IzrCreateNewWizard), __uuidof(IzrCreateNewWizard5), __uuidof(IzrBindable)}) {
            HostComPtr<IUnknown> part;
            EXPECT_EQ(S_OK, part.QueryFrom(wizard.Get(), iid));
        }
        HostComPtr<IovProjectCreateNew> createNew;
        ASSERT_EQ(S_OK, createNew.QueryFrom(wizard.Get()));
        // Starting from 1 shows that GetSortKey writes 0 even where it answers E_NOTIMPL.
        ULONG key = 1;
        EXPECT_EQ(c.sortKeyResult, createNew->GetSortKey(&key));
        EXPECT_EQ(c.sortKey, key);
        EXPECT_EQ(E_POINTER, createNew->ExamineTarget(nullptr));
    }
}

// The name is what the user reads, so it keeps the break that the row's key replaces by a space.
TEST_F(CreateNewSessionTest, TheOneMasterWarningKeepsItsLineBreakInTheRowsName) {
    const HostNewDialog& dialog = Open(Target(1));
    EXPECT_EQ(
        L"You can have only one EtherCAT master per controller. \n An EtherCAT master already is associated "
        L"with this controller.",
        dialog.Rows().at(1).name);
}

// Target 2 still has its link here, so it offers the plain master row that it loses when the link
// is removed.
TEST_F(CreateNewSessionTest, ANewMasterStandsOnTheOfflineAdapterWithItsKeysAndLink) {
    HostNewDialog& dialog = Open(Target(2));
    HostProjectItem* created = nullptr;
    ASSERT_EQ(S_OK, dialog.Run(*dialog.FindRow(kMasterRow), created));
    ASSERT_NE(nullptr, created);
    EXPECT_EQ(&Target(2), created->Parent());
    EXPECT_TRUE(IsEqualGUID(kMasterType, created->Type()));
    EXPECT_EQ(L"EtherCAT Master", created->Name());
    EXPECT_NE(0, LinkOf(*created));
    const HostProperty* adapter = created->Bag()->Find(L"ECAT.Adapter.Index");
    ASSERT_NE(nullptr, adapter);
    EXPECT_EQ(256, adapter->number);
    EXPECT_EQ(L"EtherCAT Master", created->Bag()->Find(L"ECAT.Name")->text);

    // Now the single-master target has its master.
    HostNewDialog& again = Open(Target(2));
    EXPECT_EQ((std::vector<std::wstring>{kFolder, kOneMasterRow}), KeysOf(again));
}

TEST_F(CreateNewSessionTest, TheMasterWizardCreatesNothingForWhatItDidNotOfferOrWithoutTheTargetsLogicItem) {
    HostProjectItem& target = Target(0);
    HostNewDialog& dialog = Open(target);
    HostProjectItem* created = nullptr;
    // A folder row is a harmless choice and gives S_FALSE, whereas an entry id that was not
    // offered is an invalid argument. Neither adds to the one master already there.
    EXPECT_EQ(S_FALSE, dialog.Run(*dialog.FindRow(kFolder), created));
    EXPECT_EQ(E_INVALIDARG, dialog.RunEntry(0, kForeignEntry, created));
    EXPECT_EQ(1u, ChildrenOfType(target, kMasterType).size());

    // The examination saw the link; when it names no live target by the time of the creation,
    // there is no target to put a master under.
    target.Bag()->SetInt32(L"_logicItemPtr", 1, 0);
    EXPECT_EQ(E_FAIL, dialog.Run(*dialog.FindRow(kMasterRow), created));
    EXPECT_EQ(nullptr, created);
    EXPECT_EQ(1u, ChildrenOfType(target, kMasterType).size());
}

TEST_F(CreateNewSessionTest, AMasterRunThatRunsOutOfTaskMemoryLeavesNoItemAndNoMasterBehind) {
    HostProjectItem& target = Target(0);
    // Fetched before the runs, while the target has just this one master; it is the one the
    // adapter check later asks from.
    HostProjectItem& existing = *ChildrenOfType(target, kMasterType).at(0);
    HostNewDialog& dialog = Open(target);
    // A copy, so every round runs the same row whatever happens to the dialog's own list.
    const HostNewRow row = *dialog.FindRow(kMasterRow);

    // Registered after the dialog opened, so the rounds cover the run of the row and not the
    // opening.
    qx::test::MallocSpyRegistration spy;
    qx::test::TaskAllocatorRefusals refusals(*spy);
    qx::test::RefusalLoop loop(refusals);
    while (loop.NextRound()) {
        HostProjectItem* created = nullptr;
        const HRESULT result = loop.Run([&] { return dialog.Run(row, created); });
        // A refused round must fail and undo everything on both sides: the child count covers the
        // host's tree, and the offline adapter being free shows that no master stayed in the
        // module's model. The round without a refusal has to create the second master.
        if (loop.Refused()) {
            EXPECT_TRUE(FAILED(result)) << loop << ": " << std::hex << result;
            EXPECT_EQ(nullptr, created) << loop;
            EXPECT_EQ(1u, ChildrenOfType(target, kMasterType).size()) << loop;
            EXPECT_FALSE(OfflineAdapterTaken(existing)) << loop << ": a master stayed in the model";
        } else {
            EXPECT_EQ(S_OK, result);
            EXPECT_EQ(2u, ChildrenOfType(target, kMasterType).size());
            EXPECT_TRUE(OfflineAdapterTaken(existing));
        }
        // Objects detached by a failed round are released before the next one, so that rounds do
        // not build on each other's leftovers.
        session_.Project()->ReleaseDetachedObjects();
    }
    // Without at least one refused round the loop would pass without having tested a failure.
    EXPECT_LT(0u, loop.RefusedRounds());
}

// Opens the dialog three times on the same chassis: without FPGA support, with it, and after the
// target exists. Only the second opening offers a row that can create.
TEST_F(CreateNewSessionTest, TheFpgaTargetWizardOffersOneTargetPerChassisOnlyWithTheHostsFpgaSupport) {
    HostProjectItem& master = *ChildrenOfType(Target(0), kMasterType).at(0);
    HostPropertyBag::Map keys;
    HostProperty code;
    code.type = HostProperty::Type::UInt32;
    code.number = 7322;
    code.persist = true;
    keys.emplace(L"ECAT.Slave.ProductCode", code);
    HostComPtr<HostProjectItem> chassis = master.AddChild(kChassisType, L"Chassis", keys);
    const std::vector<GUID> wizard{kFpgaWizard};

    HostNewDialog& unsupported = Open(*chassis.Get(), &wizard);
    ASSERT_EQ((std::vector<std::wstring>{L"FPGA Target  (Orvana FPGA not installed on host)"}),
              KeysOf(unsupported));
    EXPECT_TRUE(unsupported.Rows()[0].Disabled());
    HostProjectItem* created = nullptr;
    // Running a disabled row is answered with S_FALSE, but asking directly for the target type is
    // rejected, because that entry was never in the list.
    EXPECT_EQ(S_FALSE, unsupported.Run(unsupported.Rows()[0], created));
    EXPECT_EQ(E_INVALIDARG, unsupported.RunEntry(0, kHostFpgaTargetType, created)) << "not offered";
    EXPECT_TRUE(chassis->Children().empty());

    Services().SetOptionFlags(kHostFpgaSupportFlag);
    HostNewDialog& supported = Open(*chassis.Get(), &wizard);
    ASSERT_EQ((std::vector<std::wstring>{L"FPGA Target"}), KeysOf(supported));
    EXPECT_FALSE(supported.Rows()[0].Disabled());
    ASSERT_EQ(S_OK, supported.Run(supported.Rows()[0], created));
    ASSERT_NE(nullptr, created);
    EXPECT_EQ(chassis.Get(), created->Parent());
    EXPECT_TRUE(IsEqualGUID(kHostFpgaTargetType, created->Type()));
    // The name comes from the chassis' product code, 7322, set above.
    EXPECT_EQ(L"QX 7322", created->Name());

    HostNewDialog& present = Open(*chassis.Get(), &wizard);
    ASSERT_EQ((std::vector<std::wstring>{L"FPGA Target  (Already in Project)"}), KeysOf(present));
    EXPECT_TRUE(present.Rows()[0].Disabled());
}

TEST_F(CreateNewSessionTest, AnFpgaTargetRunThatRunsOutOfTaskMemoryLeavesNoTargetBehind) {
    HostProjectItem& master = *ChildrenOfType(Target(0), kMasterType).at(0);
    // No product code is given, as only the number of children matters here.
    HostComPtr<HostProjectItem> chassis = master.AddChild(kChassisType, L"Chassis");
    Services().SetOptionFlags(kHostFpgaSupportFlag);
    const std::vector<GUID> wizard{kFpgaWizard};
    HostNewDialog& dialog = Open(*chassis.Get(), &wizard);
    const HostNewRow row = dialog.Rows().at(0);

    qx::test::MallocSpyRegistration spy;
    qx::test::TaskAllocatorRefusals refusals(*spy);
    qx::test::RefusalLoop loop(refusals);
    while (loop.NextRound()) {
        HostProjectItem* created = nullptr;
        const HRESULT result = loop.Run([&] { return dialog.Run(row, created); });
        // The new target must be gone from the chassis after any refused allocation; otherwise the
        // next round would find one already present.
        if (loop.Refused()) {
            EXPECT_TRUE(FAILED(result)) << loop << ": " << std::hex << result;
            EXPECT_TRUE(chassis->Children().empty()) << loop;
        } else {
            EXPECT_EQ(S_OK, result);
            EXPECT_EQ(1u, chassis->Children().size());
        }
        session_.Project()->ReleaseDetachedObjects();
    }
    EXPECT_LT(0u, loop.RefusedRounds());
}

TEST_F(CreateNewSessionTest, TheFpgaTargetIsNamedAfterTheChassisModel) {
    HostProjectItem& master = *ChildrenOfType(Target(0), kMasterType).at(0);
    Services().SetOptionFlags(kHostFpgaSupportFlag);
    const std::vector<GUID> wizard{kFpgaWizard};
    // Known product codes give a model name, such as 7321 for "QX 7321"; another code such as 1234
    // falls back to the plain "FPGA Target".
    const struct {
        LONGLONG productCode;
        const wchar_t* name;
    } cases[] = {{7321, L"QX 7321"}, {7322, L"QX 7322"}, {1234, L"FPGA Target"}};
    for (const auto& c : cases) {
        HostPropertyBag::Map keys;
        HostProperty code;
        code.type = HostProperty::Type::UInt32;
        code.number = c.productCode;
        keys.emplace(L"ECAT.Slave.ProductCode", code);
        // Each case gets a chassis of its own, since a chassis that already has its FPGA target
        // offers only a disabled row.
        HostComPtr<HostProjectItem> chassis = master.AddChild(kChassisType, L"Chassis", keys);
        HostNewDialog& dialog = Open(*chassis.Get(), &wizard);
        HostProjectItem* created = nullptr;
        ASSERT_EQ(S_OK, dialog.Run(dialog.Rows().at(0), created)) << c.productCode;
        ASSERT_NE(nullptr, created);
        EXPECT_EQ(c.name, created->Name()) << c.productCode;
    }
}

} // namespace
