/*
 * Writes one project item into a deployment assembly as a package entry holding its XML document,
 * and gathers the paths of the items related to it. The record's type selects the entry kind and
 * file prefix; the host then finds the project item, and its property bag leads to the live logic
 * item that is serialized. KeyChain supplies both that logic item and the key part of the file
 * name. The entry joins the assembly only as the last step, so a failure before it leaves no
 * half-filled entry there.
 */
#include "deployment/BuildAssemblyFiles.h"

#include "deployment/DeploymentFramework.h"
#include "deployment/DeploymentPreparation.h"
#include "framework/BoundaryGuard.h"
#include "framework/CqxBSTR.h"
#include "framework/CqxComPtr.h"
#include "framework/HostServicesAccess.h"
#include "framework/ItemPath.h"
#include "model/CMasterLogicItem.h"
#include "model/CModuleLogicItem.h"
#include "model/CSlaveLogicItem.h"
#include "provider/ItemTypes.h"
#include "provider/LogicItemLink.h"
#include "qx/kfe/SharedBuffer.h"
#include "xmldom/CDoc.h"

#include <host/HostServices.h>
#include <host/Project.h>

#include <objbase.h>

#include <new>

namespace qx::ecat::configurator::ov {
namespace {

using qx::kfe::StringBase;

constexpr HRESULT kOutOfMemory = static_cast<HRESULT>(0x80054401);
constexpr HRESULT kNotAvailable = static_cast<HRESULT>(0x80054402);

struct EntryPlan {
    GUID kind{};
    const wchar_t* prefix = nullptr;
};

// The kind and file-name prefix of the record's type; no prefix for a type that is not written.
EntryPlan PlanFor(const GUID& type) noexcept {
    if (IsECATMasterType(&type)) {
        return {kMasterEntryKind, L"ECATMaster"};
    }
    // All three slave types share one entry kind and one prefix, so the file name does not tell
    // them apart.
    if (IsECATEnetSlaveType(&type) || IsECATEbusSlaveType(&type) || IsECATBrevSlaveType(&type)) {
        return {kSlaveEntryKind, L"ECATSlave"};
    }
    if (IsECATModuleType(&type)) {
        return {kModuleEntryKind, L"ECATModule"};
    }
    return {};
}

// The logic item to write and the key texts from the master down to it; null when the link
// names no live item of the record's class, or a level above it is missing.
logic::CDeviceLogicItem* KeyChain(IovProjectPropertyBag& bag, const GUID& type, StringBase<wchar_t>& keys,
                                  bool& withChildren) {
    const StringBase<wchar_t> separator(L"__");
    if (IsECATMasterType(&type)) {
        auto* const master = LinkedLogicItem<logic::CMasterLogicItem>(bag);
        // A master is serialized without its children, while slaves and modules are serialized
        // with theirs.
        withChildren = false;
        if (master != nullptr) {
            keys = separator + master->GetKeyText();
        }
        return master;
    }
    withChildren = true;
    if (IsECATModuleType(&type)) {
        auto* const module = LinkedLogicItem<logic::CModuleLogicItem>(bag);
        // A module needs both a slave and a master above it. Each cast is tried only when the
        // level below was found, so one test of master covers the whole chain.
        auto* const slave = module != nullptr ? dynamic_cast<logic::CSlaveLogicItem*>(module->GetParent()) : nullptr;
        auto* const master = slave != nullptr ? dynamic_cast<logic::CMasterLogicItem*>(slave->GetParent()) : nullptr;
        if (master == nullptr) {
            return nullptr;
        }
        keys = separator + master->GetKeyText() + separator + slave->GetKeyText() + separator + module->GetKeyText();
        return module;
    }
    auto* const slave = LinkedLogicItem<logic::CSlaveLogicItem>(bag);
    // The level above a slave may be any device item, not only a master, and that one parent's key
    // goes into the name.
    auto* const parent = slave != nullptr ? dynamic_cast<logic::CDeviceLogicItem*>(slave->GetParent()) : nullptr;
    if (parent == nullptr) {
        return nullptr;
    }
    keys = separator + parent->GetKeyText() + separator + slave->GetKeyText();
    return slave;
}

// Releases the entry unless it was handed on.
struct EntryHolder {
    // Filled by CreateDeploymentAssemblyPackage. The destructor gives the reference back on each
    // way out of BuildAssemblyFiles, success and exceptions included.
    DeploymentPackageEntry* entry = nullptr;
    ~EntryHolder() {
        if (entry != nullptr) {
            entry->Release();
        }
    }
};

} // namespace

HRESULT BuildAssemblyFiles(IzrProviderSite* site, DeploymentAssembly* assembly, const QXIM* identity) {
    if (site == nullptr || assembly == nullptr || identity == nullptr) {
        return E_POINTER;
    }
    const EntryPlan plan = PlanFor(identity->type);
    // Leaves before the host is asked for anything, so a run over mixed records simply passes over
    // the other types.
    if (plan.prefix == nullptr) {
        return S_OK;
    }
    CqxComPtr<IUnknown> found;
    const HRESULT lookedUp = HostServicesFindItem(site, &identity->id, found.Receive());
    if (FAILED(lookedUp)) {
        return lookedUp;
    }
    CqxComPtr<IovProjectItem> item;
    CqxComPtr<IovProjectPropertyBag> bag;
    // The order of the tests matters: each one uses the object that the one before it obtained.
    if (!found || item.QueryFrom(found.Get()) != S_OK || item->GetPropertyBag(bag.Receive()) != S_OK || !bag) {
        return E_FAIL;
    }
    StringBase<wchar_t> keys;
    bool withChildren = false;
    logic::CDeviceLogicItem* const logicItem = KeyChain(*bag.Get(), identity->type, keys, withChildren);
    if (logicItem == nullptr) {
        return kNotAvailable;
    }
    CqxComPtr<IovHostServices> services;
    CqxBSTR itemPath;
    CqxBSTR parentPath;
    GetHostServices(site, services.Receive());
    // An entry without its item path could never be found again by an upload or a compare.
    if (FAILED(BuildItemPath(services.Get(), identity, itemPath.Receive())) || itemPath.Length() == 0) {
        return E_FAIL;
    }
    // The parent path is optional, unlike the item path: a failure here is not reported, and a
    // path left null is stored as an empty text below.
    BuildItemPathPart(services.Get(), identity, parentPath.Receive());

    // This step and ProcessBrevModuleItems must stay ahead of SerializeToDocument, or a change
    // they make to the model would miss the written document.
    SyncItemIONames(site, item.Get(), identity->type);

    EntryHolder entry;
    const HRESULT created = CreateDeploymentAssemblyPackage(itemPath.Get(), plan.kind, &entry.entry);
    // A success code without an entry is turned into E_FAIL, since the steps below use the entry
    // unchecked.
    if (FAILED(created) || entry.entry == nullptr) {
        return FAILED(created) ? created : E_FAIL;
    }
    ProcessBrevModuleItems(item.Get(), site);

    qx::px::xml::CDocPtr document;
    try {
        document.reset(new qx::px::xml::CDoc());
    } catch (const std::bad_alloc&) {
        return kOutOfMemory;
    }
    logicItem->SerializeToDocument(document, withChildren);
    qx::kfe::SharedBuffer bytes;
    // Any value but 0 is a failure and is handed to the caller unchanged as the result.
    if (const std::int32_t saved = document->SaveToBuffer(bytes); saved != 0) {
        return static_cast<HRESULT>(saved);
    }
    // The keys bring their own leading separator: a slave with key 3 under a parent with key 1
    // gives ECATSlave__1__3.xml, and a master with key 1 gives ECATMaster__1.xml.
    const StringBase<wchar_t> fileName = StringBase<wchar_t>(plan.prefix) + keys + L".xml";
    const StringBase<wchar_t> displayName = logicItem->GetDisplayName();
    const StringBase<wchar_t> checksum = logicItem->GetChecksumText();
    // From here filled carries the first failure: each later setter is skipped once it is set, and
    // the entry is then dropped without reaching the assembly.
    HRESULT filled = entry.entry->SetFileName(fileName.c_str());
    if (SUCCEEDED(filled)) {
        filled = entry.entry->SetBytes(static_cast<const BYTE*>(bytes.Data()), bytes.Size());
    }
    if (SUCCEEDED(filled)) {
        // The related items only help the host; an entry without them is still complete.
        CollectDeployedItemPaths(site, identity, entry.entry);
        filled = entry.entry->SetDisplayName(displayName.c_str());
    }
    if (SUCCEEDED(filled)) {
        filled = entry.entry->SetChecksum(checksum.c_str());
    }
    if (SUCCEEDED(filled)) {
        filled = entry.entry->SetParentPath(parentPath.Get() != nullptr ? parentPath.Get() : L"");
    }
    if (FAILED(filled)) {
        return filled;
    }
    return assembly->AddEntry(entry.entry, 2);
}

// Asks the host's related-items list for an array of items, turns each into a path and adds it to
// the entry. The array and the references in it are given up here.
HRESULT CollectDeployedItemPaths(IzrProviderSite* site, const QXIM* identity, DeploymentPackageEntry* entry) noexcept try {
    if (identity == nullptr || entry == nullptr) {
        return E_POINTER;
    }
    CqxComPtr<RelatedItemsList> list;
    const HRESULT reached = CallHostServiceFactory(site, list.Receive());
    // The pointer decides, not the code alone: a call that reports success but yields no list
    // still ends as E_FAIL.
    if (!list) {
        return FAILED(reached) ? reached : E_FAIL;
    }
    ULONG count = 0;
    IzrBindable** related = nullptr;
    HRESULT result = list->Method5(identity, &count, &related);
    if (FAILED(result)) {
        return result;
    }
    CqxComPtr<IovHostServices> services;
    GetHostServices(site, services.Receive());
    // A failed AddRelatedPath does not break the loop. The remaining turns add nothing more but
    // still release their items, which must happen before the array itself is freed.
    for (ULONG i = 0; i < count && related != nullptr; ++i) {
        if (related[i] == nullptr) {
            continue;
        }
        if (SUCCEEDED(result)) {
            QXIM record;
            CqxBSTR path;
            // An item without a record or a path leaves result as it was, so it does not stop the
            // items after it.
            if (related[i]->GetQXIM(&record) == S_OK &&
                SUCCEEDED(BuildItemPath(services.Get(), &record, path.Receive()))) {
                result = entry->AddRelatedPath(path.Get());
            }
        }
        related[i]->Release();
    }
    ::CoTaskMemFree(related);
    return result;
} QX_CATCH_RETURN()

} // namespace qx::ecat::configurator::ov
