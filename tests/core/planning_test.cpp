/*
 * Tests the planning solvers in three ways: against the calculator's own estimate on random
 * questions, against fixed answers from a separate model, and at the edges of the accepted input.
 * For the random questions, estimatedDrives recomputes the drives for a solver's answer and for
 * the next step beyond it, which shows that the answer both fits and is the largest. randomFit
 * feeds the fit and the compare tests alike, and its questions must pass the check functions
 * before they are solved.
 */
#include "core/planning.h"

#include "core/drive_size.h"
#include "core/estimate.h"
#include "core/form_values.h"
#include "tests/support/recording_form.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>

namespace ombrix {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
// NaN fails every ordered comparison, so a range check that only looks for values below the
// minimum or above the maximum would let it through; the refusal cases use it for hours and rate.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

/// The drives that the calculator's own Recording Time estimate gives: the independent side of
/// the maximality checks.
std::int32_t estimatedDrives(const CameraSelection& s, std::int32_t cameras, std::int32_t storageGb,
                             const RecordingPeriod& period) {
    FormValues values;
    values.m_nMode = 0;
    values.m_nCameras = cameras;
    values.m_nStorageGb = storageGb;
    values.m_nDays = period.days;
    values.m_dHours = period.hours;
    testing::RecordingForm form(values);
    form.resolution = s.resolution;
    form.standard = s.standard;
    form.frameRate = s.frameRate;
    // The flag tells the form whether a custom rate is in force. Without one, the 2048.0 set below
    // only fills the field.
    form.customRate = s.customKbps.has_value();
    values.m_dCustomKbps = s.customKbps.value_or(2048.0);
    runEstimate(values, form);
    return values.m_nDrives;
}

FitQuestion randomFit(std::mt19937_64& rng) {
    // Both ends are included, so pick(0, 24) can reach each of the 25 catalogue sizes.
    auto pick = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(rng);
    };
    FitQuestion q;
    // The draws in a braced list run left to right, so a given seed fills these fields in a fixed
    // order.
    q.selection = {pick(0, 4), pick(0, 1), pick(0, 16), std::nullopt};
    // About one question in three has a custom rate; the rest use the rate that goes with the
    // resolution, standard and frame rate.
    if (pick(0, 2) == 0) {
        q.selection.customKbps = std::uniform_real_distribution<double>(0.0, 32768.0)(rng);
    }
    q.cameras = pick(1, 128);
    // A quarter of the questions take any size from 1 to 30000 GB, so the solver is also tried on
    // sizes outside the catalogue.
    q.storageGb = pick(0, 3) == 0
                      ? pick(1, 30000)
                      : ExtendedStorageSizes[static_cast<std::size_t>(pick(0, 24))].capacityGb;
    // Half the questions have at most 12 drives, which makes tight fits common; a single wide
    // range would seldom draw so few.
    q.drives = pick(0, 1) == 0 ? pick(1, 12) : pick(1, 3000);
    q.period.days = pick(0, 3) == 0 ? pick(0, 36500) : pick(0, 90);
    q.period.hours = pick(0, 1) == 0 ? static_cast<double>(pick(0, 23))
                                     : std::uniform_real_distribution<double>(0.0, 24.0)(rng);
    // checkFit refuses a recording time of zero, so that draw becomes one hour.
    if (q.period.days == 0 && q.period.hours == 0.0) {
        q.period.hours = 1.0;
    }
    return q;
}

