/*
 * Keeps a log of what a provider reports: each call that carries a usable argument appends one
 * entry to one of two lists and answers S_OK. Storing an entry can allocate, hence the function
 * try blocks, which keep exceptions from crossing the interface.
 */
#include "HostProviderHost.h"

#include "HostGuard.h"
#include "host/HostQXIM.h"

IUnknown* HostProviderHost::HostQueryInterface(REFIID iid) noexcept {
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, __uuidof(IzrProviderHost))) {
        return static_cast<IzrProviderHost*>(this);
    }
    if (IsEqualIID(iid, __uuidof(IzrHostNotification))) {
        return static_cast<IzrHostNotification*>(this);
    }
    return nullptr;
}

HRESULT STDMETHODCALLTYPE HostProviderHost::ProviderHostMethod4(GUID itemId, CzrCommandId command,
                                                                ULONG state) noexcept try {
    commandStateChanges_.push_back({itemId, command, state});
    return S_OK;
} HOST_CATCH_RETURN()

HRESULT STDMETHODCALLTYPE HostProviderHost::NotificationMethod33(const QXIM* item, ULONG flags, DWORD_PTR,
                                                                 DWORD_PTR, DWORD_PTR) noexcept try {
    if (item == nullptr) {
        return E_POINTER;
    }
    // The id and type are copied out, so the entry does not depend on the caller's record
    // afterwards.
    const HostQXIM& record = *HostRecordOf(item);
    itemChanges_.push_back({record.id, record.type, flags});
    return S_OK;
} HOST_CATCH_RETURN()
