#pragma once

#include <host/ProviderFrameworkRecords.h>

#include <guiddef.h>

namespace qx::ecat::configurator::ov {

// The key of a command map entry: the command group GUID answers every command index in
// [first, last]; initialState is the state an item's command starts with.
struct CommandKey {
    CzrCommandId command{};
    ULONG first = 0;
    ULONG last = 0;
    ULONG initialState = 0;

    // The key that finds the entry of one command identity.
    static CommandKey SearchKey(const CzrCommandId& id) noexcept { return {id, id.index, id.index, 0}; }
};

// GUIDs in the order of their 16 bytes compared as unsigned bytes (not Data1, Data2, Data3).
struct GuidBytesLess {
    bool operator()(const GUID& a, const GUID& b) const noexcept;
};

// Keys by GUID bytes, then by index range: x before y when its last index lies below y's first,
// so that a search key falls into the one range that holds its index. The identity's own index
// takes no part.
struct CmdKeyLess {
    bool operator()(const CommandKey& x, const CommandKey& y) const noexcept;
};

} // namespace qx::ecat::configurator::ov
