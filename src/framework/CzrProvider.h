#pragma once

#include "framework/CQXComObjectRootEx.h"
#include "framework/CqxBSTR.h"
#include "framework/CqxComPtr.h"
#include "framework/CzrBatchCommand.h"
#include "framework/CzrBatchMenu.h"
#include "framework/CzrBatchPopupMenu.h"
#include "framework/CzrBatchToolbar.h"
#include "framework/CzrDefaultExpert.h"
#include "framework/ItemTypeDescription.h"
#include "framework/QXComInterfaceMap.h"
#include "framework/QXIM.h"
#include "host/ProviderFramework.h"
#include "qx/kfe/StringBase.h"
#include "qx/kfe/osdep/CqxCS.h"

#include <map>
#include <vector>

class CzrItemUI;
class CzrpBindableItemInfo;

// The record that CzrProvider::IsNotLocalHostUrl reads: its second field is the URL.
struct CzrUrlRecord {
    DWORD_PTR field0;
    const wchar_t* url;
};

// The base class of the module's project provider.
//
// It answers every provider interface of the host: a few methods itself, the ones that carry
// the provider's work through its own virtual operations (which the concrete provider
// overrides), and all others with fixed defaults. It also keeps the module-wide bookkeeping of
// providers (the current provider, the list of providers made on request, the module lock), the
// two maps through which the host and the item classes find a live item object by its identity,
// and the look-up of resource texts and icons.
//
// Abstract: QueryInterface, AddRef and Release come from CQXComObject<derived provider>, whose
// Release counts down through InternalRelease below.
class CzrProvider : public IzrProvider5,
                    public IzrQuestionableProvider,
                    public CzrDefaultExpert,
                    public IzrObjectDeleter,
                    public IzrReportable,
                    public IzrTechSupport,
                    public CzrBatchPopupMenu,
                    public CzrBatchMenu,
                    public CzrBatchToolbar,
                    public CzrBatchCommand,
                    public virtual CQXComObjectRootEx<CQXComMultiThreadModelNoCS> {
public:
    using ItemMap = std::map<QXIM, CzrItemUI*, QXIMLess>;

    QX_BEGIN_INTERFACE_MAP(CzrProvider, IzrProvider)
    QX_INTERFACE_ENTRY(IzrProvider2)
    QX_INTERFACE_ENTRY(IzrProvider3)
    QX_INTERFACE_ENTRY(IzrProvider4)
    QX_INTERFACE_ENTRY(IzrProvider5)
    QX_INTERFACE_ENTRY(IzrQuestionableProvider)
    QX_INTERFACE_ENTRY(IzrpcExpert)
    QX_INTERFACE_ENTRY(IzrpcExpert2)
    QX_INTERFACE_ENTRY(IzrObjectDeleter)
    QX_INTERFACE_ENTRY(IzrReportable)
    QX_INTERFACE_ENTRY(IzrTechSupport)
    QX_INTERFACE_ENTRY_CHAIN(CzrBatchPopupMenu)
    QX_INTERFACE_ENTRY_CHAIN(CzrBatchMenu)
    QX_INTERFACE_ENTRY_CHAIN(CzrBatchToolbar)
    QX_INTERFACE_ENTRY_CHAIN(CzrBatchCommand)
    QX_END_INTERFACE_MAP()

    // --- IzrProvider5 family --------------------------------------------------------------------

    // E_POINTER when site or host is null. Keeps the site's IzrProviderSite without a reference
    // and the host's IzrProviderHost with one; a failed query leaves that one null (still S_OK).
    HRESULT STDMETHODCALLTYPE Initialize(IUnknown* site, DWORD_PTR reserved1, IUnknown* host,
                                         DWORD_PTR reserved2) noexcept override;
    // Releases host and callback; the site stays.
    HRESULT STDMETHODCALLTYPE Shutdown() noexcept override;
    HRESULT STDMETHODCALLTYPE GetHostData(ULONG* data) noexcept override;
    HRESULT STDMETHODCALLTYPE SetHostData(ULONG data) noexcept override;
    HRESULT STDMETHODCALLTYPE ProviderMethod7(DWORD_PTR a, DWORD_PTR b, DWORD_PTR c) noexcept override;
    HRESULT STDMETHODCALLTYPE ProviderMethod8(DWORD_PTR a, DWORD_PTR b, DWORD_PTR c, DWORD_PTR d, DWORD_PTR e,
                                              DWORD_PTR f) noexcept override;
    HRESULT STDMETHODCALLTYPE GetReserved9(DWORD_PTR argument, ULONG* out) noexcept override;
    // GetItemTypeIds as a task-allocator array. E_POINTER for a null out. An empty list answers
    // S_FALSE, count 0 and types as it was; E_OUTOFMEMORY, types null and count 0 when there is
    // no memory.
    HRESULT STDMETHODCALLTYPE EnumItemTypeIds(GUID** types, ULONG* count) noexcept override;
    HRESULT STDMETHODCALLTYPE GetProviderInfo(ProviderInfoRecord* info) noexcept override;
    HRESULT STDMETHODCALLTYPE GetReserved12(ULONG* out1, ULONG* out2, DWORD_PTR argument) noexcept override;
    // CreateItemUI.
    HRESULT STDMETHODCALLTYPE RequestItemUI(const QXIM* item, IUnknown* outer,
                                            IUnknown** out) noexcept override;
    // CreateBindableObject.
    HRESULT STDMETHODCALLTYPE RequestBindableObject(const QXIM* item, IUnknown* itemUI, ULONG index,
                                                    IUnknown* outer, IUnknown** out) noexcept override;
    // The first callback is kept (with a reference); later ones change nothing. S_OK.
    HRESULT STDMETHODCALLTYPE SetHostCallback(IzrProviderCallback* callback) noexcept override;
    // GetItemTypeName.
    HRESULT STDMETHODCALLTYPE LookupItemTypeName(const GUID* type, BSTR* name) noexcept override;
    // GetItemTypeDescriptions as a task-allocator array of deep copies. Both outs are null and 0
    // first; S_FALSE for an empty list. When a copy cannot be allocated, everything built is
    // freed and the answer is E_OUTOFMEMORY with a null array and count 0.
    HRESULT STDMETHODCALLTYPE EnumItemTypeDescriptions(ItemTypeDescription** descriptions,
                                                       ULONG* count) noexcept override;
    HRESULT STDMETHODCALLTYPE GetReserved18(ULONG* out) noexcept override;
    HRESULT STDMETHODCALLTYPE ProviderMethod19() noexcept override;
    HRESULT STDMETHODCALLTYPE ProviderMethod20(DWORD_PTR a, DWORD_PTR b) noexcept override;
    // The host object's interface {EC070E2E-3305-457E-B4EC-B68D5263D5DC}, null when the query
    // fails or no host is kept; S_OK. E_POINTER for a null out.
    HRESULT STDMETHODCALLTYPE QueryHostInterface(IUnknown** out) noexcept override;
    // The kept site with a reference, or null. E_POINTER for a null out.
    HRESULT STDMETHODCALLTYPE GetSite(IUnknown** site) noexcept override;
    // As EnumItemTypeIds, from GetBindableTypeIds.
    HRESULT STDMETHODCALLTYPE EnumBindableTypeIds(GUID** types, ULONG* count) noexcept override;
    HRESULT STDMETHODCALLTYPE ProviderMethod24() noexcept override;

    // --- IzrQuestionableProvider ----------------------------------------------------------------

    // GetQuestionableItemTypes as two task-allocator arrays; the strings go to the caller.
    // E_POINTER for a null out. E_FAIL when the operation throws or fills lists of different
    // lengths; S_FALSE when it answers other than S_OK or fills nothing; E_OUTOFMEMORY when an
    // array cannot be allocated. Every answer but S_OK leaves both arrays null, frees the
    // strings and writes the count 0, except S_FALSE, whose count is the lists' length.
    HRESULT STDMETHODCALLTYPE QueryQuestionableItemTypes(GUID** types, BSTR** texts,
                                                         ULONG* count) noexcept override;

    // --- IzrObjectDeleter, IzrReportable, IzrTechSupport ----------------------------------------

    HRESULT STDMETHODCALLTYPE DeleterMethod3(DWORD_PTR a, DWORD_PTR b, DWORD_PTR c) noexcept override;
    HRESULT STDMETHODCALLTYPE DeleterMethod4(DWORD_PTR a, DWORD_PTR b, DWORD_PTR c) noexcept override;
    HRESULT STDMETHODCALLTYPE ReportableMethod3(DWORD_PTR a, DWORD_PTR b, DWORD_PTR c,
                                                DWORD_PTR d) noexcept override;
    HRESULT STDMETHODCALLTYPE ReportableMethod4(BSTR* name) noexcept override;
    HRESULT STDMETHODCALLTYPE ReportableMethod5(ULONG state, HICON* icon) noexcept override;
    HRESULT STDMETHODCALLTYPE TechSupportMethod3(DWORD_PTR a, DWORD_PTR b) noexcept override;
    HRESULT STDMETHODCALLTYPE TechSupportMethod4(DWORD_PTR a, DWORD_PTR b, DWORD_PTR c,
                                                 DWORD_PTR d) noexcept override;

    // --- Own virtual operations -----------------------------------------------------------------

    // The module-wide empty text.
    virtual const wchar_t* GetDefaultText();
    // The icon cache's entry, else the small icon of that resource id (its low 16 bits) from the
    // resource module, shared and not cached; null when there is none. The first call runs
    // OnFirstIconLoad.
    virtual HICON GetIconById(LONG id);
    // The string cache's entry, else the resource module's string (read in the thread's ANSI
    // code page, up to 1023 characters), not cached; empty when there is none. The first call
    // runs OnFirstStringLoad. Throws std::bad_alloc.
    virtual qx::kfe::StringBase<wchar_t> GetStringById(LONG id);
    // Hooks where a provider may fill its caches; they do nothing here.
    virtual void OnFirstStringLoad();
    virtual void OnFirstIconLoad();
    // Fills the two lists, one text per type. S_FALSE here.
    virtual HRESULT GetQuestionableItemTypes(std::vector<GUID>& types, std::vector<CqxBSTR>& texts);
    // The item object for item, aggregated into outer. S_FALSE here: not handled.
    virtual HRESULT CreateItemUI(const QXIM* item, IUnknown* outer, IUnknown** out);
    // The index-th further object for the item object itemUI. S_FALSE here.
    virtual HRESULT CreateBindableObject(const QXIM* item, IUnknown* itemUI, ULONG index, IUnknown* outer,
                                         IUnknown** out);
    // Whether the item object that registration made may be unbound. S_FALSE here.
    virtual HRESULT QueryUnbind(CzrpBindableItemInfo* registration, const QXIM* item, IUnknown* itemUI);
    // Fill the list. S_OK with nothing added here.
    virtual HRESULT GetItemTypeIds(std::vector<GUID>& types);
    virtual HRESULT GetBindableTypeIds(std::vector<GUID>& types);
    // E_FAIL here: the base knows no type names.
    virtual HRESULT GetItemTypeName(const GUID* type, BSTR* name);
    // Fill the list. S_OK with nothing added here.
    virtual HRESULT GetItemTypeDescriptions(std::vector<ItemTypeDescription>& descriptions);
    // The all-zero GUID here.
    GUID GetProviderGuid() override;
    // Whether the record's URL names something other than the local machine: false for a null
    // or empty URL; true when it holds no "127.0.0.1", or holds "127.0.0.1::RT::".
    virtual bool IsNotLocalHostUrl(const CzrUrlRecord* record, DWORD_PTR unused);

    // --- Host objects -------------------------------------------------------------------------

    // No reference added; null before Initialize.
    IzrProviderSite* GetHostSite() const noexcept { return site_; }
    IzrProviderHost* GetHostSite2() const noexcept { return host_.Get(); }
    IzrProviderCallback* GetHostCallback() const noexcept { return callback_.Get(); }

    // --- Item maps ----------------------------------------------------------------------------
    //
    // The maps hold the provider's live item objects without references. Lock order: an item
    // is entered into map B and then, separately, map A; RemoveItem takes A and, holding it, B.
    // Nothing takes A while holding B.

    // Enter (or replace) the item under a copy of key, under the map's lock. Throw
    // std::bad_alloc; the map is then unchanged.
    void EnterItemInMapA(const QXIM& key, CzrItemUI* item);
    void EnterItemInMapB(const QXIM& key, CzrItemUI* item);
    // Erases key from map A and then from map B; a key that is missing is no error.
    void RemoveItem(const QXIM& key) noexcept;
    // Map A's item under key, null when there is none.
    CzrItemUI* FindItemInMapA(const QXIM& key) const noexcept;
    CzrItemUI* FindItemInMapB(const QXIM& key) const noexcept;

    // --- Module-wide bookkeeping ----------------------------------------------------------------

    // Makes this a provider made on request: it joins the provider list, and the module has no
    // current provider until the next provider is constructed. Throws std::bad_alloc; nothing
    // is changed then.
    void Register();
    // For null: the current provider, or null. Otherwise the first provider of the provider
    // list whose map A holds the item, or null. No reference is added.
    static CzrProvider* FindProviderForItem(const QXIM* item) noexcept;
    // The decrement of the wrapper's Release. On reaching 0 it re-reads the count under the
    // module lock, so that a reference handed out meanwhile through the current-provider pointer
    // keeps the provider alive; at 0 a provider that is the current one stops being it. Answers
    // the count the wrapper deletes by.
    LONG InternalRelease() noexcept;

    // Serialises the creation of providers and the clearing of the current-provider pointer.
    static Tekwell::CqxCS& GetModuleLock();
    // The loaded module; null (the executable) until the library entry sets it.
    static void SetFrameworkModule(HINSTANCE module) noexcept;
    static HINSTANCE GetFrameworkModule() noexcept;
    // The module whose resources give the texts and icons of non-negative ids.
    static void SetResourceModule(HINSTANCE module) noexcept;
    static HINSTANCE GetResourceModule() noexcept;
    static void SetHostDataWord(ULONG data) noexcept;

    // The current provider's GetIconById, or without one the resource module's icon. Throws
    // what the provider's operation throws.
    static HICON LoadIconById(LONG id);
    // The current provider's GetStringById, or without one the resource module's string.
    // Throws std::bad_alloc.
    static qx::kfe::StringBase<wchar_t> LoadStringById(LONG id);

protected:
    // The new provider becomes the current one. Throws std::bad_alloc.
    CzrProvider();
    // Leaves the provider list, and stops being the current provider (a provider whose derived
    // part failed to construct is destroyed without a final release). The maps' items are not
    // touched.
    virtual ~CzrProvider();

    // Filled by a provider in its first-use hooks, if it wants; read by GetStringById and
    // GetIconById.
    std::map<LONG, qx::kfe::StringBase<wchar_t>> stringCache_;
    std::map<LONG, HICON> iconCache_;

private:
    bool shared_ = true;
    mutable Tekwell::CqxCS itemMapLockA_;
    mutable Tekwell::CqxCS itemMapLockB_;
    ItemMap itemMapA_;
    ItemMap itemMapB_;
    IzrProviderSite* site_ = nullptr;
    CqxComPtr<IzrProviderHost> host_;
    CqxComPtr<IzrProviderCallback> callback_;
    bool stringHookDone_ = false;
    bool iconHookDone_ = false;
};
