/*
 * Forwards the framework's lock calls to one owned critical section.
 */
#include "qx/kfe/osdep/CqxCS.h"

namespace Tekwell {

bool CqxCS::Lock(std::uint32_t /*timeout*/) {
    section_.Enter();
    return true;
}

void CqxCS::Unlock() {
    section_.Leave();
}

} // namespace Tekwell
