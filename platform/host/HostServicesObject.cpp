/*
 * Plays the host's service object for a module: it finds project items, hands out icons, opens
 * program files and runs property dialogs from scripts instead of a user. Lookups go through
 * project_, which may be null. A dialog passes through three stages in order: every page's script
 * is loaded, each page's actions are run, and then ApplyPropertyPages writes the edits. Overlay
 * calls, dialogs and the last script error are recorded in members along the way. Icons belong to
 * the object and are destroyed with it.
 */
#include "HostServicesObject.h"

#include "HostGuard.h"
#include "HostPageRun.h"
#include "HostProject.h"
#include "HostResults.h"

#include <new>

HostComPtr<HostServicesObject> HostServicesObject::Create(HostProject* project) {
    return HostObject<HostServicesObject>::Create(project);
}

// Icon handles given out earlier stop being valid here; callers borrow them and must not destroy
// them.
HostServicesObject::~HostServicesObject() {
    for (HICON icon : ownedIcons_) {
        DestroyIcon(icon);
    }
}

IUnknown* HostServicesObject::HostQueryInterface(REFIID iid) noexcept {
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, __uuidof(IovHostServices))) {
        return static_cast<IovHostServices*>(this);
    }
    if (IsEqualIID(iid, __uuidof(IovServiceProvider))) {
        return static_cast<IovServiceProvider*>(this);
    }
    return nullptr;
}

// Ordinal comparison without regard to case: neither of "Logo" and "LOGO" is less than the other,
// so a container ordered by this treats them as one key.
bool HostServicesObject::NoCaseLess::operator()(const std::wstring& a, const std::wstring& b) const noexcept {
    return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()),
                                TRUE) == CSTR_LESS_THAN;
}

HICON HostServicesObject::MakeIcon() {
    // A 16 x 16 monochrome icon: its look does not matter, only that it is a real icon.
    constexpr int kSize = 16;
    // One bit for each pixel: 16 * 16 / 8 = 32 bytes. A zero AND mask makes the icon opaque.
    BYTE andMask[kSize * kSize / 8] = {};
    BYTE xorMask[kSize * kSize / 8];
    for (size_t i = 0; i < sizeof xorMask; ++i) {
        // The start value depends on how many icons exist, so successive icons differ: the first
        // begins with byte 0, the second with 37. The cast wraps at 256.
        xorMask[i] = static_cast<BYTE>(ownedIcons_.size() * 37 + i);
    }
    // Reserved before the icon exists, so that recording it cannot throw and leak it.
    ownedIcons_.reserve(ownedIcons_.size() + 1);
    HICON icon = CreateIcon(GetModuleHandleW(nullptr), kSize, kSize, 1, 1, andMask, xorMask);
    if (icon == nullptr) {
        throw std::bad_alloc();
    }
    ownedIcons_.push_back(icon);
    return icon;
}

// A name that is already known keeps its first icon, so handles handed out for it remain the
// current ones.
void HostServicesObject::AddImage(const std::wstring& name) {
    if (images_.find(name) != images_.end()) {
        return;
    }
    std::wstring key = name;
    HICON icon = MakeIcon();
    images_.emplace(std::move(key), icon);
}

// Null means that the name is unknown; the callers turn that into their own error codes.
HICON HostServicesObject::ImageIcon(const std::wstring& name) const noexcept {
    const auto found = images_.find(name);
    return found == images_.end() ? nullptr : found->second;
}

