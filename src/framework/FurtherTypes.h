#pragma once

#include <windows.h>

// A task-allocator copy of count GUIDs; null when types is null or count is 0, when count * 16
// bytes do not fit in 32 bits, or when the allocator refuses.
GUID* CopyFurtherTypes(const GUID* types, ULONG count) noexcept;
