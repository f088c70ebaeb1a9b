/*
 * Keeps a list of counted entries and hands them out by position or item path, adding a reference
 * for the caller each time. Entries arrive singly through AddEntry, which takes its own reference,
 * or as a whole list through Adopt, which takes over existing ones. Writing passes the list to the
 * folder writer in its current order.
 */
#include "PackageAssembly.h"

#include "PackageFolder.h"

#include <new>

namespace {

// The mode with which an entry replaces the one of its item path.
constexpr ULONG kReplaceMode = 2;

} // namespace

PackageAssembly::~PackageAssembly() {
    for (PackageEntry* entry : entries_) {
        entry->Release();
    }
}

// Replaces the whole list: the references held so far are given up first, and the new ones are not
// counted again.
void PackageAssembly::Adopt(std::vector<PackageEntry*> entries) noexcept {
    for (PackageEntry* entry : entries_) {
        entry->Release();
    }
    entries_ = std::move(entries);
}

HRESULT STDMETHODCALLTYPE PackageAssembly::QueryInterface(REFIID iid, void** out) noexcept {
    if (out == nullptr) {
        return E_POINTER;
    }
    *out = nullptr;
    if (!IsEqualIID(iid, IID_IUnknown) && !IsEqualIID(iid, __uuidof(DeploymentAssembly))) {
        return E_NOINTERFACE;
    }
    AddRef();
    *out = static_cast<DeploymentAssembly*>(this);
    return S_OK;
}

ULONG STDMETHODCALLTYPE PackageAssembly::AddRef() noexcept {
    return static_cast<ULONG>(++count_);
}

ULONG STDMETHODCALLTYPE PackageAssembly::Release() noexcept {
    // The new count is kept in a local because the member no longer exists after the delete.
    const LONG count = --count_;
    if (count == 0) {
        delete this;
    }
    return static_cast<ULONG>(count);
}

HRESULT STDMETHODCALLTYPE PackageAssembly::GetEntryCount(ULONG* count) noexcept {
    if (count == nullptr) {
        return E_POINTER;
    }
    *count = static_cast<ULONG>(entries_.size());
    return S_OK;
}

HRESULT STDMETHODCALLTYPE PackageAssembly::GetEntry(ULONG index, DeploymentPackageEntry** entry) noexcept {
    if (entry == nullptr) {
        return E_POINTER;
    }
    *entry = nullptr;
    if (index >= entries_.size()) {
        return E_INVALIDARG;
    }
    entries_[index]->AddRef();
    *entry = entries_[index];
    return S_OK;
}

HRESULT STDMETHODCALLTYPE PackageAssembly::AddEntry(DeploymentPackageEntry* entry, ULONG mode) noexcept try {
    // Only entries made by this library are accepted, because the fields are read directly below.
    // A foreign object gives E_INVALIDARG, a null one E_POINTER.
    PackageEntry* own = PackageEntry::FromInterface(entry);
    if (own == nullptr) {
        return entry == nullptr ? E_POINTER : E_INVALIDARG;
    }
    if (own->ItemPath().empty() || own->FileName().empty()) {
        return E_INVALIDARG;
    }
    for (PackageEntry*& held : entries_) {
        // A match on either text counts as a clash, as entries with equal file names would be
        // written to the same file. With P1/a.bin held, adding P2/a.bin is refused in mode 0 and
        // takes the old one's position in mode 2.
        if (held->ItemPath() != own->ItemPath() && held->FileName() != own->FileName()) {
            continue;
        }
        if (mode != kReplaceMode) {
            return E_INVALIDARG;
        }
        // The caller may pass the very entry that is held. Releasing first could then delete it
        // before it is stored again.
        own->AddRef();
        held->Release();
        held = own;
        return S_OK;
    }
    // Storing comes before counting, so a failed allocation leaves no extra reference behind.
    entries_.push_back(own);
    own->AddRef();
    return S_OK;
} catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
}

HRESULT STDMETHODCALLTYPE PackageAssembly::WriteToFolder(LPCWSTR folder, BSTR* error) noexcept try {
    if (error != nullptr) {
        *error = nullptr;
    }
    if (folder == nullptr) {
        return E_POINTER;
    }
    std::wstring reason;
    const HRESULT written = WritePackageFolder(folder, entries_, reason);
    if (FAILED(written) && error != nullptr) {
        CopyToBstr(reason, error);
    }
    return written;
} catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
}

// Compares the path exactly, including case. A miss is S_FALSE with a null entry, which SUCCEEDED
// also accepts, so callers have to test for S_OK or the pointer.
HRESULT STDMETHODCALLTYPE PackageAssembly::FindEntry(LPCWSTR itemPath, DeploymentPackageEntry** entry) noexcept {
    if (itemPath == nullptr || entry == nullptr) {
        return E_POINTER;
    }
    *entry = nullptr;
    for (PackageEntry* held : entries_) {
        if (held->ItemPath() == itemPath) {
            held->AddRef();
            *entry = held;
            return S_OK;
        }
    }
    return S_FALSE;
}
