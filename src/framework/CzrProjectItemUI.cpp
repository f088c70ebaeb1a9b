/*
 * Answers project-item calls from the host item that Bind looks up and keeps in hostItem_; until
 * then the forwarding methods fail. Bind must therefore come first, and identity_ must carry its
 * id before that. The overlay icon ties the rest together: GetOverlayIcon gets the plain icon from
 * GetIcon, asks HasWarning about the item, records the answer in overlays_ through UpdateOverlays
 * and lets ApplyOverlays have the host draw the names in that set. The set outlives the call, so
 * images put on through UpdateOverlays also appear on later icons.
 */
#include "framework/CzrProjectItemUI.h"

#include "framework/BoundaryGuard.h"
#include "framework/CqxBSTR.h"
#include "framework/CzrProvider.h"
#include "framework/CzrpEnumQXIMOnArray.h"
#include "framework/HostServicesAccess.h"
#include "qx/kfe/ov/HostPath.h"
#include "qx/kfe/ov/HostPathIsInLibrary.h"

#include <cstdlib>
#include <new>

namespace {

// The order of overlays_. Names for which Compare gives 0 are one entry, so putting an image on
// twice keeps it once and one removal takes it off.
bool TextLessNoCase(const qx::kfe::StringBase<wchar_t>& a, const qx::kfe::StringBase<wchar_t>& b) {
    return a.Compare(b) < 0;
}

// The host services of the owner's project site, or null.
CqxComPtr<IovHostServices> ServicesOf(CzrProvider* owner) noexcept {
    CqxComPtr<IovHostServices> services;
    if (owner != nullptr) {
        // The result is not looked at; callers test the returned pointer instead.
        GetHostServices(owner->GetHostSite(), services.Receive());
    }
    return services;
}

}  // namespace

// The comparator type is a plain function pointer, so it must be passed here. A
// default-constructed set would hold a null one and call through it when comparing names.
CzrProjectItemUI::CzrProjectItemUI() : overlays_(&TextLessNoCase) {}

CzrProjectItemUI::~CzrProjectItemUI() = default;

// --- Binding and deleting ------------------------------------------------------------------------

HRESULT CzrProjectItemUI::Bind(const GUID* itemId, IUnknown* site, IUnknown* parent, IUnknown* host,
                               CzrProvider* owner) {
    // The base class binds first; if it fails, no host item is looked up.
    const HRESULT result = CzrItemUI::Bind(itemId, site, parent, host, owner);
    if (FAILED(result)) {
        return result;
    }
    const CqxComPtr<IovHostServices> services = ServicesOf(owner);
    // Only an exact S_OK leads to the lookup. Another success code, such as S_FALSE, is returned
    // with no host item sought.
    if (result == S_OK && services) {
        // The identity's id, set before Bind, names the host item; the id argument may not.
        CqxComPtr<IUnknown> found;
        // A missing host item does not fail Bind. The result stays S_OK, and the object simply
        // remains unbound for the methods that test hostItem_.
        if (SUCCEEDED(services->FindItem(identity_.id, found.Receive())) && found) {
            hostItem_.QueryFrom(found.Get());
        }
        if (hostItem_) {
            hostItem_->GetPropertyBag(hostBag_.Receive());
        }
    }
    return result;
}

HRESULT CzrProjectItemUI::DeleteItem(bool) {
    if (!hostItem_) {
        return E_UNEXPECTED;
    }
    CqxComPtr<IovProjectItemDeleter> deleter;
    const HRESULT queried = deleter.QueryFrom(hostItem_.Get());
    // Covers a query that succeeds but yields no pointer too, so the call below never goes through
    // null.
    if (FAILED(queried) || !deleter) {
        return FAILED(queried) ? queried : E_NOINTERFACE;
    }
    return deleter->DeleteItem();
}

// --- Name, file, icon ----------------------------------------------------------------------------

