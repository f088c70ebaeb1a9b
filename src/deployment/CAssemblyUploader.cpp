/*
 * Reads deployed item documents back into the logic model and the host project. EnumItems filters
 * the host's deployed records down to the own types; CopyItems walks such a list and gives each
 * record to UploadRecord, which finds the parent and any existing item by path, checks the
 * document's revision, and then reloads a logic item or creates one. RenameAndRefreshItems ends a
 * successful record by bringing the project names of that type in line with the model. Init has to
 * come first, since these steps use the context, site and provider it stores.
 */
#include "deployment/CAssemblyUploader.h"

#include "deployment/ItemPathSearch.h"
#include "deployment/ItemXmlDocument.h"
#include "discovery/ProjectItemsForLogicItems.h"
#include "framework/BoundaryGuard.h"
#include "framework/CQXComObject.h"
#include "framework/CqxBSTR.h"
#include "framework/CzrpEnumQXIMOnArray.h"
#include "framework/HostServicesAccess.h"
#include "framework/NextQXIM.h"
#include "model/CMasterLogicItem.h"
#include "model/CModuleLogicItem.h"
#include "model/CSlaveLogicItem.h"
#include "model/CTargetLogicItem.h"
#include "provider/CMasterItem.h"
#include "provider/CModuleItem.h"
#include "provider/COVProvider.h"
#include "provider/CProviderHelper.h"
#include "provider/CSlaveItem.h"
#include "provider/IqxECATOVProviderAction.h"
#include "provider/ItemTypes.h"
#include "provider/LogicItemLink.h"
#include "xmldom/CAttribute.h"
#include "xmldom/CElement.h"

#include <host/Project.h>

#include <objbase.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace qx::ecat::configurator::ov {
namespace {

using qx::kfe::StringBase;

constexpr HRESULT kCreationFailed = static_cast<HRESULT>(0x80054483);
// The real-time target type under which a controller runs one master only.
constexpr GUID kOneMasterTargetType = {0x52045053, 0xEDC8, 0x4725, {0x8C, 0xA1, 0x5D, 0x50, 0x66, 0xC3, 0x17, 0x48}};
constexpr std::uint32_t kOfflineAdapterIndex = 256;

// Frees a host block of records that carry nothing of their own.
struct HostRecords {
    QXIM* records = nullptr;
    ULONG count = 0;
    // CoTaskMemFree accepts null, so a list the host did not fill needs no test here.
    ~HostRecords() { ::CoTaskMemFree(records); }
};

// The item's link, when it names a live logic item.
logic::CCommonLogicItem* LinkedOf(IovProjectItem& item) noexcept {
    CqxComPtr<IovProjectPropertyBag> bag;
    // A missing bag and a bag without a live link both come out as null, so callers handle the two
    // alike.
    if (item.GetPropertyBag(bag.Receive()) != S_OK || !bag) {
        return nullptr;
    }
    return LinkedLogicItem<logic::CCommonLogicItem>(*bag.Get());
}

// The property writer of the type.
HRESULT SaveByType(const GUID& type, IUnknown* item, logic::CCommonLogicItem* logicItem) noexcept {
    // The type id picks the class, and the cast then confirms that the logic item belongs to it: a
    // master id with a slave logic item gives E_FAIL before a property is written. A type that is
    // neither master nor module is treated as a slave.
    if (IsECATMasterType(&type)) {
        auto* const master = dynamic_cast<logic::CMasterLogicItem*>(logicItem);
        return master != nullptr ? CMasterItem::SaveLogicToProperties(item, master) : E_FAIL;
    }
    if (IsECATModuleType(&type)) {
        auto* const module = dynamic_cast<logic::CModuleLogicItem*>(logicItem);
        return module != nullptr ? CModuleItem::SaveLogicToProperties(item, module) : E_FAIL;
    }
    auto* const slave = dynamic_cast<logic::CSlaveLogicItem*>(logicItem);
    return slave != nullptr ? CSlaveItem::SaveLogicToProperties(item, slave) : E_FAIL;
}

// The logic parent of a new item of the type under the parent item's logic item: the target
// for a master, the master for an Ethernet or chassis slave, the nearest master above for an
// E-bus slave (its project item goes under its head device), the slave for a module. Null when
// the class does not fit.
logic::CCommonLogicItem* LogicParentFor(const GUID& type, logic::CCommonLogicItem* parent) noexcept {
    if (IsECATMasterType(&type)) {
        return dynamic_cast<logic::CTargetLogicItem*>(parent);
    }
    if (IsECATModuleType(&type)) {
        return dynamic_cast<logic::CSlaveLogicItem*>(parent);
    }
    // Climbs until it meets a master. For a parent slave directly below a master, an E-bus type
    // gets that master after one step up, while another slave type gets null because the master is
    // not the parent itself. A null parent skips the loop and also gives null.
    for (logic::CCommonLogicItem* above = parent; above != nullptr; above = above->GetParent()) {
        if (auto* const master = dynamic_cast<logic::CMasterLogicItem*>(above)) {
            return IsECATEbusSlaveType(&type) || above == parent ? master : nullptr;
        }
    }
    return nullptr;
}

// A new logic item of the type under the parent, as constructed (the creator checks the status).
std::unique_ptr<logic::CCommonLogicItem> MakeLogicItem(const GUID& type, logic::CCommonLogicItem* parent) {
    if (IsECATMasterType(&type)) {
        return std::make_unique<logic::CMasterLogicItem>(kOfflineAdapterIndex, parent, StringBase<wchar_t>());
    }
    if (IsECATModuleType(&type)) {
        const logic::ModuleIdentity identity{};
        return std::make_unique<logic::CModuleLogicItem>(identity, StringBase<wchar_t>(), 0, parent);
    }
    SlaveInfo identity;
    // Zeroed so that no field reaches the constructor uninitialised. UploadRecord loads the
    // deployed document into the item afterwards.
    std::memset(&identity, 0, sizeof(identity));
    return std::make_unique<logic::CSlaveLogicItem>(identity, parent, StringBase<wchar_t>());
}

} // namespace

