/*
 * Answers the host's questions about how one module item looks and whether it is valid, and binds
 * the item to the host. Binding runs in two steps, the framework's first and the host services
 * second. The validation state and its text both rest on LacksDeviceProfile, which asks the linked
 * logic item anew on each call, so neither answer is cached. Out pointers are checked and cleared
 * before any work that can fail.
 */
#include "provider/CModuleItem.h"

#include "framework/BoundaryGuard.h"
#include "framework/CqxBSTR.h"
#include "framework/HostServicesAccess.h"
#include "model/CModuleLogicItem.h"
#include "provider/ItemAnswers.h"

namespace qx::ecat::configurator::ov {
namespace {

constexpr LONG kUnknownDeviceText = 145;
constexpr wchar_t kIconImage[] = L"ECAT_Module.png";
constexpr ItemHelp kHelp{156, 162, L"third_party_EtherCat_Module_Prop_Dialog.html"};

using WString = qx::kfe::StringBase<wchar_t>;

} // namespace

CModuleItem::CModuleItem() = default;

CModuleItem::~CModuleItem() = default;

qx::kfe::StringBase<char> CModuleItem::GetTypeName() {
    return "PaxumECAT Module";
}

HRESULT CModuleItem::ReleaseLogicItem() noexcept {
    return DeleteLogicItem();
}

HRESULT STDMETHODCALLTYPE CModuleItem::BindToHost() noexcept try {
    // A failed framework binding is returned at once, and the host services are then not bound.
    const HRESULT bound = CzrProjectItemUI::BindToHost();
    if (FAILED(bound)) {
        return bound;
    }
    return BindHostServices();
}
QX_CATCH_RETURN()

HRESULT CModuleItem::BuildItems(ULONG flags, IzrMenuTarget* target, ULONG* position) {
    CBaseItem::BuildItems(flags, target, position);
    return S_OK;
}

// --- Icon and help ---------------------------------------------------------------------------------

HRESULT STDMETHODCALLTYPE CModuleItem::GetIcon(ULONG, HICON* icon) noexcept try {
    if (icon == nullptr) {
        return E_POINTER;
    }
    *icon = nullptr;
    CqxComPtr<IovHostServices> services;
    // The leading :: picks the free function, which the item's own GetHostServices would otherwise
    // hide. An item without an owner passes a null site.
    if (FAILED(::GetHostServices(owner_ != nullptr ? owner_->GetHostSite() : nullptr, services.Receive())) ||
        !services) {
        // State 0 is passed on whatever state the host asked for.
        return CzrProjectItemUI::GetIcon(0, icon);
    }
    const CqxBSTR image{WString(kIconImage)};
    return services->LoadIconFromFile(image.Get(), icon);
}
QX_CATCH_RETURN()

HRESULT STDMETHODCALLTYPE CModuleItem::GetHelpInfo(DWORD_PTR title, DWORD_PTR description, DWORD_PTR icon,
                                                  DWORD_PTR helpFile, DWORD_PTR topic) noexcept try {
    return AnswerHelpInfo(*static_cast<IzrItemUI*>(this), kHelp, title, description, icon, helpFile, topic);
}
QX_CATCH_RETURN()

// --- Validation ------------------------------------------------------------------------------------

bool CModuleItem::LacksDeviceProfile() {
    const auto* const module = GetLogicItemAs<logic::CModuleLogicItem>();
    // An item without a module logic item counts as not lacking a profile, so it validates with
    // state 0 and a null text.
    return module != nullptr && !module->IsProfileAvailable();
}

HRESULT STDMETHODCALLTYPE CModuleItem::GetValidationText(BSTR* text) noexcept try {
    if (text == nullptr) {
        return E_POINTER;
    }
    *text = nullptr;
    // Detach gives up ownership, so the string outlives the temporary and is the caller's to free.
    if (LacksDeviceProfile()) {
        *text = ResourceText(kUnknownDeviceText).Detach();
    }
    return S_OK;
}
QX_CATCH_RETURN()

HRESULT STDMETHODCALLTYPE CModuleItem::Validate(ULONG* state) noexcept try {
    if (state == nullptr) {
        return E_POINTER;
    }
    *state = 0;
    *state = LacksDeviceProfile() ? 1 : 0;
    return S_OK;
}
QX_CATCH_RETURN()

} // namespace qx::ecat::configurator::ov
