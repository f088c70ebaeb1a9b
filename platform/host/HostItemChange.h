#pragma once

#include "HostObject.h"
#include "host/Project.h"

#include <string>

class HostProjectItem;

// One change of an item as its observers hear of it: the event code, the item (held with a
// reference), for event 8 the parent concerned and for event 0x10 the property's name.
class HostItemChange : public IovProjectItemChange, public HostObjectBase {
public:
    static constexpr ULONG kNameChanged = 2;
    static constexpr ULONG kParentChanged = 8;
    static constexpr ULONG kPropertyChanged = 0x10;

    // Throws std::bad_alloc.
    static HostComPtr<HostItemChange> Create(HostProjectItem* item, ULONG code = kPropertyChanged,
                                             std::wstring property = {}, HostProjectItem* parent = nullptr);

    HRESULT STDMETHODCALLTYPE GetEventCode(ULONG* code) noexcept override;
    HRESULT STDMETHODCALLTYPE GetItem(IovProjectItem** item) noexcept override;
    HRESULT STDMETHODCALLTYPE Method5() noexcept override;
    HRESULT STDMETHODCALLTYPE Method6() noexcept override;
    HRESULT STDMETHODCALLTYPE GetConcernedParent(IovProjectItem** parent) noexcept override;
    HRESULT STDMETHODCALLTYPE Method8() noexcept override;
    HRESULT STDMETHODCALLTYPE GetChangedProperty(BSTR* name, BSTR* detail) noexcept override;

protected:
    HostItemChange(HostProjectItem* item, ULONG code, std::wstring property, HostProjectItem* parent) noexcept;
    IUnknown* HostQueryInterface(REFIID iid) noexcept;

private:
    HostComPtr<HostProjectItem> item_;
    ULONG code_;
    std::wstring property_;
    HostComPtr<HostProjectItem> parent_;
};