HRESULT STDMETHODCALLTYPE CzrProjectItemUI::GetName(BSTR* name) noexcept {
    if (name == nullptr) {
        return E_POINTER;
    }
    *name = nullptr;
    if (!hostItem_) {
        return E_UNEXPECTED;
    }
    hostItem_->GetName(name);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CzrProjectItemUI::Rename(LPCWSTR name) noexcept {
    if (!hostItem_) {
        return E_UNEXPECTED;
    }
    return hostItem_->Rename(name);
}

HRESULT STDMETHODCALLTYPE CzrProjectItemUI::GetFilePath(BSTR* path) noexcept {
    if (path == nullptr) {
        return E_FAIL;
    }
    *path = nullptr;
    if (!hostItem_) {
        return E_FAIL;
    }
    return hostItem_->GetFilePath(path);
}

HRESULT STDMETHODCALLTYPE CzrProjectItemUI::QueryHostItem(IovProjectItem** item) noexcept {
    if (item == nullptr) {
        return E_POINTER;
    }
    *item = nullptr;
    if (!hostItem_) {
        return E_FAIL;
    }
    // The query gives the caller its own reference to release, unlike GetHostProjectItem, which
    // adds none.
    hostItem_->QueryInterface(__uuidof(IovProjectItem), reinterpret_cast<void**>(item));
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CzrProjectItemUI::GetItemUI(IzrItemUI5** itemUI) noexcept {
    if (itemUI == nullptr) {
        return E_POINTER;
    }
    *itemUI = static_cast<IzrItemUI5*>(this);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CzrProjectItemUI::GetIcon(ULONG, HICON* icon) noexcept try {
    if (icon == nullptr) {
        return E_POINTER;
    }
    *icon = nullptr;
    // The path is a protected member for derived classes to fill; while it is empty there is no
    // icon.
    if (iconImagePath_.IsEmpty()) {
        return E_FAIL;
    }
    CqxComPtr<IovHostServices> services;
    const HRESULT result = GetHostServices(owner_ != nullptr ? owner_->GetHostSite() : nullptr, services.Receive());
    if (FAILED(result)) {
        return result;
    }
    CqxBSTR imageName(iconImagePath_);
    services->LoadIconFromFile(imageName.Get(), icon);
    return S_OK;
}
QX_CATCH_RETURN()

HRESULT STDMETHODCALLTYPE CzrProjectItemUI::EnumQXIMs(IEnumQXIM** records) noexcept {
    if (records == nullptr) {
        return E_POINTER;
    }
    *records = nullptr;
    // S_OK with a null enumerator: callers must test the pointer as well as the result.
    if (outerItemUI_ != nullptr) {
        return S_OK;
    }
    // One blank record, owned by the enumerator, which frees it with the C run-time free.
    auto* record = static_cast<QXIM*>(std::malloc(sizeof(QXIM)));
    if (record == nullptr) {
        return E_OUTOFMEMORY;
    }
    // malloc runs no constructor, so the record has to be initialised before the enumerator can
    // hand it out.
    record->Init();
    CQXComObject<CzrpEnumQXIMOnArray>* enumerator = nullptr;
    const HRESULT created = CzrpEnumQXIMOnArray::CreateInstance(&enumerator);
    if (FAILED(created) || enumerator == nullptr) {
        // Ownership has not passed yet, so the record must be freed here.
        std::free(record);
        return FAILED(created) ? created : E_OUTOFMEMORY;
    }
    // This reference keeps the enumerator alive through Init and the query. The Release below
    // leaves the caller's reference as the only one or, if the query failed, destroys the
    // enumerator.
    enumerator->AddRef();
    // From here the enumerator owns the record; freeing it in this function as well would be a
    // double free.
    enumerator->Init(record, 1, CzrpEnumQXIMOnArray::kOwnedCrtMemory);
    if (FAILED(enumerator->QueryInterface(__uuidof(IEnumQXIM), reinterpret_cast<void**>(records)))) {
        *records = nullptr;
    }
    enumerator->Release();
    return S_OK;
}

// --- Warnings and overlays -----------------------------------------------------------------------

HRESULT STDMETHODCALLTYPE CzrProjectItemUI::ValidatePath(ULONG* state) noexcept try {
    if (state == nullptr) {
        return E_POINTER;
    }
    *state = 0;
    if (!hostItem_) {
        return S_OK;
    }
    CqxBSTR path;
    // An item without a path has nothing to examine, so it counts as having no warning.
    if (FAILED(hostItem_->GetFilePath(path.Receive())) || path.Get() == nullptr) {
        return S_OK;
    }
    qx::kfe::ov::ScopedHostPath hostPath;
    qx::kfe::ov::ToHostPath(path.ToStringBase(), hostPath.Receive(), 0);
    // Only these two kinds of path are examined; one of any other kind keeps state 0 and so raises
    // no warning.
    if (FIsAPathOfType(hostPath.Get(), 0) != 0 || FIsAPathOfType(hostPath.Get(), 3) != 0) {
        const HostPath examined = hostPath.Get();
        *state = qx::kfe::ov::HostPathIsInLibrary(&examined) != 0 ? 0 : 2;
    }
    return S_OK;
} catch (...) {
    // Whatever the engine or the conversion threw, the path could not be examined.
    return E_FAIL;
}

bool CzrProjectItemUI::HasWarning() noexcept {
    ULONG state = 0;
    CqxComPtr<IovProjectCustomItemValidator> validator;
    // Asks the object itself, so a derived class brings in its own validation by adding the
    // interface to its map. The cast names one base, as the class reaches IUnknown through
    // several.
    if (SUCCEEDED(validator.QueryFrom(static_cast<IzrItemUI*>(this))) && validator) {
        // Once a validator exists its answer is final. A failed Validate means no warning, and
        // ValidatePath is not tried.
        return SUCCEEDED(validator->Validate(&state)) && state != 0;
    }
    return SUCCEEDED(ValidatePath(&state)) && state != 0;
}

HRESULT STDMETHODCALLTYPE CzrProjectItemUI::UpdateOverlays(ULONG count, const CzrOverlayEntry* entries) noexcept try {
    // A null array is fine with a count of 0; the loop is skipped and the answer is S_FALSE.
    if (entries == nullptr && count != 0) {
        return E_POINTER;
    }
    bool changed = false;
    for (ULONG i = 0; i < count; ++i) {
        if (entries[i].name == nullptr) {
            continue;
        }
        const qx::kfe::StringBase<wchar_t> name(entries[i].name);
        if (entries[i].remove == 0) {
            // The insert must stand left of the ||. With changed first, adding A and B to an empty
            // set would store A, then skip the insert of B because changed is already true. The
            // erase below follows the same rule.
            changed = overlays_.insert(name).second || changed;
        } else {
            changed = overlays_.erase(name) != 0 || changed;
        }
    }
    // Counts steps, not the net effect: putting on a new name and taking it off in one call leaves
    // the set as it was, yet answers S_OK.
    return changed ? S_OK : S_FALSE;
}
QX_CATCH_RETURN()

HRESULT CzrProjectItemUI::ApplyOverlays(HICON* icon) {
    const CqxComPtr<IovHostServices> services = ServicesOf(owner_);
    if (!services) {
        // Without the host's services the icon stays as it is.
        return S_OK;
    }
    if (overlays_.empty()) {
        // An empty set has its own host call, so the array below always has at least one name.
        services->ApplyNoIconOverlays(icon);
        return S_OK;
    }
    // The names stay the module's: the host only reads them.
    UniqueBstrArray names;
    if (!names.TryAllocate(overlays_.size())) {
        // This method is not noexcept; the exception ends in the handler of GetOverlayIcon.
        throw std::bad_alloc();
    }
    size_t next = 0;
    for (const qx::kfe::StringBase<wchar_t>& overlay : overlays_) {
        // Detach stops the temporary from freeing the string at the end of the statement; the
        // array holds it from then on.
        names[next++] = CqxBSTR(overlay).Detach();
    }
    services->ApplyIconOverlays(names.Count(), names.Get(), icon);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CzrProjectItemUI::GetOverlayIcon(ULONG state, HICON* icon) noexcept try {
    if (icon == nullptr) {
        return E_POINTER;
    }
    *icon = nullptr;
    if (!hostItem_) {
        return E_UNEXPECTED;
    }
    // Goes through the interface slot, so a derived class that overrides GetIcon supplies the
    // picture under the overlays.
    const HRESULT result = static_cast<IzrItemUI*>(this)->GetIcon(state, icon);
    if (FAILED(result)) {
        return result;
    }
    const bool warning = HasWarning();
    CqxComPtr<IovProjectItemWarning> warningMark;
    if (SUCCEEDED(warningMark.QueryFrom(hostItem_.Get())) && warningMark) {
        // Called with 0 as well as 1, so a warning that no longer applies is cleared on the host
        // item.
        warningMark->SetWarning(warning ? 1 : 0);
    }
    // The second value is the remove flag, hence the inversion: a warning gives 0, which puts the
    // image on, and no warning gives 1, which takes an earlier one off.
    const CzrOverlayEntry entry{kWarningOverlay, warning ? 0u : 1u};
    // Only the warning image is touched; other names in the set stay. S_FALSE for an unchanged set
    // does not matter, since the overlays are applied to the new icon either way.
    UpdateOverlays(1, &entry);
    const HRESULT applied = ApplyOverlays(icon);
    if (FAILED(applied)) {
        *icon = nullptr;
        return applied;
    }
    return result;
}
QX_CATCH_RETURN()

// --- Answers from the item flags, and fixed defaults ----------------------------------------------

HRESULT STDMETHODCALLTYPE CzrProjectItemUI::CanCapability4() noexcept {
    // Both answers are success codes, so the caller must compare with S_OK; SUCCEEDED would read a
    // no as a yes.
    return (itemFlags_ & kFlagCapability4) != 0 ? S_OK : S_FALSE;
}
HRESULT STDMETHODCALLTYPE CzrProjectItemUI::CanDelete() noexcept {
    return (itemFlags_ & kFlagDeletable) != 0 ? S_OK : S_FALSE;
}
// A null pointer gives E_FAIL here, while a valid one is cleared and still gets E_NOTIMPL, so no
// call succeeds.
HRESULT STDMETHODCALLTYPE CzrProjectItemUI::ProjectItemMethod4(ULONG* out) noexcept {
    if (out == nullptr) {
        return E_FAIL;
    }
    *out = 0;
    return E_NOTIMPL;
}
HRESULT STDMETHODCALLTYPE CzrProjectItemUI::ProjectItemMethod8(DWORD_PTR) noexcept { return S_OK; }
HRESULT STDMETHODCALLTYPE CzrProjectItemUI::ProjectItemMethod10() noexcept { return S_FALSE; }
// The item classes show their own pages.
HRESULT STDMETHODCALLTYPE CzrProjectItemUI::ShowProperties() noexcept { return S_OK; }
HRESULT STDMETHODCALLTYPE CzrProjectItemUI::ProjectItemMethod12() noexcept { return S_FALSE; }
HRESULT STDMETHODCALLTYPE CzrProjectItemUI::ProjectItemMethod13() noexcept { return S_OK; }
HRESULT STDMETHODCALLTYPE CzrProjectItemUI::ProjectItemMethod15() noexcept { return S_FALSE; }
HRESULT STDMETHODCALLTYPE CzrProjectItemUI::ProjectItemMethod16() noexcept { return S_OK; }
HRESULT STDMETHODCALLTYPE CzrProjectItemUI::ProjectItemMethod17() noexcept { return S_OK; }
HRESULT STDMETHODCALLTYPE CzrProjectItemUI::ProjectItemMethod18(DWORD_PTR) noexcept { return S_OK; }
HRESULT STDMETHODCALLTYPE CzrProjectItemUI::ProjectItemMethod21() noexcept { return S_FALSE; }
HRESULT STDMETHODCALLTYPE CzrProjectItemUI::ProjectItemMethod22() noexcept { return S_OK; }
HRESULT STDMETHODCALLTYPE CzrProjectItemUI::GetHelpInfo(DWORD_PTR, DWORD_PTR, DWORD_PTR, DWORD_PTR, DWORD_PTR) noexcept {
    return S_FALSE;
}

// None of the copy and paste answers consults the host item, so they are the same before and after
// Bind. Methods 5 and 6 fail; the others succeed, and only method 7 gives S_OK.
HRESULT STDMETHODCALLTYPE CzrProjectItemUI::CopyPasteMethod3() noexcept { return S_FALSE; }
HRESULT STDMETHODCALLTYPE CzrProjectItemUI::CopyPasteMethod4() noexcept { return S_FALSE; }
HRESULT STDMETHODCALLTYPE CzrProjectItemUI::CopyPasteMethod5(DWORD_PTR, DWORD_PTR) noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE CzrProjectItemUI::CopyPasteMethod6() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE CzrProjectItemUI::CopyPasteMethod7() noexcept { return S_OK; }
HRESULT STDMETHODCALLTYPE CzrProjectItemUI::CopyPasteMethod8() noexcept { return S_FALSE; }
