// Linking a new module logic item to its new project item.

#include "provider/COVProvider.h"

#include "framework/BoundaryGuard.h"
#include "model/CModuleLogicItem.h"
#include "model/CPDOCollectionLogicItem.h"
#include "model/CPDOLogicItem.h"
#include "provider/CModuleItem.h"
#include "provider/LogicItemLink.h"
#include "provider/PropertyHelpers.h"

namespace qx::ecat::configurator::ov {

HRESULT COVProvider::BindModuleLogicItem(IUnknown* hostItem, logic::CCommonLogicItem* logic) noexcept try {
    auto* const module = dynamic_cast<logic::CModuleLogicItem*>(logic);
    if (hostItem == nullptr || module == nullptr) {
        return E_POINTER;
    }
    // A module item that lacks keys or variables would load as another module: the first
    // failure is answered, so that the half-made item is taken out again.
    HRESULT result = CModuleItem::SaveLogicToProperties(hostItem, module);
    if (FAILED(result)) {
        return result;
    }
    if (const logic::CPDOCollectionLogicItem* pdos = module->GetPDOCollection(); pdos != nullptr) {
        for (const auto& child : pdos->GetChildren()) {
            auto* const pdo = dynamic_cast<logic::CPDOLogicItem*>(child.get());
            if (pdo != nullptr && pdo->IsAssigned()) {
                result = BindPdoLogicItem(hostItem, pdo);
                if (FAILED(result)) {
                    return result;
                }
            }
        }
    }
    CqxComPtr<IovProjectPropertyBag> bag;
    const HRESULT reached = GetItemPropertyBag(hostItem, bag.Receive());
    if (SUCCEEDED(reached)) {
        LinkLogicItem(*bag.Get(), module);
    }
    return reached;
}
QX_CATCH_RETURN()

} // namespace qx::ecat::configurator::ov
