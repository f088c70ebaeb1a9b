// The chassis slave item over a stand-in host item, with the modules of its logic item built
// here: which module describes a slot, the module not yet placed, the supported modules when the
// task allocator runs out, and a resource tree without a description.

#include "BaseItemFixture.h"

#include "model/CMasterLogicItem.h"
#include "model/CModuleLogicItem.h"
#include "model/CSlaveLogicItem.h"
#include "model/CTargetLogicItem.h"
#include "provider/CBREVSlaveItem.h"
#include "provider/CSlaveItem.h"
#include "support/MallocSpy.h"

#include <host/Chassis.h>
#include <host/ResourceTreeOwner.h>

#include <memory>
#include <string>

namespace provider_test {
namespace {

using qx::ecat::configurator::logic::CMasterLogicItem;
using qx::ecat::configurator::logic::CModuleLogicItem;
using qx::ecat::configurator::logic::CSlaveLogicItem;
using qx::ecat::configurator::logic::CTargetLogicItem;
using qx::ecat::configurator::logic::MakeSlaveInfo;
using qx::ecat::configurator::logic::ModuleIdentity;
using qx::ecat::configurator::logic::ToLogicItemPtr;
using qx::ecat::configurator::ov::CSlaveItem;

// In decimal this is 7239, the form in which it appears in the description text expected further
// down.
constexpr std::uint32_t kModuleVendor = 0x1C47;

// A chassis at position 0 of a master, with modules 9201 in slot 2, 9403 in slots 10 and 12, and
// a module whose identity code does not fit 16 bits (0x12345) in slot 3.
class ChassisItemTest : public BaseItemTest {
protected:
    void SetUp() override {
        BaseItemTest::SetUp();
        // The order here is the order of modules_, which the tests index: 0 is 9201 in slot 2, 1
        // and 2 are the two 9403 modules in slots 10 and 12, and 3 is the wide code in slot 3. A
        // new module belongs at the end, or the indexes shift.
        for (const auto& [code, slot] : {std::pair{9201u, 2}, {9403u, 10}, {9403u, 12}, {0x12345u, 3}}) {
            CModuleLogicItem* module = nullptr;
            ASSERT_EQ(0, chassis_->CreateModule(ModuleIdentity{0, kModuleVendor, code, 0, 0}, L"",
                                                static_cast<std::uint16_t>(slot), &module));
            modules_.push_back(module);
        }
        // The host tree repeats the chain of the logic items, target, master and chassis, so the
        // chassis stands where its logic item says it does.
        HostComPtr<HostProjectItem> targetItem = project_->Root()->AddChild(kTargetTypes[0], L"Target");
        HostComPtr<HostProjectItem> masterItem = targetItem->AddChild(kMasterType, L"EtherCAT Master");
        chassisItem_ = masterItem->AddChild(kChassisSlaveType, L"Chassis");
        // The logic item is written to the host item's properties before BindToHost, so the
        // properties are already there when the item is bound.
        ASSERT_EQ(S_OK, CSlaveItem::SaveLogicToProperties(static_cast<IovProjectItem*>(chassisItem_.Get()), chassis_));
        ASSERT_EQ(S_OK, Query<IzrBindable2>(chassisItem_.Get())->BindToHost());
        container_ = Query<IbrevModuleContainer2>(chassisItem_.Get());
        ASSERT_TRUE(container_);
    }
    void TearDown() override {
        // The container is an interface obtained from the chassis item, so it is given up before
        // the project closes. The host item follows, ahead of the base teardown, since as a member
        // it would otherwise outlive TearDown.
        container_.Reset();
        project_->Close();
        chassisItem_.Reset();
        BaseItemTest::TearDown();
    }

    // The description's text, or the result when it failed.
    std::string Describe(USHORT slot, USHORT productCode) {
        // The count of 77 and the null pointer are what a failed call must leave behind, and both
        // are checked in the failure branch.
        ULONG count = 77;
        BYTE* bytes = nullptr;
        const HRESULT result = container_->GetModuleDescription(slot, kModuleVendor, productCode, &count, &bytes);
        if (result != S_OK) {
            EXPECT_EQ(77u, count) << "a failure leaves the outs alone";
            EXPECT_EQ(nullptr, bytes);
            // Success and failure share one string type so that a table can hold either. E_FAIL
            // becomes "failed -2147467259", which no description text looks like.
            return "failed " + std::to_string(result);
        }
        // The length comes from count, as the bytes are not taken to be null-terminated. The copy
        // is made before the block is freed.
        std::string text(reinterpret_cast<char*>(bytes), count);
        ::CoTaskMemFree(bytes);
        return text;
    }
    // Narrows the text one character at a time, which is exact for ASCII such as the names used
    // here. The blob is first copied into a wstring, so nothing points into the returned object
    // after its statement ends.
    std::string BlobOf(const CModuleLogicItem* module) const {
        const std::wstring blob = module->GetIdentityBlob().c_str();
        return std::string(blob.begin(), blob.end());
    }

