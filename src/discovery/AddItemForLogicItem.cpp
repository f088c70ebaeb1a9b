/*
 * Creates a host project item for an existing logic item and ties the two together, or undoes the
 * whole step. The parent is looked up by id through the provider's site, the child is created
 * under it, and the child's record id is stored in the logic item before the type-specific binding
 * runs. The caller gets the item only when every step succeeded. A second function removes a logic
 * item from the model if it is still live.
 */
#include "discovery/ProjectItemsForLogicItems.h"

#include "framework/CqxComPtr.h"
#include "model/CCommonLogicItem.h"
#include "model/CMasterLogicItem.h"
#include "model/LiveLogicItems.h"
#include "provider/CMasterItem.h"
#include "provider/COVProvider.h"
#include "provider/ItemTypes.h"

#include <host/Project.h>
#include <host/ProviderFramework.h>

namespace qx::ecat::configurator::ov {
namespace {

// The keys, I/O-variable items and link of the logic item on the new host item, by its type.
HRESULT BindByType(COVProvider& provider, const GUID& type, IUnknown* hostItem,
                   logic::CCommonLogicItem* logicItem) noexcept {
    if (IsECATMasterType(&type)) {
        // The cast checks that the logic item really is a master: a master type paired with
        // another class answers E_INVALIDARG, which makes AddItemForLogicItem remove the new child
        // again.
        auto* const master = dynamic_cast<logic::CMasterLogicItem*>(logicItem);
        // A master item whose keys were written only in part would load as another master.
        return master != nullptr ? CMasterItem::SaveLogicToProperties(hostItem, master) : E_INVALIDARG;
    }
    if (IsECATModuleType(&type)) {
        return provider.BindModuleLogicItem(hostItem, logicItem);
    }
    if (IsECATEnetSlaveType(&type) || IsECATEbusSlaveType(&type) || IsECATBrevSlaveType(&type)) {
        return provider.BindSlaveLogicItem(hostItem, logicItem);
    }
    // A type outside these groups is not refused. The item stays without a binding and the
    // creation goes on.
    return S_OK;
}

} // namespace

HRESULT AddItemForLogicItem(COVProvider* provider, logic::CCommonLogicItem* logicItem, const QXIM* parent,
                            const GUID* type, const wchar_t* name, QXIM* outRecord,
                            IUnknown** outItem) noexcept {
    if (outItem != nullptr) {
        *outItem = nullptr;
    }
    if (provider == nullptr || logicItem == nullptr || parent == nullptr || type == nullptr ||
        name == nullptr || outRecord == nullptr || outItem == nullptr) {
        return E_POINTER;
    }
    CqxComPtr<IUnknown> siteObject;
    HRESULT result = provider->QuerySiteInterface(siteObject.Receive());
    if (FAILED(result)) {
        return result;
    }
    CqxComPtr<IovProject> site;
    result = siteObject->QueryInterface(__uuidof(IovProject), reinterpret_cast<void**>(site.Receive()));
    if (FAILED(result)) {
        return result;
    }
    CqxComPtr<IovProjectItem> parentItem;
    result = site->FindItem(parent->id, parentItem.Receive());
    if (FAILED(result)) {
        return result;
    }
    // A lookup can succeed and still hand back no item, so the pointer is tested apart from the
    // result; the same holds for the child below.
    if (!parentItem) {
        return E_POINTER;
    }
    CqxComPtr<IovProjectItem> child;
    result = parentItem->CreateChild(*type, name, 0, child.Receive());
    if (FAILED(result)) {
        return result;
    }
    if (!child) {
        return E_POINTER;
    }
    result = child->GetQXIM(outRecord);
    if (SUCCEEDED(result)) {
        // The id is set before BindByType, so the logic item already names its host item while the
        // binding runs.
        logicItem->SetHostItemId(outRecord->id);
        result = BindByType(*provider, *type, child.Get(), logicItem);
    }
    // An item without its item object has no pages, observers or deployment in this session.
    IzrProviderSite* const providerSite = provider->GetHostSite();
    // A provider without a host site skips this step and the item still counts as made. With a
    // site, a failure here undoes the item just as a failed binding does.
    if (SUCCEEDED(result) && providerSite != nullptr) {
        CqxComPtr<IUnknown> itemObject;
        result = providerSite->FindItemObject(outRecord, itemObject.Receive());
    }
    if (FAILED(result)) {
        // No half-made item stays in the project; what it was given goes with it.
        logicItem->SetHostItemId(GUID_NULL);
        outRecord->Clear();
        parentItem->RemoveChild(child.Get(), 0);
        return result;
    }
    // Both calls come after the last step that can fail, so they are not made on a child that is
    // about to be removed.
    child->Method29();
    child->Method30(1);
    *outItem = child.Detach();
    return S_OK;
}

void RemoveOrphanLogicItem(logic::CCommonLogicItem* item) noexcept {
    // The pointer is looked up among the live items before anything is done with it. An item that
    // has already left the model is not found, so it is not deleted twice.
    if (item != nullptr && logic::LiveLogicItems::Find(logic::ToLogicItemPtr(item)) == item) {
        logic::DeleteFromModel(item);
    }
}

} // namespace qx::ecat::configurator::ov
