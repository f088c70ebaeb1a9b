// Loading a project into the configuration model: every real-time target item and, below it,
// the EtherCAT items get their logic items, linked through "_logicItemPtr"; afterwards every
// loaded item refreshes its host item. The slaves' part is in COVProviderLoadSlave.cpp.

#include "provider/COVProvider.h"

#include "framework/BoundaryGuard.h"
#include "model/CMasterLogicItem.h"
#include "model/CTargetLogicItem.h"
#include "model/LogicResult.h"
#include "provider/CMasterItem.h"
#include "provider/CProviderHelper.h"
#include "provider/IqxECATOVProviderAction.h"
#include "provider/ItemTypes.h"
#include "provider/LogicItemLink.h"
#include "provider/PropertyHelpers.h"

#include <host/Project.h>

#include <memory>

namespace qx::ecat::configurator::ov {
namespace {

using logic::CCommonLogicItem;
using logic::CMasterLogicItem;
using logic::CTargetLogicItem;

constexpr HRESULT kConstructionFailed = logic::LogicCreationFailed;
constexpr HRESULT kUnknownItemType = static_cast<HRESULT>(0x80054400);

bool IsSlaveType(const GUID& type) noexcept {
    return IsECATEnetSlaveType(&type) || IsECATEbusSlaveType(&type) || IsECATBrevSlaveType(&type);
}

bool IsMasterChild(const GUID& type) noexcept {
    return IsECATEnetSlaveType(&type) || IsECATBrevSlaveType(&type);
}

bool IsMasterTypeOf(const GUID& type) noexcept {
    return IsECATMasterType(&type);
}

struct LoadedItem {
    CqxComPtr<IovProjectItem> item;
    CqxComPtr<IovProjectPropertyBag> bag;
    QXIM identity;
};

// The item's project-item interface, bag and identity. The first failure as it is.
HRESULT Open(IUnknown* hostItem, LoadedItem& loaded) noexcept {
    HRESULT result = loaded.item.QueryFrom(hostItem);
    if (FAILED(result)) {
        return result;
    }
    result = GetItemPropertyBag(hostItem, loaded.bag.Receive());
    if (FAILED(result)) {
        return result;
    }
    return loaded.item->GetQXIM(&loaded.identity);
}

} // namespace

HRESULT STDMETHODCALLTYPE COVProvider::LoadProject(IUnknown* project) noexcept try {
    if (project == nullptr) {
        return E_POINTER;
    }
    CqxComPtr<IovProject> site;
    if (helper_ == nullptr || site.QueryFrom(site_.Get()) != S_OK) {
        return E_FAIL;
    }
    CqxComPtr<IovEnumProjectItem> items;
    if (site->EnumTopLevelItems(items.Receive()) != S_OK || !items) {
        return S_OK;
    }
    loadedItems_.clear();
    for (;;) {
        CqxComPtr<IovProjectItem> item;
        ULONG fetched = 0;
        if (items->Next(1, item.Receive(), &fetched) != S_OK || !item) {
            break;
        }
        QXIM identity;
        const HRESULT identified = item->GetQXIM(&identity);
        if (FAILED(identified)) {
            // Passed over, a target would silently lose its whole bus for the session.
            return identified;
        }
        if (identified != S_OK || !helper_->IsTargetType(identity.type)) {
            continue;
        }
        const HRESULT loaded = LoadItemTree(&identity.type, item.Get(), nullptr);
        if (FAILED(loaded)) {
            return loaded;
        }
    }
    RefreshLoadedItems(*site.Get());
    return S_OK;
} QX_CATCH_RETURN()

HRESULT COVProvider::LoadItemTree(const GUID* type, IUnknown* hostItem, CCommonLogicItem* parent) {
    if (hostItem == nullptr || type == nullptr) {
        return E_POINTER;
    }
    LoadedItem loaded;
    HRESULT result = Open(hostItem, loaded);
    if (FAILED(result)) {
        return result;
    }
    if (helper_->IsTargetType(*type)) {
        result = LoadTargetItem(loaded.item.Get(), *loaded.bag.Get());
    } else if (IsECATMasterType(type)) {
        result = LoadMasterItem(loaded.item.Get(), *loaded.bag.Get(), loaded.identity, parent);
    } else if (IsSlaveType(*type)) {
        result = LoadSlaveItem(loaded.item.Get(), *loaded.bag.Get(), loaded.identity, *type, parent);
    } else if (IsECATModuleType(type) || IsBrevModulePeekType(type)) {
        result = LoadModuleItem(loaded.item.Get(), *loaded.bag.Get(), loaded.identity, parent);
    } else {
        return kUnknownItemType;
    }
    if (result == S_FALSE) {
        // Its children could not be had: the item is not counted as loaded, the load goes on.
        return S_OK;
    }
    if (result != S_OK) {
        return result;
    }
    loadedItems_.push_back(std::move(loaded.identity));
    return S_OK;
}

HRESULT COVProvider::LoadChildrenOfType(IovProjectItem* item, ChildTypeTest isChild, const GUID& loadAs,
                                        CCommonLogicItem* parent) {
    CqxComPtr<IovEnumProjectItem> children;
    if (item->EnumChildren(children.Receive()) != S_OK || !children) {
        // The item's subtree is not known: the item itself is not counted as loaded.
        return S_FALSE;
    }
    for (;;) {
        CqxComPtr<IovProjectItem> child;
        ULONG fetched = 0;
        if (children->Next(1, child.Receive(), &fetched) != S_OK || !child) {
            return S_OK;
        }
        QXIM identity;
        const HRESULT identified = child->GetQXIM(&identity);
        if (FAILED(identified)) {
            // A child whose identity cannot be read may be one of the item's own: the load of
            // the item is not whole.
            return identified;
        }
        if (identified != S_OK || !isChild(identity.type)) {
            continue;
        }
        const HRESULT loaded = LoadItemTree(&loadAs, child.Get(), parent);
        if (loaded != S_OK) {
            return loaded;
        }
    }
}

HRESULT COVProvider::LoadTargetItem(IovProjectItem* item, IovProjectPropertyBag& bag) {
    CTargetLogicItem* target = LinkedLogicItem<CTargetLogicItem>(bag);
    if (target == nullptr) {
        qx::kfe::StringBase<char> alias;
        GetPropertyString8(&bag, L"alias.value", alias);
        auto made = std::make_unique<CTargetLogicItem>(alias);
        if (made->GetStatus() < 0) {
            return kConstructionFailed;
        }
        const HRESULT linked = LinkLogicItem(bag, made.get());
        if (FAILED(linked)) {
            return linked;
        }
        // From here the item's link owns the target: the item object that stands for the
        // target deletes it when the host unbinds the item.
        target = made.release();
    }
    return LoadChildrenOfType(item, IsMasterTypeOf, kMasterType, target);
}

HRESULT COVProvider::LoadMasterItem(IovProjectItem* item, IovProjectPropertyBag& bag, const QXIM& identity,
                                    CCommonLogicItem* parent) {
    // A second load (the project check after the load) keeps the master the item still names,
    // so that adapters and positions are not taken twice.
    CMasterLogicItem* master = LinkedLogicItem<CMasterLogicItem>(bag);
    if (master == nullptr) {
        ULONG adapterIndex = 0;
        bag.GetUInt32(L"ECAT.Adapter.Index", &adapterIndex);
        qx::kfe::StringBase<wchar_t> name;
        GetPropertyString(&bag, L"ECAT.Name", name);
        auto made = std::make_unique<CMasterLogicItem>(adapterIndex, dynamic_cast<CTargetLogicItem*>(parent), name);
        if (made->GetStatus() < 0) {
            // It may stand among the target's children already: out of the model, not only freed.
            logic::DeleteFromModel(made.release());
            return kConstructionFailed;
        }
        const HRESULT linked = LinkLogicItem(bag, made.get());
        master = made.release();
        if (FAILED(linked)) {
            // Nothing may keep a master that no item names.
            logic::DeleteFromModel(master);
            return linked;
        }
    }
    CMasterItem::LoadLogicFromProperties(item, master);
    master->SetHostItemId(identity.id);
    // A chassis is loaded as an Ethernet slave: both head a segment of their own.
    return LoadChildrenOfType(item, IsMasterChild, kEnetSlaveType, master);
}

void COVProvider::RefreshLoadedItems(IovProject& site) noexcept {
    for (const QXIM& identity : loadedItems_) {
        CqxComPtr<IUnknown> object;
        CqxComPtr<IqxECATOVProviderAction> action;
        if (site.FindItemObject(&identity, object.Receive()) == S_OK && action.QueryFrom(object.Get()) == S_OK) {
            action->Refresh();
        }
    }
}

} // namespace qx::ecat::configurator::ov
