#pragma once

#include "framework/CqxComPtr.h"
#include "host/EIOGResourceTree.h"
#include "host/ResourceTreeOwner.h"

class CzrProvider;

namespace ovhw {

// The resource-tree side of a project item that owns a tree: it answers the node, resource-tree
// and owner interfaces for the item, making each adapter on its first request and keeping it
// until the owner ends. A derived owner supplies the root's adapter.
class ResTreeOwnerBase {
public:
    virtual ~ResTreeOwnerBase();

    // The item's answer for iid: a node interface from the root adapter, a resource-tree interface
    // from the tree object (both made together on first need), IovhwResourceTreeOwner from the
    // owner adapter (made for the item object of hostItem, or for the provider without one).
    // E_NOINTERFACE for any other iid; a failure to make an object is answered.
    HRESULT getInterface(REFIID iid, CzrProvider* provider, IovProjectItem* hostItem, void** out) noexcept;

protected:
    ResTreeOwnerBase() noexcept;

    virtual HRESULT createRootAdapter(IovhwResourceTreeNode4** out) = 0;

private:
    HRESULT makeTree(CzrProvider* provider, IovProjectItem* hostItem) noexcept;
    HRESULT makeOwnerAdapter(CzrProvider* provider, IovProjectItem* hostItem) noexcept;

    CqxComPtr<IovhwResourceTreeNode4> rootAdapter_;
    CqxComPtr<IovEIOGResourceTree2> resourceTree_;
    CqxComPtr<IovhwResourceTreeOwner> ownerAdapter_;
};

} // namespace ovhw