TEST(FitTest, EachAnswerFitsAndTheNextCameraKbpsOrFasterFrameRateDoesNot) {
    // The fixed seed repeats the same questions on each run, though the standard leaves the
    // distributions' algorithms open, so another standard library may draw different ones.
    std::mt19937_64 rng(20261111);
    for (int i = 0; i < 400; ++i) {
        const FitQuestion q = randomFit(rng);
        // The check returns a refusal or nothing, so false means that the question was accepted.
        ASSERT_FALSE(checkFit(q));
        const FitAnswer a = solveFit(q);
        // Names the question in each failure message, since the loop gives no other clue to which
        // one failed.
        SCOPED_TRACE("case " + std::to_string(i) + ": " + std::to_string(q.cameras) + " cameras, " +
                     std::to_string(q.drives) + " x " + std::to_string(q.storageGb) + " GB, " +
                     std::to_string(q.period.days) + " days " + std::to_string(q.period.hours) +
                     " hours");

        // An answer of 0 cameras has no fit to confirm; the check below still shows that one
        // camera is too many.
        if (a.maxCameras >= 1) {
            EXPECT_LE(estimatedDrives(q.selection, a.maxCameras, q.storageGb, q.period), q.drives);
        }
        // 128 is the most cameras a question may have, so at that answer there is no next camera
        // to try.
        if (a.maxCameras < 128) {
            EXPECT_GT(estimatedDrives(q.selection, a.maxCameras + 1, q.storageGb, q.period),
                      q.drives);
        }

        CameraSelection custom = q.selection;
        // The limit is for the question's own number of cameras and replaces any custom rate that
        // it came with.
        custom.customKbps = a.maxCustomKbps;
        EXPECT_GE(a.maxCustomKbps, 0.0);
        EXPECT_LE(a.maxCustomKbps, 32768.0);
        EXPECT_LE(estimatedDrives(custom, q.cameras, q.storageGb, q.period), q.drives);
        if (a.maxCustomKbps < 32768.0) {
            // Steps to the very next double, so the answer must be the largest rate that fits and
            // not merely close to it. At 32768 the range ends and there is no step to try.
            custom.customKbps = std::nextafter(a.maxCustomKbps, kInf);
            EXPECT_GT(estimatedDrives(custom, q.cameras, q.storageGb, q.period), q.drives);
        }
        EXPECT_EQ(a.maxWholeKbps, static_cast<std::int32_t>(std::floor(a.maxCustomKbps)));

        for (int resolution = 0; resolution < 5; ++resolution) {
            // Starts with no custom rate, because the fastest frame rate is judged on the rates of
            // the list even when the question has a custom one.
            CameraSelection at{resolution, q.selection.standard, 0, std::nullopt};
            const auto& fastest = a.fastestFrameRates[static_cast<std::size_t>(resolution)];
            // Position 0 is the fastest and 16 the last. With no answer, 17 makes the loop below
            // try all the positions, and each must need too many drives; an answer of 3 makes it
            // try 0, 1 and 2.
            const int firstFit = fastest.value_or(17);
            for (int position = 0; position < firstFit; ++position) {
                at.frameRate = position;
                EXPECT_GT(estimatedDrives(at, q.cameras, q.storageGb, q.period), q.drives);
            }
            if (fastest) {
                at.frameRate = *fastest;
                EXPECT_LE(estimatedDrives(at, q.cameras, q.storageGb, q.period), q.drives);
            }
        }
    }
}

// One question with its expected answers. The array holds a frame-rate position for each
// resolution, in list order, and is empty where none fits.
struct FitCase {
    const char* name;
    FitQuestion question;
    std::int32_t maxCameras;
    double maxCustomKbps;
    std::array<std::optional<int>, 5> fastest;
};

// GoogleTest finds this by argument-dependent lookup and prints the case by name; without it, a
// failure would show the raw bytes of the struct.
void PrintTo(const FitCase& c, std::ostream* out) {
    *out << c.name;
}

// The fixture holds no state; it only carries the FitCase parameter to the test.
class FitCases : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitCases, GivesTheModelsAnswers) {
    const FitCase& c = GetParam();
    const FitAnswer a = solveFit(c.question);
    // Only this answer depends on the custom rate. In the two NTSC cases, 32 cameras fit at about
    // 523.12 kb/s, some 16740 kb/s in all; with 700 kb/s in force, 23 cameras fit and 24 would
    // need 16800.
    EXPECT_EQ(a.maxCameras, c.maxCameras);
    // Compared exactly, with no tolerance, so a change in the order of the floating-point steps
    // can fail here.
    EXPECT_EQ(a.maxCustomKbps, c.maxCustomKbps);
    EXPECT_EQ(a.fastestFrameRates, c.fastest);
}

