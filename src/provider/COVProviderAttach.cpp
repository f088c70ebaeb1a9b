// Attaching the provider to a project and detaching it.

#include "provider/COVProvider.h"

#include "framework/BoundaryGuard.h"
#include "provider/CProviderHelper.h"

namespace qx::ecat::configurator::ov {

HRESULT STDMETHODCALLTYPE COVProvider::AttachProject(IUnknown* site) noexcept try {
    CProviderHelper& helper = CProviderHelper::Instance();
    site_ = site;
    helper_ = &helper;
    return S_OK;
} QX_CATCH_RETURN()

HRESULT STDMETHODCALLTYPE COVProvider::ProjectProviderMethod4(IUnknown* site) noexcept {
    return AttachProject(site);
}

HRESULT STDMETHODCALLTYPE COVProvider::DetachProject(IUnknown*) noexcept {
    site_.Reset();
    helper_ = nullptr;
    // The records name items of the project that goes: a provider that lives on keeps none.
    loadedItems_.clear();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE COVProvider::ProjectProviderMethod7() noexcept {
    return S_OK;
}

HRESULT STDMETHODCALLTYPE COVProvider::ProjectProviderMethod8() noexcept {
    return S_OK;
}

} // namespace qx::ecat::configurator::ov
