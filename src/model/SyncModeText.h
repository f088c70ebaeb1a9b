#pragma once

#include "qx/kfe/StringBase.h"

#include <cstdint>

namespace qx::ecat::configurator::logic {

// How a slave's inputs or outputs are synchronised, as the comparison shows it: 1 "Synchronized
// to EtherCAT frame", 2 "Synchronized to distributed clock", any other mode "Unsynchronized".
qx::kfe::StringBase<wchar_t> SyncModeText(std::uint32_t mode);

} // namespace qx::ecat::configurator::logic
