#pragma once

#include "deployment/DeploymentExpertRegistration.h"
#include "framework/BoundaryGuard.h"
#include "framework/CQXComObject.h"
#include "framework/CQXComObjectRootEx.h"
#include "framework/CqxComPtr.h"
#include "framework/QXComInterfaceMap.h"

#include <host/CopyFramework.h>

namespace qx::ecat::configurator::ov {

class COVProvider;

// The expert of one deployment operation (the build, upload and compare factories differ only in
// these parameters): registers the own item types and the operation's Kind and Second, and makes
// one Copier per run over the host's Context. Keeps its provider without a reference.
template <class Copier, class Context, const GUID& Kind, const GUID& Second>
class CDeploymentExpert : public IpcExpert3, public virtual CQXComObjectRootEx<CQXComSingleThreadModel> {
public:
    QX_BEGIN_INTERFACE_MAP(CDeploymentExpert, IpcExpert3)
    QX_END_INTERFACE_MAP()

    void SetProvider(COVProvider* provider) noexcept { provider_ = provider; }

    HRESULT STDMETHODCALLTYPE RegisterTypes(IpcTypeSink* types, DWORD_PTR, IpcExpertSink* expert) noexcept override {
        return RegisterDeploymentExpert(types, expert, Kind, Second);
    }

    // Both outs are set to null first (the second is only ever null). E_POINTER for a null
    // argument; E_FAIL for a host object that is no Context; the failure of the copier's creation
    // or of its start, with no copier handed out; else the copier query's answer.
    HRESULT STDMETHODCALLTYPE CreateCopier(IUnknown* hostObject, DWORD_PTR, IpcCopier3** copier,
                                           void** second) noexcept override try {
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
        if (const HRESULT initialised = made->Init(provider_, context.Get()); FAILED(initialised)) {
            return initialised;
        }
        return held->QueryInterface(__uuidof(IpcCopier3), reinterpret_cast<void**>(copier));
    }
    QX_CATCH_RETURN()

protected:
    CDeploymentExpert() = default;
    virtual ~CDeploymentExpert() = default;

private:
    COVProvider* provider_ = nullptr;
};

} // namespace qx::ecat::configurator::ov
