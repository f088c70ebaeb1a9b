// The master's property dialog and its online state page.

#include "provider/CMasterItem.h"

#include "framework/BoundaryGuard.h"
#include "framework/CqxBSTR.h"
#include "model/CMasterLogicItem.h"
#include "model/LogicResult.h"
#include "provider/CProviderHelper.h"
#include "provider/LoadResString.h"
#include "provider/PropertyHelpers.h"
#include "qx/kfe/osdep/Path.h"

#include <host/Project.h>

#include <initializer_list>
#include <vector>

namespace qx::ecat::configurator::ov {
namespace {

constexpr HRESULT kNoLogicItem = static_cast<HRESULT>(logic::LogicInvalidArgument);
constexpr LONG kPropertiesTitle = 130;
constexpr LONG kOnlineStateTitle = 127;

using WString = qx::kfe::StringBase<wchar_t>;

// One host dialog with the pages of the component folder, each bound to bag: the host's answer.
// Throws std::bad_alloc.
HRESULT ShowPages(IovHostServices& services, const WString& componentDir, LONG titleId,
                  std::initializer_list<const wchar_t*> pages, IovProjectPropertyBag* bag) {
    std::vector<CqxBSTR> paths;
    std::vector<BSTR> pathArray;
    std::vector<IovProjectPropertyBag*> bags;
    for (const wchar_t* page : pages) {
        paths.emplace_back(qx::kfe::osdep::CombinePath(componentDir, page));
    }
    for (const CqxBSTR& path : paths) {
        pathArray.push_back(path.Get());
        bags.push_back(bag);
    }
    WString titleText;
    const CqxBSTR title(LoadResString(titleText, titleId));
    return services.ShowPropertyPages(title.Get(), static_cast<ULONG>(pathArray.size()), pathArray.data(),
                                      bags.data());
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
    const HRESULT shown = ShowPages(*services, GetProviderHelper()->GetComponentDir(), kPropertiesTitle,
                                    {kGeneralPage, kBasicPage, kDCPage}, bag.Get());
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
    ShowPages(*services, GetProviderHelper()->GetComponentDir(), kOnlineStateTitle, {kStatePage}, bag.Get());
}

} // namespace qx::ecat::configurator::ov
