// The experts and dependencies the provider hands the host's copy and deployment frameworks.

#include "provider/COVProvider.h"

#include "discovery/CCopyExpert.h"
#include "framework/BoundaryGuard.h"
#include "framework/CQXComObject.h"
#include "framework/InterfaceArrayHolder.h"
#include "framework/HostServicesAccess.h"
#include "provider/CProjectDependencyItem.h"
#include "provider/CProviderHelper.h"
#include "provider/ItemTypes.h"
#include "provider/LogicItemLink.h"
#include "model/CSlaveLogicItem.h"

#include <host/Project.h>

#include <algorithm>

namespace qx::ecat::configurator::ov {
namespace {

// An expert list with nothing in it: count 0 and both arrays null. E_POINTER for a null out.
HRESULT NoExperts(ULONG* count, GUID** ids, IUnknown*** experts) noexcept {
    // All three pointers are tested before the first write, so E_POINTER leaves the caller's
    // variables untouched. After S_OK a caller can return at any point and still hand back a valid
    // empty list.
    if (count == nullptr || ids == nullptr || experts == nullptr) {
        return E_POINTER;
    }
    *count = 0;
    *ids = nullptr;
    *experts = nullptr;
    return S_OK;
}

bool IsOwnItemType(const std::vector<GUID>& own, const GUID& type) noexcept {
    return std::any_of(own.begin(), own.end(), [&type](const GUID& entry) { return ::IsEqualGUID(entry, type); });
}

// Whether discovery runs under the item: a real-time target, a master, a chassis, or an Ethernet
// or E-bus slave whose logic item is modular. A slave's bag or link that cannot be read is
// returned.
HRESULT OffersDiscovery(const CProviderHelper& helper, IovProjectItem& item, const GUID& type, bool& offered) {
    // The types decided here need no look at the item itself. Only Ethernet and E-bus slaves go on
    // to the property bag; any other type leaves with offered false and S_OK.
    offered = helper.IsTargetType(type) || IsECATMasterType(&type) || IsECATBrevSlaveType(&type);
    if (offered || (!IsECATEnetSlaveType(&type) && !IsECATEbusSlaveType(&type))) {
        return S_OK;
    }
    CqxComPtr<IovProjectPropertyBag> bag;
    HRESULT result = item.GetPropertyBag(bag.Receive());
    if (FAILED(result) || !bag) {
        // A success code without a bag becomes E_UNEXPECTED, so the caller does not take it for a
        // readable item.
        return FAILED(result) ? result : E_UNEXPECTED;
    }
    LONG linked = 0;
    result = bag->GetInt32(kLogicItemPtrKey, &linked);
    if (FAILED(result)) {
        return result;
    }
    // A link that can be read but resolves to no live slave means no discovery, not a failure.
    const auto* const slave = logic::ResolveLogicItem<logic::CSlaveLogicItem>(linked);
    offered = slave != nullptr && slave->IsModularDevice();
    return S_OK;
}

// One copy expert bound to item (none for null, the deployment-expert factory's) in new arrays
// of one entry each. E_OUTOFMEMORY or the expert's failure with nothing handed out.
HRESULT HandOutExpert(COVProvider& provider, IovProjectItem* item, ULONG* count, GUID** providerIds,
                      IUnknown*** experts) {
    CQXComObject<CCopyExpert>* created = nullptr;
    const HRESULT made = CQXComObject<CCopyExpert>::CreateInstance(&created);
    if (made != S_OK) {
        return made;
    }
    // From here the smart pointer holds the expert, so the early returns below release it without
    // further code.
    CqxComPtr<IpcExpert3> expert(created);
    const HRESULT initialised = created->Init(&provider, item);
    if (FAILED(initialised)) {
        return initialised;
    }
    // This array is plain task memory, handed to the caller at the end, so each failure path below
    // has to free it by hand. The holder for the interface array cleans up after itself.
    auto* const ids = static_cast<GUID*>(::CoTaskMemAlloc(sizeof(GUID)));
    InterfaceArrayHolder<IUnknown> block;
    // Either allocation may be the one that failed; CoTaskMemFree accepts null, so one exit serves
    // both.
    if (ids == nullptr || !block.TryAllocate(1)) {
        ::CoTaskMemFree(ids);
        return E_OUTOFMEMORY;
    }
    ids[0] = provider.GetProviderGuid();
    CqxComPtr<IUnknown> unknown;
    const HRESULT queried = unknown.QueryFrom(expert.Get());
    if (FAILED(queried)) {
        ::CoTaskMemFree(ids);
        return queried;
    }
    // The reference moves into the block and then, with the array, to the caller, along with the
    // count of 1. The outs are written only after the last step that can fail, so the caller gets
    // both arrays or neither.
    block[0] = unknown.Detach();
    block.Detach(experts, count);
    *providerIds = ids;
    return S_OK;
}

} // namespace

// Clears the outs first, so that each later exit without an expert already leaves an empty list. A
// null item, an object that is no project item and a type without discovery all end that way, with
// a success code.
HRESULT STDMETHODCALLTYPE COVProvider::CreateDiscoveryExperts(IUnknown* item, ULONG* count, GUID** providerIds,
                                                              IUnknown*** experts) noexcept try {
    const HRESULT cleared = NoExperts(count, providerIds, experts);
    if (FAILED(cleared) || item == nullptr) {
        return cleared;
    }
    CqxComPtr<IovProjectItem> parent;
    if (FAILED(parent.QueryFrom(item))) {
        return S_OK;
    }
    // The item's record and a slave's link are the host's to answer: a failure to read them is
    // returned, not taken for an item without discovery.
    QXIM identity;
    const HRESULT identified = parent->GetQXIM(&identity);
    if (FAILED(identified)) {
        return identified;
    }
    bool offered = false;
    const HRESULT examined = OffersDiscovery(CProviderHelper::Instance(), *parent.Get(), identity.type, offered);
    if (FAILED(examined) || !offered) {
        // Two cases share this exit: a failed examination returns its own code, while an item
        // without discovery returns the success code that GetQXIM gave.
        return FAILED(examined) ? examined : identified;
    }
    return HandOutExpert(*this, parent.Get(), count, providerIds, experts);
}
// Closes the function-level try. The method is noexcept, so an exception that got past this point
// would end the process.
QX_CATCH_RETURN()

HRESULT STDMETHODCALLTYPE COVProvider::CreateDeploymentExperts(ULONG* count, GUID** providerIds,
                                                               IUnknown*** experts) noexcept try {
    const HRESULT cleared = NoExperts(count, providerIds, experts);
    if (FAILED(cleared)) {
        return cleared;
    }
    // The null item makes this the same kind of expert as for discovery, but bound to no project
    // item.
    return HandOutExpert(*this, nullptr, count, providerIds, experts);
}
QX_CATCH_RETURN()

HRESULT STDMETHODCALLTYPE COVProvider::GetDependencies(const QXIM* item, ULONG* count,
                                                       IUnknown*** dependencies) noexcept try {
    if (item == nullptr || count == nullptr || dependencies == nullptr) {
        return E_POINTER;
    }
    *count = 0;
    *dependencies = nullptr;
    // Foreign types and masters report no dependencies; every other own type reports at most one,
    // its direct parent.
    if (!IsOwnItemType(CProviderHelper::Instance().GetOwnItemTypes(), item->type) ||
        IsECATMasterType(&item->type)) {
        return S_OK;
    }
    CqxComPtr<IUnknown> found;
    CqxComPtr<IovProjectItem> hostItem;
    CqxComPtr<IovProjectItem> parent;
    // The order matters: each step uses what the one before it filled in. A miss at any step is
    // answered as "no dependencies" with S_OK, unlike discovery, where a failure to read the
    // item's record is returned.
    if (HostServicesFindItem(GetHostSite(), &item->id, found.Receive()) != S_OK ||
        hostItem.QueryFrom(found.Get()) != S_OK || hostItem->GetParent(parent.Receive()) != S_OK ||
        parent.Get() == nullptr) {
        return S_OK;
    }
    CQXComObject<CProjectDependencyItem>* created = nullptr;
    const HRESULT made = CQXComObject<CProjectDependencyItem>::CreateInstance(&created);
    if (made != S_OK) {
        return made;
    }
    // Taking hold of the object before the array is allocated means that running out of memory
    // releases it.
    CqxComPtr<IovDependencyItem> dependency(created);
    created->Init(parent.Get(), 0);
    InterfaceArrayHolder<IUnknown> block;
    if (!block.TryAllocate(1)) {
        return E_OUTOFMEMORY;
    }
    block[0] = dependency.Detach();
    // The count changes from 0 to 1 only here, together with the array, so the failures above
    // leave the caller with an empty list.
    block.Detach(dependencies, count);
    return S_OK;
} QX_CATCH_RETURN()

HRESULT STDMETHODCALLTYPE COVProvider::IsDeployableType(GUID type, ULONG* deployable) noexcept try {
    // The answer travels only through the out value, 1 or 0; a type that is not the provider's own
    // is still S_OK.
    if (deployable == nullptr) {
        return E_POINTER;
    }
    *deployable = IsOwnItemType(CProviderHelper::Instance().GetOwnItemTypes(), type) ? 1 : 0;
    return S_OK;
} QX_CATCH_RETURN()

HRESULT STDMETHODCALLTYPE COVProvider::AssemblyDeploymentMethod9() noexcept {
    return S_OK;
}

ULONG STDMETHODCALLTYPE COVProvider::IsMasterDeployType(const QXIM* item) noexcept {
    // The whole "or" expression is the condition, so a null item gives 1 just as a master does.
    // The null test has to come first, because the second half reads item->type.
    return item == nullptr || IsECATMasterType(&item->type) ? 1 : 0;
}

ULONG STDMETHODCALLTYPE COVProvider::IsNullArgument(const void* argument) noexcept {
    return argument == nullptr ? 1 : 0;
}

} // namespace qx::ecat::configurator::ov
