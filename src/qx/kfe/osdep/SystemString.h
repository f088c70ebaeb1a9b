#pragma once

#include "qx/kfe/UniqueResource.h"

#include <cstdint>
#include <windows.h>
#include <oleauto.h>

// System strings (BSTR), the text type of the host's automation interfaces.
namespace qx::kfe::osdep {

// A new system string holding a copy of a C string; null when the system cannot allocate it
// or text is null.
BSTR AllocBSTR(const wchar_t* text) noexcept;
// A null string is ignored.
void FreeBSTR(BSTR text) noexcept;
// Units of the string, embedded NULs included; 0 for null.
std::uint32_t BSTRLength(BSTR text) noexcept;

using UniqueBSTR = UniqueResource<BSTR, &FreeBSTR>;

} // namespace qx::kfe::osdep
