/*
 * Tracks the module's providers, maps item identities to live item objects, and looks up texts and
 * icons. A provider becomes the current one as it is constructed; Register moves it to the list
 * that is searched by item, and its final release or destructor takes it out of this bookkeeping.
 * The pointer and the list live in the shared module state under the module lock, while each
 * provider guards its two maps with their own locks. Text and icon requests go through the current
 * provider's caches first and then to the resource module. The remaining virtual operations are
 * defaults for a derived provider to override.
 */
#include "framework/CzrProvider.h"

#include "framework/ProviderModuleState.h"
#include "framework/ResourceModuleText.h"

#include <algorithm>
#include <cwchar>

namespace {

const wchar_t kDefaultText[] = L"";

// Holds a lock for the length of a scope, so early returns and exceptions release it too. Copying
// is deleted because a second destructor would unlock once more than was locked.
class LockGuard {
public:
    explicit LockGuard(Tekwell::CqxCS& lock) noexcept : lock_(lock) { lock_.Lock(INFINITE); }
    ~LockGuard() { lock_.Unlock(); }
    LockGuard(const LockGuard&) = delete;
    LockGuard& operator=(const LockGuard&) = delete;

private:
    Tekwell::CqxCS& lock_;
};

// The module lock; the state is built while the module loads, so this never allocates.
class ModuleLockGuard : public LockGuard {
public:
    ModuleLockGuard() noexcept : LockGuard(GetProviderModuleState().lock) {}
};

} // namespace

// --- Construction and bookkeeping ----------------------------------------------------------------

CzrProvider::CzrProvider() {
    const ModuleLockGuard guard;
    GetProviderModuleState().current = this;
}

CzrProvider::~CzrProvider() {
    ProviderModuleState& state = GetProviderModuleState();
    const ModuleLockGuard guard;
    // A provider that was never registered is not in the list, and erasing the end iterator would
    // be undefined, hence the test.
    const auto found = std::find(state.providers.begin(), state.providers.end(), this);
    if (found != state.providers.end()) {
        state.providers.erase(found);
    }
    // A provider constructed later may have become the current one, and it must stay so.
    if (state.current == this) {
        state.current = nullptr;
    }
}

void CzrProvider::Register() {
    ProviderModuleState& state = GetProviderModuleState();
    const ModuleLockGuard guard;
    // This step can throw, so it comes before the two assignments. For a new provider P the
    // constructor has set current to P; afterwards the list holds P and current is null.
    state.providers.push_back(this);
    shared_ = false;
    state.current = nullptr;
}

CzrProvider* CzrProvider::FindProviderForItem(const QXIM* item) noexcept {
    ProviderModuleState& state = GetProviderModuleState();
    // The module lock is taken first and each provider's map A lock inside it. Code that holds a
    // map lock must not ask for the module lock, or two threads could wait for each other.
    const ModuleLockGuard guard;
    if (item == nullptr) {
        return state.current;
    }
    for (CzrProvider* const provider : state.providers) {
        if (provider->FindItemInMapA(*item) != nullptr) {
            return provider;
        }
    }
    return nullptr;
}

LONG CzrProvider::InternalRelease() noexcept {
    LONG count = CQXComMultiThreadModelNoCS::Decrement(&refCount_);
    if (count != 0) {
        return count;
    }
    ProviderModuleState& state = GetProviderModuleState();
    const ModuleLockGuard guard;
    // The host entry may have handed this provider out again, as the current one, between the
    // decrement and the lock.
    count = ::InterlockedCompareExchange(&refCount_, 0, 0);
    // A registered provider has shared_ false and leaves the pointer alone. The pointer is cleared
    // before the wrapper deletes the object, while the lock still keeps other holders of it from
    // reading the pointer.
    if (count == 0 && shared_ && state.current == this) {
        state.current = nullptr;
    }
    return count;
}

Tekwell::CqxCS& CzrProvider::GetModuleLock() {
    return GetProviderModuleState().lock;
}

void CzrProvider::SetFrameworkModule(HINSTANCE module) noexcept {
    GetProviderModuleState().frameworkModule = module;
}

HINSTANCE CzrProvider::GetFrameworkModule() noexcept {
    return GetProviderModuleState().frameworkModule;
}

void CzrProvider::SetResourceModule(HINSTANCE module) noexcept {
    GetProviderModuleState().resourceModule = module;
}

HINSTANCE CzrProvider::GetResourceModule() noexcept {
    return GetProviderModuleState().resourceModule;
}

void CzrProvider::SetHostDataWord(ULONG data) noexcept {
    GetProviderModuleState().hostData = data;
}

// --- Item maps -----------------------------------------------------------------------------------

void CzrProvider::EnterItemInMapA(const QXIM& key, CzrItemUI* item) {
    const LockGuard guard(itemMapLockA_);
    // If an equal key is present, only the pointer is replaced; the earlier item is not released,
    // since the map owns no reference.
    itemMapA_.insert_or_assign(key, item);
}

