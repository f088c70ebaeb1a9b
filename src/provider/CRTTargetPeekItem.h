#pragma once

#include "provider/CBasePeekItem.h"
#include "provider/IovProjectItemObserverImpl.h"

namespace qx::ecat::configurator::ov {

// The shadow of another component's real-time target item: it makes sure the target item
// carries a target logic item and keeps the logic item's address and scan period in step with
// the target's "alias.value" and "target.IOScan.Period".
//
// Lifetime: the observer is advised on the target item when the object binds, and unadvised,
// exactly that registration, when the target item goes away or the host unbinds the object
// (unless the project is closing, where the host drops every registration itself). Either way
// the target logic item is deleted with its whole model tree; the items below only hold links
// that no longer resolve.
class CRTTargetPeekItem : public IovProjectItemObserverImpl<CRTTargetPeekItem>, public CBasePeekItem {
public:
    QX_BEGIN_INTERFACE_MAP(CRTTargetPeekItem, IovProjectItemObserver)
    QX_INTERFACE_ENTRY_CHAIN(CBasePeekItem)
    QX_END_INTERFACE_MAP()

    // E_NOTIMPL: a target is checked by its own component.
    HRESULT STDMETHODCALLTYPE VerifyOnTarget(bool upward, bool downward) noexcept override;

    // The framework's bind, then the observer advised on the host item when an owner is given;
    // the advise's answer then stands for the bind's.
    HRESULT Bind(const GUID* itemId, IUnknown* site, IUnknown* parent, IUnknown* host, CzrProvider* owner) override;
    // Makes the target logic item from "alias.value" unless the item is linked to one already.
    // 0x80054483 when it cannot be built; the bag's failure when the link cannot be stored.
    HRESULT STDMETHODCALLTYPE BindToHost() noexcept override;
    // Unadvises unless the project is closing, then deletes the target logic item. S_OK.
    HRESULT STDMETHODCALLTYPE Unbind() noexcept override;

    // Kind-1 handler: the target item goes away. Only the object's own item counts. S_OK.
    HRESULT Unbind(IovProjectItem* item);
    // Kind-2 handler: a property change of the own item brings the address (unless it is
    // "localhost") and the scan period to the target logic item. E_POINTER for a null record,
    // E_FAIL for one without an item, a failing bag's answer; else S_OK.
    HRESULT OnItemChanged(IovProjectItemChange* change);

protected:
    CRTTargetPeekItem();
    ~CRTTargetPeekItem() override;

    // Kinds 2 and 1 of every real-time target type, in the provider helper's order.
    void RegisterHandlers() override;
};

} // namespace qx::ecat::configurator::ov
