/*
 * Looks up, adds and removes observer registrations in a map ordered by node, observer and cookie.
 */
#include "source/c/ovhw/ResTreeObserverSet.h"

#include <algorithm>

namespace ovhw {

ResTreeNodeObserverAdapter* ResTreeObserverSet::find(const Key& key) const noexcept {
    const auto found = registrations_.find(key);
    return found != registrations_.end() ? found->second : nullptr;
}

void ResTreeObserverSet::insert(const Key& key, ResTreeNodeObserverAdapter* adapter) {
    // emplace keeps an entry that is already stored under the key, so call find first.
    registrations_.emplace(key, adapter);
}

bool ResTreeObserverSet::erase(ResTreeNodeObserverAdapter* adapter) noexcept {
    // The map is ordered by key, so finding an entry by its adapter takes a linear scan.
    const auto found = std::find_if(registrations_.begin(), registrations_.end(),
                                    [adapter](const auto& entry) { return entry.second == adapter; });
    if (found == registrations_.end()) {
        return false;
    }
    registrations_.erase(found);
    return true;
}

ResTreeNodeObserverAdapter* ResTreeObserverSet::first() const noexcept {
    return registrations_.empty() ? nullptr : registrations_.begin()->second;
}

} // namespace ovhw
