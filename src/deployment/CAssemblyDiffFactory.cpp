/*
 * Connects the host's compare operation to CAssemblyDiffer, using the same registration and
 * creation helpers as the build operation's factory with its own ids. The template arguments
 * decide which copier is made and which context interface the host object must offer. The provider
 * starts as null and is passed on as it stands, so SetProvider has to come before CreateCopier.
 */
#include "deployment/CAssemblyDiffFactory.h"

#include "deployment/CAssemblyDiffer.h"
#include "deployment/DeploymentCopierCreation.h"
#include "deployment/DeploymentExpertRegistration.h"
#include "framework/BoundaryGuard.h"

#include <host/Deployment.h>

namespace qx::ecat::configurator::ov {
namespace {

constexpr GUID kDiffSecondId = {0xD8348FC5, 0x8FC8, 0x4D8F, {0x9F, 0x77, 0x64, 0xA0, 0x9C, 0x11, 0x45, 0xD0}};

} // namespace

HRESULT STDMETHODCALLTYPE CAssemblyDiffFactory::RegisterTypes(IpcTypeSink* types, DWORD_PTR,
                                                              IpcExpertSink* expert) noexcept {
    return RegisterDeploymentExpert(types, expert, kDiffExpertKind, kDiffSecondId);
}

HRESULT STDMETHODCALLTYPE CAssemblyDiffFactory::CreateCopier(IUnknown* hostObject, DWORD_PTR,
                                                             IpcCopier3** copier, void** second) noexcept
    try {
    return CreateDeploymentCopier<CAssemblyDiffer, DeployedAssemblyContext>(provider_, hostObject, copier,
                                                                            second);
}
QX_CATCH_RETURN()

} // namespace qx::ecat::configurator::ov
