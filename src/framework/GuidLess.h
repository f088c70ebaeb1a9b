#pragma once

#include <guiddef.h>

// The order of GUID-keyed maps and of item identities: Data1 as an unsigned 32-bit value, then
// Data2 and Data3 as unsigned 16-bit values, then the eight Data4 bytes in order, unsigned.
// This is deliberately not the byte order of qx::kfe::Guid, which compares the stored bytes
// (so Data1's low byte first).
struct GuidLess {
    bool operator()(const GUID& a, const GUID& b) const noexcept;
};

// -1, 0 or 1 in the order of GuidLess.
int CompareGuids(const GUID& a, const GUID& b) noexcept;
