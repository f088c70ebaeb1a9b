#pragma once

#include "framework/QXIM.h"

#include <unknwn.h>

namespace qx::ecat::configurator::ov {
class COVProvider;
}

// A registration record of the item-type registry: which requests it answers and how it makes
// and binds the object. Records are owned by the registry and never change after it is built.
class CzrpBindableItemInfo {
public:
    using COVProvider = qx::ecat::configurator::ov::COVProvider;

    // createsItemObjects: answers item-object requests (else bindable-object requests).
    // requiredItemId: when not zero, only requests with that item id match.
    CzrpBindableItemInfo(bool createsItemObjects, const GUID& requiredItemId) noexcept;
    virtual ~CzrpBindableItemInfo();
    CzrpBindableItemInfo(const CzrpBindableItemInfo&) = delete;
    CzrpBindableItemInfo& operator=(const CzrpBindableItemInfo&) = delete;

    // Whether the record takes a request without an item type. No record of this module does.
    virtual bool MatchesAny(const QXIM* request);
    // S_FALSE when the request does not match; E_FAIL, with *out null, when the object was made
    // but could not be bound; E_OUTOFMEMORY when its identity could not be copied; S_OK with the
    // object's IUnknown in *out. Throws std::bad_alloc when the object cannot be allocated.
    virtual HRESULT CreateObject(const QXIM* request, IUnknown* itemUI, IUnknown* outer, IUnknown** out,
                                 COVProvider* provider) = 0;
    // False for a record that creates item objects; otherwise Matches.
    virtual bool CanBind(const QXIM* request, IUnknown* itemUI, COVProvider* provider, ULONG index);
    // True without a required item id, else exactly when the request carries it.
    virtual bool Matches(const QXIM* request, IUnknown* itemUI, COVProvider* provider);
    // Binds a new object (its item part or wizard part). False when binding failed.
    virtual bool BindObject(const QXIM* request, IUnknown* itemUI, void* object, COVProvider* provider) = 0;

    bool CreatesItemObjects() const noexcept { return createsItemObjects_; }
    // The type of the item object a bindable record attaches to; zero in every record here.
    const GUID& GetBindType() const noexcept { return bindType_; }

private:
    bool createsItemObjects_;
    GUID bindType_{};
    GUID requiredItemId_;
};
