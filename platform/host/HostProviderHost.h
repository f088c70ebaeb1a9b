#pragma once

#include "HostObject.h"
#include "host/ProviderFramework.h"

// The host object that a provider is initialised with; the provider keeps it and hands it to
// the items it binds.
class HostProviderHost : public IzrProviderHost, public HostObjectBase {
public:
    static CqxComPtr<HostProviderHost> Create() { return HostObject<HostProviderHost>::Create(); }

protected:
    HostProviderHost() = default;
    IUnknown* HostQueryInterface(REFIID iid) noexcept {
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, __uuidof(IzrProviderHost))) {
            return static_cast<IzrProviderHost*>(this);
        }
        return nullptr;
    }
};