// Expected answers from the separate Python model (tests/plan/plan_model.py).
INSTANTIATE_TEST_SUITE_P(
    Fit, FitCases,
    ::testing::Values(FitCase{"worked_example_drives_fit_exactly_sixteen",
                              {{0, 0, 0, std::nullopt}, 16, 500, 24, {30, 0.0}},
                              16,
                              2110.6602254428344,
                              {0, 0, 0, 0, 0}},
                      FitCase{"eight_drives",
                              {{0, 0, 0, std::nullopt}, 16, 500, 8, {30, 0.0}},
                              5,
                              703.5534084809448,
                              {8, 7, 6, 2, 0}},
                      FitCase{
                          "nothing_fits",
                          {{0, 0, 0, std::nullopt}, 128, 80, 1, {36500, 23.0}},
                          0,
                          0.0014456197328902329,
                          {std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt}},
                      FitCase{"everything_fits",
                              {{0, 0, 0, std::nullopt}, 1, 2000, 1, {0, 1.0}},
                              128,
                              32768.0,
                              {0, 0, 0, 0, 0}},
                      FitCase{"ntsc_recommended",
                              {{1, 1, 3, std::nullopt}, 32, 4000, 3, {60, 12.5}},
                              16,
                              523.1240489909951,
                              {9, 7, 6, 2, 0}},
                      FitCase{"ntsc_customized_rate_in_force",
                              {{1, 1, 3, 700.0}, 32, 4000, 3, {60, 12.5}},
                              23,
                              523.1240489909951,
                              {9, 7, 6, 2, 0}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(FitTest, RefusesBadValuesWithTheFieldAndWhatItWants) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*change)(FitQuestion&);
        Refusal refusal;
    };
    // Each case spoils one thing and expects the name of the field and the full message, with the
    // value found. A time of zero involves two fields and is reported under days.
    const Case cases[] = {
        {"no drives",
         [](FitQuestion& q) { q.drives = 0; },
         {"drives", "wants a whole number of 1 or more, found 0"}},
        {"days above the limit",
         [](FitQuestion& q) { q.period.days = 36501; },
         {"days", "wants a whole number from 0 to 36500, found 36501"}},
        {"negative days",
         [](FitQuestion& q) { q.period.days = -1; },
         {"days", "wants a whole number from 0 to 36500, found -1"}},
        {"hours of 24",
         [](FitQuestion& q) { q.period.hours = 24.0; },
         {"hours", "wants a number from 0 up to but not including 24, found 24"}},
        {"negative hours",
         [](FitQuestion& q) { q.period.hours = -0.5; },
         {"hours", "wants a number from 0 up to but not including 24, found -0.5"}},
        {"hours not a number",
         [](FitQuestion& q) { q.period.hours = kNaN; },
         {"hours", "wants a number from 0 up to but not including 24, found nan"}},
        {"no time",
         [](FitQuestion& q) {
             q.period = {0, 0.0};
         },
         {"days", "wants days and hours that make a recording time above 0, found 0 days and 0 "
                  "hours"}},
        {"no cameras",
         [](FitQuestion& q) { q.cameras = 0; },
         {"cameras", "wants a whole number from 1 to 128, found 0"}},
        {"too many cameras",
         [](FitQuestion& q) { q.cameras = 129; },
         {"cameras", "wants a whole number from 1 to 128, found 129"}},
        {"rate above the limit",
         [](FitQuestion& q) { q.selection.customKbps = 32768.5; },
         {"customKbps", "wants a number from 0 to 32768, found 32768.5"}},
        {"negative rate",
         [](FitQuestion& q) { q.selection.customKbps = -1.0; },
         {"customKbps", "wants a number from 0 to 32768, found -1"}},
        {"rate not a number",
         [](FitQuestion& q) { q.selection.customKbps = kNaN; },
         {"customKbps", "wants a number from 0 to 32768, found nan"}},
        {"no storage",
         [](FitQuestion& q) { q.storageGb = 0; },
         {"storage", "wants a drive size above 0 GB, found 0GB"}},
        {"frame rate outside the list",
         [](FitQuestion& q) { q.selection.frameRate = 17; },
         {"frameRate", "wants a frame-rate position from 0 to 16, found 17"}},
        {"resolution outside the list",
         [](FitQuestion& q) { q.selection.resolution = -1; },
         {"resolution", "wants a resolution position from 0 to 4, found -1"}},
        {"standard outside the list",
         [](FitQuestion& q) { q.selection.standard = 2; },
         {"standard", "wants 0 for PAL or 1 for NTSC, found 2"}},
    };
    for (const auto& c : cases) {
        // Each case starts from a fresh question that is known to pass, so the refusal can only
        // come from the change.
        FitQuestion q{{0, 0, 0, std::nullopt}, 16, 500, 24, {30, 0.0}};
        ASSERT_FALSE(checkFit(q));
        c.change(q);
        EXPECT_EQ(checkFit(q), c.refusal) << c.name;
    }
}

