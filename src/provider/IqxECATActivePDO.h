#pragma once

#include <unknwn.h>

namespace qx::ecat::configurator::ov {

// Offered by the shadow of a Modrix module item: the host's Modrix tools choose the module's
// active PDOs through it.
struct IqxECATActivePDO : public IUnknown {
    // Selects the PDOs of the indexes, in order, and stores the choice on the item.
    virtual HRESULT STDMETHODCALLTYPE SetActivePDOs(ULONG count, const USHORT* indexes) = 0;
};

} // namespace qx::ecat::configurator::ov

__CRT_UUID_DECL(qx::ecat::configurator::ov::IqxECATActivePDO, 0x515085B0, 0x3357, 0x47A7, 0xBE, 0x1A, 0x37, 0x64,
                0x0F, 0x11, 0xD8, 0x2B)
