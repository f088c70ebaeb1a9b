/*
 * Asks the site's providers in their listed order whether they can deploy the item's type and
 * takes the checksum text from the first that can, passing over providers without the deployment
 * interface. The provider list must go back to the task allocator, so the loop is left by break
 * and not by return.
 */
#include "deployment/OwnerDeployChecksum.h"

#include "framework/CqxComPtr.h"

#include <host/ProjectProvider.h>

#include <objbase.h>

namespace qx::ecat::configurator::ov {

HRESULT QueryOwnerDeployChecksum(IzrProviderSite* site, const QXIM* item, BSTR* checksum) noexcept {
    if (site == nullptr || item == nullptr || checksum == nullptr) {
        return E_POINTER;
    }
    GUID* providers = nullptr;
    ULONG count = 0;
    HRESULT result = site->GetProviderGuids(&providers, &count);
    if (FAILED(result)) {
        ::CoTaskMemFree(providers);
        return result;
    }
    for (ULONG i = 0; i < count && providers != nullptr; ++i) {
        CqxComPtr<IUnknown> provider;
        result = site->GetProviderObject(providers[i], provider.Receive());
        if (FAILED(result)) {
            break;
        }
        CqxComPtr<IovAssemblyDeployment> deployment;
        if (deployment.QueryFrom(provider.Get()) != S_OK) {
            continue;
        }
        ULONG deployable = 0;
        // A failure here does not end the search: the next provider's look-up overwrites the
        // result, so it is returned only when it came from the last provider.
        result = deployment->IsDeployableType(item->type, &deployable);
        if (SUCCEEDED(result) && deployable != 0) {
            result = deployment->GetDeployChecksum(item, checksum);
            break;
        }
    }
    ::CoTaskMemFree(providers);
    return result;
}

} // namespace qx::ecat::configurator::ov
