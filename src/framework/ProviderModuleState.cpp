#include "framework/ProviderModuleState.h"

ProviderModuleState& GetProviderModuleState() {
    static ProviderModuleState state;
    return state;
}

namespace {

// Built while the module loads, so that the operations that must not fail (a final release, a
// look-up) never build it.
[[maybe_unused]] const ProviderModuleState& kBuiltAtLoad = GetProviderModuleState();

} // namespace
