/*
 * Answers the host's create-new requests: which entries to offer under a category, and what to do
 * with the chosen one. For entries, a record is first resolved to its category, the overridable
 * hooks add rows, and each row becomes a host entry with its name and icon loaded through the
 * owner. For creation, CreateItemId supplies the id and the owner's site receives the finished
 * record. The numbered methods mostly forward to one another through virtual calls, so overriding
 * the innermost one changes the whole chain. SetOwner has to come first where resources or the
 * site are needed.
 */
#include "framework/CzrCreateNewWizard.h"

#include "framework/BoundaryGuard.h"
#include "framework/CqxBSTR.h"
#include "framework/CzrItemCategory.h"
#include "framework/CzrProvider.h"
#include "framework/LoadProviderIcon.h"
#include "framework/LoadResourceStringBSTR.h"
#include "qx/kfe/UniqueTaskArray.h"

#include <cstring>

namespace {

// The table rows of the categories that have a hook of their own.
enum CategoryRow {
    // Each value is an index into BuildItemCategoryTable, so a change in the order of that table
    // must be repeated here. Index 6 is left out because no hook is tied to it.
    kData = 0,
    kDevice = 1,
    kIVIInstrument = 2,
    kScale = 3,
    kHistoricalData = 4,
    kGDLoggerTask = 5,
    kRemoteSystem = 7
};

bool IsCategory(const GUID& category, CategoryRow row) noexcept {
    return IsEqualGUID(category, BuildItemCategoryTable()[row].category);
}

void FreeEntryName(CzrCreateNewEntry& entry) noexcept {
    ::SysFreeString(entry.name);
}

// The host's entry array: each entry's name is freed with the array.
using UniqueEntryArray = qx::kfe::UniqueTaskArray<CzrCreateNewEntry, &FreeEntryName>;

// The entry of the row, its name and icon loaded. Throws std::bad_alloc; nothing is then left
// allocated.
void FillEntry(CzrCreateNewEntry& entry, const CzrCreateNewRow& row, CzrProvider* owner) {
    entry.entryId = row.entryId;
    entry.parentId = row.parentId;
    entry.firstValue = row.firstValue;
    entry.secondValue = row.secondValue;
    // The name stays in this holder until the end, so it is freed if a later step throws.
    CqxBSTR name;
    // A nonzero id wins over the text: with nameId 120 and nameText also set, string 120 is loaded
    // and the text is ignored.
    if (row.nameId != 0) {
        LoadResourceStringBSTR(static_cast<LONG>(row.nameId), name.Receive(), owner);
    } else {
        name = row.nameText;
    }
    if (row.iconId != -1) {
        LoadProviderIcon(owner, row.iconId, &entry.icon);
    } else {
        // The row's handle is passed on as it is, not duplicated.
        entry.icon = row.icon;
    }
    // From here the entry owns the string, and FreeEntryName releases it if the array is dropped.
    entry.name = name.Detach();
}

} // namespace

// --- Entries -------------------------------------------------------------------------------------

void CzrCreateNewWizard::CollectRows(std::vector<CzrCreateNewRow>& rows, const GUID& category) {
    // At most one hook runs, and a category without one falls through to FillEntries. The hooks'
    // results are not looked at; what counts is the rows they add.
    if (IsCategory(category, kDevice)) {
        AddDeviceEntries(rows);
    } else if (IsCategory(category, kData)) {
        AddDataEntries(rows);
    } else if (IsCategory(category, kScale)) {
        AddScaleEntries(rows);
    } else if (IsCategory(category, kIVIInstrument)) {
        AddIVIInstrumentEntries(rows);
    } else if (IsCategory(category, kHistoricalData)) {
        AddHistoricalDataEntries(rows);
    } else if (IsCategory(category, kRemoteSystem)) {
        AddRemoteSystemEntries(rows);
    } else if (IsCategory(category, kGDLoggerTask)) {
        AddGDLoggerTaskEntries(rows);
    }
    // Runs for every category and after the hook, so these rows follow the hook's rows, and an
    // override can see what the hook has added.
    FillEntries(rows, category);
}

