// Binding the master to its host item: the target link and the registration of the own
// identity.

#include "provider/CMasterItem.h"

#include "framework/BoundaryGuard.h"
#include "framework/HostServicesAccess.h"
#include "framework/ProjectItemAncestors.h"
#include "provider/CProviderHelper.h"
#include "provider/HostService.h"

#include <host/Project.h>

namespace qx::ecat::configurator::ov {

HRESULT STDMETHODCALLTYPE CMasterItem::BindToHost() noexcept try {
    HRESULT result = CzrProjectItemUI::BindToHost();
    if (FAILED(result)) {
        return result;
    }
    result = BindHostServices();
    if (FAILED(result)) {
        return result;
    }
    CqxComPtr<IovProjectItem> hostItem;
    result = QueryHostItem(hostItem.Receive());
    if (FAILED(result)) {
        return result;
    }
    CqxComPtr<IovProjectItem> parent;
    result = hostItem->GetParent(parent.Receive());
    if (FAILED(result)) {
        return result;
    }
    if (parent) {
        QXIM parentIdentity;
        result = parent->GetQXIM(&parentIdentity);
        if (FAILED(result)) {
            return result;
        }
        if (GetProviderHelper()->IsTargetType(parentIdentity.type)) {
            CqxComPtr<IovTargetItem> target;
            result = FindAncestorByInterfaceRelease(hostItem.Get(), target.Receive());
            if (FAILED(result)) {
                return result;
            }
            if (!target) {
                return E_FAIL;
            }
            targetLink_.Reset();
            result = target->Method4(targetLink_.Receive());
            if (FAILED(result)) {
                return result;
            }
        }
    }
    RegisterOwnIdentity();
    return S_OK;
}
QX_CATCH_RETURN()

void CMasterItem::RegisterOwnIdentity() noexcept {
    // A second binding replaces the registration of the first: one identity, one registration.
    if (identityService_) {
        identityService_->UnregisterItemId(ownIdentity_.id);
        identityService_.Reset();
        ownIdentity_.Clear();
    }
    CqxComPtr<IovItemIdentityService> service;
    if (FAILED(GetHostService(owner_, reinterpret_cast<void**>(service.Receive()), kIdentityService)) ||
        !service) {
        return;
    }
    // The destructor takes the registration back through this service, also when the steps
    // below find no identity (the id is then all zero).
    identityService_ = service;
    CqxComPtr<IUnknown> found;
    if (FAILED(HostServicesFindItem(owner_->GetHostSite(), &GetIdentity().id, found.Receive())) || !found) {
        return;
    }
    CqxComPtr<IovProjectItem> item;
    CqxComPtr<IUnknown> related;
    CqxComPtr<IovRelatedItemObject> relatedObject;
    if (FAILED(item.QueryFrom(found.Get())) || !item || FAILED(item->Method39(related.Receive())) ||
        !related || FAILED(relatedObject.QueryFrom(related.Get())) || !relatedObject) {
        return;
    }
    ownIdentity_.Clear();
    if (FAILED(relatedObject->GetQXIM(&ownIdentity_))) {
        ownIdentity_.Clear();
        return;
    }
    service->RegisterItemId(ownIdentity_.id);
}

} // namespace qx::ecat::configurator::ov
