// The module's property page.

#include "provider/CModuleItem.h"

#include "framework/BoundaryGuard.h"
#include "model/CModuleLogicItem.h"
#include "model/LogicResult.h"
#include "provider/CProviderHelper.h"
#include "provider/InitCmdPersistence.h"
#include "provider/LoadResString.h"
#include "provider/PropertyPageDialog.h"

namespace qx::ecat::configurator::ov {
namespace {

constexpr HRESULT kNoLogicItem = static_cast<HRESULT>(logic::LogicInvalidArgument);
constexpr LONG kPropertiesTitle = 163;

} // namespace

HRESULT STDMETHODCALLTYPE CModuleItem::ShowProperties() noexcept try {
    auto* const module = GetLogicItemAs<logic::CModuleLogicItem>();
    if (module == nullptr) {
        return kNoLogicItem;
    }
    IovHostServices* const services = GetHostServices();
    IovProjectItem* const hostItem = GetHostProjectItem();
    if (services == nullptr || hostItem == nullptr) {
        return E_UNEXPECTED;
    }
    qx::kfe::StringBase<wchar_t> title;
    LoadResString(title, kPropertiesTitle);
    const wchar_t* const pages[] = {kGeneralPage};
    // The page edits the item through the item's own bag, which forwards to the host item's.
    if (ShowPropertyPageDialog(*services, GetProviderHelper()->GetComponentDir(), title, pages,
                               static_cast<IovProjectPropertyBag*>(this)) != S_OK) {
        // Cancelled, or the dialog could not be shown: nothing of the page is taken over.
        return S_OK;
    }
    SyncNameFromProperties();
    LoadLogicFromProperties(hostItem, module);
    if (const logic::CSDOCollectionLogicItem* sdos = module->GetSDOCollection(); sdos != nullptr) {
        SaveInitCmds(sdos, hostItem);
    }
    return NotifyHostItemChanged(kChangedByCommand);
}
QX_CATCH_RETURN()

} // namespace qx::ecat::configurator::ov
