/*
 * Gives the host the master's type name, deploy kind, icon and help, checks the master against the
 * target and publishes the connection values for its pages. The check and the publishing both
 * start from the linked master logic item and stop without one. The check asks the target link
 * first, then the model, and turns to the slaves only once the master is found.
 */
#include "provider/CMasterItem.h"

#include "framework/BoundaryGuard.h"
#include "framework/CqxBSTR.h"
#include "framework/HostServicesAccess.h"
#include "model/CMasterLogicItem.h"
#include "model/CTargetLogicItem.h"
#include "provider/ItemTypes.h"
#include "provider/ItemAnswers.h"
#include "provider/PropertyHelpers.h"

#include <host/Project.h>

namespace qx::ecat::configurator::ov {
namespace {

constexpr ULONG kMasterDeployKind = 3;
// 0x1C99 is 4096 + 3072 + 144 + 9 = 7321.
constexpr std::uint32_t kProductCode7321 = 0x1C99;
constexpr wchar_t kIconImage[] = L"ECAT_Master.png";
constexpr ItemHelp kHelp{111, 112, L"Environment_MasterPropertyDialog.html"};

using WString = qx::kfe::StringBase<wchar_t>;

} // namespace

CMasterItem::CMasterItem() = default;

CMasterItem::~CMasterItem() {
    // The service is set by RegisterOwnIdentity, so an object that never reached it has nothing to
    // take back.
    if (identityService_) {
        identityService_->UnregisterItemId(ownIdentity_.id);
    }
}

// CBaseItem::OnDrop hands this text to the drop handler as its type name input, so a change here
// reaches that program too.
qx::kfe::StringBase<char> CMasterItem::GetTypeName() {
    return "PaxumECAT Master";
}

HRESULT STDMETHODCALLTYPE CMasterItem::GetDeployKind(ULONG* kind) noexcept {
    if (kind == nullptr) {
        return E_POINTER;
    }
    *kind = kMasterDeployKind;
    return S_OK;
}

// --- Checks and runtime properties -----------------------------------------------------------------

HRESULT STDMETHODCALLTYPE CMasterItem::VerifyOnTarget(bool upward, bool downward) noexcept try {
    auto* const master = GetLogicItemAs<logic::CMasterLogicItem>();
    if (master == nullptr) {
        return E_FAIL;
    }
    // Without a target link, or with one that lacks IovTargetLink, this step is skipped and the
    // model's answer decides.
    if (upward && targetLink_) {
        CqxComPtr<IovTargetLink> link;
        if (SUCCEEDED(link.QueryFrom(targetLink_.Get())) && link) {
            if (const HRESULT reached = link->Method18(); FAILED(reached)) {
                return reached;
            }
        }
    }
    bool exists = false;
    // Two answers in one call: a non-zero result means the question itself failed, while exists
    // set to false means the master was not found.
    if (const std::int32_t checked = master->ExistsOnTarget(exists); checked != 0) {
        return static_cast<HRESULT>(checked);
    }
    if (!exists) {
        return E_FAIL;
    }
    // The slaves are asked with downward false, so the request does not tell them to go on to
    // their own children. Each call walks the child list anew and picks one type.
    if (downward) {
        // A slave missing on the target is the slave's own finding; the master stands.
        PropagateActionToChildren(&kEnetSlaveType);
        PropagateActionToChildren(&kBrevSlaveType);
    }
    return S_OK;
}
QX_CATCH_RETURN()

void STDMETHODCALLTYPE CMasterItem::PublishRuntimeProperties() noexcept {
    try {
        auto* const master = GetLogicItemAs<logic::CMasterLogicItem>();
        logic::CTargetLogicItem* const target =
            master != nullptr ? dynamic_cast<logic::CTargetLogicItem*>(master->GetParent()) : nullptr;
        if (target == nullptr) {
            return;
        }
        // Whether a session opens is what "_isRPCOpen" tells the pages.
        target->Connect();
        // Both values are read after Connect, since they describe the session it may have opened.
        // If none opened, "_isRPCOpen" is written as FALSE rather than left out.
        SetBool(L"_isRPCOpen", master->IsConnected() ? TRUE : FALSE, 0);
        SetInt32(L"_serverHandle", static_cast<LONG>(master->GetSession()), 0);
    } catch (...) {
        // The pages then show the master offline.
    }
}

// --- Icon and help ---------------------------------------------------------------------------------

HRESULT STDMETHODCALLTYPE CMasterItem::GetIcon(ULONG, HICON* icon) noexcept try {
    if (icon == nullptr) {
        return E_POINTER;
    }
    *icon = nullptr;
    CqxComPtr<IovHostServices> services;
    // The services are fetched anew instead of read from the stored member, so the icon does not
    // depend on BindHostServices having run. The leading :: is needed because the member
    // GetHostServices hides the free function.
    if (FAILED(::GetHostServices(owner_ != nullptr ? owner_->GetHostSite() : nullptr, services.Receive())) ||
        !services) {
        // Naming the base class keeps this from calling the same override again.
        return CzrProjectItemUI::GetIcon(0, icon);
    }
    if (IovProjectItem* const hostItem = GetHostProjectItem(); hostItem != nullptr) {
        CqxComPtr<IovEnumProjectItem> children;
        CqxComPtr<IovProjectItem> first;
        ULONG fetched = 0;
        if (SUCCEEDED(hostItem->EnumChildren(children.Receive())) && children &&
            children->Next(1, first.Receive(), &fetched) == S_OK && fetched == 1 && first) {
            // The 7321 chassis is no longer supported; the project check reports it.
            std::uint32_t code = 0;
            // Only the first child is looked at, so one call removes at most one chassis.
            if (ReadSlaveProductCode(first.Get(), &code) == S_OK && code == kProductCode7321) {
                hostItem->RemoveChild(first.Get(), 0);
            }
        }
    }
    const CqxBSTR image{WString(kIconImage)};
    return services->LoadIconFromFile(image.Get(), icon);
}
QX_CATCH_RETURN()

HRESULT STDMETHODCALLTYPE CMasterItem::GetHelpInfo(DWORD_PTR title, DWORD_PTR description, DWORD_PTR icon,
                                                  DWORD_PTR helpFile, DWORD_PTR topic) noexcept try {
    return AnswerHelpInfo(*static_cast<IzrItemUI*>(this), kHelp, title, description, icon, helpFile, topic);
}
QX_CATCH_RETURN()

} // namespace qx::ecat::configurator::ov
