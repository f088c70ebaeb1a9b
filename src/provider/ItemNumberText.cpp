/*
 * Reads the number after a fixed word with sscanf, which ignores whatever follows the number:
 * "Slot 3" and "Slot 3 x" both give 3.
 */
#include "provider/ItemNumberText.h"

#include <cstdio>

namespace qx::ecat::configurator::ov {

std::uint16_t ParseSlotNumber(const qx::kfe::StringBase<char>& text) noexcept {
    unsigned short slot = 0;
    if (std::sscanf(text.c_str(), "Slot %hu", &slot) != 1) {
        return 0xFFFF;
    }
    return slot;
}

std::uint32_t ParseModelNumber(const qx::kfe::StringBase<char>& text) noexcept {
    unsigned int model = 0;
    if (std::sscanf(text.c_str(), "QX %u", &model) != 1) {
        return 0;
    }
    return model;
}

} // namespace qx::ecat::configurator::ov
