#include "core/site_fit.h"

#include "core/plan_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

namespace ombrix {
namespace {

// The worked example of the user guide, read as the companion reads it.
SitePlan examplePlan() {
    std::ifstream in(OMBRIX_EXAMPLE_PLAN);
    std::stringstream text;
    text << in.rdbuf();
    auto plan = readPlanJson(text.str(), "mixed-site.json");
    EXPECT_TRUE(plan) << plan.error;
    return *plan.value;
}

SitePlan withInstalledDrives(SitePlan plan, std::int32_t drives) {
    plan.target = InstalledDrives{drives};
    return plan;
}

bool holdsAtLeast(const SitePlan& plan, double hours) {
    const PlanAnswer answer = planSite(plan);
    return recordingHours(RecordingPeriod{answer.days, answer.hours}) >= hours;
}

// Expected rows from tests/plan/plan_model.py, the separate model of the plan answers.
TEST(CompareSiteSizesTest, EverySizeInListOrderWithRaidAndSpares) {
    struct Row {
        const char* label;
        std::int64_t data;
        std::int64_t parity;
        std::int64_t drives;
        double rawTb;
    };
    const struct {
        const char* name;
        SitePlan plan;
        std::vector<Row> rows;
    } cases[] = {
        {"recording time",
         examplePlan(),
         {{"80GB", 362, 122, 485, 38.8},  {"160GB", 181, 62, 244, 39.04},
          {"250GB", 116, 40, 157, 39.25}, {"320GB", 91, 32, 124, 39.68},
          {"400GB", 73, 26, 100, 40.0},   {"500GB", 58, 20, 79, 39.5},
          {"600GB", 49, 18, 68, 40.8},    {"640GB", 46, 16, 63, 40.32},
          {"750GB", 39, 14, 54, 40.5},    {"1TB", 29, 10, 40, 40.0},
          {"1.2TB", 25, 10, 36, 43.2},    {"1.5TB", 20, 8, 29, 43.5},
          {"2TB", 15, 6, 22, 44.0},       {"3TB", 10, 4, 15, 45.0},
          {"4TB", 8, 4, 13, 52.0},        {"6TB", 5, 2, 8, 48.0},
          {"8TB", 4, 2, 7, 56.0},         {"10TB", 3, 2, 6, 60.0},
          {"12TB", 3, 2, 6, 72.0},        {"14TB", 3, 2, 6, 84.0},
          {"16TB", 2, 2, 5, 80.0},        {"18TB", 2, 2, 5, 90.0},
          {"20TB", 2, 2, 5, 100.0},       {"22TB", 2, 2, 5, 110.0},
          {"24TB", 2, 2, 5, 120.0}}},
        // 12 drives of 4TB hold 58 days; every size is asked for those 58 days.
        {"installed drives",
         withInstalledDrives(examplePlan(), 12),
         {{"80GB", 350, 118, 469, 37.52}, {"160GB", 175, 60, 236, 37.76},
          {"250GB", 112, 38, 151, 37.75}, {"320GB", 88, 30, 119, 38.08},
          {"400GB", 70, 24, 95, 38.0},    {"500GB", 56, 20, 77, 38.5},
          {"600GB", 47, 16, 64, 38.4},    {"640GB", 44, 16, 61, 39.04},
          {"750GB", 38, 14, 53, 39.75},   {"1TB", 28, 10, 39, 39.0},
          {"1.2TB", 24, 8, 33, 39.6},     {"1.5TB", 19, 8, 28, 42.0},
          {"2TB", 14, 6, 21, 42.0},       {"3TB", 10, 4, 15, 45.0},
          {"4TB", 7, 4, 12, 48.0},        {"6TB", 5, 2, 8, 48.0},
          {"8TB", 4, 2, 7, 56.0},         {"10TB", 3, 2, 6, 60.0},
          {"12TB", 3, 2, 6, 72.0},        {"14TB", 2, 2, 5, 70.0},
          {"16TB", 2, 2, 5, 80.0},        {"18TB", 2, 2, 5, 90.0},
          {"20TB", 2, 2, 5, 100.0},       {"22TB", 2, 2, 5, 110.0},
          {"24TB", 2, 2, 5, 120.0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto rows = compareSiteSizes(c.plan);
        ASSERT_EQ(rows.size(), c.rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            SCOPED_TRACE(c.rows[i].label);
            EXPECT_EQ(rows[i].size.label, c.rows[i].label);
            EXPECT_EQ(rows[i].dataDrives, c.rows[i].data);
            EXPECT_EQ(rows[i].parityDrives, c.rows[i].parity);
            EXPECT_EQ(rows[i].drives, c.rows[i].drives);
            EXPECT_EQ(rows[i].rawTb, c.rows[i].rawTb);
        }
    }
}

TEST(FitGroupTest, LargestCamerasAndKbpsAreMaximal) {
    const struct {
        const char* name;
        SitePlan plan;
        std::size_t group;
        std::int64_t drives;
        double heldHours;
        std::int32_t maxCameras;
        double maxKbps;
    } cases[] = {
        // From tests/plan/plan_model.py: a scan of every count and a search of the doubles.
        {"recording time, recommended rate", examplePlan(), 0, 13, 0.0, 14, 2405.618178565039},
        {"recording time, customized rate", examplePlan(), 2, 13, 0.0, 36, 2732.649336707312},
        {"installed drives", withInstalledDrives(examplePlan(), 12), 1, 12, 1392.0, 20,
         641.0788383585988},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const GroupFit fit = fitGroup(c.plan, c.group);
        EXPECT_EQ(fit.drives, c.drives);
        EXPECT_EQ(fit.heldHours, c.heldHours);
        EXPECT_EQ(fit.maxCameras, c.maxCameras);
        EXPECT_EQ(fit.maxCustomKbps, c.maxKbps);

        // The next camera and the next double no longer fit; the answers themselves do.
        const bool installed = std::holds_alternative<InstalledDrives>(c.plan.target);
        const auto fits = [&](const SitePlan& p) {
            return installed ? holdsAtLeast(p, c.heldHours) : planSite(p).drives <= c.drives;
        };
        SitePlan trial = c.plan;
        trial.groups[c.group].cameras = fit.maxCameras;
        EXPECT_TRUE(fits(trial));
        trial.groups[c.group].cameras = fit.maxCameras + 1;
        EXPECT_FALSE(fits(trial));
        trial = c.plan;
        trial.groups[c.group].rate = CustomKbps{fit.maxCustomKbps};
        EXPECT_TRUE(fits(trial));
        trial.groups[c.group].rate = CustomKbps{std::nextafter(fit.maxCustomKbps, 1e9)};
        EXPECT_FALSE(fits(trial));
    }
}

TEST(FitGroupTest, EdgesOfTheRanges) {
    SitePlan plan;
    plan.storageGb = 24000;
    plan.target = RecordingPeriod{1, 0.0};
    plan.groups = {CameraGroup{"Gate", 1, 4, 0, FrameRatePosition{16}, 1.0, 1.0}};
    // One drive of 24TB holds a day of 100000 slow cameras and of 32768 kb/s.
    GroupFit fit = fitGroup(plan, 0);
    EXPECT_EQ(fit.drives, 1);
    EXPECT_EQ(fit.maxCameras, 100000);
    EXPECT_EQ(fit.maxCustomKbps, 32768.0);

    // Every installed drive is a spare: nothing is held now, and nothing less is ever held.
    plan.target = InstalledDrives{2};
    plan.spares = 2;
    fit = fitGroup(plan, 0);
    EXPECT_EQ(fit.drives, 2);
    EXPECT_EQ(fit.heldHours, 0.0);
    EXPECT_EQ(fit.maxCameras, 100000);
    EXPECT_EQ(fit.maxCustomKbps, 32768.0);
}

// 16 cameras of 1024 kb/s kept 16 days need 3105 GB, whole: on one drive of 3105 GB they fit
// exactly, on 3104 GB they fall short, and a group that takes the site's time then holds 0
// hours whatever it records, so nothing fits for it.
TEST(FitGroupTest, InstalledDrivesKeepTheRetention) {
    SitePlan plan;
    plan.storageGb = 3105;
    plan.target = InstalledDrives{1};
    CameraGroup entrance{"Entrance", 16, 0, 0, CustomKbps{1024.0}, 24.0, 100.0};
    entrance.retention = RecordingPeriod{16, 0.0};
    plan.groups = {entrance};
    ASSERT_EQ(checkPlan(plan), std::nullopt);
    GroupFit fit = fitGroup(plan, 0);
    EXPECT_EQ(fit.maxCameras, 16);
    EXPECT_EQ(fit.maxCustomKbps, 1024.0);

    plan.storageGb = 3104;
    fit = fitGroup(plan, 0);
    EXPECT_EQ(fit.maxCameras, 15);
    EXPECT_EQ(fit.maxCustomKbps, 1023.6702093397747);

    plan.groups.push_back({"Yard", 2, 0, 0, CustomKbps{512.0}, 24.0, 100.0});
    fit = fitGroup(plan, 1);
    EXPECT_EQ(fit.maxCameras, 0);
    EXPECT_EQ(fit.maxCustomKbps, 0.0);
    plan.storageGb = 3105 + 72;
    fit = fitGroup(plan, 1);
    // 72 GB left hold 142 whole hours of 2 cameras at 512 kb/s; 3 cameras hold fewer.
    EXPECT_EQ(fit.heldHours, 142.0);
    EXPECT_EQ(fit.maxCameras, 2);
}

// A schedule's periods all take the customized rate that is tried: two periods of 12 hours,
// the second at half activity, make a share of 0.75 of the day.
TEST(FitGroupTest, ScheduleTakesTheRateInEveryPeriod) {
    SitePlan plan;
    plan.storageGb = 1000;
    plan.target = RecordingPeriod{30, 0.0};
    CameraGroup yard{"Yard", 8, 0, 0, FrameRatePosition{0}, 24.0, 100.0};
    yard.schedule = {SchedulePeriod{"day", 12.0, FrameRatePosition{0}, 100.0, {}},
                     SchedulePeriod{"night", 12.0, CustomKbps{256.0}, 50.0, {}}};
    plan.groups = {yard};
    ASSERT_EQ(checkPlan(plan), std::nullopt);
    const GroupFit fit = fitGroup(plan, 0);
    EXPECT_EQ(fit.drives, 4);
    EXPECT_EQ(fit.maxCustomKbps, 1876.1424226158526);
}

} // namespace
} // namespace ombrix
