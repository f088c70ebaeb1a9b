/*
 * Shows two warnings that are host program files. The halt warning passes a value in and reads
 * answers back, so it drives the program itself: set the input, run, read the outputs, close. The
 * partial-discovery warning has no answer to read and leaves these steps to RunComponentProgram.
 */
#include "discovery/DiscoveryWarnings.h"

#include "discovery/DiscoveryProgramFiles.h"
#include "framework/BoundaryGuard.h"

namespace qx::ecat::configurator::ov {
namespace {

// These numbers pick the program's input and outputs, so they must match HaltCustomFpgaWarning.gd.
constexpr ULONG kSingleDeviceInput = 0;
constexpr ULONG kGoOnOutput = 3;
constexpr ULONG kAnswerForAllOutput = 5;

} // namespace

HRESULT ShowHaltCustomFpgaWarning(COVProvider* provider, bool single, bool* goOn, bool* answerForAll) noexcept try {
    if (provider == nullptr || goOn == nullptr || answerForAll == nullptr) {
        return E_POINTER;
    }
    *goOn = false;
    *answerForAll = false;
    CqxComPtr<IovProgramFile> program;
    if (OpenComponentProgram(provider, L"HaltCustomFpgaWarning.gd", program) != S_OK) {
        return S_OK;
    }
    program->SetInput(kSingleDeviceInput, single ? 1 : 0);
    program->Run();
    // Zero first, so that an output left unwritten reads as false.
    ULONG forAll = 0;
    ULONG go = 0;
    program->GetNumberOutput(kAnswerForAllOutput, &forAll);
    program->GetNumberOutput(kGoOnOutput, &go);
    program->Close();
    *answerForAll = forAll != 0;
    *goOn = go != 0;
    return S_OK;
}
QX_CATCH_RETURN()

HRESULT ShowPartialDiscoveryWarning(COVProvider* provider) noexcept try {
    if (provider == nullptr) {
        return E_POINTER;
    }
    RunComponentProgram(provider, L"PartialDiscoveryWarning.gd");
    return S_OK;
}
QX_CATCH_RETURN()

} // namespace qx::ecat::configurator::ov
