// The chassis' hardware resource tree: its root from the resource description, completed by the
// chassis' child items, and the tree's interfaces in the item's interface map.

#include "provider/CBREVSlaveItem.h"

#include "framework/BoundaryGuard.h"
#include "provider/CProviderHelper.h"
#include "qx/kfe/osdep/Path.h"
#include "source/c/ovhw/ResTreeNode.h"

#include <host/ResourceTreeOwner.h>

#include <memory>

namespace qx::ecat::configurator::ov {

HRESULT CBREVSlaveItem::createRoot(ovhw::ResTreeNode** root) {
    if (root == nullptr) {
        return E_POINTER;
    }
    *root = nullptr;
    auto made = std::make_unique<ovhw::ResTreeNode>(ovhw::Text(), ovhw::Text(kRootType), false);
    const ovhw::AnsiText path(qx::kfe::osdep::CombinePath(GetProviderHelper()->GetComponentDir(), kResourceFile));
    // A missing or malformed description leaves the root empty or partly filled; the node keeps
    // the parse errors, and the host sees a tree all the same.
    made->loadFromFile(path, false, nullptr);
    *root = made.release();
    return S_OK;
}

HRESULT CBREVSlaveItem::onRootCreated(ovhw::ResTreeNode* root) {
    if (root == nullptr) {
        return E_POINTER;
    }
    // Asked through the item's own query, which the object that aggregates it answers first.
    CqxComPtr<IovProjectItemChildItems> childItems;
    if (FAILED(childItems.QueryFrom(static_cast<IovProjectItemObserver*>(this)))) {
        return S_OK;
    }
    CqxComPtr<IovEnumProjectItem> children;
    if (FAILED(childItems->EnumChildItems(children.Receive())) || !children) {
        return S_OK;
    }
    for (;;) {
        CqxComPtr<IovProjectItem> child;
        if (children->Next(1, child.Receive(), nullptr) != S_OK) {
            break;
        }
        CqxComPtr<IovResourceTreeChild> contributor;
        if (SUCCEEDED(contributor.QueryFrom(child.Get()))) {
            contributor->AddResources();
        }
    }
    return S_OK;
}

HRESULT CBREVSlaveItem::GetResourceTreeInterface(void* object, REFIID iid, void** out, DWORD_PTR) noexcept {
    if (out == nullptr) {
        return E_POINTER;
    }
    *out = nullptr;
    auto* const item = static_cast<CBREVSlaveItem*>(object);
    const HRESULT found = item->getInterface(iid, item->GetOwner(), item->GetHostProjectItem(), out);
    return FAILED(found) ? E_NOINTERFACE : S_OK;
}

} // namespace qx::ecat::configurator::ov
