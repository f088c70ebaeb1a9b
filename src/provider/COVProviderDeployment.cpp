// The provider's deployment interface: the factories of the build, upload and compare
// operations, and the questions the host asks about one item.

#include "provider/COVProvider.h"

#include "deployment/DeploymentFactories.h"
#include "deployment/DeploymentPreparation.h"
#include "framework/BoundaryGuard.h"
#include "framework/CQXComObject.h"
#include "framework/CqxBSTR.h"
#include "framework/HostServicesAccess.h"
#include "framework/InterfaceArrayHolder.h"
#include "model/CDeviceLogicItem.h"
#include "provider/CProviderHelper.h"
#include "provider/LogicItemLink.h"
#include "qx/kfe/UniqueTaskArray.h"

#include <host/Project.h>

#include <algorithm>

namespace qx::ecat::configurator::ov {
namespace {

bool IsOwnType(const GUID& type) {
    const std::vector<GUID>& own = CProviderHelper::Instance().GetOwnItemTypes();
    return std::any_of(own.begin(), own.end(), [&type](const GUID& entry) { return ::IsEqualGUID(entry, type); });
}

// One factory of the class, given the provider, with its kind: count 1 and both task-allocator
// arrays, or nothing handed out. E_POINTER for a null out.
template <class Factory>
HRESULT HandOutFactory(COVProvider* provider, const GUID& kind, ULONG* count, GUID** kinds, IUnknown*** experts) {
    if (count == nullptr || kinds == nullptr || experts == nullptr) {
        return E_POINTER;
    }
    *count = 0;
    *kinds = nullptr;
    *experts = nullptr;
    CQXComObject<Factory>* made = nullptr;
    const HRESULT created = CQXComObject<Factory>::CreateInstance(&made);
    if (FAILED(created)) {
        return created;
    }
    CqxComPtr<IUnknown> factory(static_cast<IpcExpert3*>(made));
    made->SetProvider(provider);
    qx::kfe::UniqueTaskArray<GUID> kindBlock;
    InterfaceArrayHolder<IUnknown> factoryBlock;
    if (!kindBlock.TryAllocate(1) || !factoryBlock.TryAllocate(1)) {
        return E_OUTOFMEMORY;
    }
    kindBlock[0] = kind;
    factoryBlock[0] = factory.Detach();
    ULONG kindCount = 0;
    kindBlock.Detach(kinds, &kindCount);
    factoryBlock.Detach(experts, count);
    return S_OK;
}

} // namespace

HRESULT STDMETHODCALLTYPE COVProvider::CreateBuilderExperts(ULONG* count, GUID** kinds, IUnknown*** experts) noexcept try {
    return HandOutFactory<CAssemblyBuilderFactory>(this, kBuilderExpertKind, count, kinds, experts);
} QX_CATCH_RETURN()

HRESULT STDMETHODCALLTYPE COVProvider::CreateUploadExperts(ULONG* count, GUID** kinds, IUnknown*** experts) noexcept try {
    return HandOutFactory<CAssemblyUploadFactory>(this, kUploadExpertKind, count, kinds, experts);
} QX_CATCH_RETURN()

HRESULT STDMETHODCALLTYPE COVProvider::CreateDiffExperts(ULONG* count, GUID** kinds, IUnknown*** experts) noexcept try {
    return HandOutFactory<CAssemblyDiffFactory>(this, kDiffExpertKind, count, kinds, experts);
} QX_CATCH_RETURN()

HRESULT STDMETHODCALLTYPE COVProvider::GetDeployChecksum(const QXIM* item, BSTR* checksum) noexcept try {
    if (item == nullptr || checksum == nullptr) {
        return E_POINTER;
    }
    if (!IsOwnType(item->type)) {
        return S_OK;
    }
    CqxComPtr<IUnknown> found;
    const HRESULT lookedUp = HostServicesFindItem(GetHostSite(), &item->id, found.Receive());
    if (FAILED(lookedUp)) {
        return lookedUp;
    }
    CqxComPtr<IovProjectItem> projectItem;
    CqxComPtr<IovProjectPropertyBag> bag;
    if (!found || projectItem.QueryFrom(found.Get()) != S_OK) {
        return E_FAIL;
    }
    SyncChassisModules();
    ProcessBrevModuleItems(projectItem.Get(), GetHostSite());
    if (const HRESULT reached = projectItem->GetPropertyBag(bag.Receive()); reached != S_OK) {
        return reached;
    }
    auto* const device = LinkedLogicItem<logic::CDeviceLogicItem>(*bag.Get());
    // An item whose link names no live logic item has no configuration to compare.
    if (device == nullptr) {
        return static_cast<HRESULT>(0x80054402);
    }
    // The checksum a deployment writes is that of the item with its I/O names taken from the
    // project; compared without them, every item with process data would differ from its own
    // fresh deployment.
    SyncItemIONames(GetHostSite(), projectItem.Get(), item->type);
    CqxBSTR text(device->GetChecksumText());
    ::SysFreeString(*checksum);
    *checksum = text.Detach();
    return S_OK;
} QX_CATCH_RETURN()

HRESULT STDMETHODCALLTYPE COVProvider::RefreshBeforeDeploy() noexcept {
    return SyncChassisModules();
}

} // namespace qx::ecat::configurator::ov
