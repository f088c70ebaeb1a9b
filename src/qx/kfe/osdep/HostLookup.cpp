/*
 * Runs one getaddrinfo query in the constructor, keeps the linked answer list for the object's
 * life and gives it back in the destructor. The static helpers each read one entry, which must not
 * be null, for the visiting templates in the header.
 */
#include "qx/kfe/osdep/HostLookup.h"

#include "qx/kfe/Throw.h"
#include "qx/kfe/osdep/NotResolvedException.h"

#include <winsock2.h>
#include <ws2tcpip.h>

namespace qx::kfe::osdep {

HostLookup::HostLookup(const StringBase<wchar_t>& name, std::uint32_t flags, const SocketLibrary& sockets)
    : flags_(flags), freeAddrInfo_(sockets.FreeAddrInfo()), list_(nullptr) {
    const SocketLibrary::GetAddrInfoFunction getAddrInfo = sockets.GetAddrInfo();
    // getaddrinfo would resolve the part before an embedded NUL, a different name.
    if (getAddrInfo == nullptr || name.Find(L'\0') != StringBase<wchar_t>::npos) {
        QX_THROW(NotResolvedException());
    }
    const StringBase<char> ansiName(name);
    addrinfo hints = {};
    hints.ai_family = (flags_ & IPv4Only) != 0 ? AF_INET : AF_UNSPEC;
    hints.ai_flags = (flags_ & CanonicalName) != 0 ? AI_CANONNAME : 0;
    if (getAddrInfo(ansiName.c_str(), nullptr, &hints, &list_) != 0) {
        // The throw ends construction, so the destructor will not run for a failed query.
        list_ = nullptr;
        QX_THROW(NotResolvedException());
    }
}

HostLookup::~HostLookup() {
    if (list_ != nullptr && freeAddrInfo_ != nullptr) {
        freeAddrInfo_(list_);
    }
}

const addrinfo* HostLookup::Next(const addrinfo* entry) noexcept {
    return entry->ai_next;
}

const char* HostLookup::CanonicalNameOf(const addrinfo* entry) noexcept {
    return entry->ai_canonname;
}

bool HostLookup::ToAddress(const addrinfo* entry, IPAddress& address) {
    if (entry->ai_addr == nullptr) {
        return false;
    }
    // The constructor throws for a foreign family or a short length; answering false lets
    // FindAddress go on to the next entry.
    try {
        address = IPAddress(entry->ai_addr, static_cast<std::uint32_t>(entry->ai_addrlen));
    } catch (const exception::InvalidArgument&) {
        return false;
    }
    // An unspecified family gives none without throwing, so it is sorted out here.
    return address.GetFamily() != IPAddress::None;
}

} // namespace qx::kfe::osdep
