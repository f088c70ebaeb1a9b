/*
 * Checks Timestamp, a signed 128-bit count of 2^-64 s since 1904-01-01, held as whole seconds and
 * an unsigned fraction. The value is seconds plus fraction / 2^64, so negative times round the
 * seconds down and keep a fraction that counts upwards. The tests cover conversion from FILETIME
 * and double, then wrapping arithmetic, shifts and ordering. The last test combines these: a
 * duration is shifted into the seconds and compared with the magnitude of a difference.
 */
#include "qx/kfe/Timestamp.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cmath>
#include <cstdint>
#include <limits>

using qx::kfe::Timestamp;

namespace {

// A FILETIME counts 100 ns ticks since 1601-01-01 in two 32-bit halves; the first cast keeps the
// low half.
FILETIME FileTimeOf(std::uint64_t ticks) {
    return FILETIME{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
}

FILETIME FileTimeOf(WORD year, WORD month, WORD day) {
    // The third member is the day of the week, which SystemTimeToFileTime ignores.
    const SYSTEMTIME time = {year, month, 0, day, 0, 0, 0, 0};
    FILETIME out;
    EXPECT_TRUE(::SystemTimeToFileTime(&time, &out));
    return out;
}

// 10^-7 s in units of 2^-64 s, as the double 1e-7 scaled by 2^64 and truncated.
const std::uint64_t kOneTick = static_cast<std::uint64_t>(std::ldexp(1e-7, 64));

void ExpectParts(std::int64_t seconds, std::uint64_t fraction, const Timestamp& actual) {
    EXPECT_EQ(seconds, actual.Seconds());
    EXPECT_EQ(fraction, actual.Fraction());
}

} // namespace

TEST(Timestamp, CountsFromTheStartOf1904) {
    const FILETIME epoch = FileTimeOf(1904, 1, 1);
    EXPECT_EQ(95616288000000000ull, (std::uint64_t{epoch.dwHighDateTime} << 32) | epoch.dwLowDateTime);
    ExpectParts(0, 0, Timestamp::FromFileTime(epoch));
    ExpectParts(0, kOneTick, Timestamp::FromFileTime(FileTimeOf(95616288000000001ull)));
    // One tick before: the remainder is negative, so the fraction borrows from the seconds.
    ExpectParts(-1, 0 - kOneTick, Timestamp::FromFileTime(FileTimeOf(95616288000000000ull - 1)));

    // The Unix epoch lies 2082844800 s after 1904-01-01.
    ExpectParts(2082844800, 0, Timestamp::FromFileTime(FileTimeOf(1970, 1, 1)));
    // 116444736000000000 is 1970-01-01 in ticks, and 10'000'000 ticks make one second.
    ExpectParts(2082844800 + 1, 0, Timestamp::FromFileTime(FileTimeOf(116444736000000000ull + 10'000'000)));
    // Before 1904 the seconds are negative: 1601-01-01 is 9561628800 s earlier.
    ExpectParts(-9561628800, 0, Timestamp::FromFileTime(FileTimeOf(0)));
}

TEST(Timestamp, NowLiesBetweenTheSystemTimesAroundIt) {
    FILETIME before;
    FILETIME after;
    ::GetSystemTimeAsFileTime(&before);
    const Timestamp now = Timestamp::Now();
    ::GetSystemTimeAsFileTime(&after);
    // Both bounds are inclusive, because the system time may not advance between two calls.
    EXPECT_LE(Timestamp::FromFileTime(before), now);
    EXPECT_LE(now, Timestamp::FromFileTime(after));
    // Some time after 2020-01-01.
    EXPECT_GT(now.Seconds(), 3660681600);
}

TEST(Timestamp, FromDoubleScalesBy2To64AndTruncates) {
    struct Case {
        double x;
        std::int64_t seconds;
        std::uint64_t fraction;
    };
    // -0.5 is -1 + 0.5 and so has seconds -1 and the fraction 0x8000000000000000; -1.5 is -2 + 0.5
    // in the same way. 2^-64 is the smallest step that survives, while 2^-65 is truncated to 0.
    const Case cases[] = {
        {0.0, 0, 0},
        {-0.0, 0, 0},
        {std::numeric_limits<double>::denorm_min(), 0, 0},
        {1.0, 1, 0},
        {0.5, 0, 0x8000000000000000ull},
        {0.25, 0, 0x4000000000000000ull},
        {-0.5, -1, 0x8000000000000000ull},
        {-1.5, -2, 0x8000000000000000ull},
        {3600.75, 3600, 0xC000000000000000ull},
        {std::ldexp(1.0, -64), 0, 1},
        {std::ldexp(1.0, -65), 0, 0},
        {std::ldexp(1.0, 62), std::int64_t{1} << 62, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        ExpectParts(c.seconds, c.fraction, Timestamp::FromDouble(c.x));
    }
    // Infinities saturate at the ends of the range, and a NaN goes to the end that its sign bit
    // selects.
    EXPECT_EQ(Timestamp::Maximum, Timestamp::FromDouble(std::numeric_limits<double>::infinity()));
    EXPECT_EQ(Timestamp::Minimum, Timestamp::FromDouble(-std::numeric_limits<double>::infinity()));
    EXPECT_EQ(Timestamp::Maximum, Timestamp::FromDouble(std::numeric_limits<double>::quiet_NaN()));
    EXPECT_EQ(Timestamp::Minimum, Timestamp::FromDouble(-std::numeric_limits<double>::quiet_NaN()));

    ExpectParts(10, 0x4000000000000000ull, Timestamp(10.0, 0.25));
    // The two arguments are added: 10 - 0.25 = 9.75, which is 9 seconds and three quarters of
    // 2^64.
    ExpectParts(9, 0xC000000000000000ull, Timestamp(10.0, -0.25));
}

TEST(Timestamp, ArithmeticWrapsAroundAs128BitTwosComplement) {
    const Timestamp tiny = Timestamp::FromParts(0, 1);
    // One second less the smallest step borrows from the seconds and leaves the largest fraction.
    ExpectParts(0, UINT64_MAX, Timestamp::FromParts(1, 0) - tiny);
    ExpectParts(1, 0, Timestamp::FromParts(0, UINT64_MAX) + tiny);
    EXPECT_EQ(Timestamp::Maximum, Timestamp::Minimum - tiny);
    EXPECT_EQ(Timestamp::Minimum, Timestamp::Maximum + tiny);
    ExpectParts(-1, UINT64_MAX, Timestamp() - tiny);

    ExpectParts(-1, UINT64_MAX, tiny.Negate());
    // 9.5 negated is -10 + 0.5, so the seconds change by more than their sign while the fraction
    // stays the same.
    ExpectParts(-10, 0x8000000000000000ull, Timestamp::FromParts(9, 0x8000000000000000ull).Negate());
    // In two's complement the minimum has no positive counterpart and negates to itself.
    EXPECT_EQ(Timestamp::Minimum, Timestamp::Minimum.Negate());
    EXPECT_EQ(Timestamp(), Timestamp().Negate());
    const Timestamp value = Timestamp::FromParts(123456789, 0x0123456789ABCDEFull);
    EXPECT_EQ(value, value.Negate().Negate());
    EXPECT_EQ(Timestamp(), value + value.Negate());
}

TEST(Timestamp, ShiftMovesBitsAcrossTheWords) {
    struct Case {
        Timestamp value;
        // Positive counts shift right towards the fraction, negative ones left towards the
        // seconds.
        int n;
        // Chooses whether a right shift fills the vacated top bits with the sign bit or with
        // zeros.
        bool signFill;
        Timestamp expected;
    };
    const Timestamp negative = Timestamp::FromParts(-1, 0x1234);
    const Timestamp allOnes = Timestamp::FromParts(-1, UINT64_MAX);
    // Minimum has only bit 127 set. Shifted right by 63, that bit lands on bit 64, one second;
    // with sign fill the bits above it are set too, giving -1. Left by 65, the fraction
    // 0x8000000000000001 loses its top bit and bit 0 becomes bit 65, two seconds. Counts of 128 or
    // more must be handled apart, as C++ does not define shifts by the full width: only the fill
    // remains, or zero when shifting left.
    const Case cases[] = {
        // k whole seconds as a duration: the number k moved into the seconds.
        {Timestamp::FromParts(0, 10), -64, true, Timestamp::FromParts(10, 0)},
        {Timestamp::FromParts(10, 0), 64, true, Timestamp::FromParts(0, 10)},
        {negative, 64, true, allOnes},
        {negative, 64, false, Timestamp::FromParts(0, UINT64_MAX)},
        {Timestamp::FromParts(0, 3), 1, true, Timestamp::FromParts(0, 1)},
        {Timestamp::FromParts(1, 0), 1, false, Timestamp::FromParts(0, 0x8000000000000000ull)},
        {Timestamp::FromParts(0, 0x8000000000000000ull), -1, false, Timestamp::FromParts(1, 0)},
        {Timestamp::FromParts(0, 0x8000000000000001ull), -65, false, Timestamp::FromParts(2, 0)},
        {Timestamp::Minimum, 63, true, Timestamp::FromParts(-1, 0)},
        {Timestamp::Minimum, 63, false, Timestamp::FromParts(1, 0)},
        {Timestamp::Minimum, 127, true, allOnes},
        {Timestamp::Minimum, 127, false, Timestamp::FromParts(0, 1)},
        {Timestamp::Minimum, 128, true, allOnes},
        {Timestamp::Minimum, 128, false, Timestamp()},
        {Timestamp::Maximum, 128, true, Timestamp()},
        {allOnes, -127, true, Timestamp::Minimum},
        {allOnes, -128, true, Timestamp()},
        {allOnes, -1000, true, Timestamp()},
        {negative, 0, true, negative},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "n " << c.n << " fill " << c.signFill << " of "
                                        << c.value.Seconds() << ":" << c.value.Fraction());
        const Timestamp shifted = c.value.Shift(c.n, c.signFill);
        ExpectParts(c.expected.Seconds(), c.expected.Fraction(), shifted);
    }
}

// Cache ageing compares the magnitude of a difference with a duration of whole seconds.
TEST(Timestamp, OrderIsSignedAndDurationsCompareByMagnitude) {
    // Seconds -1 with the full fraction is the negative value closest to zero, one step below it.
    EXPECT_LT(Timestamp::Minimum, Timestamp::FromParts(-1, UINT64_MAX));
    EXPECT_LT(Timestamp::FromParts(-1, UINT64_MAX), Timestamp());
    EXPECT_LT(Timestamp(), Timestamp::FromParts(0, 1));
    EXPECT_LT(Timestamp::FromParts(0, UINT64_MAX), Timestamp::FromParts(1, 0));
    EXPECT_LT(Timestamp::FromParts(1, 0), Timestamp::Maximum);
    EXPECT_TRUE(Timestamp::FromParts(-1, 0).IsNegative());
    EXPECT_FALSE(Timestamp().IsNegative());

    const Timestamp timeout = Timestamp::FromParts(0, 10).Shift(-64, true);
    const Timestamp start = Timestamp::FromFileTime(FileTimeOf(1970, 1, 1));
    // Ten seconds and one tick, just over the timeout; the check further down with exactly ten
    // seconds must not exceed it.
    const Timestamp later = Timestamp::FromFileTime(FileTimeOf(116444736000000000ull + 10 * 10'000'000 + 1));
    const Timestamp elapsed = later - start;
    EXPECT_GT(elapsed, timeout);
    // A clock set back gives a negative difference, which would compare below any positive
    // timeout, so it is negated first.
    const Timestamp backwards = start - later;
    ASSERT_TRUE(backwards.IsNegative());
    EXPECT_GT(backwards.Negate(), timeout);
    EXPECT_LE(Timestamp::FromFileTime(FileTimeOf(116444736000000000ull + 10 * 10'000'000)) - start, timeout);
    // A cache never filled is older than any timeout: the difference to Minimum wraps around to a
    // negative number, whose magnitude is still huge.
    const Timestamp sinceNever = Timestamp::Now() - Timestamp::Minimum;
    ASSERT_TRUE(sinceNever.IsNegative());
    // The magnitude is about 2^63 s less the seconds since 1904, still far above a timeout of 10^9
    // s.
    EXPECT_GT(sinceNever.Negate(), Timestamp::FromParts(0, 1000000000).Shift(-64, true));
}
