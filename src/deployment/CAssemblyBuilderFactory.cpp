#include "deployment/CAssemblyBuilderFactory.h"

#include "deployment/CAssemblyBuilder.h"
#include "deployment/DeploymentExpertRegistration.h"
#include "framework/BoundaryGuard.h"
#include "framework/CQXComObject.h"
#include "framework/CqxComPtr.h"

#include <host/Deployment.h>

namespace qx::ecat::configurator::ov {
namespace {

constexpr GUID kBuilderSecondId = {0x97FCB739, 0xCAEF, 0x4AD6, {0xB0, 0x71, 0xAB, 0x71, 0xD0, 0xC1, 0x67, 0x24}};

} // namespace

HRESULT STDMETHODCALLTYPE CAssemblyBuilderFactory::RegisterTypes(IpcTypeSink* types, DWORD_PTR,
                                                           IpcExpertSink* expert) noexcept {
    return RegisterDeploymentExpert(types, expert, kBuilderExpertKind, kBuilderSecondId);
}

HRESULT STDMETHODCALLTYPE CAssemblyBuilderFactory::CreateCopier(IUnknown* hostObject, DWORD_PTR, IpcCopier3** copier,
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
    CqxComPtr<AssemblyBuildContext> context;
    if (context.QueryFrom(hostObject) != S_OK) {
        return E_FAIL;
    }
    CQXComObject<CAssemblyBuilder>* made = nullptr;
    const HRESULT created = CQXComObject<CAssemblyBuilder>::CreateInstance(&made);
    if (FAILED(created)) {
        return created;
    }
    CqxComPtr<IUnknown> builder(static_cast<IpcCopier3*>(made));
    made->Init(provider_, context.Get());
    return builder->QueryInterface(__uuidof(IpcCopier3), reinterpret_cast<void**>(copier));
} QX_CATCH_RETURN()

} // namespace qx::ecat::configurator::ov
