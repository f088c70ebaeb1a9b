#pragma once

#include "model/DataTypeClass.h"

#include <windows.h>

#include <cstdint>
#include <optional>

namespace qx::ecat::configurator::ov {

// The host's data type code of an I/O variable (0 boolean; 1 to 4 signed of 64, 32, 16, 8 bits;
// 5 to 8 unsigned likewise; 9 double, 10 single precision) for an entry of the class and bit
// length. A floating-point entry of 32 bits or fewer, 0 included, is single precision; a boolean
// is 0 whatever its length. None for a byte array, for a signed or unsigned entry outside 1 to
// 64 bits and for a floating-point entry over 64 bits: the host has no code for them.
std::optional<ULONG> IOVariableTypeCode(logic::DataTypeClass type, std::uint32_t bitLength) noexcept;

} // namespace qx::ecat::configurator::ov
