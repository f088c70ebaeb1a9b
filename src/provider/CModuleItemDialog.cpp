// The module's property page.

#include "provider/CModuleItem.h"

#include "framework/BoundaryGuard.h"
#include "framework/CqxBSTR.h"
#include "model/CModuleLogicItem.h"
#include "model/LogicResult.h"
#include "provider/CProviderHelper.h"
#include "provider/InitCmdPersistence.h"
#include "provider/LoadResString.h"
#include "qx/kfe/osdep/Path.h"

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
    CqxBSTR page(qx::kfe::osdep::CombinePath(GetProviderHelper()->GetComponentDir(), kGeneralPage));
    BSTR pages[] = {page.Get()};
    // The page edits the item through the item's own bag, which forwards to the host item's.
    IovProjectPropertyBag* bags[] = {static_cast<IovProjectPropertyBag*>(this)};
    qx::kfe::StringBase<wchar_t> titleText;
    const CqxBSTR title(LoadResString(titleText, kPropertiesTitle));
    if (services->ShowPropertyPages(title.Get(), 1, pages, bags) != S_OK) {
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
