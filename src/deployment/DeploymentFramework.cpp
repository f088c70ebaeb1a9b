#include "deployment/DeploymentFramework.h"

#include "qx/kfe/osdep/Path.h"
#include "qx/kfe/osdep/SharedDir.h"
#include "qx/kfe/osdep/SharedLibrary.h"

#include <map>
#include <memory>
#include <string>

namespace qx::ecat::configurator::ov {

using qx::kfe::StringBase;

StringBase<wchar_t> GetDeploymentFrameworkDir() {
    return qx::kfe::osdep::CombinePath(qx::kfe::osdep::GetQXSharedDir(), StringBase<wchar_t>(L"DeploymentFramework"));
}

namespace {

// The export of the framework library at the path. A library that gave one stays loaded for
// the rest of the process (its entries may live that long), once per path: a deployment of
// many items loads it once, and leaves no reference or record per entry behind. Null, nothing
// kept, when the library or its export cannot be had.
CreateAssemblyPackageFunction FindCreateAssemblyPackage(const StringBase<wchar_t>& path) {
    // Never destroyed: entries of the libraries may outlive this module's static objects.
    static auto* const loaded = new std::map<std::wstring, CreateAssemblyPackageFunction>;
    const std::wstring key(path.c_str(), path.Length());
    const auto found = loaded->find(key);
    if (found != loaded->end()) {
        return found->second;
    }
    auto library = std::make_unique<qx::kfe::osdep::SharedLibrary>(path);
    auto* const create = reinterpret_cast<CreateAssemblyPackageFunction>(
        library->IsLoaded() ? library->GetSymbol("CreateAssemblyPackage", true) : nullptr);
    if (create == nullptr) {
        return nullptr;
    }
    loaded->emplace(key, create);
    library.release();
    return create;
}

} // namespace

HRESULT CreateDeploymentAssemblyPackage(const wchar_t* itemPath, GUID kind, DeploymentPackageEntry** entry) {
    if (entry == nullptr) {
        return E_POINTER;
    }
    *entry = nullptr;
    const StringBase<char> folder(GetDeploymentFrameworkDir());
    const StringBase<wchar_t> path(qx::kfe::osdep::CombinePathA(folder, StringBase<char>("qxdp_host_end")));
    const CreateAssemblyPackageFunction create = FindCreateAssemblyPackage(path);
    if (create == nullptr) {
        return E_FAIL;
    }
    DeploymentPackageEntry* made = nullptr;
    const HRESULT created = create(&made);
    if (FAILED(created) || made == nullptr) {
        return created;
    }
    const HRESULT pathSet = made->SetItemPath(itemPath);
    if (FAILED(pathSet)) {
        made->Release();
        return pathSet;
    }
    *entry = made;
    return made->SetKind(kind);
}

} // namespace qx::ecat::configurator::ov
