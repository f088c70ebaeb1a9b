#pragma once

#include <unknwn.h>

namespace qx::ecat::configurator::logic {
class CSlaveLogicItem;
}

namespace qx::ecat::configurator::ov {

// Copies what a slave's property pages edit from its host project item into the slave logic item
// just built for it: the PDO selection ("ECAT.Slave.SelectedPDOIndex", when present and the
// slave has PDOs), the init commands (when it has an SDO collection), then the settings keys.
// E_POINTER for a null argument; the failure of the bag query, nothing changed; the failure of
// the init-command load, the PDO selection then applied but the commands and settings as they
// were; else S_OK.
HRESULT LoadSlaveSettings(IUnknown* hostItem, logic::CSlaveLogicItem* slave) noexcept;

} // namespace qx::ecat::configurator::ov
