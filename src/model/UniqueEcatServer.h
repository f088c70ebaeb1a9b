#pragma once

#include "qx/kfe/UniqueResource.h"

#include <rpc/EcatRpcClient.h>

namespace qx::ecat::configurator::logic {

// Closing is the end of the session whatever the server answers, so the answer is not kept.
inline void CloseEcatServer(ECATServerHandle server) noexcept {
    qeRPC_CloseECATServer(server);
}

// The one session of a target with its EtherCAT server; 0 is no session.
using UniqueEcatServer = qx::kfe::UniqueResource<ECATServerHandle, &CloseEcatServer>;

} // namespace qx::ecat::configurator::logic
