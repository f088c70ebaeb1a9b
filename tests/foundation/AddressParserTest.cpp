/*
 * Checks how IPAddress is built from text, from socket addresses and from raw bytes, and how
 * Tokenizer splits text into fields. The accepting and refusing tests run over tables of texts,
 * each tried in narrow and wide characters. The smaller tests then rely on Parsed to build their
 * expected values, so a fault in the parser shows up in them as well. Compare leaves the scope
 * out, which is why scopes are checked separately. The mutation test holds the parser against
 * inet_pton instead of a fixed table.
 */
#include "qx/kfe/Exception.h"
#include "qx/kfe/Tokenizer.h"
#include "qx/kfe/osdep/IPAddress.h"
#include "qx/kfe/osdep/SocketInit.h"

#include "support/Mutation.h"

#include <gtest/gtest.h>
#include <winsock2.h>
#include <ws2tcpip.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

using AString = qx::kfe::StringBase<char>;
using WString = qx::kfe::StringBase<wchar_t>;
using qx::kfe::osdep::IPAddress;

namespace {

using Bytes = std::array<std::uint8_t, 16>;

// Copies 16 bytes whatever the family, so an IPv4 address must also have zeros in the twelve bytes
// after its four. GetBytes has to point at 16 readable bytes even for an address without a family.
Bytes BytesOf(const IPAddress& address) {
    Bytes bytes;
    std::memcpy(bytes.data(), address.GetBytes(), bytes.size());
    return bytes;
}

// A refused text is recorded as a failure but does not stop the test: the caller goes on with the
// address as Parse left it. Use it only for texts that should be accepted, the empty one included.
IPAddress Parsed(const char* text) {
    IPAddress address;
    EXPECT_TRUE(address.Parse(AString(text))) << text;
    return address;
}

struct Accepted {
    const char* text;
    IPAddress::Family family;
    // In network order. Elements a row leaves out are zero, so {127, 0, 0, 1} also demands twelve
    // zero bytes behind the address.
    Bytes bytes;
    // The number after "%", or 0 when the text has none.
    std::uint32_t scope;
};

constexpr auto V4 = IPAddress::IPv4;
constexpr auto V6 = IPAddress::IPv6;

// The "::" is filled up to 16 bytes: "1:2:3:4::5:6:7" gives seven groups, or 14 bytes, so it
// stands for the two zero bytes at index 8 and 9. A dotted tail takes the place of two groups,
// which leaves room for six before it.
const Accepted kAccepted[] = {
    {"", IPAddress::None, {}, 0},
    {"0.0.0.0", V4, {}, 0},
    {"127.0.0.1", V4, {127, 0, 0, 1}, 0},
    {"255.255.255.255", V4, {255, 255, 255, 255}, 0},
    // Up to three digits, leading zeros included, and always decimal.
    {"192.168.010.001", V4, {192, 168, 10, 1}, 0},
    {"::", V6, {}, 0},
    {"::1", V6, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, 0},
    {"1::", V6, {0, 1}, 0},
    {"1:2:3:4:5:6:7:8", V6, {0, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0, 7, 0, 8}, 0},
    {"1:2:3:4::5:6:7", V6, {0, 1, 0, 2, 0, 3, 0, 4, 0, 0, 0, 5, 0, 6, 0, 7}, 0},
    {"FE80::ABCD:ef01", V6, {0xFE, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xAB, 0xCD, 0xEF, 0x01}, 0},
    {"0000:ffff::0", V6, {0, 0, 0xFF, 0xFF}, 0},
    // The zone index, searched from the end, is decimal and may fill 32 bits.
    {"fe80::1%4", V6, {0xFE, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, 4},
    {"fe80::1%4294967295", V6, {0xFE, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, 4294967295u},
    // A dotted IPv4 address as the last field.
    {"::ffff:192.0.2.1", V6, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 192, 0, 2, 1}, 0},
    {"::1.2.3.4", V6, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4}, 0},
    {"1:2:3:4:5:6:1.2.3.4", V6, {0, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 1, 2, 3, 4}, 0},
    {"64:ff9b::10.0.0.1%7", V6, {0, 0x64, 0xFF, 0x9B, 0, 0, 0, 0, 0, 0, 0, 0, 10, 0, 0, 1}, 7},
    // Six groups and a dotted address fill all 16 bytes: the "::" stands for no bytes at all.
    {"1:2:3:4:5:6::1.2.3.4", V6, {0, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 1, 2, 3, 4}, 0},
};

TEST(AddressParserTest, AcceptsIPv4AndIPv6Forms) {
    for (const Accepted& row : kAccepted) {
        SCOPED_TRACE(row.text);
        IPAddress address;
        // Starting from a non-zero IPv4 value shows that Parse replaces everything: with "" or
        // "::" a leftover 9 would be seen in the bytes. The temporary array lives until the call
        // has returned.
        address.SetBytes(Bytes{9, 9, 9, 9}.data(), 4, V4);
        ASSERT_TRUE(address.Parse(AString(row.text)));
        EXPECT_EQ(row.family, address.GetFamily());
        EXPECT_EQ(row.bytes, BytesOf(address));
        EXPECT_EQ(row.scope, address.GetScope());

        // The wide text must give the same address. Compare covers family and bytes only, so the
        // scope needs its own check.
        IPAddress wide;
        ASSERT_TRUE(wide.Parse(WString(AString(row.text))));
        EXPECT_EQ(0, wide.Compare(address));
        EXPECT_EQ(row.scope, wide.GetScope());
    }
}

// Several rows sit just beyond an accepted one. "::1:2:3:4:5:6:7" has seven groups and is refused
// because its "::" is at the start, while "1:2:3:4::5:6:7" has as many and is accepted. 4294967296
// is one more than the largest 32-bit zone index.
const char* const kRefused[] = {
    // IPv4: exactly four fields of 1 to 3 decimal digits, each at most 255.
    "1.2.3",
    "1.2.3.4.5",
    "1.2.3.",
    ".1.2.3",
    "1..2.3",
    "256.0.0.1",
    "1.2.3.999",
    "0001.0.0.1",
    "-1.0.0.1", // the plain conversion would negate this to 255.0.0.1
    "+1.0.0.1",
    "1.2.3.4 ",
    " 1.2.3.4",
    "1.2.3.a",
    "0x1.2.3.4",
    "1.2.3.4:80",
    "1.2.3.4%1",
    // Neither ":" nor "." in it.
    "localhost",
    "abc",
    "%4",
    "1234",
    // IPv6 field counts and double colons.
    "1:2",
    "1:2:3:4:5:6:7",
    "1:2:3:4:5:6:7:8:9",
    "::1:2:3:4:5:6:7",
    "1:2:3:4:5:6:7::",
    ":1:2:3:4:5:6:7",
    "1:2:3:4:5:6:7:",
    "1::2::3",
    "::1::",
    ":::",
    "1:::2",
    // Groups: 1 to 4 hexadecimal digits, no sign and no prefix.
    "12345::1",
    "::g",
    "::-1",
    "::+1",
    "::0x1",
    "::1 ",
    "[::1]",
    // Fields that would need more than 16 bytes, and dotted addresses anywhere but at the end.
    "1:2:3:4:5:6:7:1.2.3.4",
    "1.2.3.4:1.2.3.4:1.2.3.4:1.2.3.4:1.2.3.4",
    "::1.2.3.4:1.2.3.4",
    "1.2.3.4::",
    "::1.2.3.4:1",
    "::1.2.3",
    "::256.1.1.1",
    "::1.2.3.4.5",
    // Zone indexes: decimal digits after the last "%".
    "fe80::1%",
    "fe80::1%eth0",
    "fe80::1%-1",
    "fe80::1%+1",
    "fe80::1%4294967296",
    "::1%1%2",
    "fe80::1% 1",
};

TEST(AddressParserTest, RefusesOtherTextsAndLeavesNone) {
    for (const char* text : kRefused) {
        SCOPED_TRACE(text);
        // Family, bytes and scope are all set beforehand, so the checks below fail if a refusal
        // leaves any of them behind.
        IPAddress address = Parsed("fe80::1%3");
        EXPECT_FALSE(address.Parse(AString(text)));
        EXPECT_EQ(IPAddress::None, address.GetFamily());
        EXPECT_EQ(Bytes{}, BytesOf(address));
        EXPECT_EQ(0u, address.GetScope());
        // The address is already reset here, so for wide text only the answer is checked.
        EXPECT_FALSE(address.Parse(WString(AString(text))));
    }
}

TEST(AddressParserTest, RefusesTextsWithEmbeddedNul) {
    IPAddress address;
    EXPECT_FALSE(address.Parse(AString("127.0.0.1\0", 10)));
    EXPECT_FALSE(address.Parse(AString("::1\0", 4)));
    EXPECT_FALSE(address.Parse(AString("fe80::1%1\0", 10)));
}

TEST(AddressParserTest, ConstructionFromTextThrowsForRefusedText) {
    EXPECT_EQ(0, IPAddress(AString("10.0.0.1")).Compare(Parsed("10.0.0.1")));
    EXPECT_EQ(0, IPAddress(WString(L"::1")).Compare(Parsed("::1")));
    // A constructor has no result to return, so the text that makes Parse answer false is reported
    // by an exception here.
    EXPECT_THROW(IPAddress(AString("1.2.3")), qx::kfe::exception::InvalidArgument);
    EXPECT_THROW(IPAddress(WString(L"fe80::1%")), qx::kfe::exception::InvalidArgument);
}

TEST(AddressParserTest, ConstructionFromSocketAddress) {
    sockaddr_in v4 = {};
    v4.sin_family = AF_INET;
    v4.sin_addr.s_addr = ::inet_addr("192.0.2.7");
    const IPAddress fromV4(reinterpret_cast<const sockaddr*>(&v4), sizeof v4);
    EXPECT_EQ(0, fromV4.Compare(Parsed("192.0.2.7")));
    // One byte less than sockaddr_in is refused, although the family in it is valid.
    EXPECT_THROW(IPAddress(reinterpret_cast<const sockaddr*>(&v4), sizeof v4 - 1),
                 qx::kfe::exception::InvalidArgument);

    sockaddr_in6 v6 = {};
    v6.sin6_family = AF_INET6;
    v6.sin6_addr.s6_addr[0] = 0xFE;
    v6.sin6_addr.s6_addr[1] = 0x80;
    // Bytes 0, 1 and 15 are the only ones set, which spells fe80::9.
    v6.sin6_addr.s6_addr[15] = 9;
    v6.sin6_scope_id = 12;
    const IPAddress fromV6(reinterpret_cast<const sockaddr*>(&v6), sizeof v6);
    EXPECT_EQ(0, fromV6.Compare(Parsed("fe80::9")));
    EXPECT_EQ(12u, fromV6.GetScope());
    // 24 bytes is the socket address without its scope id.
    EXPECT_THROW(IPAddress(reinterpret_cast<const sockaddr*>(&v6), 24), qx::kfe::exception::InvalidArgument);

    // A zeroed sockaddr has the family AF_UNSPEC. That gives an address without a family, whereas
    // a family that is neither IPv4 nor IPv6, such as AF_IPX below, is an error.
    sockaddr unspecified = {};
    EXPECT_EQ(IPAddress::None, IPAddress(&unspecified, sizeof unspecified).GetFamily());
    sockaddr other = {};
    other.sa_family = AF_IPX;
    EXPECT_THROW(IPAddress(&other, sizeof other), qx::kfe::exception::InvalidArgument);
    // The length would do for an IPv4 socket address, so it is the null pointer that is refused.
    EXPECT_THROW(IPAddress(nullptr, 16), qx::kfe::exception::InvalidArgument);
}

TEST(AddressParserTest, SetBytesNeedsTheFamilysLength) {
    const Bytes bytes = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    // Begins with scope 5 to show that SetBytes puts the scope back to 0.
    IPAddress address = Parsed("fe80::1%5");
    address.SetBytes(bytes.data(), 4, V4);
    EXPECT_EQ(0, address.Compare(Parsed("1.2.3.4")));
    EXPECT_EQ(0u, address.GetScope());
    address.SetBytes(bytes.data(), 16, V6);
    // Each pair of bytes forms one group, high byte first: 1 and 2 give 0x0102, written 102.
    EXPECT_EQ(0, address.Compare(Parsed("102:304:506:708:90a:b0c:d0e:f10")));

    // The length must be exactly 4 for IPv4 and 16 for IPv6; a longer buffer is not cut down to
    // fit. None is refused even with length 0, so SetBytes cannot be used to clear an address.
    EXPECT_THROW(address.SetBytes(bytes.data(), 16, V4), qx::kfe::exception::InvalidArgument);
    EXPECT_THROW(address.SetBytes(bytes.data(), 4, V6), qx::kfe::exception::InvalidArgument);
    EXPECT_THROW(address.SetBytes(bytes.data(), 0, IPAddress::None), qx::kfe::exception::InvalidArgument);
    // A refused call keeps the value.
    EXPECT_EQ(0, address.Compare(Parsed("102:304:506:708:90a:b0c:d0e:f10")));
}

TEST(AddressParserTest, GetV4IsInNetworkOrder) {
    EXPECT_EQ(::inet_addr("192.0.2.33"), Parsed("192.0.2.33").GetV4());
    EXPECT_EQ(::inet_addr("255.0.0.1"), Parsed("255.0.0.1").GetV4());
    // Neither an IPv6 address nor one without a family has an IPv4 value, and 0 would be mistaken
    // for 0.0.0.0.
    EXPECT_THROW(Parsed("::1").GetV4(), qx::kfe::exception::InvalidOperation);
    EXPECT_THROW(IPAddress().GetV4(), qx::kfe::exception::InvalidOperation);
}

TEST(AddressParserTest, CompareOrdersByFamilyThenUnsignedBytes) {
    struct Row {
        const char* lower;
        const char* higher;
    };
    const Row rows[] = {
        {"", "0.0.0.0"},
        {"255.255.255.255", "::"},
        {"1.0.0.2", "2.0.0.1"},
        {"9.255.255.255", "10.0.0.0"},
        {"127.255.255.255", "128.0.0.0"}, // bytes are unsigned
        {"::ffff", "1::"},
        {"fe80::1", "fe80::1:0"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.lower << " < " << row.higher);
        // The answers are exactly -1 and 1, not just any negative or positive number.
        EXPECT_EQ(-1, Parsed(row.lower).Compare(Parsed(row.higher)));
        EXPECT_EQ(1, Parsed(row.higher).Compare(Parsed(row.lower)));
    }
    EXPECT_EQ(0, IPAddress().Compare(Parsed("")));
    // Addresses that differ only in their scope compare as equal.
    EXPECT_EQ(0, Parsed("fe80::1%1").Compare(Parsed("fe80::1%2")));
    EXPECT_EQ(0, Parsed("10.0.0.1").Compare(Parsed("010.000.000.001")));
}

TEST(AddressParserTest, LoopbackAndAny) {
    struct Row {
        const char* text;
        bool loopback;
        bool any;
    };
    const Row rows[] = {
        {"127.0.0.1", true, false},
        {"127.255.255.254", true, false},
        {"126.255.255.255", false, false},
        {"128.0.0.1", false, false},
        {"::1", true, false},
        {"0:0:0:0:0:0:0:1", true, false},
        {"::1%3", true, false},
        {"::2", false, false},
        {"::ffff:127.0.0.1", false, false}, // a mapped address is not ::1
        {"0.0.0.0", false, true},
        {"::", false, true},
        {"0.0.0.1", false, false},
        {"", false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        const IPAddress address = Parsed(row.text);
        EXPECT_EQ(row.loopback, address.IsLoopback());
        EXPECT_EQ(row.any, address.IsAny());
    }
}

// Every accepted mutation of well-formed addresses must mean what the system's own parser
// makes of it, wherever that parser accepts the text too.
TEST(AddressParserTest, MutatedTextsAgreeWithTheSystemParser) {
    const qx::kfe::osdep::SocketInit sockets;
    const char* const seeds[] = {"fe80::1:2:3:4%12", "1:2:3:4:5:6:7:8", "::ffff:192.168.0.1", "10.20.30.40",
                                 "1:2:3:4:5:6:1.2.3.4"};
    // Counts the comparisons really made, since most of the loop body can be skipped for a given
    // text.
    std::uint32_t agreed = 0;
    for (const char* seed : seeds) {
        for (const std::string& text : qx::test::MutatedCopies(seed, 400, 0x1107)) {
            SCOPED_TRACE(testing::Message() << "from " << seed << ": " << testing::PrintToString(text));
            IPAddress address;
            // A mutation may contain a NUL, so the text is passed with its length.
            const bool accepted =
                address.Parse(AString(text.data(), static_cast<std::uint32_t>(text.size())));
            if (!accepted) {
                EXPECT_EQ(IPAddress::None, address.GetFamily());
                EXPECT_EQ(Bytes{}, BytesOf(address));
                continue;
            }
            // These cannot be compared: an address without a family has no counterpart in
            // inet_pton, c_str() would end at a NUL, and zone indexes are left out.
            if (address.GetFamily() == IPAddress::None || text.find('\0') != std::string::npos ||
                text.find('%') != std::string::npos) {
                continue;
            }
            Bytes system = {};
            const int family = address.GetFamily() == V4 ? AF_INET : AF_INET6;
            // A text that the system refuses is passed over and does not count as a disagreement.
            // For IPv4 only four bytes are written, so the zeros set above are what the other
            // twelve are compared with.
            if (::inet_pton(family, text.c_str(), system.data()) == 1) {
                EXPECT_EQ(system, BytesOf(address));
                ++agreed;
            }
        }
    }
    // Without a lower limit the test would pass even if no text had reached the comparison.
    EXPECT_GT(agreed, 20u);
}

TEST(TokenizerTest, KeepsEmptyFieldsAndCountsInnerOnes) {
    struct Row {
        const char* text;
        std::vector<std::string> fields;
        // Counts empty fields between two delimiters, not an empty first or last field. "a...b"
        // has three delimiters and so four fields, two of them inner and empty; "::" has three
        // empty fields, of which only the middle one counts.
        std::uint32_t innerEmpty;
    };
    const Row rows[] = {
        {"a.b", {"a", "b"}, 0},  {"a.b.", {"a", "b", ""}, 0},   {"", {""}, 0},
        {".a", {"", "a"}, 0},    {"a..b", {"a", "", "b"}, 1},   {"a...b", {"a", "", "", "b"}, 2},
        {"::", {"", "", ""}, 1}, {"a:b.c", {"a", "b", "c"}, 0},
    };
    // Each character is a delimiter by itself, as "a:b.c" with its three fields shows.
    const AString delimiters(".:");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        const AString text(row.text);
        qx::kfe::Vector<qx::kfe::Tokenizer<AString>::Field> fields;
        EXPECT_EQ(row.innerEmpty, qx::kfe::Tokenizer<AString>(text, delimiters).Split(fields));
        std::vector<std::string> split;
        for (const auto& field : fields) {
            // A field is an offset and a length into the text, not a copy, so the text has to
            // outlive the fields.
            split.emplace_back(text.c_str() + field.offset, field.length);
        }
        EXPECT_EQ(row.fields, split);
    }
}

} // namespace
