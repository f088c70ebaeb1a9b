#pragma once

#include "qx/kfe/StringBase.h"

#include <cstdint>

namespace qx::ecat::configurator::ov {

// The slot of a "Slot n" text (blanks after "Slot" optional); 0xFFFF when the text is not one.
std::uint16_t ParseSlotNumber(const qx::kfe::StringBase<char>& text) noexcept;

// The model number of a "QX n" text (blanks after "QX" optional); 0 when the text is not one.
std::uint32_t ParseModelNumber(const qx::kfe::StringBase<char>& text) noexcept;

} // namespace qx::ecat::configurator::ov
