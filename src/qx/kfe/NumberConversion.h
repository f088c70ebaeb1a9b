#pragma once

#include "qx/kfe/StringBase.h"

#include <cstdint>

// Integers to and from text in any radix from 2 to 36, with the digits 0-9 and A-Z (either case
// when read). Characters are classified by the process default locale. Every failure throws
// exception::UnableToConvert: a radix outside 2 to 36 (before the text is looked at), a value
// that exceeds the result width, and in strict mode a unit that is not a digit of the radix or
// a text without digits.
namespace qx::kfe {

// Reads an optional sign, in radix 16 an optional "0x" or "0X" before a third unit, and digits;
// lenient mode first skips white space, stops at the first unit that is no digit of the radix
// and answers 0 for a text without digits. A "-" sets negative and is not applied here.
// Instantiated for char and wchar_t text and for 8-, 16- and 32-bit results.
template <typename Unit, typename Result>
Result StringToInteger(const Unit* text, std::uint32_t length, std::uint32_t radix, bool& negative,
                       bool strict);

// Strict. In radix 10 a "-" negates modulo 2 to the result width; other radixes ignore the sign.
std::uint8_t AStringToUInt8(const StringBase<char>& text, std::uint32_t radix = 10);
std::uint16_t AStringToUInt16(const StringBase<char>& text, std::uint32_t radix = 10);
std::uint32_t AStringToUInt32(const StringBase<char>& text, std::uint32_t radix = 10);

// Lenient, signs as the strict forms.
std::uint8_t WStringToUInt8(const StringBase<wchar_t>& text, std::uint32_t radix = 10);
std::uint16_t WStringToUInt16(const StringBase<wchar_t>& text, std::uint32_t radix = 10);
std::uint32_t WStringToUInt32(const StringBase<wchar_t>& text, std::uint32_t radix = 10);

// Lenient. In radix 10 the value must be a signed 32-bit one whose sign matches the text's, so
// "-0" and a lone "-" are refused; other radixes answer the 32 bits read, ignoring the sign.
std::int32_t StringToInt32(const StringBase<wchar_t>& text, std::uint32_t radix = 10);

// The digits of the value: no sign, no prefix, no leading zero ("0" for zero). Instantiated for
// 8-, 16- and 32-bit values.
template <typename Unsigned>
StringBase<wchar_t> IntegerToString(Unsigned value, std::uint32_t radix);

StringBase<wchar_t> UInt8ToString(std::uint8_t value, std::uint32_t radix = 10);
StringBase<wchar_t> UInt16ToString(std::uint16_t value, std::uint32_t radix = 10);
StringBase<wchar_t> UInt32ToString(std::uint32_t value, std::uint32_t radix = 10);
// In radix 10 a negative value is "-" and the digits of its magnitude; other radixes write the
// value's 32 bits as an unsigned number.
StringBase<wchar_t> Int32ToString(std::int32_t value, std::uint32_t radix = 10);

} // namespace qx::kfe
