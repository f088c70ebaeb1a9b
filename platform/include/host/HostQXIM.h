#pragma once

// The stand-in host's view of the 52-byte item identity record that the interfaces pass as
// QXIM*. The module declares the record for itself; the host reads and writes it only through
// this layout, so that a fault in one side's layout shows as a failing test instead of being
// shared by both. The module never includes this header.

#include <windows.h>
#include <oleauto.h>

#include <cstddef>

struct QXIM;

struct HostQXIM {
    static constexpr ULONG kSize = 52;

    ULONG cbSize;
    // A system string owned by the record; null or empty: no name.
    BSTR name;
    // The item id by which the host finds a project item; all zero: none.
    GUID id;
    // A signed value carried with the identity; 0: none.
    LONG number;
    // The item type; all zero: none.
    GUID type;
    // A task-allocator block of furtherTypeCount GUIDs owned by the record; null when the
    // count is 0.
    GUID* furtherTypes;
    ULONG furtherTypeCount;
};

static_assert(sizeof(HostQXIM) == 52);
static_assert(offsetof(HostQXIM, cbSize) == 0);
static_assert(offsetof(HostQXIM, name) == 4);
static_assert(offsetof(HostQXIM, id) == 8);
static_assert(offsetof(HostQXIM, number) == 24);
static_assert(offsetof(HostQXIM, type) == 28);
static_assert(offsetof(HostQXIM, furtherTypes) == 44);
static_assert(offsetof(HostQXIM, furtherTypeCount) == 48);

// The record behind an interface's pointer, and back. QXIM is opaque on the host's side: these
// are the only places where the two names meet.
inline HostQXIM* HostRecordOf(QXIM* record) noexcept {
    return reinterpret_cast<HostQXIM*>(record);
}
inline const HostQXIM* HostRecordOf(const QXIM* record) noexcept {
    return reinterpret_cast<const HostQXIM*>(record);
}
inline QXIM* InterfaceRecordOf(HostQXIM* record) noexcept {
    return reinterpret_cast<QXIM*>(record);
}
inline const QXIM* InterfaceRecordOf(const HostQXIM* record) noexcept {
    return reinterpret_cast<const QXIM*>(record);
}
