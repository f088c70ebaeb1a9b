#pragma once

#include "framework/CQXComObject.h"
#include "framework/CqxAdapt.h"
#include "framework/CqxComPtr.h"
#include "framework/QXComInterfaceMap.h"
#include "host/ItemUI.h"

#include <memory>
#include <vector>

// The enumerator of an item's UI attributes. The first enumerator owns the attributes; a clone
// holds a reference on the enumerator it came from (its owner), which keeps them alive, and
// starts at the first attribute.
class CzrpEnumItemUIAttributeOnSTL : public IzrEnumItemUIAttributes,
                                     public virtual CQXComObjectRootEx<CQXComMultiThreadModelNoCS> {
public:
    using Attributes = std::vector<CqxAdapt<CqxComPtr<IzrItemUIAttribute>>>;

    QX_BEGIN_INTERFACE_MAP(CzrpEnumItemUIAttributeOnSTL, IzrEnumItemUIAttributes)
    QX_END_INTERFACE_MAP()

    // An enumerator that owns attributes, into *out with one reference. E_OUTOFMEMORY.
    static HRESULT CreateOver(Attributes attributes, IzrEnumItemUIAttributes** out) noexcept;

    // Each attribute queried for IzrItemUIAttribute (null for a null element or a failed query).
    // S_OK when count slots were written, else S_FALSE; count 0 writes nothing and answers S_OK.
    HRESULT STDMETHODCALLTYPE Next(ULONG count, IzrItemUIAttribute** attributes, ULONG* fetched) noexcept override;
    // S_OK when count attributes were passed over, else S_FALSE at the end.
    HRESULT STDMETHODCALLTYPE Skip(ULONG count) noexcept override;
    HRESULT STDMETHODCALLTYPE Reset() noexcept override;
    HRESULT STDMETHODCALLTYPE Clone(IzrEnumItemUIAttributes** clone) noexcept override;

protected:
    CzrpEnumItemUIAttributeOnSTL() noexcept = default;
    virtual ~CzrpEnumItemUIAttributeOnSTL() = default;

private:
    CqxComPtr<IUnknown> owner_;
    // Shared with the clones; only the first enumerator is its owner.
    std::shared_ptr<const Attributes> container_;
    size_t current_ = 0;
};
