#pragma once

#include "host/ProviderFramework.h"

// The provider's import/export expert, which does nothing: the host's copy framework asks every
// provider for one. It reports itself with the question-mark icon and the provider's GUID.
class CzrDefaultExpert : public IzrpcExpert2 {
public:
    HRESULT STDMETHODCALLTYPE ExpertMethod3(DWORD_PTR a) noexcept override;
    // E_POINTER for a null record. Zero-fills the 56 bytes first, so nothing the record held
    // before survives; the name and icon go to the caller.
    HRESULT STDMETHODCALLTYPE GetExpertInfo(ExpertInfoRecord* info) noexcept override;
    HRESULT STDMETHODCALLTYPE ExpertMethod5(DWORD_PTR a) noexcept override;
    HRESULT STDMETHODCALLTYPE ExpertMethod6(DWORD_PTR a, DWORD_PTR b) noexcept override;
    HRESULT STDMETHODCALLTYPE ExpertMethod7(DWORD_PTR a, DWORD_PTR b) noexcept override;
    HRESULT STDMETHODCALLTYPE ExpertMethod8(DWORD_PTR a, DWORD_PTR b, DWORD_PTR c, DWORD_PTR d,
                                            DWORD_PTR e) noexcept override;
    HRESULT STDMETHODCALLTYPE ExpertMethod9(DWORD_PTR a, DWORD_PTR b, DWORD_PTR c, DWORD_PTR d, DWORD_PTR e,
                                            DWORD_PTR f) noexcept override;
    HRESULT STDMETHODCALLTYPE ExpertMethod10() noexcept override;
    HRESULT STDMETHODCALLTYPE ExpertMethod11(DWORD_PTR a, const QXIM* item, DWORD_PTR c) noexcept override;
    HRESULT STDMETHODCALLTYPE ExpertMethod12(DWORD_PTR a, DWORD_PTR b) noexcept override;
    HRESULT STDMETHODCALLTYPE ExpertMethod13(DWORD_PTR a, DWORD_PTR b) noexcept override;
    HRESULT STDMETHODCALLTYPE ExpertMethod14(DWORD_PTR a, DWORD_PTR b, DWORD_PTR c,
                                             DWORD_PTR d) noexcept override;
    HRESULT STDMETHODCALLTYPE ExpertMethod15(DWORD_PTR a, DWORD_PTR b, DWORD_PTR c, DWORD_PTR d, DWORD_PTR e,
                                             DWORD_PTR f) noexcept override;
    HRESULT STDMETHODCALLTYPE ExpertMethod16(DWORD_PTR a, DWORD_PTR b, DWORD_PTR c) noexcept override;
    HRESULT STDMETHODCALLTYPE ExpertMethod17(DWORD_PTR a, DWORD_PTR b, DWORD_PTR c, DWORD_PTR d, DWORD_PTR e,
                                             DWORD_PTR f) noexcept override;
    HRESULT STDMETHODCALLTYPE ExpertMethod18(DWORD_PTR a, DWORD_PTR b, DWORD_PTR c) noexcept override;
    HRESULT STDMETHODCALLTYPE ExpertMethod19() noexcept override;
    // ExpertMethod3 of the argument.
    HRESULT STDMETHODCALLTYPE ExpertMethod20(DWORD_PTR a) noexcept override;
    // 0x80040413 for a non-zero flag, else ExpertMethod5 of the value.
    HRESULT STDMETHODCALLTYPE ExpertMethod21(ULONG flag, DWORD_PTR value) noexcept override;
    // ExpertMethod11 with a blank record whose number is *number. E_POINTER for a null number.
    HRESULT STDMETHODCALLTYPE ExpertMethod22(DWORD_PTR a, const LONG* number, DWORD_PTR c) noexcept override;
    HRESULT STDMETHODCALLTYPE ExpertMethod23(DWORD_PTR a, DWORD_PTR b, DWORD_PTR c) noexcept override;
    // 0x80040413 for a non-zero flag, else S_OK.
    HRESULT STDMETHODCALLTYPE ExpertMethod24(ULONG flag, DWORD_PTR argument) noexcept override;

    // The GUID of the provider the expert belongs to.
    virtual GUID GetProviderGuid() = 0;

protected:
    ~CzrDefaultExpert() = default;
};