HRESULT STDMETHODCALLTYPE CzrCreateNewWizard::GetEntries(GUID category, ULONG* count,
                                                         CzrCreateNewEntry** entries) noexcept try {
    if (count == nullptr || entries == nullptr) {
        return E_POINTER;
    }
    *count = 0;
    *entries = nullptr;
    std::vector<CzrCreateNewRow> rows;
    rows.reserve(1);
    CollectRows(rows, category);
    // Leaves before any allocation; the outs already hold 0 and null.
    if (rows.empty()) {
        return S_OK;
    }
    // Owns the entries until Detach, so an exception while filling a row frees the array along
    // with the names stored so far.
    UniqueEntryArray array;
    if (!array.TryAllocate(rows.size())) {
        return E_OUTOFMEMORY;
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        FillEntry(array[i], rows[i], owner_);
    }
    // Nothing can fail after this, so the caller gets either the full array or none.
    array.Detach(entries, count);
    return S_OK;
}
QX_CATCH_RETURN()

HRESULT STDMETHODCALLTYPE CzrCreateNewWizard::GetEntriesForRecord(const void* record, ULONG* count,
                                                                  CzrCreateNewEntry** entries) noexcept {
    if (record == nullptr) {
        return E_POINTER;
    }
    GUID key;
    // The GUID takes up bytes 8 to 23 of the record. Copying it out avoids relying on the record's
    // type or alignment.
    std::memcpy(&key, static_cast<const BYTE*>(record) + 8, sizeof(key));
    // Preset with the key because the lookup's answer is not checked: a GUID it does not know
    // stays as the category, and FillEntries still sees it.
    GUID category = key;
    LookupItemCategory(&key, nullptr, &category, nullptr, nullptr);
    return GetEntries(category, count, entries);
}

HRESULT STDMETHODCALLTYPE CzrCreateNewWizard::WizardMethod12(DWORD_PTR, DWORD_PTR, DWORD_PTR, DWORD_PTR,
                                                             const void* record, ULONG* count,
                                                             CzrCreateNewEntry** entries) noexcept {
    return GetEntriesForRecord(record, count, entries);
}

// --- Creation ------------------------------------------------------------------------------------

HRESULT STDMETHODCALLTYPE CzrCreateNewWizard::CreateItemId(ULONG, GUID*) noexcept {
    return E_FAIL;
}

HRESULT STDMETHODCALLTYPE CzrCreateNewWizard::CreateItem(const QXIM*, const GUID*, ULONG argument,
                                                         QXIM* record) noexcept {
    GUID newId{};
    // Runs even without a record, so the caller still learns whether an id could be made.
    const HRESULT result = CreateItemId(argument, &newId);
    // Only S_OK counts as created; S_FALSE, though a success code, also leaves the record
    // untouched.
    if (record == nullptr || result != S_OK) {
        return result;
    }
    // The id must be in place before the site is given the record.
    record->id = newId;
    IzrProviderSite* const site = owner_ != nullptr ? owner_->GetHostSite() : nullptr;
    if (site != nullptr) {
        site->AddCreatedItem(record);
    }
    return result;
}

HRESULT STDMETHODCALLTYPE CzrCreateNewWizard::WizardMethod14(const QXIM* parent, const GUID* chosenEntry,
                                                             ULONG argument, QXIM* record) noexcept {
    // A virtual call, so a wizard that overrides CreateItem serves this newer method too.
    return CreateItem(parent, chosenEntry, argument, record);
}

// --- Forwarding defaults -------------------------------------------------------------------------

HRESULT STDMETHODCALLTYPE CzrCreateNewWizard::WizardMethod4(GUID, ULONG*, ULONG) noexcept {
    return E_FAIL;
}

HRESULT STDMETHODCALLTYPE CzrCreateNewWizard::WizardMethod6(DWORD_PTR) noexcept {
    return E_FAIL;
}

HRESULT STDMETHODCALLTYPE CzrCreateNewWizard::WizardMethod7(ULONG, const GUID* key, ULONG* out,
                                                            ULONG b) noexcept {
    if (key == nullptr) {
        return E_POINTER;
    }
    return WizardMethod4(*key, out, b);
}

HRESULT STDMETHODCALLTYPE CzrCreateNewWizard::WizardMethod9(ULONG, ULONG b) noexcept {
    // The first argument is dropped here; WizardMethod15 arrives by the same way.
    return WizardMethod6(b);
}

