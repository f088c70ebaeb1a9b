#pragma once

#include <windows.h>

namespace qx::ecat::configurator::ov {

// The GUIDs of a list ended by a null GUID, in a task-allocator array for the host. E_FAIL when
// either out is null (what the host's offer queries answer); a null array and 0 for an empty
// list; E_OUTOFMEMORY, with null and 0, when the array cannot be had.
HRESULT CopyNullEndedGuids(const GUID* list, GUID** types, ULONG* count) noexcept;

} // namespace qx::ecat::configurator::ov
