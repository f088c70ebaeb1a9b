/*
 * Gathers the facts the provider needs independently of a project, and decides from them which
 * item may stand under which parent and what module kind a chassis slot record describes. The
 * constructor fills the lists and tables; Init then adds the folder, the device-description
 * manager and a library that stays loaded. ValidateChild reads both identities from the host and
 * leaves the decision to ValidateChildTypes, which works on item types alone. The const queries
 * take no lock, as no member is written after construction.
 */
#include "provider/CProviderHelper.h"

#include "framework/CqxComPtr.h"
#include "framework/CzrProvider.h"
#include "provider/ItemTypes.h"
#include "provider/ModuleProductCodes.h"
#include "qx/kfe/osdep/ModulePath.h"
#include "qx/kfe/osdep/OSException.h"
#include "qx/kfe/osdep/Path.h"
#include "qx/kfe/osdep/SharedDir.h"
#include "qx/kfe/osdep/SharedLibrary.h"

#include <host/Project.h>

#include <algorithm>
#include <new>

namespace qx::ecat::configurator::ov {
namespace {

using WString = qx::kfe::StringBase<wchar_t>;

constexpr HRESULT kUnknownModuleCode = static_cast<HRESULT>(0x80054402);

// Chassis slot record code to module kind. Kinds 11 and 12 belong to special modules and
// have no code of their own.
constexpr std::pair<std::uint32_t, std::uint32_t> kModuleKinds[] = {
    {1, 0}, {2, 4}, {3, 3}, {4, 2}, {5, 8}, {6, 7}, {7, 6}, {21, 1}, {27, 5},
};

const wchar_t kProfileSubfolder[] = L"PaxumECAT\\DD";

bool Contains(const std::vector<GUID>& types, const GUID& type) noexcept {
    return std::any_of(types.begin(), types.end(), [&type](const GUID& entry) { return ::IsEqualGUID(entry, type); });
}

// The item's identity into a blank record. The failure of the query or of the read as it is.
HRESULT ReadIdentity(IUnknown* item, QXIM& identity) noexcept {
    CqxComPtr<IovProjectItem> projectItem;
    const HRESULT queried = projectItem.QueryFrom(item);
    if (queried != S_OK) {
        // A success code other than S_OK is turned into a failure, so a caller cannot take a query
        // without an item for an identity that was read.
        return FAILED(queried) ? queried : E_NOINTERFACE;
    }
    return projectItem->GetQXIM(&identity);
}

} // namespace

CProviderHelper& CProviderHelper::Instance() {
    // A function-local static gives both the single build and the retry: an initialisation that
    // ends in an exception does not count as done.
    static CProviderHelper helper;
    return helper;
}

CProviderHelper::CProviderHelper()
    : targetTypes_(std::begin(kRealTimeTargetTypes), std::end(kRealTimeTargetTypes)),
      ownItemTypes_{kMasterType, kEnetSlaveType, kBrevSlaveType, kEbusSlaveType, kModuleType},
      validatorItemTypes_{kMasterType, kBrevSlaveType, kEbusSlaveType, kEnetSlaveType, kModuleType},
      moduleKinds_(std::begin(kModuleKinds), std::end(kModuleKinds)),
      moduleProductCodes_(MakeModuleProductCodes()) {
    // Runs after the lists and tables are filled, so these are complete even when Init stops
    // early.
    Init();
}

CProviderHelper::~CProviderHelper() = default;

void CProviderHelper::Init() {
    using namespace qx::kfe::osdep;
    // The steps are not undone on failure. An OSException while the profile folders are worked
    // out, for example, leaves componentDir_ set and manager_ null. Other exception types pass
    // through and end the construction.
    try {
        const WString moduleDir = GetModuleDirectory(CzrProvider::GetFrameworkModule());
        componentDir_ = CombinePath(moduleDir, WString(L"paxumecat"));
        // The folders come before the manager: a shared folder that cannot be found at all
        // ends the construction, and a manager made before it would be left behind.
        const WString sharedProfiles = CombinePath(GetQXSharedDir(), WString(kProfileSubfolder));
        const WString moduleProfiles = CombinePath(moduleDir, WString(kProfileSubfolder));
        manager_ = qxECATCreateConfDDManager();
        if (manager_ != nullptr) {
            manager_->SetProfileFolders(sharedProfiles.c_str(), moduleProfiles.c_str());
        }
        // Loaded once and kept loaded for the process: a library that does not own its handle
        // never frees it.
        SharedLibrary viewerApi(CombinePath(GetExeDirectory(), WString(L"qxecatviapi.dll")), false);
    } catch (const OSException&) {
    } catch (const std::bad_alloc&) {
    }
}

WString CProviderHelper::GetComponentDir() const {
    return componentDir_;
}

bool CProviderHelper::IsTargetType(const GUID& type) const noexcept {
    return Contains(targetTypes_, type);
}

HRESULT CProviderHelper::ValidateChild(IUnknown* parentItem, IUnknown* childItem) const noexcept {
    if (parentItem == nullptr || childItem == nullptr) {
        return E_POINTER;
    }
    QXIM parent;
    QXIM child;
    // The parent is read first, so its failure is the one answered when neither identity can be
    // read.
    HRESULT result = ReadIdentity(parentItem, parent);
    if (result != S_OK) {
        return result;
    }
    result = ReadIdentity(childItem, child);
    if (result != S_OK) {
        return result;
    }
    return ValidateChildTypes(parent, child);
}

HRESULT CProviderHelper::ValidateChildTypes(const QXIM& parent, const QXIM& child) const noexcept {
    const GUID* const parentType = &parent.type;
    const GUID* const childType = &child.type;
    const auto allowedIf = [](bool allowed) { return allowed ? S_OK : E_FAIL; };
    // The child's type selects the rule and the first match decides. An E-bus slave, for example,
    // is allowed under an Ethernet slave but gets E_FAIL directly under a master.
    if (IsECATMasterType(childType)) {
        return allowedIf(IsTargetType(*parentType));
    }
    if (IsECATEnetSlaveType(childType) || IsECATBrevSlaveType(childType)) {
        return allowedIf(IsECATMasterType(parentType));
    }
    if (IsECATEbusSlaveType(childType)) {
        return allowedIf(IsECATEnetSlaveType(parentType));
    }
    if (IsECATModuleType(childType)) {
        return allowedIf(IsECATEnetSlaveType(parentType) || IsECATEbusSlaveType(parentType));
    }
    if (IsBrevModulePeekType(childType)) {
        // Among the provider's own item types only the chassis slave may hold such a module. A
        // parent of any type outside that list is accepted, so the rule does not restrict other
        // components' items.
        return allowedIf(!Contains(ownItemTypes_, *parentType) || IsECATBrevSlaveType(parentType));
    }
    // The remaining types are judged without looking at the parent: real-time targets and I/O
    // variables are allowed anywhere, everything else is refused.
    return allowedIf(IsTargetType(*childType) || ::IsEqualGUID(*childType, kIOVariableItemType));
}

HRESULT CProviderHelper::ModuleKindOf(const ChassisPDORecord& record, std::uint32_t* kind, std::uint32_t* flag,
                                      std::uint32_t* value16, std::uint32_t* value32) const noexcept {
    if (kind == nullptr || flag == nullptr || value16 == nullptr || value32 == nullptr) {
        return E_POINTER;
    }
    const auto found = moduleKinds_.find(record.moduleCode);
    // The lookup comes before any output is written and before the special-module test, so a
    // special module with an unlisted code is refused too.
    if (found == moduleKinds_.end()) {
        return kUnknownModuleCode;
    }
    *kind = found->second;
    *value16 = 0;
    *value32 = 0;
    *flag = record.direction == 0 ? 1 : 0;
    // Overrides the kind from the table but keeps the flag. Code 2 with direction 0 gives kind 4,
    // flag 1 and two zero values; the same record marked special with specialKind 0 gives kind 12,
    // flag 1 and the record's own two values.
    if (record.specialModule != 0) {
        *kind = record.specialKind != 0 ? 11 : 12;
        *value16 = record.value16;
        *value32 = record.value32;
    }
    return S_OK;
}

} // namespace qx::ecat::configurator::ov
