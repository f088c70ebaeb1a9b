#pragma once

#include "qx/kfe/StringBase.h"

#include <cstdint>

struct sockaddr;

namespace qx::kfe::osdep {

// An IPv4 or IPv6 address, or none, as a plain value. The bytes are in network order; an IPv4
// address uses the first 4 of them and leaves the rest 0. The none address (family None, every
// byte 0) is what the default value, an empty text and a refused text give.
class IPAddress {
public:
    enum Family : std::uint8_t {
        None = 0,
        IPv4 = 1,
        IPv6 = 2,
    };

    IPAddress() noexcept = default;
    // Throws exception::InvalidArgument when Parse refuses the text.
    explicit IPAddress(const StringBase<char>& text);
    explicit IPAddress(const StringBase<wchar_t>& text);
    // AF_INET needs 16 bytes and gives the address, AF_INET6 needs 28 and gives the address and
    // the scope id, family 0 gives none; a shorter length or another family throws
    // exception::InvalidArgument.
    IPAddress(const sockaddr* address, std::uint32_t length);

    // Accepts an empty text (none), an IPv6 text (one holding ":"; a "%" and decimal digits at
    // the end give the scope id) and an IPv4 text of four dotted decimal fields of 1 to 3
    // digits, each at most 255. On refusal the value is none and the answer false. The 16-bit
    // form goes through the ANSI code page first.
    bool Parse(const StringBase<char>& text);
    bool Parse(const StringBase<wchar_t>& text);

    // Family IPv4 with 4 bytes or IPv6 with 16, else exception::InvalidArgument (and the value
    // is kept). The scope id becomes 0.
    void SetBytes(const std::uint8_t* bytes, std::uint32_t count, Family family);

    Family GetFamily() const noexcept { return family_; }
    const std::uint8_t* GetBytes() const noexcept { return address_; }
    std::uint32_t GetScope() const noexcept { return scope_; }
    // The 4 bytes as they lie in memory (network order); exception::InvalidOperation for any
    // other family.
    std::uint32_t GetV4() const;

    // -1, 0 or 1: by family first (none, IPv4, IPv6), then by the 4 or 16 bytes as unsigned
    // bytes from the first. The scope id does not take part.
    int Compare(const IPAddress& other) const noexcept;

    // 0.0.0.0, or :: for IPv6; never none.
    bool IsAny() const noexcept;
    // 127.x.x.x, or ::1.
    bool IsLoopback() const noexcept;

private:
    std::uint8_t address_[16] = {};
    std::uint32_t scope_ = 0;
    Family family_ = None;
};

} // namespace qx::kfe::osdep
