/*
 * Defines the single live-object counter that every HostObject instantiation shares.
 */
#include "HostObject.h"

namespace hostkit_detail {
std::atomic<LONG> liveObjects{0};
}  // namespace hostkit_detail

LONG HostLiveObjectCount() noexcept {
    return hostkit_detail::liveObjects.load();
}
