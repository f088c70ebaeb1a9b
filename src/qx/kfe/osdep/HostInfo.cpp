/*
 * Decides whether a host name or address belongs to this machine. IsLocalHost sorts the text into
 * the name localhost, a numeric address or another name; the last two go on to the process-wide
 * HostInfo, except for loopback addresses. HostInfo keeps known local names, a bounded list of
 * names found not to be local, and the adapter addresses, which RefreshAdapters rebuilds once they
 * are older than the timeout. One recursive lock guards this state, so methods that take it may
 * call each other.
 */
#include "qx/kfe/osdep/HostInfo.h"

#include <winsock2.h>
#include <ws2tcpip.h>
#include <iphlpapi.h>

#include "qx/kfe/ConfigFile.h"
#include "qx/kfe/osdep/CriticalSection.h"
#include "qx/kfe/osdep/HostLookup.h"
#include "qx/kfe/osdep/HostName.h"
#include "qx/kfe/osdep/NotResolvedException.h"
#include "qx/kfe/osdep/SocketInit.h"

#include <cstring>
#include <initializer_list>
#include <new>

namespace qx::kfe::osdep {

namespace {

constexpr std::uint32_t kMaxHostTextLength = 512;
constexpr std::uint32_t kDefaultAdapterCacheTimeoutSeconds = 10;
constexpr ULONG kAdapterQueryFlags =
    GAA_FLAG_SKIP_ANYCAST | GAA_FLAG_SKIP_MULTICAST | GAA_FLAG_SKIP_DNS_SERVER | GAA_FLAG_SKIP_FRIENDLY_NAME;
// 2 + 4 + 8 + 0x20. Unicast addresses are not skipped, since RefreshAdapters reads them.
static_assert(kAdapterQueryFlags == 0x2E);
// A reported size that would not hold one adapter record is not taken: the old block stays.
constexpr ULONG kSmallestAdapterBuffer = sizeof(IP_ADAPTER_ADDRESSES);
static_assert(kSmallestAdapterBuffer == 376);

// The lock of every HostInfo and the one object of the process, which is deleted inside the
// lock at exit, before the lock itself.
struct Global {
    CriticalSection lock;
    std::unique_ptr<HostInfo> instance;

