#pragma once

#include <ddm/DeviceDescriptionManager.h>
#include <ovrt/HostRuntime.h>

#include <cstdint>

namespace qx::ecat::configurator::ov {

// ValidateDeviceProfiles with the manager given (the export gives the provider helper's).
// Every cluster's name goes to the manager, at most 511 bytes, a cluster without a name as the
// empty name; each cluster takes its record's status and flag, and its out text when the status
// is 0. E_POINTER without an array, 0x80054406 for a negative count, 0x80054401 when memory runs
// out, 0x80054400 without a manager; the manager's failure or a failed out text as they are.
std::int32_t ValidateProfilesWith(ConfDDManager* manager, HostHandle* clusters) noexcept;

} // namespace qx::ecat::configurator::ov
