#pragma once

#include <unknwn.h>

namespace qx::ecat::configurator::ov {

class COVProvider;

// The warning that a chassis runs a custom FPGA image: goOn when the user goes on, answerForAll
// when the answer holds for the rest of the copy; both false when the program file cannot be
// had. single tells the program that one device is being copied. S_OK; E_POINTER for a null
// argument; E_OUTOFMEMORY.
HRESULT ShowHaltCustomFpgaWarning(COVProvider* provider, bool single, bool* goOn, bool* answerForAll) noexcept;

// The warning that only part of a custom-FPGA chassis can be discovered without the host's FPGA
// support. S_OK, also when the program file cannot be had; E_POINTER for a null provider;
// E_OUTOFMEMORY.
HRESULT ShowPartialDiscoveryWarning(COVProvider* provider) noexcept;

} // namespace qx::ecat::configurator::ov
