#include "qx/kfe/osdep/IPAddress.h"

#include "qx/kfe/NumberConversion.h"
#include "qx/kfe/Throw.h"
#include "qx/kfe/Tokenizer.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <cstring>

namespace qx::kfe::osdep {

namespace {

using Fields = Vector<Tokenizer<StringBase<char>>::Field>;

static_assert(sizeof(sockaddr_in) == 16 && sizeof(sockaddr_in6) == 28);

bool IsDecimalDigit(char unit) noexcept {
    return unit >= '0' && unit <= '9';
}

bool IsHexDigit(char unit) noexcept {
    return IsDecimalDigit(unit) || (unit >= 'a' && unit <= 'f') || (unit >= 'A' && unit <= 'F');
}

// One to maxLength units, each a digit of the kind. The number conversions alone would also take
// a sign (and negate "-1" in radix 10), a "0x" prefix in radix 16 and any count of leading zeros.
bool IsDigitRun(const StringBase<char>& text, std::uint32_t offset, std::uint32_t length,
                std::uint32_t maxLength, bool (*isDigit)(char) noexcept) noexcept {
    if (length == 0 || length > maxLength) {
        return false;
    }
    for (std::uint32_t i = 0; i < length; ++i) {
        if (!isDigit(*text.At(offset + i))) {
            return false;
        }
    }
    return true;
}

// Four dotted decimal fields of 1 to 3 digits and at most 255 into bytes[0..3], written only on
// success.
bool ParseV4(const StringBase<char>& text, std::uint8_t* bytes) {
    const StringBase<char> dot(".");
    Fields fields;
    Tokenizer<StringBase<char>>(text, dot).Split(fields);
    if (fields.Size() != 4) {
        return false;
    }
    std::uint8_t parsed[4];
    try {
        for (std::uint32_t i = 0; i < 4; ++i) {
            const auto& field = fields[i];
            if (!IsDigitRun(text, field.offset, field.length, 3, IsDecimalDigit)) {
                return false;
            }
            parsed[i] = AStringToUInt8(text.Substr(field.offset, field.length), 10);
        }
    } catch (const exception::UnableToConvert&) {
        return false; // above 255
    }
    std::memcpy(bytes, parsed, sizeof parsed);
    return true;
}

// Colon-separated groups of 1 to 4 hexadecimal digits with at most one "::", a dotted IPv4
// address allowed as the last field only, and an optional "%" with a decimal scope id. The
// 16 bytes and the scope are written only on success.
//
// The fields are written from the end; an inner empty field stands for the zero run, the bytes
// that the other fields leave. A text whose fields need more than 16 bytes is refused before
// anything is written, so that no shape of text can write outside the address.
bool ParseV6(const StringBase<char>& input, std::uint8_t* bytes, std::uint32_t& scope) {
    StringBase<char> text(input);
    std::uint32_t parsedScope = 0;
    const auto percent = text.RFind('%');
    try {
        if (percent != StringBase<char>::npos) {
            const StringBase<char> digits = text.Substr(percent + 1);
            if (!IsDigitRun(digits, 0, digits.Length(), digits.Length(), IsDecimalDigit)) {
                return false; // a "%" at the end, or a scope that is not a decimal number
            }
            parsedScope = AStringToUInt32(digits, 10);
            text.Erase(percent);
        }

        const StringBase<char> colon(":");
        Fields fields;
        const auto innerEmpty = Tokenizer<StringBase<char>>(text, colon).Split(fields);
        const std::uint32_t count = fields.Size();
        if (count < 3 || count > 8 || innerEmpty > 1) {
            return false;
        }

        std::uint32_t needed = 0;
        for (std::uint32_t i = 0; i < count; ++i) {
            if (fields[i].length > 4) {
                if (i != count - 1) {
                    return false; // a dotted address anywhere but at the end
                }
                needed += 4;
            } else if (fields[i].length > 0) {
                needed += 2;
            }
        }
        if (needed > 16) {
            return false; // eight fields with a dotted address at the end
        }
        const std::uint32_t zeroRun = 16 - needed;

        std::uint8_t parsed[16] = {};
        std::uint32_t end = 16;
        for (std::uint32_t i = count; i-- > 0;) {
            const auto& field = fields[i];
            if (field.length == 0) {
                if (i != 0 && i != count - 1) {
                    end -= zeroRun; // parsed[] is zero already
                }
            } else if (field.length > 4) {
                if (!ParseV4(text.Substr(field.offset, field.length), parsed + end - 4)) {
                    return false;
                }
                end -= 4;
            } else {
                if (!IsDigitRun(text, field.offset, field.length, 4, IsHexDigit)) {
                    return false;
                }
                const std::uint16_t group = AStringToUInt16(text.Substr(field.offset, field.length), 16);
                end -= 2;
                parsed[end] = static_cast<std::uint8_t>(group >> 8);
                parsed[end + 1] = static_cast<std::uint8_t>(group & 0xFF);
            }
        }
        if (end != 0) {
            return false; // too few groups and no "::" to fill the rest
        }
        std::memcpy(bytes, parsed, sizeof parsed);
    } catch (const exception::UnableToConvert&) {
        return false; // a scope id above 4294967295
    }
    scope = parsedScope;
    return true;
}

} // namespace

IPAddress::IPAddress(const StringBase<char>& text) {
    if (!Parse(text)) {
        QX_THROW(exception::InvalidArgument());
    }
}

IPAddress::IPAddress(const StringBase<wchar_t>& text) {
    if (!Parse(text)) {
        QX_THROW(exception::InvalidArgument());
    }
}

IPAddress::IPAddress(const sockaddr* address, std::uint32_t length) {
    if (address == nullptr || length < sizeof address->sa_family) {
        QX_THROW(exception::InvalidArgument());
    }
    switch (address->sa_family) {
    case AF_INET:
        if (length < sizeof(sockaddr_in)) {
            QX_THROW(exception::InvalidArgument());
        }
        std::memcpy(address_, &reinterpret_cast<const sockaddr_in*>(address)->sin_addr, 4);
        family_ = IPv4;
        break;
    case AF_INET6: {
        if (length < sizeof(sockaddr_in6)) {
            QX_THROW(exception::InvalidArgument());
        }
        const auto* v6 = reinterpret_cast<const sockaddr_in6*>(address);
        std::memcpy(address_, &v6->sin6_addr, 16);
        scope_ = v6->sin6_scope_id;
        family_ = IPv6;
        break;
    }
    case AF_UNSPEC:
        break;
    default:
        QX_THROW(exception::InvalidArgument());
    }
}

bool IPAddress::Parse(const StringBase<char>& text) {
    *this = IPAddress();
    if (text.IsEmpty()) {
        return true;
    }
    if (text.Find(':') != StringBase<char>::npos && ParseV6(text, address_, scope_)) {
        family_ = IPv6;
        return true;
    }
    if (text.Find('.') != StringBase<char>::npos && ParseV4(text, address_)) {
        family_ = IPv4;
        return true;
    }
    return false;
}

bool IPAddress::Parse(const StringBase<wchar_t>& text) {
    return Parse(StringBase<char>(text));
}

void IPAddress::SetBytes(const std::uint8_t* bytes, std::uint32_t count, Family family) {
    if (bytes == nullptr || !((family == IPv4 && count == 4) || (family == IPv6 && count == 16))) {
        QX_THROW(exception::InvalidArgument());
    }
    *this = IPAddress();
    std::memcpy(address_, bytes, count);
    family_ = family;
}

std::uint32_t IPAddress::GetV4() const {
    if (family_ != IPv4) {
        QX_THROW(exception::InvalidOperation());
    }
    std::uint32_t value;
    std::memcpy(&value, address_, sizeof value);
    return value;
}

int IPAddress::Compare(const IPAddress& other) const noexcept {
    if (family_ != other.family_) {
        return family_ < other.family_ ? -1 : 1;
    }
    const std::size_t length = family_ == IPv4 ? 4 : family_ == IPv6 ? 16 : 0;
    const int order = std::memcmp(address_, other.address_, length);
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

bool IPAddress::IsAny() const noexcept {
    static const std::uint8_t zero[16] = {};
    return (family_ == IPv4 && std::memcmp(address_, zero, 4) == 0) ||
           (family_ == IPv6 && std::memcmp(address_, zero, 16) == 0);
}

bool IPAddress::IsLoopback() const noexcept {
    static const std::uint8_t v6Loopback[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    return (family_ == IPv4 && address_[0] == 127) ||
           (family_ == IPv6 && std::memcmp(address_, v6Loopback, 16) == 0);
}

} // namespace qx::kfe::osdep
