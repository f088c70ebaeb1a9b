#pragma once

#include "provider/CSlaveItem.h"
#include "provider/CommandMapItem.h"
#include "provider/IovProjectItemNewDialogImpl.h"
#include "provider/IovProjectItemNewMenuImpl.h"
#include "provider/IovProjectItemObserverImpl.h"
#include "source/c/ovhw/ResTreeOwner.h"

#include <host/Chassis.h>

namespace qx::ecat::configurator::ov {

// The item object of the maker's expansion chassis: a slave whose slots hold the host's Modrix
// module items. Beside the slave it offers the Modrix tools its module container, owns the
// hardware resource tree read from "BREV-7321Resource.xml" (completed by its child items),
// hosts FPGA targets, accepts drops of Modrix modules and watches its Modrix module items.
//
// Lifetime: the observer is advised on the host item when the item binds and unadvised, exactly
// that registration, when the host unbinds it (unless the project is closing, where the host
// drops every registration itself). The tree lives as long as the object.
class CBREVSlaveItem : public CommandMapItem<CBREVSlaveItem, CSlaveItem>,
                       public IovProjectItemObserverImpl<CBREVSlaveItem>,
                       public IovProjectItemNewMenuImpl<CBREVSlaveItem>,
                       public IovProjectItemNewDialogImpl<CBREVSlaveItem, 146>,
                       public IbrevModuleContainer2,
                       public ovhw::ResTreeOwner,
                       public IovFPGAHost2,
                       public IovFpgaAlternateCompilationRoot {
public:
    QX_BEGIN_INTERFACE_MAP(CBREVSlaveItem, IovProjectItemNewMenu)
    QX_INTERFACE_ENTRY(IovProjectItemNewDialog)
    QX_INTERFACE_ENTRY(IovProjectItemObserver)
    QX_INTERFACE_ENTRY(IbrevModuleContainer)
    QX_INTERFACE_ENTRY(IovFPGAHost2)
    QX_INTERFACE_ENTRY(IovFPGAHost)
    QX_INTERFACE_ENTRY(IovFpgaAlternateCompilationRoot)
    QX_INTERFACE_ENTRY(IbrevModuleContainer2)
    QX_INTERFACE_ENTRY_FUNC(IovhwResourceTreeOwner, 0, &CBREVSlaveItem::GetResourceTreeInterface)
    QX_INTERFACE_ENTRY_FUNC(IovhwResourceTreeNode, 0, &CBREVSlaveItem::GetResourceTreeInterface)
    QX_INTERFACE_ENTRY_FUNC(IovhwResourceTreeNode2, 0, &CBREVSlaveItem::GetResourceTreeInterface)
    QX_INTERFACE_ENTRY_FUNC(IovhwResourceTreeNode3, 0, &CBREVSlaveItem::GetResourceTreeInterface)
    QX_INTERFACE_ENTRY_FUNC(IovhwResourceTreeNode4, 0, &CBREVSlaveItem::GetResourceTreeInterface)
    QX_INTERFACE_ENTRY_FUNC(IovhwResourceTreeNode5, 0, &CBREVSlaveItem::GetResourceTreeInterface)
    QX_INTERFACE_ENTRY_FUNC(IovEIOGResourceTree, 0, &CBREVSlaveItem::GetResourceTreeInterface)
    QX_INTERFACE_ENTRY_FUNC(IovEIOGResourceTree2, 0, &CBREVSlaveItem::GetResourceTreeInterface)
    QX_INTERFACE_ENTRY_CHAIN(CSlaveItem)
    QX_END_INTERFACE_MAP()

    static constexpr GUID kRevertToScanCommand = {
        0x9CF44FAE, 0x99F8, 0x4082, {0x95, 0x4A, 0xEF, 0x9C, 0x9A, 0xC5, 0x19, 0x17}};
    static constexpr GUID kOnlineStateCommand = {
        0x7E71E78E, 0x8209, 0x4B82, {0x9A, 0x0C, 0x32, 0x25, 0x5E, 0x9F, 0xE4, 0x32}};
    static constexpr wchar_t kIconImage[] = L"ECAT_BREVSlave.png";
    static constexpr wchar_t kResourceFile[] = L"BREV-7321Resource.xml";
    static constexpr wchar_t kRevertProgramFile[] = L"qxECATSlaveRevertToKVW.gd";
    static constexpr wchar_t kRootType[] = L"ProviderResourceTreeRoot";
    static constexpr wchar_t kProviderName[] = L"QX-Paxum for EtherCAT";
    // The module vendor of every supported module.
    static constexpr ULONG kModuleVendorId = 0x1C47;
    // The slot that stands for a module not yet in the model.
    static constexpr USHORT kUnplacedSlot = 254;
    // Host item types the chassis deals with.
    static constexpr GUID kModrixModuleType = {
        0x305F45FE, 0xA073, 0x4761, {0x80, 0xF9, 0xBA, 0xED, 0x2D, 0x98, 0xEA, 0xBE}};
    static constexpr GUID kFpgaTargetType = {
        0xB824FFC7, 0x1B3E, 0x4521, {0xA4, 0x9E, 0x67, 0x9E, 0x34, 0x11, 0x98, 0x7D}};
    static constexpr GUID kModuleNameSourceType = {
        0x2DEA7D11, 0x80F5, 0x4660, {0xA8, 0xA8, 0x65, 0x66, 0x6B, 0xAE, 0xF8, 0x0E}};

    // The FPGA wizard and a type of the host's, ended by a null GUID.
    static constexpr GUID kNewMenuTypes[] = {
        {0x00D3CFEC, 0xE0D0, 0x44DC, {0x9A, 0xAA, 0xC2, 0x61, 0x84, 0xF2, 0x83, 0xCB}},
        {0x897FB3DB, 0x6278, 0x4C55, {0xAC, 0x65, 0x47, 0x67, 0x55, 0x7D, 0xBF, 0xE3}},
        {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}},
    };
    // A type of the host's ("Modrix Modules..."), ended by a null GUID.
    static constexpr GUID kNewDialogTypes[] = {
        {0x7DE328F7, 0xB001, 0x4345, {0x8D, 0xCA, 0xBF, 0xA5, 0xA6, 0x7A, 0x49, 0x2D}},
        {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}},
    };

    // Fills the class's command tables; run once while the module loads.
    static void RegisterCommands();

    // --- Item UI ----------------------------------------------------------------------------
    // "ECAT_BREVSlave.png" from the host services; without them the framework's state-0 icon.
    // E_POINTER for a null out.
    HRESULT STDMETHODCALLTYPE GetIcon(ULONG state, HICON* icon) noexcept override;
    // "Utilities" > "Revert to Scan mode", a separator, "Online Device State...".
    HRESULT BuildItems(ULONG flags, IzrMenuTarget* target, ULONG* position) override;
    // The framework's bind, then the observer advised on the host item when an owner is given;
    // the advise's answer then stands for the bind's.
    HRESULT Bind(const GUID* itemId, IUnknown* site, IUnknown* parent, IUnknown* host, CzrProvider* owner) override;
    // Unadvises the observer unless the host item reports that it is being closed, then takes the
    // logic item out of the model. S_OK.
    HRESULT STDMETHODCALLTYPE Unbind() noexcept override;

    // Execute handler of "Revert to Scan mode": the host's program file with the target's session
    // and the chassis' and master's stack names; nothing when it cannot be opened.
    void RevertToScanMode();

    // --- IovProjectDragDrop, third method ---------------------------------------------------
    // 0 for a Modrix module item under an FPGA target or an item of kModuleNameSourceType, else 1;
    // 1 for an object that is no project item UI; a failing host call's answer.
    HRESULT STDMETHODCALLTYPE DragDropMethod5(DWORD_PTR dropped, DWORD_PTR, DWORD_PTR, DWORD_PTR) noexcept override;

    // --- IbrevModuleContainer2 --------------------------------------------------------------
    HRESULT STDMETHODCALLTYPE GetProviderName(BSTR* name) noexcept override;
    // The slave's stack id. E_POINTER for a null out; 0x80054402 without a slave logic item.
    HRESULT STDMETHODCALLTYPE GetChassisName(BSTR* name) noexcept override;
    // Slot 254: a module of the identity that is not in the model yet, named from the host's
    // item of kModuleNameSourceType; any other slot: the first module of the product code in
    // the slot (65535: in any slot above 8), E_FAIL when none, outs untouched. E_POINTER for a
    // null out; 0x80054402 without a slave logic item; E_OUTOFMEMORY, count set, without a
    // buffer.
    HRESULT STDMETHODCALLTYPE GetModuleDescription(USHORT slot, USHORT vendorId, USHORT productCode, ULONG* byteCount,
                                                   BYTE** bytes) noexcept override;
    // The provider helper's module product codes, each with the vendor 0x1C47. E_POINTER for a
    // null out; E_OUTOFMEMORY with every out null or 0.
    HRESULT STDMETHODCALLTYPE GetSupportedModules(ULONG* count, ULONG** vendorIds, ULONG** productCodes) noexcept override;

    // --- IovFPGAHost2 ------------------------------------------------------------------------
    HRESULT STDMETHODCALLTYPE FPGAHostMethod3() noexcept override;
    HRESULT STDMETHODCALLTYPE FPGAHostMethod4() noexcept override;

