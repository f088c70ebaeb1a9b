/*
 * Answers a provider's delete request by looking up the record's id in the project and deleting
 * the item found. Once the project is detached, every non-null request ends as kHostNotFound.
 */
#include "HostProviderCallback.h"

#include "HostGuard.h"
#include "HostProject.h"
#include "HostResults.h"
#include "host/HostQXIM.h"

IUnknown* HostProviderCallback::HostQueryInterface(REFIID iid) noexcept {
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, __uuidof(IzrProviderCallback))) {
        return static_cast<IzrProviderCallback*>(this);
    }
    return nullptr;
}

HRESULT STDMETHODCALLTYPE HostProviderCallback::RequestDelete(const QXIM* item) noexcept try {
    if (item == nullptr) {
        return E_POINTER;
    }
    const GUID& id = HostRecordOf(item)->id;
    // Logged before the lookup, so that a request that finds no item is still counted.
    deleteRequests_.push_back(id);
    HostProjectItem* found = project_ != nullptr ? project_->FindItemById(id) : nullptr;
    if (found == nullptr) {
        return kHostNotFound;
    }
    return found->DeleteItem();
} HOST_CATCH_RETURN()
