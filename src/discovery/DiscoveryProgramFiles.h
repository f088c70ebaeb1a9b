#pragma once

#include "framework/CqxComPtr.h"

#include <host/HostServices.h>

namespace qx::ecat::configurator::ov {

class COVProvider;

// The host program file of that name in the provider's component folder, opened through the
// host services of the provider's site. S_OK with the program; S_FALSE, with none, when the host
// services or the file cannot be had (callers go on without it). E_POINTER for a null provider.
// Throws std::bad_alloc.
HRESULT OpenComponentProgram(COVProvider* provider, const wchar_t* fileName, CqxComPtr<IovProgramFile>& program);

// Opens the program file, runs and closes it; S_OK also when it cannot be opened (S_FALSE then).
// Throws std::bad_alloc.
HRESULT RunComponentProgram(COVProvider* provider, const wchar_t* fileName);

} // namespace qx::ecat::configurator::ov
