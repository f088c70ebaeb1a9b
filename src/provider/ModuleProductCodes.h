#pragma once

#include <cstdint>
#include <vector>

namespace qx::ecat::configurator::ov {

// The product codes of the maker's Modrix modules that the expansion chassis accepts, in the
// maker's catalogue order.
std::vector<std::uint32_t> MakeModuleProductCodes();

} // namespace qx::ecat::configurator::ov
