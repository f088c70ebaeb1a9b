/*
 * Carries out the host's deployment build for this provider: it lists the items to deploy,
 * describes and checks them, and writes them into assemblies. EnumItems reduces the context's
 * records to the provider's own types and hands out independent copies. CheckItem reports problems
 * as conflicts through the sink, while CopyItems walks an enumerator of records, gets each item's
 * assembly from the context and leaves the writing to BuildAssemblyFiles. Init must succeed first,
 * because the other methods use the stored context and site without checking them.
 */
#include "deployment/CAssemblyBuilder.h"

#include "deployment/BuildAssemblyFiles.h"
#include "deployment/CECATIrresolvableConflict.h"
#include "framework/BoundaryGuard.h"
#include "framework/CQXComObject.h"
#include "framework/CqxBSTR.h"
#include "framework/CzrpEnumQXIMOnArray.h"
#include "framework/HostServicesAccess.h"
#include "framework/NextQXIM.h"
#include "provider/COVProvider.h"
#include "provider/CProviderHelper.h"
#include "provider/IqxECATOVProviderAction.h"
#include "provider/ItemTypes.h"
#include "provider/LoadResString.h"

#include <host/HostServices.h>
#include <host/ItemUI.h>
#include <host/Project.h>

#include <objbase.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace qx::ecat::configurator::ov {

const wchar_t kUnlinkedItemMessage[] =
    L"The item is not linked to its EtherCAT configuration. Close the project and open it again.";
const wchar_t kUncheckedMasterMessage[] = L"The EtherCAT master item cannot be checked against its target.";

namespace {

using qx::kfe::StringBase;

// Resource id of the conflict text for a master that fails VerifyOnTarget.
constexpr long kMasterNotOnTargetText = 133;

bool IsOwnType(const std::vector<GUID>& own, const GUID& type) noexcept {
    return std::any_of(own.begin(), own.end(), [&type](const GUID& entry) { return ::IsEqualGUID(entry, type); });
}

bool IsSlaveType(const GUID& type) noexcept {
    return IsECATEnetSlaveType(&type) || IsECATEbusSlaveType(&type) || IsECATBrevSlaveType(&type);
}

// Frees a host block of records that carry nothing of their own.
struct HostRecords {
    QXIM* records = nullptr;
    ULONG count = 0;
    ~HostRecords() { ::CoTaskMemFree(records); }
};

} // namespace

CAssemblyBuilder::CAssemblyBuilder() : helper_(&CProviderHelper::Instance()) {}

HRESULT CAssemblyBuilder::Init(COVProvider* provider, AssemblyBuildContext* context) noexcept {
    if (provider == nullptr || context == nullptr) {
        return E_POINTER;
    }
    provider_ = provider;
    context_ = context;
    site_ = provider->GetHostSite();
    return S_OK;
}

// Finds the item's object through the site and asks it for the action interface; on success the
// caller owns the reference. The target pointer must be null on entry, so that an interface
// already held there is not overwritten and leaked.
HRESULT FindItemProviderAction(IzrProviderSite* site, const QXIM* item, IqxECATOVProviderAction** out) noexcept {
    if (site == nullptr || out == nullptr || *out != nullptr) {
        return E_INVALIDARG;
    }
    CqxComPtr<IUnknown> object;
    const HRESULT found = site->FindItemObject(item, object.Receive());
    if (FAILED(found) || !object) {
        return FAILED(found) ? found : E_FAIL;
    }
    return object->QueryInterface(__uuidof(IqxECATOVProviderAction), reinterpret_cast<void**>(out));
}

HRESULT STDMETHODCALLTYPE CAssemblyBuilder::EnumItems(IEnumQXIM** items) noexcept try {
    if (items == nullptr) {
        return E_POINTER;
    }
    *items = nullptr;
    HostRecords host;
    const HRESULT listed = context_->GetItems(&host.count, &host.records);
    if (FAILED(listed)) {
        // Taken as an empty list, the build would deploy nothing and answer success.
        return listed;
    }
    // A count without a block is treated as an empty list, which keeps the loop below from reading
    // through null.
    if (host.records == nullptr) {
        host.count = 0;
    }
    // These pointers lead into the host's block, which stays alive until host goes out of scope at
    // the end of the method.
    std::vector<const QXIM*> kept;
    for (ULONG i = 0; i < host.count; ++i) {
        if (IsOwnType(helper_->GetOwnItemTypes(), host.records[i].type)) {
            kept.push_back(&host.records[i]);
        }
    }
    // With nothing kept this is a valid array of length 0, so the caller still gets an enumerator,
    // just an empty one.
    std::unique_ptr<QXIM[]> records(new QXIM[kept.size()]);
    for (size_t i = 0; i < kept.size(); ++i) {
        // The host's block is freed on return, so the enumerator needs records of its own.
        const HRESULT copied = QXIM::Copy(records[i], *kept[i]);
        if (FAILED(copied)) {
            return copied;
        }
    }
    CQXComObject<CzrpEnumQXIMOnArray>* made = nullptr;
    const HRESULT created = CQXComObject<CzrpEnumQXIMOnArray>::CreateInstance(&made);
    if (FAILED(created)) {
        return created;
    }
    CqxComPtr<IEnumQXIM> enumerator(made);
    // Ownership of the copies passes to the enumerator only here; on each earlier exit the
    // unique_ptr frees them.
    made->Init(records.release(), static_cast<ULONG>(kept.size()), CzrpEnumQXIMOnArray::kOwnedArray);
    *items = enumerator.Detach();
    return S_OK;
} QX_CATCH_RETURN()

