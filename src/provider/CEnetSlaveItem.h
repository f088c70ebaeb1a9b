#pragma once

#include "provider/PlainSlaveItem.h"

namespace qx::ecat::configurator::ov {

// The item object of a slave with an Ethernet port, directly under a master.
class CEnetSlaveItem : public PlainSlaveItem<CEnetSlaveItem> {
public:
    QX_BEGIN_INTERFACE_MAP(CEnetSlaveItem, IovProjectItemNewDialog)
    QX_INTERFACE_ENTRY_CHAIN(CSlaveItem)
    QX_END_INTERFACE_MAP()

    static constexpr bool kRefusesNullIcon = true;
    // The slave wizard, then the module wizard, ended by a null GUID.
    static constexpr GUID kNewDialogTypes[] = {
        {0x40E4326F, 0x14EC, 0x4F03, {0x87, 0xD9, 0x28, 0x75, 0xE6, 0x4E, 0x5C, 0xEE}},
        {0xC7CA384B, 0x007A, 0x4E3E, {0x98, 0x99, 0x85, 0x5A, 0x8F, 0x1F, 0xDB, 0x91}},
        {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}},
    };

protected:
    CEnetSlaveItem() = default;
    ~CEnetSlaveItem() override = default;
};

} // namespace qx::ecat::configurator::ov
