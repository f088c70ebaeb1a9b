#pragma once

#include "source/c/ovhw/ResTreeObserverSet.h"
#include "source/c/ovhw/ResTreeOwnerBase.h"

#include <memory>

namespace ovhw {

class ResTreeNode;

// The owner of one resource tree: the root, made on the first request for the tree, and the
// host observer registrations of every adapter of the tree. Both live until the owner ends; the
// host is then told of each registration left (change bit 1, cookie 0) before it is removed.
class ResTreeOwner : public ResTreeOwnerBase {
public:
    ~ResTreeOwner() override;

    // The root, or null before the first request.
    virtual ResTreeNode* getRoot();

protected:
    ResTreeOwner();

    // Makes the root (createRoot, then onRootCreated) when there is none, and a non-owning adapter
    // of it. The failures of either step are traced and answered; a root that was made stays.
    HRESULT createRootAdapter(IovhwResourceTreeNode4** out) override;
    // A new root that the owner takes over; S_OK without a root counts as E_FAIL.
    virtual HRESULT createRoot(ResTreeNode** root) = 0;
    virtual HRESULT onRootCreated(ResTreeNode* root);

private:
    void releaseRoot() noexcept;

    ResTreeObserverSet observers_;
    std::unique_ptr<ResTreeNode> root_;
};

} // namespace ovhw
