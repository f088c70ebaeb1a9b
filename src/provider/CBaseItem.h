#pragma once

#include "framework/CqxBSTR.h"
#include "provider/CBasePeekItem.h"
#include "provider/IovProjectDeployItemImpl.h"
#include "qx/kfe/StringBase.h"

#include <host/ItemObject.h>
#include <host/ProviderFrameworkRecords.h>

namespace qx::ecat::configurator::ov {

// The base of the item objects whose items the provider persists (master, slaves, module):
// renaming under the model's name rules, the name taken back from "ECAT.Name" after a property
// dialog, drops, and the fixed answers of seven host interfaces.
//
// Model, bag and host item agree on the name after every operation here: a name the rules
// refuse changes nothing, and a rename the host refuses is undone in the model and the bag.
class CBaseItem : public CBasePeekItem,
                  public IovVariableNamespaceItemUI,
                  public IovProjectExtendedName,
                  public IovAssemblyDeploymentSupport,
                  public IovProjectDeployItemImpl<CBaseItem, 1>,
                  public IRKBSupport,
                  public IovProjectCustomItemValidator,
                  public IovProjectDragDrop {
public:
    QX_BEGIN_INTERFACE_MAP(CBaseItem, IovProjectDeployItem)
    QX_INTERFACE_ENTRY(IovVariableNamespaceItemUI)
    QX_INTERFACE_ENTRY(IovProjectExtendedName)
    QX_INTERFACE_ENTRY(IovProjectCustomItemValidator)
    QX_INTERFACE_ENTRY(IovAssemblyDeploymentSupport)
    QX_INTERFACE_ENTRY(IRKBSupport)
    QX_INTERFACE_ENTRY(IovProjectDragDrop)
    QX_INTERFACE_ENTRY_CHAIN(CBasePeekItem)
    QX_END_INTERFACE_MAP()

    static constexpr const wchar_t* kDropHandlerFile = L"ECATItemDropHandler.gd";

    // The item's type text, handed to the drop handler. Empty here.
    virtual qx::kfe::StringBase<char> GetTypeName();

    // --- IzrProjectItemUI: persisted items can always be renamed, deleted and ... -------------
    HRESULT STDMETHODCALLTYPE CanCapability4() noexcept override;
    HRESULT STDMETHODCALLTYPE ProjectItemMethod10() noexcept override;
    HRESULT STDMETHODCALLTYPE CanDelete() noexcept override;
    // With a logic item: S_FALSE, nothing changed, for a name the model's rules refuse; else the
    // logic item and "ECAT.Name" take the name and the host item is renamed, and when the host
    // refuses, both get their former value back and the host's answer is returned. Without a
    // logic item, "ECAT.Name" and the host rename without checks.
    HRESULT STDMETHODCALLTYPE Rename(LPCWSTR name) noexcept override;

    // After a property dialog closed with OK: a valid "ECAT.Name" becomes the logic item's name
    // and the host item's when it differs. A text the rules refuse leaves the host item alone
    // and writes the logic item's name back to "ECAT.Name". Without a logic item, nothing.
    void SyncNameFromProperties() noexcept;

    // --- IovVariableNamespaceItemUI ---------------------------------------------------------
    // E_POINTER for a null argument; else the item's GetPropertyBag.
    HRESULT STDMETHODCALLTYPE ForwardVariableNamespaceCall(IovProjectItem* item,
                                                           IovProjectPropertyBag** bag) noexcept override;
    // "qx.variable.Memory" and "qx.variable.Alias". E_POINTER for a null out; E_OUTOFMEMORY
    // with 0 and null.
    HRESULT STDMETHODCALLTYPE GetVariableNamespaces(ULONG* count, BSTR** names) noexcept override;
    HRESULT STDMETHODCALLTYPE VariableNamespaceMethod5() noexcept override;
    HRESULT STDMETHODCALLTYPE VariableNamespaceMethod6() noexcept override;

    // --- IovProjectExtendedName, IovAssemblyDeploymentSupport -------------------------------
    // The device's identity label, null without a device logic item. E_POINTER for a null out.
    HRESULT STDMETHODCALLTYPE GetExtendedName(BSTR* name) noexcept override;
    HRESULT STDMETHODCALLTYPE Method3() noexcept override;
    // The device's key text, null without a device logic item. E_POINTER for a null out.
    HRESULT STDMETHODCALLTYPE GetDeploymentKeyText(BSTR* text) noexcept override;
    HRESULT STDMETHODCALLTYPE Method5() noexcept override;
    HRESULT STDMETHODCALLTYPE Method6() noexcept override;

    // --- IRKBSupport, IovProjectCustomItemValidator -----------------------------------------
    HRESULT STDMETHODCALLTYPE IsRKBSupported(ULONG* supported) noexcept override;
    // Null text; E_POINTER for a null out.
    HRESULT STDMETHODCALLTYPE GetValidationText(BSTR* text) noexcept override;
    // 0, no warning; E_POINTER for a null out.
    HRESULT STDMETHODCALLTYPE Validate(ULONG* state) noexcept override;

    // --- IovProjectDragDrop -----------------------------------------------------------------
    // Asked what a drop would do (flags without 0x2): effect 4 for flags 0 or with bit 0x1 or
    // 0x4, else untouched. The drop: the drop-handler program file runs with the arguments and
    // effect is 1; a missing program file does nothing (S_OK). Failures to reach the host
    // services are returned. E_POINTER for a null effect.
    HRESULT STDMETHODCALLTYPE OnDrop(DWORD_PTR a, DWORD_PTR b, DWORD_PTR c, DWORD_PTR d, ULONG flags,
                                     ULONG* effect) noexcept override;
    HRESULT STDMETHODCALLTYPE DragDropMethod4(DWORD_PTR, DWORD_PTR, DWORD_PTR, DWORD_PTR) noexcept override;
    HRESULT STDMETHODCALLTYPE DragDropMethod5(DWORD_PTR, DWORD_PTR, DWORD_PTR, DWORD_PTR) noexcept override;
    HRESULT STDMETHODCALLTYPE DragDropMethod6(DWORD_PTR, DWORD_PTR, DWORD_PTR) noexcept override;
    HRESULT STDMETHODCALLTYPE DragDropMethod7(DWORD_PTR, DWORD_PTR, DWORD_PTR) noexcept override;
    HRESULT STDMETHODCALLTYPE DragDropMethod8(DWORD_PTR, DWORD_PTR, DWORD_PTR) noexcept override;
    HRESULT STDMETHODCALLTYPE DragDropMethod9(DWORD_PTR, DWORD_PTR, DWORD_PTR) noexcept override;
    HRESULT STDMETHODCALLTYPE DragDropMethod10() noexcept override;

    // Status handler of the online-state commands, called with the enabled flag set: it stays
    // set only when the nearest target above answers that it can be reached and the device is
    // found on it by name with an id other than 0.
    void UpdateOnlineCommandStatus(CommandStatusRecord** status) noexcept;

    // The host project item behind an item object, with a reference. E_POINTER for a null
    // object; E_INVALIDARG for a null out or one that holds a pointer; E_NOINTERFACE, out null,
    // for an object that is no project item UI; else its QueryHostItem.
    static HRESULT GetProjectItemOf(IUnknown* object, IovProjectItem** item) noexcept;

protected:
    CBaseItem();
    ~CBaseItem() override;

private:
    // The text of "ECAT.Name" into value; false when the bag has none.
    bool ReadNameProperty(CqxBSTR& value) noexcept;
};

} // namespace qx::ecat::configurator::ov
