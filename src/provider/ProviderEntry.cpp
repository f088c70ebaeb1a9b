/*
 * Hands the host a provider interface, either that of the current provider or that of one made for
 * the call. The entry holds the module lock from start to end, so looking for a current provider
 * and making one are a single step to other holders of the lock. Only a provider made on a
 * createNew request is registered here.
 */
#include "provider/ProviderEntry.h"

#include "framework/CQXComObject.h"
#include "framework/CqxComPtr.h"
#include "provider/COVProvider.h"

namespace {

using qx::ecat::configurator::ov::COVProvider;
using ProviderObject = CQXComObject<COVProvider>;

// The module lock for the span of one entry call.
class ModuleLockScope {
public:
    ModuleLockScope() noexcept : locked_(CzrProvider::GetModuleLock().Lock(INFINITE)) {}
    ~ModuleLockScope() {
        if (locked_) {
            CzrProvider::GetModuleLock().Unlock();
        }
    }
    ModuleLockScope(const ModuleLockScope&) = delete;
    ModuleLockScope& operator=(const ModuleLockScope&) = delete;

private:
    bool locked_;
};

// A new provider held by the caller; *made null when it cannot be had.
HRESULT CreateProvider(CqxComPtr<ProviderObject>& made) noexcept {
    ProviderObject* object = nullptr;
    const HRESULT result = ProviderObject::CreateInstance(&object);
    made = object;
    return result;
}

HRESULT QueryProvider(IUnknown* provider, IUnknown** out) noexcept {
    return provider->QueryInterface(__uuidof(IzrProvider), reinterpret_cast<void**>(out));
}

} // namespace

extern "C" HRESULT __stdcall zrGetProvider(BOOL createNew, IUnknown** out) {
    // Declared before the provider holder, so it is destroyed after it: the local reference is
    // released while the lock is still held.
    const ModuleLockScope lock;
    if (out == nullptr) {
        return E_POINTER;
    }
    *out = nullptr;
    if (createNew == FALSE) {
        if (CzrProvider* const current = CzrProvider::FindProviderForItem(nullptr)) {
            QueryProvider(static_cast<IzrProvider*>(current), out);
            return S_OK;
        }
    }
    CqxComPtr<ProviderObject> provider;
    const HRESULT created = CreateProvider(provider);
    if (created != S_OK) {
        return created;
    }
    if (createNew != FALSE) {
        try {
            provider->Register();
        } catch (...) {
            // No C++ exception may cross this C entry. Returning also drops the local reference to
            // the new provider.
            return E_OUTOFMEMORY;
        }
    }
    // The query takes a reference for the host, which keeps the object alive after the local
    // holder lets go.
    return QueryProvider(static_cast<IzrProvider*>(provider.Get()), out);
}
