#pragma once

#include "HostObject.h"
#include "host/HostServices.h"

#include <vector>

// The host's item-identity service (IovItemIdentityService): it keeps the item ids registered
// right now, in the order they came, and counts every call, so that a test sees both what an
// item registered and that it took the registration back.
class HostIdentityService : public IovItemIdentityService, public HostObjectBase {
public:
    HOST_OBJECT_UNKNOWN()

    // Throws std::bad_alloc.
    static HostComPtr<HostIdentityService> Create();

    // The ids registered and not yet taken back; an id registered twice is there twice.
    const std::vector<GUID>& Registered() const noexcept { return registered_; }
    ULONG RegisterCalls() const noexcept { return registerCalls_; }
    ULONG UnregisterCalls() const noexcept { return unregisterCalls_; }
    // The id of the last UnregisterItemId call.
    const GUID& LastUnregistered() const noexcept { return lastUnregistered_; }

    HRESULT STDMETHODCALLTYPE Method3() noexcept override;
    // E_OUTOFMEMORY when the id cannot be kept.
    HRESULT STDMETHODCALLTYPE RegisterItemId(GUID itemId) noexcept override;
    // S_FALSE for an id that is not registered (an all-zero one included).
    HRESULT STDMETHODCALLTYPE UnregisterItemId(GUID itemId) noexcept override;

protected:
    HostIdentityService() noexcept = default;
    IUnknown* HostQueryInterface(REFIID iid) noexcept;

private:
    std::vector<GUID> registered_;
    ULONG registerCalls_ = 0;
    ULONG unregisterCalls_ = 0;
    GUID lastUnregistered_{};
};
