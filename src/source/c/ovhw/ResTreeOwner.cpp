/*
 * Makes the root of a tree on the first request, hands out adapters for it, and takes the tree
 * down in a fixed order. The observer set is passed to each root adapter, so registrations made
 * through the adapters collect here, and releaseRoot empties it before the root goes.
 */
#include "source/c/ovhw/ResTreeOwner.h"

#include "framework/BoundaryGuard.h"
#include "source/c/ovhw/ReportReturnOnError.h"
#include "source/c/ovhw/ResTreeNode.h"
#include "source/c/ovhw/ResTreeNodeAdapter.h"
#include "source/c/ovhw/ResTreeNodeObserverAdapter.h"

namespace ovhw {

namespace {

constexpr const char* kSourceFile = ".\\source\\c\\ovhw\\ResTreeOwner";

} // namespace

ResTreeOwner::ResTreeOwner() = default;

// The base part, with its cached root adapter, is destroyed only after this body has run.
ResTreeOwner::~ResTreeOwner() {
    releaseRoot();
}

ResTreeNode* ResTreeOwner::getRoot() {
    return root_.get();
}

HRESULT ResTreeOwner::onRootCreated(ResTreeNode*) {
    return S_OK;
}

HRESULT ResTreeOwner::createRootAdapter(IovhwResourceTreeNode4** out) {
    if (out == nullptr) {
        return E_POINTER;
    }
    *out = nullptr;
    if (root_ == nullptr) {
        ResTreeNode* made = nullptr;
        const HRESULT created = createRoot(&made);
        // The root is taken over before the result is checked, so that a node delivered together
        // with a failure is still freed.
        root_.reset(made);
        if (FAILED(created)) {
            root_.reset();
            return ReportReturnOnError(created, kSourceFile, 59, nullptr);
        }
        if (root_ == nullptr) {
            return E_FAIL;
        }
        const HRESULT prepared = onRootCreated(root_.get());
        if (FAILED(prepared)) {
            return ReportReturnOnError(prepared, kSourceFile, 62, nullptr);
        }
    }
    return CreateNodeAdapter(root_.get(), &observers_, out, false);
}

void ResTreeOwner::releaseRoot() noexcept {
    if (root_ == nullptr) {
        return;
    }
    // The first entry is fetched anew in each round, because unadvise can remove entries and would
    // invalidate an iterator kept across it.
    while (!observers_.empty()) {
        ResTreeNodeObserverAdapter* registration = observers_.first();
        registration->nodeChanged(root_.get(), 1, 0);
        registration->unadvise();
        // A registration that its own Unadvise cannot reach (its node adapter's node is gone)
        // still leaves, so that the loop ends.
        if (observers_.first() == registration) {
            observers_.erase(registration);
            delete registration;
        }
    }
    // The root goes last, since the notifications above pass it on.
    root_.reset();
}

} // namespace ovhw
