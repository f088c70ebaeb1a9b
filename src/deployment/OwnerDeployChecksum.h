#pragma once

#include "framework/QXIM.h"

#include <host/ProviderFramework.h>

#include <oleauto.h>

namespace qx::ecat::configurator::ov {

// The checksum text of the record's item from the first provider of the project that deploys
// its type (IovAssemblyDeployment::IsDeployableType), into *checksum. When no provider deploys
// it, *checksum stays as it was and the answer is that of the last call made (S_OK when every
// call succeeded). E_POINTER for a null argument; the failure of listing the providers or of
// reaching one.
HRESULT QueryOwnerDeployChecksum(IzrProviderSite* site, const QXIM* item, BSTR* checksum) noexcept;

} // namespace qx::ecat::configurator::ov
