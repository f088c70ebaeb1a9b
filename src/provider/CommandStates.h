#pragma once

#include "provider/CommandKey.h"

#include <map>

namespace qx::ecat::configurator::ov {

// The command states of one item object, by command GUID (the index takes no part). Built on
// first use from the class's execute table, each command with its key's initial state.
class CommandStates {
public:
    bool IsBuilt() const noexcept { return built_; }
    // Marks the table built and enters each GUID of the keys, in their order; a GUID already
    // there keeps its first state. Throws std::bad_alloc.
    template <class Table>
    void Build(const Table& executeTable) {
        built_ = true;
        for (const auto& [key, entry] : executeTable) {
            states_.emplace(key.command.group, key.initialState);
        }
    }
    // Null for a command the class does not have.
    ULONG* Find(const GUID& command) noexcept {
        const auto state = states_.find(command);
        return state != states_.end() ? &state->second : nullptr;
    }

private:
    std::map<GUID, ULONG, GuidBytesLess> states_;
    bool built_ = false;
};

} // namespace qx::ecat::configurator::ov
