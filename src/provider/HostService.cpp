/*
 * Finds a host service by asking the provider's host site for its service-provider interface and
 * querying that for the id.
 */
#include "provider/HostService.h"

#include "framework/CqxComPtr.h"

#include <host/HostServices.h>

namespace qx::ecat::configurator::ov {

HRESULT GetHostService(CzrProvider* provider, void** out, REFGUID service) noexcept {
    if (out == nullptr) {
        return E_POINTER;
    }
    *out = nullptr;
    if (provider == nullptr) {
        return E_POINTER;
    }
    CqxComPtr<IovServiceProvider> services;
    const HRESULT queried = services.QueryFrom(provider->GetHostSite());
    if (FAILED(queried)) {
        return queried;
    }
    // The id is passed twice, as service and as interface; the reference in *out is the caller's
    // to release.
    return services->QueryService(service, service, out);
}

} // namespace qx::ecat::configurator::ov
