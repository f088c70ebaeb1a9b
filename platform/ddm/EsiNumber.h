// The number forms of device description files: decimal with an optional sign, or "#x", "0x"
// or "0X" followed by hexadecimal digits; blanks around the number are allowed.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace qxecatddm {

// The value, or nothing when the text is not a number or lies outside -2^31 .. 2^32-1.
// A negative value is returned in its 32-bit two's-complement form.
std::optional<uint32_t> ParseEsiNumber(std::string_view text) noexcept;

// Hexadecimal bytes as DefaultData gives them ("0A01" is 0x010A, little-endian); nothing for
// more than four bytes, an odd digit count or a character that is not a hex digit.
std::optional<uint32_t> ParseEsiHexBytes(std::string_view text) noexcept;

// "1", "true" (any case) are true; "0", "false" false; anything else nothing.
std::optional<bool> ParseEsiBoolean(std::string_view text) noexcept;

} // namespace qxecatddm