void CzrProvider::EnterItemInMapB(const QXIM& key, CzrItemUI* item) {
    const LockGuard guard(itemMapLockB_);
    itemMapB_.insert_or_assign(key, item);
}

void CzrProvider::RemoveItem(const QXIM& key) noexcept {
    const LockGuard guardA(itemMapLockA_);
    itemMapA_.erase(key);
    const LockGuard guardB(itemMapLockB_);
    itemMapB_.erase(key);
}

CzrItemUI* CzrProvider::FindItemInMapA(const QXIM& key) const noexcept {
    const LockGuard guard(itemMapLockA_);
    const auto found = itemMapA_.find(key);
    return found != itemMapA_.end() ? found->second : nullptr;
}

CzrItemUI* CzrProvider::FindItemInMapB(const QXIM& key) const noexcept {
    const LockGuard guard(itemMapLockB_);
    const auto found = itemMapB_.find(key);
    return found != itemMapB_.end() ? found->second : nullptr;
}

// --- Resources -----------------------------------------------------------------------------------

HICON CzrProvider::GetIconById(LONG id) {
    if (!iconHookDone_) {
        // The flag is set before the hook runs, so a hook that calls GetIconById itself does not
        // start again, and one that throws is not retried.
        iconHookDone_ = true;
        OnFirstIconLoad();
    }
    // The cache is keyed by the full id, the resource by its low 16 bits: 65537 is looked up here
    // as 65537 but loaded as resource 1.
    const auto cached = iconCache_.find(id);
    if (cached != iconCache_.end()) {
        return cached->second;
    }
    return LoadResourceModuleIcon(GetResourceModule(), LOWORD(id));
}

qx::kfe::StringBase<wchar_t> CzrProvider::GetStringById(LONG id) {
    if (!stringHookDone_) {
        stringHookDone_ = true;
        OnFirstStringLoad();
    }
    const auto cached = stringCache_.find(id);
    if (cached != stringCache_.end()) {
        return cached->second;
    }
    return LoadResourceModuleString(GetResourceModule(), static_cast<UINT>(id));
}

HICON CzrProvider::LoadIconById(LONG id) {
    // Held while the current provider answers, so that it cannot finish its final release.
    const ModuleLockGuard guard;
    CzrProvider* const current = GetProviderModuleState().current;
    return current != nullptr ? current->GetIconById(id)
                              : LoadResourceModuleIcon(GetResourceModule(), LOWORD(id));
}

qx::kfe::StringBase<wchar_t> CzrProvider::LoadStringById(LONG id) {
    // The returned string is built before this guard unlocks, so the provider's override and its
    // first-use hook both run under the module lock.
    const ModuleLockGuard guard;
    CzrProvider* const current = GetProviderModuleState().current;
    return current != nullptr ? current->GetStringById(id)
                              : LoadResourceModuleString(GetResourceModule(), static_cast<UINT>(id));
}

// --- Own virtual operations ------------------------------------------------------------------------

const wchar_t* CzrProvider::GetDefaultText() {
    return kDefaultText;
}

void CzrProvider::OnFirstStringLoad() {}

void CzrProvider::OnFirstIconLoad() {}

HRESULT CzrProvider::GetQuestionableItemTypes(std::vector<GUID>&, std::vector<CqxBSTR>&) {
    return S_FALSE;
}

HRESULT CzrProvider::CreateItemUI(const QXIM*, IUnknown*, IUnknown**) {
    return S_FALSE;
}

HRESULT CzrProvider::CreateBindableObject(const QXIM*, IUnknown*, ULONG, IUnknown*, IUnknown**) {
    return S_FALSE;
}

HRESULT CzrProvider::QueryUnbind(CzrpBindableItemInfo*, const QXIM*, IUnknown*) {
    return S_FALSE;
}

HRESULT CzrProvider::GetItemTypeIds(std::vector<GUID>&) {
    return S_OK;
}

HRESULT CzrProvider::GetBindableTypeIds(std::vector<GUID>&) {
    return S_OK;
}

HRESULT CzrProvider::GetItemTypeName(const GUID*, BSTR*) {
    return E_FAIL;
}

HRESULT CzrProvider::GetItemTypeDescriptions(std::vector<ItemTypeDescription>&) {
    return S_OK;
}

GUID CzrProvider::GetProviderGuid() {
    return GUID{};
}

bool CzrProvider::IsNotLocalHostUrl(const CzrUrlRecord* record, DWORD_PTR) {
    // The tests run left to right, so url is read only from a record that exists, and its first
    // character only from a url that exists.
    if (record == nullptr || record->url == nullptr || record->url[0] == L'\0') {
        return false;
    }
    return std::wcsstr(record->url, L"127.0.0.1") == nullptr ||
           std::wcsstr(record->url, L"127.0.0.1::RT::") != nullptr;
}
