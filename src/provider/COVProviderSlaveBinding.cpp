// A new slave logic item linked to its new project item.

#include "provider/COVProvider.h"

#include "framework/BoundaryGuard.h"
#include "model/CPDOCollectionLogicItem.h"
#include "model/CPDOLogicItem.h"
#include "model/CSlaveLogicItem.h"
#include "provider/CSlaveItem.h"

namespace qx::ecat::configurator::ov {

HRESULT COVProvider::BindSlaveLogicItem(IUnknown* hostItem, logic::CCommonLogicItem* logic) noexcept try {
    if (hostItem == nullptr || logic == nullptr) {
        return E_POINTER;
    }
    auto* const slave = dynamic_cast<logic::CSlaveLogicItem*>(logic);
    // The first failure is answered, so that a half-made item is taken out again.
    const HRESULT saved = CSlaveItem::SaveLogicToProperties(hostItem, slave);
    if (FAILED(saved)) {
        return saved;
    }
    const logic::CPDOCollectionLogicItem* const pdos = slave != nullptr ? slave->GetPDOCollection() : nullptr;
    if (pdos == nullptr) {
        return S_OK;
    }
    // A PDO that no sync manager carries has no variables on the host.
    for (const auto& child : pdos->GetChildren()) {
        if (const auto* const pdo = dynamic_cast<const logic::CPDOLogicItem*>(child.get());
            pdo != nullptr && pdo->IsAssigned()) {
            const HRESULT bound = BindPdoLogicItem(hostItem, child.get());
            if (FAILED(bound)) {
                return bound;
            }
        }
    }
    return S_OK;
}
QX_CATCH_RETURN()

} // namespace qx::ecat::configurator::ov
