#pragma once

#include "model/InitCmd.h"

#include <ddm/DeviceDescriptionManager.h>

#include <cstdint>
#include <vector>

namespace qx::ecat::configurator::logic {

// The init commands of a device profile's init-command section, in the section's order: 0 with
// commands replaced, or the section's failure (of the count or of the records) with commands
// unchanged. A record whose transition code is not 1 to 5 gives an all-zero command with empty
// texts in its place. No more records are taken than the room reserved for the count that the
// first call reported, whatever the second call reports. Throws std::bad_alloc.
std::int32_t ReadProfileInitCommands(ProfileSection& section, std::vector<InitCmd>& commands);

} // namespace qx::ecat::configurator::logic
