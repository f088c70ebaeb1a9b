#pragma once

#include "framework/CqxComPtr.h"
#include "framework/CzrItemUI.h"
#include "host/ItemObject.h"
#include "host/ItemUI.h"
#include "host/Project.h"
#include "qx/kfe/StringBase.h"

#include <set>

// The item object of a host project item: at Bind it finds the host item by the identity's
// item id and keeps it with its property bag, then answers the host's project-item interfaces
// by forwarding to them, validates the item's file and builds its icon with overlay images.
//
// An object that is not bound to a host item (or has no bag) answers E_UNEXPECTED from every
// operation that forwards to them.
class CzrProjectItemUI : public CzrItemUI,
                         public IzrProjectItemUI,
                         public IzrProjectItemValidator,
                         public IovProjectPropertyBag,
                         public IovProjectCutCopyPaste3 {
public:
    QX_BEGIN_INTERFACE_MAP(CzrProjectItemUI, IzrProjectItemUI)
    QX_INTERFACE_ENTRY(IzrProjectItemValidator)
    QX_INTERFACE_ENTRY(IovProjectPropertyBag)
    QX_INTERFACE_ENTRY(IovProjectCutCopyPaste)
    QX_INTERFACE_ENTRY(IovProjectCutCopyPaste2)
    QX_INTERFACE_ENTRY(IovProjectCutCopyPaste3)
    QX_INTERFACE_ENTRY_CHAIN(CzrItemUI)
    QX_END_INTERFACE_MAP()

    static constexpr const wchar_t* kWarningOverlay = L"WarningOverlay.png";

    // --- IzrProjectItemUI -----------------------------------------------------------------------
    // The object's own item UI, no reference added.
    HRESULT STDMETHODCALLTYPE GetItemUI(IzrItemUI5** itemUI) noexcept override;
    HRESULT STDMETHODCALLTYPE ProjectItemMethod4(ULONG* out) noexcept override;
    // E_FAIL without a host item or for a null path.
    HRESULT STDMETHODCALLTYPE GetFilePath(BSTR* path) noexcept override;
    // E_FAIL without a host item.
    HRESULT STDMETHODCALLTYPE QueryHostItem(IovProjectItem** item) noexcept override;
    HRESULT STDMETHODCALLTYPE CanCapability4() noexcept override;
    HRESULT STDMETHODCALLTYPE ProjectItemMethod8(DWORD_PTR a) noexcept override;
    HRESULT STDMETHODCALLTYPE Rename(LPCWSTR name) noexcept override;
    HRESULT STDMETHODCALLTYPE ProjectItemMethod10() noexcept override;
    HRESULT STDMETHODCALLTYPE ShowProperties() noexcept override;
    HRESULT STDMETHODCALLTYPE ProjectItemMethod12() noexcept override;
    HRESULT STDMETHODCALLTYPE ProjectItemMethod13() noexcept override;
    HRESULT STDMETHODCALLTYPE CanDelete() noexcept override;
    HRESULT STDMETHODCALLTYPE ProjectItemMethod15() noexcept override;
    HRESULT STDMETHODCALLTYPE ProjectItemMethod16() noexcept override;
    HRESULT STDMETHODCALLTYPE ProjectItemMethod17() noexcept override;
    HRESULT STDMETHODCALLTYPE ProjectItemMethod18(DWORD_PTR a) noexcept override;
    // Puts on (remove 0) or takes off each entry's image; S_OK when the set changed.
    HRESULT STDMETHODCALLTYPE UpdateOverlays(ULONG count, const CzrOverlayEntry* entries) noexcept override;
    // GetIcon, the warning of the item (its own validation, else ValidatePath) shown on the host
    // item and as "WarningOverlay.png", then the host's overlays applied. *icon null first.
    HRESULT STDMETHODCALLTYPE GetOverlayIcon(ULONG state, HICON* icon) noexcept override;
    HRESULT STDMETHODCALLTYPE ProjectItemMethod21() noexcept override;
    HRESULT STDMETHODCALLTYPE ProjectItemMethod22() noexcept override;
    HRESULT STDMETHODCALLTYPE GetHelpInfo(DWORD_PTR a, DWORD_PTR b, DWORD_PTR c, DWORD_PTR d,
                                          DWORD_PTR e) noexcept override;

    // --- IzrProjectItemValidator ----------------------------------------------------------------
    // 2 when the item's file is neither on disk nor in a host archive or library, else 0; S_OK
    // (also without a host item or file). E_FAIL when the path cannot be examined.
    HRESULT STDMETHODCALLTYPE ValidatePath(ULONG* state) noexcept override;

    // --- IovProjectPropertyBag: the host bag's answers. -----------------------------------------
    HRESULT STDMETHODCALLTYPE Method3() noexcept override;
    HRESULT STDMETHODCALLTYPE HasProperty(LPCWSTR key) noexcept override;
    HRESULT STDMETHODCALLTYPE RemoveProperty(LPCWSTR key) noexcept override;
    HRESULT STDMETHODCALLTYPE SetBool(LPCWSTR key, BOOL value, ULONG persist) noexcept override;
    HRESULT STDMETHODCALLTYPE SetInt32(LPCWSTR key, LONG value, ULONG persist) noexcept override;
    HRESULT STDMETHODCALLTYPE SetUInt32(LPCWSTR key, ULONG value, ULONG persist) noexcept override;
    HRESULT STDMETHODCALLTYPE SetText(LPCWSTR key, LPCWSTR value, ULONG persist) noexcept override;
    HRESULT STDMETHODCALLTYPE SetInt64(LPCWSTR key, LONGLONG value, ULONG persist) noexcept override;
    HRESULT STDMETHODCALLTYPE Method11() noexcept override;
    HRESULT STDMETHODCALLTYPE Method12() noexcept override;
    HRESULT STDMETHODCALLTYPE Method13() noexcept override;
    HRESULT STDMETHODCALLTYPE GetBool(LPCWSTR key, BOOL* value) noexcept override;
    HRESULT STDMETHODCALLTYPE GetInt32(LPCWSTR key, LONG* value) noexcept override;
    HRESULT STDMETHODCALLTYPE GetUInt32(LPCWSTR key, ULONG* value) noexcept override;
    HRESULT STDMETHODCALLTYPE GetValue(LPCWSTR key, BSTR* value) noexcept override;
    HRESULT STDMETHODCALLTYPE Method18() noexcept override;
    HRESULT STDMETHODCALLTYPE Method19() noexcept override;
    HRESULT STDMETHODCALLTYPE Method20() noexcept override;
    HRESULT STDMETHODCALLTYPE Method21() noexcept override;
    HRESULT STDMETHODCALLTYPE Method22() noexcept override;
    HRESULT STDMETHODCALLTYPE Method23() noexcept override;
    HRESULT STDMETHODCALLTYPE Method24() noexcept override;
    HRESULT STDMETHODCALLTYPE Method25() noexcept override;
    HRESULT STDMETHODCALLTYPE Method26() noexcept override;

    // --- IovProjectCutCopyPaste3 family ---------------------------------------------------------
    HRESULT STDMETHODCALLTYPE CopyPasteMethod3() noexcept override;
    HRESULT STDMETHODCALLTYPE CopyPasteMethod4() noexcept override;
    HRESULT STDMETHODCALLTYPE CopyPasteMethod5(DWORD_PTR a, DWORD_PTR b) noexcept override;
    HRESULT STDMETHODCALLTYPE CopyPasteMethod6() noexcept override;
    HRESULT STDMETHODCALLTYPE CopyPasteMethod7() noexcept override;
    HRESULT STDMETHODCALLTYPE CopyPasteMethod8() noexcept override;

    // --- Item UI operations answered from the host item ----------------------------------------
    // The host item's name. E_UNEXPECTED when unbound.
    HRESULT STDMETHODCALLTYPE GetName(BSTR* name) noexcept override;
    // The icon of the icon image path from the host services; the state is not looked at.
    // E_FAIL without an image path.
    HRESULT STDMETHODCALLTYPE GetIcon(ULONG state, HICON* icon) noexcept override;
    // Null with an outer item UI; otherwise an enumerator over one blank record.
    HRESULT STDMETHODCALLTYPE EnumQXIMs(IEnumQXIM** records) noexcept override;

    // CzrItemUI's Bind, then the host item of the identity's item id and its bag.
    HRESULT Bind(const GUID* itemId, IUnknown* site, IUnknown* parent, IUnknown* host, CzrProvider* owner) override;
    // The host item's deleter. E_UNEXPECTED when unbound.
    HRESULT DeleteItem(bool flag) override;

    // No reference added; null before Bind found it.
    IovProjectItem* GetHostProjectItem() const noexcept { return hostItem_.Get(); }
    const std::set<qx::kfe::StringBase<wchar_t>, bool (*)(const qx::kfe::StringBase<wchar_t>&,
                                                         const qx::kfe::StringBase<wchar_t>&)>&
    GetOverlays() const noexcept {
        return overlays_;
    }

protected:
    CzrProjectItemUI();
    ~CzrProjectItemUI() override;

    qx::kfe::StringBase<wchar_t> iconImagePath_;

private:
    using TextLess = bool (*)(const qx::kfe::StringBase<wchar_t>&, const qx::kfe::StringBase<wchar_t>&);

    // Whether the item shows a warning: its own validator's answer, else its file's.
    bool HasWarning() noexcept;
    HRESULT ApplyOverlays(HICON* icon);

    CqxComPtr<IovProjectItem> hostItem_;
    CqxComPtr<IovProjectPropertyBag> hostBag_;
    std::set<qx::kfe::StringBase<wchar_t>, TextLess> overlays_;
};
