#pragma once

#include "framework/CQXComObject.h"
#include "framework/CqxComPtr.h"
#include "framework/QXComInterfaceMap.h"
#include "host/ResourceTreeOwner.h"

namespace ovhw {

// IovhwResourceTreeOwner for an owner's item: the root is whatever the item object answers for
// the node interface. Holds a reference on the item object. Single-thread component object.
class ResTreeOwnerAdapter : public IovhwResourceTreeOwner, public virtual CQXComObjectRootEx<CQXComSingleThreadModel> {
public:
    QX_BEGIN_INTERFACE_MAP(ResTreeOwnerAdapter, IovhwResourceTreeOwner)
    QX_END_INTERFACE_MAP()

    // E_POINTER for a null out; otherwise the item object's answer for IovhwResourceTreeNode.
    HRESULT STDMETHODCALLTYPE GetRoot(IovhwResourceTreeNode** root) noexcept override;

protected:
    ResTreeOwnerAdapter() noexcept;
    virtual ~ResTreeOwnerAdapter();

private:
    friend HRESULT CreateOwnerAdapter(IUnknown* itemObject, IovhwResourceTreeOwner** out) noexcept;

    CqxComPtr<IUnknown> itemObject_;
};

// A new owner adapter for the item object, queried for IovhwResourceTreeOwner into out. A failed
// creation is traced and answered.
HRESULT CreateOwnerAdapter(IUnknown* itemObject, IovhwResourceTreeOwner** out) noexcept;

} // namespace ovhw
