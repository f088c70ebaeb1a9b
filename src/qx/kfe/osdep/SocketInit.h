#pragma once

#include "qx/kfe/Noncopyable.h"
#include "qx/kfe/osdep/CriticalSection.h"

namespace qx::kfe::osdep {

// Keeps Windows Sockets 1.1 started for its own lifetime.
class SocketInit : private Noncopyable {
public:
    // A start-up that the system refuses is no error: socket calls then fail on their own.
    SocketInit();
    virtual ~SocketInit();

private:
    CriticalSection lock_;
    // WSACleanup only balances a start-up that succeeded; one more would end the sockets of
    // another user in the process.
    bool started_;
};

} // namespace qx::kfe::osdep
