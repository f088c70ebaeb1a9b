/*
 * Defines the provider's constructor and destructor out of line, both defaulted.
 */
#include "provider/COVProvider.h"

namespace qx::ecat::configurator::ov {

COVProvider::COVProvider() = default;

COVProvider::~COVProvider() = default;

} // namespace qx::ecat::configurator::ov
