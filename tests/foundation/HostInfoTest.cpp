/*
 * Checks which names and addresses count as this machine's own. The expected answers come from the
 * system itself: SystemAdapterAddresses, GetHostNameAnswer and ComputerName ask Windows directly,
 * and the tests compare the library's answers with them. Many tests build a HostInfo of their own,
 * so its remembered names and its adapter refresh time start fresh; IsLocalHost, IsLocalAddress
 * and Instance are tried without one. The timeout tests first enter a ScratchCurrentFolder, since
 * the adapter cache timeout is read from a tovric.ini in the current directory.
 */
#include "qx/kfe/Timestamp.h"
#include "qx/kfe/osdep/HostInfo.h"
#include "qx/kfe/osdep/HostName.h"
#include "qx/kfe/osdep/IPAddress.h"
#include "qx/kfe/osdep/SocketInit.h"

#include <gtest/gtest.h>
#include <winsock2.h>
#include <ws2tcpip.h>
#include <iphlpapi.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

using AString = qx::kfe::StringBase<char>;
using qx::kfe::Timestamp;
using WString = qx::kfe::StringBase<wchar_t>;
using qx::kfe::osdep::HostInfo;
using qx::kfe::osdep::IPAddress;
using qx::kfe::osdep::IsLocalAddress;
using qx::kfe::osdep::IsLocalHost;

