#pragma once

#include "framework/BoundaryGuard.h"
#include "framework/CqxBSTR.h"
#include "framework/HostServicesAccess.h"
#include "provider/CSlaveItem.h"
#include "provider/CommandMap.h"
#include "provider/CommandMapItem.h"
#include "provider/IovProjectItemNewDialogImpl.h"
#include "provider/MenuRows.h"

namespace qx::ecat::configurator::ov {

// What the Ethernet and the E-bus slave items add to CSlaveItem, alike for both: the icon, the
// context menu with its one command, the online device state, and the wizards of the host's
// "new" dialog. T gives its offers (kNewDialogTypes) and whether its icon refuses a null out
// (kRefusesNullIcon).
template <class T>
class PlainSlaveItem : public CommandMapItem<T, CSlaveItem>, public IovProjectItemNewDialogImpl<T, -1> {
public:
    static constexpr GUID kOnlineStateCommand = {
        0x7E71E78E, 0x8209, 0x4B82, {0x9A, 0x0C, 0x32, 0x25, 0x5E, 0x9F, 0xE4, 0x32}};
    static constexpr wchar_t kIconImage[] = L"ECAT_Slave.png";
    static constexpr LONG kOnlineStateText = 115;
    static constexpr ULONG kInitialCommandState = 2;

    // Fills T's command tables; run once while the module loads.
    static void RegisterCommands() {
        CommandMap<T>& map = CommandMap<T>::Instance();
        const CommandKey online{CzrCommandId{kOnlineStateCommand, 0}, 0, 0, kInitialCommandState};
        map.Register(online, SyxCmdEntry<T>(&T::ShowOnlineDeviceState));
        SyxStatusEntry<T> status;
        status.statusUpdate = &T::UpdateOnlineCommandStatus;
        map.RegisterStatus(online, status);
    }

    // "ECAT_Slave.png" from the host services; without them the framework's state-0 icon.
    HRESULT STDMETHODCALLTYPE GetIcon(ULONG, HICON* icon) noexcept override try {
        if constexpr (T::kRefusesNullIcon) {
            if (icon == nullptr) {
                return E_POINTER;
            }
        }
        CzrProvider* const owner = this->GetOwner();
        CqxComPtr<IovHostServices> services;
        if (FAILED(
                ::GetHostServices(owner != nullptr ? owner->GetHostSite() : nullptr, services.Receive())) ||
            !services) {
            return CzrProjectItemUI::GetIcon(0, icon);
        }
        const CqxBSTR image{qx::kfe::StringBase<wchar_t>(kIconImage)};
        return services->LoadIconFromFile(image.Get(), icon);
    }
    QX_CATCH_RETURN()

    HRESULT BuildItems(ULONG flags, IzrMenuTarget* target, ULONG* position) override {
        CBaseItem::BuildItems(flags, target, position);
        MenuRows rows(flags, target, position, this->GetOwner());
        rows.AddCommand(kOnlineStateCommand, kOnlineStateText, 3, 4000);
        return S_OK;
    }

protected:
    // Not noexcept: the bases allocate, and a refused allocation must reach the registry's guard.
    PlainSlaveItem() { static_cast<void>(kCommandsRegistered); }
    ~PlainSlaveItem() override = default;

private:
    // T's tables are filled while the module loads, before any item of T exists.
    static inline const bool kCommandsRegistered = (RegisterCommands(), true);
};

} // namespace qx::ecat::configurator::ov
