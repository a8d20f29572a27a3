#pragma once

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>

namespace ombrix {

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

} // namespace ombrix
