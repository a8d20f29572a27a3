/*
 * Pins the exact characters that figureText, countText and figureDecimals give for chosen numbers.
 * Larger sets of cases sit in tables whose rows pair an input with its whole expected text, and a
 * loop checks them one by one. A figure's kind sets how many decimals it is rounded to, the
 * rounding goes by the binary value the double really holds, and sign and commas follow from the
 * rounded digits. Counts are 64-bit integers and must be grouped in the same way. The tests share
 * no state, so they can run in any order.
 */
#include "core/figure_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>

namespace ombrix {
namespace {

// One table row. The kind decides the rounding place: 2.5 is "3" as Kbps, while 0.25 keeps one
// decimal as Gigabytes and gives "0.3".
struct FigureCase {
    double value;
    FigureKind kind;
    // Compared in full, so a unit, a space or a missing trailing zero would fail the row.
    const char* text;
};

// Each halfway case is exact in binary; the double just below it rounds down. Decimal texts such
// as 0.15 are slightly below their halves as doubles, and round down too.
TEST(FigureTextTest, RoundsTheExactValueHalvesAwayFromZero) {
    const double belowQuarter = std::nextafter(0.25, 0.0);
    const double belowTwoAndAHalf = std::nextafter(2.5, 0.0);
    // Scaling before rounding would fail here: 0.15 * 10 comes out as exactly 1.5 in double
    // arithmetic and would give "0.2", though the double itself lies below the half.
    const FigureCase cases[] = {
        {0.25, FigureKind::Gigabytes, "0.3"},
        {belowQuarter, FigureKind::Gigabytes, "0.2"},
        {2.5, FigureKind::Kbps, "3"},
        {belowTwoAndAHalf, FigureKind::Kbps, "2"},
        {-0.25, FigureKind::Terabytes, "-0.3"},
        {-2.5, FigureKind::Kbps, "-3"},
        {0.15, FigureKind::Mbps, "0.1"},
        {0.05, FigureKind::Mbps, "0.1"},
        {0.35, FigureKind::Gigabytes, "0.3"},
        {427.54394531249994, FigureKind::Gigabytes, "427.5"},
        {8732.81249999, FigureKind::Gigabytes, "8,732.8"},
        {1512.2848452317057, FigureKind::Kbps, "1,512"},
        {2405.618178565039, FigureKind::Kbps, "2,406"},
        {55.25, FigureKind::Mbps, "55.3"},
        {24.0, FigureKind::Mbps, "24.0"},
        {0.0, FigureKind::Gigabytes, "0.0"},
        // An events' share in per cent: 12 events of 60 s an hour, and 7 of 13 s.
        {0.2 * 100.0, FigureKind::Percent, "20.0"},
        {(7.0 * 13.0) / 3600.0 * 100.0, FigureKind::Percent, "2.5"},
        {0.25, FigureKind::Percent, "0.3"},
        {13.0, FigureKind::Drives, "13"},
        {0.0, FigureKind::Drives, "0"},
    };
    for (const auto& c : cases) {
        // Every row fails at this same source line, so the message carries the input to tell which
        // one it was.
        EXPECT_EQ(figureText(c.value, c.kind), c.text) << c.value;
    }
}

TEST(FigureTextTest, CarriesIntoNewDigits) {
    // 9.96 is 99.6 tenths, which round to 100: the carry runs through both nines and puts a new
    // digit in front.
    EXPECT_EQ(figureText(9.96, FigureKind::Gigabytes), "10.0");
    EXPECT_EQ(figureText(99.95, FigureKind::Terabytes), "100.0");
    // The carry turns three digits into four, so the comma can only be placed after rounding.
    EXPECT_EQ(figureText(999.5, FigureKind::Kbps), "1,000");
    EXPECT_EQ(figureText(9.95, FigureKind::Gigabytes), "9.9"); // 9.9499999999999993
}

TEST(FigureTextTest, ZeroHasNoSign) {
    EXPECT_EQ(figureText(-0.0, FigureKind::Gigabytes), "0.0");
    // The sign depends on the rounded digits, not on the input: -0.04 is below zero but rounds to
    // 0.0 and loses its minus.
    EXPECT_EQ(figureText(-0.04, FigureKind::Gigabytes), "0.0");
    EXPECT_EQ(figureText(-0.4, FigureKind::Kbps), "0");
    EXPECT_EQ(figureText(-0.05, FigureKind::Gigabytes), "-0.1"); // -0.05000000000000000277
}

TEST(FigureTextTest, ExtremeValues) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    // Infinities and NaN come out as bare words, with no decimals and no commas, whatever the
    // kind.
    EXPECT_EQ(figureText(kInf, FigureKind::Gigabytes), "inf");
    EXPECT_EQ(figureText(-kInf, FigureKind::Kbps), "-inf");
    EXPECT_EQ(figureText(std::numeric_limits<double>::quiet_NaN(), FigureKind::Mbps), "nan");
    // The smallest positive double has its first nonzero digit at the 324th decimal, far past the
    // one shown.
    EXPECT_EQ(figureText(5e-324, FigureKind::Gigabytes), "0.0");
    // 1e20 is exact as a double but beyond any 64-bit integer, so the whole part cannot pass
    // through one.
    EXPECT_EQ(figureText(1e20, FigureKind::Terabytes), "100,000,000,000,000,000,000.0");
    EXPECT_EQ(figureText(-1e20, FigureKind::Terabytes), "-100,000,000,000,000,000,000.0");
    // 309 digits in 103 groups of three, 102 commas between them.
    const std::string largest = figureText(std::numeric_limits<double>::max(), FigureKind::Kbps);
    EXPECT_EQ(largest.size(), 309U + 102U);
    EXPECT_TRUE(largest.starts_with("179,769,313,486,231,570,"));
    // The last digits belong to the exact value; the shortest form, 1.7976931348623157e308, padded
    // with zeros would end in ",000".
    EXPECT_TRUE(largest.ends_with(",368"));
    // A minus sign, 309 digits, 102 commas, then the point with two decimals: 415 characters.
    EXPECT_EQ(figureText(-std::numeric_limits<double>::max(), FigureKind::Money).size(),
              1U + 309U + 102U + 3U);
}

// Groups of three from the point leftwards, at every length of the whole part, and after a
// carry that makes a new group; the decimals are never grouped.
TEST(FigureTextTest, GroupsTheWholePartByThousands) {
    // The sign does not count towards a group: -999 is four characters long yet takes no comma,
    // and -1000 takes one.
    const FigureCase cases[] = {
        {999.0, FigureKind::Drives, "999"},
        {1000.0, FigureKind::Drives, "1,000"},
        {-999.0, FigureKind::Drives, "-999"},
        {-1000.0, FigureKind::Drives, "-1,000"},
        {55995.7, FigureKind::Gigabytes, "55,995.7"},
        {3120.0, FigureKind::Money, "3,120.00"},
        {123456.789, FigureKind::Money, "123,456.79"},
        {1234567.0, FigureKind::Kbps, "1,234,567"},
        {12345678.25, FigureKind::Mbps, "12,345,678.3"},
        {-12345678.25, FigureKind::Mbps, "-12,345,678.3"},
        {0.123456, FigureKind::Money, "0.12"},
        {999.95, FigureKind::Gigabytes, "1,000.0"},      // 999.950000000000045
        {999999.95, FigureKind::Gigabytes, "999,999.9"}, // 999999.949999999953
        {999999.96, FigureKind::Gigabytes, "1,000,000.0"},
        {-999999.96, FigureKind::Gigabytes, "-1,000,000.0"},
        {999999.5, FigureKind::Kbps, "1,000,000"},
        {99999.995, FigureKind::Money, "99,999.99"}, // 99999.994999999995
        {99999.996, FigureKind::Money, "100,000.00"},
        {999.9999, FigureKind::Terabytes, "1,000.0"},
        {-0.0001, FigureKind::Money, "0.00"},
        {-0.4999, FigureKind::Drives, "0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(figureText(c.value, c.kind), c.text) << c.value;
    }
}

TEST(FigureTextTest, CountsAreGroupedAlike) {
    // The smallest 64-bit value is the edge case: its magnitude is one more than the largest
    // value, so it cannot be negated within the signed type.
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, "0"},
        {7, "7"},
        {999, "999"},
        {1000, "1,000"},
        {-1000, "-1,000"},
        {-999, "-999"},
        {100000, "100,000"},
        {1000000, "1,000,000"},
        {std::numeric_limits<std::int64_t>::max(), "9,223,372,036,854,775,807"},
        {std::numeric_limits<std::int64_t>::min(), "-9,223,372,036,854,775,808"},
    };
    for (const auto& [count, text] : cases) {
        EXPECT_EQ(countText(count), text) << count;
    }
}

