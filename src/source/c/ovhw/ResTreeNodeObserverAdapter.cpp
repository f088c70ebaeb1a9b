/*
 * Passes a node's changes on to a host observer. The registration can end from either side:
 * nodeDestroyed takes this adapter out of the node adapter's set, while unadvise asks the node
 * adapter to remove it by observer and cookie.
 */
#include "source/c/ovhw/ResTreeNodeObserverAdapter.h"

#include "source/c/ovhw/ResTreeNodeAdapter.h"
#include "source/c/ovhw/ResTreeObserverSet.h"

namespace ovhw {

ResTreeNodeObserverAdapter::ResTreeNodeObserverAdapter(ResTreeNodeAdapter* nodeAdapter,
                                                       IovhwResourceTreeNodeObserver* observer,
                                                       std::uint32_t cookie) noexcept
    : nodeAdapter_(nodeAdapter), observer_(observer), cookie_(cookie) {}

ResTreeNodeObserverAdapter::~ResTreeNodeObserverAdapter() = default;

void ResTreeNodeObserverAdapter::nodeChanged(ResTreeNode*, std::uint32_t bits, std::uint32_t cookie) {
    // Hands on the cookie the node sent, not cookie_.
    observer_->OnNodeChanged(nodeAdapter_.Get(), bits, cookie);
}

bool ResTreeNodeObserverAdapter::nodeDestroyed() {
    return nodeAdapter_->observers()->erase(this);
}

void ResTreeNodeObserverAdapter::unadvise() {
    // Nothing may follow this call, since it ends this object.
    nodeAdapter_->Unadvise(observer_.Get(), cookie_, FALSE);
}

} // namespace ovhw