// These tests resolve no name but "localhost", this machine's own names and literal
// addresses, which getaddrinfo answers without asking the network.
namespace {

IPAddress Address(const char* text) {
    return IPAddress(AString(text));
}

WString Wide(const std::string& text) {
    return WString(AString(text.c_str()));
}

// An empty folder of its own as the current directory, optionally holding a "tovric.ini", for
// the object's lifetime. Test cases run as parallel processes, each with its own current
// directory, so the folder name carries the process id.
class ScratchCurrentFolder {
public:
    explicit ScratchCurrentFolder(const char* iniText = nullptr) {
        wchar_t temp[MAX_PATH + 1];
        EXPECT_NE(0u, ::GetTempPathW(MAX_PATH + 1, temp));
        // The counter tells apart the folders made within one process, as the process id alone
        // would repeat; the name must be new, since creating an existing folder fails.
        static int counter = 0;
        folder_ = std::wstring(temp) + L"paxum-hostinfo-" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
                  std::to_wstring(++counter);
        EXPECT_TRUE(::CreateDirectoryW(folder_.c_str(), nullptr));
        if (iniText != nullptr) {
            std::FILE* file = _wfopen((folder_ + L"\\tovric.ini").c_str(), L"wb");
            EXPECT_NE(nullptr, file);
            if (file != nullptr) {
                std::fputs(iniText, file);
                std::fclose(file);
            }
        }
        EXPECT_NE(0u, ::GetCurrentDirectoryW(MAX_PATH + 1, saved_));
        EXPECT_TRUE(::SetCurrentDirectoryW(folder_.c_str()));
    }
    ScratchCurrentFolder(const ScratchCurrentFolder&) = delete;
    ScratchCurrentFolder& operator=(const ScratchCurrentFolder&) = delete;
    // The order matters: Windows does not remove a folder that is the current directory, nor one
    // that still holds a file. Where no ini was written, DeleteFileW merely fails and its result
    // is ignored.
    ~ScratchCurrentFolder() {
        ::SetCurrentDirectoryW(saved_);
        ::DeleteFileW((folder_ + L"\\tovric.ini").c_str());
        EXPECT_TRUE(::RemoveDirectoryW(folder_.c_str()));
    }

private:
    std::wstring folder_;
    wchar_t saved_[MAX_PATH + 1] = {};
};

// What the system lists for this machine's Ethernet and wireless adapters, asked directly.
std::vector<IPAddress> SystemAdapterAddresses() {
    ULONG size = 0;
    const ULONG flags = GAA_FLAG_SKIP_ANYCAST | GAA_FLAG_SKIP_MULTICAST | GAA_FLAG_SKIP_DNS_SERVER;
    // The first call has no buffer and only asks for the size, so ERROR_BUFFER_OVERFLOW is the
    // expected answer.
    EXPECT_EQ(static_cast<ULONG>(ERROR_BUFFER_OVERFLOW),
              ::GetAdaptersAddresses(AF_UNSPEC, flags, nullptr, nullptr, &size));
    std::vector<std::uint8_t> buffer(size);
    // The adapter list is linked by pointers into this buffer, so the buffer must outlive the walk
    // below.
    auto* first = reinterpret_cast<IP_ADAPTER_ADDRESSES*>(buffer.data());
    EXPECT_EQ(static_cast<ULONG>(ERROR_SUCCESS),
              ::GetAdaptersAddresses(AF_UNSPEC, flags, nullptr, first, &size));
    std::vector<IPAddress> addresses;
    for (auto* adapter = first; adapter != nullptr; adapter = adapter->Next) {
        // An adapter needs a six-byte hardware address and one of the two interface types. The
        // loopback interface fails this, so its addresses do not appear in the result.
        if (adapter->PhysicalAddressLength != 6 || (adapter->IfType != 6 && adapter->IfType != 71)) {
            continue;
        }
        for (auto* unicast = adapter->FirstUnicastAddress; unicast != nullptr; unicast = unicast->Next) {
            const IPAddress address(unicast->Address.lpSockaddr,
                                    static_cast<std::uint32_t>(unicast->Address.iSockaddrLength));
            // The unspecified and broadcast addresses are left out because
            // AdapterAddressesAreLocalOthersAreNot expects every address returned here to be
            // local, and those two not to be.
            if (!address.IsAny() && address.Compare(Address("255.255.255.255")) != 0) {
                addresses.push_back(address);
            }
        }
    }
    return addresses;
}

std::string GetHostNameAnswer() {
    // Winsock has to be started before gethostname, so the object is held until the name is read.
    const qx::kfe::osdep::SocketInit sockets;
    char name[256] = {};
    EXPECT_EQ(0, ::gethostname(name, sizeof name));
    return name;
}

std::string ComputerName() {
    char name[MAX_COMPUTERNAME_LENGTH + 1] = {};
    DWORD size = sizeof name;
    EXPECT_TRUE(::GetComputerNameA(name, &size));
    return name;
}

// Lets the clock move on, so that a refresh now would carry a later time than `after`.
void WaitUntilLater(const Timestamp& after) {
    while (Timestamp::Now() <= after) {
        ::Sleep(0);
    }
}

TEST(HostInfoTest, IsLocalHostOfLoopbackTextsAndBounds) {
    // A scope id of leading zeros pads "::1" to any length that the bound allows.
    const std::wstring loopback512 = L"::1%" + std::wstring(507, L'0') + L"1";
    // 4 units of "::1%", 507 zeros and the final "1" make 512. The row with one more "0" has 513
    // and must be refused.
    ASSERT_EQ(512u, loopback512.size());
    struct Row {
        std::wstring text;
        bool local;
    };
    const Row rows[] = {
        {L"localhost", true},
        {L"LOCALHOST", true},
        {L"LocalHost", true},
        {L"127.0.0.1", true},
        {L"127.200.3.4", true},
        {L"::1", true},
        {L"0:0:0:0:0:0:0:1", true},
        {loopback512, true},
        {loopback512 + L"0", false}, // 513 characters
        {L"", false},
        // A name is never cut at a NUL: the part before it is not what was asked.
        {std::wstring(L"localhost\0.example", 18), false},
        {std::wstring(L"127.0.0.1\0", 10), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::PrintToString(row.text));
        EXPECT_EQ(row.local,
                  IsLocalHost(WString(row.text.data(), static_cast<std::uint32_t>(row.text.size()))));
    }
}

TEST(HostInfoTest, ThisMachinesOwnNamesAreLocal) {
    const std::string hostName = GetHostNameAnswer();
    const std::string computerName = ComputerName();
    EXPECT_TRUE(IsLocalHost(qx::kfe::osdep::GetHostName(false)));
    EXPECT_TRUE(IsLocalHost(Wide(hostName)));
    EXPECT_TRUE(IsLocalHost(Wide(computerName)));

    // They are known from construction on, so asking needs no resolution.
    const HostInfo info(true);
    EXPECT_TRUE(info.IsKnownLocalName(L"localhost"));
    EXPECT_TRUE(info.IsKnownLocalName(Wide(hostName)));
    EXPECT_TRUE(info.IsKnownLocalName(Wide(computerName)));
    EXPECT_EQ(0u, info.NonLocalNameCount());
}

TEST(HostInfoTest, WithoutNetworkNoNameIsLocal) {
    HostInfo info(false);
    EXPECT_FALSE(info.IsLocalName(L"localhost"));
    EXPECT_FALSE(info.IsLocalName(Wide(GetHostNameAnswer())));
    EXPECT_FALSE(info.IsLocalName(L"127.0.0.1"));
    // The count is 3 because the three names differ; a machine whose host name is "localhost"
    // would give 2, as names that differ only in case count once.
    EXPECT_EQ(3u, info.NonLocalNameCount());
    // Names compare without regard to case, so the same name is not remembered twice.
    EXPECT_FALSE(info.IsLocalName(L"LOCALHOST"));
    EXPECT_EQ(3u, info.NonLocalNameCount());
    // Loopback addresses need no adapters; no others are known.
    EXPECT_TRUE(info.HasAddress(Address("127.0.0.1")));
    for (const IPAddress& address : SystemAdapterAddresses()) {
        EXPECT_FALSE(info.HasAddress(address));
    }
    // Timestamp::Minimum stands for no refresh so far, so even the failed address lookups above
    // made no adapter query.
    EXPECT_EQ(Timestamp::Minimum, info.GetLastAdapterRefresh());
}

TEST(HostInfoTest, NamesThatResolveToLocalAddressesBecomeLocal) {
    HostInfo info(true);
    EXPECT_TRUE(info.IsLocalName(L"127.0.0.2"));
    EXPECT_TRUE(info.IsKnownLocalName(L"127.0.0.2"));
    EXPECT_FALSE(info.IsLocalName(L"203.0.113.9"));
    EXPECT_TRUE(info.IsKnownNonLocalName(L"203.0.113.9"));
    EXPECT_FALSE(info.IsKnownLocalName(L"203.0.113.9"));
    for (const IPAddress& address : SystemAdapterAddresses()) {
        // inet_ntop is called with AF_INET, which reads four bytes, so addresses of the other
        // family are passed over.
        if (address.GetFamily() == IPAddress::IPv4) {
            char text[INET_ADDRSTRLEN] = {};
            ASSERT_NE(nullptr, ::inet_ntop(AF_INET, address.GetBytes(), text, sizeof text));
            SCOPED_TRACE(text);
            EXPECT_TRUE(info.IsLocalName(Wide(text)));
        }
    }
}

TEST(HostInfoTest, RemembersTheLast50NonLocalNames) {
    HostInfo info(true);
    // The numbered names are IPv4 literals from a range reserved for documentation, so no adapter
    // should carry them and they resolve without the network.
    const auto name = [](int i) { return Wide("203.0.113." + std::to_string(i)); };
    for (int i = 1; i <= 50; ++i) {
        EXPECT_FALSE(info.IsLocalName(name(i)));
    }
    EXPECT_EQ(50u, info.NonLocalNameCount());
    EXPECT_TRUE(info.IsKnownNonLocalName(name(1)));

    EXPECT_FALSE(info.IsLocalName(name(51)));
    EXPECT_EQ(50u, info.NonLocalNameCount());
    // Names 2 to 51 are held now. The check of name(1) above did not save it: IsKnownNonLocalName
    // does not move a name to the back, so the oldest answer goes first.
    EXPECT_FALSE(info.IsKnownNonLocalName(name(1)));
    EXPECT_TRUE(info.IsKnownNonLocalName(name(2)));
    EXPECT_TRUE(info.IsKnownNonLocalName(name(51)));

    // The forgotten name is resolved again and goes to the back; the next oldest goes.
    EXPECT_FALSE(info.IsLocalName(name(1)));
    EXPECT_TRUE(info.IsKnownNonLocalName(name(1)));
    EXPECT_FALSE(info.IsKnownNonLocalName(name(2)));
    EXPECT_EQ(50u, info.NonLocalNameCount());
}

TEST(HostInfoTest, AdapterAddressesAreLocalOthersAreNot) {
    const std::vector<IPAddress> adapters = SystemAdapterAddresses();
    for (const IPAddress& address : adapters) {
        EXPECT_TRUE(IsLocalAddress(address));
    }
    const char* const others[] = {"0.0.0.0", "255.255.255.255", "::", "203.0.113.77", "2001:db8::77"};
    for (const char* text : others) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(IsLocalAddress(Address(text)));
        EXPECT_FALSE(IsLocalHost(Wide(text)));
    }
    EXPECT_FALSE(IsLocalAddress(IPAddress()));
}

