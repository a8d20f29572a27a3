/*
 * Checks conversions and arithmetic that go past the edges of their types, and the text that
 * numbers are written as. Conversion to 32 bits cuts the fraction and stops at the limits, with
 * NaN giving 0; multiplication stops at the limits as well; division by zero gives the IEEE
 * results. The formatting test covers two precisions, six significant digits for formatGeneral and
 * up to 15 for formatFieldReal.
 */
#include "core/number_format.h"
#include "core/numeric.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace ombrix {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

TEST(NumericTest, TruncToInt32TruncatesTowardZeroAndSaturates) {
    struct Case {
        double in;
        std::int32_t out;
    };
    const Case cases[] = {
        {0.0, 0},
        {-0.0, 0},
        {2.9, 2},
        {-2.9, -2},
        {2147483647.0, kMax},
        {2147483647.9, kMax},
        {2147483648.0, kMax},
        {1e300, kMax},
        {kInf, kMax},
        {-2147483648.0, kMin},
        {-2147483648.9, kMin},
        {-2147483649.0, kMin},
        {-kInf, kMin},
        {kNaN, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(truncToInt32(c.in), c.out) << c.in;
    }
}

TEST(NumericTest, SaturatingMul32) {
    EXPECT_EQ(saturatingMul32(36500, 24), 876000);
    // 1073741 * 2000 is 2147482000 and still fits below 2147483647; one more in the first factor
    // gives 2147484000, which stops at the limit.
    EXPECT_EQ(saturatingMul32(1073741, 2000), 2147482000);
    EXPECT_EQ(saturatingMul32(1073742, 2000), kMax);
    EXPECT_EQ(saturatingMul32(-1073742, 2000), kMin);
    // The negated minimum is 2147483648, one more than the largest value, so this product has to
    // stop at the limit too.
    EXPECT_EQ(saturatingMul32(kMin, -1), kMax);
}

TEST(NumericTest, IeeeDivideByZeroGivesInfinitiesAndNaN) {
    EXPECT_EQ(ieeeDivide(6.0, 3.0), 2.0);
    EXPECT_EQ(ieeeDivide(1.0, 0.0), kInf);
    EXPECT_EQ(ieeeDivide(-1.0, 0.0), -kInf);
    EXPECT_EQ(ieeeDivide(1.0, -0.0), -kInf);
    EXPECT_TRUE(std::isnan(ieeeDivide(0.0, 0.0)));
    EXPECT_TRUE(std::isnan(ieeeDivide(kNaN, 0.0)));
}

TEST(NumberFormatTest, GeneralNotationAsPrintf) {
    EXPECT_EQ(formatGeneral(2.0), "2");
    EXPECT_EQ(formatGeneral(1.75), "1.75");
    EXPECT_EQ(formatGeneral(1234567.0), "1.23457e+06");
    EXPECT_EQ(formatFieldReal(2048.0), "2048");
    EXPECT_EQ(formatFieldReal(23.0), "23");
    EXPECT_EQ(formatFieldReal(0.1), "0.1");
    EXPECT_EQ(formatFieldReal(1.0 / 3.0), "0.333333333333333");
    EXPECT_EQ(formatFieldReal(-3.0), "-3");
    EXPECT_EQ(formatInt(kMin), "-2147483648");
}

} // namespace
} // namespace ombrix
