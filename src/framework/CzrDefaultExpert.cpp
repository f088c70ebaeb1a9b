/*
 * Stands in as an import/export expert that describes itself to the host and otherwise does no
 * work. Most methods accept the call and return S_OK without looking at their arguments. The later
 * ones forward to earlier ones through virtual calls, so a derived expert that overrides the
 * earlier method also changes the later. GetExpertInfo is the one method that fills a record for
 * the caller.
 */
#include "framework/CzrDefaultExpert.h"

#include "framework/BoundaryGuard.h"
#include "framework/CqxBSTR.h"
#include "framework/QXIM.h"
#include "qx/kfe/Guid.h"

namespace {

// The host's answer for an expert method that it asks with a flag this expert does not serve.
constexpr HRESULT kFlaggedRequestRefused = static_cast<HRESULT>(0x80040413);

const wchar_t kExpertName[] = L"Unimplemented import/export expert";
// Parsed into a GUID on each GetExpertInfo call, so it must keep the braced GUID form.
const wchar_t kExpertId[] = L"{5ACC6327-A747-4670-B98B-46D6EC31DED7}";

} // namespace

HRESULT STDMETHODCALLTYPE CzrDefaultExpert::ExpertMethod3(DWORD_PTR) noexcept {
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CzrDefaultExpert::GetExpertInfo(ExpertInfoRecord* info) noexcept try {
    if (info == nullptr) {
        return E_POINTER;
    }
    *info = ExpertInfoRecord{};
    // Held here until the record is complete, so a throw from the steps below frees the string.
    CqxBSTR name{qx::kfe::StringBase<wchar_t>(kExpertName)};
    const GUID providerId = GetProviderGuid();
    info->size = sizeof(ExpertInfoRecord);
    // The small-icon size follows the system metrics. With LR_SHARED the system keeps ownership of
    // the icon, so the handle must not be passed to DestroyIcon.
    info->icon =
        static_cast<HICON>(::LoadImageW(nullptr, IDI_QUESTION, IMAGE_ICON, ::GetSystemMetrics(SM_CXSMICON),
                                        ::GetSystemMetrics(SM_CYSMICON), LR_SHARED));
    info->expertId = qx::kfe::Guid(qx::kfe::StringBase<wchar_t>(kExpertId)).Get();
    info->providerId = providerId;
    info->field44 = 1;
    // Handed over last, after the steps that can throw; from here the string belongs to the
    // record.
    info->name = name.Detach();
    return S_OK;
}
QX_CATCH_RETURN()

HRESULT STDMETHODCALLTYPE CzrDefaultExpert::ExpertMethod5(DWORD_PTR) noexcept {
    return S_OK;
}
HRESULT STDMETHODCALLTYPE CzrDefaultExpert::ExpertMethod6(DWORD_PTR, DWORD_PTR) noexcept {
    return S_OK;
}
HRESULT STDMETHODCALLTYPE CzrDefaultExpert::ExpertMethod7(DWORD_PTR, DWORD_PTR) noexcept {
    return S_OK;
}
HRESULT STDMETHODCALLTYPE CzrDefaultExpert::ExpertMethod8(DWORD_PTR, DWORD_PTR, DWORD_PTR, DWORD_PTR,
                                                          DWORD_PTR) noexcept {
    return S_OK;
}
HRESULT STDMETHODCALLTYPE CzrDefaultExpert::ExpertMethod9(DWORD_PTR, DWORD_PTR, DWORD_PTR, DWORD_PTR,
                                                          DWORD_PTR, DWORD_PTR) noexcept {
    return S_OK;
}
HRESULT STDMETHODCALLTYPE CzrDefaultExpert::ExpertMethod10() noexcept {
    return S_OK;
}
HRESULT STDMETHODCALLTYPE CzrDefaultExpert::ExpertMethod11(DWORD_PTR, const QXIM*, DWORD_PTR) noexcept {
    return S_OK;
}
HRESULT STDMETHODCALLTYPE CzrDefaultExpert::ExpertMethod12(DWORD_PTR, DWORD_PTR) noexcept {
    return S_OK;
}
HRESULT STDMETHODCALLTYPE CzrDefaultExpert::ExpertMethod13(DWORD_PTR, DWORD_PTR) noexcept {
    return S_OK;
}
HRESULT STDMETHODCALLTYPE CzrDefaultExpert::ExpertMethod14(DWORD_PTR, DWORD_PTR, DWORD_PTR,
                                                           DWORD_PTR) noexcept {
    return S_OK;
}
HRESULT STDMETHODCALLTYPE CzrDefaultExpert::ExpertMethod15(DWORD_PTR, DWORD_PTR, DWORD_PTR, DWORD_PTR,
                                                           DWORD_PTR, DWORD_PTR) noexcept {
    return S_OK;
}
HRESULT STDMETHODCALLTYPE CzrDefaultExpert::ExpertMethod16(DWORD_PTR, DWORD_PTR, DWORD_PTR) noexcept {
    return S_OK;
}
HRESULT STDMETHODCALLTYPE CzrDefaultExpert::ExpertMethod17(DWORD_PTR, DWORD_PTR, DWORD_PTR, DWORD_PTR,
                                                           DWORD_PTR, DWORD_PTR) noexcept {
    return S_OK;
}
HRESULT STDMETHODCALLTYPE CzrDefaultExpert::ExpertMethod18(DWORD_PTR, DWORD_PTR, DWORD_PTR) noexcept {
    return S_OK;
}
HRESULT STDMETHODCALLTYPE CzrDefaultExpert::ExpertMethod19() noexcept {
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CzrDefaultExpert::ExpertMethod20(DWORD_PTR a) noexcept {
    // The same request as ExpertMethod3 in a later slot, so an override there answers both.
    return ExpertMethod3(a);
}

HRESULT STDMETHODCALLTYPE CzrDefaultExpert::ExpertMethod21(ULONG flag, DWORD_PTR value) noexcept {
    // Any nonzero flag is refused before ExpertMethod5 is reached; with flag 0 the value goes on
    // and that method's answer is returned.
    return flag != 0 ? kFlaggedRequestRefused : ExpertMethod5(value);
}

HRESULT STDMETHODCALLTYPE CzrDefaultExpert::ExpertMethod22(DWORD_PTR a, const LONG* number,
                                                           DWORD_PTR c) noexcept {
    if (number == nullptr) {
        return E_POINTER;
    }
    // Wraps the bare number in a full item record, because ExpertMethod11 takes one: for *number
    // 7, item.number is 7 and the other fields keep their defaults. The record lives on the stack,
    // so an override of ExpertMethod11 must copy what it wants to keep.
    QXIM item;
    item.number = *number;
    return ExpertMethod11(a, &item, c);
}

HRESULT STDMETHODCALLTYPE CzrDefaultExpert::ExpertMethod23(DWORD_PTR, DWORD_PTR, DWORD_PTR) noexcept {
    // Differs from the accepting methods above: the host is told outright that this one is not
    // implemented.
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE CzrDefaultExpert::ExpertMethod24(ULONG flag, DWORD_PTR) noexcept {
    // The same flag rule as ExpertMethod21, but flag 0 is answered here without forwarding.
    return flag != 0 ? kFlaggedRequestRefused : S_OK;
}
