/*
 * Supplies the fixed text reported for a name that fails to resolve.
 */
#include "qx/kfe/osdep/NotResolvedException.h"

namespace qx::kfe::osdep {

const char* NotResolvedException::what() const noexcept {
    return "Not able to resolve the network name or address";
}

} // namespace qx::kfe::osdep
