/*
 * Turns text into 8-, 16- and 32-bit integers and back, one digit at a time. The parsing wrappers
 * fix the mode, strict for char text and lenient for wide text, and share StringToInteger, which
 * gathers the magnitude in 64 bits and reports the sign separately; Negated then applies the sign
 * in radix 10. Formatting goes through IntegerToString, which fills a stack buffer from its end.
 * Both directions check the radix before they touch a digit.
 */
#include "qx/kfe/NumberConversion.h"

#include "qx/kfe/DefaultLocale.h"
#include "qx/kfe/Exception.h"
#include "qx/kfe/Throw.h"

#include <iterator>
#include <limits>
#include <locale>

namespace qx::kfe {

namespace {

// Indexed by digit value, so the order matters: entry 35 is 'Z', the highest digit of radix 36.
constexpr char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// Has to run before any digit work: in IntegerToString a radix of 0 would divide by zero, and a
// radix of 1 would never bring the rest down to 0.
void CheckRadix(std::uint32_t radix) {
    if (radix < 2 || radix > 36) {
        QX_THROW(exception::UnableToConvert());
    }
}

// The value of a unit as a digit of any radix up to 36, or -1.
template <typename Unit>
int DigitValue(const std::ctype<Unit>& ctype, Unit unit) {
    if (!ctype.is(std::ctype_base::alnum, unit)) {
        return -1;
    }
    if (ctype.is(std::ctype_base::digit, unit)) {
        return static_cast<int>(unit) - '0';
    }
    // 'A' - 10 is 55, so 'f' is raised to 'F' (70) and gives 15. The radix is not known here; the
    // caller refuses a digit that is too large for it.
    return static_cast<int>(ctype.toupper(unit)) - ('A' - 10);
}

template <typename Result>
Result Negated(Result value, bool negative, std::uint32_t radix) {
    // The subtraction wraps modulo 2 to the 32 and the cast keeps the low bits: "-1" read as an
    // 8-bit value becomes 255.
    return negative && radix == 10 ? static_cast<Result>(0u - value) : value;
}

template <typename Result, typename Unit, typename R1, typename R2>
Result ParseSigned(const StringBase<Unit, R1, R2>& text, std::uint32_t radix, bool strict) {
    bool negative = false;
    const Result value = StringToInteger<Unit, Result>(text.c_str(), text.Length(), radix, negative, strict);
    return Negated(value, negative, radix);
}

} // namespace

template <typename Unit, typename Result>
Result StringToInteger(const Unit* text, std::uint32_t length, std::uint32_t radix, bool& negative,
                       bool strict) {
    CheckRadix(radix);
    const auto& ctype = std::use_facet<std::ctype<Unit>>(GetDefaultLocale());
    const Unit* at = text;
    const Unit* const end = text + length;
    negative = false;
    if (!strict) {
        while (at != end && ctype.is(std::ctype_base::space, *at)) {
            ++at;
        }
    }
    // One sign at most is taken; a second one is met by the digit loop as a unit that is no digit.
    if (at != end && (*at == Unit('-') || *at == Unit('+'))) {
        negative = *at == Unit('-');
        ++at;
    }
    // With only "0x" left the prefix is not skipped: the 0 counts as a digit and the x ends the
    // number, so lenient mode answers 0 and strict mode throws.
    if (radix == 16 && end - at >= 3 && at[0] == Unit('0') && ctype.toupper(at[1]) == Unit('X')) {
        at += 2;
    }
    std::uint64_t value = 0;
    bool anyDigit = false;
    for (; at != end; ++at) {
        const int digit = DigitValue(ctype, *at);
        if (digit < 0 || static_cast<std::uint32_t>(digit) >= radix) {
            if (strict) {
                QX_THROW(exception::UnableToConvert());
            }
            break;
        }
        value = value * radix + static_cast<std::uint32_t>(digit);
        // Testing after every digit keeps the 64-bit value from wrapping, since a value that
        // passed is below 2 to the 32 before the next multiplication by at most 36.
        if (value > std::numeric_limits<Result>::max()) {
            QX_THROW(exception::UnableToConvert());
        }
        anyDigit = true;
    }
    if (!anyDigit && strict) {
        QX_THROW(exception::UnableToConvert());
    }
    return static_cast<Result>(value);
}

// The template's body is in this source file, so callers elsewhere can link only to the
// combinations instantiated here.
template std::uint8_t StringToInteger<char, std::uint8_t>(const char*, std::uint32_t, std::uint32_t, bool&,
                                                          bool);
template std::uint16_t StringToInteger<char, std::uint16_t>(const char*, std::uint32_t, std::uint32_t, bool&,
                                                            bool);
template std::uint32_t StringToInteger<char, std::uint32_t>(const char*, std::uint32_t, std::uint32_t, bool&,
                                                            bool);
template std::uint8_t StringToInteger<wchar_t, std::uint8_t>(const wchar_t*, std::uint32_t, std::uint32_t,
                                                             bool&, bool);
template std::uint16_t StringToInteger<wchar_t, std::uint16_t>(const wchar_t*, std::uint32_t, std::uint32_t,
                                                               bool&, bool);
template std::uint32_t StringToInteger<wchar_t, std::uint32_t>(const wchar_t*, std::uint32_t, std::uint32_t,
                                                               bool&, bool);

std::uint8_t AStringToUInt8(const StringBase<char>& text, std::uint32_t radix) {
    return ParseSigned<std::uint8_t>(text, radix, true);
}

std::uint16_t AStringToUInt16(const StringBase<char>& text, std::uint32_t radix) {
    return ParseSigned<std::uint16_t>(text, radix, true);
}

std::uint32_t AStringToUInt32(const StringBase<char>& text, std::uint32_t radix) {
    return ParseSigned<std::uint32_t>(text, radix, true);
}

std::uint8_t WStringToUInt8(const StringBase<wchar_t>& text, std::uint32_t radix) {
    return ParseSigned<std::uint8_t>(text, radix, false);
}

std::uint16_t WStringToUInt16(const StringBase<wchar_t>& text, std::uint32_t radix) {
    return ParseSigned<std::uint16_t>(text, radix, false);
}

std::uint32_t WStringToUInt32(const StringBase<wchar_t>& text, std::uint32_t radix) {
    return ParseSigned<std::uint32_t>(text, radix, false);
}

std::int32_t StringToInt32(const StringBase<wchar_t>& text, std::uint32_t radix) {
    bool negative = false;
    const std::uint32_t value =
        StringToInteger<wchar_t, std::uint32_t>(text.c_str(), text.Length(), radix, negative, false);
    const std::uint32_t result = Negated(value, negative, radix);
    // The top bit must agree with the sign: "-2147483648" stays 0x80000000 and passes,
    // "2147483648" has the bit without a minus, and "-2147483649" negates to 0x7FFFFFFF and is
    // refused.
    if (radix == 10 && ((result & 0x80000000u) != 0) != negative) {
        QX_THROW(exception::UnableToConvert());
    }
    return static_cast<std::int32_t>(result);
}

template <typename Unsigned>
StringBase<wchar_t> IntegerToString(Unsigned value, std::uint32_t radix) {
    CheckRadix(radix);
    // Radix 2 needs the most digits: one per bit.
    wchar_t digits[std::numeric_limits<Unsigned>::digits];
    // Digits come out lowest first, so they are stored backwards from the end: 254 in radix 16
    // stores 'E', then 'F' before it. The loop body runs once even for 0, which gives "0".
    wchar_t* const last = std::end(digits);
    wchar_t* first = last;
    std::uint32_t rest = value;
    do {
        *--first = static_cast<wchar_t>(kDigits[rest % radix]);
        rest /= radix;
    } while (rest != 0);
    return StringBase<wchar_t>(first, last);
}

template StringBase<wchar_t> IntegerToString<std::uint8_t>(std::uint8_t, std::uint32_t);
template StringBase<wchar_t> IntegerToString<std::uint16_t>(std::uint16_t, std::uint32_t);
template StringBase<wchar_t> IntegerToString<std::uint32_t>(std::uint32_t, std::uint32_t);

StringBase<wchar_t> UInt8ToString(std::uint8_t value, std::uint32_t radix) {
    return IntegerToString(value, radix);
}

StringBase<wchar_t> UInt16ToString(std::uint16_t value, std::uint32_t radix) {
    return IntegerToString(value, radix);
}

StringBase<wchar_t> UInt32ToString(std::uint32_t value, std::uint32_t radix) {
    return IntegerToString(value, radix);
}

StringBase<wchar_t> Int32ToString(std::int32_t value, std::uint32_t radix) {
    const auto bits = static_cast<std::uint32_t>(value);
    if (radix != 10 || value >= 0) {
        return IntegerToString(bits, radix);
    }
    // Negating the unsigned bits avoids signed overflow for the lowest value: 0x80000000 negates
    // to itself and prints as 2147483648.
    return StringBase<wchar_t>(1, L'-') + IntegerToString(0u - bits, radix);
}

} // namespace qx::kfe
