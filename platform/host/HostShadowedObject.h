#pragma once

#include "HostObject.h"
#include "host/ProviderFramework.h"

class HostProjectItem;

// The host's own item object of another component's item (a real-time target, a Modrix
// module) into which, as the real host does, the provider's bindable object for the item is
// aggregated: queries the host object does not answer reach that shadow.
class HostShadowedObject : public HostObjectBase {
public:
    // Asks the provider for its bindable object of the item, aggregated into outer, and keeps
    // it. Nothing is kept when the provider has none (S_FALSE) or fails.
    void RequestShadow(IzrProvider& provider, const HostProjectItem& item, IUnknown* outer) noexcept;
    IUnknown* Shadow() const noexcept { return shadow_.Get(); }

    HRESULT QueryFallback(REFIID iid, void** out) noexcept;

private:
    HostComPtr<IUnknown> shadow_;
};

// The host's item object of a Modrix module item: nothing of its own besides the shadow.
class HostModrixModuleItem : public IUnknown, public HostShadowedObject {
public:
    // Throws std::bad_alloc.
    static HostComPtr<HostModrixModuleItem> Create();

protected:
    HostModrixModuleItem() noexcept = default;
    IUnknown* HostQueryInterface(REFIID iid) noexcept;
};
