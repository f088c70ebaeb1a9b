#pragma once

#include <host/CopyFramework.h>

// The copier slots that this module's copiers leave to the host's framework: each answers S_OK
// and does nothing. A copier derives from this instead of IpcCopier3 and implements the rest.
class CopierIdleSlots : public IpcCopier3 {
public:
    HRESULT STDMETHODCALLTYPE CopierMethod5(DWORD_PTR, DWORD_PTR) noexcept override { return S_OK; }
    HRESULT STDMETHODCALLTYPE CopierMethod7(DWORD_PTR) noexcept override { return S_OK; }
    HRESULT STDMETHODCALLTYPE CopierMethod9(DWORD_PTR, DWORD_PTR) noexcept override { return S_OK; }
    HRESULT STDMETHODCALLTYPE CopierMethod10(DWORD_PTR, DWORD_PTR) noexcept override { return S_OK; }
    HRESULT STDMETHODCALLTYPE CopierMethod11(DWORD_PTR, DWORD_PTR, DWORD_PTR) noexcept override { return S_OK; }
    HRESULT STDMETHODCALLTYPE CopierMethod12(DWORD_PTR, DWORD_PTR, DWORD_PTR) noexcept override { return S_OK; }
    HRESULT STDMETHODCALLTYPE CopierMethod13(DWORD_PTR, DWORD_PTR, DWORD_PTR, DWORD_PTR) noexcept override {
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE CopierMethod14(DWORD_PTR, DWORD_PTR) noexcept override { return S_OK; }
    HRESULT STDMETHODCALLTYPE CopierMethod15() noexcept override { return S_OK; }
    HRESULT STDMETHODCALLTYPE CopierMethod16() noexcept override { return S_OK; }

protected:
    ~CopierIdleSlots() = default;
};
