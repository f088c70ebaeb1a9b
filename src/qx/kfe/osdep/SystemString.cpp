/*
 * Thin wrappers over the system's BSTR functions, which keep the length in front of the text.
 */
#include "qx/kfe/osdep/SystemString.h"

namespace qx::kfe::osdep {

BSTR AllocBSTR(const wchar_t* text) noexcept {
    return ::SysAllocString(text);
}

void FreeBSTR(BSTR text) noexcept {
    ::SysFreeString(text);
}

std::uint32_t BSTRLength(BSTR text) noexcept {
    return ::SysStringLen(text);
}

} // namespace qx::kfe::osdep
