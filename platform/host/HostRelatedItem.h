#pragma once

#include "HostObject.h"
#include "host/HostServices.h"

class HostProjectItem;

// The related object a project item hands out (IovProjectItem method 39). The stand-in relates
// an item to itself: the object answers the item's own identity.
class HostRelatedItem : public IovRelatedItemObject, public HostObjectBase {
public:
    HOST_OBJECT_UNKNOWN()

    // Throws std::bad_alloc.
    static HostComPtr<HostRelatedItem> Create(HostProjectItem* item);

    HRESULT STDMETHODCALLTYPE Method3() noexcept override;
    HRESULT STDMETHODCALLTYPE GetQXIM(QXIM* record) noexcept override;

protected:
    explicit HostRelatedItem(HostProjectItem* item) noexcept;
    ~HostRelatedItem() override;
    IUnknown* HostQueryInterface(REFIID iid) noexcept;

private:
    HostComPtr<HostProjectItem> item_;
};
