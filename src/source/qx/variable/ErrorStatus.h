#pragma once

#include "source/qx/variable/ErrorLocation.h"

#include <cstdint>

namespace qx::variable {

// The caller's record of the first error of a chain of URL operations. Every operation that
// receives a failed status does nothing and answers none, so a caller checks once at the end.
// Copies share the location.
class ErrorStatus {
public:
    static constexpr const char* kModule = "wem_variable23u";

    ErrorStatus() noexcept = default;
    ErrorStatus(const ErrorStatus& other) noexcept;
    ErrorStatus& operator=(const ErrorStatus& other) noexcept;
    ~ErrorStatus();

    bool IsFailed() const noexcept { return failed_ != 0 && code_ != 0; }
    std::uint32_t GetCode() const noexcept { return code_; }
    // Null when nothing was recorded, or when no memory was left to record where.
    const ErrorLocation* GetLocation() const noexcept { return location_; }

    // Records the code with the module kModule and the given site, unless the status has
    // failed already: the first error wins.
    void Record(std::uint32_t code, const char* file, std::uint32_t line) noexcept;

private:
    std::uint8_t failed_ = 0;
    std::uint32_t code_ = 0;
    ErrorLocation* location_ = nullptr;
};

} // namespace qx::variable

// Records the code in the status with the source file and line of the check.
#define QX_VARIABLE_FAIL(status, code) (status).Record((code), __FILE__, __LINE__)
