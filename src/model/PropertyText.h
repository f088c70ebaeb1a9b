#pragma once

#include "qx/kfe/StringBase.h"

#include <cstdint>

// The text forms of the values in the property maps of logic items and in their XML form.
namespace qx::ecat::configurator::logic {

// Decimal digits.
qx::kfe::StringBase<wchar_t> UInt32PropertyText(std::uint32_t value);
// Decimal digits, with a leading "-" when negative.
qx::kfe::StringBase<wchar_t> Int32PropertyText(std::int32_t value);
// "True" or "False".
qx::kfe::StringBase<wchar_t> BooleanPropertyText(bool value);

// Lenient decimal: leading blanks skipped, reading stops at the first non-digit, an empty text
// gives 0. Overflow throws qx::kfe::exception::UnableToConvert.
std::uint32_t PropertyTextToUInt32(const qx::kfe::StringBase<wchar_t>& text);
// As qx::kfe::StringToInt32: throws qx::kfe::exception::UnableToConvert for a value outside the
// signed 32-bit range.
std::int32_t PropertyTextToInt32(const qx::kfe::StringBase<wchar_t>& text);
// True for "True" and false for "False", in any case; any other text throws
// qx::kfe::exception::UnableToConvert.
bool PropertyTextToBoolean(const qx::kfe::StringBase<wchar_t>& text);

} // namespace qx::ecat::configurator::logic
