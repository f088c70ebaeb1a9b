/*
 * Registers and removes change observers at the adapter's node, and passes update batching on to
 * that node. A registration is a heap object held by pointer in two places, the shared observer
 * set and the node, under a key of node, observer and cookie. Advise enters it in both, and
 * Unadvise takes it out of both before it is deleted.
 */
#include "framework/BoundaryGuard.h"
#include "source/c/ovhw/ResTreeNode.h"
#include "source/c/ovhw/ResTreeNodeAdapter.h"
#include "source/c/ovhw/ResTreeNodeObserverAdapter.h"
#include "source/c/ovhw/ResTreeObserverSet.h"

#include <memory>
#include <vector>

namespace ovhw {

namespace {

// Works as a wildcard in both directions in the sweep of Unadvise: passed in, it matches every
// cookie, and a registration made under it matches whatever cookie is passed.
constexpr std::uint32_t kAnyCookie = 0xFFFFFFFF;

// Takes the registration out of the set and off its node, then deletes it.
void RemoveRegistration(ResTreeObserverSet& observers, const ResTreeObserverSet::Key& key,
                        ResTreeNodeObserverAdapter* registration) {
    // The key is still read after this erase, so it must not refer to storage inside the set.
    // Callers pass a local key or a copied one.
    observers.erase(registration);
    key.node->removeObserver(registration, key.cookie, false);
    delete registration;
}

} // namespace

HRESULT STDMETHODCALLTYPE ResTreeNodeAdapter::Advise(IovhwResourceTreeNodeObserver* observer, ULONG mask,
                                                     ULONG cookie) noexcept try {
    if (observer == nullptr) {
        return E_POINTER;
    }
    ResTreeNode* node = liveNode();
    if (node == nullptr) {
        return E_FAIL;
    }
    const ResTreeObserverSet::Key key{node, observer, cookie};
    // A second Advise with the same node, observer and cookie succeeds without effect: the mask of
    // the first call stays, even if the new one differs.
    if (observers_->find(key) != nullptr) {
        return S_OK;
    }
    auto registration = std::make_unique<ResTreeNodeObserverAdapter>(this, observer, cookie);
    observers_->insert(key, registration.get());
    try {
        node->addObserver(registration.get(), mask, cookie);
    } catch (...) {
        // The node may have taken the entry before a later step of its own ran out of memory; no
        // entry may outlive the registration it points to.
        observers_->erase(registration.get());
        node->removeObserver(registration.get(), cookie, false);
        throw;
    }
    // Ownership is given up only now that both the set and the node hold the pointer.
    registration.release();
    return S_OK;
} QX_CATCH_RETURN()

HRESULT STDMETHODCALLTYPE ResTreeNodeAdapter::Unadvise(IovhwResourceTreeNodeObserver* observer, ULONG cookie,
                                                       BOOL recursive) noexcept try {
    ResTreeNode* node = liveNode();
    if (node == nullptr) {
        return E_FAIL;
    }
    // One exact key can be looked up directly. Finding nothing is still S_OK.
    if (cookie != kAnyCookie && recursive == FALSE) {
        const ResTreeObserverSet::Key key{node, observer, cookie};
        if (ResTreeNodeObserverAdapter* registration = observers_->find(key)) {
            RemoveRegistration(*observers_, key, registration);
        }
        return S_OK;
    }
    // Matches are copied out first, because removing a registration changes the set that the loop
    // is reading.
    std::vector<std::pair<ResTreeObserverSet::Key, ResTreeNodeObserverAdapter*>> matching;
    for (const auto& [key, registration] : observers_->registrations()) {
        const bool nodeMatches = key.node == node || (recursive != FALSE && key.node->isSameOrBelow(node));
        const bool cookieMatches = cookie == kAnyCookie || key.cookie == kAnyCookie || key.cookie == cookie;
        if (key.observer == observer && nodeMatches && cookieMatches) {
            matching.emplace_back(key, registration);
        }
    }
    for (const auto& [key, registration] : matching) {
        RemoveRegistration(*observers_, key, registration);
    }
    return S_OK;
} QX_CATCH_RETURN()

HRESULT STDMETHODCALLTYPE ResTreeNodeAdapter::BeginUpdate(ULONG* savedBits) noexcept {
    if (savedBits == nullptr) {
        return E_POINTER;
    }
    *savedBits = 0;
    ResTreeNode* node = liveNode();
    if (node == nullptr) {
        return E_FAIL;
    }
    *savedBits = node->beginUpdate();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE ResTreeNodeAdapter::EndUpdate(ULONG bits, BOOL replace) noexcept try {
    ResTreeNode* node = liveNode();
    if (node == nullptr) {
        return E_FAIL;
    }
    node->endUpdate(bits, replace != FALSE);
    return S_OK;
} QX_CATCH_RETURN()

HRESULT STDMETHODCALLTYPE ResTreeNodeAdapter::HasPendingChanges() noexcept {
    ResTreeNode* node = liveNode();
    if (node == nullptr) {
        return E_FAIL;
    }
    // S_FALSE is a success code too, so callers must compare with S_OK and not use SUCCEEDED.
    return node->pendingBits() != 0 ? S_OK : S_FALSE;
}

} // namespace ovhw
