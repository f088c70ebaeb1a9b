/*
 * Decides for each call whether the session answers normally, with a declared fault's code or as a
 * lost connection, from per-fault call counters and a drop that lasts for the rest of the session.
 */
#include "ControllerSession.h"

#include <limits>
#include <utility>

namespace qxecatrpc {

// faultCalls_ is sized from the member, not the moved-from parameter; this relies on description_
// being declared first.
ControllerSession::ControllerSession(ControllerDescription description)
    : description_(std::move(description)), faultCalls_(description_.faults.size(), 0) {}

CallDecision ControllerSession::Enter(RpcFunction function) {
    if (dropped_) {
        return {false, kQeRpcConnectionLost, std::nullopt};
    }
    const FaultDeclaration* due = nullptr;
    for (size_t index = 0; index < description_.faults.size(); ++index) {
        const FaultDeclaration& fault = description_.faults[index];
        if (fault.function && *fault.function != function) {
            continue;
        }
        uint32_t& calls = faultCalls_[index];
        // Stays at the maximum, since a wrap to 0 would start the fault's schedule again.
        if (calls < std::numeric_limits<uint32_t>::max()) {
            ++calls;
        }
        // With after 2 and times 1, calls 1 and 2 pass, call 3 is due (3 - 2 <= 1) and call 4
        // passes again. Without times the fault stays due from call 3 on. The loop goes on after a
        // match so that later faults count this call too.
        const bool turn = calls > fault.after && (!fault.times || calls - fault.after <= *fault.times);
        if (turn && due == nullptr) {
            due = &fault;
        }
    }
    if (due == nullptr) {
        return {true, kQeRpcOk, std::nullopt};
    }
    if (due->drop) {
        dropped_ = true;
        return {false, kQeRpcConnectionLost, std::nullopt};
    }
    return {due->code == kQeRpcOk, due->code, due->count};
}

} // namespace qxecatrpc
