#pragma once

#include "core/float_text.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>

namespace ombrix {

/// Hours in a day, as the recording times count them.
inline constexpr std::int32_t kHoursPerDay = 24;
/// The double nearest 1/24.
inline constexpr double kReciprocalOf24 = 0.041666666666666664;
static_assert(kReciprocalOf24 == 1.0 / 24.0);

static_assert(std::numeric_limits<double>::is_iec559, "double must be an IEEE 754 binary64");
static_assert(std::numeric_limits<double>::digits == 53, "double must have a 53-bit significand");
static_assert(FLT_EVAL_METHOD == 0, "floating-point evaluation must not be widened");

/// Truncates toward zero into a signed 32-bit integer, saturating outside its range; NaN gives 0.
constexpr std::int32_t truncToInt32(double value) noexcept {
    constexpr double upperExclusive = 2147483648.0; // 2^31
    constexpr double lowerInclusive = -2147483648.0;
    if (value != value) {
        return 0;
    }
    if (value >= upperExclusive) {
        return std::numeric_limits<std::int32_t>::max();
    }
    if (value < lowerInclusive) {
        return std::numeric_limits<std::int32_t>::min();
    }
    // In range: truncation into the integer is defined.
    return static_cast<std::int32_t>(value);
}

/// Signed 32-bit product, saturating where the exact product leaves the range.
constexpr std::int32_t saturatingMul32(std::int32_t a, std::int32_t b) noexcept {
    const std::int64_t exact = static_cast<std::int64_t>(a) * b;
    if (exact > std::numeric_limits<std::int32_t>::max()) {
        return std::numeric_limits<std::int32_t>::max();
    }
    if (exact < std::numeric_limits<std::int32_t>::min()) {
        return std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::int32_t>(exact);
}

/// IEEE 754 division, including the infinities and NaN of a zero divisor, without evaluating
/// a floating-point division by zero.
inline double ieeeDivide(double dividend, double divisor) noexcept {
    if (divisor != 0.0) {
        return dividend / divisor;
    }
    if (dividend == 0.0 || std::isnan(dividend)) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    const bool negative = std::signbit(dividend) != std::signbit(divisor);
    return negative ? -std::numeric_limits<double>::infinity()
                    : std::numeric_limits<double>::infinity();
}

/// Signed 64-bit sum, saturating where the exact sum leaves the range.
constexpr std::int64_t saturatingAdd64(std::int64_t a, std::int64_t b) noexcept {
    constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
    constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
    if (b > 0 && a > kMax - b) {
        return kMax;
    }
    if (b < 0 && a < kMin - b) {
        return kMin;
    }
    return a + b;
}

/// Signed 64-bit product, saturating where the exact product leaves the range.
constexpr std::int64_t saturatingMul64(std::int64_t a, std::int64_t b) noexcept {
    std::int64_t product = 0;
    if (__builtin_mul_overflow(a, b, &product)) {
        return (a < 0) != (b < 0) ? std::numeric_limits<std::int64_t>::min()
                                  : std::numeric_limits<std::int64_t>::max();
    }
    return product;
}

/// Truncates toward zero into a signed 64-bit integer, saturating outside its range; NaN gives 0.
constexpr std::int64_t truncToInt64(double value) noexcept {
    constexpr double upperExclusive = 9223372036854775808.0; // 2^63
    if (value != value) {
        return 0;
    }
    if (value >= upperExclusive) {
        return std::numeric_limits<std::int64_t>::max();
    }
    if (value < -upperExclusive) {
        return std::numeric_limits<std::int64_t>::min();
    }
    return static_cast<std::int64_t>(value);
}

/// A quotient rounded up to a whole count in 64 bits, saturating; NaN gives 0.
constexpr std::int64_t ceilToInt64(double quotient) noexcept {
    const std::int64_t whole = truncToInt64(quotient);
    if (static_cast<double>(whole) < quotient && whole < std::numeric_limits<std::int64_t>::max()) {
        return whole + 1;
    }
    return whole;
}

/// ceil(dividend / divisor) for a dividend of 0 or more and a divisor above 0.
constexpr std::int64_t ceilDivide(std::int64_t dividend, std::int64_t divisor) noexcept {
    return dividend / divisor + (dividend % divisor != 0 ? 1 : 0);
}

/// Whole hours split into days and the hours left, as the estimate's Storage Option splits them.
struct DaysAndHours {
    std::int64_t days = 0;
    double hours = 0.0;
};

/// days = trunc(wholeHours * (1 / 24)), hours = wholeHours - (days * 24), in doubles as the
/// estimate computes them.
constexpr DaysAndHours splitWholeHours(std::int64_t wholeHours) noexcept {
    const std::int64_t days = truncToInt64(static_cast<double>(wholeHours) * kReciprocalOf24);
    return {days, static_cast<double>(wholeHours) -
                      static_cast<double>(saturatingMul64(days, kHoursPerDay))};
}

/// The largest double from 0 to high (a finite double of 0 or more) for which fits holds,
/// where the doubles that fit are those up to some bound; 0 when none does. The non-negative
/// doubles order as their bit patterns do, so a binary search over the patterns finds it.
template <typename Fits>
double largestFittingDouble(double high, Fits fits) {
    if (fits(high)) {
        return high;
    }
    if (!fits(0.0)) {
        return 0.0;
    }
    // fits(low) holds and fits(highBits) does not.
    std::uint64_t low = 0;
    std::uint64_t highBits = float_text::bitsOf(high);
    while (highBits - low > 1) {
        const std::uint64_t middle = low + (highBits - low) / 2;
        if (fits(float_text::doubleOf(middle))) {
            low = middle;
        } else {
            highBits = middle;
        }
    }
    return float_text::doubleOf(low);
}

} // namespace ombrix
