#pragma once

#include "model/CMasterLogicItem.h"
#include "model/CModuleLogicItem.h"
#include "model/CSlaveLogicItem.h"
#include "model/CTargetLogicItem.h"
#include "model/ModelDeviceManager.h"

#include <gtest/gtest.h>

#include <cstdint>

// The invented devices of data/ddm/HalvorsenIO.xml, found through the model's own
// device-description manager.
namespace qx::test::model {

inline constexpr std::uint32_t kHalvorsen = 0xE5A1;
// Tx 0x1A00 (3 entries, Sm 3, fixed), 0x1A01 (5, no Sm), 0x1A02 (2, Sm 3), 0x1A03 (overwritten by
// modules, not built); Rx 0x1600 (2, Sm 2, mandatory), 0x1601 (1, no Sm).
inline constexpr std::uint32_t kDigitalIO = 0x2408;
// Only an outputs sync manager; TxPDO 0x1A00 without one.
inline constexpr std::uint32_t kOutputTerminal = 0x2409;
inline constexpr std::uint32_t kRevision1 = 0x10000;
// Modular; its slot (slot group 3, increments 2, 4, 32, 64) takes the modules 0x501 and 0x502.
inline constexpr std::uint32_t kModularCoupler = 0xA100;
// Tx 0x1A00 (2 entries, fixed, depends on slot), 0x1A10; Rx 0x1600; PDO group 2; one init
// command (SafeOp to Op, 0x8010:2).
inline constexpr std::uint32_t kInputModule = 0x501;
inline constexpr std::uint32_t kOutputModule = 0x502;

// Tells the process' managers (they share one catalog) the test profile folder.
class ModelProfileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ConfDDManager* const manager = ecat::configurator::logic::GetModelDeviceManager();
        ASSERT_NE(nullptr, manager);
        ASSERT_EQ(0, manager->SetProfileFolders(L"" PAXUM_TEST_DATA_DIR L"/ddm", nullptr));
    }
};

inline SlaveInfo DeviceIdentity(std::uint32_t productCode, std::uint32_t revision = kRevision1,
                                std::uint16_t position = 0) {
    return ecat::configurator::logic::MakeSlaveInfo(kHalvorsen, productCode, revision, 0, L"", position);
}

inline ecat::configurator::logic::ModuleIdentity ModuleOf(std::uint32_t productCode) {
    return {0, kHalvorsen, productCode, 1, 0};
}

} // namespace qx::test::model
