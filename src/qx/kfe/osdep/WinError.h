#pragma once

#include "qx/kfe/osdep/OSException.h"

#include <cstdint>

namespace qx::kfe::osdep {

// A failed Windows call. Reports the code that its Win32 error code maps to (42, the code of
// OSException, for the codes without an entry of their own).
class WinError : public OSException {
public:
    // The calling thread's last error, read before anything else can change it, and the
    // system's text for it.
    WinError();
    // The system's text for the code without its final period and line break, or
    // "Unknown error" when the system has none.
    explicit WinError(std::uint32_t osErrorCode);
    // The given message; the system's text is not looked up.
    WinError(const StringBase<char>& message, std::uint32_t osErrorCode);

    std::int32_t GetErrorCode() const noexcept override;
};

} // namespace qx::kfe::osdep
