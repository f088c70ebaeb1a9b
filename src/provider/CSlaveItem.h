#pragma once

#include "framework/CqxComPtr.h"
#include "provider/CBaseItem.h"
#include "qx/kfe/StringBase.h"

#include <host/DeviceItemInfo.h>
#include <host/Project.h>

#include <unknwn.h>

#include <map>

namespace qx::ecat::configurator::logic {
class CPDOCollectionLogicItem;
class CSlaveLogicItem;
}

namespace qx::ecat::configurator::ov {

// The common base of the slave item objects (Ethernet, E-bus and chassis slaves), each bound to
// one CSlaveLogicItem: its check on the target, its property dialog and online state pages,
// help, the warning of a slave without device profile, the description of its variables and
// its identity for the host's other components, the refresh of its I/O-variable items to the
// profile's default PDO selection, and the pair that moves the slave's settings
// between its logic item and the host item's properties.
//
// A slave whose logic item does not resolve opens no dialog, writes nothing and answers
// 0x80054402 from its dialogs, readers and refresh, and fails its check.
class CSlaveItem : public CBaseItem,
                   public IIOVariableCollection,
                   public IqxECATSlaveItemInfo,
                   public IqxECATRrefreshDefaultPDO {
public:
    QX_BEGIN_INTERFACE_MAP(CSlaveItem, IIOVariableCollection)
    QX_INTERFACE_ENTRY(IqxECATSlaveItemInfo)
    QX_INTERFACE_ENTRY(IqxECATRrefreshDefaultPDO)
    QX_INTERFACE_ENTRY_CHAIN(CBaseItem)
    QX_END_INTERFACE_MAP()

    static constexpr const wchar_t* kPropertyPages[] = {
        L"ECATSlaveGeneralProperty.gd",  L"ECATSlaveBasicProperty.gd", L"ECATSlaveMailboxProperty.gd",
        L"ECATSlaveWatchdogProperty.gd", L"ECATSlaveDCProperty.gd",    L"ECATSlaveInitCmdProperty.gd",
    };
    static constexpr const wchar_t* kOnlineStatePages[] = {
        L"ECATSlaveStateProperty.gd",
        L"ECATSlaveParametersProperty.gd",
    };

    // Writes the link (not persisted), the identity, the profile's values and the settings into
    // the host item's bag, then the init commands when the slave has an SDO collection. A
    // setter that fails does not stop the others. E_POINTER for a null argument; the failure of
    // reaching the bag.
    static HRESULT SaveLogicToProperties(IUnknown* hostItem, logic::CSlaveLogicItem* slave) noexcept;
    // Reads the page-editable settings back; a key that cannot be read leaves its field as it
    // is. A position address that another slave of the master holds is refused, and the
    // property gets the position the slave keeps. E_POINTER for a null argument; the failure of
    // reaching the bag.
    static HRESULT LoadLogicFromProperties(IUnknown* hostItem, logic::CSlaveLogicItem* slave) noexcept;

    // --- IqxECATOVProviderAction ------------------------------------------------------------
    // Upward: the nearest Ethernet slave above, else the nearest master, first. Then the device
    // itself: E_FAIL without a logic item or for a device not on the target; the model's
    // failure as it is. Downward: the E-bus slaves, then the modules below (0x80054484 when
    // one fails).
    HRESULT STDMETHODCALLTYPE VerifyOnTarget(bool upward, bool downward) noexcept override;
    // "_isRPCOpen", "_serverHandle", the two sync flags and the master's name, not persisted;
    // nothing without a slave logic item.
    void STDMETHODCALLTYPE PublishRuntimeProperties() noexcept override;

    qx::kfe::StringBase<char> GetTypeName() override;

    // The framework's binding, then the host services and the logic item.
    HRESULT STDMETHODCALLTYPE BindToHost() noexcept override;
    // The six property pages; after OK the name, the PDO selection, the settings, the init
    // commands and 0x220. S_OK after a cancel; 0x80054402 without a logic item; E_UNEXPECTED
    // without host services.
    HRESULT STDMETHODCALLTYPE ShowProperties() noexcept override;
    // Arguments: BSTR* title, BSTR* description, HICON* icon, BSTR* help file, BSTR* topic.
    // E_POINTER when any is null.
    HRESULT STDMETHODCALLTYPE GetHelpInfo(DWORD_PTR title, DWORD_PTR description, DWORD_PTR icon,
                                          DWORD_PTR helpFile, DWORD_PTR topic) noexcept override;
    // 0. E_POINTER for a null out.
    HRESULT STDMETHODCALLTYPE GetDeployKind(ULONG* kind) noexcept override;
    // "Unknown Device" for a slave without device profile, else null. E_POINTER for a null out.
    HRESULT STDMETHODCALLTYPE GetValidationText(BSTR* text) noexcept override;
    // 1 for a slave without device profile, else 0. E_POINTER for a null out.
    HRESULT STDMETHODCALLTYPE Validate(ULONG* state) noexcept override;

    // --- IIOVariableCollection --------------------------------------------------------------
    // "QX-Paxum for EtherCAT" and the identity blob in UTF-8 without NUL. E_POINTER for a null
    // out; 0x80054402 without a device logic item and E_OUTOFMEMORY, each with every out null
    // or 0.
    HRESULT STDMETHODCALLTYPE GetIOVariableCollection(BSTR* providerName, ULONG* byteCount,
                                                      BYTE** buffer) noexcept override;

    // --- IqxECATSlaveItemInfo ---------------------------------------------------------------
    // The item's identity record stays reachable beside the slave's identity.
    using CzrItemUI::GetIdentity;
    // From the host item's bag; a key that cannot be read gives 0.
    HRESULT STDMETHODCALLTYPE GetIdentity(ULONG* vendorId, ULONG* productCode, ULONG* revision,
                                          ULONG* serialNumber) noexcept override;
    HRESULT STDMETHODCALLTYPE GetPositionAddress(USHORT* address) noexcept override;
    // "ECAT.Adapter.Index" of the nearest master above (the Ethernet slave above an E-bus slave
    // has none); 0 when it cannot be read.
    HRESULT STDMETHODCALLTYPE GetAdapterIndex(ULONG* index) noexcept override;

    // --- IqxECATRrefreshDefaultPDO ----------------------------------------------------------
    // The PDOs of the chosen directions take the profile's default selection, which is written
    // as "ECAT.Slave.SelectedPDOIndex"; then SyncIOVariableItems, after which the PDOs of
    // those directions carry no change marks (their items are made). 0x80054402 without a logic
    // item, 0x80054401 for a slave without PDO collection (nothing changed); the failure of the
    // selection, of the write or of the synchronisation.
    HRESULT STDMETHODCALLTYPE RefreshDefaultPDO(bool inputs, bool outputs) noexcept override;

    // The slave's I/O-variable items of one or both directions by name, ordered (and so found)
    // without regard to case as the program's text type orders; of two with one name the later.
    using IOVariableItemMap = std::map<qx::kfe::StringBase<wchar_t>, CqxComPtr<IovProjectItem>>;

    // Brings the I/O-variable items of the chosen directions in line with the assigned PDOs of
    // pdos: an entry with a name and a data type code updates the item of its variable's name
    // and is linked to it, or gets a new item; the items of those directions that no entry
    // claimed are removed (and no entry keeps their id). 0; E_POINTER for null pdos;
    // 0x80054401 when memory runs out; the first failure of collecting, creating or updating
    // ends the walk with the items so far kept and none removed.
    HRESULT SyncIOVariableItems(logic::CPDOCollectionLogicItem* pdos, bool inputs, bool outputs) noexcept;
    // The I/O-variable children of the host item whose direction is chosen (0 inputs, 1
    // outputs), into items (emptied first). 0; E_UNEXPECTED for an unbound item; 0x80054401
    // when memory runs out; the failure of the service's look-up, of the child enumeration or
    // of a describe.
    HRESULT CollectIOVariableItems(bool inputs, bool outputs, IOVariableItemMap& items) noexcept;

    // Re-synchronises the PDOs' I/O-variable items with the slave and writes the PDO
    // selection. S_OK.
    HRESULT ResyncPDOs() noexcept;
    // The execute handler of the slave classes' online-state command.
    void ShowOnlineDeviceState();

protected:
    CSlaveItem();
    ~CSlaveItem() override;

private:
    // The unsigned value of the key in the host item's bag; 0 when it cannot be read.
    ULONG ReadHostUInt32(const wchar_t* key) noexcept;
};

} // namespace qx::ecat::configurator::ov
