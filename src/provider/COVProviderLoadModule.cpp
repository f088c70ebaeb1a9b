// The project load's module branch: module items, and the Modrix module items of a chassis,
// get the module logic items of their slots.

#include "provider/COVProvider.h"

#include "model/CModuleLogicItem.h"
#include "model/CSlaveLogicItem.h"
#include "model/LiveLogicItems.h"
#include "model/LogicResult.h"
#include "provider/IOVariableLinks.h"
#include "provider/LogicItemLink.h"
#include "provider/ModuleSettingsLoad.h"
#include "provider/PropertyHelpers.h"

#include <cstdint>

namespace qx::ecat::configurator::ov {
namespace {

using logic::CModuleLogicItem;
using logic::CSlaveLogicItem;

constexpr HRESULT kConstructionFailed = static_cast<HRESULT>(0x80054483);

// The module that a second load finds through the item's link, when it still stands under the
// slave being loaded; else null, and the load builds or finds the slot's module.
CModuleLogicItem* ReusableModule(IovProjectPropertyBag& bag, const CSlaveLogicItem* slave) noexcept {
    CModuleLogicItem* const module = LinkedLogicItem<CModuleLogicItem>(bag);
    return module != nullptr && module->GetParent() == slave && slave->IndexOfChild(module) >= 0 ? module
                                                                                                 : nullptr;
}

// The identity keys as the module writer stores them; a key the bag lacks counts as 0.
logic::ModuleIdentity ReadModuleIdentity(IovProjectPropertyBag& bag) noexcept {
    logic::ModuleIdentity identity{};
    ULONG value = 0;
    const auto read = [&](const wchar_t* key, std::uint32_t& field) {
        value = 0;
        bag.GetUInt32(key, &value);
        field = value;
    };
    read(L"ECAT.Module.Type", identity.moduleType);
    read(L"ECAT.Module.VendorID", identity.vendorId);
    read(L"ECAT.Module.ProductCode", identity.productCode);
    read(L"ECAT.Module.RevisionNo", identity.revisionNumber);
    read(L"ECAT.Module.SerialNo", identity.serialNumber);
    return identity;
}

} // namespace

HRESULT COVProvider::LoadModuleItem(IovProjectItem* item, IovProjectPropertyBag& bag, const QXIM& identity,
                                    logic::CCommonLogicItem* parent) {
    auto* const slave = dynamic_cast<CSlaveLogicItem*>(parent);
    if (slave == nullptr) {
        return kConstructionFailed;
    }
    // A second load (the project check after the load) keeps the module the item still names,
    // so that its slot is not taken twice; it reads the item's settings again.
    CModuleLogicItem* module = ReusableModule(bag, slave);
    bool madeHere = false;
    if (module == nullptr) {
        qx::kfe::StringBase<wchar_t> typeName;
        GetPropertyString(&bag, L"ECAT.Module.TypeName", typeName);
        ULONG slot = 0;
        bag.GetUInt32(L"ECAT.Module.Address", &slot);
        // Two items of one slot are both bound to the module that holds it.
        madeHere = slave->CreateModule(ReadModuleIdentity(bag), typeName, static_cast<std::uint16_t>(slot),
                                       &module) == logic::LogicOk;
        if (module == nullptr) {
            return kConstructionFailed;
        }
    }
    // A module that this load made and could not complete leaves the model again, so that no
    // module without an item holds the slot.
    const auto fail = [&](HRESULT result) {
        if (madeHere) {
            logic::DeleteFromModel(module);
        }
        return result;
    };
    const HRESULT settings = LoadModuleSettingsFromItem(GetHostSite(), item, module);
    if (settings != S_OK) {
        return fail(settings);
    }
    const HRESULT linked = LinkLogicItem(bag, module);
    if (FAILED(linked)) {
        return fail(linked);
    }
    module->SetHostItemId(identity.id);
    // As for a slave: a later change of the module's PDO choice must find its saved variables.
    LinkSavedIOVariableItems(*item, *module);
    return S_OK;
}

} // namespace qx::ecat::configurator::ov
