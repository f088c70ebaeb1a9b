#include "provider/ModuleSettingsLoad.h"

#include "deployment/OwnerDeployChecksum.h"
#include "framework/BoundaryGuard.h"
#include "framework/CqxBSTR.h"
#include "framework/CqxComPtr.h"
#include "framework/QXIM.h"
#include "model/CModuleLogicItem.h"
#include "model/CPDOCollectionLogicItem.h"
#include "provider/InitCmdPersistence.h"
#include "provider/ItemTypes.h"
#include "provider/PropertyHelpers.h"

#include <host/Project.h>

namespace qx::ecat::configurator::ov {

HRESULT LoadModuleSettingsFromItem(IzrProviderSite* site, IUnknown* hostItem,
                                   logic::CModuleLogicItem* module) noexcept try {
    if (site == nullptr || hostItem == nullptr || module == nullptr) {
        return E_POINTER;
    }
    CqxComPtr<IovProjectPropertyBag> bag;
    HRESULT result = GetItemPropertyBag(hostItem, bag.Receive());
    if (FAILED(result)) {
        return result;
    }
    CqxComPtr<IovProjectItem> item;
    result = item.QueryFrom(hostItem);
    if (FAILED(result)) {
        return result;
    }
    QXIM identity;
    result = item->GetQXIM(&identity);
    if (FAILED(result)) {
        return result;
    }
    CqxBSTR name;
    if (item->GetName(name.Receive()) == S_OK) {
        module->SetName(name.ToStringBase());
    }
    const bool ownModule = IsECATModuleType(&identity.type);
    if (!ownModule && !IsBrevModulePeekType(&identity.type)) {
        return S_OK;
    }
    // The module item's own writer stores the selection and the commands too, so both kinds
    // read them back; without that a reopened project loses them.
    qx::kfe::StringBase<wchar_t> selection;
    if (GetPropertyString(bag.Get(), L"ECAT.Slave.SelectedPDOIndex", selection) == S_OK) {
        if (logic::CPDOCollectionLogicItem* pdos = module->GetPDOCollection(); pdos != nullptr) {
            pdos->SelectPDOs(selection);
        }
    }
    // A Modrix module's own settings live with the component that owns its item: its
    // deployment checksum text stands for them in the module's checksum.
    if (!ownModule) {
        CqxBSTR hostText;
        if (SUCCEEDED(QueryOwnerDeployChecksum(site, &identity, hostText.Receive()))) {
            module->SetHostText(hostText.ToStringBase());
        }
    }
    if (logic::CSDOCollectionLogicItem* sdos = module->GetSDOCollection(); sdos != nullptr) {
        const HRESULT commands = LoadInitCmds(bag.Get(), sdos);
        if (ownModule && commands != S_OK) {
            return commands;
        }
    }
    return S_OK;
}
QX_CATCH_RETURN()

} // namespace qx::ecat::configurator::ov