    // The order of these members matters, because the master's initialiser uses target_ and the
    // chassis' uses master_. Only target_ is held by an owning pointer; the other two receive
    // their parent at construction and are not deleted by the fixture.
    std::unique_ptr<CTargetLogicItem> target_ = std::make_unique<CTargetLogicItem>("127.0.0.2");
    CMasterLogicItem* master_ = new CMasterLogicItem(0, target_.get(), L"EtherCAT Master");
    CSlaveLogicItem* chassis_ =
        new CSlaveLogicItem(MakeSlaveInfo(716, 7322, 1, 0, L"BREV-7322", 0), master_, L"Chassis");
    std::vector<CModuleLogicItem*> modules_;
    HostComPtr<HostProjectItem> chassisItem_;
    CqxComPtr<IbrevModuleContainer2> container_;
};

TEST_F(ChassisItemTest, TheModuleOfTheProductCodeInTheSlotDescribesIt) {
    const std::string failed = "failed " + std::to_string(E_FAIL);
    // Slot and product code must both fit: 9403 exists but not in slot 2, and 9201 exists but not
    // in slot 4. In the last row 0x2345 is what remains of 0x12345 after a cut to 16 bits, so a
    // lookup that compared cut codes would wrongly find the module in slot 3.
    const struct {
        USHORT slot;
        USHORT productCode;
        std::string expected;
    } cases[] = {
        {2, 9201, BlobOf(modules_[0])},
        {10, 9403, BlobOf(modules_[1])},
        {2, 9403, failed},
        {4, 9201, failed},
        // Any slot above 8: the first such module in the chassis' order.
        {65535, 9403, BlobOf(modules_[1])},
        {65535, 9201, failed},
        // The identity code does not fit the host's 16 bits: never found.
        {3, 0x2345, failed},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.expected, Describe(c.slot, c.productCode)) << c.slot << "/" << c.productCode;
    }
}

TEST_F(ChassisItemTest, AModuleNotYetPlacedIsDescribedAndLeavesTheChassisAsItWas) {
    const std::uint32_t children = chassis_->GetChildCount();
    // No module with code 9205 was built, yet the call succeeds. The text carries the inputs:
    // Mod254 holds the slot, and 7239-9205 the vendor and product code.
    const std::string text = Describe(254, 9205);
    EXPECT_EQ("QX-ECAT\\0\\0|QX-ECAT\\EtherCAT Master\\Chassis\\Mod254|7239-9205", text);
    EXPECT_EQ(children, chassis_->GetChildCount());
    // Equal counts would not reveal a module that was replaced or moved, so the pointers are
    // compared one by one in their order.
    for (std::uint32_t index = 0; index < children; ++index) {
        EXPECT_EQ(modules_[index], chassis_->GetChildAt(index));
    }
}

TEST_F(ChassisItemTest, SupportedModulesAreHandedOutWholeOrNotAtAll) {
    // The spy is registered after the fixture has been set up, so the allocations made there come
    // before it.
    qx::test::MallocSpyRegistration spy;
    // The call hands out two arrays, so the failure is placed at the first allocation and then at
    // the second. The second round is the harder one: a block already exists by then and must be
    // released, which the count of live blocks shows.
    for (std::uint32_t failing = 1; failing <= 2; ++failing) {
        spy->Refuse(failing);
        ULONG count = 5;
        // Non-null markers prove that the failing call clears the pointers. A caller that frees
        // them regardless then passes null, which CoTaskMemFree accepts.
        ULONG* vendors = reinterpret_cast<ULONG*>(1);
        ULONG* products = reinterpret_cast<ULONG*>(1);
        EXPECT_EQ(E_OUTOFMEMORY, container_->GetSupportedModules(&count, &vendors, &products)) << failing;
        EXPECT_EQ(0u, count);
        EXPECT_EQ(nullptr, vendors);
        EXPECT_EQ(nullptr, products);
        EXPECT_EQ(0u, spy->LiveBlocks()) << failing;
    }
    spy->Refuse(0);
    ULONG count = 0;
    ULONG* vendors = nullptr;
    ULONG* products = nullptr;
    ASSERT_EQ(S_OK, container_->GetSupportedModules(&count, &vendors, &products));
    // The same number of entries as the helper's table of module product codes.
    EXPECT_EQ(67u, count);
    ::CoTaskMemFree(vendors);
    ::CoTaskMemFree(products);
}

TEST_F(ChassisItemTest, WithoutADescriptionTheRootIsEmptyAndTheChildrenAreStillAsked) {
    HostComPtr<HostProjectItem> modrix =
        chassisItem_->AddChild(GuidOf(L"{305F45FE-A073-4761-80F9-BAED2D98EABE}"), L"Modrix");
    CqxComPtr<IovhwResourceTreeNode> root = Query<IovhwResourceTreeNode>(chassisItem_.Get());
    ASSERT_TRUE(root);
    BSTR type = nullptr;
    ASSERT_EQ(S_OK, root->GetType(&type));
    EXPECT_EQ(L"ProviderResourceTreeRoot", std::wstring(type, ::SysStringLen(type)));
    ::SysFreeString(type);
    // The host item does have a child, and the answer is still S_FALSE, so a child in the project
    // does not by itself make the root report children.
    EXPECT_EQ(S_FALSE, root->HasChildren());
    // The count covers the whole test: the child was asked once, and neither GetType nor
    // HasChildren led to a second request.
    EXPECT_EQ(1u, modrix->ResourceRequests());
}

} // namespace
} // namespace provider_test
