// Attaching the provider to a project, loading the project into the model and checking it.

#include "provider/COVProvider.h"

#include "framework/BoundaryGuard.h"
#include "model/CTargetLogicItem.h"
#include "model/LiveLogicItems.h"
#include "provider/CProviderHelper.h"

#include <host/Project.h>

namespace qx::ecat::configurator::ov {
namespace {

using logic::CTargetLogicItem;

constexpr HRESULT kConstructionFailed = static_cast<HRESULT>(0x80054483);
constexpr HRESULT kUnknownItemType = static_cast<HRESULT>(0x80054400);
const wchar_t kLogicItemPtr[] = L"_logicItemPtr";

// A host item's property bag. The failure of the query or of the bag's read as it is.
HRESULT GetPropertyBag(IUnknown* hostItem, CqxComPtr<IovProjectPropertyBag>& bag) noexcept {
    CqxComPtr<IovProjectItem> item;
    const HRESULT queried = item.QueryFrom(hostItem);
    if (FAILED(queried)) {
        return queried;
    }
    const HRESULT result = item->GetPropertyBag(bag.Receive());
    return SUCCEEDED(result) && bag.Get() == nullptr ? E_FAIL : result;
}

// The target's logic item: the one the item already names, else a new one for its alias.
// 0x80054483 when the new one fails to initialise. Throws std::bad_alloc.
HRESULT BindTargetLogicItem(IovProjectPropertyBag& bag) {
    LONG linked = 0;
    if (bag.GetInt32(kLogicItemPtr, &linked) == S_OK &&
        logic::ResolveLogicItem<CTargetLogicItem>(linked) != nullptr) {
        return S_OK;
    }
    qx::kfe::StringBase<char> alias;
    CqxBSTR aliasText;
    if (bag.GetValue(L"alias.value", aliasText.Receive()) == S_OK) {
        alias = aliasText.ToStringBase();
    }
    auto target = std::make_unique<CTargetLogicItem>(alias);
    if (target->GetStatus() < 0) {
        return kConstructionFailed;
    }
    const HRESULT written = bag.SetInt32(kLogicItemPtr, static_cast<LONG>(reinterpret_cast<INT_PTR>(target.get())), 0);
    if (FAILED(written)) {
        return written;
    }
    // The model owns it from here; the item's link names it.
    target.release();
    return S_OK;
}

} // namespace

HRESULT STDMETHODCALLTYPE COVProvider::AttachProject(IUnknown* site) noexcept try {
    CProviderHelper& helper = CProviderHelper::Instance();
    site_ = site;
    helper_ = &helper;
    return S_OK;
} QX_CATCH_RETURN()

HRESULT STDMETHODCALLTYPE COVProvider::ProjectProviderMethod4(IUnknown* site) noexcept {
    return AttachProject(site);
}

HRESULT STDMETHODCALLTYPE COVProvider::DetachProject(IUnknown*) noexcept {
    site_.Reset();
    helper_ = nullptr;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE COVProvider::ProjectProviderMethod7() noexcept {
    return S_OK;
}

HRESULT STDMETHODCALLTYPE COVProvider::ProjectProviderMethod8() noexcept {
    return S_OK;
}

} // namespace qx::ecat::configurator::ov

namespace qx::ecat::configurator::ov {

HRESULT STDMETHODCALLTYPE COVProvider::LoadProject(IUnknown* project) noexcept try {
    if (project == nullptr) {
        return E_POINTER;
    }
    if (site_.Get() == nullptr || helper_ == nullptr) {
        return E_FAIL;
    }
    // The site stands for the project's top item; the top-level items are its children.
    CqxComPtr<IovProjectItem> top;
    CqxComPtr<IovEnumProjectItem> items;
    if (top.QueryFrom(site_.Get()) != S_OK || top->EnumChildren(items.Receive()) != S_OK || items.Get() == nullptr) {
        return S_OK;
    }
    loadedItems_.clear();
    for (;;) {
        CqxComPtr<IovProjectItem> item;
        ULONG fetched = 0;
        if (items->Next(1, item.Receive(), &fetched) != S_OK || item.Get() == nullptr) {
            break;
        }
        QXIM identity;
        if (item->GetQXIM(&identity) != S_OK || !helper_->IsTargetType(identity.type)) {
            continue;
        }
        const HRESULT loaded = LoadItemTree(&identity.type, item.Get(), nullptr);
        if (FAILED(loaded)) {
            return loaded;
        }
    }
    return S_OK;
} QX_CATCH_RETURN()

HRESULT COVProvider::LoadItemTree(const GUID* type, IUnknown* hostItem, logic::CCommonLogicItem* /*parent*/) {
    if (hostItem == nullptr || type == nullptr) {
        return E_POINTER;
    }
    CqxComPtr<IovProjectPropertyBag> bag;
    const HRESULT bagResult = GetPropertyBag(hostItem, bag);
    if (FAILED(bagResult)) {
        return bagResult;
    }
    if (!helper_->IsTargetType(*type)) {
        return kUnknownItemType;
    }
    const HRESULT bound = BindTargetLogicItem(*bag.Get());
    if (bound != S_OK) {
        return bound;
    }
    CqxComPtr<IovProjectItem> item;
    item.QueryFrom(hostItem);
    QXIM identity;
    if (SUCCEEDED(item->GetQXIM(&identity))) {
        loadedItems_.push_back(std::move(identity));
    }
    return S_OK;
}

HRESULT STDMETHODCALLTYPE COVProvider::ValidateProject(IUnknown* project, ULONG* count, BSTR** titles,
                                                       BSTR** texts) noexcept {
    if (count == nullptr || titles == nullptr || texts == nullptr) {
        return E_POINTER;
    }
    *count = 0;
    *titles = nullptr;
    *texts = nullptr;
    return LoadProject(project);
}

} // namespace qx::ecat::configurator::ov
