/*
 * Goes from a host object to its service provider, from there to a service, and then calls that
 * service. FindProjectItemByGuid starts one step earlier, at a provider's site, and continues
 * through HostServicesFindItem and GetHostServices. CallHostServiceFactory takes its own route to
 * a different service and passes on failure codes that GetHostServices would fold into E_FAIL. The
 * intermediate references are released by their holders on every return path.
 */
#include "framework/HostServicesAccess.h"

#include "framework/CqxComPtr.h"
#include "framework/InterfacePtrHolder.h"

HRESULT GetHostServices(IUnknown* hostObject, IovHostServices** out) noexcept {
    if (out == nullptr) {
        return E_POINTER;
    }
    *out = nullptr;
    CqxComPtr<IovServiceProvider> serviceProvider;
    if (FAILED(serviceProvider.QueryFrom(hostObject))) {
        return E_FAIL;
    }
    const HRESULT result = serviceProvider->QueryService(__uuidof(IovHostServices), __uuidof(IovHostServices),
                                                         reinterpret_cast<void**>(out));
    if (result == S_OK && *out != nullptr) {
        return S_OK;
    }
    // A service that answers without an object, or with S_FALSE, gives no services either.
    if (*out != nullptr) {
        (*out)->Release();
        *out = nullptr;
    }
    return E_FAIL;
}

HRESULT HostServicesFindItem(IUnknown* hostObject, const GUID* itemId, IUnknown** out) noexcept {
    // *out is cleared even when only the id is missing, so the caller never reads a stale pointer.
    if (out == nullptr || itemId == nullptr) {
        if (out != nullptr) {
            *out = nullptr;
        }
        return E_POINTER;
    }
    *out = nullptr;
    CqxComPtr<IovHostServices> services;
    if (FAILED(GetHostServices(hostObject, services.Receive()))) {
        return E_FAIL;
    }
    return services->FindItem(*itemId, out);
}

HRESULT FindProjectItemByGuid(IzrProvider* provider, const GUID* itemId, IUnknown** out) noexcept {
    // *out is read here, so the caller must set it to null before the call; the other functions
    // simply overwrite it.
    if (out == nullptr || *out != nullptr || provider == nullptr) {
        return E_INVALIDARG;
    }
    CqxComPtr<IUnknown> site;
    // A call that succeeds but yields a null site counts as having no site.
    if (FAILED(provider->GetSite(site.Receive())) || !site) {
        return E_INVALIDARG;
    }
    return HostServicesFindItem(site.Get(), itemId, out);
}

HRESULT CallHostServiceFactory(IUnknown* hostObject, RelatedItemsList** out) noexcept {
    if (out == nullptr) {
        return E_POINTER;
    }
    *out = nullptr;
    if (hostObject == nullptr) {
        // A null host object gets the same code as one that does not support the interface.
        return E_NOINTERFACE;
    }
    InterfacePtrHolder<IovServiceProvider> serviceProvider;
    HRESULT result = hostObject->QueryInterface(__uuidof(IovServiceProvider),
                                                reinterpret_cast<void**>(&serviceProvider.pointer));
    if (FAILED(result) || serviceProvider.pointer == nullptr) {
        // Success without a pointer is turned into a failure, so that a success code is not
        // returned while *out is null.
        return FAILED(result) ? result : E_NOINTERFACE;
    }
    InterfacePtrHolder<RelatedItemsService> service;
    result = serviceProvider.pointer->QueryService(__uuidof(RelatedItemsService), __uuidof(RelatedItemsService),
                                                   reinterpret_cast<void**>(&service.pointer));
    if (FAILED(result)) {
        return result;
    }
    if (service.pointer == nullptr) {
        return E_FAIL;
    }
    // The service's answer is returned as it is; the holders then release the service first and
    // its provider second.
    return service.pointer->Method3(out);
}