TEST(FitTest, AcceptsTheEdgesOfEachRange) {
    // The first row takes the least of each range, with 0x1p-1074, the smallest double above zero,
    // as its whole recording time. The second takes the greatest: 0x1.7ffffffffffffp4 is the last
    // double below 24, and 2147483647 is the largest 32-bit integer.
    const FitQuestion edges[] = {
        {{4, 1, 16, 0.0}, 1, 1, 1, {0, 0x1p-1074}},
        {{0, 0, 0, 32768.0}, 128, 2147483647, 2147483647, {36500, 0x1.7ffffffffffffp4}},
    };
    for (const auto& q : edges) {
        EXPECT_EQ(checkFit(q), std::nullopt);
    }
}

TEST(CompareTest, CatalogueRowsAreTheEstimatesDrives) {
    std::mt19937_64 rng(7);
    for (int i = 0; i < 200; ++i) {
        // Reuses the fit generator; the storage size and drive count are dropped, since a
        // comparison works out the drives for each size itself.
        FitQuestion random = randomFit(rng);
        const CompareQuestion q{random.selection, random.cameras, random.period};
        ASSERT_FALSE(checkCompare(q));
        const auto rows = compareDriveSizes(q);
        // Must hold before the loop, which uses the same index into the catalogue.
        ASSERT_EQ(rows.size(), 25U);
        for (std::size_t s = 0; s < rows.size(); ++s) {
            EXPECT_EQ(rows[s].size.label, ExtendedStorageSizes[s].label);
            EXPECT_EQ(rows[s].drives,
                      estimatedDrives(q.selection, q.cameras, rows[s].size.capacityGb, q.period))
                << rows[s].size.label;
        }
    }
}

TEST(CompareTest, GivesTheModelsDriveCounts) {
    // In the first case, 16 cameras write 11643.75 GB in 30 days, so 80 GB drives come to 145.5,
    // rounded up to 146. In the second, about 49680 GB divides into 621 drives of 80 GB with
    // nothing over, so no drive is added. A time of zero gives 0 drives for each size.
    const struct {
        CompareQuestion question;
        std::vector<std::int32_t> drives;
    } cases[] = {
        {{{0, 0, 0, std::nullopt}, 16, {30, 0.0}},
         {146, 73, 47, 37, 30, 24, 20, 19, 16, 12, 10, 8, 6, 4, 3, 2, 2, 2, 1, 1, 1, 1, 1, 1, 1}},
        {{{0, 0, 0, 32768.0}, 128, {1, 0.0}},
         {621, 311, 199, 156, 125, 100, 83, 78, 67, 50, 42, 34, 25,
          17,  13,  9,   7,   5,   5,   4,  4,  3,  3,  3,  3}},
        {{{3, 1, 9, std::nullopt}, 7, {0, 0.0}}, std::vector<std::int32_t>(25, 0)},
    };
    for (const auto& c : cases) {
        ASSERT_FALSE(checkCompare(c.question));
        std::vector<std::int32_t> drives;
        for (const SizeRow& row : compareDriveSizes(c.question)) {
            drives.push_back(row.drives);
        }
        EXPECT_EQ(drives, c.drives);
    }
}

TEST(CompareTest, RefusesAsFitDoesButTakesNoTimeAtAll) {
    CompareQuestion q{{0, 0, 0, std::nullopt}, 16, {0, 0.0}};
    // With no time to record, the comparison still has an answer, 0 drives, while a fit would have
    // no limit to find.
    EXPECT_EQ(checkCompare(q), std::nullopt);
    q.period.hours = 24.0;
    EXPECT_EQ(checkCompare(q),
              (Refusal{"hours", "wants a number from 0 up to but not including 24, found 24"}));
    // Puts the hours back in range so that the camera count is the only thing left to refuse.
    q.period.hours = 0.0;
    q.cameras = 200;
    EXPECT_EQ(checkCompare(q),
              (Refusal{"cameras", "wants a whole number from 1 to 128, found 200"}));
}

} // namespace
} // namespace ombrix
