// The project items that new logic items get: a child of one of the provider's types under a
// parent named by its identity, bound both ways; and the host's Modrix module item of a chassis
// slot, made by the host's service.

#include "IOVariableFixture.h"

#include "HostCreationServices.h"
#include "HostItemRecord.h"
#include "HostResults.h"
#include "discovery/ProjectItemsForLogicItems.h"
#include "framework/QXIM.h"
#include "model/CModuleLogicItem.h"
#include "model/LiveLogicItems.h"

namespace provider_test {
namespace {

using qx::ecat::configurator::logic::CModuleLogicItem;
using qx::ecat::configurator::logic::ToLogicItemPtr;
using qx::ecat::configurator::ov::AddItemForLogicItem;
using qx::ecat::configurator::ov::CreateModuleItemForLogicItem;

// Attaches the provider to the host project for the length of each test, because items are created
// through the project and their parent is named by an identity record, not by a pointer.
class ProjectItemsForLogicItemsTest : public IOVariableTest {
protected:
    void SetUp() override {
        IOVariableTest::SetUp();
        ASSERT_EQ(S_OK, static_cast<IovProjectProvider2*>(&Provider())
                            ->AttachProject(static_cast<IovProject*>(project_.Get())));
        // The attach told the managers the installed folders; the test's profiles again.
        ASSERT_EQ(0, qx::ecat::configurator::logic::GetModelDeviceManager()->SetProfileFolders(
                         L"" PAXUM_TEST_DATA_DIR L"/ddm", nullptr));
        // Filled last, once the project is attached; most calls below name the slave item as the
        // parent through this record.
        ASSERT_EQ(S_OK, slaveItem_->FillRecord(&parent_));
    }
    void TearDown() override {
        // Detached while the project of the base fixture still exists, so this must come before
        // the base TearDown.
        static_cast<IovProjectProvider2*>(&Provider())
            ->DetachProject(static_cast<IovProject*>(project_.Get()));
        parent_.Clear();
        IOVariableTest::TearDown();
    }

    const QXIM* Parent() const { return &parent_; }
    // Gives the raw number of the link, or 0 without one, so a test can compare it with
    // ToLogicItemPtr and also check that an item was left unbound.
    static LONG LinkOf(const HostProjectItem& item) {
        const HostProperty* link = item.Bag()->Find(L"_logicItemPtr");
        return link != nullptr ? static_cast<LONG>(link->number) : 0;
    }

