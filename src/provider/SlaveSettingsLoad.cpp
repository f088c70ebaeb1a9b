#include "provider/SlaveSettingsLoad.h"

#include "framework/BoundaryGuard.h"
#include "framework/CqxComPtr.h"
#include "model/CPDOCollectionLogicItem.h"
#include "model/CSlaveLogicItem.h"
#include "provider/CSlaveItem.h"
#include "provider/InitCmdPersistence.h"
#include "provider/PropertyHelpers.h"

namespace qx::ecat::configurator::ov {

HRESULT LoadSlaveSettings(IUnknown* hostItem, logic::CSlaveLogicItem* slave) noexcept try {
    if (hostItem == nullptr || slave == nullptr) {
        return E_POINTER;
    }
    CqxComPtr<IovProjectPropertyBag> bag;
    const HRESULT opened = GetItemPropertyBag(hostItem, bag.Receive());
    if (FAILED(opened)) {
        return opened;
    }
    qx::kfe::StringBase<wchar_t> selection;
    if (GetPropertyString(bag.Get(), L"ECAT.Slave.SelectedPDOIndex", selection) == S_OK &&
        slave->GetPDOCollection() != nullptr) {
        // An index that the profile does not offer is passed over by the selection itself.
        slave->GetPDOCollection()->SelectPDOs(selection);
        // The project's choice is not new to its I/O-variable items: left marked, the next OK in
        // the slave's dialog would make them a second time.
        slave->GetPDOCollection()->ClearChangeMarks(true, true);
    }
    if (slave->GetSDOCollection() != nullptr) {
        const HRESULT commands = LoadInitCmds(bag.Get(), slave->GetSDOCollection());
        if (commands != S_OK) {
            return commands;
        }
    }
    CSlaveItem::LoadLogicFromProperties(hostItem, slave);
    return S_OK;
} QX_CATCH_RETURN()

} // namespace qx::ecat::configurator::ov
