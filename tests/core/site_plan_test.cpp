#include "core/site_plan.h"

#include "core/catalogues.h"
#include "core/estimate.h"
#include "core/form_values.h"
#include "tests/support/recording_form.h"

#include <gtest/gtest.h>

#include <bit>
#include <limits>
#include <random>
#include <string>

namespace ombrix {
namespace {

using testing::FormCall;
using testing::RecordingForm;

constexpr std::int64_t kInt64Max = std::numeric_limits<std::int64_t>::max();
constexpr std::int32_t kInt32Max = std::numeric_limits<std::int32_t>::max();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

bool sameBits(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

CameraGroup group(std::string name, std::int32_t cameras, int resolution, int standard,
                  std::variant<FrameRatePosition, CustomKbps> rate, double hoursPerDay = 24.0,
                  double activityPercent = 100.0) {
    return {std::move(name), cameras, resolution, standard, rate, hoursPerDay, activityPercent};
}

TEST(RaidTest, ParityDrivesAtTheEdgesOfEachLevel) {
    struct Case {
        RaidLevel raid;
        std::int32_t arraySize;
        std::int64_t data;
        std::int64_t parity;
    };
    const Case cases[] = {
        {RaidLevel::None, 8, 5, 0},
        {RaidLevel::Raid1, 8, 0, 0},
        {RaidLevel::Raid1, 8, 1, 1},
        {RaidLevel::Raid1, 2, 7, 7},
        {RaidLevel::Raid10, 4, 4, 4},
        {RaidLevel::Raid5, 3, 0, 0},
        {RaidLevel::Raid5, 3, 1, 1},
        {RaidLevel::Raid5, 3, 2, 1},
        {RaidLevel::Raid5, 3, 3, 2},
        {RaidLevel::Raid5, 8, 7, 1},
        {RaidLevel::Raid5, 8, 8, 2},
        {RaidLevel::Raid5, 8, 14, 2},
        {RaidLevel::Raid5, 8, 15, 3},
        {RaidLevel::Raid6, 4, 0, 0},
        {RaidLevel::Raid6, 4, 1, 2},
        {RaidLevel::Raid6, 4, 2, 2},
        {RaidLevel::Raid6, 4, 3, 4},
        {RaidLevel::Raid6, 8, 6, 2},
        {RaidLevel::Raid6, 8, 7, 4},
        {RaidLevel::Raid6, 8, 12, 4},
        {RaidLevel::Raid6, 8, 13, 6},
        // Arrays too small for their level hold one data drive each.
        {RaidLevel::Raid5, 2, 5, 5},
        {RaidLevel::Raid5, 0, 5, 5},
        {RaidLevel::Raid6, 3, 5, 10},
        {RaidLevel::Raid6, std::numeric_limits<std::int32_t>::min(), 5, 10},
        {RaidLevel::Raid6, 3, kInt64Max, kInt64Max},
        {RaidLevel::Raid5, kInt32Max, kInt64Max, 4294967301},
        {RaidLevel::Raid1, 8, -3, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parityDrives(c.raid, c.data, c.arraySize), c.parity)
            << raidLevelName(c.raid) << " of " << c.arraySize << " with " << c.data << " data";
    }
}

TEST(RaidTest, LargestDataDrivesThatFitWithParityAndSpares) {
    struct Case {
        RaidLevel raid;
        std::int32_t arraySize;
        std::int32_t spares;
        std::int32_t installed;
        std::int64_t data;
    };
    const Case cases[] = {
        {RaidLevel::None, 8, 0, 10, 10},
        {RaidLevel::None, 8, 1, 10, 9},
        {RaidLevel::None, 8, 10, 10, 0},
        {RaidLevel::None, 8, 11, 10, 0},
        {RaidLevel::Raid1, 8, 0, 1, 0},
        {RaidLevel::Raid1, 8, 0, 2, 1},
        {RaidLevel::Raid1, 8, 0, 5, 2},
        {RaidLevel::Raid10, 8, 1, 6, 2},
        {RaidLevel::Raid5, 3, 0, 3, 2},
        {RaidLevel::Raid5, 3, 0, 4, 2},
        {RaidLevel::Raid5, 3, 0, 5, 3},
        {RaidLevel::Raid5, 3, 0, 6, 4},
        {RaidLevel::Raid5, 8, 0, 8, 7},
        {RaidLevel::Raid5, 8, 0, 9, 7},
        {RaidLevel::Raid5, 8, 0, 10, 8},
        {RaidLevel::Raid6, 8, 1, 8, 5},
        {RaidLevel::Raid6, 8, 1, 9, 6},
        {RaidLevel::Raid6, 8, 1, 10, 6},
        {RaidLevel::Raid6, 4, 0, 4, 2},
        {RaidLevel::Raid6, 4, 0, 5, 2},
        {RaidLevel::Raid6, 4, 0, 7, 3},
        {RaidLevel::None, 8, 0, 0, 0},
        {RaidLevel::None, 8, 0, -5, 0},
        {RaidLevel::None, 8, -5, 10, 10},
        {RaidLevel::None, 8, 0, kInt32Max, kInt32Max},
        {RaidLevel::Raid1, 8, 0, kInt32Max, 1073741823},
        {RaidLevel::Raid6, 8, 2, kInt32Max, 1610612733},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(dataDrivesThatFit(c.raid, c.arraySize, c.spares, c.installed), c.data)
            << raidLevelName(c.raid) << " of " << c.arraySize << ", " << c.spares << " spares, "
            << c.installed << " installed";
    }
}

TEST(RaidTest, NamesReadBackWithoutRegardToCase) {
    for (const RaidLevel raid : {RaidLevel::None, RaidLevel::Raid1, RaidLevel::Raid5,
                                 RaidLevel::Raid6, RaidLevel::Raid10}) {
        EXPECT_EQ(findRaidLevel(raidLevelName(raid)), raid);
    }
    EXPECT_EQ(raidLevelName(RaidLevel::Raid10), "raid10");
    EXPECT_EQ(findRaidLevel("RAID6"), RaidLevel::Raid6);
    EXPECT_EQ(findRaidLevel("raid4"), std::nullopt);
    EXPECT_EQ(findRaidLevel("raid 5"), std::nullopt);
}

/// What the calculator's estimate gives for one group's cameras and rate, in either mode: the
/// values at its result, before it resets the working rate.
struct Estimated {
    double volumeGb = 0.0;
    std::int32_t drives = 0;
    std::int32_t days = 0;
    double hours = 0.0;
};

Estimated estimate(const CameraGroup& g, int storagePosition, std::int32_t mode,
                   const RecordingPeriod& period, std::int32_t drives) {
    FormValues values;
    values.m_nMode = mode;
    values.m_nCameras = g.cameras;
    values.m_nStorageGb = StorageOptionList[static_cast<std::size_t>(storagePosition)].capacityGb;
    values.m_nDays = period.days;
    values.m_dHours = period.hours;
    values.m_nDrives = drives;
    RecordingForm form(values);
    form.storage = storagePosition;
    form.resolution = g.resolution;
    form.standard = g.standard;
    if (const auto* custom = std::get_if<CustomKbps>(&g.rate)) {
        form.customRate = true;
        values.m_dCustomKbps = custom->kbps;
    } else {
        form.frameRate = std::get<FrameRatePosition>(g.rate).position;
    }
    runEstimate(values, form);
    Estimated out;
    for (const FormCall& call : form.calls) {
        // Recording Time asks the storage list for the capacity right after it has the volume
        // in the working rate; Storage Option shows its days and hours in the result message.
        if (call.kind == FormCall::Kind::ItemData) {
            out.volumeGb = call.snapshot.m_dRate;
            out.drives = call.snapshot.m_nDrives;
        }
        if (call.kind == FormCall::Kind::Message && call.text.starts_with("RecordTime:")) {
            out.days = call.snapshot.m_nDays;
            out.hours = call.snapshot.m_dHours;
        }
    }
    return out;
}

TEST(PlanIdentityTest, OneFullTimeGroupWithoutRaidIsTheEstimateToTheBit) {
    std::mt19937_64 rng(1103);
    auto pick = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(rng);
    };
    for (int i = 0; i < 3000; ++i) {
        CameraGroup g = group("all", pick(1, 128), pick(0, 4), pick(0, 1), FrameRatePosition{});
        if (pick(0, 2) == 0) {
            double kbps = std::uniform_real_distribution<double>(0.0, 32768.0)(rng);
            g.rate = CustomKbps{pick(0, 9) == 0 ? static_cast<double>(pick(1, 32768))
                                                : (kbps > 0.0 ? kbps : 1.0)};
        } else {
            g.rate = FrameRatePosition{pick(0, 16)};
        }
        const int storage = pick(0, 12);
        SitePlan plan;
        plan.storageGb = StorageOptionList[static_cast<std::size_t>(storage)].capacityGb;
        plan.groups = {g};
        SCOPED_TRACE("case " + std::to_string(i));
        if (pick(0, 1) == 0) {
            RecordingPeriod period{pick(0, 3) == 0 ? pick(0, 36500) : pick(0, 60),
                                   pick(0, 1) == 0
                                       ? static_cast<double>(pick(0, 23))
                                       : std::uniform_real_distribution<double>(0.0, 24.0)(rng)};
            if (period.days == 0 && period.hours == 0.0) {
                period.hours = 0.5;
            }
            plan.target = period;
            ASSERT_FALSE(checkPlan(plan));
            const PlanAnswer a = planSite(plan);
            const Estimated e = estimate(g, storage, 0, period, 0);
            EXPECT_TRUE(sameBits(a.volumeGb, e.volumeGb)) << a.volumeGb << " vs " << e.volumeGb;
            EXPECT_EQ(a.dataDrives, e.drives);
            EXPECT_EQ(a.drives, e.drives);
            EXPECT_EQ(a.days, period.days);
            EXPECT_TRUE(sameBits(a.hours, period.hours));
        } else {
            const std::int32_t drives = pick(0, 1) == 0 ? pick(1, 40) : pick(1, 1000000);
            plan.target = InstalledDrives{drives};
            ASSERT_FALSE(checkPlan(plan));
            const PlanAnswer a = planSite(plan);
            const Estimated e = estimate(g, storage, 1, {}, drives);
            EXPECT_EQ(a.dataDrives, drives);
            EXPECT_EQ(a.drives, drives);
            EXPECT_EQ(a.days, e.days);
            EXPECT_TRUE(sameBits(a.hours, e.hours)) << a.hours << " vs " << e.hours;
        }
    }
}

TEST(PlanTest, MixedSiteOnRaid6WithASpareForThirtyDays) {
    SitePlan plan;
    plan.storageGb = 8000;
    plan.raid = RaidLevel::Raid6;
    plan.spares = 1;
    plan.target = RecordingPeriod{30, 0.0};
    plan.groups = {group("Lobby", 12, 0, 0, FrameRatePosition{0}),
                   group("Corridors", 20, 2, 0, FrameRatePosition{6}),
                   group("Parking", 16, 1, 0, CustomKbps{1200.0}, 12.0, 35.0)};
    ASSERT_FALSE(checkPlan(plan));
    const PlanAnswer a = planSite(plan);
    // Expected values from the separate Python model (tests/plan/plan_model.py).
    ASSERT_EQ(a.groups.size(), 3U);
    EXPECT_EQ(a.groups[0].perCameraKbps, 2048.0);
    EXPECT_EQ(a.groups[0].mbps, 24.0);
    EXPECT_EQ(a.groups[0].gbPerHour, 12.128906249999998);
    EXPECT_EQ(a.groups[0].gbPerDay, 291.09374999999994);
    EXPECT_EQ(a.groups[0].volumeGb, 8732.812499999998);
    EXPECT_EQ(a.groups[1].perCameraKbps, 640.0);
    EXPECT_EQ(a.groups[1].mbps, 12.5);
    EXPECT_EQ(a.groups[1].gbPerHour, 6.317138671874999);
    EXPECT_EQ(a.groups[1].volumeGb, 4548.339843749999);
    EXPECT_EQ(a.groups[2].mbps, 18.75);
    EXPECT_EQ(a.groups[2].gbPerHour, 9.4757080078125);
    EXPECT_EQ(a.groups[2].share, 0.175);
    EXPECT_EQ(a.groups[2].gbPerDay, 39.7979736328125);
    EXPECT_EQ(a.groups[2].volumeGb, 1193.939208984375);
    EXPECT_EQ(a.totalMbps, 55.25);
    EXPECT_EQ(a.gbPerDay, 482.5030517578124);
    EXPECT_EQ(a.volumeGb, 14475.091552734371);
    EXPECT_EQ(a.dataDrives, 2);
    EXPECT_EQ(a.parityDrives, 2);
    EXPECT_EQ(a.drives, 5);
    EXPECT_EQ(a.days, 30);
    EXPECT_EQ(a.hours, 0.0);
    EXPECT_EQ(a.installedDrives, std::nullopt);
}

TEST(PlanTest, InstalledDrivesGiveTheTimeOfTheDataDrivesThatFit) {
    SitePlan plan;
    plan.storageGb = 4000;
    plan.raid = RaidLevel::Raid6;
    plan.spares = 1;
    plan.target = InstalledDrives{10};
    plan.groups = {group("Lobby", 12, 0, 0, FrameRatePosition{0}),
                   group("Parking", 16, 1, 1, CustomKbps{1200.5}, 12.0, 35.0)};
    ASSERT_FALSE(checkPlan(plan));
    const PlanAnswer a = planSite(plan);
    EXPECT_EQ(a.installedDrives, 10);
    EXPECT_EQ(a.dataDrives, 6);
    EXPECT_EQ(a.parityDrives, 2);
    EXPECT_EQ(a.drives, 9);
    EXPECT_EQ(a.days, 72);
    EXPECT_EQ(a.hours, 12.0);
    EXPECT_EQ(a.groups[1].gbPerHour, 9.479656219482422);
    EXPECT_EQ(a.groups[0].volumeGb, 21104.296874999996);
    EXPECT_EQ(a.groups[1].volumeGb, 2886.5553188323975);
    EXPECT_EQ(a.volumeGb, 23990.852193832394);
}

TEST(PlanTest, HeldValuesBeyondThirtyTwoBitsSaturateOrWidenOnPurpose) {
    // A rate so small that the hours leave 32 bits: they saturate, and split as the estimate
    // splits the largest count.
    SitePlan slow;
    slow.storageGb = 24000;
    slow.target = InstalledDrives{kInt32Max};
    slow.groups = {group("t", 1, 4, 0, CustomKbps{1e-9}, 0.5, 0.1)};
    ASSERT_FALSE(checkPlan(slow));
    const PlanAnswer s = planSite(slow);
    EXPECT_EQ(s.dataDrives, kInt32Max);
    EXPECT_EQ(s.days, 89478485);
    EXPECT_EQ(s.hours, 7.0);
    EXPECT_EQ(s.volumeGb, 2.2079999989718198e-08);

    // Drive counts far beyond 32 bits are kept in 64.
    SitePlan big;
    big.storageGb = 1;
    big.raid = RaidLevel::Raid1;
    big.spares = 7;
    big.target = RecordingPeriod{36500, 23.5};
    big.groups.assign(3, group("b", 100000, 0, 0, CustomKbps{32768.0}));
    ASSERT_FALSE(checkPlan(big));
    const PlanAnswer b = planSite(big);
    EXPECT_EQ(b.volumeGb, 4250082761718.749);
    EXPECT_EQ(b.dataDrives, 4250082761719);
    EXPECT_EQ(b.parityDrives, 4250082761719);
    EXPECT_EQ(b.drives, 8500165523445);
}

TEST(PlanTest, ValuesThatCheckPlanRefusesStillGiveDefinedAnswers) {
    SitePlan plan;
    plan.storageGb = 0;
    plan.raid = RaidLevel::Raid5;
    plan.arraySize = 1;
    plan.spares = -3;
    plan.target = RecordingPeriod{-5, kNaN};
    plan.groups = {group("x", -4, 9, 7, FrameRatePosition{40}, -1.0, kNaN)};
    const PlanAnswer a = planSite(plan);
    EXPECT_EQ(a.dataDrives, 0);
    EXPECT_EQ(a.parityDrives, 0);
    EXPECT_EQ(a.drives, -3);

    plan.target = InstalledDrives{-1};
    EXPECT_EQ(planSite(plan).dataDrives, 0);
    plan.groups.clear();
    plan.target = InstalledDrives{5};
    plan.storageGb = 500;
    const PlanAnswer empty = planSite(plan);
    EXPECT_EQ(empty.dataDrives, 4);
    EXPECT_EQ(empty.days, 89478485);
}

TEST(PlanTest, RefusesEachBadValueWithItsFieldAndWhatItWants) {
    struct Case {
        const char* name;
        void (*change)(SitePlan&);
        Refusal refusal;
    };
    const Case cases[] = {
        {"no storage",
         [](SitePlan& p) { p.storageGb = 0; },
         {"storage", "wants a drive size above 0 GB, found 0GB"}},
        {"raid5 of 2",
         [](SitePlan& p) { p.raid = RaidLevel::Raid5, p.arraySize = 2; },
         {"arraySize", "wants a whole number of 3 or more for raid5, found 2"}},
        {"raid6 of 3",
         [](SitePlan& p) { p.raid = RaidLevel::Raid6, p.arraySize = 3; },
         {"arraySize", "wants a whole number of 4 or more for raid6, found 3"}},
        {"mirror of 0",
         [](SitePlan& p) { p.raid = RaidLevel::Raid1, p.arraySize = 0; },
         {"arraySize", "wants a whole number of 1 or more, found 0"}},
        {"unknown level",
         [](SitePlan& p) { p.raid = static_cast<RaidLevel>(9); },
         {"raid", "wants none, raid1, raid5, raid6 or raid10, found 9"}},
        {"negative spares",
         [](SitePlan& p) { p.spares = -1; },
         {"spares", "wants a whole number of 0 or more, found -1"}},
        {"days above the limit",
         [](SitePlan& p) {
             p.target = RecordingPeriod{36501, 0.0};
         },
         {"days", "wants a whole number from 0 to 36500, found 36501"}},
        {"hours of 24",
         [](SitePlan& p) {
             p.target = RecordingPeriod{1, 24.0};
         },
         {"hours", "wants a number from 0 up to but not including 24, found 24"}},
        {"no time",
         [](SitePlan& p) {
             p.target = RecordingPeriod{0, 0.0};
         },
         {"days", "wants days and hours that make a recording time above 0, found 0 days and 0 "
                  "hours"}},
        {"no drives",
         [](SitePlan& p) { p.target = InstalledDrives{0}; },
         {"drives", "wants a whole number of 1 or more, found 0"}},
        {"spares beyond the drives",
         [](SitePlan& p) {
             p.target = InstalledDrives{4};
             p.spares = 5;
         },
         {"spares", "wants at most the 4 drives installed, found 5"}},
        {"no groups",
         [](SitePlan& p) { p.groups.clear(); },
         {"groups", "wants at least one camera group, found none"}},
        {"no cameras",
         [](SitePlan& p) { p.groups[1].cameras = 0; },
         {"groups[1].cameras", "wants a whole number from 1 to 100000, found 0"}},
        {"too many cameras",
         [](SitePlan& p) { p.groups[0].cameras = 100001; },
         {"groups[0].cameras", "wants a whole number from 1 to 100000, found 100001"}},
        {"rate of 0",
         [](SitePlan& p) { p.groups[0].rate = CustomKbps{0.0}; },
         {"groups[0].customKbps", "wants a number above 0 and at most 32768, found 0"}},
        {"rate above the limit",
         [](SitePlan& p) { p.groups[0].rate = CustomKbps{32768.5}; },
         {"groups[0].customKbps", "wants a number above 0 and at most 32768, found 32768.5"}},
        {"rate not a number",
         [](SitePlan& p) { p.groups[0].rate = CustomKbps{kNaN}; },
         {"groups[0].customKbps", "wants a number above 0 and at most 32768, found nan"}},
        {"frame rate outside the list",
         [](SitePlan& p) { p.groups[1].rate = FrameRatePosition{17}; },
         {"groups[1].frameRate", "wants a frame-rate position from 0 to 16, found 17"}},
        {"no hours a day",
         [](SitePlan& p) { p.groups[0].hoursPerDay = 0.0; },
         {"groups[0].hoursPerDay", "wants a number above 0 and at most 24, found 0"}},
        {"more than a day",
         [](SitePlan& p) { p.groups[0].hoursPerDay = 24.5; },
         {"groups[0].hoursPerDay", "wants a number above 0 and at most 24, found 24.5"}},
        {"no activity",
         [](SitePlan& p) { p.groups[0].activityPercent = 0.0; },
         {"groups[0].activityPercent", "wants a number above 0 and at most 100, found 0"}},
        {"activity above all",
         [](SitePlan& p) { p.groups[0].activityPercent = 100.5; },
         {"groups[0].activityPercent", "wants a number above 0 and at most 100, found 100.5"}},
        {"resolution outside the list",
         [](SitePlan& p) { p.groups[0].resolution = 5; },
         {"groups[0].resolution", "wants a resolution position from 0 to 4, found 5"}},
        {"standard outside the list",
         [](SitePlan& p) { p.groups[0].standard = -1; },
         {"groups[0].standard", "wants 0 for PAL or 1 for NTSC, found -1"}},
        {"name not UTF-8",
         [](SitePlan& p) { p.groups[1].name = "Hof \xe4"; },
         {"groups[1].name", "wants UTF-8 text, found \"Hof \\xe4\""}},
    };
    for (const auto& c : cases) {
        SitePlan plan;
        plan.target = RecordingPeriod{30, 0.0};
        plan.groups = {group("a", 4, 0, 0, CustomKbps{512.0}),
                       group("b", 4, 0, 1, FrameRatePosition{2})};
        ASSERT_FALSE(checkPlan(plan));
        c.change(plan);
        EXPECT_EQ(checkPlan(plan), c.refusal) << c.name;
    }
}

TEST(PlanTest, AcceptsTheEdgesOfEachRange) {
    SitePlan plan;
    plan.storageGb = 1;
    plan.raid = RaidLevel::Raid6;
    plan.arraySize = 4;
    plan.target = InstalledDrives{1};
    plan.spares = 1;
    plan.groups = {group("", 1, 0, 0, CustomKbps{0x1p-1074}, 0x1p-1074, 0x1p-1074),
                   group("\xc3\xa9", 100000, 4, 1, CustomKbps{32768.0}, 24.0, 100.0)};
    EXPECT_EQ(checkPlan(plan), std::nullopt);
    plan.raid = RaidLevel::Raid5;
    plan.arraySize = 3;
    plan.target = RecordingPeriod{0, 0x1p-1074};
    EXPECT_EQ(checkPlan(plan), std::nullopt);
    plan.target = RecordingPeriod{36500, 0x1.7ffffffffffffp4};
    EXPECT_EQ(checkPlan(plan), std::nullopt);
}

} // namespace
} // namespace ombrix
