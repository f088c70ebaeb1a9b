#pragma once

#include "host/Deployment.h"

#include <atomic>
#include <string>
#include <vector>

// The package entry of one deployed item: every field that the module or the host sets, kept
// as it was handed over. Interlocked count; the last Release deletes it.
class PackageEntry final : public DeploymentPackageEntry {
public:
    // A new entry with one reference for the caller. Throws std::bad_alloc.
    static PackageEntry* Create() { return new PackageEntry(); }
    // The entry behind an interface that this library made, or null for any other object.
    static PackageEntry* FromInterface(DeploymentPackageEntry* entry) noexcept;

    const std::wstring& ItemPath() const noexcept { return itemPath_; }
    const std::wstring& ParentPath() const noexcept { return parentPath_; }
    const std::wstring& DisplayName() const noexcept { return displayName_; }
    const std::wstring& Checksum() const noexcept { return checksum_; }
    const std::wstring& FileName() const noexcept { return fileName_; }
    const GUID& Kind() const noexcept { return kind_; }
    const std::vector<BYTE>& Bytes() const noexcept { return bytes_; }
    const std::vector<std::wstring>& RelatedPaths() const noexcept { return relatedPaths_; }

    // For the folder reader. Throw std::bad_alloc.
    void Assign(std::wstring itemPath, std::wstring parentPath, std::wstring displayName, std::wstring checksum,
                std::wstring fileName, const GUID& kind, std::vector<BYTE> bytes,
                std::vector<std::wstring> relatedPaths);

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) noexcept override;
    ULONG STDMETHODCALLTYPE AddRef() noexcept override;
    ULONG STDMETHODCALLTYPE Release() noexcept override;

    HRESULT STDMETHODCALLTYPE GetItemPath(BSTR* path) noexcept override;
    HRESULT STDMETHODCALLTYPE SetItemPath(LPCWSTR path) noexcept override;
    HRESULT STDMETHODCALLTYPE GetParentPath(BSTR* path) noexcept override;
    HRESULT STDMETHODCALLTYPE SetParentPath(LPCWSTR path) noexcept override;
    HRESULT STDMETHODCALLTYPE GetDisplayName(BSTR* name) noexcept override;
    HRESULT STDMETHODCALLTYPE SetDisplayName(LPCWSTR name) noexcept override;
    HRESULT STDMETHODCALLTYPE GetChecksum(BSTR* checksum) noexcept override;
    HRESULT STDMETHODCALLTYPE SetChecksum(LPCWSTR checksum) noexcept override;
    HRESULT STDMETHODCALLTYPE GetRelatedPathCount(ULONG* count) noexcept override;
    HRESULT STDMETHODCALLTYPE GetRelatedPath(ULONG index, BSTR* path) noexcept override;
    HRESULT STDMETHODCALLTYPE GetFileName(BSTR* name) noexcept override;
    HRESULT STDMETHODCALLTYPE SetFileName(LPCWSTR name) noexcept override;
    HRESULT STDMETHODCALLTYPE GetKind(GUID* kind) noexcept override;
    HRESULT STDMETHODCALLTYPE SetKind(GUID kind) noexcept override;
    HRESULT STDMETHODCALLTYPE GetBytes(BYTE** bytes, ULONG* count) noexcept override;
    HRESULT STDMETHODCALLTYPE SetBytes(const BYTE* bytes, ULONG count) noexcept override;
    HRESULT STDMETHODCALLTYPE EntryMethod19() noexcept override;
    HRESULT STDMETHODCALLTYPE AddRelatedPath(LPCWSTR path) noexcept override;

private:
    PackageEntry() = default;
    ~PackageEntry() = default;

    std::atomic<LONG> count_{1};
    std::wstring itemPath_;
    std::wstring parentPath_;
    std::wstring displayName_;
    std::wstring checksum_;
    std::wstring fileName_;
    GUID kind_{};
    std::vector<BYTE> bytes_;
    std::vector<std::wstring> relatedPaths_;
};

// A new system string of the text into *out (null first). E_POINTER, E_OUTOFMEMORY.
HRESULT CopyToBstr(const std::wstring& text, BSTR* out) noexcept;
