#pragma once

#include <cstdint>

namespace qx::kfe {

// Unsigned 32-bit size arithmetic for allocations: a result that does not fit throws
// qx::kfe::exception::OutOfRange instead of wrapping around.
class SafeInteger {
public:
    constexpr SafeInteger(std::uint32_t value = 0) noexcept : value_(value) {}

    constexpr std::uint32_t Value() const noexcept { return value_; }

    SafeInteger operator+(SafeInteger other) const;
    SafeInteger operator*(SafeInteger other) const;
    // Fails when the top bit is set.
    SafeInteger Double() const;

private:
    std::uint32_t value_;
};

} // namespace qx::kfe
