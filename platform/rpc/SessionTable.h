// The process's open sessions by handle. Every remote call runs under the table's lock, so
// sessions may be used and closed from any thread.
#pragma once

#include "ControllerSession.h"

#include <rpc/EcatRpcClient.h>

#include <map>
#include <memory>
#include <mutex>

namespace qxecatrpc {

class SessionTable {
public:
    static SessionTable& Instance();

    // The new session's handle: never 0, never one in use. Throws std::bad_alloc.
    ECATServerHandle Add(std::unique_ptr<ControllerSession> session);
    // kQeRpcInvalidHandle for a handle that names no session.
    int32_t Remove(ECATServerHandle server);

    // Runs a remote call on the session: kQeRpcInvalidHandle for an unknown handle; a due
    // fault answers in its place; otherwise answer(description) gives the result, and a
    // fault's count replaces the one it reported.
    template <class Answer>
    int32_t Call(ECATServerHandle server, RpcFunction function, uint32_t* count, Answer&& answer) {
        const std::lock_guard lock(mutex_);
        const auto found = sessions_.find(server);
        if (found == sessions_.end()) {
            return kQeRpcInvalidHandle;
        }
        const CallDecision decision = found->second->Enter(function);
        const int32_t result = decision.answer ? answer(found->second->Description()) : decision.code;
        if (decision.count && count != nullptr && result == decision.code) {
            *count = *decision.count;
        }
        return result;
    }

private:
    std::mutex mutex_;
    std::map<ECATServerHandle, std::unique_ptr<ControllerSession>> sessions_;
    ECATServerHandle last_ = 0;
};

} // namespace qxecatrpc
