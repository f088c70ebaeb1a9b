/*
 * Routes an item's events to the observers registered on that item or on one above it, if their
 * type list names the item's type. Both notify methods first collect the fitting observers with
 * references and only then call out, so a callback may change the registrations without upsetting
 * the loop. An observer unadvised during a round may therefore still be told in that round.
 */
#include "HostItemObservers.h"

#include "HostItemChange.h"
#include "HostProjectItem.h"

#include <algorithm>
#include <new>

ULONG HostItemObservers::Add(HostProjectItem& item, IovProjectItemObserver* observer, ULONG typeCount,
                             const GUID* types) {
    Registration registration{nextCookie_, &item, item.Id(), HostComPtr<IovProjectItemObserver>(observer),
                              std::vector<GUID>(types, types + typeCount)};
    registrations_.push_back(std::move(registration));
    // The cookie advances only after the push succeeded; a throw leaves both the list and the
    // counter as they were.
    return nextCookie_++;
}

bool HostItemObservers::Remove(const HostProjectItem& item, ULONG cookie) noexcept {
    const auto found = std::find_if(registrations_.begin(), registrations_.end(), [&](const Registration& entry) {
        // Cookie and item must both match, so a cookie cannot be taken back through another item.
        return entry.cookie == cookie && entry.item == &item;
    });
    if (found == registrations_.end()) {
        return false;
    }
    // Moved out first: the observer's last release may run code that unadvises again.
    const HostComPtr<IovProjectItemObserver> observer = std::move(found->observer);
    registrations_.erase(found);
    return true;
}

// For each registration of the right type this climbs from the subject through its parents until
// it meets the registration's item. An empty type list matches nothing, and an observer with two
// fitting registrations is listed, and told, twice.
std::vector<HostComPtr<IovProjectItemObserver>> HostItemObservers::ObserversOf(const HostProjectItem& subject) const {
    std::vector<HostComPtr<IovProjectItemObserver>> observers;
    for (const Registration& entry : registrations_) {
        if (std::find(entry.types.begin(), entry.types.end(), subject.Type()) == entry.types.end()) {
            continue;
        }
        for (const HostProjectItem* above = &subject; above != nullptr; above = above->Parent()) {
            if (above == entry.item) {
                observers.push_back(entry.observer);
                break;
            }
        }
    }
    return observers;
}

void HostItemObservers::NotifyItem(HostProjectItem& subject, int kind) noexcept try {
    // A snapshot: an observer may unadvise itself or others while it is told.
    for (const HostComPtr<IovProjectItemObserver>& observer : ObserversOf(subject)) {
        IovProjectItem* items[] = {static_cast<IovProjectItem*>(&subject)};
        // Counts calls to observers, not events: one added item with two listeners adds 2.
        ++sent_[kind];
        if (kind == 0) {
            observer->OnNotify(1, items, 0, nullptr, 0, nullptr);
        } else {
            observer->OnNotify(0, nullptr, 1, items, 0, nullptr);
        }
    }
} catch (const std::bad_alloc&) {
    // Without room for the snapshot nobody hears of the event, as with a host out of memory.
}

void HostItemObservers::NotifyChange(HostProjectItem& subject, ULONG code, LPCWSTR property) noexcept try {
    const auto observers = ObserversOf(subject);
    if (observers.empty()) {
        return;
    }
    // One record serves the whole round. No parent is passed, so its GetConcernedParent answers
    // null for every code sent from here.
    const HostComPtr<HostItemChange> change = HostItemChange::Create(&subject, code, property != nullptr ? property : L"");
    for (const HostComPtr<IovProjectItemObserver>& observer : observers) {
        IovProjectItemChange* changes[] = {change.Get()};
        ++sent_[2];
        observer->OnNotify(0, nullptr, 0, nullptr, 1, changes);
    }
} catch (const std::bad_alloc&) {
}

void HostItemObservers::Clear() noexcept {
    // The list is emptied before the references go. Releasing an observer may run code that comes
    // back to Remove, which then finds an empty list and not one half destroyed.
    std::vector<Registration> dropped;
    dropped.swap(registrations_);
}
