/*
 * Checks the table of recommended bit rates, the lookup and the text made from it, and
 * refreshRate, which carries a looked-up rate into the form values. The table tests walk the whole
 * array and hold it to general rules, while the lookup and text tests go through lists of worked
 * cases. The refresh tests build a RecordingForm on the same FormValues that they inspect
 * afterwards. The form logs its calls with a snapshot of the values, so both the end state and the
 * order of the calls can be compared.
 */
#include "core/rate_table.h"

#include "core/form_values.h"
#include "tests/support/recording_form.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace ombrix {
namespace {

using testing::FormCall;
using testing::RecordingForm;

// Sixty-fourths are exact in a double and make whole kb/s: 0.078125 is 5/64, and 0.078125 * 1024
// is 80. A rate off this grid would lose its fraction when the text is cut and could make the
// exact comparisons in the tests below fail.
TEST(RateTableTest, EveryEntryIsAWholeSixtyFourthWithinRange) {
    std::set<double> distinct;
    for (const auto& standard : RateTable) {
        for (const auto& row : standard) {
            for (double rate : row) {
                EXPECT_GE(rate, 0.03125);
                EXPECT_LE(rate, 2.0);
                EXPECT_EQ(std::floor(rate * 64.0), rate * 64.0) << rate;
                distinct.insert(rate);
            }
        }
    }
    // A rate added to the table changes this count and needs a row of its own in
    // EveryTableRateShowsItsTextAndWorkingRate.
    EXPECT_EQ(distinct.size(), 22u);
}

// The indexes are standard (0 PAL, 1 NTSC), frame-rate position and resolution position. Comparing
// a cell with its direct neighbours is enough, because the steps chain along a whole row or
// column.
TEST(RateTableTest, ColumnsAndRowsNeverRiseAndNtscNeverExceedsPal) {
    for (int s = 0; s < 2; ++s) {
        for (int p = 0; p < kFrameRateCount; ++p) {
            for (int r = 0; r < 5; ++r) {
                const double rate = RateTable[s][p][r];
                if (p > 0) {
                    EXPECT_LE(rate, RateTable[s][p - 1][r]);
                }
                if (r > 0) {
                    EXPECT_LE(rate, RateTable[s][p][r - 1]);
                }
                EXPECT_LE(RateTable[1][p][r], RateTable[0][p][r]);
            }
        }
    }
    // At these positions both standards share one row of rates. Elsewhere they may differ, as at
    // position 1 for resolution 0: 1.75 for PAL and 1.5 for NTSC.
    for (int p : {0, 13, 14, 15, 16}) {
        EXPECT_EQ(RateTable[0][p], RateTable[1][p]) << "position " << p;
    }
}

// A resolution or frame rate outside its list gives no rate, but the standard is not refused: -1
// and 2 read the NTSC rates just as 1 does.
TEST(RateTableTest, RecommendedRateLookups) {
    struct Case {
        const char* name;
        int resolution, standard, frameRate;
        std::optional<double> rate;
    };
    const Case cases[] = {
        {"4CIF PAL 25", 0, 0, 0, 2.0},
        {"QCIF NTSC 1/16", 4, 1, 16, 0.03125},
        {"4CIF PAL 22", 0, 0, 1, 1.75},
        {"4CIF NTSC 22", 0, 1, 1, 1.5},
        {"standard -1 reads NTSC", 0, -1, 1, 1.5},
        {"standard 2 reads NTSC", 0, 2, 1, 1.5},
        {"CIF NTSC 8", 3, 1, 8, 0.21875},
        {"2CIF PAL 4", 2, 0, 10, 0.21875},
        {"resolution -1", -1, 0, 0, std::nullopt},
        {"resolution 5", 5, 0, 0, std::nullopt},
        {"frame rate -1", 0, 0, -1, std::nullopt},
        {"frame rate 17", 0, 0, 17, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(recommendedRate(c.resolution, c.standard, c.frameRate), c.rate) << c.name;
    }
}

// From 1 Mb/s up the text keeps two decimals, below that whole kb/s: 1.999 gives 1.99, and 0.999 *
// 1024 = 1022.976 gives 1022. The number has six significant digits at most, so 12345.678 shows as
// 12345.7.
TEST(RateTableTest, FormatRateCutsAndNeverRounds) {
    struct Case {
        double rate;
        const char* text;
    };
    const Case cases[] = {
        {2.0, "2 Mb/s"},       {1.75, "1.75 Mb/s"},
        {1.5, "1.5 Mb/s"},     {1.25, "1.25 Mb/s"},
        {1.0, "1 Mb/s"},       {0.875, "896 kb/s"},
        {0.75, "768 kb/s"},    {0.4375, "448 kb/s"},
        {0.21875, "224 kb/s"}, {0.078125, "80 kb/s"},
        {0.03125, "32 kb/s"},  {1.999, "1.99 Mb/s"},
        {0.999, "1022 kb/s"},  {0.0, "0 kb/s"},
        {1000.0, "1000 Mb/s"}, {12345.678, "12345.7 Mb/s"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatRate(c.rate), c.text) << c.rate;
    }
}

// The largest 32-bit count of hundredths, 2147483647, is 21474836.47 Mb/s, which six significant
// digits show as 2.14748e+07. The kb/s form stops at the lowest 32-bit value instead.
TEST(RateTableTest, FormatRateOutsideItsDomainIsDefined) {
    // Beyond 32 bits the hundredths saturate; NaN and negatives take the kb/s form.
    EXPECT_EQ(formatRate(1e300), "2.14748e+07 Mb/s");
    EXPECT_EQ(formatRate(std::numeric_limits<double>::infinity()), "2.14748e+07 Mb/s");
    EXPECT_EQ(formatRate(std::nan("")), "0 kb/s");
    EXPECT_EQ(formatRate(-1.0), "-1024 kb/s");
    EXPECT_EQ(formatRate(-1e300), "-2147483648 kb/s");
}

TEST(RefreshRateTest, EveryTableRateShowsItsTextAndWorkingRate) {
    // One cell of the table for each of its 22 rates: what the display shows and the megabytes
    // per hour per camera that refreshRate leaves, each worked out by hand (Mb/s x 450).
    struct Case {
        int resolution, standard, frameRate;
        double rate;
        const char* text;
        double working;
    };
    const Case cases[] = {
        {0, 0, 0, 2.0, "2 Mb/s", 900.0},          {0, 0, 1, 1.75, "1.75 Mb/s", 787.5},
        {0, 1, 1, 1.5, "1.5 Mb/s", 675.0},        {2, 0, 0, 1.25, "1.25 Mb/s", 562.5},
        {2, 0, 2, 1.0, "1 Mb/s", 450.0},          {2, 0, 4, 0.875, "896 kb/s", 393.75},
        {3, 0, 0, 0.75, "768 kb/s", 337.5},       {3, 0, 2, 0.625, "640 kb/s", 281.25},
        {3, 0, 4, 0.5, "512 kb/s", 225.0},        {3, 1, 4, 0.4375, "448 kb/s", 196.875},
        {3, 0, 6, 0.375, "384 kb/s", 168.75},     {3, 0, 7, 0.3125, "320 kb/s", 140.625},
        {3, 0, 8, 0.25, "256 kb/s", 112.5},       {3, 1, 8, 0.21875, "224 kb/s", 98.4375},
        {4, 0, 0, 0.1875, "192 kb/s", 84.375},    {4, 0, 2, 0.15625, "160 kb/s", 70.3125},
        {4, 0, 4, 0.125, "128 kb/s", 56.25},      {2, 1, 11, 0.09375, "96 kb/s", 42.1875},
        {4, 0, 7, 0.078125, "80 kb/s", 35.15625}, {4, 0, 8, 0.0625, "64 kb/s", 28.125},
        {4, 0, 9, 0.046875, "48 kb/s", 21.09375}, {4, 0, 10, 0.03125, "32 kb/s", 14.0625},
    };
    for (const auto& c : cases) {
        FormValues v;
        RecordingForm form(v);
        form.resolution = c.resolution;
        form.standard = c.standard;
        form.frameRate = c.frameRate;
        refreshRate(v, form);
        EXPECT_EQ(recommendedRate(c.resolution, c.standard, c.frameRate), c.rate) << c.text;
        EXPECT_EQ(v.m_strBitRate, c.text);
        // Exact equality holds because a sixty-fourth times 450 has no rounding: 0.21875 * 450 is
        // 98.4375.
        EXPECT_EQ(v.m_dRate, c.working) << c.text;
        EXPECT_EQ(formatRate(c.rate), c.text);
    }
}

TEST(RefreshRateTest, SetsTextAndWorkingRateThenRewrites) {
    FormValues v;
    // A starting value unlike the expected one shows that the rate is replaced and not merely
    // left: 0.03125 * 450 gives 14.0625.
    v.m_dRate = 123.0;
    RecordingForm form(v);
    form.resolution = 4;
    form.standard = 1;
    form.frameRate = 16;
    refreshRate(v, form);
    EXPECT_EQ(v.m_strBitRate, "32 kb/s");
    EXPECT_EQ(v.m_dRate, 14.0625);
    using K = FormCall::Kind;
    EXPECT_EQ(form.kinds(),
              (std::vector<K>{K::SelectedIndex, K::SelectedIndex, K::SelectedIndex, K::Rewrite}));
    // The rewrite sees the new values.
    EXPECT_EQ(form.calls.back().snapshot.m_strBitRate, "32 kb/s");
}

TEST(RefreshRateTest, ChangesOnlyRateAndText) {
    FormValues v;
    v.m_dHours = 7.5;
    v.m_nDays = 3;
    v.m_nDrives = 9;
    v.m_dCustomKbps = 100.0;
    v.m_nMode = 1;
    RecordingForm form(v);
    form.frameRate = 1;
    refreshRate(v, form);
    FormValues expected = v;
    expected.m_strBitRate = "1.75 Mb/s";
    expected.m_dRate = 787.5;
    EXPECT_EQ(v, expected);
}

// The resolution is asked first, and a bad one ends the lookup before the other two lists are
// read. The form is still rewritten, with the values as they were.
TEST(RefreshRateTest, ResolutionOutOfRangeAsksNoOtherListAndKeepsValues) {
    for (int resolution : {-1, 5}) {
        FormValues v;
        RecordingForm form(v);
        form.resolution = resolution;
        refreshRate(v, form);
        using K = FormCall::Kind;
        EXPECT_EQ(form.kinds(), (std::vector<K>{K::SelectedIndex, K::Rewrite}));
        EXPECT_EQ(v, FormValues{});
    }
}

// The 900.0 and "2 Mb/s" are what a new FormValues starts with, so finding them here means that
// the failed lookup wrote neither.
TEST(RefreshRateTest, FrameRateOutOfRangeKeepsWorkingRateAndText) {
    FormValues v;
    RecordingForm form(v);
    form.frameRate = 17;
    refreshRate(v, form);
    EXPECT_EQ(v.m_dRate, 900.0);
    EXPECT_EQ(v.m_strBitRate, "2 Mb/s");
    EXPECT_EQ(form.calls.back().kind, FormCall::Kind::Rewrite);
}

} // namespace
} // namespace ombrix
