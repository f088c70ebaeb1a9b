/*
 * Declares a recorder with two interfaces on one object: calls that arrive through either one end
 * up in lists that the host reads back later. Entries are only appended, so a reader that wants
 * the effect of one step has to remember the list's size before it. The two lists are separate,
 * and the order between an item change and a command change is not kept. The remaining interface
 * methods refuse with E_NOTIMPL and record nothing.
 */
#pragma once

#include "HostObject.h"
#include "host/ProviderFramework.h"

#include <vector>

// The host object that a provider is initialised with; the provider keeps it and hands it to
// the items it binds. It records what the module tells the host through it: the items that
// changed (IzrHostNotification method 33, reached through IzrProvider::QueryHostInterface) and
// the command states that changed (IzrProviderHost method 4), in the order they came.
class HostProviderHost : public IzrProviderHost, public IzrHostNotification, public HostObjectBase {
public:
    HOST_OBJECT_UNKNOWN()

    struct ItemChange {
        // Taken from the record passed to the notification, as are the type below it; the flags
        // are stored as they came, without being interpreted.
        GUID itemId;
        GUID itemType;
        ULONG flags;
    };
    // One entry for each call, even when the state is the same as before: two calls with state 1
    // for one command give two entries.
    struct CommandStateChange {
        GUID itemId;
        CzrCommandId command;
        ULONG state;
    };

    // Throws std::bad_alloc.
    static HostComPtr<HostProviderHost> Create() { return HostObject<HostProviderHost>::Create(); }

    // A reference to the live list, not a snapshot. It is valid as long as the object is, but a
    // later notification may reallocate the storage, so do not keep iterators or references to
    // entries across calls into the module.
    const std::vector<ItemChange>& ItemChanges() const noexcept { return itemChanges_; }
    const std::vector<CommandStateChange>& CommandStateChanges() const noexcept { return commandStateChanges_; }

    // --- IzrProviderHost ----------------------------------------------------------------------
    HRESULT STDMETHODCALLTYPE ProviderHostMethod3() noexcept override { return E_NOTIMPL; }
    // Recorded; S_OK.
    HRESULT STDMETHODCALLTYPE ProviderHostMethod4(GUID itemId, CzrCommandId command, ULONG state) noexcept override;

    // --- IzrHostNotification ------------------------------------------------------------------
    // Recorded; S_OK. E_POINTER for a null record.
    HRESULT STDMETHODCALLTYPE NotificationMethod33(const QXIM* item, ULONG flags, DWORD_PTR a, DWORD_PTR b,
                                       DWORD_PTR c) noexcept override;

protected:
    // Protected, so that outside code obtains the object through Create, which hands it over in a
    // counting pointer.
    HostProviderHost() = default;
    // Gives the pointer for an interface id, or null when the object does not have it. Both
    // interfaces bring their own IUnknown base, so the identity query has to be answered with the
    // same one each time; the one of IzrProviderHost is used.
    IUnknown* HostQueryInterface(REFIID iid) noexcept;

private:
    // The notification slots whose meaning the host keeps to itself.
    HRESULT STDMETHODCALLTYPE NotificationMethod3() noexcept override { return E_NOTIMPL; }
    // Private access applies to calls made through this class; a caller that holds the interface
    // still reaches these overrides by virtual dispatch and gets E_NOTIMPL.
    HRESULT STDMETHODCALLTYPE NotificationMethod4() noexcept override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE NotificationMethod5() noexcept override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE NotificationMethod6() noexcept override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE NotificationMethod7() noexcept override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE NotificationMethod8() noexcept override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE NotificationMethod9() noexcept override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE NotificationMethod10() noexcept override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE NotificationMethod11() noexcept override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE NotificationMethod12() noexcept override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE NotificationMethod13() noexcept override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE NotificationMethod14() noexcept override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE NotificationMethod15() noexcept override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE NotificationMethod16() noexcept override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE NotificationMethod17() noexcept override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE NotificationMethod18() noexcept override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE NotificationMethod19() noexcept override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE NotificationMethod20() noexcept override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE NotificationMethod21() noexcept override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE NotificationMethod22() noexcept override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE NotificationMethod23() noexcept override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE NotificationMethod24() noexcept override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE NotificationMethod25() noexcept override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE NotificationMethod26() noexcept override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE NotificationMethod27() noexcept override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE NotificationMethod28() noexcept override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE NotificationMethod29() noexcept override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE NotificationMethod30() noexcept override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE NotificationMethod31() noexcept override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE NotificationMethod32() noexcept override { return E_NOTIMPL; }

    // Filled by NotificationMethod33, one entry for each non-null record.
    std::vector<ItemChange> itemChanges_;
    std::vector<CommandStateChange> commandStateChanges_;
};
