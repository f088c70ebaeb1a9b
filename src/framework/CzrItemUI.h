#pragma once

#include "framework/CQXComObjectRootEx.h"
#include "framework/CqxAdapt.h"
#include "framework/CqxComPtr.h"
#include "framework/CzrCommand.h"
#include "framework/CzrMenu.h"
#include "framework/CzrPopupMenu.h"
#include "framework/CzrRouter.h"
#include "framework/CzrStatusbar.h"
#include "framework/CzrToolbar.h"
#include "framework/QXComInterfaceMap.h"
#include "framework/QXIM.h"
#include "host/ItemUI.h"
#include "qx/kfe/StringBase.h"

#include <vector>

class CzrProvider;
class CzrpBindableItemInfo;

using CzrItemUIAttributes = std::vector<CqxAdapt<CqxComPtr<IzrItemUIAttribute>>>;

// The base class of every item object: it answers all of the host's item UI interfaces with
// working defaults, keeps the item's identity, site, parent and owner provider, and turns the
// host's requests into its own virtual operations, which derived classes override.
//
// Commands, menus, context menus, toolbars and status bars go to the five parts it contains;
// child item UIs, when any are routed to it, get what the item leaves (the child router).
//
// Abstract: QueryInterface, AddRef and Release come from CQXComPolyObject and
// CQXComContainedObject. Every interface method is a boundary: nothing is thrown out of it.
class CzrItemUI : public IzrItemUI5,
                  public IzrBindable2,
                  public IzrUnBindable,
                  public IzrPersistableItem3,
                  public IzrReportable,
                  public IzrTechSupport,
                  public IzrDeviceOverride,
                  public CzrCommand,
                  public CzrMenu,
                  public CzrPopupMenu,
                  public CzrToolbar,
                  public CzrStatusbar,
                  public CzrRouter<IzrItemUI>,
                  public virtual CQXComObjectRootEx<CQXComMultiThreadModelNoCS> {
public:
    // Item flag: the item may be deleted (the Delete key deletes it).
    static constexpr ULONG kFlagDeletable = 0x2;
    static constexpr ULONG kFlagCapability4 = 0x4;
    static constexpr ULONG kInitialFlags = 16;

    QX_BEGIN_INTERFACE_MAP(CzrItemUI, IzrItemUI)
    QX_INTERFACE_ENTRY(IzrItemUI2)
    QX_INTERFACE_ENTRY(IzrItemUI3)
    QX_INTERFACE_ENTRY(IzrItemUI4)
    QX_INTERFACE_ENTRY(IzrItemUI5)
    QX_INTERFACE_ENTRY(IzrBindable)
    QX_INTERFACE_ENTRY(IzrBindable2)
    QX_INTERFACE_ENTRY(IzrUnBindable)
    QX_INTERFACE_ENTRY(IzrPersistableItem)
    QX_INTERFACE_ENTRY(IzrPersistableItem2)
    QX_INTERFACE_ENTRY(IzrPersistableItem3)
    QX_INTERFACE_ENTRY(IzrReportable)
    QX_INTERFACE_ENTRY(IzrTechSupport)
    QX_INTERFACE_ENTRY(IzrDeviceOverride)
    QX_INTERFACE_ENTRY_CHAIN(CzrCommand)
    QX_INTERFACE_ENTRY_CHAIN(CzrPopupMenu)
    QX_INTERFACE_ENTRY_CHAIN(CzrMenu)
    QX_INTERFACE_ENTRY_CHAIN(CzrToolbar)
    QX_INTERFACE_ENTRY_CHAIN(CzrStatusbar)
    QX_END_INTERFACE_MAP()

    // --- IzrItemUI5 family ----------------------------------------------------------------------

    // S_FALSE, nothing written: the base knows no name.
    HRESULT STDMETHODCALLTYPE GetName(BSTR* name) noexcept override;
    HRESULT STDMETHODCALLTYPE ItemMethod4(DWORD_PTR a) noexcept override;
    // The state's icon (states 0 to 3) through LoadProviderIcon; E_FAIL with a null icon for a
    // state without an icon id. E_POINTER for a null icon.
    HRESULT STDMETHODCALLTYPE GetIcon(ULONG state, HICON* icon) noexcept override;
    HRESULT STDMETHODCALLTYPE GetItemId(GUID* id) noexcept override;
    // The records of the child item UIs, in their order, in one task-allocator array. S_FALSE
    // with 0 and null when no child gives any. E_OUTOFMEMORY, with 0 and null and nothing left
    // allocated, when the array cannot grow.
    HRESULT STDMETHODCALLTYPE GetChildIds(ULONG flags, ULONG* count, QXIM** records) noexcept override;
    HRESULT STDMETHODCALLTYPE QueryChild(GUID key, ULONG a, ULONG b, IUnknown** out) noexcept override;
    // Clipboard data of the offered formats; E_UNEXPECTED for any other.
    HRESULT STDMETHODCALLTYPE GetData(const FORMATETC* format, STGMEDIUM* medium) noexcept override;
    HRESULT STDMETHODCALLTYPE EnumFormatEtc(ULONG direction, IEnumFORMATETC** formats) noexcept override;
    HRESULT STDMETHODCALLTYPE QueryGetData(const FORMATETC* format) noexcept override;
    HRESULT STDMETHODCALLTYPE ExecuteCommand(CzrCommandId command) noexcept override;
    HRESULT STDMETHODCALLTYPE BuildPopupMenu(ULONG flags, IzrMenuTarget* target) noexcept override;
    HRESULT STDMETHODCALLTYPE BuildMenu(ULONG flags, IzrMenuTarget* target) noexcept override;
    HRESULT STDMETHODCALLTYPE BuildStatusbar(ULONG flags, IzrMenuTarget* target) noexcept override;
    HRESULT STDMETHODCALLTYPE BuildToolbar(ULONG flags, IzrMenuTarget* target) noexcept override;
    HRESULT STDMETHODCALLTYPE GetFlags(ULONG* flags) noexcept override;
    HRESULT STDMETHODCALLTYPE SetFlags(ULONG flags) noexcept override;
    HRESULT STDMETHODCALLTYPE OnEvent(ULONG code, ULONG argument) noexcept override;
    HRESULT STDMETHODCALLTYPE HandleKey(ULONG message, ULONG key, ULONG argument) noexcept override;
    // Kind 0 the name text, 1 the second text, 3 the resource module's path; E_INVALIDARG for
    // any other kind. *text is null first.
    HRESULT STDMETHODCALLTYPE GetText(ULONG kind, BSTR* text, ULONG* id) noexcept override;
    HRESULT STDMETHODCALLTYPE QueryCommandStatus(CommandStatusRecord* status) noexcept override;
    HRESULT STDMETHODCALLTYPE ItemMethod23(DWORD_PTR a) noexcept override;
    HRESULT STDMETHODCALLTYPE Delete(ULONG flag) noexcept override;
    HRESULT STDMETHODCALLTYPE GetSite(IUnknown** site) noexcept override;
    HRESULT STDMETHODCALLTYPE ItemMethod26(ULONG* a, ULONG* b) noexcept override;
    HRESULT STDMETHODCALLTYPE ItemMethod27(ULONG* a, ULONG* b) noexcept override;
    HRESULT STDMETHODCALLTYPE ItemMethod28(DWORD_PTR a, DWORD_PTR b, DWORD_PTR c) noexcept override;
    // CollectIdList as a task-allocator array; *ids null and *count 0 first.
    HRESULT STDMETHODCALLTYPE GetIdList(ULONG argument, ULONG** ids, ULONG* count) noexcept override;
    // Also IzrBindable::GetQXIM.
    HRESULT STDMETHODCALLTYPE GetQXIM(QXIM* record) noexcept override;
    // Null and S_FALSE here.
    HRESULT STDMETHODCALLTYPE EnumQXIMs(IEnumQXIM** records) noexcept override;
    HRESULT STDMETHODCALLTYPE ItemMethod32(IUnknown** out) noexcept override;
    HRESULT STDMETHODCALLTYPE ItemMethod33(DWORD_PTR a) noexcept override;
    HRESULT STDMETHODCALLTYPE ItemMethod34(DWORD_PTR a, DWORD_PTR b) noexcept override;
    HRESULT STDMETHODCALLTYPE ItemMethod35(DWORD_PTR a, DWORD_PTR b) noexcept override;
    HRESULT STDMETHODCALLTYPE ItemMethod36(DWORD_PTR a) noexcept override;
    HRESULT STDMETHODCALLTYPE ItemMethod37(DWORD_PTR a, DWORD_PTR b) noexcept override;
    HRESULT STDMETHODCALLTYPE ItemMethod38(ULONG* out) noexcept override;
    // Takes the item out of both item maps of its owner.
    HRESULT STDMETHODCALLTYPE Unbind() noexcept override;
    HRESULT STDMETHODCALLTYPE ItemMethod40(ULONG* a, ULONG* b) noexcept override;
    // An enumerator over CollectAttributes; null and S_FALSE when there is none.
    HRESULT STDMETHODCALLTYPE EnumAttributes(IzrEnumItemUIAttributes** attributes) noexcept override;
    HRESULT STDMETHODCALLTYPE ItemMethod42(DWORD_PTR a) noexcept override;
    HRESULT STDMETHODCALLTYPE ItemMethod43(DWORD_PTR a) noexcept override;
    HRESULT STDMETHODCALLTYPE ItemMethod44(ULONG* out) noexcept override;
    // The owner's IzrProvider3, or null; S_OK in every case but a null out (E_POINTER).
    HRESULT STDMETHODCALLTYPE GetProvider3(IzrProvider3** provider) noexcept override;
    HRESULT STDMETHODCALLTYPE ItemMethod46(DWORD_PTR a) noexcept override;
    HRESULT STDMETHODCALLTYPE ItemMethod47(DWORD_PTR a, DWORD_PTR b) noexcept override;
    HRESULT STDMETHODCALLTYPE ItemMethod48(DWORD_PTR a) noexcept override;

    // --- IzrBindable2 family ----------------------------------------------------------------
    HRESULT STDMETHODCALLTYPE BindableMethod4(ULONG* out) noexcept override;
    HRESULT STDMETHODCALLTYPE BindableMethod5(QXIM* record) noexcept override;
    HRESULT STDMETHODCALLTYPE BindToHost() noexcept override;
    HRESULT STDMETHODCALLTYPE BindableMethod7() noexcept override;

    // --- IzrUnBindable: the owner's QueryUnbind. ---------------------------------------------
    HRESULT STDMETHODCALLTYPE CanUnbind(const QXIM* item, IUnknown* itemUI) noexcept override;

    // --- IzrPersistableItem3 family ---------------------------------------------------------
    HRESULT STDMETHODCALLTYPE PersistMethod3() noexcept override;
    HRESULT STDMETHODCALLTYPE PersistMethod4() noexcept override;
    HRESULT STDMETHODCALLTYPE PersistMethod5() noexcept override;
    HRESULT STDMETHODCALLTYPE PersistMethod6() noexcept override;
    HRESULT STDMETHODCALLTYPE PersistMethod7(DWORD_PTR a, DWORD_PTR b) noexcept override;

    // --- IzrReportable: name and icon as the main interface answers them. ---------------------
    HRESULT STDMETHODCALLTYPE ReportableMethod3(DWORD_PTR a, DWORD_PTR b, DWORD_PTR c, DWORD_PTR d) noexcept override;
    HRESULT STDMETHODCALLTYPE ReportableMethod4(BSTR* name) noexcept override;
    HRESULT STDMETHODCALLTYPE ReportableMethod5(ULONG state, HICON* icon) noexcept override;

    // --- IzrTechSupport ---------------------------------------------------------------------
    HRESULT STDMETHODCALLTYPE TechSupportMethod3(DWORD_PTR a, DWORD_PTR b) noexcept override;
    HRESULT STDMETHODCALLTYPE TechSupportMethod4(DWORD_PTR a, DWORD_PTR b, DWORD_PTR c, DWORD_PTR d) noexcept override;

    // --- IzrDeviceOverride: E_NOTIMPL while the name is empty. --------------------------------
    HRESULT STDMETHODCALLTYPE GetDeviceOverrideName(BSTR* name) noexcept override;

    // --- Own virtual operations ---------------------------------------------------------------

    virtual void OnCreated(IUnknown* created);
    // Keeps the item id, the site and parent (with references) and the owner; then
    // InitAfterBind and OnBound. S_OK.
    virtual HRESULT Bind(const GUID* itemId, IUnknown* site, IUnknown* parent, IUnknown* host, CzrProvider* owner);
    virtual void OnEventCode0(ULONG argument);
    virtual void OnEventCode8(ULONG argument);
    virtual void OnEventCode1(ULONG argument);
    virtual void OnEventCode2(ULONG argument);
    virtual void OnEventCode3(ULONG argument);
    virtual void OnEventCode4(ULONG argument);
    virtual void OnEventCode5(ULONG argument);
    virtual bool OnEventCode6(ULONG argument);
    virtual void OnEventCode7(ULONG argument);
    // An item with a parent or a site is deleted by them (S_OK); any other asks the owner's host
    // callback. E_UNEXPECTED when there is no callback to ask.
    virtual HRESULT DeleteItem(bool flag);
    virtual void OnBound();
    virtual bool WantsKeys();
    // modifiers: 1 Shift, 2 Control.
    virtual HRESULT OnKey(ULONG message, ULONG key, ULONG modifiers);
    virtual HRESULT CollectIdList(ULONG argument, std::vector<ULONG>& ids);
    virtual HRESULT InitAfterBind();
    virtual HRESULT RenderTypeId(const FORMATETC* format, STGMEDIUM* medium);
    virtual HRESULT RenderQXIM(const FORMATETC* format, STGMEDIUM* medium);
    virtual HRESULT RenderRelvane(const FORMATETC* format, STGMEDIUM* medium);
    virtual HRESULT RenderOpc(const FORMATETC* format, STGMEDIUM* medium);
    // The display text in the ANSI code page, in a block sized for what the conversion gives.
    virtual HRESULT RenderAnsiText(const FORMATETC* format, STGMEDIUM* medium);
    virtual HRESULT RenderUnicodeText(const FORMATETC* format, STGMEDIUM* medium);
    // The text with its terminating zero in a global block; E_OUTOFMEMORY, with a null handle,
    // when the block cannot be had.
    virtual HRESULT RenderWideText(const wchar_t* text, STGMEDIUM* medium);
    virtual HRESULT GetDisplayText(BSTR* text);
    virtual bool GetRelvaneText(qx::kfe::StringBase<wchar_t>& text);
    virtual bool OffersRelvaneData();
    virtual bool GetOpcText(qx::kfe::StringBase<wchar_t>& text);
    virtual bool OffersOpcData();
    virtual void CollectAttributes(CzrItemUIAttributes& attributes);

    // --- Set up by the item-type registration between creation and Bind ------------------------

    // Copies the identity. E_OUTOFMEMORY when a part cannot be copied.
    HRESULT SetQXIM(const QXIM& identity) noexcept;
    void SetItemInfoField(CzrpBindableItemInfo* registration) noexcept { registration_ = registration; }
    // The outer object's IzrItemUI, held without a reference; null when it has none.
    void SetOuterItemUI(IUnknown* outer) noexcept;

    const QXIM& GetIdentity() const noexcept { return identity_; }
    CzrProvider* GetOwner() const noexcept { return owner_; }
    IzrItemUI* GetOuterItemUI() const noexcept { return outerItemUI_; }

protected:
    CzrItemUI();
    ~CzrItemUI() override;

    using IconIds = LONG[4];

    GUID itemId_{};
    CqxComPtr<IUnknown> site_;
    CqxComPtr<IUnknown> parent_;
    ULONG itemFlags_ = kInitialFlags;
    IconIds iconIds_ = {-1, -1, -1, -1};
    ULONG moduleTextId_ = 0;
    qx::kfe::StringBase<wchar_t> modulePath_;
    qx::kfe::StringBase<wchar_t> nameText_;
    qx::kfe::StringBase<wchar_t> secondText_;
    ULONG nameTextId_ = 0;
    ULONG secondTextId_ = 0;
    bool offersRelvaneData_ = false;
    bool offersOpcData_ = false;
    QXIM identity_;
    IzrItemUI* outerItemUI_ = nullptr;
    CzrProvider* owner_ = nullptr;
    CzrpBindableItemInfo* registration_ = nullptr;
    qx::kfe::StringBase<wchar_t> deviceOverrideName_;

private:
    HRESULT ChildrenHandleKey(ULONG message, ULONG key, ULONG argument) noexcept;
};
