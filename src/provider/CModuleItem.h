#pragma once

#include "provider/CBaseItem.h"
#include "provider/CommandMapItem.h"

#include <host/DeviceItemInfo.h>

#include <unknwn.h>

namespace qx::ecat::configurator::logic {
class CCommonLogicItem;
class CModuleLogicItem;
}

namespace qx::ecat::configurator::ov {

// The item object of a module in a slot of a modular Ethernet or E-bus slave, bound to one
// CModuleLogicItem: its icon, help and validation, its property page, its check through the
// slave above, its identity for the host's I/O-variable tools, and the pair that moves the
// module's settings between its logic item and the host item's properties. It has no commands
// and no menu entries of its own.
//
// A module whose logic item does not resolve opens no dialog, writes nothing and answers a
// failure from the operations that need the module.
class CModuleItem : public CommandMapItem<CModuleItem, CBaseItem>, public IIOVariableCollection {
public:
    QX_BEGIN_INTERFACE_MAP(CModuleItem, IIOVariableCollection)
    QX_INTERFACE_ENTRY_CHAIN(CBaseItem)
    QX_END_INTERFACE_MAP()

    static constexpr const wchar_t* kGeneralPage = L"ECATModuleGeneralProperty.gd";
    static constexpr const wchar_t* kProviderName = L"QX-Paxum for EtherCAT";

    // Writes "_logicItemPtr" (not persisted), the module's identity, names, slot, PDO group and
    // object-dictionary flag (persisted), the PDO selection when the module has a PDO collection,
    // then the init commands when it has an SDO collection. A setter that fails does not stop the
    // others. E_POINTER for a null argument; the failure of reaching the bag.
    static HRESULT SaveLogicToProperties(IUnknown* hostItem, logic::CModuleLogicItem* module) noexcept;
    // The slot from "ECAT.Module.Address"; a value that cannot be read leaves the slot as it is.
    // E_POINTER for a null argument; the failure of reaching the bag.
    static HRESULT LoadLogicFromProperties(IUnknown* hostItem, logic::CModuleLogicItem* module) noexcept;

    // --- IqxECATOVProviderAction ------------------------------------------------------------
    // E_FAIL without a logic item; S_OK when upward is false (a module has no item children).
    // Upward: the nearest Ethernet slave above, else the nearest E-bus slave, checked upward
    // alone; S_OK when there is neither or its object has no check. Host failures as received.
    HRESULT STDMETHODCALLTYPE VerifyOnTarget(bool upward, bool downward) noexcept override;
    qx::kfe::StringBase<char> GetTypeName() override;
    // The host's unbind on request: the module leaves the model. S_OK, also without one.
    HRESULT ReleaseLogicItem() noexcept;

    // "ECAT_Module.png" from the host services, whatever the state; without host services,
    // the framework's state-0 icon.
    HRESULT STDMETHODCALLTYPE GetIcon(ULONG state, HICON* icon) noexcept override;
    // The framework's binding, then the host services.
    HRESULT STDMETHODCALLTYPE BindToHost() noexcept override;
    // The framework's rows only.
    HRESULT BuildItems(ULONG flags, IzrMenuTarget* target, ULONG* position) override;

    // The general page; after OK the name, the slot, the init commands into the host item and
    // 0x220 (whose failure is answered). S_OK after a cancel; 0x80054402 without a module logic
    // item; E_UNEXPECTED without host services.
    HRESULT STDMETHODCALLTYPE ShowProperties() noexcept override;
    // Arguments: BSTR* title, BSTR* description, HICON* icon, BSTR* help file, BSTR* topic.
    // E_POINTER when any is null.
    HRESULT STDMETHODCALLTYPE GetHelpInfo(DWORD_PTR title, DWORD_PTR description, DWORD_PTR icon,
                                          DWORD_PTR helpFile, DWORD_PTR topic) noexcept override;

    // --- IovProjectCustomItemValidator ------------------------------------------------------
    // "Unknown Device" for a module logic item without a device profile, else null. E_POINTER
    // for a null out.
    HRESULT STDMETHODCALLTYPE GetValidationText(BSTR* text) noexcept override;
    // 1 for a module logic item without a device profile, else 0. E_POINTER for a null out.
    HRESULT STDMETHODCALLTYPE Validate(ULONG* state) noexcept override;

    // --- IIOVariableCollection --------------------------------------------------------------
    // The provider's name and the module's identity blob as UTF-8. E_POINTER for a null out;
    // 0x80054402 without a module logic item; E_OUTOFMEMORY. On failure the outs are null and 0.
    HRESULT STDMETHODCALLTYPE GetIOVariableCollection(BSTR* providerName, ULONG* byteCount,
                                                      BYTE** bytes) noexcept override;

protected:
    CModuleItem();
    ~CModuleItem() override;

private:
    // Whether the linked logic item is a module whose device profile is missing. Throws
    // std::bad_alloc.
    bool LacksDeviceProfile();
};

} // namespace qx::ecat::configurator::ov
