/*
 * Gives the host the two entry points of its upload operation: one registers the item types under
 * the upload's kind and second id, the other makes an uploader over the deployed assembly that the
 * host object stands for. Both forward to helpers shared with the deployment code. SetProvider
 * belongs before CreateCopier, which hands the stored provider on.
 */
#include "deployment/CAssemblyUploadFactory.h"

#include "deployment/CAssemblyUploader.h"
#include "deployment/DeploymentCopierCreation.h"
#include "deployment/DeploymentExpertRegistration.h"
#include "framework/BoundaryGuard.h"

#include <host/Deployment.h>

namespace qx::ecat::configurator::ov {
namespace {

constexpr GUID kUploadSecondId = {0xF895F00A, 0x7219, 0x4B98, {0x99, 0x86, 0xE8, 0x23, 0x32, 0x7E, 0x92, 0x67}};

} // namespace

HRESULT STDMETHODCALLTYPE CAssemblyUploadFactory::RegisterTypes(IpcTypeSink* types, DWORD_PTR,
                                                                IpcExpertSink* expert) noexcept {
    return RegisterDeploymentExpert(types, expert, kUploadExpertKind, kUploadSecondId);
}

HRESULT STDMETHODCALLTYPE CAssemblyUploadFactory::CreateCopier(IUnknown* hostObject, DWORD_PTR,
                                                               IpcCopier3** copier, void** second) noexcept
    try {
    return CreateDeploymentCopier<CAssemblyUploader, DeployedAssemblyContext>(provider_, hostObject, copier,
                                                                              second);
}
QX_CATCH_RETURN()

} // namespace qx::ecat::configurator::ov
