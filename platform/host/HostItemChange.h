#pragma once

#include "HostObject.h"
#include "host/Project.h"

class HostProjectItem;

// One change of an item as its observers hear of it: the item, held with a reference.
class HostItemChange : public IovProjectItemChange, public HostObjectBase {
public:
    // Throws std::bad_alloc.
    static HostComPtr<HostItemChange> Create(HostProjectItem* item);

    HRESULT STDMETHODCALLTYPE Method3() noexcept override;
    HRESULT STDMETHODCALLTYPE GetItem(IovProjectItem** item) noexcept override;

protected:
    explicit HostItemChange(HostProjectItem* item) noexcept;
    IUnknown* HostQueryInterface(REFIID iid) noexcept;

private:
    HostComPtr<HostProjectItem> item_;
};
