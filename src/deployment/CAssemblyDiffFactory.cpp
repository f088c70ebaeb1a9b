#include "deployment/CAssemblyDiffFactory.h"

#include "deployment/CAssemblyDiffer.h"
#include "deployment/DeploymentExpertRegistration.h"
#include "framework/BoundaryGuard.h"
#include "framework/CQXComObject.h"
#include "framework/CqxComPtr.h"

#include <host/Deployment.h>

namespace qx::ecat::configurator::ov {
namespace {

constexpr GUID kDiffSecondId = {0xD8348FC5, 0x8FC8, 0x4D8F, {0x9F, 0x77, 0x64, 0xA0, 0x9C, 0x11, 0x45, 0xD0}};

} // namespace

HRESULT STDMETHODCALLTYPE CAssemblyDiffFactory::RegisterTypes(IpcTypeSink* types, DWORD_PTR,
                                                           IpcExpertSink* expert) noexcept {
    return RegisterDeploymentExpert(types, expert, kDiffExpertKind, kDiffSecondId);
}

HRESULT STDMETHODCALLTYPE CAssemblyDiffFactory::CreateCopier(IUnknown* hostObject, DWORD_PTR, IpcCopier3** copier,
                                                               void** second) noexcept try {
    if (copier != nullptr) {
        *copier = nullptr;
    }
    if (second != nullptr) {
        *second = nullptr;
    }
    if (hostObject == nullptr || copier == nullptr || second == nullptr) {
        return E_POINTER;
    }
    CqxComPtr<DeployedAssemblyContext> context;
    if (context.QueryFrom(hostObject) != S_OK) {
        return E_FAIL;
    }
    CQXComObject<CAssemblyDiffer>* made = nullptr;
    const HRESULT created = CQXComObject<CAssemblyDiffer>::CreateInstance(&made);
    if (FAILED(created)) {
        return created;
    }
    CqxComPtr<IUnknown> differ(static_cast<IpcCopier3*>(made));
    made->Init(provider_, context.Get());
    return differ->QueryInterface(__uuidof(IpcCopier3), reinterpret_cast<void**>(copier));
} QX_CATCH_RETURN()

} // namespace qx::ecat::configurator::ov
