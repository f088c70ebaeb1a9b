/*
 * Keeps a message beside the system's error code; a subclass can start from the placeholder text
 * and replace it through Message().
 */
#include "qx/kfe/osdep/OSException.h"

namespace qx::kfe::osdep {

OSException::OSException() : OSException(0) {}

OSException::OSException(const StringBase<char>& message, std::uint32_t osErrorCode)
    : message_(message), osErrorCode_(osErrorCode) {}

OSException::OSException(std::uint32_t osErrorCode) : message_("Unknown error"), osErrorCode_(osErrorCode) {}

const char* OSException::what() const noexcept {
    return message_.c_str();
}
std::int32_t OSException::GetErrorCode() const noexcept {
    // The same for every instance of this class; GetOSErrorCode tells failures apart.
    return 42;
}
std::uint32_t OSException::GetOSErrorCode() const noexcept {
    return osErrorCode_;
}

} // namespace qx::kfe::osdep
