#pragma once

#include "framework/CqxComPtr.h"
#include "framework/QXIM.h"
#include "qx/kfe/Guid.h"

#include <host/Project.h>

#include <algorithm>
#include <map>
#include <vector>

class CzrProvider;

namespace qx::ecat::configurator::ov {

// The host's item observer for item class T: each event of a round is routed by its item's type
// and its kind (the position of its list: 0 and 1 lists of items, 2 the list of changes) to a
// member function of T. T fills the table in RegisterHandlers, on the first event or advise.
//
// An entry under the default Guid answers every item type of its kind and is taken before one of
// the item's own type. Kinds 0 and 1 use an entry's item handler, kind 2 its change handler;
// an event without a handler is passed over, and handler results are not looked at.
//
// The observer remembers the host item it advised on and unadvises exactly that registration
// through the same interface, whatever the item answers to other queries.
template <class T>
class IovProjectItemObserverImpl : public IovProjectItemObserver {
public:
    using ItemHandler = HRESULT (T::*)(IovProjectItem* item);
    using ChangeHandler = HRESULT (T::*)(IovProjectItemChange* change);

    struct HandlerKey {
        qx::kfe::Guid type;
        LONG kind;
        bool operator<(const HandlerKey& other) const noexcept {
            if (type < other.type) {
                return true;
            }
            if (other.type < type) {
                return false;
            }
            return kind < other.kind;
        }
    };
    struct HandlerEntry {
        ItemHandler onItem = nullptr;
        ChangeHandler onChange = nullptr;
    };

    // Always S_OK: a round of the host's events has no failure to report.
    HRESULT STDMETHODCALLTYPE OnNotify(ULONG count0, IovProjectItem** items0, ULONG count1, IovProjectItem** items1,
                                       ULONG count2, IovProjectItemChange** changes) noexcept override try {
        DispatchItems(count0, items0, 0);
        DispatchItems(count1, items1, 1);
        for (ULONG index = 0; changes != nullptr && index < count2; ++index) {
            DispatchChange(changes[index]);
        }
        return S_OK;
    } catch (...) {
        // A table that cannot be filled dispatches nothing; the host hears S_OK as always.
        return S_OK;
    }

    // Null when neither the default type nor the item's type has an entry of the kind. Fills the
    // table first when it is empty; throws std::bad_alloc then.
    const HandlerEntry* FindHandler(const GUID& type, LONG kind) {
        EnsureHandlers();
        auto found = handlers_.find(HandlerKey{qx::kfe::Guid(), kind});
        if (found == handlers_.end()) {
            found = handlers_.find(HandlerKey{qx::kfe::Guid(type), kind});
        }
        return found != handlers_.end() ? &found->second : nullptr;
    }

    // Advises the observer on the host item for the types of the table, each once in ascending
    // byte order, and keeps the item and the cookie. The host's answer; E_POINTER for a null
    // item; E_UNEXPECTED while an earlier advise is still in place. Throws std::bad_alloc.
    HRESULT AdviseHostItem(IovProjectItem* item) {
        if (item == nullptr) {
            return E_POINTER;
        }
        if (advisedOn_) {
            return E_UNEXPECTED;
        }
        EnsureHandlers();
        std::vector<qx::kfe::Guid> keys;
        for (const auto& [key, entry] : handlers_) {
            keys.push_back(key.type);
        }
        std::sort(keys.begin(), keys.end());
        keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
        std::vector<GUID> types;
        for (const qx::kfe::Guid& key : keys) {
            types.push_back(key.Get());
        }
        ULONG cookie = 0;
        const HRESULT advised = item->AdviseObserver(this, static_cast<ULONG>(types.size()), types.data(), &cookie);
        if (SUCCEEDED(advised)) {
            advisedOn_ = item;
            adviseCookie_ = cookie;
        }
        return advised;
    }

    // After the item's binding answered bound: a bound item that has an owner advises on its own
    // host item (one without a host item advises nothing). bound, or the advise's failure.
    // Throws std::bad_alloc.
    HRESULT AdviseOwnHostItem(HRESULT bound, CzrProvider* owner) {
        if (FAILED(bound) || owner == nullptr) {
            return bound;
        }
        CqxComPtr<IovProjectItem> hostItem;
        if (FAILED(static_cast<T*>(this)->QueryHostItem(hostItem.Receive())) || !hostItem) {
            return bound;
        }
        return AdviseHostItem(hostItem.Get());
    }

    // Takes back the registration of AdviseHostItem on the item it was made on: the host's answer,
    // S_FALSE when none is in place. The registration is forgotten either way.
    HRESULT UnadviseHostItem() noexcept {
        if (!advisedOn_) {
            return S_FALSE;
        }
        const CqxComPtr<IovProjectItem> item(std::move(advisedOn_));
        const ULONG cookie = adviseCookie_;
        adviseCookie_ = 0;
        return item->UnadviseObserver(cookie);
    }

    ULONG GetAdviseCookie() const noexcept { return adviseCookie_; }
    bool IsAdvised() const noexcept { return static_cast<bool>(advisedOn_); }

protected:
    IovProjectItemObserverImpl() = default;
    virtual ~IovProjectItemObserverImpl() = default;

    // T's entries, through AddHandler. Throws std::bad_alloc.
    virtual void RegisterHandlers() = 0;
    // Replaces the entry of an existing key. Throws std::bad_alloc.
    void AddHandler(const GUID& type, LONG kind, HandlerEntry entry) {
        handlers_.insert_or_assign(HandlerKey{qx::kfe::Guid(type), kind}, entry);
    }

private:
    void EnsureHandlers() {
        if (handlers_.empty()) {
            RegisterHandlers();
        }
    }

    void DispatchItems(ULONG count, IovProjectItem** items, LONG kind) {
        for (ULONG index = 0; items != nullptr && index < count; ++index) {
            if (items[index] == nullptr) {
                continue;
            }
            QXIM record;
            if (FAILED(items[index]->GetQXIM(&record))) {
                continue;
            }
            const HandlerEntry* entry = FindHandler(record.type, kind);
            if (entry != nullptr && entry->onItem != nullptr) {
                (static_cast<T*>(this)->*entry->onItem)(items[index]);
            }
        }
    }

    // A change that names no item is passed over.
    void DispatchChange(IovProjectItemChange* change) {
        if (change == nullptr) {
            return;
        }
        CqxComPtr<IovProjectItem> item;
        if (FAILED(change->GetItem(item.Receive())) || !item) {
            return;
        }
        QXIM record;
        if (FAILED(item->GetQXIM(&record))) {
            return;
        }
        const HandlerEntry* entry = FindHandler(record.type, 2);
        if (entry != nullptr && entry->onChange != nullptr) {
            (static_cast<T*>(this)->*entry->onChange)(change);
        }
    }

    std::map<HandlerKey, HandlerEntry> handlers_;
    CqxComPtr<IovProjectItem> advisedOn_;
    ULONG adviseCookie_ = 0;
};

} // namespace qx::ecat::configurator::ov
