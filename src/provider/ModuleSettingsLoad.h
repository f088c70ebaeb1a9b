#pragma once

#include <host/ProviderFramework.h>

#include <unknwn.h>

namespace qx::ecat::configurator::logic {
class CModuleLogicItem;
}

namespace qx::ecat::configurator::ov {

// Copies what the property pages edit from a module's host item into the module logic item the
// project load has just built or reused: the host item's name (kept only when the model's name
// rules accept it), the PDO selection of "ECAT.Slave.SelectedPDOIndex" (a missing key keeps the
// selection) and the init commands; a Modrix module item also gives its module the checksum text
// that the provider owning the item reports (none when no provider deploys its type).
//
// For an item of the module type a failing read of the init commands is answered, the commands
// kept as they were; for a Modrix module item of a chassis it is not looked at. E_POINTER for a
// null argument; the failure of reaching the item or its bag; else S_OK.
HRESULT LoadModuleSettingsFromItem(IzrProviderSite* site, IUnknown* hostItem, logic::CModuleLogicItem* module) noexcept;

} // namespace qx::ecat::configurator::ov