HRESULT STDMETHODCALLTYPE CAssemblyBuilder::DescribeItem(const QXIM* item, IpcDescriptionSink* sink) noexcept try {
    if (item == nullptr || sink == nullptr) {
        return E_POINTER;
    }
    CqxBSTR name;
    QXIM parentRecord;
    CqxComPtr<IUnknown> found;
    CqxComPtr<IovProjectItem> projectItem;
    // An item the host cannot find is no failure: the sink then gets an empty name and a default
    // parent record. Once the item is found, though, a failure to read its name or parent ends the
    // call.
    if (HostServicesFindItem(site_.Get(), &item->id, found.Receive()) == S_OK &&
        projectItem.QueryFrom(found.Get()) == S_OK) {
        CqxComPtr<IovProjectItem> parent;
        HRESULT read = projectItem->GetName(name.Receive());
        if (SUCCEEDED(read)) {
            read = projectItem->GetParent(parent.Receive());
        }
        // An item without a parent keeps the default parent record.
        if (SUCCEEDED(read) && parent) {
            read = parent->GetQXIM(&parentRecord);
        }
        if (FAILED(read)) {
            return read;
        }
    }
    HICON icon = nullptr;
    CqxComPtr<IzrItemUI> itemUI;
    const HRESULT reached = GetItemUIByQXIM(site_.Get(), item, itemUI.Receive());
    if (FAILED(reached)) {
        return reached;
    }
    // Success without a UI object is accepted and leaves the icon null; a UI object that fails to
    // give its icon ends the call.
    if (itemUI) {
        if (const HRESULT drawn = itemUI->GetIcon(0, &icon); FAILED(drawn)) {
            return drawn;
        }
    }
    return sink->DescribeRecord(name.Get() != nullptr ? name.Get() : L"", icon, &parentRecord, 0, 0);
} QX_CATCH_RETURN()

HRESULT STDMETHODCALLTYPE CAssemblyBuilder::CheckItem(const QXIM* item, IpcCheckSink* sink) noexcept try {
    if (item == nullptr || sink == nullptr) {
        return E_POINTER;
    }
    // The message is the verdict: the checks below fill it when they find a problem, and an empty
    // one means there is no conflict. Failures of the checks themselves are returned as codes
    // instead.
    StringBase<wchar_t> message;
    if (IsECATMasterType(&item->type)) {
        CqxComPtr<IqxECATOVProviderAction> action;
        FindItemProviderAction(site_.Get(), item, action.Receive());
        // Only the pointer is tested, so any reason for not reaching the action interface becomes
        // a conflict and not a failed call.
        if (!action) {
            message = kUncheckedMasterMessage;
        } else if (FAILED(action->VerifyOnTarget(false, false))) {
            // The redundant adapter is looked at only after VerifyOnTarget succeeds, so a master
            // reports one problem at a time.
            LoadResString(message, kMasterNotOnTargetText);
        } else if (const HRESULT checked = CheckRedundantAdapter(item, message); FAILED(checked)) {
            return checked;
        }
    } else if (IsSlaveType(item->type) || IsECATModuleType(&item->type)) {
        if (const HRESULT checked = CheckDeviceProfiles(item, message); FAILED(checked)) {
            return checked;
        }
    }
    if (message.IsEmpty()) {
        return S_OK;
    }
    CQXComObject<CECATIrresolvableConflict>* made = nullptr;
    const HRESULT created = CQXComObject<CECATIrresolvableConflict>::CreateInstance(&made);
    if (FAILED(created)) {
        return created;
    }
    CqxComPtr<IpcConflict> conflict(made);
    if (const HRESULT kept = made->Init(provider_, item, message); FAILED(kept)) {
        return kept;
    }
    // The conflict travels through the sink; the call still answers S_OK because the check itself
    // was carried out.
    sink->ReportConflict(conflict.Get());
    return S_OK;
} QX_CATCH_RETURN()

HRESULT STDMETHODCALLTYPE CAssemblyBuilder::CopyItems(IEnumQXIM* items, IpcEnumConflict*, DWORD_PTR, DWORD_PTR,
                                                      DWORD_PTR) noexcept try {
    if (items == nullptr) {
        return E_POINTER;
    }
    // An enumerator that was already read would otherwise yield only its remaining records, and
    // the rest would not be written.
    items->Reset();
    for (;;) {
        QXIM record;
        const HRESULT next = NextQXIM(*items, record);
        if (next != S_OK) {
            // S_FALSE marks the end of the list and so the success of the run; any other code is a
            // failure to read the next record.
            return next == S_FALSE ? S_OK : next;
        }
        CqxComPtr<IovHostServices> services;
        if (GetHostServices(site_.Get(), services.Receive()) != S_OK || !services) {
            return E_FAIL;
        }
        CqxComPtr<IUnknown> projectItem;
        if (const HRESULT found = services->FindItem(record.id, projectItem.Receive()); FAILED(found)) {
            return found;
        }
        CqxComPtr<DeploymentAssembly> assembly;
        context_->GetAssembly(projectItem.Get(), assembly.Receive());
        // The context's answer is judged by the pointer alone: without an assembly there is
        // nowhere to write the entry.
        if (!assembly) {
            return E_FAIL;
        }
        // The first record that fails ends the run, and nothing here takes back the entries added
        // for earlier ones. Records of types that are not written answer S_OK, so the loop moves
        // on.
        if (const HRESULT built = BuildAssemblyFiles(site_.Get(), assembly.Get(), &record); FAILED(built)) {
            return built;
        }
    }
} catch (...) {
    // Whatever the model throws while an item is written fails the run as a whole.
    return E_FAIL;
}

} // namespace qx::ecat::configurator::ov
