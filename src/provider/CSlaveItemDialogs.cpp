// The slave's property dialog, its online state pages and the runtime properties they read.

#include "provider/CSlaveItem.h"

#include "framework/BoundaryGuard.h"
#include "model/CPDOCollectionLogicItem.h"
#include "model/CSlaveLogicItem.h"
#include "model/LogicResult.h"
#include "provider/COVProvider.h"
#include "provider/CProviderHelper.h"
#include "provider/InitCmdPersistence.h"
#include "provider/LoadResString.h"
#include "provider/PropertyPageDialog.h"

namespace qx::ecat::configurator::ov {
namespace {

constexpr HRESULT kNoLogicItem = static_cast<HRESULT>(logic::LogicInvalidArgument);
constexpr LONG kPropertiesTitle = 132;
constexpr LONG kOnlineStateTitle = 131;
constexpr ULONG kRuntimeOnly = 0;
constexpr ULONG kPersist = 1;

using WString = qx::kfe::StringBase<wchar_t>;

BOOL AsBool(bool value) noexcept {
    return value ? TRUE : FALSE;
}

} // namespace

void STDMETHODCALLTYPE CSlaveItem::PublishRuntimeProperties() noexcept {
    // The method returns nothing and is noexcept, so a throw has to end here. Values set before
    // the throw stay set, the later ones keep their old content.
    try {
        auto* const slave = GetLogicItemAs<logic::CSlaveLogicItem>();
        if (slave == nullptr) {
            return;
        }
        SetBool(L"_isRPCOpen", AsBool(slave->IsConnected()), kRuntimeOnly);
        SetInt32(L"_serverHandle", static_cast<LONG>(slave->GetSession()), kRuntimeOnly);
        SetBool(L"_SyncInputEnabled", AsBool(slave->Settings().inputSyncEnabled), kRuntimeOnly);
        SetBool(L"_SyncOutputEnabled", AsBool(slave->Settings().outputSyncEnabled), kRuntimeOnly);
        const logic::CCommonLogicItem* const master = slave->GetParent();
        // Without a parent the text is written empty and not skipped, so that no name from an
        // earlier call remains.
        SetText(L"_masterName", master != nullptr ? master->GetName().c_str() : L"", kRuntimeOnly);
    } catch (...) {
        // The pages then show what they found before.
    }
}

HRESULT STDMETHODCALLTYPE CSlaveItem::ShowProperties() noexcept try {
    auto* const slave = GetLogicItemAs<logic::CSlaveLogicItem>();
    if (slave == nullptr) {
        return kNoLogicItem;
    }
    IovHostServices* const services = GetHostServices();
    IovProjectItem* const hostItem = GetHostProjectItem();
    // Both are needed before the dialog opens: the services show it, and the host item takes the
    // results after OK.
    if (services == nullptr || hostItem == nullptr) {
        return E_UNEXPECTED;
    }
    // Must come before the dialog, because the pages get this item as their property bag and read
    // the runtime values from it.
    static_cast<IqxECATOVProviderAction*>(this)->PublishRuntimeProperties();
    WString title;
    LoadResString(title, kPropertiesTitle);
    const HRESULT shown = ShowPropertyPageDialog(*services, GetProviderHelper()->GetComponentDir(), title,
                                                 kPropertyPages, static_cast<IovProjectPropertyBag*>(this));
    // Compared with S_OK and not tested with SUCCEEDED, so that another success code such as
    // S_FALSE also counts as not confirmed.
    if (shown != S_OK) {
        // Cancelled, or the dialog could not be shown: nothing of the pages is taken over.
        return S_OK;
    }
    // After OK every step runs, whatever the one before answered.
    SyncNameFromProperties();
    // LoadLogicFromProperties has no read for the PDO selection, so the PDOs are handled by this
    // separate step.
    ResyncPDOs();
    LoadLogicFromProperties(hostItem, slave);
    // The init commands are written from the SDO collection; a slave without one has none to
    // write.
    if (const logic::CSDOCollectionLogicItem* const sdos = slave->GetSDOCollection(); sdos != nullptr) {
        SaveInitCmds(sdos, hostItem);
    }
    // Comes last, so that whoever reacts to the notice finds the model and the bag already
    // updated.
    NotifyHostItemChanged(kChangedByCommand);
    return S_OK;
}
// Handler of the function's try block. The function is noexcept, so an exception that got past it
// would end the process.
QX_CATCH_RETURN()

HRESULT CSlaveItem::ResyncPDOs() noexcept try {
    auto* const slave = GetLogicItemAs<logic::CSlaveLogicItem>();
    if (slave == nullptr) {
        return kNoLogicItem;
    }
    // An owner of another type skips the resynchronisation only; the selection below is still
    // written.
    if (auto* const provider = dynamic_cast<COVProvider*>(GetOwner()); provider != nullptr) {
        provider->ResyncSlavePDOs(GetHostProjectItem(), slave);
    }
    if (const logic::CPDOCollectionLogicItem* const pdos = slave->GetPDOCollection(); pdos != nullptr) {
        // Written after the resynchronisation, so the bag gets the selection as the model holds it
        // by then. The setter's answer is not passed on.
        SetText(L"ECAT.Slave.SelectedPDOIndex", pdos->GetSelectedPDOIndexText().c_str(), kPersist);
    }
    return S_OK;
}
QX_CATCH_RETURN()

void CSlaveItem::ShowOnlineDeviceState() {
    auto* const slave = GetLogicItemAs<logic::CSlaveLogicItem>();
    IovHostServices* const services = GetHostServices();
    if (slave == nullptr || services == nullptr) {
        return;
    }
    static_cast<IqxECATOVProviderAction*>(this)->PublishRuntimeProperties();
    WString title;
    LoadResString(title, kOnlineStateTitle);
    title += L" - ";
    // The slave's name tells the windows of several slaves apart: for a slave named Drive3 the
    // title is the resource text followed by " - Drive3".
    title += slave->GetName().c_str();
    // The pages only show the live state: their answer is not looked at.
    ShowPropertyPageDialog(*services, GetProviderHelper()->GetComponentDir(), title, kOnlineStatePages,
                           static_cast<IovProjectPropertyBag*>(this));
}

} // namespace qx::ecat::configurator::ov
