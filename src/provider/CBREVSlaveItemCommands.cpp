// The chassis' commands and context menu.

#include "provider/CBREVSlaveItem.h"

#include "framework/CqxBSTR.h"
#include "framework/HostServicesAccess.h"
#include "model/CSlaveLogicItem.h"
#include "provider/CProviderHelper.h"
#include "provider/MenuRows.h"
#include "qx/kfe/osdep/Path.h"

namespace qx::ecat::configurator::ov {
namespace {

constexpr ULONG kInitialCommandState = 2;
constexpr LONG kUtilitiesText = 113;
constexpr LONG kRevertToScanText = 161;
constexpr LONG kOnlineStateText = 115;
// The revert program's controls.
constexpr ULONG kInputSession = 11;
constexpr ULONG kInputSlaveName = 9;
constexpr ULONG kInputMasterName = 10;

// Initialising this constant runs the registration as a side effect: the comma operator drops the
// void result and yields true. CommandMap::Instance() must therefore already work during static
// initialisation.
const bool kCommandsRegistered = (CBREVSlaveItem::RegisterCommands(), true);

} // namespace

void CBREVSlaveItem::RegisterCommands() {
    // Only names the constant whose initialiser calls this method. The value is discarded, so it
    // does not matter that the constant is not yet set during that call.
    static_cast<void>(kCommandsRegistered);
    CommandMap<CBREVSlaveItem>& map = CommandMap<CBREVSlaveItem>::Instance();
    SyxStatusEntry<CBREVSlaveItem> onlineStatus;
    onlineStatus.statusUpdate = &CBREVSlaveItem::UpdateOnlineCommandStatus;
    // The same key goes to Register and RegisterStatus, which ties the handler and the status
    // update to one command. Both commands share one status entry, so they are enabled by the same
    // rule, the base class's UpdateOnlineCommandStatus.
    const CommandKey revert{CzrCommandId{kRevertToScanCommand, 0}, 0, 0, kInitialCommandState};
    map.Register(revert, SyxCmdEntry<CBREVSlaveItem>(&CBREVSlaveItem::RevertToScanMode));
    map.RegisterStatus(revert, onlineStatus);
    const CommandKey online{CzrCommandId{kOnlineStateCommand, 0}, 0, 0, kInitialCommandState};
    map.Register(online, SyxCmdEntry<CBREVSlaveItem>(&CBREVSlaveItem::ShowOnlineDeviceState));
    map.RegisterStatus(online, onlineStatus);
}

// The base class adds its rows first, and the same position pointer then goes to MenuRows. The
// command ids must be the ones RegisterCommands uses, or a row would have no handler.
HRESULT CBREVSlaveItem::BuildItems(ULONG flags, IzrMenuTarget* target, ULONG* position) {
    CBaseItem::BuildItems(flags, target, position);
    MenuRows rows(flags, target, position, GetOwner());
    rows.OpenSubmenu(kUtilitiesText, 0, 0);
    rows.AddCommand(kRevertToScanCommand, kRevertToScanText, 0, 0);
    rows.CloseSubmenu();
    rows.AddSeparator(0, 0);
    rows.AddCommand(kOnlineStateCommand, kOnlineStateText, 3, 4000);
    return S_OK;
}

// Without a slave logic item there is no chassis to revert: nothing happens.
void CBREVSlaveItem::RevertToScanMode() {
    auto* const slave = GetLogicItemAs<logic::CSlaveLogicItem>();
    CzrProvider* const owner = GetOwner();
    CqxComPtr<IovHostServices> services;
    // The tests run left to right, so the host services are not requested when there is no slave.
    if (slave == nullptr ||
        FAILED(::GetHostServices(owner != nullptr ? owner->GetHostSite() : nullptr, services.Receive())) ||
        !services) {
        return;
    }
    const CqxBSTR path(qx::kfe::osdep::CombinePath(GetProviderHelper()->GetComponentDir(), kRevertProgramFile));
    CqxComPtr<IovProgramFile> program;
    if (FAILED(services->OpenProgramFile(path.Get(), program.Receive())) || !program) {
        return;
    }
    using Text = qx::kfe::StringBase<wchar_t>;
    // For a parent named "Line" and a slave named "Box 2" the program gets "QX-ECAT\Line" and
    // "QX-ECAT\Line\Box 2". Without a parent, the master text is the bare prefix.
    const Text master =
        Text(L"QX-ECAT\\") + (slave->GetParent() != nullptr ? slave->GetParent()->GetName() : Text());
    const Text slaveName = master + L"\\" + slave->GetName();
    // The inputs have to be set before Run, which takes no arguments of its own.
    program->SetNumberInput(kInputSession, static_cast<LONG>(slave->GetSession()));
    program->SetTextInput(kInputSlaveName, slaveName.c_str(), 0);
    program->SetTextInput(kInputMasterName, master.c_str(), 0);
    program->Run();
    program->Close();
}

} // namespace qx::ecat::configurator::ov
