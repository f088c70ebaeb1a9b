// The provider's ways to the host objects of the attached project.

#include "provider/COVProvider.h"

#include "framework/HostServicesAccess.h"

#include <host/Project.h>

namespace qx::ecat::configurator::ov {

HRESULT COVProvider::SiteFindItem(const QXIM* record, IUnknown** out) noexcept {
    if (record == nullptr || out == nullptr) {
        return E_POINTER;
    }
    *out = nullptr;
    CqxComPtr<IovProject> project;
    // The query's own failure code is not passed on; the caller sees E_FAIL whenever the site
    // yields no IovProject.
    if (project.QueryFrom(site_.Get()) != S_OK) {
        return E_FAIL;
    }
    return project->FindItem(record->id, reinterpret_cast<IovProjectItem**>(out));
}

HRESULT COVProvider::QuerySiteInterface(IUnknown** out) noexcept {
    if (out == nullptr) {
        return E_POINTER;
    }
    *out = nullptr;
    if (site_.Get() == nullptr) {
        return E_FAIL;
    }
    // The pointer handed out is the IovProject interface although its slot is typed IUnknown. As
    // with every QueryInterface, the caller must release it.
    return site_->QueryInterface(__uuidof(IovProject), reinterpret_cast<void**>(out));
}

bool COVProvider::GetHostOptionFlag() noexcept {
    CqxComPtr<IovHostServices> services;
    ULONG flags = 0;
    // The second call runs only when the first gave the services. A failure of either reads as the
    // option being off.
    if (GetHostServices(GetHostSite(), services.Receive()) != S_OK || services->GetOptionFlags(&flags) != S_OK) {
        return false;
    }
    // Only this bit counts: flags of 0x6 give true, flags of 0x5 give false.
    return (flags & 0x2) != 0;
}

} // namespace qx::ecat::configurator::ov