TEST(HostInfoTest, LoopbackNeedsNoAdapterQuery) {
    HostInfo info(true);
    EXPECT_TRUE(info.HasAddress(Address("127.9.9.9")));
    EXPECT_TRUE(info.HasAddress(Address("::1")));
    EXPECT_EQ(Timestamp::Minimum, info.GetLastAdapterRefresh());
    // The first address that is not loopback makes the HostInfo ask for the adapters, which sets
    // the refresh time.
    EXPECT_FALSE(info.HasAddress(Address("203.0.113.77")));
    EXPECT_NE(Timestamp::Minimum, info.GetLastAdapterRefresh());
}

TEST(HostInfoTest, AdapterCacheTimeoutComesFromTovricIni) {
    struct Row {
        const char* ini;
        std::int64_t seconds;
    };
    // With no file, with the key in another section or with a negative number the default of 10
    // seconds holds. 4294967295, the largest unsigned 32-bit value, is taken as it is.
    const Row rows[] = {
        {nullptr, 10},
        {"[Shared]\r\nLocalAdapterCacheTimeoutSeconds=0\r\n", 0},
        {"[Shared]\r\nLocalAdapterCacheTimeoutSeconds = 3\r\n", 3},
        {"[Shared]\r\nLocalAdapterCacheTimeoutSeconds=4294967295\r\n", 4294967295},
        {"[Other]\r\nLocalAdapterCacheTimeoutSeconds=0\r\n", 10},
        {"[Shared]\r\nLocalAdapterCacheTimeoutSeconds=-1\r\n", 10},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.ini != nullptr ? row.ini : "no file");
        // The folder is declared before the HostInfo, so the ini file is in place when the object
        // is built and is removed after the object is gone.
        const ScratchCurrentFolder folder(row.ini);
        const HostInfo info(false);
        EXPECT_EQ(Timestamp::FromParts(row.seconds, 0), info.GetAdapterCacheTimeout());
    }
}

