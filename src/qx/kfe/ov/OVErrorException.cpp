/*
 * Carries an engine result code as an exception. The text is put together once, in the
 * constructor, so what() and GetErrorCode() just hand out stored members and cannot fail.
 */
#include "qx/kfe/ov/OVErrorException.h"

#include "qx/kfe/Throw.h"
#include "qx/kfe/ov/HostErrorText.h"

namespace qx::kfe::ov {

OVErrorException::OVErrorException(std::int32_t code)
    : message_(FormatErrorCodePrefix(code) + GetHostErrorText(code)), code_(code) {}

const char* OVErrorException::what() const noexcept {
    // The pointer is valid no longer than this exception object.
    return message_.c_str();
}

std::int32_t OVErrorException::GetErrorCode() const noexcept {
    return code_;
}

void ThrowIfOVError(std::int32_t result, const char* file, std::uint32_t line) {
    if (result != 0) {
        exception::ThrowAt(OVErrorException(result), file, line);
    }
}

} // namespace qx::kfe::ov
