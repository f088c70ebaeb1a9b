/*
 * Requests Winsock 1.1 on construction and releases it on destruction with WSACleanup if the
 * request succeeded.
 */
#include "qx/kfe/osdep/SocketInit.h"

#include <winsock2.h>

namespace qx::kfe::osdep {

SocketInit::SocketInit() : started_(false) {
    CriticalSection::Guard guard(lock_);
    WSADATA data;
    started_ = ::WSAStartup(MAKEWORD(1, 1), &data) == 0;
}

SocketInit::~SocketInit() {
    CriticalSection::Guard guard(lock_);
    if (started_) {
        ::WSACleanup();
    }
}

} // namespace qx::kfe::osdep
