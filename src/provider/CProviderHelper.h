#pragma once

#include "framework/QXIM.h"
#include "qx/kfe/StringBase.h"

#include <ddm/DeviceDescriptionManager.h>
#include <rpc/EcatRpcClient.h>

#include <unknwn.h>

#include <cstdint>
#include <map>
#include <vector>

namespace qx::ecat::configurator::ov {

// What the provider needs that does not depend on a project: the folder of its host program
// files, its own device-description manager (told the two profile folders, which then hold for
// every manager of the process), the item-type lists, the placement rules and the chassis'
// module tables. Built on first use, read-only afterwards, kept until the process ends.
class CProviderHelper {
public:
    // The process's helper, built on the first call (concurrent first callers wait for one
    // build). A failure to find the shared folder at all (exception::NotFound2) leaves it
    // unbuilt and reaches the caller; the next call tries again.
    static CProviderHelper& Instance();

    virtual ~CProviderHelper();
    CProviderHelper(const CProviderHelper&) = delete;
    CProviderHelper& operator=(const CProviderHelper&) = delete;

    // The module's folder joined with "paxumecat"; empty when the module's folder could not
    // be had. Throws std::bad_alloc.
    qx::kfe::StringBase<wchar_t> GetComponentDir() const;
    // Null when the manager could not be created. Callers never release it.
    ConfDDManager* GetDDManager() const noexcept { return manager_; }

    bool IsTargetType(const GUID& type) const noexcept;
    // The ten real-time target types under which masters stand.
    const std::vector<GUID>& GetTargetTypes() const noexcept { return targetTypes_; }
    // Master, Ethernet slave, chassis slave, E-bus slave, module.
    const std::vector<GUID>& GetOwnItemTypes() const noexcept { return ownItemTypes_; }
    // Master, chassis slave, E-bus slave, Ethernet slave, module.
    const std::vector<GUID>& GetValidatorItemTypes() const noexcept { return validatorItemTypes_; }
    // The product codes of the maker's modules that the chassis accepts.
    const std::vector<std::uint32_t>& GetModuleProductCodes() const noexcept { return moduleProductCodes_; }

    // Whether the child host item may stand under the parent host item: S_OK or E_FAIL;
    // E_POINTER for a null item; the failure of reading an item's identity as it is.
    HRESULT ValidateChild(IUnknown* parentItem, IUnknown* childItem) const noexcept;
    // The placement rules on the two identities' item types: S_OK or E_FAIL.
    HRESULT ValidateChildTypes(const QXIM& parent, const QXIM& child) const noexcept;

    // The module kind of a chassis slot record; 0x80054402, writing nothing, for a module code
    // the chassis does not know.
    HRESULT ModuleKindOf(const ChassisPDORecord& record, std::uint32_t* kind, std::uint32_t* flag,
                         std::uint32_t* value16, std::uint32_t* value32) const noexcept;

private:
    CProviderHelper();
    // The folders, the manager and the kept library. An operating-system failure or exhausted
    // memory ends it quietly: the helper then goes on with what was set.
    void Init();

    qx::kfe::StringBase<wchar_t> componentDir_;
    ConfDDManager* manager_ = nullptr;
    std::vector<GUID> targetTypes_;
    std::vector<GUID> ownItemTypes_;
    std::vector<GUID> validatorItemTypes_;
    std::map<std::uint32_t, std::uint32_t> moduleKinds_;
    std::vector<std::uint32_t> moduleProductCodes_;
};

} // namespace qx::ecat::configurator::ov
