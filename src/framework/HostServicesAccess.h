#pragma once

#include "host/HostServices.h"
#include "host/ProviderFramework.h"

#include <unknwn.h>

// The module's ways from a host object to the host services and from there to a project item
// by its item id. Each out pointer is null first and stays null on failure.

// The host services of a host object (through its IovServiceProvider). E_POINTER for a null
// out; E_FAIL for every failure on the way, a null object included.
HRESULT GetHostServices(IUnknown* hostObject, IovHostServices** out) noexcept;

// The project item of the id, through the host object's host services. E_POINTER for a null id
// or out; E_FAIL when there are no host services; else what the services' FindItem answers.
HRESULT HostServicesFindItem(IUnknown* hostObject, const GUID* itemId, IUnknown** out) noexcept;

// HostServicesFindItem on the provider's site. E_INVALIDARG when out is null or already holds a
// pointer, or when the provider has no site.
HRESULT FindProjectItemByGuid(IzrProvider* provider, const GUID* itemId, IUnknown** out) noexcept;

// The host object's related-items list (RelatedItemsService, through its IovServiceProvider)
// into *out, with a reference. *out is null first. E_POINTER for a null out; otherwise the
// answer of the last step taken: the query for the service provider, the service query (E_FAIL
// when it answers without a service), or the service's list operation.
HRESULT CallHostServiceFactory(IUnknown* hostObject, RelatedItemsList** out) noexcept;
