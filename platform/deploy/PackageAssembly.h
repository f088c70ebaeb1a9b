#pragma once

#include "PackageEntry.h"

#include <atomic>
#include <vector>

// The entries of one deployment, in the order they were added, at most one per item path.
// Interlocked count; holds a reference on each entry.
class PackageAssembly final : public DeploymentAssembly {
public:
    // A new empty assembly with one reference for the caller. Throws std::bad_alloc.
    static PackageAssembly* Create() { return new PackageAssembly(); }
    // Takes over the caller's references of the entries.
    void Adopt(std::vector<PackageEntry*> entries) noexcept;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) noexcept override;
    ULONG STDMETHODCALLTYPE AddRef() noexcept override;
    ULONG STDMETHODCALLTYPE Release() noexcept override;

    HRESULT STDMETHODCALLTYPE GetEntryCount(ULONG* count) noexcept override;
    HRESULT STDMETHODCALLTYPE GetEntry(ULONG index, DeploymentPackageEntry** entry) noexcept override;
    HRESULT STDMETHODCALLTYPE AddEntry(DeploymentPackageEntry* entry, ULONG mode) noexcept override;
    HRESULT STDMETHODCALLTYPE WriteToFolder(LPCWSTR folder, BSTR* error) noexcept override;
    HRESULT STDMETHODCALLTYPE FindEntry(LPCWSTR itemPath, DeploymentPackageEntry** entry) noexcept override;

private:
    PackageAssembly() = default;
    ~PackageAssembly();

    std::atomic<LONG> count_{1};
    std::vector<PackageEntry*> entries_;
};
