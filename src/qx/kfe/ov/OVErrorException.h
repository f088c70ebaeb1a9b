#pragma once

#include "qx/kfe/Exception.h"
#include "qx/kfe/StringBase.h"

#include <cstdint>

namespace qx::kfe::ov {

// A failure that the host run-time engine reported, with the engine's own text for it.
class OVErrorException : public exception::Exception {
public:
    // The message is FormatErrorCodePrefix(code) followed by GetHostErrorText(code); the throw
    // site stays empty until a thrower records one. Throws std::bad_alloc.
    explicit OVErrorException(std::int32_t code);
    OVErrorException(const OVErrorException& other) = default;

    const char* what() const noexcept override;
    std::int32_t GetErrorCode() const noexcept override;

private:
    StringBase<char> message_;
    std::int32_t code_;
};

// Throws OVErrorException(result), with the given throw site, when an engine call's result is
// not 0; answers nothing otherwise.
void ThrowIfOVError(std::int32_t result, const char* file, std::uint32_t line);

} // namespace qx::kfe::ov
