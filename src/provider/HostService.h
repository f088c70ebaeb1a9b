#pragma once

#include "framework/CzrProvider.h"

#include <guiddef.h>

namespace qx::ecat::configurator::ov {

// The host service of the id through the provider's host site, asked for the interface of the
// same id, into *out with a reference. *out is null first. E_POINTER for a null provider or
// out; the failure of the site's service-provider query (E_POINTER before the provider has a
// site); else the site's QueryService result.
HRESULT GetHostService(CzrProvider* provider, void** out, REFGUID service) noexcept;

} // namespace qx::ecat::configurator::ov
