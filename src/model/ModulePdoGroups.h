#pragma once

#include <ddm/DeviceDescriptionManager.h>

#include <cstdint>
#include <vector>

namespace qx::ecat::configurator::logic {

// The module PDO groups of a device profile's slots section, in the section's order: 0 with
// groups replaced, or the section's failure (of the count or of the records) with groups empty.
// No more records are taken than the room reserved for the count that the first call reported,
// whatever the second call reports. Throws std::bad_alloc.
std::int32_t ReadModulePdoGroups(ProfileSection& section, std::vector<ModulePdoGroupRecord>& groups);

} // namespace qx::ecat::configurator::logic
