#pragma once

#include "qx/kfe/Exception.h"
#include "qx/kfe/StringBase.h"

#include <cstdint>

namespace qx::kfe::osdep {

// A failure of the operating system: a message and the system's own error code. Reports 42.
class OSException : public exception::Exception {
public:
    // "Unknown error", code 0.
    OSException();
    OSException(const StringBase<char>& message, std::uint32_t osErrorCode);

    const char* what() const noexcept override;
    std::int32_t GetErrorCode() const noexcept override;
    virtual std::uint32_t GetOSErrorCode() const noexcept;

protected:
    // "Unknown error" with the given code, for a subclass that looks up the system's text.
    explicit OSException(std::uint32_t osErrorCode);
    StringBase<char>& Message() noexcept { return message_; }

private:
    StringBase<char> message_;
    std::uint32_t osErrorCode_;
};

} // namespace qx::kfe::osdep
