#include "deployment/CAssemblyUploadFactory.h"

#include "deployment/CAssemblyUploader.h"
#include "deployment/DeploymentExpertRegistration.h"
#include "framework/BoundaryGuard.h"
#include "framework/CQXComObject.h"
#include "framework/CqxComPtr.h"

#include <host/Deployment.h>

namespace qx::ecat::configurator::ov {
namespace {

constexpr GUID kUploadSecondId = {0xF895F00A, 0x7219, 0x4B98, {0x99, 0x86, 0xE8, 0x23, 0x32, 0x7E, 0x92, 0x67}};

} // namespace

HRESULT STDMETHODCALLTYPE CAssemblyUploadFactory::RegisterTypes(IpcTypeSink* types, DWORD_PTR,
                                                           IpcExpertSink* expert) noexcept {
    return RegisterDeploymentExpert(types, expert, kUploadExpertKind, kUploadSecondId);
}

HRESULT STDMETHODCALLTYPE CAssemblyUploadFactory::CreateCopier(IUnknown* hostObject, DWORD_PTR, IpcCopier3** copier,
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
    CQXComObject<CAssemblyUploader>* made = nullptr;
    const HRESULT created = CQXComObject<CAssemblyUploader>::CreateInstance(&made);
    if (FAILED(created)) {
        return created;
    }
    CqxComPtr<IUnknown> uploader(static_cast<IpcCopier3*>(made));
    made->Init(provider_, context.Get());
    return uploader->QueryInterface(__uuidof(IpcCopier3), reinterpret_cast<void**>(copier));
} QX_CATCH_RETURN()

} // namespace qx::ecat::configurator::ov
