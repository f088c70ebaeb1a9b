#pragma once

#include <cstdint>

struct _FILETIME;

namespace qx::kfe {

// A point in time or a duration: one signed 128-bit fixed-point number of seconds since
// 1904-01-01 00:00:00 UTC. The low 64 bits are the fraction of a second in units of 2^-64 s, the
// high 64 bits the whole seconds; in memory four 32-bit words, least significant first.
//
// Arithmetic wraps around modulo 2^128, as the two's complement number it is.
class Timestamp {
public:
    static const Timestamp Minimum; // seconds INT64_MIN, fraction 0: "never"
    static const Timestamp Maximum; // seconds INT64_MAX, fraction all ones

    constexpr Timestamp() noexcept = default;
    // FromDouble(seconds) plus FromDouble(fraction).
    Timestamp(double seconds, double fraction) noexcept;

    static constexpr Timestamp FromParts(std::int64_t seconds, std::uint64_t fraction) noexcept {
        return Timestamp(fraction, static_cast<std::uint64_t>(seconds));
    }
    // x × 2^64 truncated toward zero. NaN and +infinity give Maximum, -infinity Minimum (the sign
    // bit decides); magnitudes of 2^63 seconds and more give no meaningful result.
    static Timestamp FromDouble(double x) noexcept;
    // A FILETIME counts 100 ns ticks since 1601-01-01 UTC.
    static Timestamp FromFileTime(const _FILETIME& time) noexcept;
    static Timestamp Now() noexcept;

    std::int64_t Seconds() const noexcept { return static_cast<std::int64_t>(high_); }
    std::uint64_t Fraction() const noexcept { return low_; }
    bool IsNegative() const noexcept { return (high_ >> 63) != 0; }

    Timestamp operator+(const Timestamp& other) const noexcept;
    Timestamp operator-(const Timestamp& other) const noexcept;
    // Two's complement; Minimum is its own negation.
    Timestamp Negate() const noexcept;
    // Right by n bits, left by -n when n is negative. Bits shifted in at the top copy the sign bit
    // when signFill is set and the number is negative, else they are zero; |n| >= 128 leaves
    // only such bits.
    Timestamp Shift(int n, bool signFill) const noexcept;

    bool operator==(const Timestamp& other) const noexcept = default;
    bool operator<(const Timestamp& other) const noexcept;
    bool operator>(const Timestamp& other) const noexcept { return other < *this; }
    bool operator<=(const Timestamp& other) const noexcept { return !(other < *this); }
    bool operator>=(const Timestamp& other) const noexcept { return !(*this < other); }

private:
    constexpr Timestamp(std::uint64_t low, std::uint64_t high) noexcept : low_(low), high_(high) {}

    std::uint64_t low_ = 0;
    std::uint64_t high_ = 0;
};

inline constexpr Timestamp Timestamp::Minimum = Timestamp::FromParts(INT64_MIN, 0);
inline constexpr Timestamp Timestamp::Maximum = Timestamp::FromParts(INT64_MAX, UINT64_MAX);

static_assert(sizeof(Timestamp) == 16);

} // namespace qx::kfe
