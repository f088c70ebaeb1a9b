/*
 * Compares the project's items with what was deployed and passes the user's decisions back to the
 * host. Init stores the provider's site, the context and the deployed set that the other calls
 * work on, so it has to succeed first. The host then gets the merged list of items from EnumItems,
 * a label, icon and parent for each from DescribeItem, and a conflict or S_FALSE from CheckItem,
 * which leaves the comparison to DiffItemAgainstDeployedAssembly. CopyItems writes nothing itself:
 * it reads the resolution chosen for each conflict and calls the matching context method.
 */
#include "deployment/CAssemblyDiffer.h"

#include "deployment/CECATIrresolvableConflict.h"
#include "deployment/ItemXmlDocument.h"
#include "deployment/OwnerDeployChecksum.h"
#include "framework/BoundaryGuard.h"
#include "framework/CQXComObject.h"
#include "framework/CqxBSTR.h"
#include "framework/CzrpEnumQXIMOnArray.h"
#include "framework/HostServicesAccess.h"
#include "framework/ItemPath.h"
#include "provider/COVProvider.h"
#include "provider/CProviderHelper.h"
#include "provider/ItemTypes.h"

#include <host/HostServices.h>
#include <host/ItemObject.h>
#include <host/ItemUI.h>
#include <host/Project.h>

#include <objbase.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace qx::ecat::configurator::ov {
namespace {

using qx::kfe::StringBase;

// Serves both sources of EnumItems: the type in a host record and the type read from a deployed
// path.
bool IsOwnType(const GUID& type) {
    const std::vector<GUID>& own = CProviderHelper::Instance().GetOwnItemTypes();
    return std::any_of(own.begin(), own.end(), [&type](const GUID& entry) { return ::IsEqualGUID(entry, type); });
}

// The image of a deployed item's type.
const wchar_t* ImageOfType(const GUID& type) noexcept {
    if (IsECATMasterType(&type)) {
        return L"ECAT_Master.png";
    }
    if (IsECATBrevSlaveType(&type)) {
        return L"ECAT_BREVSlave.png";
    }
    if (IsECATEnetSlaveType(&type) || IsECATEbusSlaveType(&type)) {
        return L"ECAT_Slave.png";
    }
    // An unknown type gives an empty name and not null, so the caller can build a string from it
    // without a test.
    return IsECATModuleType(&type) ? L"ECAT_Module.png" : L"";
}

// Frees a host block of records that carry nothing of their own.
struct HostRecords {
    QXIM* records = nullptr;
    ULONG count = 0;
    // Runs on every way out of EnumItems. CoTaskMemFree accepts null, so a host that gave no block
    // needs no special case.
    ~HostRecords() { ::CoTaskMemFree(records); }
};

// Owns an array of strings from the host: each string is freed first, then the array that holds
// them. A count without an array is tolerated.
struct HostPaths {
    BSTR* paths = nullptr;
    ULONG count = 0;
    ~HostPaths() {
        for (ULONG i = 0; i < count && paths != nullptr; ++i) {
            ::SysFreeString(paths[i]);
        }
        ::CoTaskMemFree(paths);
    }
};

// Compares the id alone, not the type. The search is linear and runs once per candidate, so the
// cost of building the list grows with the square of its length.
bool Listed(const std::vector<QXIM>& records, const GUID& id) noexcept {
    return std::any_of(records.begin(), records.end(),
                       [&id](const QXIM& record) { return ::IsEqualGUID(record.id, id); });
}

// The three resolution texts that CopyItems recognises; each selects one context method.
const wchar_t kResolution11[] = L"{C987A08D-4860-46cc-BA18-2498A2563E48}";
const wchar_t kResolution12[] = L"{4B35BAFF-88BF-4e32-8465-29F1922F2FCD}";
const wchar_t kResolution13[] = L"{9226437F-3404-42a8-AFE8-C0FCD3F1088A}";

} // namespace

