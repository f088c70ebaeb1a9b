/*
 * Maps an entry's data type class and bit length to the host's numeric type code. Integer classes
 * share one width lookup with a table each; the other classes are decided directly, and an empty
 * result means there is no code.
 */
#include "provider/IOVariableTypeCode.h"

namespace qx::ecat::configurator::ov {
namespace {

// Codes of an integer class by width: 1 to 8, 9 to 16, 17 to 32 and 33 to 64 bits.
std::optional<ULONG> IntegerCode(std::uint32_t bitLength, const ULONG (&byWidth)[4]) noexcept {
    if (bitLength == 0 || bitLength > 64) {
        return std::nullopt;
    }
    if (bitLength <= 8) {
        return byWidth[0];
    }
    if (bitLength <= 16) {
        return byWidth[1];
    }
    // Odd widths round up to the next size: an unsigned entry of 12 bits takes byWidth[1], which
    // is 7, the 16-bit code.
    return bitLength <= 32 ? byWidth[2] : byWidth[3];
}

} // namespace

std::optional<ULONG> IOVariableTypeCode(logic::DataTypeClass type, std::uint32_t bitLength) noexcept {
    // Ordered from narrowest to widest as IntegerCode indexes them, so the codes run downwards.
    constexpr ULONG kSigned[] = {4, 3, 2, 1};
    constexpr ULONG kUnsigned[] = {8, 7, 6, 5};
    constexpr ULONG kBoolean = 0;
    constexpr ULONG kDouble = 9;
    constexpr ULONG kSingle = 10;
    switch (type) {
    case logic::DataTypeSigned:
        return IntegerCode(bitLength, kSigned);
    case logic::DataTypeUnsigned:
        return IntegerCode(bitLength, kUnsigned);
    case logic::DataTypeFloatingPoint:
        if (bitLength > 64) {
            return std::nullopt;
        }
        return bitLength <= 32 ? kSingle : kDouble;
    case logic::DataTypeBoolean:
        return kBoolean;
    case logic::DataTypeByteArray:
        break;
    }
    return std::nullopt;
}

} // namespace qx::ecat::configurator::ov
