#pragma once

#include "provider/CBasePeekItem.h"
#include "provider/IqxECATActivePDO.h"
#include "provider/IovProjectItemObserverImpl.h"

#include <cstdint>

namespace qx::ecat::configurator::ov {

// The shadow of a Modrix module item in a slot of the chassis slave. Once the module's model
// ("brev.Type") and slot ("brev.Location") have been heard of, it creates the module logic item
// under the chassis' slave logic item, with its PDO items, and keeps its slot and name in step.
//
// Lifetime: as the target shadow's; the module logic item goes when the item leaves the chassis,
// goes away, or the host unbinds the object.
class CBREVModulePeekItem : public IovProjectItemObserverImpl<CBREVModulePeekItem>,
                            public IqxECATActivePDO,
                            public CBasePeekItem {
public:
    QX_BEGIN_INTERFACE_MAP(CBREVModulePeekItem, IovProjectItemObserver)
    QX_INTERFACE_ENTRY(IqxECATActivePDO)
    QX_INTERFACE_ENTRY_CHAIN(CBasePeekItem)
    QX_END_INTERFACE_MAP()

    // E_FAIL without a module logic item or when the module is not on the target; the chassis'
    // own check's answer when it fails (upward).
    HRESULT STDMETHODCALLTYPE VerifyOnTarget(bool upward, bool downward) noexcept override;

    // The PDOs of the indexes become the module's selection ("1600:1A00:", empty for none),
    // stored in "ECAT.Slave.SelectedPDOIndex". 0x80054406 for a null array with a count;
    // E_FAIL without a module logic item; 0x80054402 for a module without PDOs; the model's or
    // the bag's failure.
    HRESULT STDMETHODCALLTYPE SetActivePDOs(ULONG count, const USHORT* indexes) noexcept override;

    HRESULT Bind(const GUID* itemId, IUnknown* site, IUnknown* parent, IUnknown* host, CzrProvider* owner) override;
    // Host services and identity; a stale "_logicItemPtr" of an item outside a chassis is dropped.
    // The first failing step's answer.
    HRESULT STDMETHODCALLTYPE BindToHost() noexcept override;
    HRESULT STDMETHODCALLTYPE Unbind() noexcept override;

    // Kind-1 handler: the module item goes away. Only the object's own item counts. S_OK.
    HRESULT Unbind(IovProjectItem* item);
    // Kind-2 handler (events 2, 8 and 0x10 of the own item). A failing host call's answer.
    HRESULT OnItemChanged(IovProjectItemChange* change);
    // The module logic item of the model in the slot under the chassis' slave logic item, bound
    // to the host item. S_OK with nothing done for model 0 or a parent that is no chassis;
    // 0x80054483 when no module could be had; 0x80054402 when the module in the slot is held by
    // another item; a failing host call's answer; else the binding's.
    HRESULT CreateModuleLogicItem(std::uint32_t modelNumber, std::uint16_t slot);

    std::uint32_t GetModelNumber() const noexcept { return modelNumber_; }
    std::uint16_t GetSlot() const noexcept { return slot_; }

protected:
    CBREVModulePeekItem();
    ~CBREVModulePeekItem() override;

    void RegisterHandlers() override;

private:
    // Takes the module logic item out of the model and clears the link. S_OK.
    HRESULT DropModuleLogicItem();
    HRESULT OnPropertyChanged(IovProjectItemChange& change, IovProjectPropertyBag& bag);

    std::uint32_t modelNumber_ = 0;
    std::uint16_t slot_ = 0;
    bool creating_ = false;
};

} // namespace qx::ecat::configurator::ov
