#pragma once

#include <windows.h>

// Copies the GUIDs of a null-terminated array of GUID pointers, in order, into a new
// task-allocator array for the host (*out, which the caller frees) and their number into
// *count. *count is 0 first. A null array, or one whose first pointer is null, answers S_OK
// with *out not written. E_POINTER for a null out or count; E_OUTOFMEMORY, with *out not
// written, when the array cannot be allocated.
HRESULT GuidPtrArrayToCoTaskArray(const GUID* const* guids, GUID** out, ULONG* count) noexcept;