// Money to the cent from the exact double: 2.675 is 2.67499999999999982236431605997495353..., and
// rounds down.
TEST(FigureTextTest, MoneyToTheCent) {
    // Multiplying by 100 first would turn 2.675 into exactly 267.5 and give "2.68". In the last
    // row the amount in cents, about 2.1e20, would not fit a 64-bit integer either.
    const FigureCase cases[] = {
        {3120.0, FigureKind::Money, "3,120.00"},
        {52.0, FigureKind::Money, "52.00"},
        {41.665, FigureKind::Money, "41.66"}, // 41.664999999999999147
        {1742.6688796680498, FigureKind::Money, "1,742.67"},
        {2.675, FigureKind::Money, "2.67"},
        {0.125, FigureKind::Money, "0.13"},
        {0.005, FigureKind::Money, "0.01"}, // 0.005000000000000000104
        {0.004999, FigureKind::Money, "0.00"},
        {99.995, FigureKind::Money, "100.00"}, // 99.99500000000000455
        {9.999, FigureKind::Money, "10.00"},
        {2.147483647e18, FigureKind::Money, "2,147,483,647,000,000,000.00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(figureText(c.value, c.kind), c.text) << c.value;
    }
}

// The tables above rely on the same numbers, as in "24.0" for Mbps, "13" for Drives and "52.00"
// for Money, so changing one of these changes those texts too.
TEST(FigureTextTest, DecimalsByKind) {
    EXPECT_EQ(figureDecimals(FigureKind::Gigabytes), 1);
    EXPECT_EQ(figureDecimals(FigureKind::Terabytes), 1);
    EXPECT_EQ(figureDecimals(FigureKind::Mbps), 1);
    EXPECT_EQ(figureDecimals(FigureKind::Kbps), 0);
    EXPECT_EQ(figureDecimals(FigureKind::Drives), 0);
    EXPECT_EQ(figureDecimals(FigureKind::Money), 2);
}

} // namespace
} // namespace ombrix
