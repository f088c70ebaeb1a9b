// The item UI slots whose meaning the host keeps to itself: each answers its fixed default and
// touches nothing but its out values.
#include "framework/CzrItemUI.h"

namespace {

// Out pointers are optional in the methods that use this: a null one is skipped, not reported as
// an error.
void ZeroIfGiven(ULONG* value) noexcept {
    if (value != nullptr) {
        *value = 0;
    }
}

}  // namespace

// S_FALSE is a success code: SUCCEEDED accepts it, so a caller that wants a real yes must compare
// with S_OK.
HRESULT STDMETHODCALLTYPE CzrItemUI::ItemMethod4(DWORD_PTR) noexcept { return S_FALSE; }
HRESULT STDMETHODCALLTYPE CzrItemUI::ItemMethod23(DWORD_PTR) noexcept { return S_FALSE; }
// Both values are cleared independently, so a caller may pass just one of them.
HRESULT STDMETHODCALLTYPE CzrItemUI::ItemMethod26(ULONG* a, ULONG* b) noexcept {
    ZeroIfGiven(a);
    ZeroIfGiven(b);
    return S_FALSE;
}
HRESULT STDMETHODCALLTYPE CzrItemUI::ItemMethod27(ULONG* a, ULONG* b) noexcept {
    ZeroIfGiven(a);
    ZeroIfGiven(b);
    return S_FALSE;
}
HRESULT STDMETHODCALLTYPE CzrItemUI::ItemMethod28(DWORD_PTR, DWORD_PTR, DWORD_PTR) noexcept { return S_FALSE; }
// S_FALSE comes with a null enumerator, so the caller must test the pointer before using it.
// CzrProjectItemUI overrides this with an enumerator over one blank record.
HRESULT STDMETHODCALLTYPE CzrItemUI::EnumQXIMs(IEnumQXIM** records) noexcept {
    if (records != nullptr) {
        *records = nullptr;
    }
    return S_FALSE;
}
// The out pointer is cleared, so a caller that releases whatever it received does not act on an
// uninitialised value.
HRESULT STDMETHODCALLTYPE CzrItemUI::ItemMethod32(IUnknown** out) noexcept {
    if (out != nullptr) {
        *out = nullptr;
    }
    return S_FALSE;
}
HRESULT STDMETHODCALLTYPE CzrItemUI::ItemMethod33(DWORD_PTR) noexcept { return S_FALSE; }
HRESULT STDMETHODCALLTYPE CzrItemUI::ItemMethod34(DWORD_PTR, DWORD_PTR) noexcept { return S_FALSE; }
HRESULT STDMETHODCALLTYPE CzrItemUI::ItemMethod35(DWORD_PTR, DWORD_PTR) noexcept { return S_FALSE; }
HRESULT STDMETHODCALLTYPE CzrItemUI::ItemMethod36(DWORD_PTR) noexcept { return S_FALSE; }
HRESULT STDMETHODCALLTYPE CzrItemUI::ItemMethod37(DWORD_PTR, DWORD_PTR) noexcept { return S_FALSE; }
// Fails, yet still clears the value first, so a caller that ignores the result reads 0 and not
// leftover stack contents.
HRESULT STDMETHODCALLTYPE CzrItemUI::ItemMethod38(ULONG* out) noexcept {
    ZeroIfGiven(out);
    return E_NOTIMPL;
}
// Unlike ItemMethod26 and ItemMethod27, this answers S_OK, so the two zeros stand as a real
// answer.
HRESULT STDMETHODCALLTYPE CzrItemUI::ItemMethod40(ULONG* a, ULONG* b) noexcept {
    ZeroIfGiven(a);
    ZeroIfGiven(b);
    return S_OK;
}
HRESULT STDMETHODCALLTYPE CzrItemUI::ItemMethod42(DWORD_PTR) noexcept { return S_OK; }
HRESULT STDMETHODCALLTYPE CzrItemUI::ItemMethod43(DWORD_PTR) noexcept { return S_OK; }
HRESULT STDMETHODCALLTYPE CzrItemUI::ItemMethod44(ULONG* out) noexcept {
    ZeroIfGiven(out);
    return S_OK;
}
// E_NOTIMPL is a failure code, so from here to ItemMethod48 a FAILED test is true, unlike for the
// S_OK and S_FALSE defaults above.
HRESULT STDMETHODCALLTYPE CzrItemUI::ItemMethod46(DWORD_PTR) noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE CzrItemUI::ItemMethod47(DWORD_PTR, DWORD_PTR) noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE CzrItemUI::ItemMethod48(DWORD_PTR) noexcept { return E_NOTIMPL; }

// IzrBindable2 family.
HRESULT STDMETHODCALLTYPE CzrItemUI::BindableMethod4(ULONG* out) noexcept {
    ZeroIfGiven(out);
    return S_FALSE;
}
// The record is neither read nor written; what the caller put in it stays.
HRESULT STDMETHODCALLTYPE CzrItemUI::BindableMethod5(QXIM*) noexcept { return S_FALSE; }
// Every item class binds itself to its host here, after calling this.
HRESULT STDMETHODCALLTYPE CzrItemUI::BindToHost() noexcept { return S_OK; }
HRESULT STDMETHODCALLTYPE CzrItemUI::BindableMethod7() noexcept { return S_OK; }

// IzrPersistableItem3 family.
HRESULT STDMETHODCALLTYPE CzrItemUI::PersistMethod3() noexcept { return S_FALSE; }
// The results in this family differ on purpose of the caller's test: methods 4, 6 and 7 fail,
// while 3 and 5 succeed with S_FALSE.
HRESULT STDMETHODCALLTYPE CzrItemUI::PersistMethod4() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE CzrItemUI::PersistMethod5() noexcept { return S_FALSE; }
HRESULT STDMETHODCALLTYPE CzrItemUI::PersistMethod6() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE CzrItemUI::PersistMethod7(DWORD_PTR, DWORD_PTR) noexcept { return E_NOTIMPL; }

// IzrReportable: name and icon through the main interface's slots, so overrides answer.
HRESULT STDMETHODCALLTYPE CzrItemUI::ReportableMethod3(DWORD_PTR, DWORD_PTR, DWORD_PTR, DWORD_PTR) noexcept { return E_NOTIMPL; }
// The cast selects the IzrItemUI slot, a virtual call. For a CzrProjectItemUI this gives the host
// item's name, with that override's own null check and error codes.
HRESULT STDMETHODCALLTYPE CzrItemUI::ReportableMethod4(BSTR* name) noexcept {
    return static_cast<IzrItemUI*>(this)->GetName(name);
}
// Passes state through unchanged; the GetIcon that answers decides whether it matters.
HRESULT STDMETHODCALLTYPE CzrItemUI::ReportableMethod5(ULONG state, HICON* icon) noexcept {
    return static_cast<IzrItemUI*>(this)->GetIcon(state, icon);
}

// IzrTechSupport.
HRESULT STDMETHODCALLTYPE CzrItemUI::TechSupportMethod3(DWORD_PTR, DWORD_PTR) noexcept { return E_NOTIMPL; }
// None of the four arguments is looked at, so a caller may pass zeros.
HRESULT STDMETHODCALLTYPE CzrItemUI::TechSupportMethod4(DWORD_PTR, DWORD_PTR, DWORD_PTR, DWORD_PTR) noexcept { return E_NOTIMPL; }
