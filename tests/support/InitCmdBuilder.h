/*
 * Builds an InitCmd from positional arguments, so that a table of commands can be written with one
 * call per row.
 */
#pragma once

#include "model/InitCmd.h"

#include <cstdint>

namespace qx::test {

// An init command with every field given, for tables of commands.
inline ecat::configurator::logic::InitCmd Command(std::uint32_t source, std::uint32_t destination, std::uint16_t index,
                                                  std::uint8_t subIndex, const wchar_t* data, const wchar_t* comment,
                                                  bool dependOnSlot) {
    // A member that is not assigned below keeps whatever default construction gives it.
    ecat::configurator::logic::InitCmd command;
    command.SourceState = source;
    command.DestinationState = destination;
    command.ObjectIndex = index;
    command.ObjectSubIndex = subIndex;
    command.Data = data;
    command.Comment = comment;
    command.DependOnSlot = dependOnSlot;
    return command;
}

} // namespace qx::test
