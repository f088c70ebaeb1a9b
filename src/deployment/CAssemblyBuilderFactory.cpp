/*
 * Connects the host's build operation to CAssemblyBuilder: one call registers the item types under
 * the build kind, the other makes a builder over the host object's build context. Both hand the
 * work to helpers that the compare operation's factory uses too, so only the ids and the pair of
 * copier and context are chosen here. SetProvider has to come before CreateCopier, which passes
 * the provider on as it stands.
 */
#include "deployment/CAssemblyBuilderFactory.h"

#include "deployment/CAssemblyBuilder.h"
#include "deployment/DeploymentCopierCreation.h"
#include "deployment/DeploymentExpertRegistration.h"
#include "framework/BoundaryGuard.h"

#include <host/Deployment.h>

namespace qx::ecat::configurator::ov {
namespace {

constexpr GUID kBuilderSecondId = {0x97FCB739, 0xCAEF, 0x4AD6, {0xB0, 0x71, 0xAB, 0x71, 0xD0, 0xC1, 0x67, 0x24}};

} // namespace

HRESULT STDMETHODCALLTYPE CAssemblyBuilderFactory::RegisterTypes(IpcTypeSink* types, DWORD_PTR,
                                                                 IpcExpertSink* expert) noexcept {
    return RegisterDeploymentExpert(types, expert, kBuilderExpertKind, kBuilderSecondId);
}

HRESULT STDMETHODCALLTYPE CAssemblyBuilderFactory::CreateCopier(IUnknown* hostObject, DWORD_PTR,
                                                                IpcCopier3** copier, void** second) noexcept
    try {
    return CreateDeploymentCopier<CAssemblyBuilder, AssemblyBuildContext>(provider_, hostObject, copier,
                                                                          second);
}
QX_CATCH_RETURN()

} // namespace qx::ecat::configurator::ov