    // The guard ends with this body, before the members are destroyed, so the lock is left before
    // it is deleted.
    ~Global() {
        CriticalSection::Guard guard(lock);
        instance.reset();
    }
};

Global& TheGlobal() {
    static Global global;
    return global;
}

CriticalSection& GlobalLock() {
    return TheGlobal().lock;
}

Timestamp Seconds(std::uint32_t seconds) noexcept {
    return Timestamp::FromParts(seconds, 0);
}

IPAddress FromBytes(std::initializer_list<std::uint8_t> bytes, IPAddress::Family family) {
    IPAddress address;
    address.SetBytes(bytes.begin(), static_cast<std::uint32_t>(bytes.size()), family);
    return address;
}

// Adapters never contribute an unspecified or broadcast address.
bool IsAdapterAddress(const IPAddress& address) noexcept {
    static const std::uint8_t broadcast[4] = {255, 255, 255, 255};
    switch (address.GetFamily()) {
    case IPAddress::IPv4:
        return !address.IsAny() && std::memcmp(address.GetBytes(), broadcast, 4) != 0;
    case IPAddress::IPv6:
        return !address.IsAny();
    default:
        return false;
    }
}

} // namespace

bool IsLocalHost(const StringBase<wchar_t>& text) {
    if (text.IsEmpty() || text.Length() > kMaxHostTextLength) {
        return false;
    }
    // The whole text: the C-string comparison would stop at an embedded NUL.
    if (text == StringBase<wchar_t>(L"localhost")) {
        return true;
    }
    IPAddress address;
    // A numeric address is compared as an address, without a name lookup.
    if (address.Parse(text)) {
        return IsLocalAddress(address);
    }
    return HostInfo::Instance(true).IsLocalName(text);
}

bool IsLocalAddress(const IPAddress& address) {
    if (address.GetFamily() == IPAddress::None) {
        return false;
    }
    // Loopback is answered here without creating the HostInfo, whose constructor does a host
    // lookup.
    if (address.IsLoopback()) {
        return true;
    }
    return HostInfo::Instance(true).HasAddress(address);
}

HostInfo& HostInfo::Instance(bool network) {
    Global& global = TheGlobal();
    CriticalSection::Guard guard(global.lock);
    // Only the network flag of the call that creates the object counts. If the constructor throws,
    // instance stays empty and the next call tries again.
    if (!global.instance) {
        global.instance = std::make_unique<HostInfo>(network);
    }
    return *global.instance;
}

HostInfo::HostInfo(bool network)
    : localAddresses_(std::make_unique<Vector<IPAddress>>()), network_(network),
      lastAdapterRefresh_(Timestamp::Minimum),
      adapterCacheTimeout_(Seconds(kDefaultAdapterCacheTimeoutSeconds)), adapterBufferSize_(0) {
    // Instance already holds this lock when it gets here; entering again works because the lock is
    // recursive.
    CriticalSection::Guard guard(GlobalLock());
    const ConfigFile config("tovric.ini", "Shared");
    std::uint32_t seconds = 0;
    if (config.GetUInt("Shared", "LocalAdapterCacheTimeoutSeconds", seconds)) {
        adapterCacheTimeout_ = Seconds(seconds);
    }
    // Without the network no names or addresses are gathered, so HasAddress then accepts loopback
    // alone.
    if (!network_) {
        return;
    }
    socketInit_ = std::make_unique<SocketInit>();

    try {
        const HostLookup lookup(GetHostName(false), HostLookup::CanonicalName);
        // The predicate collects rather than searches: it answers false even for an address it has
        // just added.
        lookup.FindAddress([this](const IPAddress& address) {
            if (!address.IsAny() && !address.IsLoopback() && !HasLocalAddress(address)) {
                localAddresses_->PushBack(address);
            }
            return false;
        });
        lookup.ForEachCanonicalName([this](const StringBase<wchar_t>& name) { AddLocalName(name); });
    } catch (const NotResolvedException&) {
        // The names below still make this machine known.
    }

    AddLocalName(L"localhost");
    StringBase<wchar_t> machineName;
    if (ReadMachineNameSetting(machineName)) {
        AddLocalName(machineName);
    }
    char hostName[256] = {};
    if (::gethostname(hostName, sizeof hostName) == 0) {
        AddLocalName(StringBase<wchar_t>(hostName));
    }
    // Room for the 15 characters of a NetBIOS computer name and its NUL.
    char computerName[16] = {};
    DWORD size = sizeof computerName;
    if (::GetComputerNameA(computerName, &size)) {
        AddLocalName(StringBase<wchar_t>(computerName));
    }

    localAddresses_->Reserve(5);
    // This settles the buffer size early. The address list is built by the RefreshAdapters call in
    // HasAddress, so lastAdapterRefresh_ stays at Minimum until then. A false answer is ignored,
    // as that call loads again.
    LoadAdapters();
}

// Out of line: SocketInit is complete only here.
HostInfo::~HostInfo() = default;

bool HostInfo::IsLocalName(const StringBase<wchar_t>& name) {
    CriticalSection::Guard guard(GlobalLock());
    if (IsKnownLocalName(name)) {
        return true;
    }
    if (IsKnownNonLocalName(name)) {
        return false;
    }
    // The lock stays held through the lookup, and HasAddress enters it again for an address it is
    // given.
    if (network_) {
        bool local = false;
        try {
            const HostLookup lookup(name, 0);
            local = lookup.FindAddress([this](const IPAddress& address) { return HasAddress(address); });
        } catch (const NotResolvedException&) {
            // Not local, and remembered as such below.
        }
        if (local) {
            localNames_.PushBack(name);
            return true;
        }
    }
    // Without the network a name lands here with no lookup. Dropping the oldest entry after adding
    // keeps the list within its limit on return; a dropped name is worked out afresh when next
    // asked for.
    nonLocalNames_.push_back(name);
    if (nonLocalNames_.size() > kNonLocalNameLimit) {
        nonLocalNames_.pop_front();
    }
    return false;
}

bool HostInfo::HasAddress(const IPAddress& address) {
    if (address.IsLoopback()) {
        return true;
    }
    CriticalSection::Guard guard(GlobalLock());
    RefreshAdapters();
    return HasLocalAddress(address);
}

bool HostInfo::IsKnownLocalName(const StringBase<wchar_t>& name) const {
    CriticalSection::Guard guard(GlobalLock());
    for (const auto& known : localNames_) {
        if (known == name) {
            return true;
        }
    }
    return false;
}

bool HostInfo::IsKnownNonLocalName(const StringBase<wchar_t>& name) const {
    CriticalSection::Guard guard(GlobalLock());
    for (const auto& known : nonLocalNames_) {
        if (known == name) {
            return true;
        }
    }
    return false;
}

std::uint32_t HostInfo::NonLocalNameCount() const {
    CriticalSection::Guard guard(GlobalLock());
    return static_cast<std::uint32_t>(nonLocalNames_.size());
}

Timestamp HostInfo::GetAdapterCacheTimeout() const {
    CriticalSection::Guard guard(GlobalLock());
    return adapterCacheTimeout_;
}

Timestamp HostInfo::GetLastAdapterRefresh() const {
    CriticalSection::Guard guard(GlobalLock());
    return lastAdapterRefresh_;
}

void HostInfo::AddLocalName(const StringBase<wchar_t>& name) {
    if (!IsKnownLocalName(name)) {
        localNames_.PushBack(name);
    }
}

// Takes no lock itself: the constructor and HasAddress call it with the lock held.
bool HostInfo::HasLocalAddress(const IPAddress& address) const noexcept {
    for (const auto& known : *localAddresses_) {
        if (known.Compare(address) == 0) {
            return true;
        }
    }
    return false;
}

void HostInfo::RefreshAdapters() {
    if (!network_) {
        return;
    }
    const Timestamp now = Timestamp::Now();
    Timestamp age = now - lastAdapterRefresh_;
    // A clock that was set back gives a negative age, and its size is what counts. With a timeout
    // of 10 seconds, an age of -4 becomes 4 and keeps the list, while -30 becomes 30 and reloads
    // it.
    if (age.IsNegative()) {
        age = age.Negate();
    }
    // Minimum is its own negation: an age that stays negative is older than any timeout.
    if (!age.IsNegative() && age <= adapterCacheTimeout_) {
        return;
    }
    // After a failed load the old list and time stay, so the next call tries again.
    if (!LoadAdapters()) {
        return;
    }

    // The new list is built aside and swapped in at the end, so a throw while adding leaves the
    // current one whole.
    auto addresses = std::make_unique<Vector<IPAddress>>();
    for (auto adapter = static_cast<const IP_ADAPTER_ADDRESSES*>(adapterBuffer_.Get()); adapter != nullptr;
         adapter = adapter->Next) {
        // Only Ethernet and Wi-Fi adapters with a six-byte hardware address count; other kinds,
        // such as tunnels, are passed over.
        if (adapter->PhysicalAddressLength != 6 ||
            (adapter->IfType != IF_TYPE_ETHERNET_CSMACD && adapter->IfType != IF_TYPE_IEEE80211)) {
            continue;
        }
        for (auto unicast = adapter->FirstUnicastAddress; unicast != nullptr; unicast = unicast->Next) {
            IPAddress address;
            try {
                address = IPAddress(unicast->Address.lpSockaddr,
                                    static_cast<std::uint32_t>(unicast->Address.iSockaddrLength));
            } catch (const exception::InvalidArgument&) {
                continue; // another family, or a cut-off socket address
            }
            if (IsAdapterAddress(address)) {
                addresses->PushBack(address);
            }
        }
    }
    addresses->PushBack(FromBytes({127, 0, 0, 1}, IPAddress::IPv4));
    addresses->PushBack(FromBytes({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, IPAddress::IPv6));
    localAddresses_ = std::move(addresses);
    // The time was read before the load, so however long the load took counts towards the age.
    lastAdapterRefresh_ = now;
}

bool HostInfo::LoadAdapters() {
    // The call overwrites size, so it gets a copy. On the first load the buffer is null and the
    // size 0: the call overflows and reports the bytes it needs, say 9000, a block of 9000 is
    // allocated, and the second call fills it. Later loads start with that block.
    ULONG size = adapterBufferSize_;
    auto* buffer = static_cast<IP_ADAPTER_ADDRESSES*>(adapterBuffer_.Get());
    const ULONG result = ::GetAdaptersAddresses(AF_UNSPEC, kAdapterQueryFlags, nullptr, buffer, &size);
    if (result == ERROR_SUCCESS) {
        return true;
    }
    if (result != ERROR_BUFFER_OVERFLOW) {
        return false;
    }
    if (size >= kSmallestAdapterBuffer) {
        AdapterBuffer grown(std::malloc(size));
        // This throws before either member changes, so the block and its recorded size still
        // match.
        if (!grown) {
            throw std::bad_alloc();
        }
        adapterBuffer_ = std::move(grown);
        adapterBufferSize_ = size;
    }
    // The call is told the size of the block it gets, never the larger size it asked for: a
    // block that was not replaced keeps its own size, and the call then overflows again.
    size = adapterBufferSize_;
    buffer = static_cast<IP_ADAPTER_ADDRESSES*>(adapterBuffer_.Get());
    // There is no third try: if the adapter data outgrew the new block in between, the answer is
    // false and RefreshAdapters keeps its old list.
    return ::GetAdaptersAddresses(AF_UNSPEC, kAdapterQueryFlags, nullptr, buffer, &size) == ERROR_SUCCESS;
}

} // namespace qx::kfe::osdep
