// The master's property dialog and its online state page.

#include "provider/CMasterItem.h"

#include "framework/BoundaryGuard.h"
#include "model/CMasterLogicItem.h"
#include "model/LogicResult.h"
#include "provider/CProviderHelper.h"
#include "provider/LoadResString.h"
#include "provider/PropertyHelpers.h"
#include "provider/PropertyPageDialog.h"

#include <host/Project.h>

#include <cstddef>

namespace qx::ecat::configurator::ov {
namespace {

constexpr HRESULT kNoLogicItem = static_cast<HRESULT>(logic::LogicInvalidArgument);
constexpr LONG kPropertiesTitle = 130;
constexpr LONG kOnlineStateTitle = 127;

using WString = qx::kfe::StringBase<wchar_t>;

// One dialog of the master's pages bound to bag: the host's answer. Throws std::bad_alloc.
template <std::size_t N>
HRESULT ShowPages(IovHostServices& services, const WString& componentDir, LONG titleId,
                  const wchar_t* const (&pages)[N], IovProjectPropertyBag* bag) {
    WString title;
    LoadResString(title, titleId);
    return ShowPropertyPageDialog(services, componentDir, title, pages, bag);
}

} // namespace

HRESULT STDMETHODCALLTYPE CMasterItem::ShowProperties() noexcept try {
    auto* const master = GetLogicItemAs<logic::CMasterLogicItem>();
    if (master == nullptr) {
        return kNoLogicItem;
    }
    IovHostServices* const services = GetHostServices();
    IovProjectItem* const hostItem = GetHostProjectItem();
    if (services == nullptr || hostItem == nullptr) {
        return E_UNEXPECTED;
    }
    CqxComPtr<IovProjectPropertyBag> bag;
    const HRESULT reached = GetItemPropertyBag(hostItem, bag.Receive());
    if (FAILED(reached)) {
        return reached;
    }
    static_cast<IqxECATOVProviderAction*>(this)->PublishRuntimeProperties();
    const wchar_t* const pages[] = {kGeneralPage, kBasicPage, kDCPage};
    const HRESULT shown =
        ShowPages(*services, GetProviderHelper()->GetComponentDir(), kPropertiesTitle, pages, bag.Get());
    if (shown != S_OK) {
        // Cancelled, or the dialog could not be shown: nothing of the pages is taken over.
        return S_OK;
    }
    SyncNameFromProperties();
    LoadLogicFromProperties(hostItem, master);
    return NotifyHostItemChanged(kChangedByCommand);
}
QX_CATCH_RETURN()

void CMasterItem::ShowOnlineMasterState() {
    IovHostServices* const services = GetHostServices();
    IovProjectItem* const hostItem = GetHostProjectItem();
    if (GetLogicItemAs<logic::CMasterLogicItem>() == nullptr || services == nullptr || hostItem == nullptr) {
        return;
    }
    CqxComPtr<IovProjectPropertyBag> bag;
    if (FAILED(GetItemPropertyBag(hostItem, bag.Receive()))) {
        return;
    }
    static_cast<IqxECATOVProviderAction*>(this)->PublishRuntimeProperties();
    // The page only shows the live state: its answer is not looked at.
    const wchar_t* const pages[] = {kStatePage};
    ShowPages(*services, GetProviderHelper()->GetComponentDir(), kOnlineStateTitle, pages, bag.Get());
}

} // namespace qx::ecat::configurator::ov
