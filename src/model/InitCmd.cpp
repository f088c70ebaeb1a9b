/*
 * Looks up the two state codes that belong to a transition code.
 */
#include "model/InitCmd.h"

namespace qx::ecat::configurator::logic {

bool StatesOfTransition(std::uint32_t code, std::uint32_t& sourceState, std::uint32_t& destinationState) noexcept {
    struct Transition {
        std::uint32_t source;
        std::uint32_t destination;
    };
    static constexpr Transition kTransitions[] = {{2, 4}, {4, 8}, {4, 2}, {8, 2}, {8, 4}};
    // Keeps code - 1 within 0 to 4; code 3 reads entry 2, giving states 4 and 2.
    if (code < 1 || code > 5) {
        return false;
    }
    sourceState = kTransitions[code - 1].source;
    destinationState = kTransitions[code - 1].destination;
    return true;
}

} // namespace qx::ecat::configurator::logic
