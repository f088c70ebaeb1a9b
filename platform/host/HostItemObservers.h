#pragma once

#include "HostComPtr.h"
#include "host/Project.h"

#include <string>
#include <vector>

class HostProjectItem;

// The project's item observers: each registration was made on one item (AdviseObserver) for a
// list of item types and hears of the events of items of those types at or below that item:
// kind 0 an item added, kind 1 an item about to be removed, kind 2 a change (rename or property
// change) as an IovProjectItemChange record.
//
// A registration holds its observer with a reference until it is unadvised or the project
// closes; an observer that an item object forgets to unadvise therefore stays, and a test sees
// it in Registrations().
class HostItemObservers {
public:
    struct Registration {
        ULONG cookie;
        // The item it was made on; no reference, it may be detached since.
        HostProjectItem* item;
        GUID itemId;
        HostComPtr<IovProjectItemObserver> observer;
        std::vector<GUID> types;
    };

    // The new registration's cookie, never 0. Throws std::bad_alloc.
    ULONG Add(HostProjectItem& item, IovProjectItemObserver* observer, ULONG typeCount, const GUID* types);
    // False when the item holds no registration of the cookie.
    bool Remove(const HostProjectItem& item, ULONG cookie) noexcept;
    // Tells every observer that hears of the subject's type at or above it, in the order of
    // the registrations. Observers may advise and unadvise while they are told.
    void NotifyItem(HostProjectItem& subject, int kind) noexcept;
    // A change record of the code; property names the changed property of event 0x10.
    void NotifyChange(HostProjectItem& subject, ULONG code, LPCWSTR property = nullptr) noexcept;
    // Drops every registration (the project closes).
    void Clear() noexcept;

    const std::vector<Registration>& Registrations() const noexcept { return registrations_; }
    // How many rounds were sent, of each kind.
    ULONG SentCount(int kind) const noexcept { return sent_[kind]; }

private:
    std::vector<HostComPtr<IovProjectItemObserver>> ObserversOf(const HostProjectItem& subject) const;

    std::vector<Registration> registrations_;
    ULONG nextCookie_ = 1;
    ULONG sent_[3] = {};
};
