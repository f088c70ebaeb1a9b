/*
 * Answers the host's basic questions about a slave item: its type name, binding, deploy kind,
 * validation and help. GetValidationText and Validate test the same thing, a resolved logic item
 * without a device profile, one answering with a text and the other with a number. Their
 * conditions must therefore change together, or the host gets a state and a text that disagree.
 */
#include "provider/CSlaveItem.h"

#include "framework/BoundaryGuard.h"
#include "framework/CqxBSTR.h"
#include "model/CSlaveLogicItem.h"
#include "provider/ItemAnswers.h"

namespace qx::ecat::configurator::ov {
namespace {

constexpr ULONG kSlaveDeployKind = 0;
constexpr LONG kUnknownDevice = 145;
constexpr ItemHelp kHelp{114, 117, L"Environment_SlaveDevicePropertyDialog.html"};

} // namespace

CSlaveItem::CSlaveItem() = default;

CSlaveItem::~CSlaveItem() = default;

qx::kfe::StringBase<char> CSlaveItem::GetTypeName() {
    return "PaxumECAT Slave";
}

HRESULT STDMETHODCALLTYPE CSlaveItem::BindToHost() noexcept {
    const HRESULT bound = CzrProjectItemUI::BindToHost();
    // BindHostServices runs only on top of a framework binding that succeeded; a failure of the
    // first step goes back unchanged.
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
    // A logic item that does not resolve gives no warning here: the text stays null and the answer
    // is S_OK.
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
    return AnswerHelpInfo(*static_cast<IzrItemUI*>(this), kHelp, title, description, icon, helpFile, topic);
}
QX_CATCH_RETURN()

} // namespace qx::ecat::configurator::ov
