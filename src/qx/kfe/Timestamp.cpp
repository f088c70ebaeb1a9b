/*
 * Builds 128-bit second counts from doubles and file times and does their arithmetic on two 64-bit
 * halves. Now goes through FromFileTime, which passes whole seconds and the remainder to the
 * two-double constructor; that converts each with FromDouble and adds them. FromDouble in turn
 * scales with Shift and applies the sign with Negate.
 */
#include "qx/kfe/Timestamp.h"

#include <windows.h>

#include <bit>

namespace qx::kfe {

namespace {

constexpr std::int64_t kTicksPerSecond = 10'000'000;
// 100 ns ticks from 1601-01-01 to 1904-01-01.
constexpr std::uint64_t kTicksTo1904 = 95'616'288'000'000'000ull;

} // namespace

Timestamp::Timestamp(double seconds, double fraction) noexcept
    : Timestamp(FromDouble(seconds) + FromDouble(fraction)) {}

Timestamp Timestamp::FromDouble(double x) noexcept {
    const auto bits = std::bit_cast<std::uint64_t>(x);
    const bool negative = (bits >> 63) != 0;
    const int exponent = static_cast<int>((bits >> 52) & 0x7FF);
    if (exponent == 0x7FF) {
        return negative ? Minimum : Maximum;
    }
    // The value is mantissa × 2^(exponent - 1075), so x × 2^64 is the mantissa shifted right by
    // 1011 - exponent bits. Zero and subnormal numbers shift out entirely.
    const std::uint64_t mantissa = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
    // For 1.5 the exponent is 1023, so the shift is 12 bits to the left: high becomes 1 and low
    // 2^63. The sign comes last because shifting a negative number right would round down, not
    // toward zero.
    const Timestamp magnitude = Timestamp(mantissa, 0).Shift(1011 - exponent, false);
    return negative ? magnitude.Negate() : magnitude;
}

Timestamp Timestamp::FromFileTime(const FILETIME& time) noexcept {
    const std::uint64_t ticks = (std::uint64_t{time.dwHighDateTime} << 32) | time.dwLowDateTime;
    // Before 1904 the difference wraps and the cast makes it negative. The division truncates
    // toward zero, so -15,000,000 ticks split into -1 s and -5,000,000 ticks, which add up to -1.5
    // s.
    const auto since1904 = static_cast<std::int64_t>(ticks - kTicksTo1904);
    const std::int64_t seconds = since1904 / kTicksPerSecond;
    const std::int64_t remainder = since1904 - seconds * kTicksPerSecond;
    return Timestamp(static_cast<double>(seconds), static_cast<double>(remainder) / 10'000'000.0);
}

Timestamp Timestamp::Now() noexcept {
    FILETIME now;
    ::GetSystemTimeAsFileTime(&now);
    return FromFileTime(now);
}

Timestamp Timestamp::operator+(const Timestamp& other) const noexcept {
    const std::uint64_t low = low_ + other.low_;
    // A sum that wrapped is smaller than either operand: half plus half gives low 0 and carry 1.
    const std::uint64_t carry = low < low_ ? 1 : 0;
    return Timestamp(low, high_ + other.high_ + carry);
}

Timestamp Timestamp::operator-(const Timestamp& other) const noexcept {
    const std::uint64_t borrow = low_ < other.low_ ? 1 : 0;
    return Timestamp(low_ - other.low_, high_ - other.high_ - borrow);
}

Timestamp Timestamp::Negate() const noexcept {
    return Timestamp() - *this;
}

Timestamp Timestamp::Shift(int n, bool signFill) const noexcept {
    const std::uint64_t fill = signFill && IsNegative() ? UINT64_MAX : 0;
    if (n <= -128) {
        return Timestamp();
    }
    if (n >= 128) {
        return Timestamp(fill, fill);
    }
    std::uint64_t low = low_;
    std::uint64_t high = high_;
    if (n >= 64) {
        low = high;
        high = fill;
        n -= 64;
    } else if (n <= -64) {
        high = low;
        low = 0;
        n += 64;
    }
    // n is now within -63 to 63; 0 must skip both branches, as a shift by 64 bits is undefined.
    if (n > 0) {
        low = (low >> n) | (high << (64 - n));
        high = (high >> n) | (fill << (64 - n));
    } else if (n < 0) {
        const int left = -n;
        high = (high << left) | (low >> (64 - left));
        low <<= left;
    }
    return Timestamp(low, high);
}

bool Timestamp::operator<(const Timestamp& other) const noexcept {
    // Equal seconds leave the fraction to decide, for negative numbers too: -1.5 is -2 plus 0.5,
    // below -1.25, which is -2 plus 0.75.
    if (high_ != other.high_) {
        return Seconds() < other.Seconds();
    }
    return low_ < other.low_;
}

} // namespace qx::kfe
