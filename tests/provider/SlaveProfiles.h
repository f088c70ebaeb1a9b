#pragma once

#include "model/CMasterLogicItem.h"
#include "model/CSlaveLogicItem.h"
#include "model/CTargetLogicItem.h"
#include "model/ModelDeviceManager.h"

#include <gtest/gtest.h>

#include <cstdint>

// The invented slaves of the model's profile folder (tests/model/data/ddm), found through the
// model's own device-description manager.
namespace provider_test {

inline constexpr std::uint32_t kHarnwick = 0xA3C0;
// "YY"; DC; CoE and FoE, no EoE; one init command; 2 FMMUs, 4 sync managers; Rx 0x1600, Tx
// 0x1A00.
inline constexpr std::uint32_t kCoupler = 0x1001;
// "KK"; no mailbox; one fixed TxPDO.
inline constexpr std::uint32_t kTerminal = 0x2001;
// No profile has it.
inline constexpr std::uint32_t kUnknownProduct = 0x7777;

// Tells the process' managers (they share one catalog) the model's profile folder.
inline void UseModelProfiles() {
    ConfDDManager* const manager = qx::ecat::configurator::logic::GetModelDeviceManager();
    ASSERT_NE(nullptr, manager);
    ASSERT_EQ(0, manager->SetProfileFolders(L"" PAXUM_TEST_DATA_DIR L"/../../model/data/ddm", nullptr));
}

inline SlaveInfo HarnwickIdentity(std::uint32_t productCode, std::uint16_t position = 0,
                                  std::uint32_t serial = 0) {
    return qx::ecat::configurator::logic::MakeSlaveInfo(kHarnwick, productCode, 1, serial, L"", position);
}

// A target with one master; the master owns the slaves a test places under it.
struct SlaveTree {
    qx::ecat::configurator::logic::CTargetLogicItem target{"127.0.0.2"};
    qx::ecat::configurator::logic::CMasterLogicItem* master =
        new qx::ecat::configurator::logic::CMasterLogicItem(0, &target, L"Line Master");

    qx::ecat::configurator::logic::CSlaveLogicItem*
    AddSlave(std::uint32_t productCode, std::uint16_t position, const wchar_t* name = L"") {
        return new qx::ecat::configurator::logic::CSlaveLogicItem(HarnwickIdentity(productCode, position),
                                                                  master, name);
    }
};

} // namespace provider_test
