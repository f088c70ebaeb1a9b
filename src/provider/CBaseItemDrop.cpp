/*
 * Answers the drag-and-drop calls that reach an item; the real work is in OnDrop. One flag bit
 * tells a question about the effect of a drop from the drop itself. For the drop, the code opens a
 * handler program from the component's folder, fills its numbered inputs and runs it.
 */
#include "provider/CBaseItem.h"

#include "framework/BoundaryGuard.h"
#include "framework/CqxBSTR.h"
#include "framework/CzrProvider.h"
#include "framework/HostServicesAccess.h"
#include "provider/CProviderHelper.h"
#include "provider/ItemVariablePath.h"
#include "qx/kfe/osdep/Path.h"

#include <host/HostServices.h>

namespace qx::ecat::configurator::ov {
namespace {

constexpr ULONG kDropItself = 0x2;
constexpr ULONG kAskCopy = 0x1;
constexpr ULONG kAskLink = 0x4;
constexpr ULONG kEffectCopy = 1;
constexpr ULONG kEffectLink = 4;

// The drop handler's inputs.
constexpr ULONG kInputTypeName = 7;
// The letters do not follow the numbers: OnDrop's b goes to input 8, a to 9 and c to 10.
constexpr ULONG kInputB = 8;
constexpr ULONG kInputA = 9;
constexpr ULONG kInputC = 10;
constexpr ULONG kInputVariablePath = 11;

} // namespace

HRESULT STDMETHODCALLTYPE CBaseItem::OnDrop(DWORD_PTR a, DWORD_PTR b, DWORD_PTR c, DWORD_PTR, ULONG flags,
                                            ULONG* effect) noexcept try {
    if (effect == nullptr) {
        return E_POINTER;
    }
    if ((flags & kDropItself) == 0) {
        // For a mere question, flags 0, 0x1 and 0x4 each answer the link effect, while 0x8 alone
        // leaves the caller's value as it was.
        if (flags == 0 || (flags & (kAskCopy | kAskLink)) != 0) {
            *effect = kEffectLink;
        }
        return S_OK;
    }
    CqxComPtr<IovHostServices> services;
    const HRESULT found =
        ::GetHostServices(owner_ != nullptr ? owner_->GetHostSite() : nullptr, services.Receive());
    if (FAILED(found)) {
        return found;
    }
    const CqxBSTR path(qx::kfe::osdep::CombinePath(GetProviderHelper()->GetComponentDir(), kDropHandlerFile));
    CqxComPtr<IovProgramFile> program;
    // When the handler program cannot be opened, the drop does nothing and still succeeds; effect
    // stays as the caller passed it.
    if (FAILED(services->OpenProgramFile(path.Get(), program.Receive())) || !program) {
        return S_OK;
    }
    const CqxBSTR variablePath(ResolveItemVariablePath(owner_->GetHostSite(), GetHostProjectItem(), L"qx.var.io"));
    // A null BSTR stands for an empty text, so it is replaced by one and the input gets a real
    // pointer.
    program->SetTextInput(kInputVariablePath, variablePath.Get() != nullptr ? variablePath.Get() : L"", 0);
    program->SetNumberInput(kInputC, static_cast<LONG>(c));
    program->SetNumberInput(kInputA, static_cast<LONG>(a));
    program->SetNumberInput(kInputB, static_cast<LONG>(b));
    CqxBSTR typeName;
    // The copy has to be made within this statement, because the temporary string from GetTypeName
    // is destroyed at its end.
    typeName.CopyFrom(GetTypeName().c_str());
    program->SetTextInput(kInputTypeName, typeName.Get() != nullptr ? typeName.Get() : L"", 0);
    // The handler stays open: it ends with the host's own run.
    program->Run();
    *effect = kEffectCopy;
    return S_OK;
}
QX_CATCH_RETURN()

HRESULT STDMETHODCALLTYPE CBaseItem::DragDropMethod4(DWORD_PTR, DWORD_PTR, DWORD_PTR, DWORD_PTR) noexcept {
    return S_FALSE;
}
HRESULT STDMETHODCALLTYPE CBaseItem::DragDropMethod5(DWORD_PTR, DWORD_PTR, DWORD_PTR, DWORD_PTR) noexcept {
    return S_FALSE;
}
// Unlike its neighbours, this one answers S_OK instead of S_FALSE.
HRESULT STDMETHODCALLTYPE CBaseItem::DragDropMethod6(DWORD_PTR, DWORD_PTR, DWORD_PTR) noexcept { return S_OK; }
HRESULT STDMETHODCALLTYPE CBaseItem::DragDropMethod7(DWORD_PTR, DWORD_PTR, DWORD_PTR) noexcept { return S_FALSE; }
HRESULT STDMETHODCALLTYPE CBaseItem::DragDropMethod8(DWORD_PTR, DWORD_PTR, DWORD_PTR) noexcept { return S_FALSE; }
HRESULT STDMETHODCALLTYPE CBaseItem::DragDropMethod9(DWORD_PTR, DWORD_PTR, DWORD_PTR) noexcept { return S_FALSE; }
HRESULT STDMETHODCALLTYPE CBaseItem::DragDropMethod10() noexcept { return S_FALSE; }

} // namespace qx::ecat::configurator::ov
