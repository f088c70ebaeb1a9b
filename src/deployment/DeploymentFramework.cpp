/*
 * Loads the host's framework library from the shared folder and has its export make a package
 * entry, which then gets its path and its kind. A unique_ptr holds the library object until an
 * entry exists, so an earlier failure destroys it, while success gives it up on purpose. The
 * caller's pointer is filled only after the path was accepted.
 */
#include "deployment/DeploymentFramework.h"

#include "qx/kfe/osdep/Path.h"
#include "qx/kfe/osdep/SharedDir.h"
#include "qx/kfe/osdep/SharedLibrary.h"

#include <memory>

namespace qx::ecat::configurator::ov {

using qx::kfe::StringBase;

StringBase<wchar_t> GetDeploymentFrameworkDir() {
    return qx::kfe::osdep::CombinePath(qx::kfe::osdep::GetQXSharedDir(), StringBase<wchar_t>(L"DeploymentFramework"));
}

HRESULT CreateDeploymentAssemblyPackage(const wchar_t* itemPath, GUID kind, DeploymentPackageEntry** entry) {
    if (entry == nullptr) {
        return E_POINTER;
    }
    *entry = nullptr;
    const StringBase<char> folder(GetDeploymentFrameworkDir());
    const StringBase<wchar_t> path(qx::kfe::osdep::CombinePathA(folder, StringBase<char>("qxdp_host_end")));
    auto library = std::make_unique<qx::kfe::osdep::SharedLibrary>(path);
    auto* const create = reinterpret_cast<CreateAssemblyPackageFunction>(
        library->IsLoaded() ? library->GetSymbol("CreateAssemblyPackage", true) : nullptr);
    if (create == nullptr) {
        return E_FAIL;
    }
    DeploymentPackageEntry* made = nullptr;
    const HRESULT created = create(&made);
    if (FAILED(created) || made == nullptr) {
        return created;
    }
    // Entries of the library may live as long as the process: the load is never undone.
    library.release();
    // The entry is still held only here: on a failing path it must be released, or its reference
    // would be lost, since the caller's pointer stays null.
    const HRESULT pathSet = made->SetItemPath(itemPath);
    if (FAILED(pathSet)) {
        made->Release();
        return pathSet;
    }
    *entry = made;
    return made->SetKind(kind);
}

} // namespace qx::ecat::configurator::ov
