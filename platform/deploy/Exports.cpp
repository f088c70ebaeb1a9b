// The library's exports: the module creates its package entries through "CreateAssemblyPackage";
// the host makes the assemblies that collect them and reads deployed folders back.

#include "PackageAssembly.h"
#include "PackageFolder.h"

#include <new>

extern "C" {

// The function-level try turns a failed allocation into a result code, since no exception may
// leave a noexcept function. The caller receives the entry's first reference.
HRESULT __cdecl CreateAssemblyPackage(DeploymentPackageEntry** entry) noexcept try {
    if (entry == nullptr) {
        return E_POINTER;
    }
    *entry = PackageEntry::Create();
    return S_OK;
} catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
}

HRESULT __cdecl CreateDeploymentAssembly(DeploymentAssembly** assembly) noexcept try {
    if (assembly == nullptr) {
        return E_POINTER;
    }
    *assembly = PackageAssembly::Create();
    return S_OK;
} catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
}

// The error text is optional, but folder and assembly are required. The text is cleared before
// that check, so it is defined even when E_POINTER is returned.
HRESULT __cdecl OpenDeployedAssembly(LPCWSTR folder, DeploymentAssembly** assembly, BSTR* error) noexcept try {
    if (error != nullptr) {
        *error = nullptr;
    }
    if (folder == nullptr || assembly == nullptr) {
        return E_POINTER;
    }
    *assembly = nullptr;
    std::vector<PackageEntry*> entries;
    std::wstring reason;
    // On failure the reader leaves entries empty, so there is nothing to release on that path.
    const HRESULT read = ReadPackageFolder(folder, entries, reason);
    if (FAILED(read)) {
        if (error != nullptr) {
            CopyToBstr(reason, error);
        }
        return read;
    }
    PackageAssembly* opened = PackageAssembly::Create();
    // The references made by the reader pass to the assembly here without any further counting.
    opened->Adopt(std::move(entries));
    *assembly = opened;
    return S_OK;
} catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
}

} // extern "C"
