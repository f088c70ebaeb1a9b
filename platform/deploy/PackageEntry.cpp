/*
 * Holds the fields of one item behind a reference-counted COM interface. Getters hand out copies
 * that the caller must free, and setters replace the stored value. Inside the library,
 * FromInterface leads from the interface back to the object, whose accessors the assembly and the
 * folder writer then use without copying.
 */
#include "PackageEntry.h"

#include <objbase.h>

#include <cstring>
#include <new>

namespace {

// Stores a NUL-terminated text; a null text counts as empty.
HRESULT StoreText(std::wstring& field, LPCWSTR text) noexcept try {
    // The new text is complete before it is moved into the field, so a failed allocation keeps the
    // old value.
    field = text == nullptr ? std::wstring() : std::wstring(text);
    return S_OK;
} catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
}

// The entries of this library answer this IID with their own object, so that the assembly can
// read an entry's fields without trusting a cast of a foreign pointer.
const IID kPackageEntryClass = {0x1A6E3F02, 0x94B7, 0x4C5D, {0xB3, 0x28, 0x6F, 0x0E, 0x71, 0xA9, 0xC4, 0x85}};

} // namespace

// The length is passed explicitly, so embedded NULs survive. An empty text still gives a non-null
// string, which leaves null to mean failure alone.
HRESULT CopyToBstr(const std::wstring& text, BSTR* out) noexcept {
    if (out == nullptr) {
        return E_POINTER;
    }
    *out = ::SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return *out == nullptr ? E_OUTOFMEMORY : S_OK;
}

// Works by asking for the private IID, which a foreign object does not know and therefore refuses.
// The result is borrowed: whoever keeps it has to call AddRef, as AddEntry does.
PackageEntry* PackageEntry::FromInterface(DeploymentPackageEntry* entry) noexcept {
    void* own = nullptr;
    if (entry == nullptr || FAILED(entry->QueryInterface(kPackageEntryClass, &own))) {
        return nullptr;
    }
    // The class query adds no reference.
    return static_cast<PackageEntry*>(own);
}

// The parameters are taken by value, so copies are made before the body runs. A copy that fails
// therefore leaves the entry's fields untouched.
void PackageEntry::Assign(std::wstring itemPath, std::wstring parentPath, std::wstring displayName,
                          std::wstring checksum, std::wstring fileName, const GUID& kind, std::vector<BYTE> bytes,
                          std::vector<std::wstring> relatedPaths) {
    itemPath_ = std::move(itemPath);
    parentPath_ = std::move(parentPath);
    displayName_ = std::move(displayName);
    checksum_ = std::move(checksum);
    fileName_ = std::move(fileName);
    kind_ = kind;
    bytes_ = std::move(bytes);
    relatedPaths_ = std::move(relatedPaths);
}

HRESULT STDMETHODCALLTYPE PackageEntry::QueryInterface(REFIID iid, void** out) noexcept {
    if (out == nullptr) {
        return E_POINTER;
    }
    *out = nullptr;
    // Departs from the usual COM rule: the pointer is the object itself and carries no reference,
    // so its receiver must not release it. This IID is meant for FromInterface only.
    if (IsEqualIID(iid, kPackageEntryClass)) {
        *out = this;
        return S_OK;
    }
    if (!IsEqualIID(iid, IID_IUnknown) && !IsEqualIID(iid, __uuidof(DeploymentPackageEntry))) {
        return E_NOINTERFACE;
    }
    AddRef();
    *out = static_cast<DeploymentPackageEntry*>(this);
    return S_OK;
}

ULONG STDMETHODCALLTYPE PackageEntry::AddRef() noexcept {
    return static_cast<ULONG>(++count_);
}

ULONG STDMETHODCALLTYPE PackageEntry::Release() noexcept {
    // The decrement yields the new count atomically, so just one caller sees zero and deletes the
    // object.
    const LONG count = --count_;
    if (count == 0) {
        delete this;
    }
    return static_cast<ULONG>(count);
}

HRESULT STDMETHODCALLTYPE PackageEntry::GetItemPath(BSTR* path) noexcept {
    return CopyToBstr(itemPath_, path);
}

// A null path clears the field. An assembly that holds this entry sees the change at once, because
// it compares against the entry's own text.
HRESULT STDMETHODCALLTYPE PackageEntry::SetItemPath(LPCWSTR path) noexcept {
    return StoreText(itemPath_, path);
}

