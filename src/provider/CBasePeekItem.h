#pragma once

#include "framework/CqxComPtr.h"
#include "framework/CzrProjectItemUI.h"
#include "framework/QXIM.h"
#include "provider/IqxECATOVProviderAction.h"

#include <host/HostServices.h>

namespace qx::ecat::configurator::logic {
class CCommonLogicItem;
}

namespace qx::ecat::configurator::ov {

class CProviderHelper;

// The base of every item object of the provider, also of the peek items that stand for other
// components' items: the framework's project item UI with the module's own interface, the
// item's identity and host services, and the link to its logic item.
//
// The link comes from the host item's "_logicItemPtr" and is taken only while that value names
// a live logic item that no other item object holds. The logic item belongs to the model; the
// object deletes it only when the host unbinds it (DeleteLogicItem), after which it never links
// again.
class CBasePeekItem : public IqxECATOVProviderAction, public CzrProjectItemUI {
public:
    QX_BEGIN_INTERFACE_MAP(CBasePeekItem, IqxECATOVProviderAction)
    QX_INTERFACE_ENTRY_CHAIN(CzrProjectItemUI)
    QX_END_INTERFACE_MAP()

    static constexpr ULONG kChangedByCommand = 0x220;
    static constexpr ULONG kChangedByRefresh = 0x224;

    // --- IqxECATOVProviderAction ------------------------------------------------------------
    // NotifyHostItemChanged(kChangedByRefresh).
    HRESULT STDMETHODCALLTYPE Refresh() noexcept override;
    // Nothing here; items with property pages write their runtime properties.
    void STDMETHODCALLTYPE PublishRuntimeProperties() noexcept override;

    // The host's unbind: DeleteLogicItem, and the item leaves the provider's item maps.
    HRESULT STDMETHODCALLTYPE Unbind() noexcept override;

    // Links the logic item when there is none yet: S_OK when the item has one afterwards; the
    // bag's failure when "_logicItemPtr" cannot be read; 0x80054402 when the value names no
    // live logic item, or one that another item object holds, or the item was unbound. Every
    // failure leaves the item without a link, and a later call tries again.
    HRESULT ResolveLogicItem() noexcept;
    // The linked logic item, resolved first; null when there is none.
    logic::CCommonLogicItem* GetLogicItem() noexcept;
    // The linked logic item when it is of class T; null otherwise.
    template <class T>
    T* GetLogicItemAs() noexcept {
        return dynamic_cast<T*>(GetLogicItem());
    }

    // Resolves the logic item, then keeps the host services of the owner's project site and the
    // host item's identity. The first failure of these three steps is answered (a logic item
    // that another item object holds counts; one that is only missing does not). Run by the
    // concrete classes' BindToHost after CzrProjectItemUI's.
    HRESULT BindHostServices() noexcept;

    // Takes the logic item out of the model: its parent removes and deletes it, or, without a
    // parent, it is deleted. The link is cleared for good. S_OK, also without a logic item.
    HRESULT DeleteLogicItem() noexcept;

    // VerifyOnTarget(upward, not downward) of every child item of the type: 0x80054484 when one
    // failed (each is checked), else the last result; E_POINTER for a null type; host failures
    // as received.
    HRESULT PropagateActionToChildren(const GUID* type) noexcept;

    // Tells the host that the item changed, with flags: the host's answer, or the failure of
    // reaching the host item, the provider or its host interface.
    HRESULT NotifyHostItemChanged(ULONG flags) noexcept;

    // Null before BindHostServices; no reference added.
    IovHostServices* GetHostServices() const noexcept { return hostServices_.Get(); }
    // Empty (cbSize 52) before BindHostServices.
    const QXIM& GetItemIdentity() const noexcept { return itemIdentity_; }
    CProviderHelper* GetProviderHelper() const noexcept { return providerHelper_; }

protected:
    CBasePeekItem();
    ~CBasePeekItem() override;

private:
    // ResolveLogicItem, telling a logic item that another item object holds apart.
    HRESULT ResolveLink(bool& heldByOther) noexcept;
    // Drops a link whose logic item was deleted behind the item's back (with its parent).
    void ForgetDeadLink() noexcept;

    QXIM itemIdentity_;
    CqxComPtr<IovHostServices> hostServices_;
    logic::CCommonLogicItem* logicItem_ = nullptr;
    CProviderHelper* providerHelper_;
    bool unbound_ = false;
};

} // namespace qx::ecat::configurator::ov
