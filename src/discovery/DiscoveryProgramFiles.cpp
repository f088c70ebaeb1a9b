/*
 * Finds program files in the component folder and has the host open and run them;
 * RunComponentProgram opens through OpenComponentProgram, so both treat a missing file alike.
 */
#include "discovery/DiscoveryProgramFiles.h"

#include "framework/CqxBSTR.h"
#include "framework/HostServicesAccess.h"
#include "provider/COVProvider.h"
#include "provider/CProviderHelper.h"
#include "qx/kfe/osdep/Path.h"

namespace qx::ecat::configurator::ov {

HRESULT OpenComponentProgram(COVProvider* provider, const wchar_t* fileName, CqxComPtr<IovProgramFile>& program) {
    // Emptied first, so that a program from an earlier call is not taken for this one when the
    // answer is not S_OK.
    program.Reset();
    if (provider == nullptr) {
        return E_POINTER;
    }
    CqxComPtr<IovHostServices> services;
    if (GetHostServices(provider->GetHostSite(), services.Receive()) != S_OK || !services) {
        return S_FALSE;
    }
    const CqxBSTR path{qx::kfe::osdep::CombinePath(CProviderHelper::Instance().GetComponentDir(),
                                                   qx::kfe::StringBase<wchar_t>(fileName))};
    // Compared with S_OK because S_FALSE also counts as success; an S_OK that brings no program is
    // treated like a failure.
    if (services->OpenProgramFile(path.Get(), program.Receive()) != S_OK || !program) {
        program.Reset();
        return S_FALSE;
    }
    return S_OK;
}

HRESULT RunComponentProgram(COVProvider* provider, const wchar_t* fileName) {
    CqxComPtr<IovProgramFile> program;
    const HRESULT opened = OpenComponentProgram(provider, fileName, program);
    if (opened != S_OK) {
        return opened;
    }
    program->Run();
    program->Close();
    return S_OK;
}

} // namespace qx::ecat::configurator::ov
