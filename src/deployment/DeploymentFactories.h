#pragma once

#include "deployment/CAssemblyBuilder.h"
#include "deployment/CAssemblyDiffer.h"
#include "deployment/CAssemblyUploader.h"
#include "deployment/CDeploymentExpert.h"

#include <host/Deployment.h>

namespace qx::ecat::configurator::ov {

// The kinds under which the provider hands out its three factories, and the second ids they
// register with.
inline constexpr GUID kBuilderExpertKind = {0x9C37D281, 0xB4C7, 0x4061, {0x91, 0x40, 0x81, 0x5F, 0xBC, 0xE5, 0x19, 0x76}};
inline constexpr GUID kBuilderSecondId = {0x97FCB739, 0xCAEF, 0x4AD6, {0xB0, 0x71, 0xAB, 0x71, 0xD0, 0xC1, 0x67, 0x24}};
inline constexpr GUID kUploadExpertKind = {0xEBD5D3A5, 0xBF7C, 0x4BAC, {0xBD, 0xAA, 0x77, 0x1E, 0x55, 0x62, 0x43, 0x2C}};
inline constexpr GUID kUploadSecondId = {0xF895F00A, 0x7219, 0x4B98, {0x99, 0x86, 0xE8, 0x23, 0x32, 0x7E, 0x92, 0x67}};
inline constexpr GUID kDiffExpertKind = {0x32778D5D, 0x3F31, 0x4C81, {0xB7, 0x77, 0x21, 0x87, 0xCE, 0x4B, 0x3D, 0x7F}};
inline constexpr GUID kDiffSecondId = {0xD8348FC5, 0x8FC8, 0x4D8F, {0x9F, 0x77, 0x64, 0xA0, 0x9C, 0x11, 0x45, 0xD0}};

// The build: one builder per run over the host's AssemblyBuildContext.
using CAssemblyBuilderFactory =
    CDeploymentExpert<CAssemblyBuilder, AssemblyBuildContext, kBuilderExpertKind, kBuilderSecondId>;
// The upload: one uploader per run over the host's DeployedAssemblyContext.
using CAssemblyUploadFactory =
    CDeploymentExpert<CAssemblyUploader, DeployedAssemblyContext, kUploadExpertKind, kUploadSecondId>;
// The compare: one differ per run over the host's DeployedAssemblyContext.
using CAssemblyDiffFactory = CDeploymentExpert<CAssemblyDiffer, DeployedAssemblyContext, kDiffExpertKind, kDiffSecondId>;

} // namespace qx::ecat::configurator::ov
