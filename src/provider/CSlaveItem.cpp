#include "provider/CSlaveItem.h"

#include "framework/BoundaryGuard.h"
#include "framework/CqxBSTR.h"
#include "model/CSlaveLogicItem.h"
#include "provider/LoadResString.h"

namespace qx::ecat::configurator::ov {
namespace {

constexpr ULONG kSlaveDeployKind = 0;
constexpr LONG kHelpTitle = 114;
constexpr LONG kHelpDescription = 117;
constexpr LONG kUnknownDevice = 145;
constexpr wchar_t kHelpFile[] = L"<helpdir>:paxumecat.chm";
constexpr wchar_t kHelpTopic[] = L"Environment_SlaveDevicePropertyDialog.html";

using WString = qx::kfe::StringBase<wchar_t>;

// The module's string of the id. Throws std::bad_alloc.
CqxBSTR ResourceText(LONG id) {
    WString text;
    return CqxBSTR(LoadResString(text, id));
}

} // namespace

CSlaveItem::CSlaveItem() = default;

CSlaveItem::~CSlaveItem() = default;

qx::kfe::StringBase<char> CSlaveItem::GetTypeName() {
    return "PaxumECAT Slave";
}

HRESULT STDMETHODCALLTYPE CSlaveItem::BindToHost() noexcept {
    const HRESULT bound = CzrProjectItemUI::BindToHost();
    return FAILED(bound) ? bound : BindHostServices();
}

HRESULT STDMETHODCALLTYPE CSlaveItem::GetDeployKind(ULONG* kind) noexcept {
    if (kind == nullptr) {
        return E_POINTER;
    }
    *kind = kSlaveDeployKind;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CSlaveItem::GetValidationText(BSTR* text) noexcept try {
    if (text == nullptr) {
        return E_POINTER;
    }
    *text = nullptr;
    if (const auto* slave = GetLogicItemAs<logic::CSlaveLogicItem>();
        slave != nullptr && !slave->IsProfileAvailable()) {
        *text = ResourceText(kUnknownDevice).Detach();
    }
    return S_OK;
}
QX_CATCH_RETURN()

HRESULT STDMETHODCALLTYPE CSlaveItem::Validate(ULONG* state) noexcept try {
    if (state == nullptr) {
        return E_POINTER;
    }
    *state = 0;
    if (const auto* slave = GetLogicItemAs<logic::CSlaveLogicItem>();
        slave != nullptr && !slave->IsProfileAvailable()) {
        *state = 1;
    }
    return S_OK;
}
QX_CATCH_RETURN()

HRESULT STDMETHODCALLTYPE CSlaveItem::GetHelpInfo(DWORD_PTR title, DWORD_PTR description, DWORD_PTR icon,
                                                  DWORD_PTR helpFile, DWORD_PTR topic) noexcept try {
    auto* const titleOut = reinterpret_cast<BSTR*>(title);
    auto* const descriptionOut = reinterpret_cast<BSTR*>(description);
    auto* const iconOut = reinterpret_cast<HICON*>(icon);
    auto* const helpFileOut = reinterpret_cast<BSTR*>(helpFile);
    auto* const topicOut = reinterpret_cast<BSTR*>(topic);
    if (titleOut == nullptr || descriptionOut == nullptr || iconOut == nullptr || helpFileOut == nullptr ||
        topicOut == nullptr) {
        return E_POINTER;
    }
    *titleOut = *descriptionOut = *helpFileOut = *topicOut = nullptr;
    *iconOut = nullptr;
    CqxBSTR titleText = ResourceText(kHelpTitle);
    CqxBSTR descriptionText = ResourceText(kHelpDescription);
    CqxBSTR helpFileText{WString(kHelpFile)};
    CqxBSTR topicText{WString(kHelpTopic)};
    static_cast<IzrItemUI*>(this)->GetIcon(0, iconOut);
    *titleOut = titleText.Detach();
    *descriptionOut = descriptionText.Detach();
    *helpFileOut = helpFileText.Detach();
    *topicOut = topicText.Detach();
    return S_OK;
}
QX_CATCH_RETURN()

} // namespace qx::ecat::configurator::ov
