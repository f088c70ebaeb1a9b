#pragma once

#include "framework/CQXComObjectRootEx.h"
#include "framework/CzrCreateNewRow.h"
#include "framework/QXComInterfaceMap.h"
#include "framework/QXIM.h"
#include "host/ProviderFramework.h"

#include <vector>

class CzrProvider;

// The base class of the module's create-new wizards. It answers the host's wizard interfaces:
// the entries offered under a category come from the wizard's own operations (the category
// hooks and FillEntries), with names and icons from the resources; the item the user chose is
// created by CreateItem, which the wizards override.
//
// Abstract: QueryInterface, AddRef and Release come from the wrapper; the item-type registry
// makes each wizard as a poly object.
class CzrCreateNewWizard : public IzrCreateNewWizard5,
                           public IzrBindable,
                           public virtual CQXComObjectRootEx<CQXComMultiThreadModelNoCS> {
public:
    QX_BEGIN_INTERFACE_MAP(CzrCreateNewWizard, IzrCreateNewWizard)
    QX_INTERFACE_ENTRY(IzrCreateNewWizard2)
    QX_INTERFACE_ENTRY(IzrCreateNewWizard3)
    QX_INTERFACE_ENTRY(IzrCreateNewWizard4)
    QX_INTERFACE_ENTRY(IzrCreateNewWizard5)
    QX_INTERFACE_ENTRY(IzrBindable)
    QX_END_INTERFACE_MAP()

    // --- IzrCreateNewWizard5 family ---------------------------------------------------------

    // The rows of the category's hook (for the seven categories that have one) and of
    // FillEntries as a task-allocator array of entries. E_POINTER for a null out. No rows: S_OK,
    // count 0 and a null array. E_OUTOFMEMORY, with count 0 and a null array, when the array
    // or a name cannot be allocated. A name or icon that is not found is null in its entry.
    HRESULT STDMETHODCALLTYPE GetEntries(GUID category, ULONG* count,
                                         CzrCreateNewEntry** entries) noexcept override;
    HRESULT STDMETHODCALLTYPE WizardMethod4(GUID key, ULONG* out, ULONG argument) noexcept override;
    // E_FAIL: the wizards make their item ids in CreateItem.
    HRESULT STDMETHODCALLTYPE CreateItemId(ULONG argument, GUID* newId) noexcept override;
    HRESULT STDMETHODCALLTYPE WizardMethod6(DWORD_PTR argument) noexcept override;
    // WizardMethod4 of *key; E_POINTER for a null key.
    HRESULT STDMETHODCALLTYPE WizardMethod7(ULONG a, const GUID* key, ULONG* out, ULONG b) noexcept override;
    // CreateItemId's answer. Only when it made an id (S_OK) is the id written into record and
    // the record handed to the owner's site (whose answer does not matter).
    HRESULT STDMETHODCALLTYPE CreateItem(const QXIM* parent, const GUID* chosenEntry, ULONG argument,
                                         QXIM* record) noexcept override;
    // WizardMethod6 of b.
    HRESULT STDMETHODCALLTYPE WizardMethod9(ULONG a, ULONG b) noexcept override;
    // The owner's IzrProvider3, null without an owner or when it does not answer; S_OK.
    // E_POINTER for a null out.
    HRESULT STDMETHODCALLTYPE GetProvider3(IzrProvider3** provider) noexcept override;
    // GetEntries of the category that the GUID 8 bytes into the host's record names (any of a
    // category's three GUIDs), or of that GUID itself when it names none. E_POINTER for a null
    // record.
    HRESULT STDMETHODCALLTYPE GetEntriesForRecord(const void* record, ULONG* count,
                                                  CzrCreateNewEntry** entries) noexcept override;
    HRESULT STDMETHODCALLTYPE WizardMethod12(DWORD_PTR a, DWORD_PTR b, DWORD_PTR c, DWORD_PTR d,
                                             const void* record, ULONG* count,
                                             CzrCreateNewEntry** entries) noexcept override;
    // WizardMethod7 into a value that starts at 0, written to out when out is given.
    HRESULT STDMETHODCALLTYPE WizardMethod13(ULONG a, const GUID* key, ULONG* out, ULONG b) noexcept override;
    HRESULT STDMETHODCALLTYPE WizardMethod14(const QXIM* parent, const GUID* chosenEntry, ULONG argument,
                                             QXIM* record) noexcept override;
    HRESULT STDMETHODCALLTYPE WizardMethod15(ULONG a, ULONG b) noexcept override;

    // --- IzrBindable ------------------------------------------------------------------------

    // A copy of the identity into the caller's initialised record. E_POINTER for null;
    // E_OUTOFMEMORY when a part cannot be copied.
    HRESULT STDMETHODCALLTYPE GetQXIM(QXIM* record) noexcept override;
    // *out 0 when given; S_FALSE.
    HRESULT STDMETHODCALLTYPE BindableMethod4(ULONG* out) noexcept override;
    HRESULT STDMETHODCALLTYPE BindableMethod5(QXIM* record) noexcept override;
    HRESULT STDMETHODCALLTYPE BindToHost() noexcept override;

    // --- Own operations ---------------------------------------------------------------------

    virtual ~CzrCreateNewWizard() = default;
    // Keeps the owner (not referenced); the other arguments are those an item object is bound
    // with and are not used here. S_OK.
    virtual HRESULT SetOwner(const GUID* itemId, IUnknown* site, IUnknown* parent, IUnknown* host,
                             CzrProvider* owner);
    // Run by the registration after creating the wizard; does nothing here.
    virtual void OnCreated(IUnknown* created);
    // The rows of one category each. S_OK, nothing added here.
    virtual HRESULT AddDeviceEntries(std::vector<CzrCreateNewRow>& rows);
    virtual HRESULT AddDataEntries(std::vector<CzrCreateNewRow>& rows);
    virtual HRESULT AddScaleEntries(std::vector<CzrCreateNewRow>& rows);
    virtual HRESULT AddIVIInstrumentEntries(std::vector<CzrCreateNewRow>& rows);
    virtual HRESULT AddHistoricalDataEntries(std::vector<CzrCreateNewRow>& rows);
    virtual HRESULT AddRemoteSystemEntries(std::vector<CzrCreateNewRow>& rows);
    virtual HRESULT AddGDLoggerTaskEntries(std::vector<CzrCreateNewRow>& rows);
    // The wizard's rows for every category. S_OK, nothing added here.
    virtual HRESULT FillEntries(std::vector<CzrCreateNewRow>& rows, GUID category);

    // A copy of the record, or a blank identity for null. E_OUTOFMEMORY when a part cannot be
    // copied (the identity then lacks it).
    HRESULT SetQXIM(const QXIM* record) noexcept;
    const QXIM& GetIdentity() const noexcept { return identity_; }
    CzrProvider* GetOwner() const noexcept { return owner_; }

protected:
    CzrCreateNewWizard() noexcept = default;

private:
    // Runs the category's hook, if it has one, then FillEntries.
    void CollectRows(std::vector<CzrCreateNewRow>& rows, const GUID& category);

    QXIM identity_;
    CzrProvider* owner_ = nullptr;
};