HRESULT DiffItemAgainstDeployedAssembly(IzrProviderSite* site, IovAssemblyDeployment* deployment,
                                        DeployedSet* deployed, const QXIM* item, IpcConflict** conflict) noexcept try {
    if (site == nullptr || deployment == nullptr || deployed == nullptr || item == nullptr || conflict == nullptr) {
        return E_POINTER;
    }
    *conflict = nullptr;
    CqxComPtr<IovServiceProvider> services;
    CqxComPtr<DeploymentDiffService> diff;
    HRESULT result = services.QueryFrom(site);
    if (result == S_OK) {
        result = services->QueryService(__uuidof(DeploymentDiffService), __uuidof(DeploymentDiffService),
                                        reinterpret_cast<void**>(diff.Receive()));
    }
    // Success without a service pointer is turned into E_FAIL, because every conflict below is
    // made by that service.
    if (FAILED(result) || !diff) {
        return FAILED(result) ? result : E_FAIL;
    }
    CqxComPtr<IUnknown> found;
    // Anything but S_OK with an object counts as "not in the project", a failed look-up included.
    // Such an item can only come from the deployed side of the list.
    if (HostServicesFindItem(site, &item->id, found.Receive()) != S_OK || !found) {
        return diff->NotInProjectConflict(deployment, item, conflict);
    }
    CqxComPtr<IovHostServices> hostServices;
    GetHostServices(site, hostServices.Receive());
    CqxBSTR path;
    if (const HRESULT built = BuildItemPath(hostServices.Get(), item, path.Receive()); FAILED(built)) {
        return built;
    }
    CqxComPtr<DeploymentPackageEntry> entry;
    if (const HRESULT looked = deployed->FindEntry(path.Get(), entry.Receive()); FAILED(looked)) {
        return looked;
    }
    // A look-up that succeeds without an entry means that the project has the item and the
    // deployed set does not. Only a failing look-up is an error.
    if (!entry) {
        return diff->NotDeployedConflict(deployment, item, conflict);
    }
    CqxBSTR deployedChecksum;
    CqxBSTR projectChecksum;
    // Neither read is tested, since a text that stays empty ends in a conflict: an empty project
    // text fails the first condition below, and an empty deployed one fails the length comparison.
    // The lengths must agree before std::equal runs, because it takes no end for the second text;
    // "1234" and "12345" are told apart without reading a character.
    entry->GetChecksum(deployedChecksum.Receive());
    QueryOwnerDeployChecksum(site, item, projectChecksum.Receive());
    const StringBase<wchar_t> project = projectChecksum.ToStringBase();
    // Exact comparison: the texts are numbers, and a case-blind equality would be wrong for any
    // other provider's text.
    if (!project.IsEmpty() && project.Length() == deployedChecksum.Length() &&
        std::equal(project.c_str(), project.c_str() + project.Length(), deployedChecksum.Get())) {
        // The conflict pointer is still null here; CheckItem passes S_FALSE on without calling the
        // sink.
        return S_FALSE;
    }
    return diff->DiffersConflict(deployment, deployed, item, conflict);
} QX_CATCH_RETURN()

