#include "HostProviderCallback.h"

#include "HostProject.h"
#include "HostResults.h"
#include "framework/QXIM.h"

#include <new>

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
    deleteRequests_.push_back(item->id);
    HostProjectItem* found = project_ != nullptr ? project_->FindItemById(item->id) : nullptr;
    if (found == nullptr) {
        return kHostNotFound;
    }
    return found->DeleteItem();
} catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
}
