#pragma once

#include "ModelProfiles.h"
#include "model/CMasterLogicItem.h"
#include "model/CSlaveLogicItem.h"
#include "model/CTargetLogicItem.h"

#include <cstdint>

// The invented devices of data/ddm/HarnwickSlaves.xml and data/ddm/ExpansionChassis.xml.
namespace qx::test::model {

inline constexpr std::uint32_t kHarnwick = 0xA3C0;
// "YY"; DC; inputs sync (0x1C33), outputs not; divider 2000, PDI watchdog 0, offset 4, no SM
// watchdog; CoE and FoE; one init command; 2 FMMUs, 4 sync managers; Rx 0x1600, Tx 0x1A00.
inline constexpr std::uint32_t kCoupler = 0x1001;
// "KK"; no mailbox, clock or watchdog values; one fixed TxPDO.
inline constexpr std::uint32_t kTerminal = 0x2001;
// Modular: two module PDO groups, slots taking module 0x301.
inline constexpr std::uint32_t kStation8 = 0x3001;
// Modular: one module PDO group.
inline constexpr std::uint32_t kStation4 = 0x3002;
inline constexpr std::uint32_t kDigitalInputs = 0x301;

inline constexpr std::uint32_t kChassisVendor = 716;
// The expansion chassis, and an ordinary device of the same vendor described alike: DC,
// modular, one module PDO group, slots taking module 0x9201.
inline constexpr std::uint32_t kChassis = 7321;
inline constexpr std::uint32_t kStation = 7400;
inline constexpr std::uint32_t kAnalogInputs = 0x9201;

// A target with one master, which owns the slaves a test places under it.
struct Tree {
    ecat::configurator::logic::CTargetLogicItem target{"localhost"};
    ecat::configurator::logic::CMasterLogicItem* master =
        new ecat::configurator::logic::CMasterLogicItem(0, &target, L"");
};

inline SlaveInfo HarnwickIdentity(std::uint32_t productCode, std::uint16_t position = 0, std::uint32_t serial = 0) {
    return ecat::configurator::logic::MakeSlaveInfo(kHarnwick, productCode, 1, serial, L"", position);
}

inline SlaveInfo ChassisVendorIdentity(std::uint32_t productCode, std::uint16_t position = 0) {
    return ecat::configurator::logic::MakeSlaveInfo(kChassisVendor, productCode, 1, 0, L"", position);
}

} // namespace qx::test::model
