// Where the provider's items may stand: the host's child validator.

#include "provider/COVProvider.h"

#include "framework/BoundaryGuard.h"
#include "provider/CProviderHelper.h"

#include <algorithm>

namespace qx::ecat::configurator::ov {

HRESULT STDMETHODCALLTYPE COVProvider::ChildValidatorMethod3() noexcept { return S_OK; }
HRESULT STDMETHODCALLTYPE COVProvider::ChildValidatorMethod4() noexcept { return S_OK; }
HRESULT STDMETHODCALLTYPE COVProvider::ChildValidatorMethod5() noexcept { return S_OK; }

// The helper is present only between AttachProject and DetachProject; outside that span the call
// ends in E_UNEXPECTED. The last argument is ignored.
HRESULT STDMETHODCALLTYPE COVProvider::ValidateChild(IUnknown* parentItem, IUnknown* childItem, DWORD_PTR) noexcept {
    if (helper_ == nullptr) {
        return E_UNEXPECTED;
    }
    return helper_->ValidateChild(parentItem, childItem);
}

HRESULT STDMETHODCALLTYPE COVProvider::ChildValidatorMethod7(GUID, DWORD_PTR, DWORD_PTR, DWORD_PTR) noexcept {
    return S_FALSE;
}

// An own type gives E_FAIL and a foreign one S_FALSE, which still passes SUCCEEDED; S_OK is never
// returned. The list comes from the singleton, not helper_, so the check also works with no
// project attached.
HRESULT STDMETHODCALLTYPE COVProvider::CheckTypeNotOwn(GUID type, DWORD_PTR, DWORD_PTR, DWORD_PTR) noexcept try {
    const std::vector<GUID>& own = CProviderHelper::Instance().GetValidatorItemTypes();
    const bool isOwn = std::any_of(own.begin(), own.end(), [&type](const GUID& entry) { return ::IsEqualGUID(entry, type); });
    return isOwn ? E_FAIL : S_FALSE;
} QX_CATCH_RETURN()

} // namespace qx::ecat::configurator::ov
