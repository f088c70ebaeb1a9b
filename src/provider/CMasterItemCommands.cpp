// The master's commands and context menu.

#include "provider/CMasterItem.h"

#include "framework/CqxBSTR.h"
#include "model/CMasterLogicItem.h"
#include "model/CTargetLogicItem.h"
#include "provider/CProviderHelper.h"
#include "provider/ItemTypes.h"
#include "provider/MenuRows.h"
#include "qx/kfe/osdep/Path.h"

namespace qx::ecat::configurator::ov {
namespace {

// State value shared by both command keys below, so that the two commands are registered for the
// same initial state.
constexpr ULONG kInitialCommandState = 2;
constexpr ULONG kInputTargetAddress = 11;
constexpr LONG kUtilitiesText = 113;
constexpr LONG kImportProfilesText = 120;
constexpr LONG kOnlineStateText = 153;

// Runs RegisterCommands as a side effect of static initialisation; the comma operator drops its
// void result and yields true for the constant.
const bool kCommandsRegistered = (CMasterItem::RegisterCommands(), true);

} // namespace

void CMasterItem::RegisterCommands() {
    CommandMap<CMasterItem>& map = CommandMap<CMasterItem>::Instance();
    // This one key registers both the handler and the status entry; the two must stay equal for
    // UpdateOnlineCommandStatus to apply to this command.
    const CommandKey online{CzrCommandId{kOnlineStateCommand, 0}, 0, 0, kInitialCommandState};
    const CommandKey import{CzrCommandId{kImportProfilesCommand, 0}, 0, 0, kInitialCommandState};
    map.Register(online, SyxCmdEntry<CMasterItem>(&CMasterItem::ShowOnlineMasterState));
    SyxStatusEntry<CMasterItem> onlineStatus;
    onlineStatus.statusUpdate = &CMasterItem::UpdateOnlineCommandStatus;
    map.RegisterStatus(online, onlineStatus);
    map.Register(import, SyxCmdEntry<CMasterItem>(&CMasterItem::ImportDeviceProfiles));
}

HRESULT CMasterItem::BuildItems(ULONG flags, IzrMenuTarget* target, ULONG* position) {
    // The base rows go in first through the same target and position that MenuRows then continues
    // with.
    CBaseItem::BuildItems(flags, target, position);
    MenuRows rows(flags, target, position, GetOwner());
    rows.OpenSubmenu(kUtilitiesText, 0, 0);
    rows.AddCommand(kImportProfilesCommand, kImportProfilesText, 0, 0);
    rows.CloseSubmenu();
    rows.AddCommand(kOnlineStateCommand, kOnlineStateText, 3, 4000);
    return S_OK;
}

void CMasterItem::ImportDeviceProfiles() {
    const CqxBSTR path(qx::kfe::osdep::CombinePath(GetProviderHelper()->GetComponentDir(), kImportProgram));
    auto* const master = GetLogicItemAs<logic::CMasterLogicItem>();
    // No master, no parent and a parent of another type all end as null here, so one test below
    // covers them.
    logic::CTargetLogicItem* const target =
        master != nullptr ? dynamic_cast<logic::CTargetLogicItem*>(master->GetParent()) : nullptr;
    IovHostServices* const services = GetHostServices();
    if (target == nullptr || services == nullptr) {
        return;
    }
    CqxComPtr<IovProgramFile> program;
    // A call that succeeds but hands out no object is treated like a failure.
    if (FAILED(services->OpenProgramFile(path.Get(), program.Receive())) || !program) {
        return;
    }
    // Held in a local so that the pointer from c_str() stays valid during the call below.
    const qx::kfe::StringBase<wchar_t> address(target->GetAddress());
    program->SetTextInput(kInputTargetAddress, address.c_str(), 0);
    program->Run();
    program->Close();
    // The devices are re-initialised before the host is told of the change, so that it finds the
    // new profile data.
    ReloadDeviceSubtree(GetOwner(), kMasterType, GetHostProjectItem());
    NotifyHostItemChanged(kChangedByCommand);
}

} // namespace qx::ecat::configurator::ov