HRESULT STDMETHODCALLTYPE PackageEntry::GetParentPath(BSTR* path) noexcept {
    return CopyToBstr(parentPath_, path);
}

HRESULT STDMETHODCALLTYPE PackageEntry::SetParentPath(LPCWSTR path) noexcept {
    return StoreText(parentPath_, path);
}

HRESULT STDMETHODCALLTYPE PackageEntry::GetDisplayName(BSTR* name) noexcept {
    return CopyToBstr(displayName_, name);
}

HRESULT STDMETHODCALLTYPE PackageEntry::SetDisplayName(LPCWSTR name) noexcept {
    return StoreText(displayName_, name);
}

HRESULT STDMETHODCALLTYPE PackageEntry::GetChecksum(BSTR* checksum) noexcept {
    return CopyToBstr(checksum_, checksum);
}

HRESULT STDMETHODCALLTYPE PackageEntry::SetChecksum(LPCWSTR checksum) noexcept {
    return StoreText(checksum_, checksum);
}

HRESULT STDMETHODCALLTYPE PackageEntry::GetRelatedPathCount(ULONG* count) noexcept {
    if (count == nullptr) {
        return E_POINTER;
    }
    *count = static_cast<ULONG>(relatedPaths_.size());
    return S_OK;
}

// Valid indexes run from 0 to the count less one: with three paths, index 3 gives E_INVALIDARG and
// a null path.
HRESULT STDMETHODCALLTYPE PackageEntry::GetRelatedPath(ULONG index, BSTR* path) noexcept {
    if (path == nullptr) {
        return E_POINTER;
    }
    *path = nullptr;
    return index < relatedPaths_.size() ? CopyToBstr(relatedPaths_[index], path) : E_INVALIDARG;
}

HRESULT STDMETHODCALLTYPE PackageEntry::GetFileName(BSTR* name) noexcept {
    return CopyToBstr(fileName_, name);
}

HRESULT STDMETHODCALLTYPE PackageEntry::SetFileName(LPCWSTR name) noexcept {
    return StoreText(fileName_, name);
}

HRESULT STDMETHODCALLTYPE PackageEntry::GetKind(GUID* kind) noexcept {
    if (kind == nullptr) {
        return E_POINTER;
    }
    *kind = kind_;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE PackageEntry::SetKind(GUID kind) noexcept {
    kind_ = kind;
    return S_OK;
}

// The caller gets its own block and has to free it with CoTaskMemFree. Later changes to the entry
// do not reach it.
HRESULT STDMETHODCALLTYPE PackageEntry::GetBytes(BYTE** bytes, ULONG* count) noexcept {
    if (bytes == nullptr || count == nullptr) {
        return E_POINTER;
    }
    *bytes = nullptr;
    *count = 0;
    // No bytes is a success with a null block and a zero count, so callers must not take null for
    // a failure.
    if (bytes_.empty()) {
        return S_OK;
    }
    auto* block = static_cast<BYTE*>(::CoTaskMemAlloc(bytes_.size()));
    if (block == nullptr) {
        return E_OUTOFMEMORY;
    }
    std::memcpy(block, bytes_.data(), bytes_.size());
    *bytes = block;
    *count = static_cast<ULONG>(bytes_.size());
    return S_OK;
}

// A null pointer is accepted only with a count of zero, which empties the stored bytes. With a
// count of 4 it gives E_POINTER and keeps the old ones.
HRESULT STDMETHODCALLTYPE PackageEntry::SetBytes(const BYTE* bytes, ULONG count) noexcept try {
    if (bytes == nullptr && count != 0) {
        return E_POINTER;
    }
    bytes_.assign(bytes, bytes + count);
    return S_OK;
} catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
}

// Reports success and changes nothing.
HRESULT STDMETHODCALLTYPE PackageEntry::EntryMethod19() noexcept {
    return S_OK;
}

// Appends in call order and keeps duplicates. Unlike the text setters, it refuses null instead of
// storing an empty text.
HRESULT STDMETHODCALLTYPE PackageEntry::AddRelatedPath(LPCWSTR path) noexcept try {
    if (path == nullptr) {
        return E_POINTER;
    }
    relatedPaths_.emplace_back(path);
    return S_OK;
} catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
}
