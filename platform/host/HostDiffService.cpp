/*
 * Makes the conflict objects of a compare, remembers them and lets them be enumerated. The
 * service's three conflict calls each build a HostDiffConflict and pass it through Keep, which
 * stores it in the service and hands the caller a reference, so a resolution chosen later on the
 * stored object is the one the caller's pointer reports. Two kinds carry fixed texts; the third
 * takes its description from the provider. HostConflictList then gives out a set of conflicts one
 * at a time, from a position that Reset puts back to the start.
 */
#include "HostDiffService.h"

#include "HostDeploymentPath.h"
#include "HostItemRecord.h"
#include "HostProject.h"
#include "HostResults.h"
#include "host/HostQXIM.h"
#include "host/ProjectProvider.h"

#include <new>

namespace {

const wchar_t kNotDeployedText[] = L"The item is in the project but not deployed on the target.";
const wchar_t kNotInProjectText[] = L"The item is deployed on the target but not in the project.";

} // namespace

HostComPtr<HostDiffConflict> HostDiffConflict::Create(Kind kind, const QXIM* item, std::wstring description) {
    return HostObject<HostDiffConflict>::Create(kind, item, std::move(description));
}

HostDiffConflict::HostDiffConflict(Kind kind, const QXIM* item, std::wstring description)
    : kind_(kind), description_(std::move(description)) {
    // Id and type are copied out, so the conflict does not hold on to the item pointer; an item
    // without a host record leaves both as zero GUIDs.
    if (const HostQXIM* const record = HostRecordOf(item)) {
        itemId_ = record->id;
        itemType_ = record->type;
    }
}

// The class inherits IUnknown through two interfaces, so the casts pick the matching base pointer,
// and IUnknown is always answered through IpcConflict to give the object one COM identity.
IUnknown* HostDiffConflict::HostQueryInterface(REFIID iid) noexcept {
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, __uuidof(IpcConflict))) {
        return static_cast<IpcConflict*>(this);
    }
    if (IsEqualIID(iid, __uuidof(IpcConflictResolution))) {
        return static_cast<IpcConflictResolution*>(this);
    }
    return nullptr;
}

HRESULT STDMETHODCALLTYPE HostDiffConflict::GetItem(QXIM* item) noexcept {
    if (item == nullptr) {
        return E_POINTER;
    }
    return HostWriteIdentity(*HostRecordOf(item), std::wstring(), itemId_, 0, itemType_);
}

// Kinds are reported from 1, in the enum's order: NotDeployed is 1, NotInProject 2 and Differs 3.
// Reordering the enum changes what callers receive.
HRESULT STDMETHODCALLTYPE HostDiffConflict::GetKind(ULONG* kind) noexcept {
    if (kind == nullptr) {
        return E_POINTER;
    }
    *kind = static_cast<ULONG>(kind_) + 1;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE HostDiffConflict::GetDescription(BSTR* description) noexcept {
    if (description == nullptr) {
        return E_POINTER;
    }
    *description = ::SysAllocStringLen(description_.data(), static_cast<UINT>(description_.size()));
    return *description == nullptr ? E_OUTOFMEMORY : S_OK;
}

HRESULT STDMETHODCALLTYPE HostDiffConflict::GetResolution(GUID* resolution) noexcept {
    if (resolution == nullptr) {
        return E_POINTER;
    }
    *resolution = GUID{};
    return S_OK;
}

// The number stays 0 even when a resolution is chosen; the text alone carries the choice, as a new
// string that the caller frees.
HRESULT STDMETHODCALLTYPE HostDiffConflict::GetChosenResolution(ULONG* value, DWORD_PTR, BSTR* text, DWORD_PTR,
                                                                DWORD_PTR) noexcept {
    if (value == nullptr || text == nullptr) {
        return E_POINTER;
    }
    *value = 0;
    *text = nullptr;
    if (chosen_.empty()) {
        return kHostNotFound;
    }
    *text = ::SysAllocStringLen(chosen_.data(), static_cast<UINT>(chosen_.size()));
    return *text == nullptr ? E_OUTOFMEMORY : S_OK;
}

// The list takes its copy before Detach empties made; the other order would store an empty
// pointer. If push_back throws, the caller's pointer is still the null set before the call.
HRESULT HostDiffService::Keep(HostComPtr<HostDiffConflict> made, IpcConflict** conflict) {
    made_.push_back(made);
    *conflict = static_cast<IpcConflict*>(made.Detach());
    return S_OK;
}

HostComPtr<HostDiffService> HostDiffService::Create(HostProject& project) {
    return HostObject<HostDiffService>::Create(project);
}

IUnknown* HostDiffService::HostQueryInterface(REFIID iid) noexcept {
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, __uuidof(DeploymentDiffService))) {
        return static_cast<DeploymentDiffService*>(this);
    }
    return nullptr;
}

