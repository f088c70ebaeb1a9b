#include "source/c/ovhw/ResTreeNode.h"

#include <algorithm>

namespace ovhw {

namespace {

constexpr std::uint32_t kAnyCookie = 0xFFFFFFFF;

bool CookieMatches(std::uint32_t entryCookie, std::uint32_t cookie) noexcept {
    return cookie == kAnyCookie || entryCookie == cookie;
}

} // namespace

ResTreeNode::UpdateScope::UpdateScope(ResTreeNode& node) : node_(node), setAside_(node.beginUpdate()) {}

ResTreeNode::UpdateScope::~UpdateScope() {
    node_.endUpdate(setAside_, false);
}

std::uint32_t ResTreeNode::beginUpdate() noexcept {
    const std::uint32_t bits = pendingBits_;
    pendingBits_ = 0;
    ++updateDepth_;
    return bits;
}

void ResTreeNode::endUpdate(std::uint32_t bits, bool replace) {
    pendingBits_ = replace ? bits : (pendingBits_ | bits);
    if (updateDepth_ > 0) {
        --updateDepth_;
    }
    if (updateDepth_ == 0) {
        notifyObservers(kAllBits);
    }
}

void ResTreeNode::raise(std::uint32_t bits) {
    pendingBits_ |= bits;
    if (updateDepth_ == 0) {
        notifyObservers(kAllBits);
    }
}

// Bits that observers raise during a pass collect in the pending bits (the depth is 1 while
// it runs) and go out in a further pass of the same call.
bool ResTreeNode::notifyObservers(std::uint32_t mask) {
    do {
        std::uint32_t taken = pendingBits_;
        pendingBits_ = 0;
        updateDepth_ = 1;
        notifying_ = true;
        const std::uint32_t send = taken & mask;
        if (send != 0) {
            sendingBits_ = send;
            for (ObserverEntry& entry : observers_) {
                if (entry.state == ObserverEntry::kLive && entry.observer != nullptr && (entry.mask & send) != 0) {
                    entry.observer->nodeChanged(this, send, entry.cookie);
                }
            }
            taken &= ~send;
            for (auto entry = observers_.begin(); entry != observers_.end();) {
                if (entry->state == ObserverEntry::kRemoved) {
                    entry = observers_.erase(entry);
                    continue;
                }
                entry->state = ObserverEntry::kLive;
                ++entry;
            }
            sendingBits_ = 0;
        }
        pendingBits_ |= taken;
        notifying_ = false;
        updateDepth_ = 0;
    } while ((pendingBits_ & mask) != 0);
    return false;
}

// Only reservation bits can come back around (nodes may reserve each other); name bits flow
// from parents to children alone, so one that arrives during a pass is a new change and goes
// out in a further pass.
void ResTreeNode::nodeChanged(ResTreeNode*, std::uint32_t bits, std::uint32_t) {
    const std::uint32_t names = bits & (kNameChanged | kParentChanged);
    if (names != 0) {
        raise(names);
    }
    const bool carried = notifying_ && (sendingBits_ & kReservationChanged) != 0;
    if ((bits & kReservationChanged) != 0 && !carried) {
        raise(kReservationChanged);
    }
}

// An entry added during the pass that is running counts as registered: registering it again
// changes its mask, and removing it keeps it from going live when the pass ends (its observer
// may be gone by then).
ResTreeNode::ObserverList::iterator ResTreeNode::findObserver(const ResTreeNodeChangeObserver* observer,
                                                              std::uint32_t cookie) {
    for (auto entry = observers_.begin(); entry != observers_.end(); ++entry) {
        if (entry->state != ObserverEntry::kRemoved && entry->observer == observer &&
            CookieMatches(entry->cookie, cookie)) {
            return entry;
        }
    }
    return observers_.end();
}

ResTreeNode::ObserverList::const_iterator ResTreeNode::findObserver(const ResTreeNodeChangeObserver* observer,
                                                                    std::uint32_t cookie) const {
    return const_cast<ResTreeNode*>(this)->findObserver(observer, cookie);
}

bool ResTreeNode::hasObserver(const ResTreeNodeChangeObserver* observer, std::uint32_t cookie) const {
    return findObserver(observer, cookie) != observers_.end();
}

bool ResTreeNode::anyLiveMaskHas(std::uint32_t bit) const {
    for (const ObserverEntry& entry : observers_) {
        if (entry.state == ObserverEntry::kLive && (entry.mask & bit) != 0) {
            return true;
        }
    }
    return false;
}

bool ResTreeNode::addObserver(ResTreeNodeChangeObserver* observer, std::uint32_t mask, std::uint32_t cookie) {
    std::set<const ResTreeNode*> visited;
    return addObserverVisiting(observer, mask, cookie, visited);
}

// The visited nodes have registered at their reserved nodes already in this call, so a cycle of
// "Reserves" ends.
bool ResTreeNode::addObserverVisiting(ResTreeNodeChangeObserver* observer, std::uint32_t mask,
                                      std::uint32_t cookie, std::set<const ResTreeNode*>& visited) {
    bool result = false;
    const auto found = findObserver(observer, cookie);
    if (found == observers_.end()) {
        observers_.push_back(
            {observer, cookie, mask, notifying_ ? ObserverEntry::kAdded : ObserverEntry::kLive});
        result = true;
    } else {
        found->mask = mask;
    }
    if ((mask & kParentChanged) != 0 && parent_ != nullptr && parent_->addObserver(this, 0x22, 1)) {
        result = true;
    }
    if ((mask & kReservationChanged) != 0 && visited.insert(this).second) {
        std::vector<ResTreeNode*> reserved;
        reservedNodes(reserved, false);
        leaveReservedNodes(reserved, 2);
        for (ResTreeNode* node : reserved) {
            if (node->addObserverVisiting(this, kReservationChanged, 2, visited)) {
                result = true;
            }
            const bool recorded = std::any_of(reserveRegistrations_.begin(), reserveRegistrations_.end(),
                                              [node](const std::weak_ptr<ResTreeNode*>& handle) {
                                                  const auto alive = handle.lock();
                                                  return alive != nullptr && *alive == node;
                                              });
            if (!recorded) {
                reserveRegistrations_.push_back(node->lifetimeHandle());
            }
        }
    }
    return result;
}

std::weak_ptr<ResTreeNode*> ResTreeNode::lifetimeHandle() {
    if (lifetime_ == nullptr) {
        lifetime_ = std::make_shared<ResTreeNode*>(this);
    }
    return lifetime_;
}

// The record is taken out while the nodes are left: leaving one may come back here through a
// cycle of "Reserves", and that call then finds nothing left to leave.
void ResTreeNode::leaveReservedNodes(const std::vector<ResTreeNode*>& keep, std::uint32_t cookie) {
    std::vector<std::weak_ptr<ResTreeNode*>> registrations;
    registrations.swap(reserveRegistrations_);
    for (const std::weak_ptr<ResTreeNode*>& handle : registrations) {
        const auto alive = handle.lock();
        if (alive == nullptr) {
            continue;
        }
        ResTreeNode* node = *alive;
        if (std::find(keep.begin(), keep.end(), node) != keep.end()) {
            reserveRegistrations_.push_back(handle);
        } else {
            node->removeObserver(this, cookie, false);
        }
    }
}

bool ResTreeNode::removeObserver(ResTreeNodeChangeObserver* observer, std::uint32_t cookie, bool recursive) {
    bool result = false;
    for (;;) {
        const auto found = findObserver(observer, cookie);
        if (found == observers_.end()) {
            break;
        }
        if (notifying_) {
            found->state = ObserverEntry::kRemoved;
        } else {
            observers_.erase(found);
        }
        result = true;
        if (parent_ != nullptr && !anyLiveMaskHas(kParentChanged)) {
            parent_->removeObserver(this, 1, false);
        }
    }
    if (result && !anyLiveMaskHas(kReservationChanged)) {
        leaveReservedNodes({}, 2);
    }
    if (recursive) {
        loadDeferredMembers();
        for (MemberIterator position = membersBegin(); position != membersEnd(); ++position) {
            const Member& member = position.member();
            if (member.kind == kChildMember && member.node != nullptr &&
                member.node->removeObserver(observer, cookie, true)) {
                result = true;
            }
        }
    }
    return result;
}

} // namespace ovhw
