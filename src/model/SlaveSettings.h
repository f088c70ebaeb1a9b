#pragma once

#include <cstdint>

namespace qx::ecat::configurator::logic {

// The settings of a slave that the user edits on its property pages, with the values of a slave
// that no device profile has touched yet. The provider's items and pages read and write them in
// place.
struct SlaveSettings {
    // The configured station address; 0 until the slave's initialisation assigns one.
    std::uint16_t nodeAddress = 0;
    // In scan periods.
    std::uint16_t pdiWatchdogTime = 10;
    std::uint16_t smWatchdogTime = 10;
    // SYNC0 interval in scan periods, its shift in microseconds.
    std::uint32_t sync0Cycle = 1;
    std::uint32_t sync0Shift = 0;
    // SYNC1 interval in SYNC0 cycles, its shift in microseconds.
    std::uint32_t sync1Cycle = 1;
    std::uint32_t sync1Shift = 0;
    bool pdiWatchdogEnabled = false;
    // Whether the distributed clock is in use.
    bool dcEnabled = false;
    bool sync0Enabled = false;
    bool sync1Enabled = false;
    bool smWatchdogEnabled = true;
    // In microseconds.
    std::int32_t inputCorrection = 0;
    std::int32_t outputCorrection = 0;
    // 0 unsynchronised, 1 synchronised to the EtherCAT frame, 2 to the distributed clock.
    std::uint32_t inputSyncMode = 0;
    std::uint32_t outputSyncMode = 0;
    bool inputSyncEnabled = false;
    bool outputSyncEnabled = false;
    // In scan periods.
    std::uint32_t mailboxPollPeriod = 1;
    // Whether the watchdog times count scan periods (true) or base increments (false).
    bool watchdogTimeoutByScan = true;
    std::uint32_t watchdogDivider = 2498;
    std::uint32_t physicalRWOffset = 0;
    std::uint32_t pdiWatchdogTimeoutByInc = 1000;
    std::uint32_t smWatchdogTimeoutByInc = 1000;
};

// The first node address that slaves are given.
inline constexpr std::uint16_t FirstNodeAddress = 4096;

// Synchronisation modes of inputs and outputs.
inline constexpr std::uint32_t SyncModeUnsynchronized = 0;
inline constexpr std::uint32_t SyncModeFrame = 1;
inline constexpr std::uint32_t SyncModeDistributedClock = 2;

} // namespace qx::ecat::configurator::logic
