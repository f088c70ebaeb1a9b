#pragma once

#include "qx/kfe/StringBase.h"

#include <windows.h>

// The 38-unit text form "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", upper-case digits. Throws
// std::bad_alloc.
qx::kfe::StringBase<wchar_t> GuidToStringBase(const GUID& guid);

// The text form in a new task-allocator block that the caller frees with CoTaskMemFree.
// E_POINTER when either pointer is null; E_OUTOFMEMORY, with *out null, when there is no memory.
HRESULT GuidToCoTaskString(const GUID* guid, wchar_t** out) noexcept;
