#pragma once

// Module items over stand-in host items: a project with a target, a master and a modular slave
// (the model's profile folder: the HI-M100 coupler of data/ddm/HalvorsenIO.xml and its two
// modules), bound to logic items of the test's own. Slave items are test items whose check on
// the target answers what the test sets, so that a module's check can be followed to them.

#include "BaseItemFixture.h"
#include "SlaveProfiles.h"

#include "model/CModuleLogicItem.h"
#include "provider/CModuleItem.h"

#include <host/ProjectProvider.h>

#include <cstdint>
#include <string>

namespace provider_test {

inline constexpr std::uint32_t kHalvorsen = 0xE5A1;
inline constexpr std::uint32_t kModularCoupler = 0xA100;
// Fixed TxPDO 0x1A00, TxPDO 0x1A10 to choose, RxPDO 0x1600; one Safe-Op to Op init command.
inline constexpr std::uint32_t kInputModule = 0x501;
// RxPDO 0x1600.
inline constexpr std::uint32_t kOutputModule = 0x502;

inline qx::ecat::configurator::logic::ModuleIdentity HalvorsenModule(std::uint32_t productCode,
                                                                     std::uint32_t revision = 1) {
    return {0, kHalvorsen, productCode, revision, 0};
}

// The module's provider, with test items for the Ethernet and E-bus slave types.
class ModuleItemProvider : public qx::ecat::configurator::ov::COVProvider {
public:
    QX_BEGIN_INTERFACE_MAP(ModuleItemProvider, IovProjectProvider2)
    QX_INTERFACE_ENTRY_CHAIN(qx::ecat::configurator::ov::COVProvider)
    QX_END_INTERFACE_MAP()

    HRESULT CreateItemUI(const QXIM* request, IUnknown* outer, IUnknown** out) override {
        if (request != nullptr &&
            (::IsEqualGUID(request->type, kEnetSlaveType) || ::IsEqualGUID(request->type, kEbusSlaveType))) {
            CzrpItemUIInfoT<TestBaseItem> record(true, GUID_NULL);
            return record.CreateObject(request, nullptr, outer, out, this);
        }
        return COVProvider::CreateItemUI(request, outer, out);
    }

protected:
    ModuleItemProvider() = default;
    ~ModuleItemProvider() override = default;
};

class ModuleItemTest : public ::testing::Test {
protected:
    void SetUp() override {
        CQXComObject<ModuleItemProvider>* provider = nullptr;
        ASSERT_EQ(S_OK, CQXComObject<ModuleItemProvider>::CreateInstanceAddRef(&provider));
        provider_.Attach(provider);
        ASSERT_EQ(S_OK, project_->ConnectProvider(static_cast<IzrProvider*>(provider_.Get())));
        ASSERT_EQ(S_OK, static_cast<IovProjectProvider2*>(provider_.Get())
                            ->AttachProject(static_cast<IovProject*>(project_.Get())));
        // After the attach, whose provider helper tells the managers the installed folders.
        UseModelProfiles();
        targetItem_ = project_->Root()->AddChild(kTargetTypes[0], L"Line Controller");
        masterItem_ = targetItem_->AddChild(kMasterType, L"Line Master");
        slave_ = new qx::ecat::configurator::logic::CSlaveLogicItem(
            qx::ecat::configurator::logic::MakeSlaveInfo(kHalvorsen, kModularCoupler, 0x00010000, 0, L"", 1),
            tree_.master, L"Coupler");
        ASSERT_TRUE(slave_->IsModularDevice());
        slaveItem_ = masterItem_->AddChild(kEnetSlaveType, L"Coupler");
    }
    void TearDown() override {
        static_cast<IovProjectProvider2*>(provider_.Get())->DetachProject(static_cast<IovProject*>(project_.Get()));
        project_->Close();
        slaveItem_.Reset();
        masterItem_.Reset();
        targetItem_.Reset();
        project_.Reset();
        provider_.Reset();
        EXPECT_EQ(0, HostLiveObjectCount()) << "kit objects left behind";
    }

    qx::ecat::configurator::logic::CModuleLogicItem* AddModule(std::uint32_t productCode, std::uint16_t slot) {
        qx::ecat::configurator::logic::CModuleLogicItem* module = nullptr;
        EXPECT_EQ(0, slave_->CreateModule(HalvorsenModule(productCode), L"", slot, &module));
        return module;
    }

    // A module item under parent linked to module (none for null), bound as the host binds it.
    static HostComPtr<HostProjectItem> AddModuleItem(HostProjectItem* parent, const wchar_t* name,
                                                     const qx::ecat::configurator::logic::CModuleLogicItem* module) {
        HostComPtr<HostProjectItem> item = parent->AddChild(kModuleType, name);
        if (module != nullptr) {
            item->Bag()->SetInt32(L"_logicItemPtr", qx::ecat::configurator::logic::ToLogicItemPtr(module), 0);
        }
        CqxComPtr<IzrBindable2> bindable = Query<IzrBindable2>(item.Get());
        EXPECT_TRUE(bindable);
        if (bindable) {
            EXPECT_EQ(S_OK, bindable->BindToHost());
        }
        return item;
    }

    template <class I>
    static CqxComPtr<I> Query(HostProjectItem* item) {
        CqxComPtr<I> part;
        EXPECT_EQ(S_OK, part.QueryFrom(static_cast<IovProjectItem*>(item)));
        return part;
    }

    static TestBaseItem* TestItemOf(HostProjectItem* item) {
        CqxComPtr<IzrProjectItemUI> itemUI;
        if (FAILED(itemUI.QueryFrom(static_cast<IovProjectItem*>(item)))) {
            return nullptr;
        }
        return dynamic_cast<TestBaseItem*>(itemUI.Get());
    }

    static bool IsLive(const qx::ecat::configurator::logic::CCommonLogicItem* item) {
        return qx::ecat::configurator::logic::LiveLogicItems::Find(
                   qx::ecat::configurator::logic::ToLogicItemPtr(item)) != nullptr;
    }

    size_t ChangesWithFlags(ULONG flags) const {
        size_t count = 0;
        for (const auto& change : project_->ProviderHost()->ItemChanges()) {
            count += change.flags == flags ? 1 : 0;
        }
        return count;
    }

    HostComPtr<HostProject> project_ = HostProject::Create();
    CqxComPtr<CQXComObject<ModuleItemProvider>> provider_;
    SlaveTree tree_;
    qx::ecat::configurator::logic::CSlaveLogicItem* slave_ = nullptr;
    HostComPtr<HostProjectItem> targetItem_;
    HostComPtr<HostProjectItem> masterItem_;
    HostComPtr<HostProjectItem> slaveItem_;
};

} // namespace provider_test
