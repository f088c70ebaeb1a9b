#include "discovery/ProjectItemsForLogicItems.h"

#include "framework/BoundaryGuard.h"
#include "framework/CqxBSTR.h"
#include "framework/CqxComPtr.h"
#include "model/CModuleLogicItem.h"
#include "provider/COVProvider.h"
#include "provider/HostService.h"
#include "provider/ItemTypes.h"

#include <host/CreateNew.h>
#include <host/Project.h>

namespace qx::ecat::configurator::ov {
namespace {

// The maker's PCI vendor id, under which the host knows its Modrix modules.
constexpr ULONG kMakerPciVendorId = 0x1C47;

// Names, links and binds the module logic item to the host's new module item. The first
// failure; the two closing calls come only after a binding that succeeded.
HRESULT BindModrixItem(COVProvider& provider, IUnknown* created, logic::CModuleLogicItem* module) noexcept
    try {
    if (module == nullptr) {
        return E_POINTER;
    }
    CqxComPtr<IovProjectItem> item;
    HRESULT result =
        created->QueryInterface(__uuidof(IovProjectItem), reinterpret_cast<void**>(item.Receive()));
    if (FAILED(result)) {
        return result;
    }
    CqxBSTR name;
    if (SUCCEEDED(item->GetName(name.Receive())) && name.Get() != nullptr) {
        // The host chooses the name; the model keeps it only when its rules accept it.
        module->SetName(qx::kfe::StringBase<wchar_t>(name.Get()));
    }
    QXIM identity;
    result = item->GetQXIM(&identity);
    if (FAILED(result)) {
        return result;
    }
    module->SetHostItemId(identity.id);
    result = provider.BindModuleLogicItem(created, module);
    if (SUCCEEDED(result)) {
        item->Method29();
        item->Method30(1);
    }
    return result;
}
QX_CATCH_RETURN()

} // namespace

HRESULT CreateModuleItemForLogicItem(COVProvider* provider, const QXIM* parent, std::uint32_t identityCode,
                                     std::uint16_t slot, logic::CModuleLogicItem* module,
                                     IUnknown** outItem) noexcept {
    if (outItem != nullptr) {
        *outItem = nullptr;
    }
    if (provider == nullptr || parent == nullptr || outItem == nullptr) {
        return E_POINTER;
    }
    const bool underChassis = IsECATBrevSlaveType(&parent->type);
    CqxComPtr<IUnknown> parentItem;
    HRESULT result = provider->SiteFindItem(parent, parentItem.Receive());
    if (FAILED(result)) {
        return result;
    }
    CqxComPtr<IovModrixModuleService> service;
    result = GetHostService(provider, reinterpret_cast<void**>(service.Receive()),
                            __uuidof(IovModrixModuleService));
    if (FAILED(result)) {
        return result;
    }
    CqxComPtr<IUnknown> created;
    result =
        service->CreateModule(kMakerPciVendorId, identityCode, slot, parentItem.Get(), created.Receive());
    if (FAILED(result)) {
        return result;
    }
    if (underChassis && created) {
        // The module item stays without "_logicItemPtr" when it cannot be bound; the host owns it.
        BindModrixItem(*provider, created.Get(), module);
    }
    *outItem = created.Detach();
    return S_OK;
}

} // namespace qx::ecat::configurator::ov