TEST(HostInfoTest, TimeoutZeroQueriesTheAdaptersWheneverTimeHasPassed) {
    const ScratchCurrentFolder folder("[Shared]\nLocalAdapterCacheTimeoutSeconds=0\n");
    HostInfo info(true);
    EXPECT_FALSE(info.HasAddress(Address("203.0.113.77")));
    const Timestamp first = info.GetLastAdapterRefresh();
    ASSERT_NE(Timestamp::Minimum, first);

    // Without the wait both queries could fall on the same clock value, and the strict comparison
    // would fail though a refresh took place.
    WaitUntilLater(first);
    EXPECT_FALSE(info.HasAddress(Address("203.0.113.77")));
    const Timestamp second = info.GetLastAdapterRefresh();
    EXPECT_LT(first, second);

    WaitUntilLater(second);
    EXPECT_FALSE(info.IsLocalName(L"203.0.113.78"));
    EXPECT_LT(second, info.GetLastAdapterRefresh());
}

TEST(HostInfoTest, DefaultTimeoutKeepsTheAdapterList) {
    const ScratchCurrentFolder folder;
    HostInfo info(true);
    EXPECT_FALSE(info.HasAddress(Address("203.0.113.77")));
    const Timestamp first = info.GetLastAdapterRefresh();
    ASSERT_NE(Timestamp::Minimum, first);

    // Once the clock has moved, a second query would show as a later time. The test relies on
    // finishing within the default 10 seconds.
    WaitUntilLater(first);
    EXPECT_FALSE(info.HasAddress(Address("2001:db8::77")));
    EXPECT_FALSE(info.IsLocalName(L"203.0.113.78"));
    EXPECT_EQ(first, info.GetLastAdapterRefresh());
}

TEST(HostInfoTest, InstanceIsOneObject) {
    HostInfo& first = HostInfo::Instance(true);
    // The argument of a later call does not matter: the same object comes back and still knows
    // "localhost".
    EXPECT_EQ(&first, &HostInfo::Instance(false));
    EXPECT_TRUE(first.IsKnownLocalName(L"localhost"));
}

} // namespace
