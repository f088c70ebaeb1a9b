#pragma once

#include "provider/PlainSlaveItem.h"

namespace qx::ecat::configurator::ov {

// The item object of a slave on the E-bus, under an Ethernet slave.
class CEbusSlaveItem : public PlainSlaveItem<CEbusSlaveItem> {
public:
    QX_BEGIN_INTERFACE_MAP(CEbusSlaveItem, IovProjectItemNewDialog)
    QX_INTERFACE_ENTRY_CHAIN(CSlaveItem)
    QX_END_INTERFACE_MAP()

    // A null out goes on to the host services, which answer it.
    static constexpr bool kRefusesNullIcon = false;
    // The module wizard, ended by a null GUID.
    static constexpr GUID kNewDialogTypes[] = {
        {0xC7CA384B, 0x007A, 0x4E3E, {0x98, 0x99, 0x85, 0x5A, 0x8F, 0x1F, 0xDB, 0x91}},
        {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}},
    };

protected:
    CEbusSlaveItem() = default;
    ~CEbusSlaveItem() override = default;
};

} // namespace qx::ecat::configurator::ov
