#pragma once

#include "qx/kfe/StringBase.h"

#include <host/Deployment.h>

namespace qx::ecat::configurator::ov {

// The folder of the host's deployment framework library: "DeploymentFramework" in the shared
// folder. Throws what the shared-folder look-up throws.
qx::kfe::StringBase<wchar_t> GetDeploymentFrameworkDir();

// A new package entry of the framework library, with the item path and kind set, into *entry
// (null first). E_POINTER for a null out; E_FAIL when the library or its export
// "CreateAssemblyPackage" cannot be had; the export's failure; the failure of setting the path
// (the entry is released) or the kind (the entry stays handed out). Once an entry was made the
// library stays loaded for the rest of the process. Throws std::bad_alloc.
HRESULT CreateDeploymentAssemblyPackage(const wchar_t* itemPath, GUID kind, DeploymentPackageEntry** entry);

} // namespace qx::ecat::configurator::ov