HRESULT IsCurrentRevision(const qx::px::xml::CDocPtr& document, bool& current) noexcept try {
    if (!document) {
        return E_POINTER;
    }
    qx::px::xml::CElement* root = nullptr;
    // The document model's own code is passed on when there is one; success without a root becomes
    // E_FAIL.
    if (const std::int32_t found = document->GetRootElement(root); found != 0 || root == nullptr) {
        return found != 0 ? static_cast<HRESULT>(found) : E_FAIL;
    }
    qx::px::xml::CAttribute* revision = nullptr;
    // A missing revision is an answer and not an error: the caller gets S_OK with false, which
    // UploadRecord turns into kDocumentRevisionNotCurrent.
    if (root->FindAttribute(StringBase<wchar_t>(L"Revision"), revision) != 0 || revision == nullptr) {
        current = false;
        return S_OK;
    }
    current = revision->GetValue() == StringBase<wchar_t>(L"00000001");
    return S_OK;
} QX_CATCH_RETURN()

HRESULT CAssemblyUploader::Init(COVProvider* provider, DeployedAssemblyContext* context) noexcept {
    // Both arguments are tested before a member changes, so a refused call leaves an earlier setup
    // as it was.
    if (provider == nullptr || context == nullptr) {
        return E_POINTER;
    }
    provider_ = provider;
    context_ = context;
    site_ = provider->GetHostSite();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CAssemblyUploader::EnumItems(IEnumQXIM** items) noexcept try {
    if (items == nullptr) {
        return E_POINTER;
    }
    *items = nullptr;
    // Owns the host's block from here on, so the early returns below free it as well.
    HostRecords host;
    const HRESULT listed = context_->GetDeployedItems(&host.count, &host.records);
    if (FAILED(listed)) {
        // Taken as an empty list, the upload would bring nothing back and answer success.
        return listed;
    }
    // A count without a block would send the filter loop through a null pointer.
    if (host.records == nullptr) {
        host.count = 0;
    }
    const std::vector<GUID>& own = CProviderHelper::Instance().GetOwnItemTypes();
    // Holds pointers into the host block, not copies, so host has to stay alive until the copy
    // loop below is done.
    std::vector<const QXIM*> kept;
    for (ULONG i = 0; i < host.count; ++i) {
        const GUID& type = host.records[i].type;
        if (std::any_of(own.begin(), own.end(), [&type](const GUID& entry) { return ::IsEqualGUID(entry, type); })) {
            kept.push_back(&host.records[i]);
        }
    }
    // With five host records of which three have own types, this makes an array of three. For no
    // match, an array of length zero is still valid and the caller gets an enumerator with count
    // 0.
    std::unique_ptr<QXIM[]> records(new QXIM[kept.size()]);
    for (size_t i = 0; i < kept.size(); ++i) {
        // The host block is freed on return while the enumerator lives on, so it needs its own
        // copies. If one copy fails, the unique_ptr drops the whole array.
        if (const HRESULT copied = QXIM::Copy(records[i], *kept[i]); FAILED(copied)) {
            return copied;
        }
    }
    CQXComObject<CzrpEnumQXIMOnArray>* made = nullptr;
    if (const HRESULT created = CQXComObject<CzrpEnumQXIMOnArray>::CreateInstance(&made); FAILED(created)) {
        return created;
    }
    CqxComPtr<IEnumQXIM> enumerator(made);
    // release() gives up the array, so kOwnedArray has to go with it: from then on the enumerator
    // is the one to free it.
    made->Init(records.release(), static_cast<ULONG>(kept.size()), CzrpEnumQXIMOnArray::kOwnedArray);
    *items = enumerator.Detach();
    return S_OK;
} QX_CATCH_RETURN()

HRESULT STDMETHODCALLTYPE CAssemblyUploader::CopyItems(IEnumQXIM* items, IpcEnumConflict*, DWORD_PTR, DWORD_PTR,
                                                       DWORD_PTR) noexcept {
    if (items == nullptr) {
        return E_POINTER;
    }
    try {
        // The enumerator may already have been read; without this the run could start in the
        // middle or find nothing.
        items->Reset();
        for (;;) {
            QXIM record;
            const HRESULT next = NextQXIM(*items, record);
            if (next != S_OK) {
                // S_FALSE marks the end of the list and is the way out with success; other codes
                // go to the host unchanged.
                return next == S_FALSE ? S_OK : next;
            }
            // Tested against S_OK and not with FAILED, so a positive code from a record also ends
            // the run.
            if (const HRESULT uploaded = UploadRecord(record); uploaded != S_OK) {
                return uploaded;
            }
        }
    } catch (const std::bad_alloc&) {
        // The model may throw out of UploadRecord. An exception leaving this noexcept method would
        // end the process, so it becomes a result code here.
        return E_OUTOFMEMORY;
    } catch (...) {
        return E_FAIL;
    }
}

HRESULT CAssemblyUploader::UploadRecord(const QXIM& record) {
    const GUID& type = record.type;
    QXIMBytes bytes;
    // A flat copy of the record for the look-up; whatever the record refers to remains owned by
    // the record.
    std::memcpy(bytes.bytes, &record, sizeof(bytes.bytes));
    CqxComPtr<DeploymentPackageEntry> entry;
    // The pointer and not the return code decides whether the record has an entry.
    context_->GetEntry(bytes, entry.Receive());
    if (!entry) {
        return E_FAIL;
    }
    CqxBSTR itemPath;
    if (const HRESULT read = entry->GetItemPath(itemPath.Receive()); read != S_OK) {
        return read;
    }
    QXIM target;
    if (const HRESULT read = context_->GetTargetRecord(&target); read != S_OK) {
        return read;
    }
    CqxComPtr<IovProjectItem> parent;
    // This search is for the item that will hold the new one, and it has to succeed. The search by
    // path components further down is for the item at the path itself.
    if (FAILED(FindItemByPath(site_.Get(), &target, itemPath.Get(), parent.Receive())) || !parent) {
        return E_FAIL;
    }
    QXIM parentRecord;
    if (const HRESULT read = parent->GetQXIM(&parentRecord); read != S_OK) {
        return read;
    }
    CqxBSTR displayName;
    if (const HRESULT read = entry->GetDisplayName(displayName.Receive()); read != S_OK) {
        return read;
    }
    if (displayName.Get() == nullptr) {
        return E_FAIL;
    }
    // May be null. That matters only when an item has to be created, where LogicParentFor answers
    // null for it and the record ends with E_FAIL.
    logic::CCommonLogicItem* const parentLogic = LinkedOf(*parent.Get());
    CqxComPtr<IovProjectItem> existing;
    // A miss is no error: existing stays null and the record goes on to the creating part.
    FindItemByPathComponents(site_.Get(), &target, itemPath.Get(), existing.Receive());
    qx::px::xml::CDocPtr document;
    entry->AddRef();
    // The document is read and its revision checked before the model is touched, so a document
    // refused here changes neither the model nor the project.
    if (const HRESULT read = ReadItemXmlDocument(entry.Get(), document); read != S_OK) {
        return read;
    }
    bool current = false;
    // The document model's codes can be positive, such as 90100 for a document without a root.
    // FAILED would take that for success and go on with current still false.
    if (const HRESULT checked = IsCurrentRevision(document, current); checked != S_OK) {
        return checked;
    }
    if (!current) {
        return kDocumentRevisionNotCurrent;
    }
    if (existing) {
        // The item at the deployed path is reloaded in place; an item whose link is gone is a
        // record the upload cannot take.
        logic::CCommonLogicItem* const logicItem = LinkedOf(*existing.Get());
        if (logicItem == nullptr) {
            return E_FAIL;
        }
        logicItem->LoadFromDocument(document, true);
        // Comes after the load because it writes the logic item's state into the project item's
        // properties; the other way round, the old state would be saved.
        if (const HRESULT saved = SaveByType(type, existing.Get(), logicItem); FAILED(saved)) {
            return saved;
        }
        return RenameAndRefreshItems(type);
    }
    logic::CCommonLogicItem* const logicParent = LogicParentFor(type, parentLogic);
    if (logicParent == nullptr) {
        return E_FAIL;
    }
    // A controller of the one-master target keeps the master it has: the deployed one is loaded
    // into it instead of a second master beside it.
    if (IsECATMasterType(&type) && ::IsEqualGUID(parentRecord.type, kOneMasterTargetType) &&
        logicParent->GetChildCount() > 0) {
        logic::CCommonLogicItem* const master = logicParent->GetChildAt(0);
        master->LoadFromDocument(document, true);
        CqxComPtr<IUnknown> masterItem;
        // No item was found at the deployed path, so the project item of the kept master is looked
        // up by the host item id the master carries.
        if (FAILED(HostServicesFindItem(site_.Get(), &master->GetHostItemId(), masterItem.Receive())) || !masterItem) {
            return E_FAIL;
        }
        if (const HRESULT saved = SaveByType(type, masterItem.Get(), master); FAILED(saved)) {
            return saved;
        }
        return RenameAndRefreshItems(type);
    }
    // Until its project item exists, the holder takes a new logic item out of the model again.
    NewLogicItemHolder holder(MakeLogicItem(type, logicParent).release());
    // Modules are left out of the status test. A master or slave with a negative status ends with
    // 0x80054483, and the holder removes it from the model.
    if (!IsECATModuleType(&type) && holder.Get()->GetStatus() < 0) {
        return kCreationFailed;
    }
    holder.Get()->LoadFromDocument(document, true);
    CqxComPtr<IUnknown> created;
    QXIM createdRecord;
    const HRESULT added = AddItemForLogicItem(provider_, holder.Get(), &parentRecord, &type, displayName.Get(),
                                              &createdRecord, created.Receive());
    // Success without an object counts as failure too, since the new logic item would then have no
    // project item.
    if (FAILED(added) || !created) {
        return E_FAIL;
    }
    // Has to wait for the test above. Called earlier, a failed add would leave a logic item
    // without a project item; left out, the holder would remove the logic item that the new
    // project item stands for.
    holder.Keep();
    return RenameAndRefreshItems(type);
}

HRESULT CAssemblyUploader::RenameAndRefreshItems(GUID type) noexcept try {
    CqxComPtr<IUnknown> siteObject;
    if (provider_ == nullptr || FAILED(provider_->QuerySiteInterface(siteObject.Receive())) || !siteObject) {
        return E_FAIL;
    }
    CqxComPtr<IovProject> project;
    if (const HRESULT reached = project.QueryFrom(siteObject.Get()); reached != S_OK) {
        return reached;
    }
    CqxComPtr<IovEnumProjectItem> items;
    // Without an enumerator there is nothing to rename, so the upload of the record still counts
    // as successful.
    if (project->EnumItemsOfType(type, items.Receive()) != S_OK || !items) {
        return S_OK;
    }
    for (;;) {
        CqxComPtr<IovProjectItem> item;
        ULONG fetched = 0;
        if (items->Next(1, item.Receive(), &fetched) != S_OK || fetched != 1) {
            return S_OK;
        }
        CqxComPtr<IovProjectPropertyBag> bag;
        if (const HRESULT reached = item->GetPropertyBag(bag.Receive()); reached != S_OK) {
            return reached;
        }
        // An item without a live link keeps its name but is still refreshed below.
        if (auto* const logicItem = LinkedLogicItem<logic::CCommonLogicItem>(*bag.Get())) {
            item->SetName(logicItem->GetName().c_str());
        }
        QXIM record;
        if (const HRESULT read = item->GetQXIM(&record); read != S_OK) {
            return read;
        }
        CqxComPtr<IUnknown> object;
        if (const HRESULT found = project->FindItemObject(&record, object.Receive()); FAILED(found)) {
            return found;
        }
        CqxComPtr<IqxECATOVProviderAction> action;
        // An item without an item object, or with one that lacks this interface, is passed over
        // and does not stop the pass.
        if (object && action.QueryFrom(object.Get()) == S_OK) {
            // Follows SetName, so the refresh happens with the new name in place.
            action->Refresh();
        }
    }
} QX_CATCH_RETURN()

HRESULT STDMETHODCALLTYPE CAssemblyUploader::DescribeItem(const QXIM*, IpcDescriptionSink*) noexcept {
    // Leaves the sink untouched: the upload offers no description of its items.
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CAssemblyUploader::CheckItem(const QXIM*, IpcCheckSink*) noexcept {
    // Reports no conflict beforehand; a record that cannot be taken shows up as the result of
    // CopyItems.
    return S_OK;
}

} // namespace qx::ecat::configurator::ov
