#pragma once

// A connected provider over a stand-in project holding a slave's host item, and a slave logic
// item built from the invented device profiles of data/ddm, whose PDO entries become the
// host's I/O-variable items.

#include "ProviderTestSupport.h"

#include "HostIOVariableService.h"
#include "HostObject.h"
#include "HostProject.h"
#include "HostProjectItem.h"
#include "model/CIOLogicItem.h"
#include "model/CMasterLogicItem.h"
#include "model/CPDOCollectionLogicItem.h"
#include "model/CPDOLogicItem.h"
#include "model/CSlaveLogicItem.h"
#include "model/CTargetLogicItem.h"
#include "model/ModelDeviceManager.h"
#include "provider/COVProvider.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace provider_test {

// OstranderIO.xml: TxPDOs "Inputs" (sync manager 3; Status UINT16, Value INT16, an entry
// without a name, Gap without a data type, Image BYTEARRAY, Count DINT32) and "Diagnostics"
// (none; Ready BOOL1, Uptime LREAL64, Code SINT8, and an INT16 whose long name makes
// its variable's name take memory of its own); RxPDO "Outputs" (sync manager 2; Control
// UINT16, Setpoint REAL32). In the collection: Inputs, Diagnostics, Outputs.
inline constexpr std::uint32_t kOstrander = 0xB7E2;
inline constexpr std::uint32_t kMixedIO = 0x4101;
// EntryNamedChassis.xml: TxPDO "Inputs" (sync manager 3; Status, Value); its slots take the
// module 0x9301, whose TxPDO "Channels" holds "DI 1".
inline constexpr std::uint32_t kChassisMaker = 716;
inline constexpr std::uint32_t kEntryNamedChassis = 7322;
inline constexpr std::uint32_t kChassisInputModule = 0x9301;

inline constexpr std::uint32_t kInputsPdo = 0;
inline constexpr std::uint32_t kDiagnosticsPdo = 1;
inline constexpr std::uint32_t kOutputsPdo = 2;

class IOVariableTest : public ::testing::Test {
protected:
    void SetUp() override {
        ConfDDManager* const manager = qx::ecat::configurator::logic::GetModelDeviceManager();
        ASSERT_NE(nullptr, manager);
        ASSERT_EQ(0, manager->SetProfileFolders(L"" PAXUM_TEST_DATA_DIR L"/ddm", nullptr));
        ASSERT_NE(nullptr, provider_);
        ASSERT_EQ(S_OK, project_->ConnectProvider(provider_.Get()));
        // An item type of no component: the host item stands for the slave without an item
        // object, as a test needs nothing of one.
        slaveItem_ = project_->Root()->AddChild(kForeignType, L"Slave");
    }
    void TearDown() override {
        slaveItem_.Reset();
        project_->Close();
        project_.Reset();
        provider_.Reset();
        EXPECT_EQ(0, HostLiveObjectCount()) << "kit objects left behind";
    }

    qx::ecat::configurator::ov::COVProvider& Provider() const {
        return *dynamic_cast<qx::ecat::configurator::ov::COVProvider*>(provider_.Get());
    }
    IUnknown* SlaveItem() const { return static_cast<IovProjectItem*>(slaveItem_.Get()); }

    qx::ecat::configurator::logic::CSlaveLogicItem* MakeSlave(std::uint32_t vendor, std::uint32_t productCode) {
        auto* const slave = new qx::ecat::configurator::logic::CSlaveLogicItem(
            qx::ecat::configurator::logic::MakeSlaveInfo(vendor, productCode, 1, 0, L""), master_, L"Slave");
        EXPECT_EQ(0, slave->GetStatus());
        return slave;
    }
    static qx::ecat::configurator::logic::CPDOLogicItem& PdoOf(
        const qx::ecat::configurator::logic::CSlaveLogicItem& slave, std::uint32_t index) {
        auto* const pdo = dynamic_cast<qx::ecat::configurator::logic::CPDOLogicItem*>(
            slave.GetPDOCollection()->GetChildAt(index));
        EXPECT_NE(nullptr, pdo);
        return *pdo;
    }
    static qx::ecat::configurator::logic::CIOLogicItem& EntryOf(const qx::ecat::configurator::logic::CPDOLogicItem& pdo,
                                                              std::uint32_t index) {
        auto* const entry = dynamic_cast<qx::ecat::configurator::logic::CIOLogicItem*>(pdo.GetChildAt(index));
        EXPECT_NE(nullptr, entry);
        return *entry;
    }

    // The names of the slave item's children, in order.
    std::vector<std::wstring> ChildNames() const {
        std::vector<std::wstring> names;
        for (const auto& child : slaveItem_->Children()) {
            names.push_back(child->Name());
        }
        return names;
    }
    HostProjectItem* Child(const std::wstring& name) const {
        for (const auto& child : slaveItem_->Children()) {
            if (child->Name() == name) {
                return child.Get();
            }
        }
        ADD_FAILURE() << "no child " << std::string(name.begin(), name.end());
        return nullptr;
    }

    CqxComPtr<IzrProvider> provider_ = NewProvider();
    HostComPtr<HostProject> project_ = HostProject::Create();
    HostComPtr<HostProjectItem> slaveItem_;
    qx::ecat::configurator::logic::CTargetLogicItem target_{"localhost"};
    qx::ecat::configurator::logic::CMasterLogicItem* master_ =
        new qx::ecat::configurator::logic::CMasterLogicItem(0, &target_, L"");
};

} // namespace provider_test
