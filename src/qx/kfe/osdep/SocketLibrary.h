#pragma once

#include "qx/kfe/osdep/SharedLibrary.h"

#include <winsock2.h>
#include <ws2tcpip.h>

namespace qx::kfe::osdep {

// The Windows Sockets library, loaded by name, with the two name-resolution functions looked
// up in it. A function the library lacks stays null: its users treat that as "cannot resolve".
class SocketLibrary {
public:
    using GetAddrInfoFunction = int(WSAAPI*)(const char*, const char*, const addrinfo*, addrinfo**);
    using FreeAddrInfoFunction = void(WSAAPI*)(addrinfo*);

    // Loads libraryName (owning) and looks the two functions up; a library that does not load
    // leaves both null.
    explicit SocketLibrary(const wchar_t* libraryName);

    GetAddrInfoFunction GetAddrInfo() const noexcept { return getAddrInfo_; }
    FreeAddrInfoFunction FreeAddrInfo() const noexcept { return freeAddrInfo_; }

private:
    SharedLibrary library_;
    GetAddrInfoFunction getAddrInfo_ = nullptr;
    FreeAddrInfoFunction freeAddrInfo_ = nullptr;
};

// The process's "ws2_32.dll", built during static initialisation and kept to process end.
const SocketLibrary& GetSocketLibrary() noexcept;

} // namespace qx::kfe::osdep
