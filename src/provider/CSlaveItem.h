#pragma once

#include "provider/CBaseItem.h"

#include <unknwn.h>

namespace qx::ecat::configurator::logic {
class CSlaveLogicItem;
}

namespace qx::ecat::configurator::ov {

// The common base of the slave item objects (Ethernet, E-bus and chassis slaves), each bound to
// one CSlaveLogicItem, and the pair that moves a slave's settings between its logic item and
// the host item's properties.
class CSlaveItem : public CBaseItem {
public:
    // Writes the link (not persisted), the identity, the profile's values and the settings into
    // the host item's bag, then the init commands when the slave has an SDO collection. A
    // setter that fails does not stop the others. E_POINTER for a null argument; the failure of
    // reaching the bag.
    static HRESULT SaveLogicToProperties(IUnknown* hostItem, logic::CSlaveLogicItem* slave) noexcept;
    // Reads the page-editable settings back; a key that cannot be read leaves its field as it
    // is. A position address that another slave of the master holds is refused, and the
    // property gets the position the slave keeps. E_POINTER for a null argument; the failure of
    // reaching the bag.
    static HRESULT LoadLogicFromProperties(IUnknown* hostItem, logic::CSlaveLogicItem* slave) noexcept;
};

} // namespace qx::ecat::configurator::ov
