/*
 * Builds a map from resource names to project item names while a host walk calls Select for item
 * after item. Select finds the object behind an item and passes it to onResourceItem when it is a
 * resource item with a user interface; the builder's onResourceItem then records the name.
 */
#include "source/c/ovhw/ResourceToAliasMapBuilder.h"

#include "framework/BoundaryGuard.h"
#include "framework/CqxBSTR.h"
#include "framework/CqxComPtr.h"
#include "framework/CzrProvider.h"
#include "framework/QXIM.h"

namespace ovhw {

ResourceItemUISelector::ResourceItemUISelector() noexcept = default;

ResourceItemUISelector::~ResourceItemUISelector() = default;

HRESULT STDMETHODCALLTYPE ResourceItemUISelector::Select(IovProjectItem* item, ULONG* descend) noexcept try {
    // Set before the early returns, so that a skipped item also answers 1.
    if (descend != nullptr) {
        *descend = 1;
    }
    IzrProviderSite* site = provider_ != nullptr ? provider_->GetHostSite() : nullptr;
    if (item == nullptr || site == nullptr) {
        return S_FALSE;
    }
    // The record filled by the item is the key with which the provider's host site finds the item
    // object. An item that fails either step is skipped, and the walk goes on.
    QXIM record;
    if (FAILED(item->GetQXIM(&record))) {
        return S_FALSE;
    }
    CqxComPtr<IUnknown> itemObject;
    if (FAILED(site->FindItemObject(&record, itemObject.Receive())) || !itemObject) {
        return S_FALSE;
    }
    CqxComPtr<IzrItemUI> itemUI;
    CqxComPtr<IovResourceItem> resourceItem;
    if (SUCCEEDED(itemUI.QueryFrom(itemObject.Get())) && SUCCEEDED(resourceItem.QueryFrom(itemObject.Get()))) {
        // The result is dropped, so a failure to read one item's name does not reach the caller of
        // Select.
        onResourceItem(item, itemUI.Get(), resourceItem.Get());
    }
    return S_FALSE;
} QX_CATCH_RETURN()

ResourceToAliasMapBuilder::ResourceToAliasMapBuilder() noexcept = default;

ResourceToAliasMapBuilder::~ResourceToAliasMapBuilder() = default;

HRESULT ResourceToAliasMapBuilder::Create(CzrProvider* provider, ResourceToAliasMapBuilder** out) noexcept {
    if (out == nullptr) {
        return E_POINTER;
    }
    *out = nullptr;
    CQXComObject<ResourceToAliasMapBuilder>* builder = nullptr;
    // The new object already carries one reference, which passes to the caller through out.
    const HRESULT created = CQXComObject<ResourceToAliasMapBuilder>::CreateInstanceAddRef(&builder);
    if (FAILED(created)) {
        return created;
    }
    builder->provider_ = provider;
    *out = builder;
    return S_OK;
}

HRESULT ResourceToAliasMapBuilder::onResourceItem(IovProjectItem* item, IzrItemUI*, IovResourceItem* resourceItem) {
    CqxBSTR resource;
    // Compared with S_OK rather than tested for failure, so that a success code such as S_FALSE
    // also counts as having no resource name.
    if (resourceItem->GetResourceName(resource.Receive()) != S_OK) {
        return S_FALSE;
    }
    const Text resourceName = resource.ToStringBase2();
    // The first item seen for a resource keeps its place: if "Main" and then "Copy" name the same
    // resource, the map holds "Main". Testing first also spares the GetName call.
    if (aliases_.count(resourceName) != 0) {
        return S_OK;
    }
    CqxBSTR name;
    const HRESULT named = item->GetName(name.Receive());
    if (FAILED(named)) {
        return named;
    }
    aliases_.emplace(resourceName, name.ToStringBase2());
    return S_OK;
}

} // namespace ovhw
