/*
 * Loads a deployment framework library by path, binds its two exports and calls through them to
 * make an empty assembly or to open a deployed folder as one. Load has to succeed first: the two
 * function pointers start out null, and both calls answer E_UNEXPECTED on a null one. The free
 * functions read the shared folder from the registry and build the library's path from it.
 */
#include "HostDeploymentFramework.h"

#include "HostResultText.h"

HRESULT HostDeploymentFramework::Load(const std::wstring& path, std::wstring& error) noexcept {
    try {
        if (const DWORD code = library_.Load(path); code != ERROR_SUCCESS) {
            error = path + L": the deployment framework cannot be loaded: " + HostResultText(HRESULT_FROM_WIN32(code));
            return HRESULT_FROM_WIN32(code);
        }
        create_ = reinterpret_cast<CreateDeploymentAssemblyFunction>(
            reinterpret_cast<void*>(library_.Find("CreateDeploymentAssembly")));
        open_ = reinterpret_cast<OpenDeployedAssemblyFunction>(reinterpret_cast<void*>(library_.Find("OpenDeployedAssembly")));
        // Both exports are required, so finding just one also unloads the library; the pointers
        // are cleared because they would point into unloaded code.
        if (create_ == nullptr || open_ == nullptr) {
            error = path + L": not the deployment framework (its assembly exports are missing)";
            create_ = nullptr;
            open_ = nullptr;
            library_.Free();
            return E_FAIL;
        }
        return S_OK;
    } catch (...) {
        library_.Free();
        return E_OUTOFMEMORY;
    }
}

HRESULT HostDeploymentFramework::CreateAssembly(HostComPtr<DeploymentAssembly>& assembly) const noexcept {
    assembly.Reset();
    return create_ != nullptr ? create_(assembly.Receive()) : E_UNEXPECTED;
}

HRESULT HostDeploymentFramework::OpenFolder(const std::wstring& folder, HostComPtr<DeploymentAssembly>& assembly,
                                            std::wstring& error) const {
    assembly.Reset();
    if (open_ == nullptr) {
        return E_UNEXPECTED;
    }
    BSTR reason = nullptr;
    const HRESULT opened = open_(folder.c_str(), assembly.Receive(), &reason);
    if (FAILED(opened)) {
        error = reason != nullptr ? std::wstring(reason, ::SysStringLen(reason))
                                  : folder + L": cannot be read: " + HostResultText(opened);
    }
    ::SysFreeString(reason);
    return opened;
}

std::wstring DeploymentFrameworkPath(const std::wstring& sharedFolder) {
    std::wstring path = sharedFolder;
    if (!path.empty() && path.back() != L'\\' && path.back() != L'/') {
        path += L'\\';
    }
    return path + L"DeploymentFramework\\qxdp_host_end.dll";
}

std::wstring InstalledSharedFolder() {
    wchar_t value[MAX_PATH] = {};
    // The size is in bytes, 520 for 260 wide characters; a longer value makes the call fail and
    // reads as no folder.
    DWORD size = sizeof(value);
    if (::RegGetValueW(HKEY_LOCAL_MACHINE, L"Software\\Quorvex\\Common\\Installer", L"QXSHAREDDIR",
                       RRF_RT_REG_SZ, nullptr, value, &size) != ERROR_SUCCESS) {
        return {};
    }
    return value;
}
