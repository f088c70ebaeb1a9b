/*
 * Gives out the node's weak lifetime handle and its undelivered change bits.
 */
#include "source/c/ovhw/ResTreeNode.h"

namespace ovhw {

std::weak_ptr<ResTreeNode*> ResTreeNode::liveHandle() {
    return lifetimeHandle();
}

std::uint32_t ResTreeNode::pendingBits() const noexcept {
    return pendingBits_;
}

} // namespace ovhw
