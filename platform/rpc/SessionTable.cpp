/*
 * Owns the open sessions and hands out their handles, with every change made under one mutex.
 */
#include "SessionTable.h"

#include <utility>

namespace qxecatrpc {

SessionTable& SessionTable::Instance() {
    static SessionTable table;
    return table;
}

ECATServerHandle SessionTable::Add(std::unique_ptr<ControllerSession> session) {
    const std::lock_guard lock(mutex_);
    // If the counter wraps to 0 while handle 1 is open, both are passed over and 2 is given.
    do {
        ++last_;
    } while (last_ == 0 || sessions_.contains(last_));
    sessions_.emplace(last_, std::move(session));
    return last_;
}

int32_t SessionTable::Remove(ECATServerHandle server) {
    const std::lock_guard lock(mutex_);
    return sessions_.erase(server) == 1 ? kQeRpcOk : kQeRpcInvalidHandle;
}

} // namespace qxecatrpc
