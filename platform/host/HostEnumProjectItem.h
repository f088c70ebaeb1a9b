#pragma once

#include "HostObject.h"
#include "host/Project.h"

#include <vector>

class HostProjectItem;

// An enumerator over a snapshot of project items, each held with a reference: items added or
// removed later do not change what it hands out.
class HostEnumProjectItem : public IovEnumProjectItem, public HostObjectBase {
public:
    // Throws std::bad_alloc.
    static HostComPtr<HostEnumProjectItem> Create(std::vector<HostComPtr<HostProjectItem>> items);

    HRESULT STDMETHODCALLTYPE Next(ULONG count, IovProjectItem** items, ULONG* fetched) noexcept override;
    HRESULT STDMETHODCALLTYPE Skip(ULONG count) noexcept override;
    HRESULT STDMETHODCALLTYPE Reset() noexcept override;
    // The clone starts where this enumerator stands.
    HRESULT STDMETHODCALLTYPE Clone(IovEnumProjectItem** clone) noexcept override;

protected:
    explicit HostEnumProjectItem(std::vector<HostComPtr<HostProjectItem>> items) noexcept;
    IUnknown* HostQueryInterface(REFIID iid) noexcept;

private:
    std::vector<HostComPtr<HostProjectItem>> items_;
    size_t position_ = 0;
};
