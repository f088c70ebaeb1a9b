/*
 * Owns one project: the tree of items under root_, the services handed out through QueryService,
 * and at most one connected provider. ConnectProvider must succeed before GiveItemObject can ask
 * the provider for an item's object; target and module items get a host object first and the
 * provider's object as its shadow. Lookups walk the tree by GUID and give nothing once Close has
 * released the root. Close takes things down in a fixed order, items first and the provider last,
 * since item objects may call back while they are released.
 */
#include "HostProject.h"

#include "HostCreationServices.h"
#include "HostDiscoveryServices.h"
#include "HostGuard.h"
#include "HostItemRecord.h"
#include "HostProviderCallback.h"
#include "HostProviderHost.h"
#include "HostRelatedItemsService.h"
#include "HostResults.h"
#include "HostServicesObject.h"
#include "HostTargetItem.h"
#include "host/Deployment.h"
#include "host/ItemUI.h"

#include <algorithm>
#include <new>

// {0B7E6F35-2C41-4A8D-9E57-31D0A6C4F9B2}
const GUID kHostProjectRootType = {0x0B7E6F35, 0x2C41, 0x4A8D, {0x9E, 0x57, 0x31, 0xD0, 0xA6, 0xC4, 0xF9, 0xB2}};

namespace {

// The real-time target types of the host's own target providers.
constexpr GUID kRealTimeTargetTypes[] = {
    {0x65C03125, 0xDF71, 0x4D3D, {0xB4, 0xEF, 0x78, 0xB4, 0x3D, 0x8C, 0x9B, 0xA4}},
    {0x52045053, 0xEDC8, 0x4725, {0x8C, 0xA1, 0x5D, 0x50, 0x66, 0xC3, 0x17, 0x48}},
    {0x543173B0, 0xBE8A, 0x4424, {0xBA, 0xEE, 0x99, 0x9C, 0x21, 0xA8, 0x2E, 0xB1}},
    {0xEE650BC5, 0x1F11, 0x4C54, {0x92, 0x8E, 0x28, 0xDC, 0xC6, 0xFD, 0x16, 0xD5}},
    {0x4BBDEBB5, 0x00E6, 0x4628, {0x98, 0x4D, 0x0D, 0x0F, 0xDC, 0x46, 0xBD, 0x1D}},
    {0x72428088, 0x61C7, 0x48B7, {0x90, 0xEE, 0x43, 0xC0, 0xA4, 0xFF, 0x0E, 0x08}},
    {0x2922C011, 0x2033, 0x4AEB, {0xA3, 0x88, 0x4A, 0x0A, 0x01, 0xC8, 0xA6, 0x79}},
    {0xC549507B, 0x9917, 0x4BB8, {0x81, 0xDC, 0x42, 0x6A, 0x69, 0x59, 0xD5, 0x8E}},
    {0x4474943B, 0x8F58, 0x46AD, {0xA8, 0xF7, 0xAD, 0x13, 0x44, 0xF4, 0xEB, 0x40}},
    {0x0E97D49C, 0xAB72, 0x475C, {0xA9, 0xD4, 0x88, 0x51, 0xD3, 0xD2, 0x8C, 0x5B}},
};

// Depth first, the item itself before its children, so the first match in tree order wins. The
// pointer is borrowed: the tree keeps the reference, and a caller that hands it out must add its
// own.
HostProjectItem* FindInTree(HostProjectItem* item, const GUID& id) noexcept {
    if (IsEqualGUID(item->Id(), id)) {
        return item;
    }
    for (const HostComPtr<HostProjectItem>& child : item->Children()) {
        if (HostProjectItem* found = FindInTree(child.Get(), id)) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace

HostComPtr<HostProject> HostProject::Create() {
    return HostObject<HostProject>::Create();
}

// Most of the helpers are given this project as a back pointer, which Close later cuts through
// their DetachProject. The target types start with the fixed list above and can grow through
// AddTargetType.
HostProject::HostProject()
    : root_(HostProjectItem::Create(this, nullptr, kHostProjectRootType, L"Project")),
      services_(HostServicesObject::Create(this)),
      identityService_(HostIdentityService::Create()),
      ioVariableService_(HostIOVariableService::Create(this)),
      fpgaTargetService_(HostFpgaTargetService::Create(this)),
      modrixModuleService_(HostModrixModuleService::Create(this)),
      processDataItemService_(HostProcessDataItemService::Create(this)),
      moduleListService_(HostModuleListService::Create()),
      providerHost_(HostProviderHost::Create()),
      callback_(HostProviderCallback::Create(this)),
      targetTypes_(std::begin(kRealTimeTargetTypes), std::end(kRealTimeTargetTypes)) {}

// Created on first use. QueryService does not create it, so a module can obtain this service only
// after host code has called this method.
HostRelatedItemsService& HostProject::RelatedItems() {
    if (!relatedItems_) {
        relatedItems_ = HostRelatedItemsService::Create(this);
    }
    return *relatedItems_.Get();
}

// Close may have run already; its checks of root_ and provider_ keep the second pass from
// detaching the root or shutting the provider down twice.
HostProject::~HostProject() {
    Close();
}

// The object has several COM bases, so each cast picks the base that matches the requested
// interface. IUnknown always comes from the IovProject base, as COM compares that pointer to tell
// whether two interfaces belong to one object. No reference is added here.
IUnknown* HostProject::HostQueryInterface(REFIID iid) noexcept {
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, __uuidof(IovProject))) {
        return static_cast<IovProject*>(this);
    }
    if (IsEqualIID(iid, __uuidof(IzrProviderSite))) {
        return static_cast<IzrProviderSite*>(this);
    }
    if (IsEqualIID(iid, __uuidof(IovServiceProvider))) {
        return static_cast<IovServiceProvider*>(this);
    }
    return nullptr;
}

// Null both for an unknown id and after Close, when there is no root to search.
HostProjectItem* HostProject::FindItemById(const GUID& id) const noexcept {
    return root_ ? FindInTree(root_.Get(), id) : nullptr;
}

// Maps a module's interface pointer back to the host item behind it. The object gives its record,
// the id in it is looked up in the tree, and the result counts only if both are the same object.
// The pointer is borrowed and stays valid only as long as the tree holds the item.
HostProjectItem* HostProject::ItemOfObject(IUnknown* object) const noexcept {
    HostComPtr<IovProjectItem> queried;
    if (FAILED(queried.QueryFrom(object))) {
        return nullptr;
    }
    HostItemRecord record;
    if (FAILED(queried->GetQXIM(record.Get()))) {
        return nullptr;
    }
    // An id alone could name an item of this project that another object only claims to be.
    HostProjectItem* found = FindItemById(record.Record().id);
    return found != nullptr && static_cast<IovProjectItem*>(found) == queried.Get() ? found : nullptr;
}

// Adding a known type again changes nothing. The list is consulted when an item gets its object,
// so a new type does not affect items that already have one.
void HostProject::AddTargetType(const GUID& type) {
    if (!IsTargetType(type)) {
        targetTypes_.push_back(type);
    }
}

bool HostProject::IsTargetType(const GUID& type) const noexcept {
    return std::any_of(targetTypes_.begin(), targetTypes_.end(),
                       [&type](const GUID& candidate) { return IsEqualGUID(candidate, type); });
}

// Connects in two steps, first the site and the provider host, then the callback. The first
// failure is returned as it is and skips what follows.
HRESULT HostProject::ConnectProvider(IzrProvider* provider) noexcept {
    if (provider == nullptr) {
        return E_POINTER;
    }
    HRESULT result = provider->Initialize(static_cast<IzrProviderSite*>(this), 0,
                                         static_cast<IzrProviderHost*>(providerHost_.Get()), 0);
    if (SUCCEEDED(result)) {
        result = provider->SetHostCallback(callback_.Get());
    }
    if (SUCCEEDED(result)) {
        // Stored only after both steps succeeded, so the rest of the class sees either a fully
        // connected provider or none.
        provider_ = provider;
    }
    return result;
}

// Attaches the object that stands for an item, chosen by the item's type. Target and module types
// take the shadowed path even without a provider; other types depend on the provider alone. A
// provider that has no object for the item is not an error: the item simply stays without one.
void HostProject::GiveItemObject(HostProjectItem& item) {
    if (IsTargetType(item.Type()) || IsEqualGUID(item.Type(), kHostModrixModuleType)) {
        GiveShadowedItemObject(item);
        return;
    }
    // I/O variables are left out even when a provider is connected, so it is not asked about them
    // here.
    if (!provider_ || IsEqualGUID(item.Type(), kHostIOVariableType)) {
        return;
    }
    HostItemRecord record;
    // There is no result to return, so a record that cannot be filled is reported as an exception,
    // which callers must be ready for.
    if (FAILED(item.FillRecord(record.Get()))) {
        throw std::bad_alloc();
    }
    HostComPtr<IUnknown> itemObject;
    const HRESULT result =
        provider_->RequestItemUI(record.Get(), static_cast<IovProjectItem*>(&item), itemObject.Receive());
    // Compared with S_OK and not tested with FAILED: a provider answering S_FALSE has succeeded
    // without giving an object. A null object with S_OK is treated the same way.
    if (result != S_OK || !itemObject || FAILED(item.SetItemObject(itemObject.Get()))) {
        return;
    }
    // As the real host, only once the object stands for the item: its binding finds its host
    // item, parent and target through the project.
    HostComPtr<IzrBindable2> bindable;
    // Binding is optional. An object without this interface stays attached as it is.
    if (SUCCEEDED(bindable.QueryFrom(itemObject.Get()))) {
        const HRESULT bound = bindable->BindToHost();
        // The binding interface is let go before the item drops the object. The local itemObject
        // still holds a reference, so the object outlives the drop and goes at the end of this
        // method at the earliest.
        bindable.Reset();
        if (FAILED(bound)) {
            item.DropItemObject(bound);
        }
    }
}

// Here the host's own object stands for the item, and the provider is asked for a second object
// behind it. The order is fixed: create, attach to the item, request the shadow, bind. Without a
// provider the work stops after attaching, and the item keeps a host object with no shadow.
void HostProject::GiveShadowedItemObject(HostProjectItem& item) {
    HostShadowedObject* shadowed = nullptr;
    HostComPtr<IUnknown> itemObject;
    if (IsTargetType(item.Type())) {
        HostComPtr<HostTargetItem> target = HostTargetItem::Create(item.Bag());
        // The smart pointer ends with this branch. The raw shadowed pointer stays usable because
        // itemObject holds its own reference to the same object.
        shadowed = target.Get();
        itemObject = static_cast<IovTargetItem*>(target.Get());
    } else {
        HostComPtr<HostModrixModuleItem> module = HostModrixModuleItem::Create();
        shadowed = module.Get();
        // The cast names the one IUnknown to store; the target branch does the same through
        // IovTargetItem.
        itemObject = static_cast<IUnknown*>(module.Get());
    }
    if (FAILED(item.SetItemObject(itemObject.Get())) || !provider_) {
        return;
    }
    shadowed->RequestShadow(*provider_.Get(), item, itemObject.Get());
    HostComPtr<IzrBindable2> bindable;
    // Binding makes sense only with a shadow, so when the provider gave none the host object is
    // kept unbound and is not dropped.
    if (shadowed->Shadow() != nullptr && SUCCEEDED(bindable.QueryFrom(itemObject.Get()))) {
        const HRESULT bound = bindable->BindToHost();
        bindable.Reset();
        if (FAILED(bound)) {
            item.DropItemObject(bound);
        }
    }
}

// Takes over a reference to an object already cut from its item, so that it is released later by
// ReleaseDetachedObjects and not in the middle of the current call.
void HostProject::KeepUntilIdle(HostComPtr<IUnknown> itemObject) noexcept {
    try {
        detachedObjects_.push_back(std::move(itemObject));
    } catch (const std::bad_alloc&) {
        // Without room to keep it, the object goes now; itemObject releases it.
    }
}

// Works in rounds. If two objects are released and the first causes a third to be kept, the third
// lands in the emptied member list and goes in the next round.
void HostProject::ReleaseDetachedObjects() noexcept {
    // Taken out first: releasing an object may remove further items.
    while (!detachedObjects_.empty()) {
        // Declared inside the loop so that the objects are released at the end of each round,
        // before the condition looks for new ones. Clearing the member directly would let
        // KeepUntilIdle append to a vector that is being destroyed.
        std::vector<HostComPtr<IUnknown>> released;
        released.swap(detachedObjects_);
    }
}

// Items go first, then observers and kept objects, then the services' links to the project, and
// the provider last. Each step relies on the earlier ones: item objects may still use the services
// and the provider while they are released, so neither can be cut off before them.
void HostProject::Close() noexcept {
    // Set before anything is released, so that it is already true for every call that comes back
    // into the project during the steps below.
    closing_ = true;
    if (root_) {
        // Detached before the release: the root's item object may call back into the project.
        root_->Detach();
        // From here on lookups find nothing, and the enumerations answer kHostItemDetached.
        root_.Reset();
    }
    // Item objects do not unadvise while their project closes; the host drops what is left.
    observers_.Clear();
    ReleaseDetachedObjects();
    // A module may still hold references to these services after the project is gone. They are
    // therefore told to forget the project and are not destroyed here.
    services_->DetachProject();
    ioVariableService_->DetachProject();
    fpgaTargetService_->DetachProject();
    modrixModuleService_->DetachProject();
    processDataItemService_->DetachProject();
    if (relatedItems_) {
        relatedItems_->DetachProject();
    }
    callback_->DetachProject();
    if (provider_) {
        // Shutdown comes before the reference is given up, while the provider is certain to be
        // alive.
        provider_->Shutdown();
        provider_.Reset();
    }
}

HRESULT STDMETHODCALLTYPE HostProject::FindItem(GUID itemId, IovProjectItem** item) noexcept {
    if (item == nullptr) {
        return E_POINTER;
    }
    *item = FindItemById(itemId);
    // The lookup has already stored null for an unknown id, so the caller's pointer is defined on
    // this path too. On success the caller gets a reference of its own to release.
    if (*item == nullptr) {
        return kHostNotFound;
    }
    (*item)->AddRef();
    return S_OK;
}

// Tells an unknown item (kHostNotFound) from a known one that has no object (E_NOINTERFACE). On
// success the pointer given is the host item itself and not its ItemObject(), which is only tested
// for presence.
HRESULT STDMETHODCALLTYPE HostProject::FindItemObject(const QXIM* record, IUnknown** object) noexcept {
    if (object == nullptr) {
        return E_POINTER;
    }
    *object = nullptr;
    if (record == nullptr) {
        return E_POINTER;
    }
    // Only the id of the record is used; whatever else it holds plays no part in the search.
    HostProjectItem* item = FindItemById(HostRecordOf(record)->id);
    if (item == nullptr) {
        return kHostNotFound;
    }
    if (item->ItemObject() == nullptr) {
        return E_NOINTERFACE;
    }
    *object = static_cast<IovProjectItem*>(item);
    (*object)->AddRef();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE HostProject::AddCreatedItem(QXIM* record) noexcept try {
    if (record == nullptr) {
        return E_POINTER;
    }
    // Only the id is remembered, without checking that such an item exists or that the id is new.
    // Growing the list may fail for lack of memory, which the catch turns into a result.
    createdItemIds_.push_back(HostRecordOf(record)->id);
    return S_OK;
} HOST_CATCH_RETURN()

HRESULT STDMETHODCALLTYPE HostProject::QueryService(REFGUID service, REFIID iid, void** out) noexcept {
    if (out == nullptr) {
        return E_POINTER;
    }
    *out = nullptr;
    // The service GUID selects the object and iid selects the interface on it, so a known service
    // can still fail when it lacks that interface. The reference handed out comes from the
    // service's own QueryInterface.
    if (IsEqualGUID(service, __uuidof(IovItemIdentityService))) {
        return identityService_->QueryInterface(iid, out);
    }
    if (IsEqualGUID(service, __uuidof(IOVariableInfoService))) {
        return ioVariableService_->QueryInterface(iid, out);
    }
    if (IsEqualGUID(service, __uuidof(IovFpgaTargetService))) {
        return fpgaTargetService_->QueryInterface(iid, out);
    }
    if (IsEqualGUID(service, __uuidof(IovModrixModuleService))) {
        return modrixModuleService_->QueryInterface(iid, out);
    }
    if (IsEqualGUID(service, __uuidof(IovProcessDataItemService))) {
        return processDataItemService_->QueryInterface(iid, out);
    }
    if (IsEqualGUID(service, __uuidof(IovModuleListService))) {
        return moduleListService_->QueryInterface(iid, out);
    }
    // Offered only once it exists. Before that the request falls through to the end and gets
    // E_NOINTERFACE, like an unknown service.
    if (IsEqualGUID(service, __uuidof(RelatedItemsService)) && relatedItems_) {
        return relatedItems_->QueryInterface(iid, out);
    }
    if (IsEqualGUID(service, __uuidof(DeploymentDiffService)) && diffService_) {
        return diffService_->QueryInterface(iid, out);
    }
    // The last known service is tested in reverse: whatever is not it is unknown, and what remains
    // is answered by services_.
    if (!IsEqualGUID(service, __uuidof(IovHostServices))) {
        return E_NOINTERFACE;
    }
    return services_->QueryInterface(iid, out);
}

HRESULT STDMETHODCALLTYPE HostProject::EnumItemsOfType(GUID type, IovEnumProjectItem** items) noexcept {
    if (items == nullptr) {
        return E_POINTER;
    }
    *items = nullptr;
    // The root does the search and fills the enumerator. After Close there is no root, and the
    // caller gets a failure with a null enumerator.
    return root_ ? root_->EnumItemsOfType(type, items) : kHostItemDetached;
}

// Slots whose meaning the host keeps to itself.
HRESULT STDMETHODCALLTYPE HostProject::Method3() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostProject::Method4() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostProject::Method5() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostProject::Method6() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostProject::Method7() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostProject::Method8() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostProject::Method9() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostProject::Method10() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostProject::Method11() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostProject::Method12() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostProject::Method13() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostProject::Method14() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostProject::EnumTopLevelItems(IovEnumProjectItem** items) noexcept {
    if (items == nullptr) {
        return E_POINTER;
    }
    *items = nullptr;
    // The top level is the root's children; the root itself is not listed.
    return root_ ? root_->EnumChildren(items) : kHostItemDetached;
}
HRESULT STDMETHODCALLTYPE HostProject::Method17() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostProject::Method18() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostProject::Method20() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostProject::Method21() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostProject::Method22() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostProject::Method23() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostProject::Method24() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostProject::Method25() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostProject::Method26() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostProject::Method27() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostProject::Method28() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostProject::Method29() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostProject::Method30() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostProject::Method31() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostProject::Method32() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostProject::Method33() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostProject::Method34() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostProject::Method35() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostProject::Method36() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostProject::Method37() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostProject::Method38() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostProject::Method39() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostProject::Method40() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostProject::Method41() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostProject::Method42() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostProject::Method43() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostProject::Method44() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostProject::Method45() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostProject::Method46() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostProject::Method47() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostProject::Method48() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostProject::Method49() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostProject::Method50() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostProject::Method51() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostProject::SiteMethod4() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostProject::SiteMethod5() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostProject::SiteMethod6() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostProject::SiteMethod7() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostProject::SiteMethod8() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostProject::SiteMethod9() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostProject::SiteMethod10() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostProject::SiteMethod11() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostProject::SiteMethod12() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostProject::SiteMethod13() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostProject::SiteMethod14() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostProject::SiteMethod15() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostProject::SiteMethod16() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostProject::SiteMethod17() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostProject::SiteMethod18() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostProject::SiteMethod19() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostProject::SiteMethod20() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostProject::SiteMethod21() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostProject::SiteMethod22() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostProject::SiteMethod23() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostProject::SiteMethod24() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostProject::SiteMethod25() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostProject::SiteMethod26() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostProject::SiteMethod27() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostProject::SiteMethod28() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostProject::SiteMethod29() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostProject::SiteMethod30() noexcept { return E_NOTIMPL; }
namespace {

// The GUID the provider gives for itself.
HRESULT ProviderGuidOf(IzrProvider& provider, GUID& id) noexcept {
    ProviderInfoRecord info{};
    const HRESULT answered = provider.GetProviderInfo(&info);
    if (SUCCEEDED(answered)) {
        id = info.providerId;
    }
    return answered;
}

} // namespace

HRESULT STDMETHODCALLTYPE HostProject::GetProviderObject(GUID provider, IUnknown** object) noexcept {
    if (object == nullptr) {
        return E_POINTER;
    }
    *object = nullptr;
    GUID id{};
    // With a single provider the search is one comparison. No provider, one that cannot give its
    // GUID and one with another GUID all answer kHostNotFound.
    if (!provider_ || FAILED(ProviderGuidOf(*provider_.Get(), id)) || !::IsEqualGUID(id, provider)) {
        return kHostNotFound;
    }
    *object = provider_.Get();
    (*object)->AddRef();
    return S_OK;
}
HRESULT STDMETHODCALLTYPE HostProject::SiteMethod32() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostProject::SiteMethod33() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostProject::SiteMethod34() noexcept { return E_NOTIMPL; }

// Lists the connected provider's GUID as an array of at most one element. Both outputs are cleared
// first, so every failure after the pointer check leaves a null array and a count of 0.
HRESULT STDMETHODCALLTYPE HostProject::GetProviderGuids(GUID** providers, ULONG* count) noexcept {
    if (providers == nullptr || count == nullptr) {
        return E_POINTER;
    }
    *providers = nullptr;
    *count = 0;
    GUID id{};
    // Having no provider to list is a valid answer, so this is S_OK with an empty array. A
    // provider that fails to give its GUID is treated as absent.
    if (!provider_ || FAILED(ProviderGuidOf(*provider_.Get(), id))) {
        return S_OK;
    }
    // The array passes to the caller, who frees it with CoTaskMemFree; memory from new would not
    // match that.
    auto* const block = static_cast<GUID*>(::CoTaskMemAlloc(sizeof(GUID)));
    if (block == nullptr) {
        return E_OUTOFMEMORY;
    }
    *block = id;
    *providers = block;
    *count = 1;
    return S_OK;
}
