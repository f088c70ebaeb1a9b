#pragma once

#include "HostComPtr.h"
#include "HostModuleLibrary.h"
#include "host/Deployment.h"

#include <string>

// The host's deployment framework library "qxdp_host_end", loaded by path: the host makes its
// assemblies with it and reads deployed folders back through it. The module loads the same
// library for its package entries.
class HostDeploymentFramework {
public:
    // The library at the path and its two host exports. On failure error names the file and
    // what is missing, and nothing is kept.
    HRESULT Load(const std::wstring& path, std::wstring& error) noexcept;
    // A new empty assembly. E_UNEXPECTED before Load.
    HRESULT CreateAssembly(HostComPtr<DeploymentAssembly>& assembly) const noexcept;
    // The assembly of a deployed folder; on failure error holds the library's reason. Throws
    // std::bad_alloc.
    HRESULT OpenFolder(const std::wstring& folder, HostComPtr<DeploymentAssembly>& assembly,
                       std::wstring& error) const;

private:
    HostModuleLibrary library_;
    CreateDeploymentAssemblyFunction create_ = nullptr;
    OpenDeployedAssemblyFunction open_ = nullptr;
};

// The framework library under a shared folder: FOLDER\DeploymentFramework\qxdp_host_end.dll.
std::wstring DeploymentFrameworkPath(const std::wstring& sharedFolder);

// The shared folder that the installer recorded (value "QXSHAREDDIR" (an expandable value expanded) of the key
// Software\Quorvex\Common\Installer under HKEY_LOCAL_MACHINE); empty when there is none.
// Throws std::bad_alloc.
std::wstring InstalledSharedFolder();
