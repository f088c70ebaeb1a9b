/*
 * Answers interface requests for a project item from three cached objects: the root adapter, the
 * tree object built on it, and the owner adapter. getInterface makes what is missing and then
 * passes the query on to the cached object. The provider and host item matter only while something
 * still has to be made; later requests use the cached objects whatever is passed.
 */
#include "source/c/ovhw/ResTreeOwnerBase.h"

#include "framework/BoundaryGuard.h"
#include "framework/CzrProvider.h"
#include "source/c/ovhw/GResTree.h"
#include "source/c/ovhw/ItemObjectForProjectItem.h"
#include "source/c/ovhw/ResTreeOwnerAdapter.h"

namespace ovhw {

namespace {

bool IsNodeInterface(REFIID iid) noexcept {
    return IsEqualIID(iid, __uuidof(IovhwResourceTreeNode)) || IsEqualIID(iid, __uuidof(IovhwResourceTreeNode2)) ||
           IsEqualIID(iid, __uuidof(IovhwResourceTreeNode3)) || IsEqualIID(iid, __uuidof(IovhwResourceTreeNode4)) ||
           IsEqualIID(iid, __uuidof(IovhwResourceTreeNode5));
}

bool IsResourceTreeInterface(REFIID iid) noexcept {
    return IsEqualIID(iid, __uuidof(IovEIOGResourceTree)) || IsEqualIID(iid, __uuidof(IovEIOGResourceTree2));
}

} // namespace

ResTreeOwnerBase::ResTreeOwnerBase() noexcept = default;

ResTreeOwnerBase::~ResTreeOwnerBase() {
    // Released in the reverse order of making: the tree object was created from the root adapter,
    // so it is let go first.
    resourceTree_.Reset();
    rootAdapter_.Reset();
    ownerAdapter_.Reset();
}

HRESULT ResTreeOwnerBase::getInterface(REFIID iid, CzrProvider* provider, IovProjectItem* hostItem,
                                       void** out) noexcept {
    if (out == nullptr) {
        return E_POINTER;
    }
    *out = nullptr;
    // A request for either kind of interface needs both objects, so asking for a node also makes
    // the tree object.
    if (IsNodeInterface(iid) || IsResourceTreeInterface(iid)) {
        // The tree object is made whenever it is missing, also when the root adapter exists.
        if (!rootAdapter_ || !resourceTree_) {
            const HRESULT made = makeTree(provider, hostItem);
            if (FAILED(made)) {
                return made;
            }
        }
        return IsNodeInterface(iid) ? rootAdapter_->QueryInterface(iid, out) : resourceTree_->QueryInterface(iid, out);
    }
    // This branch does not call makeTree, so an owner can be handed out before the tree has been
    // made.
    if (IsEqualIID(iid, __uuidof(IovhwResourceTreeOwner))) {
        if (!ownerAdapter_) {
            const HRESULT made = makeOwnerAdapter(provider, hostItem);
            if (FAILED(made)) {
                return made;
            }
        }
        return ownerAdapter_->QueryInterface(iid, out);
    }
    return E_NOINTERFACE;
}

// The try block covers the whole body, because an exception from createRootAdapter must become a
// result code before it reaches the noexcept boundary.
HRESULT ResTreeOwnerBase::makeTree(CzrProvider* provider, IovProjectItem* hostItem) noexcept try {
    // A root adapter left by an earlier call is used again. If only CreateGResTree failed then,
    // the next request repeats just that step.
    if (!rootAdapter_) {
        const HRESULT made = createRootAdapter(rootAdapter_.Receive());
        if (FAILED(made)) {
            rootAdapter_.Reset();
            return made;
        }
        if (!rootAdapter_) {
            return E_FAIL;
        }
    }
    return CreateGResTree(provider, hostItem, rootAdapter_.Get(), resourceTree_.Receive());
} QX_CATCH_RETURN()

HRESULT ResTreeOwnerBase::makeOwnerAdapter(CzrProvider* provider, IovProjectItem* hostItem) noexcept {
    CqxComPtr<IUnknown> itemObject;
    HRESULT result = S_OK;
    // The host item takes precedence, and the provider is asked only without one. With neither,
    // the result is E_POINTER and ownerAdapter_ stays empty, so a later request tries again.
    if (hostItem != nullptr) {
        result = ItemObjectForProjectItem(hostItem, itemObject.Receive());
    } else if (provider != nullptr) {
        result = itemObject.QueryFrom(static_cast<IzrProvider*>(provider), IID_IUnknown);
    } else {
        result = E_POINTER;
    }
    if (FAILED(result)) {
        return result;
    }
    return CreateOwnerAdapter(itemObject.Get(), ownerAdapter_.Receive());
}

} // namespace ovhw