// The item comes back with a reference for the caller. A detached project counts as not found
// here, whereas FindItemObject reports kHostItemDetached for it.
HRESULT STDMETHODCALLTYPE HostServicesObject::FindItem(GUID itemId, IUnknown** item) noexcept {
    if (item == nullptr) {
        return E_POINTER;
    }
    *item = nullptr;
    HostProjectItem* found = project_ != nullptr ? project_->FindItemById(itemId) : nullptr;
    if (found == nullptr) {
        return kHostNotFound;
    }
    *item = static_cast<IovProjectItem*>(found);
    (*item)->AddRef();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE HostServicesObject::FindItemObject(const QXIM* record, IUnknown** object) noexcept {
    if (object == nullptr) {
        return E_POINTER;
    }
    *object = nullptr;
    if (project_ == nullptr) {
        return kHostItemDetached;
    }
    return project_->FindItemObject(record, object);
}

HRESULT STDMETHODCALLTYPE HostServicesObject::LoadIconFromFile(BSTR imageName, HICON* icon) noexcept try {
    if (icon == nullptr) {
        return E_POINTER;
    }
    *icon = nullptr;
    if (imageName == nullptr) {
        return kHostNotFound;
    }
    *icon = ImageIcon(std::wstring(imageName, SysStringLen(imageName)));
    return *icon != nullptr ? S_OK : kHostNotFound;
} HOST_CATCH_RETURN()

HRESULT STDMETHODCALLTYPE HostServicesObject::ApplyIconOverlays(ULONG count, BSTR* names, HICON* icon) noexcept try {
    if (icon == nullptr || (names == nullptr && count != 0)) {
        return E_POINTER;
    }
    // Every name is checked before anything changes: one unknown name gives E_INVALIDARG and
    // leaves the caller's icon, the recorded overlays and the call count as they were.
    std::vector<std::wstring> applied;
    for (ULONG i = 0; i < count; ++i) {
        // SysStringLen answers 0 for a null BSTR, so a null entry is looked up as an empty name.
        std::wstring name(names[i] != nullptr ? names[i] : L"", SysStringLen(names[i]));
        if (ImageIcon(name) == nullptr) {
            return E_INVALIDARG;
        }
        applied.push_back(std::move(name));
    }
    *icon = MakeIcon();
    // Set after MakeIcon, which can throw, so the record describes only calls that succeeded. It
    // holds the names of the latest call, not a running total.
    appliedOverlays_ = std::move(applied);
    ++overlayCalls_;
    return S_OK;
} HOST_CATCH_RETURN()

HRESULT STDMETHODCALLTYPE HostServicesObject::ApplyNoIconOverlays(HICON* icon) noexcept {
    if (icon == nullptr) {
        return E_POINTER;
    }
    // The icon itself is left alone; the call shows only in the cleared names and the counter.
    appliedOverlays_.clear();
    ++noOverlayCalls_;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE HostServicesObject::QueryService(REFGUID service, REFIID iid, void** out) noexcept {
    if (out == nullptr) {
        return E_POINTER;
    }
    *out = nullptr;
    // One service id is known. The interface asked for is then resolved by the object's own
    // QueryInterface, which also supplies the reference.
    if (!IsEqualGUID(service, __uuidof(IovHostServices))) {
        return E_NOINTERFACE;
    }
    return QueryInterface(iid, out);
}

HRESULT STDMETHODCALLTYPE HostServicesObject::GetOptionFlags(ULONG* flags) noexcept {
    if (flags == nullptr) {
        return E_POINTER;
    }
    *flags = optionFlags_;
    return S_OK;
}

// Looks for a file of the same name in the script folder and falls back to the given path. With
// the folder "D:\scripts", "C:\app\page.txt" becomes "D:\scripts\page.txt" if that exists and
// otherwise stays as it is.
std::wstring HostServicesObject::ScriptPathFor(const std::wstring& path) const {
    if (scriptFolder_.empty()) {
        return path;
    }
    const size_t separator = path.find_last_of(L"\\/");
    // Without a separator the whole path is the file name.
    const std::wstring name = separator == std::wstring::npos ? path : path.substr(separator + 1);
    std::wstring beside = scriptFolder_;
    if (beside.back() != L'\\' && beside.back() != L'/') {
        beside += L'\\';
    }
    beside += name;
    return GetFileAttributesW(beside.c_str()) != INVALID_FILE_ATTRIBUTES ? beside : path;
}

HRESULT HostServicesObject::LoadScript(const std::wstring& path, HostProgramScript& script) {
    std::wstring error;
    const HRESULT loaded = LoadProgramScript(path, script, error);
    // The error text is replaced on failure only; after a later success it still describes the
    // earlier failure, so check the result first.
    if (FAILED(loaded)) {
        lastProgramError_ = std::move(error);
    }
    return loaded;
}

HRESULT STDMETHODCALLTYPE HostServicesObject::OpenProgramFile(BSTR path, IovProgramFile** program) noexcept try {
    if (program == nullptr) {
        return E_POINTER;
    }
    *program = nullptr;
    if (path == nullptr) {
        return E_INVALIDARG;
    }
    const std::wstring named(path, SysStringLen(path));
    HostProgramScript script;
    const HRESULT loaded = LoadScript(ScriptPathFor(named), script);
    if (FAILED(loaded)) {
        return loaded;
    }
    *program = HostProgramFile::Create(this, named, std::move(script)).Detach();
    return S_OK;
} HOST_CATCH_RETURN()

HRESULT STDMETHODCALLTYPE HostServicesObject::ShowPropertyPages(BSTR title, ULONG count, BSTR* pagePaths,
                                                                IovProjectPropertyBag** bags) noexcept try {
    // Calls refused by these two checks leave no entry in pageDialogs_.
    if (count != 0 && (pagePaths == nullptr || bags == nullptr)) {
        return E_POINTER;
    }
    if (count == 0) {
        return E_INVALIDARG;
    }
    HostPageDialog dialog;
    dialog.title.assign(title != nullptr ? title : L"", SysStringLen(title));
    std::vector<HostProgramScript> pages(count);
    // All scripts are loaded before any page's actions run, so a missing script stops the dialog
    // without side effects from its pages. The recorded dialog then lists the pages up to and
    // including the one that failed.
    for (ULONG i = 0; i < count; ++i) {
        const std::wstring named(pagePaths[i] != nullptr ? pagePaths[i] : L"", SysStringLen(pagePaths[i]));
        dialog.pages.push_back(named);
        // When pageScript_ is set it stands in for every page of the dialog, and the page paths
        // are merely recorded.
        dialog.result = LoadScript(pageScript_.empty() ? ScriptPathFor(named) : pageScript_, pages[i]);
        if (FAILED(dialog.result)) {
            pageDialogs_.push_back(std::move(dialog));
            return pageDialogs_.back().result;
        }
    }
    // Actions run for each page whether or not it is confirmed; confirmation is looked at only in
    // ApplyPropertyPages.
    for (ULONG i = 0; i < count; ++i) {
        HostPageStores stores;
        std::wstring error;
        dialog.result = RunPageActions(pages[i], bags[i], pageModule_, stores, error);
        if (FAILED(dialog.result)) {
            lastProgramError_ = std::move(error);
            pageDialogs_.push_back(std::move(dialog));
            return pageDialogs_.back().result;
        }
        // Appended behind the script's own edits. As edits are written in order, a value stored by
        // a page's actions is written after a script edit of the same key.
        pages[i].edits.insert(pages[i].edits.end(), stores.begin(), stores.end());
    }
    dialog.result = ApplyPropertyPages(pages, bags);
    // The dialog is moved into the list, so its result is read back from there. A dialog that was
    // not confirmed is recorded too, with S_FALSE.
    pageDialogs_.push_back(std::move(dialog));
    return pageDialogs_.back().result;
} HOST_CATCH_RETURN()

// Slots whose meaning the host keeps to itself.
HRESULT STDMETHODCALLTYPE HostServicesObject::Method3() noexcept { return E_NOTIMPL; }
// None of these slots touches the icons, the recorded dialogs or the other state of the object.
HRESULT STDMETHODCALLTYPE HostServicesObject::Method4() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostServicesObject::Method5() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostServicesObject::Method6() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostServicesObject::Method7() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostServicesObject::Method11() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostServicesObject::Method12() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostServicesObject::Method14() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostServicesObject::Method15() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostServicesObject::Method19() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostServicesObject::Method20() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostServicesObject::Method21() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostServicesObject::Method22() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostServicesObject::Method23() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostServicesObject::Method24() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostServicesObject::Method25() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostServicesObject::Method26() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostServicesObject::Method27() noexcept { return E_NOTIMPL; }
