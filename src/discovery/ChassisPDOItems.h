#pragma once

#include <unknwn.h>

#include <cstdint>

namespace qx::ecat::configurator::logic {
class CSlaveLogicItem;
}

namespace qx::ecat::configurator::ov {

class COVProvider;

// One host process data item for each record that the chassis' last upload kept, in the
// container that the Modrix module service gives for the chassis' item; inputs and outputs are
// indexed apart. E_POINTER for a null argument; the first failure; S_OK (also for no records).
HRESULT CreateChassisPDOItems(COVProvider* provider, logic::CSlaveLogicItem* slave) noexcept;

// The Modrix module service's container of the chassis item for process data items. E_POINTER
// for a null argument; the failure of reaching the service; else the service's answer.
HRESULT GetChassisItemService(COVProvider* provider, IUnknown* chassisItem, IUnknown** container) noexcept;

// One process data item, made by the host's process data item service. E_POINTER for a null
// provider, container or out; the failure of reaching the service; else the service's answer.
HRESULT CreateChassisPDOItem(COVProvider* provider, IUnknown* container, const wchar_t* name, std::uint32_t kind,
                             std::uint32_t value16, std::uint32_t value32, std::uint32_t flag, std::uint32_t index,
                             IUnknown** item) noexcept;

} // namespace qx::ecat::configurator::ov