HRESULT CAssemblyDiffer::Init(COVProvider* provider, DeployedAssemblyContext* context) noexcept {
    if (provider == nullptr || context == nullptr) {
        return E_POINTER;
    }
    provider_ = provider;
    context_ = context;
    site_ = provider->GetHostSite();
    // Released first, so a repeated Init cannot go on with the set of an earlier context. The set
    // may stay null when the context gives none: EnumItems then skips the deployed paths, and the
    // comparison answers E_POINTER.
    deployed_.Reset();
    context->GetDeployedSet(deployed_.Receive());
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CAssemblyDiffer::EnumItems(IEnumQXIM** items) noexcept try {
    if (items == nullptr) {
        return E_POINTER;
    }
    *items = nullptr;
    std::vector<QXIM> listed;
    HostRecords host;
    // Taken as empty lists, failed reads would make the compare report differences that are
    // not there, or none.
    const HRESULT itemsRead = context_->GetDeployedItems(&host.count, &host.records);
    if (FAILED(itemsRead)) {
        return itemsRead;
    }
    if (host.records != nullptr) {
        for (ULONG i = 0; i < host.count; ++i) {
            // The block is freed when the function ends, so matching records are copied into the
            // list.
            if (IsOwnType(host.records[i].type) && !Listed(listed, host.records[i].id)) {
                listed.emplace_back(host.records[i]);
            }
        }
    }
    HostPaths paths;
    const HRESULT pathsRead = context_->GetDeployedItemPaths(&paths.count, &paths.paths);
    if (FAILED(pathsRead)) {
        return pathsRead;
    }
    // Paths can only be judged through their entries, so without a deployed set this pass is left
    // out and the list holds the host's records alone.
    if (paths.paths != nullptr && deployed_) {
        for (ULONG i = 0; i < paths.count; ++i) {
            const StringBase<wchar_t> path(paths.paths[i] != nullptr ? paths.paths[i] : L"");
            if (!IsOwnType(GuidFromItemName(path))) {
                continue;
            }
            CqxComPtr<DeploymentPackageEntry> entry;
            CqxBSTR parentPath;
            // An entry that cannot be read or has no parent path drops only its own path; the rest
            // of the list is still built.
            if (deployed_->FindEntry(path.c_str(), entry.Receive()) != S_OK || !entry ||
                entry->GetParentPath(parentPath.Receive()) != S_OK || parentPath.Length() == 0) {
                continue;
            }
            QXIM record;
            // This test merges the two sources: host records A and B with paths for B and C give
            // A, B, C.
            if (context_->GetRecordOfPath(path.c_str(), &record) == S_OK && !Listed(listed, record.id)) {
                listed.push_back(std::move(record));
            }
        }
    }
    // The enumerator takes a plain array. An empty list still gets a valid array of length zero,
    // and the unique_ptr frees it if creating the enumerator fails.
    std::unique_ptr<QXIM[]> records(new QXIM[listed.size()]);
    for (size_t i = 0; i < listed.size(); ++i) {
        records[i] = std::move(listed[i]);
    }
    CQXComObject<CzrpEnumQXIMOnArray>* made = nullptr;
    if (const HRESULT created = CQXComObject<CzrpEnumQXIMOnArray>::CreateInstance(&made); FAILED(created)) {
        return created;
    }
    CqxComPtr<IEnumQXIM> enumerator(made);
    // Ownership of the array passes to the enumerator only now that it exists. Moving the records
    // out left the vector's size unchanged, so it still gives the right count.
    made->Init(records.release(), static_cast<ULONG>(listed.size()), CzrpEnumQXIMOnArray::kOwnedArray);
    *items = enumerator.Detach();
    return S_OK;
} QX_CATCH_RETURN()

HRESULT STDMETHODCALLTYPE CAssemblyDiffer::DescribeItem(const QXIM* item, IpcDescriptionSink* sink) noexcept try {
    if (item == nullptr || sink == nullptr) {
        return E_POINTER;
    }
    StringBase<wchar_t> label;
    HICON icon = nullptr;
    QXIM parentRecord;
    CqxComPtr<IUnknown> found;
    CqxComPtr<IovProjectItem> projectItem;
    // The project is asked first, so an item on both sides is described by its current project
    // data; the deployed entry serves only items that the project no longer has.
    if (HostServicesFindItem(site_.Get(), &item->id, found.Receive()) == S_OK &&
        projectItem.QueryFrom(found.Get()) == S_OK) {
        CqxComPtr<IovProjectItem> parent;
        if (const HRESULT read = projectItem->GetParent(parent.Receive()); FAILED(read)) {
            return read;
        }
        CqxComPtr<IzrItemUI> itemUI;
        if (const HRESULT reached = GetItemUIByQXIM(site_.Get(), item, itemUI.Receive()); FAILED(reached)) {
            return reached;
        }
        if (itemUI) {
            CqxBSTR name;
            CqxBSTR extended;
            CqxComPtr<IovProjectExtendedName> extendedName;
            // Each step runs only if the one before succeeded, and the first failure is returned
            // before the sink is called. An item UI without the extended name interface therefore
            // fails the description.
            HRESULT read = itemUI->GetName(name.Receive());
            if (SUCCEEDED(read)) {
                read = extendedName.QueryFrom(itemUI.Get());
            }
            if (SUCCEEDED(read)) {
                read = extendedName->GetExtendedName(extended.Receive());
            }
            if (SUCCEEDED(read)) {
                read = itemUI->GetIcon(0, &icon);
            }
            if (FAILED(read)) {
                return read;
            }
            // A name "Drive" with the extended name "1002" gives "Drive (1002)". Without an item
            // UI the label stays empty, but the parent is still reported.
            label = name.ToStringBase() + L" (" + extended.ToStringBase() + L")";
        }
        if (parent) {
            if (const HRESULT read = parent->GetQXIM(&parentRecord); FAILED(read)) {
                return read;
            }
        }
    } else {
        CqxBSTR path;
        context_->GetItemPath(item, path.Receive());
        CqxComPtr<DeploymentPackageEntry> entry;
        // The path is not tested on its own: a null one is looked up as an empty text, and finding
        // no entry for it gives E_FAIL.
        if (!deployed_ || FAILED(deployed_->FindEntry(path.Get() != nullptr ? path.Get() : L"", entry.Receive())) ||
            !entry) {
            return E_FAIL;
        }
        CqxBSTR name;
        if (const HRESULT read = entry->GetDisplayName(name.Receive()); FAILED(read)) {
            return read;
        }
        label = name.ToStringBase();
        CqxBSTR parentPath;
        // The parent is optional: without a parent path the sink gets the record as it was
        // default-constructed.
        if (entry->GetParentPath(parentPath.Receive()) == S_OK && parentPath.Length() != 0) {
            context_->GetRecordOfPath(parentPath.Get(), &parentRecord);
        }
        CqxComPtr<IovHostServices> services;
        if (GetHostServices(site_.Get(), services.Receive()) == S_OK && services) {
            // The image is chosen by the type read from the path, not by the type in the record
            // that was passed in. If no icon can be loaded, the item is still described.
            CqxBSTR image(StringBase<wchar_t>(ImageOfType(GuidFromItemName(path.ToStringBase()))));
            services->LoadIconFromFile(image.Get(), &icon);
        }
    }
    sink->DescribeRecord(label.c_str(), icon, &parentRecord, 0, 0);
    return S_OK;
} QX_CATCH_RETURN()

HRESULT STDMETHODCALLTYPE CAssemblyDiffer::CheckItem(const QXIM* item, IpcCheckSink* sink) noexcept {
    if (item == nullptr || sink == nullptr) {
        return E_POINTER;
    }
    if (provider_ == nullptr) {
        return E_POINTER;
    }
    CqxComPtr<IovAssemblyDeployment> deployment(static_cast<IovAssemblyDeployment*>(provider_));
    CqxComPtr<IpcConflict> conflict;
    const HRESULT compared =
        DiffItemAgainstDeployedAssembly(site_.Get(), deployment.Get(), deployed_.Get(), item, conflict.Receive());
    // S_FALSE leaves here as well as the failures, so the sink is only reached when a difference
    // was found.
    if (compared != S_OK) {
        return compared;
    }
    if (conflict) {
        sink->ReportConflict(conflict.Get());
    }
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CAssemblyDiffer::CopyItems(IEnumQXIM* items, IpcEnumConflict* conflicts, DWORD_PTR,
                                                     DWORD_PTR, DWORD_PTR) noexcept try {
    if (items == nullptr || conflicts == nullptr) {
        return E_POINTER;
    }
    // Both enumerators are rewound, since they may have been read before this call. After that
    // only the conflicts drive the loop; the items are not read here.
    items->Reset();
    conflicts->Reset();
    for (;;) {
        CqxComPtr<IpcConflict> conflict;
        // COM enumerators allow a null fetched count when one element is asked for. Any answer but
        // S_OK ends the loop, and the run still counts as done.
        if (conflicts->Next(1, conflict.Receive(), nullptr) != S_OK) {
            return S_OK;
        }
        CqxComPtr<IpcConflictResolution> resolution;
        // A conflict that offers no resolution is passed over, so it does not keep the later ones
        // from being applied.
        if (!conflict || resolution.QueryFrom(conflict.Get()) != S_OK) {
            continue;
        }
        // Every conflict, this module's own included, hands out a copy of its item's record.
        QXIM record;
        CqxBSTR chosen;
        ULONG value = 0;
        // Both the item and a chosen resolution are needed before the context may be called; a
        // conflict that lacks either is left as it is.
        if (conflict->GetItem(&record) != S_OK ||
            resolution->GetChosenResolution(&value, 0, chosen.Receive(), 0, 0) != S_OK) {
            continue;
        }
        const StringBase<wchar_t> text = chosen.ToStringBase();
        // A text that matches none of the three leads to no call, and the loop goes on with the
        // next conflict. What the context method returns does not stop the run either.
        if (text == StringBase<wchar_t>(kResolution11)) {
            context_->ApplyResolution13(&record);
        } else if (text == StringBase<wchar_t>(kResolution13)) {
            context_->ApplyResolution15(&record);
        } else if (text == StringBase<wchar_t>(kResolution12)) {
            context_->ApplyResolution14(&record);
        }
    }
} QX_CATCH_RETURN()

} // namespace qx::ecat::configurator::ov
