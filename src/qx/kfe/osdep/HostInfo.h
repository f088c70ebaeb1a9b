#pragma once

#include "qx/kfe/Noncopyable.h"
#include "qx/kfe/StringBase.h"
#include "qx/kfe/Timestamp.h"
#include "qx/kfe/UniqueResource.h"
#include "qx/kfe/Vector.h"
#include "qx/kfe/osdep/IPAddress.h"

#include <cstdint>
#include <cstdlib>
#include <deque>
#include <memory>

namespace qx::kfe::osdep {

class SocketInit;

namespace detail {

inline void FreeAdapterBuffer(void* block) noexcept {
    std::free(block);
}

} // namespace detail

// True when the text denotes this machine: "localhost" in any case, an address that
// IsLocalAddress accepts, or a name that the process-wide HostInfo finds local. An empty text
// and one of more than 512 characters are not local. A name that cannot be resolved is not
// local; resolution failures are never reported.
bool IsLocalHost(const StringBase<wchar_t>& text);

// True for a loopback address and for an address of one of this machine's Ethernet or wireless
// adapters; false for none.
bool IsLocalAddress(const IPAddress& address);

// What this machine is called and which addresses it has, cached for the process. Every
// operation takes one process-wide recursive lock.
//
// Names found local, and up to 50 names found not local (the oldest forgotten first), are
// answered from memory for the rest of the object's life. The adapter addresses are queried
// again only when they are older than the timeout: "LocalAdapterCacheTimeoutSeconds" of section
// "Shared" in "tovric.ini" of the current directory, 10 seconds without it.
class HostInfo : private Noncopyable {
public:
    static constexpr std::uint32_t kNonLocalNameLimit = 50;

    // The one object of the process, made on the first call with that call's network flag.
    static HostInfo& Instance(bool network);

    // With network, starts Windows Sockets for the object's lifetime and learns this machine's
    // names (its resolved canonical names, "localhost", the registry's machine name, gethostname
    // and the computer name) and resolved addresses. Without, it knows no names, never resolves
    // one and never queries the adapters. Throws std::bad_alloc.
    explicit HostInfo(bool network);
    virtual ~HostInfo();

    // A known local name, else not a name known not to be local, and then (with network) a
    // name that resolves to an address that HasAddress accepts. The name is remembered on the
    // list its answer belongs to. Names compare without regard to case.
    bool IsLocalName(const StringBase<wchar_t>& name);
    // A loopback address, or one of the adapter addresses, refreshed first when they are older
    // than the timeout.
    bool HasAddress(const IPAddress& address);

    // Observers, each under the lock.
    bool IsKnownLocalName(const StringBase<wchar_t>& name) const;
    bool IsKnownNonLocalName(const StringBase<wchar_t>& name) const;
    std::uint32_t NonLocalNameCount() const;
    Timestamp GetAdapterCacheTimeout() const;
    // Timestamp::Minimum until the first adapter query that succeeds.
    Timestamp GetLastAdapterRefresh() const;

private:
    using AdapterBuffer = UniqueResource<void*, &detail::FreeAdapterBuffer>;

    void AddLocalName(const StringBase<wchar_t>& name);
    bool HasLocalAddress(const IPAddress& address) const noexcept;
    void RefreshAdapters();
    bool LoadAdapters();

    std::unique_ptr<Vector<IPAddress>> localAddresses_;
    Vector<StringBase<wchar_t>> localNames_;
    std::deque<StringBase<wchar_t>> nonLocalNames_;
    bool network_;
    std::unique_ptr<SocketInit> socketInit_;
    Timestamp lastAdapterRefresh_;
    Timestamp adapterCacheTimeout_;
    // GetAdaptersAddresses fills the block in place; it only grows.
    std::uint32_t adapterBufferSize_;
    AdapterBuffer adapterBuffer_;
};

} // namespace qx::kfe::osdep
