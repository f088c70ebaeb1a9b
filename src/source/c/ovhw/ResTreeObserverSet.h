#pragma once

#include "host/ResourceTreeNode.h"

#include <cstdint>
#include <map>
#include <tuple>

namespace ovhw {

class ResTreeNode;
class ResTreeNodeObserverAdapter;

// The host observer registrations of one tree (or of one cloned copy): one observer adapter per
// (node, host observer, cookie). The set does not own its adapters: a registration's adapter is
// deleted by whoever removes it (Unadvise, or the node that is destroyed under it).
class ResTreeObserverSet {
public:
    struct Key {
        bool operator<(const Key& other) const noexcept {
            return std::tie(node, observer, cookie) < std::tie(other.node, other.observer, other.cookie);
        }
        ResTreeNode* node;
        IovhwResourceTreeNodeObserver* observer;
        std::uint32_t cookie;
    };
    using Map = std::map<Key, ResTreeNodeObserverAdapter*>;

    bool empty() const noexcept { return registrations_.empty(); }
    ResTreeNodeObserverAdapter* find(const Key& key) const noexcept;
    // Throws std::bad_alloc.
    void insert(const Key& key, ResTreeNodeObserverAdapter* adapter);
    // Whether the adapter was there.
    bool erase(ResTreeNodeObserverAdapter* adapter) noexcept;
    ResTreeNodeObserverAdapter* first() const noexcept;
    const Map& registrations() const noexcept { return registrations_; }

private:
    Map registrations_;
};

} // namespace ovhw
