#pragma once

#include "qx/kfe/StringBase.h"

#include <windows.h>

// Texts and icons of one resource module, as the framework reads them: strings through the
// ANSI string table look-up in the thread's ANSI code page, icons at the small-icon size.

// The string of id, up to 1023 characters; empty when the module is null or has no such string.
// Throws std::bad_alloc.
qx::kfe::StringBase<wchar_t> LoadResourceModuleString(HMODULE module, UINT id);

// The small icon of id, shared (never destroyed by its users); null when there is none.
HICON LoadResourceModuleIcon(HMODULE module, WORD id) noexcept;