HRESULT STDMETHODCALLTYPE CzrCreateNewWizard::WizardMethod13(ULONG a, const GUID* key, ULONG* out,
                                                             ULONG b) noexcept {
    // A local value gives WizardMethod7 a valid pointer even when out is null. It is copied out on
    // failure as well: a null key gives E_POINTER and *out 0.
    ULONG value = 0;
    const HRESULT result = WizardMethod7(a, key, &value, b);
    if (out != nullptr) {
        *out = value;
    }
    return result;
}

HRESULT STDMETHODCALLTYPE CzrCreateNewWizard::WizardMethod15(ULONG a, ULONG b) noexcept {
    return WizardMethod9(a, b);
}

HRESULT STDMETHODCALLTYPE CzrCreateNewWizard::GetProvider3(IzrProvider3** provider) noexcept {
    if (provider == nullptr) {
        return E_POINTER;
    }
    *provider = nullptr;
    // A refusal is not reported, so callers must test the pointer and not the result. On success
    // the reference is theirs to release.
    if (owner_ != nullptr && FAILED(static_cast<IzrProvider*>(owner_)->QueryInterface(
                                 __uuidof(IzrProvider3), reinterpret_cast<void**>(provider)))) {
        *provider = nullptr;
    }
    return S_OK;
}

// --- IzrBindable ---------------------------------------------------------------------------------

HRESULT STDMETHODCALLTYPE CzrCreateNewWizard::GetQXIM(QXIM* record) noexcept {
    if (record == nullptr) {
        return E_POINTER;
    }
    return QXIM::Copy(*record, identity_);
}

HRESULT STDMETHODCALLTYPE CzrCreateNewWizard::BindableMethod4(ULONG* out) noexcept {
    if (out != nullptr) {
        *out = 0;
    }
    return S_FALSE;
}

HRESULT STDMETHODCALLTYPE CzrCreateNewWizard::BindableMethod5(QXIM* record) noexcept {
    return GetQXIM(record);
}

HRESULT STDMETHODCALLTYPE CzrCreateNewWizard::BindToHost() noexcept {
    return S_OK;
}

// --- Own operations ------------------------------------------------------------------------------

HRESULT CzrCreateNewWizard::SetOwner(const GUID*, IUnknown*, IUnknown*, IUnknown*, CzrProvider* owner) {
    // No reference is taken, so the owner must outlive the wizard or at least its last use of it.
    owner_ = owner;
    return S_OK;
}

void CzrCreateNewWizard::OnCreated(IUnknown*) {}

HRESULT CzrCreateNewWizard::AddDeviceEntries(std::vector<CzrCreateNewRow>&) {
    return S_OK;
}

HRESULT CzrCreateNewWizard::AddDataEntries(std::vector<CzrCreateNewRow>&) {
    return S_OK;
}

HRESULT CzrCreateNewWizard::AddScaleEntries(std::vector<CzrCreateNewRow>&) {
    return S_OK;
}

HRESULT CzrCreateNewWizard::AddIVIInstrumentEntries(std::vector<CzrCreateNewRow>&) {
    return S_OK;
}

HRESULT CzrCreateNewWizard::AddHistoricalDataEntries(std::vector<CzrCreateNewRow>&) {
    return S_OK;
}

HRESULT CzrCreateNewWizard::AddRemoteSystemEntries(std::vector<CzrCreateNewRow>&) {
    return S_OK;
}

HRESULT CzrCreateNewWizard::AddGDLoggerTaskEntries(std::vector<CzrCreateNewRow>&) {
    return S_OK;
}

HRESULT CzrCreateNewWizard::FillEntries(std::vector<CzrCreateNewRow>&, GUID) {
    return S_OK;
}

HRESULT CzrCreateNewWizard::SetQXIM(const QXIM* record) noexcept {
    // Copying through a local means that a record which is identity_ itself is read in full before
    // identity_ is overwritten. For null, the local stays blank and clears the identity.
    QXIM copy;
    HRESULT result = S_OK;
    if (record != nullptr) {
        result = QXIM::Copy(copy, *record);
    }
    const HRESULT copied = QXIM::Copy(identity_, copy);
    // The first copy's failure takes precedence, since the second may well succeed with an
    // incomplete copy.
    return FAILED(result) ? result : copied;
}
