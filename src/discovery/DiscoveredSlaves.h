#pragma once

#include "framework/QXIM.h"

namespace qx::ecat::configurator::logic {
class CMasterLogicItem;
class CSlaveLogicItem;
} // namespace qx::ecat::configurator::logic

namespace qx::ecat::configurator::ov {

class COVProvider;

// Gives a new master every slave on its bus, at the position the bus gives it (a 7321 chassis
// takes its position but gets no slave), with its project item: Ethernet and chassis slaves
// under the master's item, E-bus slaves under the Ethernet slave before them; then the modules
// of the modular ones. A device without profile, one that cannot be made and an E-bus device
// without an Ethernet head (first on the bus, after a chassis, or after a device without
// profile) get no item and leave the model again. E_POINTER for a null argument; the failure of
// listing the bus; else S_OK, or, when a device with a profile could not be made, given its item
// or its modules, the first such failure (the devices after it still come in).
HRESULT DiscoverSlavesOfNewMaster(COVProvider* provider, logic::CMasterLogicItem* master) noexcept;

// The slave's project item under parent: the E-bus type for an E-bus device and the chassis type
// for the maker's chassis (head then receives a copy of parent), else the Ethernet type (head
// then names the new item, so that the E-bus devices after it go under it). head and parent may
// be one record. E_POINTER for a null argument; else AddItemForLogicItem's answer.
HRESULT AddDiscoveredSlaveItem(COVProvider* provider, logic::CSlaveLogicItem* slave, const QXIM* parent,
                               QXIM* head) noexcept;

} // namespace qx::ecat::configurator::ov