// The function-level try turns an allocation failure into a result code; an exception leaving a
// noexcept method would end the process.
HRESULT STDMETHODCALLTYPE HostDiffService::NotDeployedConflict(IovAssemblyDeployment*, const QXIM* item,
                                                               IpcConflict** conflict) noexcept try {
    if (item == nullptr || conflict == nullptr) {
        return E_POINTER;
    }
    *conflict = nullptr;
    return Keep(HostDiffConflict::Create(HostDiffConflict::Kind::NotDeployed, item, kNotDeployedText), conflict);
} catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
}

HRESULT STDMETHODCALLTYPE HostDiffService::NotInProjectConflict(IovAssemblyDeployment*, const QXIM* item,
                                                                IpcConflict** conflict) noexcept try {
    if (item == nullptr || conflict == nullptr) {
        return E_POINTER;
    }
    *conflict = nullptr;
    return Keep(HostDiffConflict::Create(HostDiffConflict::Kind::NotInProject, item, kNotInProjectText), conflict);
} catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
}

HRESULT STDMETHODCALLTYPE HostDiffService::DiffersConflict(IovAssemblyDeployment* provider, DeployedSet* deployed,
                                                           const QXIM* item, IpcConflict** conflict) noexcept try {
    if (provider == nullptr || deployed == nullptr || item == nullptr || conflict == nullptr) {
        return E_POINTER;
    }
    *conflict = nullptr;
    // The deployed entry is looked up by path, which needs the project's item: its id finds the
    // item, and the item gives the path. An unknown id, an empty path and a path with no deployed
    // entry all end in E_INVALIDARG.
    const HostProjectItem* const projectItem = project_.FindItemById(HostRecordOf(item)->id);
    const std::wstring path = projectItem != nullptr ? DeploymentPathOf(*projectItem) : std::wstring();
    HostComPtr<DeploymentPackageEntry> entry;
    if (path.empty() || FAILED(deployed->FindEntry(path.c_str(), entry.Receive())) || !entry) {
        return E_INVALIDARG;
    }
    BSTR text = nullptr;
    const HRESULT described = provider->DescribeDeployDifference(item, entry.Get(), &text);
    // The text is copied and freed before the result is checked, so a provider that fails but
    // still returns a text does not leak it. Success without a text gives an empty description.
    std::wstring description = text != nullptr ? std::wstring(text, ::SysStringLen(text)) : std::wstring();
    ::SysFreeString(text);
    if (FAILED(described)) {
        return described;
    }
    return Keep(HostDiffConflict::Create(HostDiffConflict::Kind::Differs, item, std::move(description)), conflict);
} catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
}

HostComPtr<HostConflictList> HostConflictList::Create(std::vector<HostComPtr<IpcConflict>> conflicts) {
    return HostObject<HostConflictList>::Create(std::move(conflicts));
}

IUnknown* HostConflictList::HostQueryInterface(REFIID iid) noexcept {
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, __uuidof(IpcEnumConflict))) {
        return static_cast<IpcEnumConflict*>(this);
    }
    return nullptr;
}

HRESULT STDMETHODCALLTYPE HostConflictList::Reset() noexcept {
    next_ = 0;
    return S_OK;
}

// Hands out one conflict per call. With two in the list, the position goes from 0 to 1 to 2, and
// the third call returns S_FALSE with a null conflict and a fetched count of 0, as do later calls
// until Reset.
HRESULT STDMETHODCALLTYPE HostConflictList::Next(ULONG count, IpcConflict** conflict, ULONG* fetched) noexcept {
    if (fetched != nullptr) {
        *fetched = 0;
    }
    // Batches are refused; fetched may be null and is already zeroed here, so it reads 0 on this
    // failure too.
    if (conflict == nullptr || count != 1) {
        return E_INVALIDARG;
    }
    *conflict = nullptr;
    if (next_ == conflicts_.size()) {
        return S_FALSE;
    }
    // The added reference belongs to the caller; the list keeps its own, so the same conflict can
    // be handed out again after Reset.
    conflicts_[next_]->AddRef();
    *conflict = conflicts_[next_++].Get();
    if (fetched != nullptr) {
        *fetched = 1;
    }
    return S_OK;
}
