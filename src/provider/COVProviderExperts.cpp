// The experts and dependencies the provider hands the host's copy and deployment frameworks.

#include "provider/COVProvider.h"

#include "framework/BoundaryGuard.h"
#include "framework/CQXComObject.h"
#include "framework/InterfaceArrayHolder.h"
#include "framework/HostServicesAccess.h"
#include "provider/CProjectDependencyItem.h"
#include "provider/CProviderHelper.h"
#include "provider/ItemTypes.h"

#include <host/Project.h>

#include <algorithm>

namespace qx::ecat::configurator::ov {
namespace {

// An expert list with nothing in it: count 0 and both arrays null. E_POINTER for a null out.
HRESULT NoExperts(ULONG* count, GUID** ids, IUnknown*** experts) noexcept {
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

} // namespace

// Copying from a live controller comes with the copy expert; until then no item offers it.
HRESULT STDMETHODCALLTYPE COVProvider::CreateDiscoveryExperts(IUnknown*, ULONG* count, GUID** providerIds,
                                                              IUnknown*** experts) noexcept {
    return NoExperts(count, providerIds, experts);
}

HRESULT STDMETHODCALLTYPE COVProvider::CreateDeploymentExperts(ULONG* count, GUID** providerIds,
                                                               IUnknown*** experts) noexcept {
    return NoExperts(count, providerIds, experts);
}

HRESULT STDMETHODCALLTYPE COVProvider::GetDependencies(const QXIM* item, ULONG* count,
                                                       IUnknown*** dependencies) noexcept try {
    if (item == nullptr || count == nullptr || dependencies == nullptr) {
        return E_POINTER;
    }
    *count = 0;
    *dependencies = nullptr;
    if (!IsOwnItemType(CProviderHelper::Instance().GetOwnItemTypes(), item->type) ||
        IsECATMasterType(&item->type)) {
        return S_OK;
    }
    CqxComPtr<IUnknown> found;
    CqxComPtr<IovProjectItem> hostItem;
    CqxComPtr<IovProjectItem> parent;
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
    CqxComPtr<IovDependencyItem> dependency(created);
    created->Init(parent.Get(), 0);
    InterfaceArrayHolder<IUnknown> block;
    if (!block.TryAllocate(1)) {
        return E_OUTOFMEMORY;
    }
    block[0] = dependency.Detach();
    block.Detach(dependencies, count);
    return S_OK;
} QX_CATCH_RETURN()

HRESULT STDMETHODCALLTYPE COVProvider::IsDeployableType(GUID type, ULONG* deployable) noexcept try {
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
    return item == nullptr || IsECATMasterType(&item->type) ? 1 : 0;
}

ULONG STDMETHODCALLTYPE COVProvider::IsNullArgument(const void* argument) noexcept {
    return argument == nullptr ? 1 : 0;
}

} // namespace qx::ecat::configurator::ov