protected:
    CBREVSlaveItem();
    ~CBREVSlaveItem() override;

    // --- ovhw::ResTreeOwner -----------------------------------------------------------------
    // The empty root, filled from kResourceFile in the component folder; S_OK also when the
    // file is missing or does not parse. E_POINTER for a null out.
    HRESULT createRoot(ovhw::ResTreeNode** root) override;
    // Asks each child item that answers IovResourceTreeChild to add its resources. S_OK;
    // E_POINTER for a null root.
    HRESULT onRootCreated(ovhw::ResTreeNode* root) override;

    // --- IovProjectItemObserverImpl ---------------------------------------------------------
    void RegisterHandlers() override;

private:
    // The interface-map row of the eight resource-tree interfaces: ovhw::ResTreeOwnerBase's
    // answer, E_NOINTERFACE for any failure.
    static HRESULT GetResourceTreeInterface(void* object, REFIID iid, void** out, DWORD_PTR) noexcept;

    HRESULT OnModuleItemAdded(IovProjectItem* item);
    HRESULT OnModuleItemEvent(IovProjectItem* item);

    // The description texts of GetModuleDescription; empty when there is none.
    qx::kfe::StringBase<wchar_t> QueryHostModuleName();
    qx::kfe::StringBase<wchar_t> DescribeModuleByIdentity(logic::CSlaveLogicItem& chassis, USHORT vendorId,
                                                          USHORT productCode);
    static qx::kfe::StringBase<wchar_t> DescribeModuleInSlot(const logic::CSlaveLogicItem& chassis, USHORT slot,
                                                             USHORT productCode);
};

} // namespace qx::ecat::configurator::ov
