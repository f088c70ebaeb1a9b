#pragma once

#include "HostObject.h"
#include "HostShadowedObject.h"
#include "HostPropertyBag.h"
#include "host/Project.h"

// The host's own item object of a real-time target item. It answers IovTargetItem, which
// makes the item a target item for the module, from the target item's bag: its property
// object (kind 3, HostTargetProperties) reads the bag, and whether the target can be reached
// is the bag's too (HostTargetIsReachable). The provider's target shadow is aggregated into it.
class HostTargetItem : public IovTargetItem, public HostShadowedObject {
public:
    HOST_OBJECT_UNKNOWN()

    // Throws std::bad_alloc.
    static HostComPtr<HostTargetItem> Create(HostPropertyBag* bag);

    HRESULT STDMETHODCALLTYPE Method3() noexcept override;
    // A new link to the target (HostTargetLink). E_POINTER for a null out.
    HRESULT STDMETHODCALLTYPE Method4(IUnknown** link) noexcept override;
    // S_OK for a reachable target, S_FALSE otherwise.
    HRESULT STDMETHODCALLTYPE Method5() noexcept override;
    // A new property object for kind 3; E_INVALIDARG, with *object null, for any other kind.
    HRESULT STDMETHODCALLTYPE GetTargetObject(ULONG kind, IovTargetItemObject** object) noexcept override;

protected:
    explicit HostTargetItem(HostPropertyBag* bag) noexcept : bag_(bag) {}
    IUnknown* HostQueryInterface(REFIID iid) noexcept;

private:
    HostComPtr<HostPropertyBag> bag_;
};
