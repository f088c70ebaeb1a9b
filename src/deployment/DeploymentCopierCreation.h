#pragma once

#include "framework/CQXComObject.h"
#include "framework/CqxComPtr.h"

#include <host/CopyFramework.h>

namespace qx::ecat::configurator::ov {

class COVProvider;

// What every deployment factory's CreateCopier does: the copier of class Copier over the host
// object's Context, started with the provider, into *copier. Both outs are set to null first (the
// second is only ever null). E_POINTER for a null argument; E_FAIL when the host object is no
// Context; the failure of the creation or of the start, with no copier handed out.
template <class Copier, class Context>
HRESULT CreateDeploymentCopier(COVProvider* provider, IUnknown* hostObject, IpcCopier3** copier,
                               void** second) {
    if (copier != nullptr) {
        *copier = nullptr;
    }
    if (second != nullptr) {
        *second = nullptr;
    }
    if (hostObject == nullptr || copier == nullptr || second == nullptr) {
        return E_POINTER;
    }
    CqxComPtr<Context> context;
    if (context.QueryFrom(hostObject) != S_OK) {
        return E_FAIL;
    }
    CQXComObject<Copier>* made = nullptr;
    const HRESULT created = CQXComObject<Copier>::CreateInstance(&made);
    if (FAILED(created)) {
        return created;
    }
    CqxComPtr<IUnknown> held(static_cast<IpcCopier3*>(made));
    // A copier whose start failed is not handed out.
    if (const HRESULT initialised = made->Init(provider, context.Get()); FAILED(initialised)) {
        return initialised;
    }
    return held->QueryInterface(__uuidof(IpcCopier3), reinterpret_cast<void**>(copier));
}

} // namespace qx::ecat::configurator::ov
