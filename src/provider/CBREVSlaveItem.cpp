#include "provider/CBREVSlaveItem.h"

#include "framework/BoundaryGuard.h"
#include "framework/CqxBSTR.h"
#include "framework/HostServicesAccess.h"

#include <host/ProjectProvider.h>

namespace qx::ecat::configurator::ov {

CBREVSlaveItem::CBREVSlaveItem() = default;

CBREVSlaveItem::~CBREVSlaveItem() = default;

HRESULT STDMETHODCALLTYPE CBREVSlaveItem::GetIcon(ULONG, HICON* icon) noexcept try {
    if (icon == nullptr) {
        return E_POINTER;
    }
    CzrProvider* const owner = GetOwner();
    CqxComPtr<IovHostServices> services;
    if (FAILED(::GetHostServices(owner != nullptr ? owner->GetHostSite() : nullptr, services.Receive())) ||
        !services) {
        return CzrProjectItemUI::GetIcon(0, icon);
    }
    const CqxBSTR image{qx::kfe::StringBase<wchar_t>(kIconImage)};
    return services->LoadIconFromFile(image.Get(), icon);
}
QX_CATCH_RETURN()

HRESULT CBREVSlaveItem::Bind(const GUID* itemId, IUnknown* site, IUnknown* parent, IUnknown* host,
                             CzrProvider* owner) {
    return AdviseOwnHostItem(CSlaveItem::Bind(itemId, site, parent, host, owner), owner);
}

HRESULT STDMETHODCALLTYPE CBREVSlaveItem::Unbind() noexcept {
    CqxComPtr<IovProjectItem> hostItem;
    if (SUCCEEDED(QueryHostItem(hostItem.Receive())) && hostItem) {
        CqxComPtr<IovProjectItemState> state;
        ULONG closing = 1;
        if (SUCCEEDED(state.QueryFrom(hostItem.Get())) && SUCCEEDED(state->IsClosing(&closing)) && closing == 0) {
            UnadviseHostItem();
        }
    }
    return CBasePeekItem::Unbind();
}

void CBREVSlaveItem::RegisterHandlers() {
    AddHandler(kModrixModuleType, 0, HandlerEntry{&CBREVSlaveItem::OnModuleItemAdded, nullptr});
    AddHandler(kModrixModuleType, 1, HandlerEntry{&CBREVSlaveItem::OnModuleItemEvent, nullptr});
}

// New module items change nothing of the chassis' own.
HRESULT CBREVSlaveItem::OnModuleItemAdded(IovProjectItem*) {
    return S_OK;
}

// A module item going away may be the first event after a load that bound the chassis before
// its logic item was linked; the chassis' model and tree stay as they are.
HRESULT CBREVSlaveItem::OnModuleItemEvent(IovProjectItem*) {
    ResolveLogicItem();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CBREVSlaveItem::FPGAHostMethod3() noexcept {
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CBREVSlaveItem::FPGAHostMethod4() noexcept {
    return S_FALSE;
}

} // namespace qx::ecat::configurator::ov
