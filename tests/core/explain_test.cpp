/*
 * Checks the worked steps that explain an answer: each ExplainStep has a label, an expression with
 * the numbers filled in, and a value. Short explanations are compared whole, which fixes their
 * order and number of rows, while long ones are searched by label. The plan tests cover RAID,
 * spares, schedules, events, retention and the cap on days, and one of them reads printed values
 * back to compare them with planSite. Numbers are expected with enough digits to recover the exact
 * double, so a changed order of arithmetic can alter the text.
 */
#include "core/explain.h"

#include <gtest/gtest.h>

#include <charconv>
#include <string>

namespace ombrix {
namespace {

using Steps = std::vector<ExplainStep>;

// Parses a step's value with from_chars, which ignores the locale and rounds to the nearest
// double, so the result can be compared exactly with a computed answer.
double readBack(const std::string& text) {
    double value = 0.0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Requires the entire text to be a number; a trailing unit or a stray character fails the
    // test. The failure is not fatal, so the caller still gets a value.
    EXPECT_TRUE(ec == std::errc{} && end == text.data() + text.size()) << text;
    return value;
}

// Returns the first step with this label, or nullptr if there is none, which tests also use to
// show that a row is absent. The pointer refers into the given vector and is valid only while that
// vector lives unchanged.
const ExplainStep* find(const Steps& steps, const std::string& label) {
    for (const ExplainStep& step : steps) {
        if (step.label == label) {
            return &step;
        }
    }
    return nullptr;
}

// The same question as 30 days on the form, followed from table entry to drive count: 2 Mb/s, 900
// MB, 16.171875 GB per hour, 11643.75 GB, 23.2875, 24. Comparing the whole vector also rejects
// extra rows.
TEST(ExplainTest, RecordingTimeOfTheWorkedExample) {
    EstimateQuestion q;
    q.selection = {0, 0, 0, std::nullopt};
    q.cameras = 16;
    q.storageGb = 500;
    q.period = {30, 0.0};
    const Steps expected = {
        {"recommended Mb/s", "table entry for 4CIF PAL 25 FPS", "2"},
        {"MB per hour per camera", "2 * 450", "900"},
        {"all-camera GB per hour", "(16 * 900) * 0.001123046875", "16.171875"},
        {"recording hours T", "(30 * 24) + 0", "720"},
        {"volume GB", "720 * 16.171875", "11643.75"},
        {"quotient", "11643.75 / 500", "23.2875"},
        {"drives", "ceil(23.2875)", "24"},
    };
    EXPECT_EQ(explainEstimate(q), expected);
}

// Days come from multiplying by the double nearest 1/24 and cutting: 123 * 0.041666666666666664 is
// about 5.125, so 5 days, and 123 - 120 leaves 3 hours.
TEST(ExplainTest, StorageOptionSplitsTheWholeHours) {
    EstimateQuestion q;
    q.mode = CalcMode::StorageOption;
    q.cameras = 16;
    q.storageGb = 500;
    q.drives = 4;
    const Steps fourDrives = {
        {"recommended Mb/s", "table entry for 4CIF PAL 25 FPS", "2"},
        {"MB per hour per camera", "2 * 450", "900"},
        {"all-camera GB per hour", "(16 * 900) * 0.001123046875", "16.171875"},
        {"capacity GB", "4 * 500", "2000"},
        {"whole hours", "trunc(2000 / 16.171875)", "123"},
        {"days", "trunc(123 * 0.041666666666666664)", "5"},
        {"hours", "123 - (5 * 24)", "3"},
    };
    EXPECT_EQ(explainEstimate(q), fourDrives);

    // A customized rate drops the table row, so the list starts one step later. The 2195086 days
    // stand uncut in these steps, although a run on the form would then limit the field to 36500.
    q.selection.customKbps = 1.0;
    q.cameras = 1;
    q.storageGb = 2000;
    q.drives = 13;
    const Steps slowRate = {
        {"MB per hour per camera", "1 kb/s * 0.439453125", "0.439453125"},
        {"all-camera GB per hour", "(1 * 0.439453125) * 0.001123046875", "0.0004935264587402344"},
        {"capacity GB", "13 * 2000", "26000"},
        {"whole hours", "trunc(26000 / 0.0004935264587402344)", "52682079"},
        {"days", "trunc(52682079 * 0.041666666666666664)", "2195086"},
        {"hours", "52682079 - (2195086 * 24)", "15"},
    };
    EXPECT_EQ(explainEstimate(q), slowRate);
}

// For 8 drives of 500 GB and 30 days, each answer is shown beside the next choice that no longer
// fits. Five cameras need 7.28 drives and six need 8.73. The customized rate is followed to its
// last printed digit: the lower one fills exactly 4000 GB, and the next gives 4000.0000000000005
// GB, which rounding up turns into a ninth drive.
TEST(ExplainTest, FitShowsEachAnswerAndTheStepBeyondIt) {
    const FitQuestion q{{0, 0, 0, std::nullopt}, 16, 500, 8, {30, 0.0}};
    const Steps steps = explainFit(q);
    const struct {
        const char* label;
        const char* expression;
        const char* value;
    } expected[] = {
        {"5 cameras (at most 8): drives", "ceil(7.27734375)", "8"},
        {"6 cameras (more than 8): drives", "ceil(8.732812499999998)", "9"},
        {"703.5534084809448 kb/s (at most 8): volume GB", "720 * 5.555555555555555", "4000"},
        {"703.5534084809448 kb/s (at most 8): drives", "ceil(8)", "8"},
        {"703.5534084809449 kb/s (more than 8): volume GB", "720 * 5.555555555555556",
         "4000.0000000000005"},
        {"703.5534084809449 kb/s (more than 8): drives", "ceil(8.000000000000002)", "9"},
        {"4CIF PAL 8 FPS (at most 8): drives", "ceil(7.27734375)", "8"},
        {"4CIF PAL 10 FPS (more than 8): drives", "ceil(10.188281249999998)", "11"},
        {"QCIF PAL 25 FPS (at most 8): drives", "ceil(2.1832031249999995)", "3"},
    };
    for (const auto& e : expected) {
        const ExplainStep* step = find(steps, e.label);
        // Stops the test when a label is missing, since the next lines dereference the pointer.
        ASSERT_NE(step, nullptr) << e.label;
        EXPECT_EQ(step->expression, e.expression) << e.label;
        EXPECT_EQ(step->value, e.value) << e.label;
    }
    // The fastest entry has no faster one to show.
    EXPECT_EQ(find(steps, "QCIF PAL 22 FPS (more than 8): drives"), nullptr);
}

// RAID 6 with one spare in 10 drives: 6 data, 2 parity and 1 spare make 9, leaving one idle. A
// seventh data drive would start a second array, and 7 + 4 + 1 = 12 is too many.
TEST(ExplainTest, PlanStepsEndInThePlansAnswerAndReadBack) {
    SitePlan plan;
    plan.storageGb = 4000;
    plan.raid = RaidLevel::Raid6;
    plan.spares = 1;
    plan.target = InstalledDrives{10};
    // The second group has no name, so its rows are labelled by position, "group 2". Its 12 hours
    // a day at 35 percent give a share of 0.175, which reduces its volume but not its Mb/s while
    // recording.
    plan.groups = {{"Lobby", 12, 0, 0, FrameRatePosition{0}, 24.0, 100.0},
                   {"", 16, 1, 1, CustomKbps{1200.5}, 12.0, 35.0}};
    const Steps steps = explainPlan(plan);
    const struct {
        const char* label;
        const char* expression;
        const char* value;
    } expected[] = {
        {"Lobby: kb/s per camera", "2 * 1024", "2048"},
        {"Lobby: Mb/s while recording", "(12 * 2048) / 1024", "24"},
        {"group 2: kb/s per camera", "customized", "1200.5"},
        {"group 2: share of the time", "(12 / 24) * (35 / 100)", "0.175"},
        {"GB per hour written", "0 + 12.128906249999998 + 1.6589398384094238",
         "13.787846088409422"},
        {"data drives", "largest d that builds its arrays with d + parity + 1 spares <= 10", "6"},
        {"capacity GB", "6 * 4000", "24000"},
        {"days", "trunc(1740 * 0.041666666666666664)", "72"},
        {"hours", "1740 - (72 * 24)", "12"},
        {"recording hours T", "(72 * 24) + 12", "1740"},
        {"group 2: volume GB", "(1740 * 9.479656219482422) * 0.175", "2886.5553188323975"},
        {"total Mb/s", "0 + 24 + 18.7578125", "42.7578125"},
        {"parity drives", "2 * ceil(6 / (8 - 2))", "2"},
        {"drives", "6 + 2 + 1", "9"},
        {"idle drives", "10 - 9", "1"},
    };
    for (const auto& e : expected) {
        const ExplainStep* step = find(steps, e.label);
        ASSERT_NE(step, nullptr) << e.label;
        EXPECT_EQ(step->expression, e.expression) << e.label;
        EXPECT_EQ(step->value, e.value) << e.label;
    }
    // The plan is also solved directly, so that the printed figures are tied to the real answer
    // and not only to the texts above.
    const PlanAnswer answer = planSite(plan);
    EXPECT_EQ(readBack(find(steps, "volume GB")->value), answer.volumeGb);
    EXPECT_EQ(readBack(find(steps, "GB per day")->value), answer.gbPerDay);
    EXPECT_EQ(readBack(find(steps, "Lobby: GB per hour")->value), answer.groups[0].gbPerHour);
    EXPECT_EQ(steps.back().label, "idle drives");
}

// Installed drives that hold more than 36500 days: the whole hours in full, then the cap.
TEST(ExplainTest, PlanOfInstalledDrivesSaysWhereItIsCapped) {
    SitePlan plan;
    plan.storageGb = 885412;
    plan.target = InstalledDrives{1};
    plan.groups = {{"one", 1, 0, 0, CustomKbps{2048.0}, 24.0, 100.0}};
    const Steps steps = explainPlan(plan);
    // 885412 / 1.0107421875 is about 876001.8, cut to 876001 hours, one more than the 876000 hours
    // in 36500 days.
    EXPECT_EQ(find(steps, "whole hours")->expression, "trunc(885412 / 1.0107421875)");
    EXPECT_EQ(find(steps, "whole hours")->value, "876001");
    EXPECT_EQ(find(steps, "capped")->expression, "876001 > 876000 (36500 days)");
    EXPECT_EQ(find(steps, "capped")->value, "36500 days 0 hours");
    // The cap row takes the place of the usual split, so no separate days row may appear.
    EXPECT_EQ(find(steps, "days"), nullptr);
    EXPECT_EQ(find(steps, "recording hours T")->expression, "(36500 * 24) + 0");
    // One GB less gives 876000 whole hours. That equals the limit without exceeding it, so the
    // ordinary days and hours rows return.
    plan.storageGb = 885411;
    const Steps below = explainPlan(plan);
    EXPECT_EQ(find(below, "capped"), nullptr);
    EXPECT_EQ(find(below, "days")->expression, "trunc(876000 * 0.041666666666666664)");
    EXPECT_EQ(find(below, "hours")->expression, "876000 - (36500 * 24)");
}

// Going from a time to drives, 720.5 hours need 8738.88 GB, or 1.09 drives of 8000 GB, raised to
// 2. RAID 5 in arrays of three adds one parity drive, for 3 in total with no spares.
TEST(ExplainTest, PlanForATimeRoundsTheVolumeUp) {
    SitePlan plan;
    plan.storageGb = 8000;
    plan.raid = RaidLevel::Raid5;
    plan.arraySize = 3;
    plan.target = RecordingPeriod{30, 0.5};
    plan.groups = {{"Lobby", 12, 0, 0, FrameRatePosition{0}, 24.0, 100.0}};
    const Steps steps = explainPlan(plan);
    // The iterator arithmetic below needs at least five steps, so a shorter result has to stop the
    // test here.
    ASSERT_GE(steps.size(), 5U);
    const Steps tail(steps.end() - 5, steps.end());
    const Steps expected = {
        {"quotient", "8738.876953124998 / 8000", "1.0923596191406248"},
        {"volume drives", "ceil(1.0923596191406248)", "2"},
        {"data drives", "least d >= 2 with d >= 2 * ceil(d / (3 - 1))", "2"},
        {"parity drives", "ceil(2 / (3 - 1))", "1"},
        {"drives", "2 + 1 + 0", "3"},
    };
    EXPECT_EQ(tail, expected);
    EXPECT_EQ(find(steps, "recording hours T")->expression, "(30 * 24) + 0.5");
    // Three drives of volume make no arrays of two data drives: four do.
    plan.storageGb = 3000;
    // Now 8738.88 / 3000 is about 2.91, so 3 drives of volume. Three data drives would need two
    // arrays of at least two each, which is 4 > 3; four satisfy the rule and take 2 parity drives.
    const Steps raised = explainPlan(plan);
    EXPECT_EQ(find(raised, "volume drives")->value, "3");
    EXPECT_EQ(find(raised, "data drives")->value, "4");
    EXPECT_EQ(find(raised, "parity drives")->expression, "ceil(4 / (3 - 1))");
}

// A day and night schedule, events and a group of its own retention on installed drives: each
// period has its rows, then the retention check and the time left for the other groups.
TEST(ExplainTest, PlanShowsEachPeriodAndTheRetentionCheck) {
    SitePlan plan;
    plan.storageGb = 4000;
    plan.raid = RaidLevel::Raid5;
    plan.arraySize = 6;
    plan.spares = 1;
    plan.target = InstalledDrives{10};
    CameraGroup yard{"Yard", 16, 0, 0, FrameRatePosition{0}, 24.0, 100.0};
    // The two periods fill the day, 14 + 10 hours, and get their own rows under "Yard, day" and
    // "Yard, night". The group's peak is the larger of the two rates, 32 Mb/s by day against 10 by
    // night, not their sum.
    yard.schedule = {SchedulePeriod{"day", 14.0, FrameRatePosition{0}, 100.0, {}},
                     SchedulePeriod{"night", 10.0, FrameRatePosition{8}, 40.0, {}}};
    CameraGroup bay{"Loading bay", 8, 0, 0, CustomKbps{1536.0}, 24.0, 100.0};
    bay.givesResolution = bay.givesStandard = false;
    // Twelve events an hour, each written for 10 + 30 + 20 = 60 seconds, take 720 of 3600 seconds,
    // a share of 0.2. The share is held at 1 when events would fill more than the hour.
    bay.events = EventRecording{12.0, 10.0, 30.0, 20.0};
    CameraGroup entrances{"Entrances", 6, 0, 0, FrameRatePosition{0}, 24.0, 100.0};
    // A retention of its own takes this group out of the shared GB per hour. Its 2160 hours need
    // 13099.22 GB, which is set aside first, and the other groups divide what is left of the 28000
    // GB.
    entrances.retention = RecordingPeriod{90, 0.0};
    plan.groups = {yard, bay, entrances};
    // Explaining a plan that checkPlan objects to would prove nothing, so the test ends here if it
    // does.
    ASSERT_EQ(checkPlan(plan), std::nullopt);
    const Steps steps = explainPlan(plan);
    const struct {
        const char* label;
        const char* expression;
        const char* value;
    } expected[] = {
        {"Yard, day: kb/s per camera", "2 * 1024", "2048"},
        {"Yard, day: share of the time", "(14 / 24) * (100 / 100)", "0.5833333333333334"},
        {"Yard, night: recommended Mb/s", "table entry for 4CIF PAL 8 FPS", "0.625"},
        {"Yard, night: GB per hour", "(16 * 281.25) * 0.001123046875", "5.0537109375"},
        {"Yard, night: share of the time", "(10 / 24) * (40 / 100)", "0.16666666666666669"},
        {"Yard: peak Mb/s", "max(32, 10)", "32"},
        {"Loading bay: seconds written an event", "(10 + 30) + 20", "60"},
        {"Loading bay: share of events", "min(1, (12 * 60) / 3600)", "0.2"},
        {"Loading bay: share of the time", "(24 / 24) * 0.2", "0.2"},
        {"Entrances: retention hours T", "(90 * 24) + 0", "2160"},
        {"Entrances: volume GB", "(2160 * 6.064453124999999) * 1", "13099.218749999998"},
        {"GB per hour written", "0 + 9.43359375 + 0.8422851562500001 + 1.212890625",
         "11.48876953125"},
        {"capacity GB", "7 * 4000", "28000"},
        {"retention met", "13099.218749999998 <= 28000", "yes"},
        {"GB left for the site's time", "28000 - 13099.218749999998", "14900.781250000002"},
        {"whole hours", "trunc(14900.781250000002 / 11.48876953125)", "1296"},
        {"days", "trunc(1296 * 0.041666666666666664)", "54"},
        {"Yard, day: volume GB", "(1296 * 16.171875) * 0.5833333333333334", "12225.9375"},
    };
    for (const auto& e : expected) {
        const ExplainStep* step = find(steps, e.label);
        ASSERT_NE(step, nullptr) << e.label;
        EXPECT_EQ(step->expression, e.expression) << e.label;
        EXPECT_EQ(step->value, e.value) << e.label;
    }
    EXPECT_EQ(find(steps, "short by GB"), nullptr);
    // Four drives hold 8000 GB of data: short of the 90 days, and no time for the others.
    plan.target = InstalledDrives{4};
    // With 4 drives, 2 hold data beside 1 parity and 1 spare, and a third data drive would need a
    // fifth. The shortfall is 5099.22 GB, and the time for the other groups is 0 hours, not a
    // negative number.
    const Steps short4 = explainPlan(plan);
    EXPECT_EQ(find(short4, "retention met")->value, "no");
    EXPECT_EQ(find(short4, "short by GB")->expression, "13099.218749999998 - 8000");
    EXPECT_EQ(find(short4, "short by GB")->value, "5099.218749999998");
    EXPECT_EQ(find(short4, "whole hours")->value, "0");
}

} // namespace
} // namespace ombrix
