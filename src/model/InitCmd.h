#pragma once

#include "qx/kfe/StringBase.h"

#include <cstdint>

namespace qx::ecat::configurator::logic {

// One init command: an object-dictionary write tied to an EtherCAT state transition of a slave
// or module. States are the EtherCAT state codes (2 Pre-Operational, 4 Safe-Operational, 8
// Operational). A new command is all zero with empty texts.
struct InitCmd {
    std::uint16_t ObjectIndex = 0;
    std::uint8_t ObjectSubIndex = 0;
    bool DependOnSlot = false;
    std::uint32_t SourceState = 0;
    std::uint32_t DestinationState = 0;
    qx::kfe::StringBase<wchar_t> Data;
    qx::kfe::StringBase<wchar_t> Comment;
};

// The states of a device profile's transition code: 1 is 2 to 4, 2 is 4 to 8, 3 is 4 to 2, 4 is
// 8 to 2, 5 is 8 to 4. False for any other code, with both states left as they were.
bool StatesOfTransition(std::uint32_t code, std::uint32_t& sourceState, std::uint32_t& destinationState) noexcept;

} // namespace qx::ecat::configurator::logic
