#pragma once

// The invented devices of the end-to-end bus (tests/e2e/data/profiles), found through the model's
// own device-description manager, and the identities under which the bus's project items name
// them.

#include "model/CSlaveLogicItem.h"
#include "model/ModelDeviceManager.h"

#include <gtest/gtest.h>

#include <cstdint>

// In a namespace of their own: an inline constant of the same name elsewhere in the test
// executable would be merged with one of these at link time.
namespace provider_test::bus {

inline constexpr std::uint32_t kVelmark = 0x00C4E1A7;
inline constexpr std::uint32_t kOstrander = 0x00B29F53;

struct DeviceId {
    std::uint32_t vendor;
    std::uint32_t product;
    std::uint32_t revision;
};

// Physics "YY", no process data, no mailbox.
inline constexpr DeviceId kCoupler{kVelmark, 0x0C10, 0x00010000};
// Physics "KK": TxPDO 0x1A00, mandatory and fixed, four BOOL entries.
inline constexpr DeviceId kInputTerminal{kVelmark, 0x0D04, 1};
// Physics "KK": RxPDO 0x1600 (two entries, assigned by default) and 0x1601 (one entry), each
// excluding the other.
inline constexpr DeviceId kOutputTerminal{kVelmark, 0x0A42, 2};
// Physics "YY": CoE with two Pre-Op to Safe-Op init commands (0x6060:0 "08", 0x60C2:1 "01"),
// the distributed clock, a watchdog divider of 1998; RxPDO 0x1600 and TxPDO 0x1A00, fixed.
inline constexpr DeviceId kDrive{kOstrander, 0x0300, 0x00020001};
// The coupler at a revision that no profile describes.
inline constexpr DeviceId kUndescribedCoupler{kVelmark, 0x0C10, 0x00020000};

inline SlaveInfo IdentityOf(const DeviceId& device, std::uint16_t position = 0, std::uint32_t serial = 0) {
    return qx::ecat::configurator::logic::MakeSlaveInfo(device.vendor, device.product, device.revision,
                                                        serial, L"", position);
}

// Tells the process's managers (they share one catalog) the bus's profile folder, laid out as
// the installer's shared folder is.
class BusProfileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ConfDDManager* const manager = qx::ecat::configurator::logic::GetModelDeviceManager();
        ASSERT_NE(nullptr, manager);
        ASSERT_EQ(0, manager->SetProfileFolders(L"" PAXUM_BUS_PROFILE_DIR L"/PaxumECAT/DD", nullptr));
    }
};

} // namespace provider_test::bus
