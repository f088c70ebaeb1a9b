// One open session with a simulated controller: the description read at the open, and how
// far each declared fault has counted on this session.
#pragma once

#include "ControllerDescription.h"
#include "RpcFunction.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace qxecatrpc {

// What a remote call is to do, decided before it looks at its arguments.
struct CallDecision {
    // false: answer code (and count, when given) without doing anything else.
    bool answer;
    int32_t code;
    // The count to report instead of the call's own.
    std::optional<uint32_t> count;
};

class ControllerSession {
public:
    explicit ControllerSession(ControllerDescription description);

    const ControllerDescription& Description() const { return description_; }

    // Counts the call against every fault declared for its function; the first fault (in
    // the description's order) whose turn it is decides. A dropped session answers
    // kQeRpcConnectionLost to every call.
    CallDecision Enter(RpcFunction function);

private:
    ControllerDescription description_;
    std::vector<uint32_t> faultCalls_; // by fault, the calls it has counted
    bool dropped_ = false;
};

} // namespace qxecatrpc
