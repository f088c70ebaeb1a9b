#pragma once

#include <host/CopyFramework.h>

namespace qx::ecat::configurator::ov {

// What every deployment factory registers: the five own item types (master, Ethernet slave,
// chassis slave, E-bus slave, module) and the operation under the provider's display name.
// E_POINTER for a null sink; else S_OK, whatever the sinks answer.
HRESULT RegisterDeploymentExpert(IpcTypeSink* types, IpcExpertSink* expert, const GUID& kind,
                                 const GUID& second) noexcept;

} // namespace qx::ecat::configurator::ov
