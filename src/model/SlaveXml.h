#pragma once

#include <cstdint>

namespace qx::px::xml {
class CElement;
}

namespace qx::ecat::configurator::logic {

// The slot of a module item in a slave's document: the text of its first "ECAT.Module.Address"
// property that has one; slot unchanged when there is none. A value beyond 16 bits throws
// qx::kfe::exception::UnableToConvert.
void ReadModuleAddress(const qx::px::xml::CElement& element, std::uint16_t& slot);

} // namespace qx::ecat::configurator::logic
