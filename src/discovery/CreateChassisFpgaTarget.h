#pragma once

#include "framework/QXIM.h"

namespace qx::ecat::configurator::ov {

class COVProvider;

// The host's FPGA target under the chassis slave item that chassis names, made by the host's
// FPGA-target service and named after the chassis model ("QX 7321", "QX 7322"; no name for
// another product code, the host then chooses). The new target's identity goes into out.
// E_POINTER for a null argument; else the first failure of the host, or the service's answer.
HRESULT CreateChassisFpgaTarget(COVProvider* provider, const QXIM* chassis, QXIM* out) noexcept;

} // namespace qx::ecat::configurator::ov
