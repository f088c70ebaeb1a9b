#pragma once

#include "framework/CqxComPtr.h"
#include "framework/QXIM.h"
#include "provider/CBaseItem.h"
#include "provider/CommandMapItem.h"
#include "provider/IovProjectItemNewDialogImpl.h"

#include <host/HostServices.h>

namespace qx::ecat::configurator::logic {
class CMasterLogicItem;
}

namespace qx::ecat::configurator::ov {

// The item object of an EtherCAT master under a real-time target: its icon, help, menu and
// commands, its property pages and online state page, its check against the live target, the
// slave wizard in the host's "new" dialog, and its settings moved between its
// CMasterLogicItem and the host item's properties.
//
// A master whose logic item does not resolve opens no dialog, writes nothing and answers
// 0x80054402 from its dialogs.
class CMasterItem : public CommandMapItem<CMasterItem, CBaseItem>,
                    public IovProjectItemNewDialogImpl<CMasterItem, -1> {
public:
    QX_BEGIN_INTERFACE_MAP(CMasterItem, IovProjectItemNewDialog)
    QX_INTERFACE_ENTRY_CHAIN(CBaseItem)
    QX_END_INTERFACE_MAP()

    static constexpr GUID kOnlineStateCommand = {
        0x7E71E78E, 0x8209, 0x4B82, {0x9A, 0x0C, 0x32, 0x25, 0x5E, 0x9F, 0xE4, 0x32}};
    static constexpr GUID kImportProfilesCommand = {
        0xB669C40C, 0x240F, 0x46DE, {0x9E, 0x7B, 0x18, 0xE7, 0x76, 0xBC, 0x14, 0xD7}};
    // The host service with which the master registers its own identity's item id.
    static constexpr GUID kIdentityService = {
        0xDF17D752, 0xA81D, 0x4C60, {0xA0, 0xB2, 0xFF, 0xD9, 0x32, 0x35, 0xAC, 0xBB}};
    // The slave create-new wizard, ended by a null GUID.
    static constexpr GUID kNewDialogTypes[] = {
        {0x40E4326F, 0x14EC, 0x4F03, {0x87, 0xD9, 0x28, 0x75, 0xE6, 0x4E, 0x5C, 0xEE}},
        {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}},
    };

    static constexpr const wchar_t* kGeneralPage = L"ECATMasterGeneralProperty.gd";
    static constexpr const wchar_t* kBasicPage = L"ECATMasterBasicProperty.gd";
    static constexpr const wchar_t* kDCPage = L"ECATMasterDCProperty.gd";
    static constexpr const wchar_t* kStatePage = L"ECATMasterStateProperty.gd";
    static constexpr const wchar_t* kImportProgram = L"ImportDeviceProfiles.gd";

    // Fills the master's command tables; run once while the module loads.
    static void RegisterCommands();

    // Writes "_logicItemPtr" (not persisted) and the six "ECAT." keys (persisted) of the master
    // into the host item's bag, in that order. E_POINTER for a null argument; the failure of
    // reaching the bag or of the first setter that fails (the keys after it are not written).
    static HRESULT SaveLogicToProperties(IUnknown* hostItem, logic::CMasterLogicItem* master) noexcept;
    // Reads the adapter index, user shift, cyclic percentage, comments and LRW flag from the
    // host item's bag into the master; a key that cannot be read leaves its field as it is. The
    // name is not read. E_POINTER for a null argument; the failure of reaching the bag.
    static HRESULT LoadLogicFromProperties(IUnknown* hostItem, logic::CMasterLogicItem* master) noexcept;

    // Re-initialises the logic items below the host item of the type after new device profiles
    // came in; items whose "_logicItemPtr" names no logic item are passed over, their children
    // still visited. The I/O-variable items of a slave's rebuilt entries are linked to them again
    // through provider's host (left as they are without provider).
    static void ReloadDeviceSubtree(CzrProvider* provider, const GUID& type, IovProjectItem* hostItem) noexcept;

    // --- IqxECATOVProviderAction ------------------------------------------------------------
    // E_FAIL without a logic item or for a master not on the target; the target link's and the
    // model's failures as they are. The children's results do not change the answer.
    HRESULT STDMETHODCALLTYPE VerifyOnTarget(bool upward, bool downward) noexcept override;
    // "_isRPCOpen" and "_serverHandle" of the connected target, not persisted; nothing without
    // a master logic item under a target.
    void STDMETHODCALLTYPE PublishRuntimeProperties() noexcept override;

    qx::kfe::StringBase<char> GetTypeName() override;

    // "ECAT_Master.png" from the host services; a first child that is a 7321 chassis is handed
    // to the host item's method 14 first. Without host services, the framework's state-0 icon.
    HRESULT STDMETHODCALLTYPE GetIcon(ULONG state, HICON* icon) noexcept override;
    // The framework's binding and the host services, then the target link and the registration
    // of the own identity (whose failure does not fail the binding).
    HRESULT STDMETHODCALLTYPE BindToHost() noexcept override;

    HRESULT BuildItems(ULONG flags, IzrMenuTarget* target, ULONG* position) override;

    // The three property pages; after OK the name, the five settings and 0x220. S_OK after a
    // cancel; 0x80054402 without a logic item; E_UNEXPECTED without host services.
    HRESULT STDMETHODCALLTYPE ShowProperties() noexcept override;
    // Arguments: BSTR* title, BSTR* description, HICON* icon, BSTR* help file, BSTR* topic.
    // E_POINTER when any is null.
    HRESULT STDMETHODCALLTYPE GetHelpInfo(DWORD_PTR title, DWORD_PTR description, DWORD_PTR icon,
                                          DWORD_PTR helpFile, DWORD_PTR topic) noexcept override;

    // 3. E_POINTER for a null out.
    HRESULT STDMETHODCALLTYPE GetDeployKind(ULONG* kind) noexcept override;

    // The execute handlers of the two commands.
    void ShowOnlineMasterState();
    void ImportDeviceProfiles();

protected:
    CMasterItem();
    ~CMasterItem() override;

private:
    // Finds the master's related host object and registers its identity's item id.
    void RegisterOwnIdentity() noexcept;

    // The target's link; null when the master's parent is no real-time target.
    CqxComPtr<IUnknown> targetLink_;
    QXIM ownIdentity_;
    // Kept from the registration, so that the destructor reaches the same service without the
    // provider, which may be gone by then.
    CqxComPtr<IovItemIdentityService> identityService_;
};

} // namespace qx::ecat::configurator::ov
