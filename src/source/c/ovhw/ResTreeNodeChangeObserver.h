#pragma once

#include <cstdint>

namespace ovhw {

class ResTreeNode;

// Receives the change bits of the nodes it is registered at.
class ResTreeNodeChangeObserver {
public:
    // A node that an observer asked to be deleted by (nodeDestroyed answered true) deletes it
    // through this destructor.
    virtual ~ResTreeNodeChangeObserver();

    // The bits delivered in one pass, all of them, also those outside the observer's mask; the
    // cookie is the one the observer registered with.
    virtual void nodeChanged(ResTreeNode* node, std::uint32_t bits, std::uint32_t cookie) = 0;

    // Called by an observed node while it is destroyed; true asks the node to delete the
    // observer (once, however many cookies it registered under).
    virtual bool nodeDestroyed();
};

} // namespace ovhw