    QXIM parent_;
};

TEST_F(ProjectItemsForLogicItemsTest,
       ASlaveGetsItsItemWithKeysLinkAndOneVariablePerNamedEntryOfItsAssignedPdos) {
    auto* const slave = MakeSlave(kOstrander, kMixedIO);
    QXIM record;
    CqxComPtr<IUnknown> created;
    ASSERT_EQ(S_OK, AddItemForLogicItem(&Provider(), slave, Parent(), &kEnetSlaveType, L"Drive", &record,
                                        created.Receive()));
    ASSERT_EQ(1u, slaveItem_->Children().size());
    HostProjectItem& item = *slaveItem_->Children()[0].Get();
    // COM identity is compared through IUnknown. The cast goes by way of IovProjectItem to reach
    // one definite IUnknown base of the item.
    EXPECT_EQ(static_cast<IUnknown*>(static_cast<IovProjectItem*>(&item)), created.Get());
    EXPECT_TRUE(::IsEqualGUID(item.Id(), record.id));
    EXPECT_TRUE(::IsEqualGUID(kEnetSlaveType, record.type));
    // The two directions of the binding: the slave holds the id of its item, and the item's bag
    // holds the number of the slave.
    EXPECT_TRUE(::IsEqualGUID(item.Id(), slave->GetHostItemId()));
    EXPECT_EQ(ToLogicItemPtr(slave), LinkOf(item));
    ASSERT_NE(nullptr, item.Bag()->Find(L"ECAT.Slave.VendorID"));
    EXPECT_EQ(kOstrander, item.Bag()->Find(L"ECAT.Slave.VendorID")->number);
    // Names are collected in child order, so the comparison also fixes the order of the PDOs and
    // of the entries within each.
    std::vector<std::wstring> variables;
    for (const auto& child : item.Children()) {
        variables.push_back(child->Name());
    }
    // Inputs and Outputs are assigned, Diagnostics is not; an entry without a name, a data type
    // or a type code (the byte array) gets no variable.
    EXPECT_EQ((std::vector<std::wstring>{L"Inputs-Status", L"Inputs-Value", L"Inputs-Count",
                                         L"Outputs-Control", L"Outputs-Setpoint"}),
              variables);
}

TEST_F(ProjectItemsForLogicItemsTest, WhatCannotBeMadeOrBoundLeavesNoItemInTheProject) {
    auto* const slave = MakeSlave(kOstrander, kMixedIO);
    HostItemRecord unknown;
    // A type id serves as an item id here, simply because no item of the project has it.
    unknown.Record().id = kForeignType;
    // The host's record is read as a QXIM, which relies on both having the same layout.
    const QXIM* const nowhere = reinterpret_cast<const QXIM*>(&unknown.Record());
    const struct {
        const char* what;
        const QXIM* parent;
        const GUID* type;
        const wchar_t* name;
        HRESULT result;
    } cases[] = {
        {"no name", Parent(), &kEnetSlaveType, nullptr, E_POINTER},
        {"no type", Parent(), nullptr, L"Drive", E_POINTER},
        {"no parent", nullptr, &kEnetSlaveType, L"Drive", E_POINTER},
        {"a parent the project does not have", nowhere, &kEnetSlaveType, L"Drive", kHostNotFound},
        // The child is made, but a slave's logic item is no master to write into it.
        {"a master item for a slave", Parent(), &kMasterType, L"Drive", E_INVALIDARG},
    };
    // One slave serves all cases, so an id left on it by a failed case would show up in the
    // checks.
    for (const auto& c : cases) {
        QXIM record;
        CqxComPtr<IUnknown> created;
        EXPECT_EQ(c.result, AddItemForLogicItem(&Provider(), slave, c.parent, c.type, c.name, &record,
                                                created.Receive()))
            << c.what;
        EXPECT_EQ(nullptr, created.Get()) << c.what;
        // Matters most for the last case, where the child already existed when the binding failed
        // and has to be taken out again.
        EXPECT_TRUE(slaveItem_->Children().empty()) << c.what;
        EXPECT_TRUE(::IsEqualGUID(GUID_NULL, slave->GetHostItemId())) << c.what;
        // The caller's record must not name an item that is no longer in the project.
        EXPECT_TRUE(::IsEqualGUID(GUID_NULL, record.id)) << c.what;
        project_->ReleaseDetachedObjects();
    }
}

TEST_F(ProjectItemsForLogicItemsTest, AModrixModuleItemIsBoundOnlyUnderAChassis) {
    auto* const chassis = MakeSlave(kChassisMaker, kEntryNamedChassis);
    CModuleLogicItem* module = nullptr;
    ASSERT_EQ(0, chassis->CreateModule({0, kChassisMaker, kChassisInputModule, 1, 0}, L"", 1, &module));
    ASSERT_NE(nullptr, module);
    // A copy, since binding gives the module the name of the host's item; it shows below that the
    // unbound call left the name alone.
    const qx::kfe::StringBase<wchar_t> modelName = module->GetName();

    // Under a parent that is no chassis the host's item is made and left alone.
    CqxComPtr<IUnknown> plain;
    // Success here means only that the host made the item. Whether it was also bound has to be
    // read from the link and from the module's item id.
    ASSERT_EQ(S_OK, CreateModuleItemForLogicItem(&Provider(), Parent(), kChassisInputModule, 1, module,
                                                 plain.Receive()));
    ASSERT_EQ(1u, slaveItem_->Children().size());
    const HostProjectItem& plainItem = *slaveItem_->Children()[0].Get();
    EXPECT_TRUE(::IsEqualGUID(kHostModrixModuleType, plainItem.Type()));
    EXPECT_EQ(0, LinkOf(plainItem));
    EXPECT_EQ(modelName, module->GetName());
    EXPECT_TRUE(::IsEqualGUID(GUID_NULL, module->GetHostItemId()));

    // The type of this parent makes the difference: the same module and the same arguments now
    // lead to a bound item. The module can be used again because the first call left it without an
    // item id.
    HostComPtr<HostProjectItem> chassisItem = project_->Root()->AddChild(kChassisSlaveType, L"Chassis");
    QXIM chassisRecord;
    ASSERT_EQ(S_OK, chassisItem->FillRecord(&chassisRecord));
    CqxComPtr<IUnknown> bound;
    ASSERT_EQ(S_OK, CreateModuleItemForLogicItem(&Provider(), &chassisRecord, kChassisInputModule, 1, module,
                                                 bound.Receive()));
    ASSERT_EQ(1u, chassisItem->Children().size());
    const HostProjectItem& modrix = *chassisItem->Children()[0].Get();
    EXPECT_EQ(static_cast<const IUnknown*>(static_cast<const IovProjectItem*>(&modrix)), bound.Get());
    EXPECT_EQ(ToLogicItemPtr(module), LinkOf(modrix));
    EXPECT_TRUE(::IsEqualGUID(modrix.Id(), module->GetHostItemId()));
    // The name travels from the host's item to the module, not the other way round.
    EXPECT_EQ(qx::kfe::StringBase<wchar_t>(modrix.Name().c_str()), module->GetName()) << "the host's name";

    // The pointer still held the item of the call before; after the refused call it must be null,
    // so a caller cannot take the old item for a new one.
    EXPECT_EQ(E_POINTER, CreateModuleItemForLogicItem(&Provider(), nullptr, kChassisInputModule, 1, module,
                                                      bound.Receive()));
    EXPECT_EQ(nullptr, bound.Get());
}

} // namespace
} // namespace provider_test
