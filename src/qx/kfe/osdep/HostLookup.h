#pragma once

#include "qx/kfe/Noncopyable.h"
#include "qx/kfe/StringBase.h"
#include "qx/kfe/osdep/IPAddress.h"
#include "qx/kfe/osdep/SocketLibrary.h"

#include <cstdint>

namespace qx::kfe::osdep {

// The answer of getaddrinfo for one host name, owned until destruction.
class HostLookup : private Noncopyable {
public:
    enum Flags : std::uint32_t {
        IPv4Only = 2,      // AF_INET instead of any family
        CanonicalName = 4, // AI_CANONNAME
    };

    // Resolves the name, given in the ANSI code page, without a service, through the sockets
    // library's getaddrinfo. A name that cannot be resolved, one that holds a NUL, or a library
    // without getaddrinfo throws NotResolvedException. Windows Sockets must be started. The
    // library must outlive the lookup.
    HostLookup(const StringBase<wchar_t>& name, std::uint32_t flags,
               const SocketLibrary& sockets = GetSocketLibrary());
    ~HostLookup();

    // Calls visit with each resolved address in the order of the answer, passing over entries
    // without an address or with one of another family, until visit answers true. Answers
    // whether it did.
    template <typename Visit>
    bool FindAddress(Visit visit) const {
        for (const addrinfo* entry = list_; entry != nullptr; entry = Next(entry)) {
            IPAddress address;
            if (ToAddress(entry, address) && visit(address)) {
                return true;
            }
        }
        return false;
    }

    // Calls visit with the first entry's canonical name (empty when it has none), then with
    // every later entry's that has one.
    template <typename Visit>
    void ForEachCanonicalName(Visit visit) const {
        for (const addrinfo* entry = list_; entry != nullptr; entry = Next(entry)) {
            const char* name = CanonicalNameOf(entry);
            if (entry == list_ || name != nullptr) {
                visit(StringBase<wchar_t>(name));
            }
        }
    }

private:
    static const addrinfo* Next(const addrinfo* entry) noexcept;
    static const char* CanonicalNameOf(const addrinfo* entry) noexcept;
    static bool ToAddress(const addrinfo* entry, IPAddress& address);

    std::uint32_t flags_;
    SocketLibrary::FreeAddrInfoFunction freeAddrInfo_;
    addrinfo* list_;
};

} // namespace qx::kfe::osdep
