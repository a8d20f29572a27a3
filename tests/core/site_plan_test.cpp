/*
 * Checks the RAID arithmetic and the site planner against worked tables, a separate model's
 * figures, the calculator's own estimate and counts made drive by drive. A typical plan test fills
 * a SitePlan, confirms through checkPlan that it is accepted, then compares the PlanAnswer of
 * planSite field by field. Refusal tests begin with an accepted plan, change it and compare the
 * Refusal that comes back. Doubles are compared exactly, with EXPECT_EQ or sameBits, so the order
 * of the planner's floating-point operations is part of what is held fixed. The tests share
 * constants and helpers but no mutable state, so they can run in any order.
 */
#include "core/site_plan.h"

#include "core/catalogues.h"
#include "core/estimate.h"
#include "core/form_values.h"
#include "tests/support/recording_form.h"

#include <gtest/gtest.h>

#include <bit>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace ombrix {
namespace {

using testing::FormCall;
using testing::RecordingForm;

constexpr std::int64_t kInt64Max = std::numeric_limits<std::int64_t>::max();
constexpr std::int32_t kInt32Max = std::numeric_limits<std::int32_t>::max();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Compares the 64 bits of two doubles instead of their values. It is stricter than ==, which takes
// 0.0 and -0.0 as equal, and it lets a NaN match a NaN of the same bits, so a difference in the
// last place or in the sign of zero shows.
bool sameBits(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// Shortens the test tables by filling the leading members of CameraGroup in their declared order;
// the members after activityPercent keep their defaults. The default hours and activity make a
// group that records all day at full share. A member inserted among the first seven would shift
// the values here.
CameraGroup group(std::string name, std::int32_t cameras, int resolution, int standard,
                  std::variant<FrameRatePosition, CustomKbps> rate, double hoursPerDay = 24.0,
                  double activityPercent = 100.0) {
    return {std::move(name), cameras, resolution, standard, rate, hoursPerDay, activityPercent};
}

// Parity follows from the number of arrays the data drives spread over, rounded up. RAID 5 adds
// one drive for each arraySize - 1 data drives and RAID 6 adds two for each arraySize - 2, while
// mirrors repeat every data drive whatever the array size.
TEST(RaidTest, ParityDrivesAtTheEdgesOfEachLevel) {
    struct Case {
        RaidLevel raid;
        std::int32_t arraySize;
        std::int64_t data;
        std::int64_t parity;
    };
    // RAID 5 of 8 holds 7 data drives an array, so 14 need 2 parity drives and 15 need 3; RAID 6
    // of 8 holds 6, so 13 need 3 arrays and 6 parity drives. A doubled count beyond 64 bits stays
    // at the largest value, and negative data gives 0. With the largest array size, (2^63 - 1) /
    // (2^31 - 2) lies just above 4294967300, so the count is rounded up to 4294967301.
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

// The inverse question of the parity test: given the drives in the box, how many can carry data
// once spares are set aside and each array is whole. Drives that cannot extend an array stay
// unused, so neighbouring installed counts can share an answer.
TEST(RaidTest, LargestDataDrivesThatFitWithParityAndSpares) {
    struct Case {
        RaidLevel raid;
        std::int32_t arraySize;
        std::int32_t spares;
        std::int32_t installed;
        std::int64_t data;
    };
    // RAID 6 of 8 with 10 installed and 1 spare leaves 9: 6 data and 2 parity fit, but 7 data
    // would split into two arrays and need 4 parity, 11 in all. Negative spares count as none, and
    // spares beyond the installed drives leave 0. In the last row 2147483645 drives make 268435455
    // arrays of 8 and one of 5, which is 1610612730 + 3 data drives.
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
        // Three data drives make no RAID 5 of 3-drive arrays: two arrays of one and two.
        {RaidLevel::Raid5, 3, 0, 5, 2},
        {RaidLevel::Raid5, 3, 0, 6, 4},
        {RaidLevel::Raid5, 8, 0, 8, 7},
        {RaidLevel::Raid5, 8, 0, 9, 7},
        {RaidLevel::Raid5, 8, 0, 10, 8},
        {RaidLevel::Raid6, 8, 1, 8, 5},
        {RaidLevel::Raid6, 8, 1, 9, 6},
        {RaidLevel::Raid6, 8, 1, 10, 6},
        {RaidLevel::Raid6, 4, 0, 4, 2},
        {RaidLevel::Raid6, 4, 0, 5, 2},
        {RaidLevel::Raid6, 4, 0, 7, 2},
        {RaidLevel::Raid6, 4, 0, 8, 4},
        {RaidLevel::Raid10, 8, 0, 3, 0},
        {RaidLevel::Raid10, 8, 0, 4, 2},
        {RaidLevel::Raid10, 8, 0, 7, 3},
        {RaidLevel::Raid5, 8, 0, 2, 0},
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

// The arrays a controller builds: the least data drives of at least the volume's that split
// into arrays of 2 or more data drives, balanced, largest first.
TEST(RaidTest, ArraysThatCanBeBuiltAtTheirEdges) {
    // volumeDrives is what the volume alone asks for, and data is what can really be built from
    // it, which may be more. Each ArrayRun gives a number of equal arrays and then the drives in
    // one of them, parity included.
    struct Case {
        const char* name;
        RaidLevel raid;
        std::int32_t arraySize;
        std::int64_t volumeDrives;
        std::int64_t data;
        std::int64_t parity;
        std::vector<ArrayRun> arrays;
    };
    // RAID 5 of 8 with 16 data drives needs 3 arrays, split 6 + 5 + 5; with a parity drive each
    // they become one array of 7 and two of 6. RAID 6 of 4 takes exactly 2 data drives an array,
    // so 7 rises to 8 in four arrays. RAID 10 builds one array of all its pairs, from two pairs
    // up, while RAID 1 builds an array for each pair.
    const Case cases[] = {
        {"none keeps the volume's drives", RaidLevel::None, 8, 5, 5, 0, {}},
        {"raid5 of one drive takes two", RaidLevel::Raid5, 8, 1, 2, 1, {{1, 3}}},
        {"raid5 of two", RaidLevel::Raid5, 3, 2, 2, 1, {{1, 3}}},
        {"raid5 of 3-drive arrays and an odd count", RaidLevel::Raid5, 3, 3, 4, 2, {{2, 3}}},
        {"raid5 fills one array", RaidLevel::Raid5, 8, 7, 7, 1, {{1, 8}}},
        {"raid5 splits 8 into 4 + 4", RaidLevel::Raid5, 8, 8, 8, 2, {{2, 5}}},
        {"raid5 uneven remainder", RaidLevel::Raid5, 8, 13, 13, 2, {{1, 8}, {1, 7}}},
        {"raid5 three arrays", RaidLevel::Raid5, 8, 15, 15, 3, {{3, 6}}},
        {"raid5 of 16 data in 3 arrays", RaidLevel::Raid5, 8, 16, 16, 3, {{1, 7}, {2, 6}}},
        {"raid6 of one drive", RaidLevel::Raid6, 8, 1, 2, 2, {{1, 4}}},
        {"raid6 of 4 with an odd count", RaidLevel::Raid6, 4, 3, 4, 4, {{2, 4}}},
        {"raid6 of 4 with an even count", RaidLevel::Raid6, 4, 6, 6, 6, {{3, 4}}},
        {"raid6 of 4 with 7", RaidLevel::Raid6, 4, 7, 8, 8, {{4, 4}}},
        {"raid6 of 8 with 7 in two arrays", RaidLevel::Raid6, 8, 7, 7, 4, {{1, 6}, {1, 5}}},
        {"raid6 of 8 with 13", RaidLevel::Raid6, 8, 13, 13, 6, {{1, 7}, {2, 6}}},
        {"raid1 pairs", RaidLevel::Raid1, 8, 3, 3, 3, {{3, 2}}},
        {"raid1 of one drive", RaidLevel::Raid1, 8, 1, 1, 1, {{1, 2}}},
        {"raid10 of one pair takes two", RaidLevel::Raid10, 8, 1, 2, 2, {{1, 4}}},
        {"raid10 of five pairs", RaidLevel::Raid10, 8, 5, 5, 5, {{1, 10}}},
        {"nothing to store", RaidLevel::Raid6, 8, 0, 0, 0, {}},
    };
    for (const auto& c : cases) {
        // The drive count comes before the array size here, as in parityDrives and raidLayout,
        // whereas dataDrivesThatFit and leastInstalledDrives take the array size second. The
        // integers convert to each other silently, so a swapped pair would still compile.
        const std::int64_t data = buildableDataDrives(c.raid, c.volumeDrives, c.arraySize);
        EXPECT_EQ(data, c.data) << c.name;
        // The raised count must itself be buildable, otherwise the layout taken from it on the
        // next step would have no arrays to list.
        EXPECT_TRUE(splitsIntoArrays(c.raid, data, c.arraySize)) << c.name;
        const RaidLayout layout = raidLayout(c.raid, data, c.arraySize);
        EXPECT_EQ(layout.parityDrives, c.parity) << c.name;
        EXPECT_EQ(layout.arrays, c.arrays) << c.name;
        // For a count that can be built, the plain parity formula and the layout must agree, since
        // both figures describe the same drives.
        EXPECT_EQ(parityDrives(c.raid, data, c.arraySize), c.parity) << c.name;
    }
    // A single data drive cannot form a RAID 5 array, which needs two. Five cannot fill RAID 6
    // arrays of exactly two data drives, and RAID 10 needs at least two pairs.
    EXPECT_FALSE(splitsIntoArrays(RaidLevel::Raid5, 1, 8));
    EXPECT_FALSE(splitsIntoArrays(RaidLevel::Raid6, 5, 4));
    EXPECT_FALSE(splitsIntoArrays(RaidLevel::Raid10, 1, 8));
    // A count that does not split into arrays gives an empty list, not a partial one, so callers
    // have to raise the count with buildableDataDrives first.
    EXPECT_TRUE(raidLayout(RaidLevel::Raid6, 5, 4).arrays.empty());
}

// The least count is the smallest array of the level plus the spares: 1 drive for none, 2 for RAID
// 1, 3 for RAID 5 and 4 for RAID 6 or RAID 10. The configured array size does not raise it: RAID 5
// of 8 with one spare gives 4, not 9.
TEST(RaidTest, LeastInstalledCountOfEachLevel) {
    EXPECT_EQ(leastInstalledDrives(RaidLevel::None, 8, 0), 1);
    EXPECT_EQ(leastInstalledDrives(RaidLevel::None, 8, 2), 3);
    EXPECT_EQ(leastInstalledDrives(RaidLevel::Raid1, 8, 0), 2);
    EXPECT_EQ(leastInstalledDrives(RaidLevel::Raid5, 8, 1), 4);
    EXPECT_EQ(leastInstalledDrives(RaidLevel::Raid5, 3, 0), 3);
    EXPECT_EQ(leastInstalledDrives(RaidLevel::Raid6, 4, 1), 5);
    EXPECT_EQ(leastInstalledDrives(RaidLevel::Raid10, 8, 3), 7);
}

// Names are the lower-case words used in plans and messages, captions the text for display.
// Reading ignores case but not spacing, and an unknown name gives an empty optional instead of a
// default level.
TEST(RaidTest, NamesReadBackWithoutRegardToCase) {
    for (const RaidLevel raid : {RaidLevel::None, RaidLevel::Raid1, RaidLevel::Raid5,
                                 RaidLevel::Raid6, RaidLevel::Raid10}) {
        // The optional is compared with the level itself, so a name that is not found fails here
        // as well as one found as the wrong level.
        EXPECT_EQ(findRaidLevel(raidLevelName(raid)), raid);
    }
    EXPECT_EQ(raidLevelName(RaidLevel::Raid10), "raid10");
    EXPECT_EQ(raidLevelCaption(RaidLevel::None), "No RAID");
    EXPECT_EQ(raidLevelCaption(RaidLevel::Raid6), "RAID 6");
    EXPECT_EQ(raidLevelCaption(RaidLevel::Raid10), "RAID 10");
    EXPECT_EQ(findRaidLevel("RAID6"), RaidLevel::Raid6);
    EXPECT_EQ(findRaidLevel("raid4"), std::nullopt);
    EXPECT_EQ(findRaidLevel("raid 5"), std::nullopt);
}

/// What the calculator's estimate gives for one group's cameras and rate, in either mode: the
/// values at its result, before it resets the working rate.
struct Estimated {
    // The caller reads the volume and drives in mode 0 and the days and hours in mode 1. Whatever
    // the run does not record keeps its 0.
    double volumeGb = 0.0;
    std::int32_t drives = 0;
    std::int32_t days = 0;
    double hours = 0.0;
};

// Runs the calculator on a recorded form and picks its result out of the calls it made. Mode 0
// takes the period and yields drives; mode 1 takes the drives and yields a time. The group's hours
// per day, activity, events, schedule and retention are not handed over, so the figures are
// comparable only for a group that records all the time.
Estimated estimate(const CameraGroup& g, int storagePosition, std::int32_t mode,
                   const RecordingPeriod& period, std::int32_t drives) {
    FormValues values;
    values.m_nMode = mode;
    values.m_nCameras = g.cameras;
    // The same storage position is given twice, as a capacity in the values and as a list position
    // in the form. Both must come from one index, or the run would work with two different drive
    // sizes.
    values.m_nStorageGb = StorageOptionList[static_cast<std::size_t>(storagePosition)].capacityGb;
    values.m_nDays = period.days;
    values.m_dHours = period.hours;
    values.m_nDrives = drives;
    RecordingForm form(values);
    form.storage = storagePosition;
    form.resolution = g.resolution;
    form.standard = g.standard;
    // The variant decides which input is filled: a customized rate switches customRate on and goes
    // into the values, while a listed rate goes into the form as a position.
    if (const auto* custom = std::get_if<CustomKbps>(&g.rate)) {
        form.customRate = true;
        values.m_dCustomKbps = custom->kbps;
    } else {
        form.frameRate = std::get<FrameRatePosition>(g.rate).position;
    }
    runEstimate(values, form);
    Estimated out;
    // Each call carries a snapshot of the values at its moment, which is why the result is read
    // from the calls and not from values after the run. If a kind of call occurs more than once,
    // the last one wins.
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

// The new planner must give the same bits as the calculator wherever both can answer: one group,
// all day, no RAID, no spares and no retention. Random cases cover both directions, with a trace
// of the case number to find a failure again.
TEST(PlanIdentityTest, OneFullTimeGroupWithoutRaidIsTheEstimateToTheBit) {
    // A fixed seed makes a run repeatable. The engine's sequence is set by the C++ standard but
    // the distributions are not, so another standard library may draw other cases from the same
    // seed.
    std::mt19937_64 rng(1103);
    auto pick = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(rng);
    };
    for (int i = 0; i < 3000; ++i) {
        CameraGroup g = group("all", pick(1, 128), pick(0, 4), pick(0, 1), FrameRatePosition{});
        // About a third of the cases take a customized rate, and about a tenth of those are whole
        // numbers. The real distribution can return its lower bound of 0, which checkPlan would
        // refuse, so 1.0 stands in for it.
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
            // Both draws can be 0, and a plan whose group takes the site's time needs a time above
            // 0. Half an hour keeps such a case valid.
            if (period.days == 0 && period.hours == 0.0) {
                period.hours = 0.5;
            }
            plan.target = period;
            ASSERT_FALSE(checkPlan(plan));
            const PlanAnswer a = planSite(plan);
            const Estimated e = estimate(g, storage, 0, period, 0);
            EXPECT_TRUE(sameBits(a.volumeGb, e.volumeGb)) << a.volumeGb << " vs " << e.volumeGb;
            // Without parity and spares the data drives, the drives in all and the calculator's
            // drives are one number, so it is compared twice.
            EXPECT_EQ(a.dataDrives, e.drives);
            EXPECT_EQ(a.drives, e.drives);
            EXPECT_EQ(a.days, period.days);
            EXPECT_TRUE(sameBits(a.hours, period.hours));
        } else {
            // Half of the cases stay within 40 drives, where the held time is usually short enough
            // to compare; the other half range up to a million, where low rates run past the day
            // limit and reach the capped branch.
            const std::int32_t drives = pick(0, 1) == 0 ? pick(1, 40) : pick(1, 1000000);
            plan.target = InstalledDrives{drives};
            ASSERT_FALSE(checkPlan(plan));
            const PlanAnswer a = planSite(plan);
            const Estimated e = estimate(g, storage, 1, {}, drives);
            EXPECT_EQ(a.dataDrives, drives);
            EXPECT_EQ(a.drives, drives);
            // Beyond 36500 days the estimate holds 36500 days too; the plan says 0 hours.
            if (e.days > kDaysLimit) {
                // The capped case is checked against the plan's own rule and then left, because
                // days and hours cannot be compared with the calculator's beyond the limit.
                EXPECT_TRUE(a.capped);
                EXPECT_EQ(a.days, kDaysLimit);
                EXPECT_EQ(a.hours, 0.0);
                continue;
            }
            EXPECT_FALSE(a.capped);
            EXPECT_EQ(a.days, e.days);
            EXPECT_TRUE(sameBits(a.hours, e.hours)) << a.hours << " vs " << e.hours;
        }
    }
}

// Follows one plan from the rate of a camera to the drives to buy, with a listed rate, a second
// resolution and a customized rate that records part of the day. The later figures build on the
// earlier ones, so the first failing line is the place to start.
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
    // 12 cameras of 2048 kb/s make 24576 kb/s, and 24576 / 1024 is 24 Mb/s.
    EXPECT_EQ(a.groups[0].mbps, 24.0);
    // On paper this is 12.12890625. The tail comes from the factors' rounding in binary, so a
    // regrouped product, equal in arithmetic, could fail here.
    EXPECT_EQ(a.groups[0].gbPerHour, 12.128906249999998);
    EXPECT_EQ(a.groups[0].gbPerDay, 291.09374999999994);
    EXPECT_EQ(a.groups[0].volumeGb, 8732.812499999998);
    EXPECT_EQ(a.groups[1].perCameraKbps, 640.0);
    EXPECT_EQ(a.groups[1].mbps, 12.5);
    EXPECT_EQ(a.groups[1].gbPerHour, 6.317138671874999);
    EXPECT_EQ(a.groups[1].volumeGb, 4548.339843749999);
    EXPECT_EQ(a.groups[2].mbps, 18.75);
    EXPECT_EQ(a.groups[2].gbPerHour, 9.4757080078125);
    // 12 of 24 hours at 35 percent activity is 0.5 * 0.35 = 0.175. The rate per hour above it is
    // the rate while recording; the share enters with the daily figure, 9.4757080078125 * 24 *
    // 0.175 = 39.7979736328125.
    EXPECT_EQ(a.groups[2].share, 0.175);
    EXPECT_EQ(a.groups[2].gbPerDay, 39.7979736328125);
    EXPECT_EQ(a.groups[2].volumeGb, 1193.939208984375);
    // The total is 24 + 12.5 + 18.75, with the third group at its full rate, because the network
    // has to carry all groups recording at once. The GB per day below does take the shares into
    // account.
    EXPECT_EQ(a.totalMbps, 55.25);
    EXPECT_EQ(a.gbPerDay, 482.5030517578124);
    EXPECT_EQ(a.volumeGb, 14475.091552734371);
    // 14475.09 GB / 8000 GB is 1.81, so 2 drives. RAID 6 can build on 2 data drives, so nothing is
    // raised; 2 parity drives and the spare bring the total to 5.
    EXPECT_EQ(a.volumeDrives, 2);
    EXPECT_EQ(a.dataDrives, 2);
    EXPECT_EQ(a.parityDrives, 2);
    EXPECT_EQ(a.arrays, (std::vector<ArrayRun>{{1, 4}}));
    EXPECT_EQ(a.drives, 5);
    EXPECT_FALSE(a.capped);
    EXPECT_EQ(a.days, 30);
    EXPECT_EQ(a.hours, 0.0);
    // No count was installed in this mode, so the field stays empty instead of repeating the
    // computed drives.
    EXPECT_EQ(a.installedDrives, std::nullopt);
}

// With drives given, the planner first finds the data drives that fit, then divides their capacity
// by what all the groups write in an hour, and keeps whole hours.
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
    // One of the 10 is a spare, which leaves 9. Six data drives and 2 parity drives use 8; a
    // seventh data drive would open a second array and need 11.
    EXPECT_EQ(a.dataDrives, 6);
    EXPECT_EQ(a.parityDrives, 2);
    // The drives in use are 6 + 2 + 1 with the spare. The one that fits in no array is counted as
    // idle instead, and the two figures add up to the 10 installed.
    EXPECT_EQ(a.drives, 9);
    EXPECT_EQ(a.idleDrives(), 1);
    EXPECT_EQ(a.arrays, (std::vector<ArrayRun>{{1, 8}}));
    EXPECT_FALSE(a.capped);
    // 24000 GB divided by about 13.788 GB an hour gives 1740.66, cut to 1740 whole hours, which
    // are 72 * 24 + 12.
    EXPECT_EQ(a.days, 72);
    EXPECT_EQ(a.hours, 12.0);
    EXPECT_EQ(a.groups[1].gbPerHour, 9.479656219482422);
    // The volumes are those of the 1740 hours held, not of the full drives: 1740 * 12.12890625 is
    // about 21104.3. That is why the sum below stays under the 24000 GB of capacity.
    EXPECT_EQ(a.groups[0].volumeGb, 21104.296874999996);
    EXPECT_EQ(a.groups[1].volumeGb, 2886.5553188323975);
    EXPECT_EQ(a.volumeGb, 23990.852193832394);
}

// Three large results, each handled differently: held hours stop at a limit, drive counts widen to
// 64 bits, and an array count beyond its limit is refused although planSite still computes the
// figures.
TEST(PlanTest, HeldValuesBeyondThirtyTwoBitsAreCappedOrWidenedOnPurpose) {
    // A rate so small that the whole hours leave 32 bits: they are counted in 64, and the
    // answer stops at 36500 days.
    SitePlan slow;
    slow.storageGb = 24000;
    slow.target = InstalledDrives{kInt32Max};
    slow.groups = {group("t", 1, 4, 0, CustomKbps{1e-9}, 0.5, 0.1)};
    ASSERT_FALSE(checkPlan(slow));
    const PlanAnswer s = planSite(slow);
    EXPECT_EQ(s.dataDrives, kInt32Max);
    // The division gives about 5e30 hours, more than 64 bits hold, so the test asks for a count
    // above 2^40 and not for an exact number.
    EXPECT_GT(s.wholeHours, std::int64_t{1} << 40);
    EXPECT_TRUE(s.capped);
    EXPECT_EQ(s.days, 36500);
    EXPECT_EQ(s.hours, 0.0);
    // The volume is that of the capped time, 876000 hours, and not of the far longer time the
    // drives could hold.
    EXPECT_EQ(s.volumeGb, 9.006857872009278e-12);

    // Drive counts far beyond 32 bits are kept in 64.
    SitePlan big;
    big.storageGb = 1;
    big.spares = 7;
    big.target = RecordingPeriod{36500, 23.5};
    // Three groups at the upper ends of cameras and rate write 4851562.5 GB an hour. Over 36500
    // days and 23.5 hours on drives of 1 GB that needs 4250082761719 drives, and the 7 spares are
    // added in 64 bits as well.
    big.groups.assign(3, group("b", 100000, 0, 0, CustomKbps{32768.0}));
    ASSERT_FALSE(checkPlan(big));
    const PlanAnswer b = planSite(big);
    EXPECT_EQ(b.volumeGb, 4250082761718.749);
    EXPECT_EQ(b.dataDrives, 4250082761719);
    EXPECT_EQ(b.drives, 4250082761726);

    // On mirrors that would be more arrays than an answer lists: refused, the answer defined.
    big.raid = RaidLevel::Raid1;
    // On RAID 1 each data drive is an array of its own, so the number of arrays equals the number
    // of data drives and passes the limit of 1000000.
    EXPECT_EQ(checkPlan(big),
              (Refusal{"raid", "wants a level whose arrays number at most 1000000 for this site, "
                               "found 4250082761719 arrays"}));
    const PlanAnswer mirrored = planSite(big);
    EXPECT_EQ(mirrored.parityDrives, 4250082761719);
    EXPECT_EQ(mirrored.drives, 8500165523445);
    // Equal arrays are held as one run with a count, so even this answer needs a single entry and
    // not one entry per array.
    EXPECT_EQ(mirrored.arrays, (std::vector<ArrayRun>{{4250082761719, 2}}));
}

// Installed drives hold whole hours counted in 64 bits; above 36500 days the answer is capped.
TEST(PlanTest, InstalledDrivesCapAtTheirEdge) {
    // One camera at 2048 kb/s writes (2048 * 0.439453125) * 0.001123046875 = 1.0107421875 GB an
    // hour, so one drive of G GB holds trunc(G / 1.0107421875) whole hours.
    struct Case {
        std::int32_t storageGb;
        std::int64_t wholeHours;
        bool capped;
        std::int32_t days;
        double hours;
    };
    // 876000 hours need 885410.15625 GB. A drive of 885410 GB misses that and holds 875999 hours,
    // which is 36499 days and 23 hours; 885411 GB reaches the limit exactly and is not capped, and
    // 885412 GB is one hour over and is. The whole hours keep the true count while days and hours
    // stop at the limit.
    const Case cases[] = {
        {885410, 875999, false, 36499, 23.0},
        {885411, 876000, false, 36500, 0.0},
        {885412, 876001, true, 36500, 0.0},
        {2147483647, 2124660149, true, 36500, 0.0},
    };
    for (const auto& c : cases) {
        SitePlan plan;
        plan.storageGb = c.storageGb;
        plan.target = InstalledDrives{1};
        plan.groups = {group("one", 1, 0, 0, CustomKbps{2048.0})};
        ASSERT_EQ(checkPlan(plan), std::nullopt);
        const PlanAnswer a = planSite(plan);
        SCOPED_TRACE(c.storageGb);
        // Checks the divisor by itself first, so that a changed rate is told apart from a changed
        // rounding of the hours.
        EXPECT_EQ(a.gbPerHourWritten, 1.0107421875);
        EXPECT_EQ(a.wholeHours, c.wholeHours);
        EXPECT_EQ(a.capped, c.capped);
        EXPECT_EQ(a.days, c.days);
        EXPECT_EQ(a.hours, c.hours);
    }
}

// The cost counts every drive in use, spares included and idle drives not; per day it is the
// cost over the days of the time given or held, divided in that order. Expected values from
// Python's doubles, computed as the same two operations.
TEST(PlanTest, DriveCostCountsTheDrivesInUseAndCostsPerDayOfTheTime) {
    SitePlan timed;
    timed.storageGb = 8000;
    timed.raid = RaidLevel::Raid6;
    timed.spares = 1;
    timed.target = RecordingPeriod{30, 0.0};
    timed.groups = {group("Lobby", 12, 0, 0, FrameRatePosition{0}),
                    group("Corridors", 20, 2, 0, FrameRatePosition{6}),
                    group("Parking", 16, 1, 0, CustomKbps{1200.0}, 12.0, 35.0)};
    // Planned before a price is set: without one, the cost, the cost per day and the currency all
    // stay empty instead of becoming 0.
    const PlanAnswer unpriced = planSite(timed);
    EXPECT_EQ(unpriced.driveCost, std::nullopt);
    EXPECT_EQ(unpriced.costPerDay, std::nullopt);
    EXPECT_EQ(unpriced.currency, std::nullopt);

    timed.pricePerDrive = 249.99;
    timed.currency = "EUR";
    ASSERT_FALSE(checkPlan(timed));
    const PlanAnswer a = planSite(timed);
    ASSERT_EQ(a.drives, 5);
    // 5 drives at 249.99 cost 1249.95, and over the 30 days asked for that is 41.665 a day. The
    // spare is among the 5.
    EXPECT_EQ(a.driveCost, 1249.95);
    EXPECT_EQ(a.costPerDay, 41.665);
    EXPECT_EQ(a.currency, "EUR");

    // (7 * 249.99) / (24.1 / 24) is 1742.6688796680498; ((7 * 249.99) * 24) / 24.1 would end
    // in ...496.
    SitePlan fraction;
    // 24.1 hours at 1.0107421875 GB an hour come to 24.36 GB, so 7 drives of 4 GB. The time that
    // is not a whole number of days is what makes the order of the two operations visible.
    fraction.storageGb = 4;
    fraction.target = RecordingPeriod{1, 0.1};
    fraction.pricePerDrive = 249.99;
    fraction.groups = {group("one", 1, 0, 0, CustomKbps{2048.0})};
    const PlanAnswer f = planSite(fraction);
    ASSERT_EQ(f.drives, 7);
    EXPECT_EQ(f.driveCost, 1749.93);
    EXPECT_EQ(f.costPerDay, 1742.6688796680498);

    SitePlan installed;
    installed.storageGb = 4000;
    installed.raid = RaidLevel::Raid6;
    installed.spares = 1;
    installed.target = InstalledDrives{10};
    installed.pricePerDrive = 100.0;
    installed.groups = {group("Lobby", 12, 0, 0, FrameRatePosition{0}),
                        group("Parking", 16, 1, 1, CustomKbps{1200.5}, 12.0, 35.0)};
    const PlanAnswer held = planSite(installed);
    ASSERT_EQ(held.drives, 9);
    ASSERT_EQ(held.idleDrives(), 1);
    // 9 drives in use at 100 make 900; the tenth is idle and is left out, although it was
    // installed.
    EXPECT_EQ(held.driveCost, 900.0);
    // 72 days 12 hours held: 900 / (1740 / 24).
    EXPECT_EQ(held.costPerDay, 12.413793103448276);

    // Capped at 36500 days: the cost spreads over the 876000 hours of the cap.
    SitePlan slow;
    slow.storageGb = 24000;
    slow.target = InstalledDrives{kInt32Max};
    slow.pricePerDrive = 1e9;
    slow.groups = {group("t", 1, 4, 0, CustomKbps{1e-9}, 0.5, 0.1)};
    const PlanAnswer capped = planSite(slow);
    ASSERT_TRUE(capped.capped);
    // No RAID and no spares, so all 2147483647 drives are in use, at 1e9 each.
    EXPECT_EQ(capped.driveCost, 2.147483647e18);
    EXPECT_EQ(capped.costPerDay, 58835168410958.91);

    // Drives that hold no whole hour cost what they cost, and nothing per day.
    SitePlan full;
    full.storageGb = 1;
    full.target = InstalledDrives{1};
    full.pricePerDrive = 80.0;
    // 100000 cameras of 2048 kb/s write over 100000 GB an hour, so 1 GB holds no whole hour. The
    // plan is still accepted, and dividing by its 0 days has to be avoided.
    full.groups = {group("A", 100000, 0, 0, FrameRatePosition{0})};
    ASSERT_FALSE(checkPlan(full));
    const PlanAnswer none = planSite(full);
    EXPECT_EQ(none.days, 0);
    EXPECT_EQ(none.hours, 0.0);
    EXPECT_EQ(none.driveCost, 80.0);
    EXPECT_EQ(none.costPerDay, std::nullopt);

    // Nor has a time whose days underflow to 0, or whose cost per day overflows.
    SitePlan brief;
    brief.storageGb = 1;
    brief.pricePerDrive = 1e9;
    // The heavy writing keeps even these tiny times above a volume of 0, so checkPlan accepts them
    // and the cost per day is really reached.
    brief.groups = {group("A", 100000, 0, 0, CustomKbps{32768.0})};
    // 0x1p-1074 is the smallest positive double, and divided by 24 it rounds to 0 days. 1e-300
    // hours leave about 4.2e-302 days, but 1e9 divided by that is about 2.4e310, above the largest
    // double. Both end in an empty cost per day, not in infinity.
    for (const double hours : {0x1p-1074, 1e-300}) {
        brief.target = RecordingPeriod{0, hours};
        ASSERT_FALSE(checkPlan(brief)) << hours;
        const PlanAnswer b = planSite(brief);
        EXPECT_EQ(b.driveCost, 1e9) << hours;
        EXPECT_EQ(b.costPerDay, std::nullopt) << hours;
    }
}

// planSite does not depend on checkPlan having been called: values out of range, NaN and positions
// outside the lists must still lead to an answer without undefined behaviour. A window may well
// compute while a field is being edited.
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
    // The spares are added as they stand, so 0 data and 0 parity drives with -3 spares give -3.
    // Such a total is defined but means nothing; checkPlan is what refuses the plan.
    EXPECT_EQ(a.drives, -3);

    plan.target = InstalledDrives{-1};
    EXPECT_EQ(planSite(plan).dataDrives, 0);
    plan.groups.clear();
    plan.target = InstalledDrives{5};
    plan.storageGb = 500;
    const PlanAnswer empty = planSite(plan);
    EXPECT_EQ(empty.dataDrives, 4);
    // Without groups nothing is written, so no number of hours fills the drives and the time stops
    // at the limit.
    EXPECT_TRUE(empty.capped);
    EXPECT_EQ(empty.days, 36500);
}

// Every case begins with the same accepted plan, so the refusal can be traced to the change. Field
// path and message are both compared, because they are what a user sees beside the value.
TEST(PlanTest, RefusesEachBadValueWithItsFieldAndWhatItWants) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing; it keeps the
        // table an array of simple aggregates.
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
             // Each value is within its own range, since 0 days and 0 hours are both allowed
             // alone. It is their sum that is refused, and the refusal is put on the days.
             p.target = RecordingPeriod{0, 0.0};
         },
         {"days", "not set yet; wants days and hours that make a recording time above 0"}},
        {"fewer drives than raid6 and a spare need",
         [](SitePlan& p) {
             // Four drives build the smallest RAID 6, but the spare takes one of them away, so the
             // least count is 4 + 1.
             p.raid = RaidLevel::Raid6;
             p.spares = 1;
             p.target = InstalledDrives{4};
         },
         {"drives", "wants at least 5 drives for raid6 and 1 spare, found 4"}},
        {"no drive beside the spares",
         [](SitePlan& p) {
             // The spares do not exceed the drives, so the spares field passes; the drives are
             // refused because even the level none needs one drive for data.
             p.spares = 3;
             p.target = InstalledDrives{3};
         },
         {"drives", "wants at least 4 drives for none and 3 spares, found 3"}},
        {"raid1 on one drive",
         [](SitePlan& p) {
             p.raid = RaidLevel::Raid1;
             p.target = InstalledDrives{1};
         },
         {"drives", "wants at least 2 drives for raid1, found 1"}},
        {"a rate whose volume underflows",
         [](SitePlan& p) { p.groups[0].rate = CustomKbps{0x1p-1074}; },
         {"groups[0].customKbps",
          "wants a number large enough that the volume of group 1 is above 0, found 5e-324"}},
        {"hours whose volume underflows",
         [](SitePlan& p) {
             p.target = RecordingPeriod{0, 0x1p-1074};
             // At a quarter of the day the group writes about 0.25 GB per hour of the period, and
             // a quarter of the smallest double rounds to 0. Recording all day it would write
             // about 1.01 GB, and the product would round back to that smallest double.
             p.groups[0].hoursPerDay = 6.0;
         },
         {"hours", "wants a number large enough that the volume of group 1 is above 0, found "
                   "5e-324"}},
        {"activity whose writing underflows",
         [](SitePlan& p) {
             // With drives given there is no period and so no volume to test; the GB per hour
             // written must be above 0 instead, since the capacity is divided by it.
             p.target = InstalledDrives{4};
             p.groups[1].activityPercent = 0x1p-1074;
         },
         {"groups[1].activityPercent", "wants a number large enough that the GB per hour "
                                       "written of group 2 is above 0, found 5e-324"}},
        {"no drives",
         [](SitePlan& p) { p.target = InstalledDrives{0}; },
         {"drives", "wants a whole number of 1 or more, found 0"}},
        {"spares beyond the drives",
         [](SitePlan& p) {
             // With more spares than drives the spares are named, and the least number of drives
             // for the level is not what gets reported.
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
        {"name one character too long",
         [](SitePlan& p) { p.groups[1].name.assign(101, 'n'); },
         {"groups[1].name", "wants text of at most 100 characters, found 101 characters"}},
        {"one group too many",
         [](SitePlan& p) { p.groups.resize(10001, p.groups[1]); },
         {"groups", "wants an array of 1 to 10000 camera groups, found 10001 groups"}},
        {"price not a number",
         [](SitePlan& p) { p.pricePerDrive = kNaN; },
         {"pricePerDrive", "wants a number above 0 and at most 1000000000, found nan"}},
        {"currency not UTF-8",
         [](SitePlan& p) { p.currency = "\xa4"; },
         {"currency", "wants text of at most 16 characters on one line, found text that is not "
                      "UTF-8"}},
        {"notes not UTF-8",
         [](SitePlan& p) {
             // The project is optional and has to exist before one of its texts can be set. In
             // UTF-8 the byte e9 opens a sequence of three bytes, and here nothing follows it.
             p.project = PlanProject{};
             p.project->notes = "caf\xe9";
         },
         {"project.notes", "wants text of at most 10000 characters, found text that is not "
                           "UTF-8"}},
        {"site with a control character",
         [](SitePlan& p) {
             p.project = PlanProject{};
             // The escape byte is valid UTF-8 but a control character, so it gets a message of its
             // own. A hex escape reads on as long as hex digits follow; the R ends it here.
             p.project->site = "Quay\x1bRoad";
         },
         {"project.site", "wants text of at most 1000 characters, found a control character"}},
    };
    for (const auto& c : cases) {
        SitePlan plan;
        plan.target = RecordingPeriod{30, 0.0};
        plan.groups = {group("a", 4, 0, 0, CustomKbps{512.0}),
                       group("b", 4, 0, 1, FrameRatePosition{2})};
        // Guards the table itself: if the starting plan were refused, each case could pass or fail
        // for a reason other than its change.
        ASSERT_FALSE(checkPlan(plan));
        c.change(plan);
        EXPECT_EQ(checkPlan(plan), c.refusal) << c.name;
    }
}

// The counterpart of the refusals: values right on the limits must pass, so a comparison turned
// from "at most" into "below" is noticed.
TEST(PlanTest, AcceptsTheEdgesOfEachRange) {
    SitePlan plan;
    plan.storageGb = 1;
    plan.raid = RaidLevel::Raid6;
    plan.arraySize = 4;
    // Five drives are the least for RAID 6 with one spare, so the count and the spares are both at
    // their edge.
    plan.target = InstalledDrives{5};
    plan.spares = 1;
    // The tiny rate, hours and activity multiply to about 2e-313 GB an hour, a subnormal number
    // but still above 0, so the check for underflow lets the group through.
    plan.groups = {group("", 1, 0, 0, CustomKbps{1e-300}, 1e-3, 1e-3),
                   group("\xc3\xa9", 100000, 4, 1, CustomKbps{32768.0}, 24.0, 100.0)};
    EXPECT_EQ(checkPlan(plan), std::nullopt);
    // The least of each range is a group's own; only what they compute to can be 0.
    EXPECT_TRUE(
        groupRefusals(group("", 1, 0, 0, CustomKbps{0x1p-1074}, 0x1p-1074, 0x1p-1074)).empty());
    plan.raid = RaidLevel::Raid5;
    plan.arraySize = 3;
    // A millionth of an hour shrinks that volume to about 2e-319, which a double can still tell
    // from 0.
    plan.target = RecordingPeriod{0, 1e-6};
    EXPECT_EQ(checkPlan(plan), std::nullopt);
    // The level goes back to none because the long period needs over 10^12 drives of 1 GB. Any
    // level that builds arrays of 3 would pass the limit of 1000000 arrays, while none builds no
    // arrays.
    plan.raid = RaidLevel::None;
    // The hours are the largest double below 24, the last value the half-open range allows.
    plan.target = RecordingPeriod{36500, 0x1.7ffffffffffffp4};
    EXPECT_EQ(checkPlan(plan), std::nullopt);
    // Names at their most characters, of several bytes each, and the most groups.
    std::string longest;
    for (int i = 0; i < 100; ++i) {
        // One character of three bytes, so the finished name has 100 characters in 300 bytes. It
        // passes because the limit counts characters and not bytes.
        longest += "\xe2\x82\xac";
    }
    plan.groups[0].name = longest;
    // 40 * 3 bytes are exactly 40 characters, the most a period's name may have. Cutting at a
    // multiple of 3 keeps the last character whole and the text valid.
    plan.groups[1].schedule = {
        SchedulePeriod{longest.substr(0, 40 * 3), 24.0, CustomKbps{1.0}, 100.0, {}}};
    // Fills the plan to the largest number of groups with copies of the second one, each with its
    // schedule; the first keeps the long name.
    plan.groups.resize(10000, plan.groups[1]);
    EXPECT_EQ(checkPlan(plan), std::nullopt);
}

// Every refusal at once, as a window marks the cells of a plan it opens.
TEST(PlanTest, ListsEveryRefusalInFieldOrder) {
    SitePlan plan;
    plan.storageGb = 0;
    plan.spares = -1;
    plan.target = RecordingPeriod{-1, 25.0};
    plan.groups = {group("a", 0, 9, 0, CustomKbps{0.0}), group("b", 4, 0, 0, FrameRatePosition{2})};
    // Unlike checkPlan, planRefusals goes on after the first bad value and returns all of them, in
    // the order in which the fields stand in the plan and group by group.
    const auto refusals = planRefusals(plan);
    std::vector<std::string> fields;
    for (const Refusal& r : refusals) {
        fields.push_back(r.field);
    }
    EXPECT_EQ(fields,
              (std::vector<std::string>{"storage", "spares", "days", "hours", "groups[0].cameras",
                                        "groups[0].resolution", "groups[0].customKbps"}));
    // A customized group that gives no resolution has none to refuse.
    plan.groups[0].givesResolution = false;
    EXPECT_EQ(planRefusals(plan).size(), 6U);
    // The earlier list still serves here because the change touched a later entry; the first
    // refusal is the storage in both.
    EXPECT_EQ(checkPlan(plan), refusals.front());
}

// Takes the group by value and returns the changed copy, so it can wrap a call to group inside an
// initializer.
CameraGroup withEvents(CameraGroup g, EventRecording events) {
    g.events = events;
    return g;
}

// The share of an hour recorded is the events per hour times the seconds around and during each,
// divided by 3600. Overlapping events cannot record more than the whole hour, so the result stops
// at 1.
TEST(ScheduleTest, EventSharesAreCappedAtOne) {
    struct Case {
        EventRecording events;
        double share;
        double gbPerDay;
        double volumeGb;
    };
    // 4 cameras of 512 kb/s write (4 * 225) * 0.001123046875 = 1.0107421875 GB an hour.
    const Case cases[] = {
        {{60.0, 10.0, 40.0, 10.0}, 1.0, 24.2578125, 727.734375},
        {{100.0, 0.0, 60.0, 0.0}, 1.0, 24.2578125, 727.734375},
        {{3600.0, 0.0, 1.0, 0.0}, 1.0, 24.2578125, 727.734375},
        {{60.0, 10.0, 39.999, 10.0}, 0.9999833333333333, 24.257408203125, 727.72224609375},
        {{12.0, 10.0, 30.0, 20.0}, 0.2, 4.8515625, 145.546875},
    };
    for (const auto& c : cases) {
        SitePlan plan;
        plan.target = RecordingPeriod{30, 0.0};
        plan.groups = {withEvents(group("Bay", 4, 0, 0, CustomKbps{512.0}), c.events)};
        ASSERT_EQ(checkPlan(plan), std::nullopt) << c.events.eventSeconds;
        const PlanAnswer a = planSite(plan);
        // A group without a schedule is answered as one period, so callers can read the periods in
        // the same way for every group. The size is asserted before the element is used.
        ASSERT_EQ(a.groups[0].periods.size(), 1U);
        const PeriodAnswer& p = a.groups[0].periods[0];
        EXPECT_TRUE(sameBits(p.share, c.share)) << p.share;
        EXPECT_TRUE(sameBits(a.groups[0].gbPerDay, c.gbPerDay)) << a.groups[0].gbPerDay;
        EXPECT_TRUE(sameBits(a.volumeGb, c.volumeGb)) << a.volumeGb;
        // Events are enough to make an answer list its periods, even when the plan gives no
        // schedule.
        EXPECT_TRUE(a.groups[0].listsPeriods);
    }
}

// A group's rate, hours and share given as one period of a schedule: every figure of the
// answer is the same, to the bit, with the recording time given and with drives installed.
TEST(ScheduleTest, OnePeriodAnswersAsTheGroupWithoutIt) {
    // One group for each way to record: a listed rate all day, a customized rate for part of the
    // day, a share of activity, and events within limited hours.
    const std::vector<CameraGroup> plain = {
        group("Lobby", 12, 0, 0, FrameRatePosition{0}),
        group("Parking", 16, 1, 1, CustomKbps{1200.5}, 12.0, 35.0),
        group("Hall", 7, 3, 0, FrameRatePosition{9}, 24.0, 12.5),
        withEvents(group("Bay", 3, 2, 1, CustomKbps{777.25}, 8.5), {7.5, 3.0, 12.0, 4.5}),
    };
    using Target = std::variant<RecordingPeriod, InstalledDrives>;
    // Both kinds of target are tried because one multiplies the groups' writing by a time and the
    // other divides a capacity by it; a rounding difference may show in one and not in the other.
    for (const Target& target : {Target{RecordingPeriod{45, 6.5}}, Target{InstalledDrives{9}}}) {
        for (std::size_t k = 0; k < plain.size(); ++k) {
            SitePlan before;
            before.storageGb = 3000;
            before.raid = RaidLevel::Raid5;
            before.arraySize = 5;
            before.target = target;
            before.groups = plain;
            SitePlan after = before;
            CameraGroup& g = after.groups[k];
            // The period copies the group's own values, so it has to be built before the lines
            // below overwrite them.
            g.schedule = {
                SchedulePeriod{"all day", g.hoursPerDay, g.rate, g.activityPercent, g.events}};
            // What a schedule stands for is not read beside it.
            g.rate = FrameRatePosition{16};
            g.hoursPerDay = 1.0;
            g.activityPercent = 1.0;
            g.events.reset();
            ASSERT_EQ(checkPlan(after), std::nullopt) << k;
            const PlanAnswer a = planSite(before);
            const PlanAnswer b = planSite(after);
            ASSERT_EQ(a.groups.size(), b.groups.size());
            for (std::size_t i = 0; i < a.groups.size(); ++i) {
                const GroupAnswer& x = a.groups[i];
                const GroupAnswer& y = b.groups[i];
                // The first pair fixes the element type of the list, which lets the others be
                // written in bare braces. The streamed k is the group that was given the schedule,
                // i the group being compared, which also shows an effect on a neighbour.
                for (const auto& [u, v] : {std::pair{x.perCameraKbps, y.perCameraKbps},
                                           {x.mbps, y.mbps},
                                           {x.gbPerHour, y.gbPerHour},
                                           {x.share, y.share},
                                           {x.gbPerDay, y.gbPerDay},
                                           {x.volumeGb, y.volumeGb}}) {
                    EXPECT_TRUE(sameBits(u, v)) << k << ", group " << i << ": " << u << " " << v;
                }
            }
            EXPECT_TRUE(sameBits(a.totalMbps, b.totalMbps));
            EXPECT_TRUE(sameBits(a.gbPerDay, b.gbPerDay));
            EXPECT_TRUE(sameBits(a.volumeGb, b.volumeGb));
            EXPECT_EQ(a.days, b.days);
            EXPECT_TRUE(sameBits(a.hours, b.hours));
            EXPECT_EQ(a.dataDrives, b.dataDrives);
            EXPECT_EQ(a.drives, b.drives);
            // The one intended difference: a group with a schedule lists its periods. It is
            // therefore checked on the changed plan alone and not compared between the two.
            EXPECT_TRUE(b.groups[k].listsPeriods);
        }
    }
}

// 16 cameras of 1024 kb/s write 8.0859375 GB an hour; 16 days of that is 3105 GB, whole, so
// that drives of 3104, 3105 and 3106 GB fall short by one, hold it exactly, and leave one over.
TEST(RetentionTest, MetAndShortAtTheEdge) {
    struct Case {
        std::int32_t storageGb;
        bool met;
        double shortByGb;
        std::int32_t days;
        double hours;
    };
    // The group with its own retention is served first and the site's time gets what is left. One
    // GB left over 0.50537109375 GB an hour is 1.98, so 1 hour; 72 GB give 142.47, so 142 hours,
    // or 5 days and 22 hours. On 3104 GB nothing is left and the time is 0, not negative.
    const Case cases[] = {
        {3104, false, 1.0, 0, 0.0},
        {3105, true, 0.0, 0, 0.0},
        // 1 GB left for 2 cameras of 512 kb/s, 0.50537109375 GB an hour: 1 whole hour.
        {3106, true, 0.0, 0, 1.0},
        // 72 GB left: 142 whole hours.
        {3105 + 72, true, 0.0, 5, 22.0},
    };
    // Run once with a second group that takes the site's time and once without, because the
    // retention must be judged in the same way when nobody shares the rest.
    for (const bool shared : {true, false}) {
        for (const auto& c : cases) {
            SitePlan plan;
            plan.storageGb = c.storageGb;
            plan.target = InstalledDrives{1};
            CameraGroup entrance = group("Entrance", 16, 0, 0, CustomKbps{1024.0});
            entrance.retention = RecordingPeriod{16, 0.0};
            plan.groups = {entrance};
            if (shared) {
                plan.groups.push_back(group("Yard", 2, 0, 0, CustomKbps{512.0}));
            }
            ASSERT_EQ(checkPlan(plan), std::nullopt) << c.storageGb;
            const PlanAnswer a = planSite(plan);
            EXPECT_TRUE(a.checksRetention);
            EXPECT_EQ(a.sharesSiteTime, shared);
            EXPECT_EQ(a.capacityGb, static_cast<double>(c.storageGb));
            // The fixed volume and the 384 hours stay the same on a drive that is too small: they
            // say what the retention needs, and shortByGb says how much of it is missing.
            EXPECT_EQ(a.fixedGb, 3105.0);
            EXPECT_EQ(a.groups[0].volumeGb, 3105.0);
            EXPECT_EQ(a.groups[0].recordingHours, 384.0);
            EXPECT_EQ(a.retentionMet, c.met) << c.storageGb;
            EXPECT_EQ(a.shortByGb, c.shortByGb) << c.storageGb;
            // Without a group that takes the site's time its days and hours have no reader, so
            // they are left unchecked.
            if (shared) {
                EXPECT_EQ(a.days, c.days) << c.storageGb;
                EXPECT_EQ(a.hours, c.hours) << c.storageGb;
                EXPECT_EQ(a.groups[1].recordingHours, c.days * 24.0 + c.hours);
            }
            EXPECT_EQ(a.dataDrives, 1);
        }
    }
}

// The site's time is required only while at least one group depends on it. Once every group keeps
// its own retention, even a time of 0 is accepted and changes nothing in the volume.
TEST(RetentionTest, GroupsOfTheirOwnRetentionNeedNoTimeOfTheSite) {
    SitePlan plan;
    plan.storageGb = 4000;
    plan.target = RecordingPeriod{30, 0.0};
    CameraGroup entrance = group("Entrance", 16, 0, 0, CustomKbps{1024.0});
    entrance.retention = RecordingPeriod{16, 0.0};
    CameraGroup yard = group("Yard", 2, 0, 0, CustomKbps{512.0});
    yard.retention = RecordingPeriod{0, 12.5};
    plan.groups = {entrance, yard};
    const PlanAnswer timed = planSite(plan);
    // The site's 30 days are not any group's: each keeps its own.
    EXPECT_FALSE(timed.sharesSiteTime);
    // 12.5 hours of 0.50537109375 GB. With the 3105 GB of the entrance it makes 3111.317138671875
    // GB, which one drive of 4000 GB holds.
    EXPECT_EQ(timed.groups[1].volumeGb, 6.317138671875);
    EXPECT_EQ(timed.volumeGb, 3111.317138671875);
    plan.target = RecordingPeriod{0, 0.0};
    ASSERT_EQ(checkPlan(plan), std::nullopt);
    const PlanAnswer untimed = planSite(plan);
    EXPECT_TRUE(sameBits(untimed.volumeGb, timed.volumeGb));
    EXPECT_EQ(untimed.drives, 1);
    // With one group taking the site's time, the site needs one.
    plan.groups[1].retention.reset();
    EXPECT_EQ(
        checkPlan(plan),
        (Refusal{"days", "not set yet; wants days and hours that make a recording time above 0"}));
}

// The fewest drives installed that hold the retention, counted up one by one through the plan
// itself; none up to `most`.
std::optional<std::int64_t> drivesCountedUp(SitePlan plan, std::int32_t most) {
    // A slow but plain way to the answer, used to judge the direct one. Counts that checkPlan
    // refuses, such as 2 drives for RAID 5, are passed over, so the result is never below the
    // least count of the level. The plan is a copy, so the target can be changed freely.
    for (std::int32_t installed = 1; installed <= most; ++installed) {
        plan.target = InstalledDrives{installed};
        if (!checkPlan(plan) && planSite(plan).retentionMet) {
            return installed;
        }
    }
    return std::nullopt;
}

// 3105 GB kept for 16 days, on drives that hold it in exactly 3, 5, 23 or 27 of them, one GB
// less, or one GB more; on every level, array sizes at and above their least, and spares.
TEST(RetentionTest, DrivesToMeetRetentionAreTheFewestInstalledThatHoldIt) {
    CameraGroup entrance = group("Entrance", 16, 0, 0, CustomKbps{1024.0});
    entrance.retention = RecordingPeriod{16, 0.0};
    const struct {
        RaidLevel raid;
        std::int32_t arraySize;
    } levels[] = {{RaidLevel::None, 8},  {RaidLevel::Raid1, 8}, {RaidLevel::Raid5, 3},
                  {RaidLevel::Raid5, 4}, {RaidLevel::Raid5, 8}, {RaidLevel::Raid6, 4},
                  {RaidLevel::Raid6, 5}, {RaidLevel::Raid6, 8}, {RaidLevel::Raid10, 4}};
    // Each size divides 3105 without remainder: 3 * 1035, 5 * 621, 23 * 135 and 27 * 115. One GB
    // less asks for one more data drive, for example 3 * 1034 = 3102 falls short, while one GB
    // more leaves the count as it was.
    for (const std::int32_t exact : {1035, 621, 135, 115}) {
        for (const std::int32_t storageGb : {exact - 1, exact, exact + 1}) {
            for (const auto& level : levels) {
                for (const std::int32_t spares : {0, 1, 3}) {
                    SitePlan plan;
                    plan.storageGb = storageGb;
                    plan.raid = level.raid;
                    plan.arraySize = level.arraySize;
                    plan.spares = spares;
                    plan.groups = {entrance, group("Yard", 2, 0, 0, CustomKbps{512.0})};
                    // The plan gets the smallest accepted number of drives, often far too few for
                    // the retention. The answer still has to name the count that would meet it.
                    plan.target = InstalledDrives{static_cast<std::int32_t>(
                        leastInstalledDrives(level.raid, level.arraySize, spares))};
                    ASSERT_EQ(checkPlan(plan), std::nullopt);
                    const PlanAnswer answer = planSite(plan);
                    ASSERT_TRUE(answer.checksRetention);
                    // 120 is ample: the worst case is 28 data drives doubled by mirrors or by RAID
                    // 6 of 4, with 3 spares, 59 in all. If counting found none, the empty optional
                    // would differ from a real answer and fail.
                    EXPECT_EQ(answer.drivesToMeetRetention, drivesCountedUp(plan, 120))
                        << storageGb << " GB, " << raidLevelName(level.raid) << " of "
                        << level.arraySize << ", " << spares << " spares";
                }
            }
        }
    }
}

// Random needs, sizes, levels and spares, each held to the data drives that fit in every count
// of drives installed from 1 up.
TEST(RetentionTest, LeastDrivesHoldingMatchesCountingUp) {
    std::mt19937_64 random(20260423);
    const RaidLevel raids[] = {RaidLevel::None, RaidLevel::Raid1, RaidLevel::Raid5,
                               RaidLevel::Raid6, RaidLevel::Raid10};
    for (int trial = 0; trial < 3000; ++trial) {
        const RaidLevel raid = raids[random() % 5];
        // Starts at the least array size of the level and goes up to 8 beyond it, so each drawn
        // level is valid.
        const auto arraySize = static_cast<std::int32_t>(minimumArraySize(raid) + random() % 9);
        const auto spares = static_cast<std::int32_t>(random() % 4);
        const auto storageGb = static_cast<std::int32_t>(1 + random() % 5000);
        // The need is drawn in drives, from 0 to 300 of them, and then scaled by the size, so
        // small and large drives lead to similar counts.
        const double needed = std::uniform_real_distribution<double>(0.0, 300.0)(random) *
                              static_cast<double>(storageGb);
        std::optional<std::int64_t> counted;
        for (std::int32_t installed = 1; installed <= 1200 && !counted; ++installed) {
            const std::int64_t data = dataDrivesThatFit(raid, arraySize, spares, installed);
            // The first condition matters when the need is 0: no data drives would satisfy it, yet
            // the level still wants its least number of drives.
            if (installed >= leastInstalledDrives(raid, arraySize, spares) &&
                static_cast<double>(data * storageGb) >= needed) {
                counted = installed;
            }
        }
        // 1200 drives are enough for 300 data drives on every level with spares, so an empty count
        // points to dataDrivesThatFit and not to the limit of the loop.
        ASSERT_TRUE(counted) << trial;
        EXPECT_EQ(leastDrivesHolding(raid, arraySize, spares, storageGb, needed), counted)
            << raidLevelName(raid) << " of " << arraySize << ", " << spares << " spares, "
            << storageGb << " GB, " << needed << " GB needed";
    }
}

// The most arrays a count may build, and the most drives of 64 bits, at the limit and one past.
TEST(RetentionTest, LeastDrivesHoldingStopsAtTheArrayAndSixtyFourBitLimits) {
    // Both powers of two are exact doubles, but the largest 64-bit integer, 2^63 - 1, is not. The
    // cases reach it by taking a double 1024 below the power and letting the spares make up the
    // rest.
    constexpr double k2To62 = 4611686018427387904.0;
    constexpr double k2To63 = 9223372036854775808.0;
    constexpr auto kInf = std::numeric_limits<double>::infinity();
    struct Case {
        RaidLevel raid;
        std::int32_t arraySize;
        std::int32_t spares;
        std::int32_t storageGb;
        double needed;
        std::optional<std::int64_t> drives;
    };
    // RAID 10 doubles 2^62 - 1024 to 2^63 - 2048, and 2047 spares bring it to the largest 64-bit
    // count; one more spare has no answer. For none, 2^63 - 1024 with 1023 spares ends at the same
    // number. The array limit does not bind these two, as RAID 10 makes one array and none makes
    // none. An infinite or NaN need has no answer either, and a need of 0 gives the least count of
    // the level.
    const Case cases[] = {
        // 1000000 mirrored pairs, and one more.
        {RaidLevel::Raid1, 8, 0, 1, 1e6, 2000000},
        {RaidLevel::Raid1, 8, 2, 1, 1e6, 2000002},
        {RaidLevel::Raid1, 8, 0, 1, 1e6 + 0.5, std::nullopt},
        // 1000000 arrays of 7 data drives and 1 parity drive, and one drive more.
        {RaidLevel::Raid5, 8, 0, 1, 7e6, 8000000},
        {RaidLevel::Raid5, 8, 0, 1, 7e6 + 1.0, std::nullopt},
        // Arrays of 2 data drives: an odd count is raised to the even one above.
        {RaidLevel::Raid6, 4, 1, 1, 2e6 - 1.0, 4000001},
        {RaidLevel::Raid6, 4, 1, 1, 2e6, 4000001},
        {RaidLevel::Raid6, 4, 1, 1, 2e6 + 1.0, std::nullopt},
        {RaidLevel::Raid6, 8, 0, 1, 6e6, 8000000},
        {RaidLevel::Raid6, 8, 0, 1, 6e6 + 1.0, std::nullopt},
        // One array of pairs: the drives reach 64 bits first. The doubles here are 1024 apart.
        {RaidLevel::Raid10, 4, 2047, 1, k2To62 - 1024.0, kInt64Max},
        {RaidLevel::Raid10, 4, 2048, 1, k2To62 - 1024.0, std::nullopt},
        {RaidLevel::Raid10, 4, 0, 1, k2To62, std::nullopt},
        {RaidLevel::None, 8, 1023, 1, k2To63 - 1024.0, kInt64Max},
        {RaidLevel::None, 8, 1024, 1, k2To63 - 1024.0, std::nullopt},
        {RaidLevel::None, 8, 0, 1, k2To63, std::nullopt},
        {RaidLevel::None, 8, 0, 1, kInf, std::nullopt},
        {RaidLevel::None, 8, 0, 1, kNaN, std::nullopt},
        // The largest drive: 1e12 GB over 2147483647 GB is 465.66 drives.
        {RaidLevel::None, 8, 0, kInt32Max, 1e12, 466},
        {RaidLevel::None, 8, 0, kInt32Max, 466.0 * kInt32Max, 466},
        {RaidLevel::None, 8, 0, kInt32Max, 466.0 * kInt32Max + 1e-3 * kInt32Max, 467},
        // Nothing to hold: the least count the level builds on.
        {RaidLevel::Raid6, 8, 1, 4000, 0.0, 5},
        {RaidLevel::None, 8, 0, 4000, 1e-300, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(leastDrivesHolding(c.raid, c.arraySize, c.spares, c.storageGb, c.needed),
                  c.drives)
            << raidLevelName(c.raid) << " of " << c.arraySize << ", " << c.spares << " spares, "
            << c.storageGb << " GB, " << c.needed << " GB needed";
    }
}

// Covers the values within a schedule, events and a retention, with paths that carry both indexes.
// The changed group is the third one, so an index mixed up with its neighbours would show in the
// path.
TEST(ScheduleTest, RefusesEachBadValueWithItsPath) {
    struct Case {
        const char* name;
        void (*change)(CameraGroup&);
        Refusal refusal;
    };
    const Case cases[] = {
        {"period of no hours",
         [](CameraGroup& g) { g.schedule[1].hours = 0.0; },
         {"groups[2].schedule[1].hours", "wants a number above 0 and at most 24, found 0"}},
        {"hours beyond a day",
         [](CameraGroup& g) { g.schedule[1].hours = 12.5; },
         {"groups[2].schedule[1].hours",
          "wants hours that add up with the periods before to at most 24, found 12.5, 24.5 in "
          "all"}},
        {"nine periods",
         [](CameraGroup& g) {
             // Each period is cut to one hour, so the nine add up to less than a day and the
             // number of periods is the thing refused, not the sum of their hours.
             g.schedule.assign(9, g.schedule[0]);
             for (auto& p : g.schedule) {
                 p.hours = 1.0;
             }
         },
         {"groups[2].schedule", "wants an array of 1 to 8 periods, found 9 periods"}},
        {"no events an hour",
         [](CameraGroup& g) {
             // The other event values are in range, so the refusal can point at the rate of events
             // alone.
             g.schedule[0].events = EventRecording{0.0, 0.0, 5.0, 0.0};
         },
         {"groups[2].schedule[0].events.perHour",
          "wants a number above 0 and at most 3600, found 0"}},
        {"seconds after beyond 600",
         [](CameraGroup& g) {
             g.schedule[1].events = EventRecording{2.0, 0.0, 5.0, 601.0};
         },
         {"groups[2].schedule[1].events.postSeconds", "wants a number from 0 to 600, found 601"}},
        {"period name one character too long",
         [](CameraGroup& g) { g.schedule[1].name.assign(41, 'p'); },
         {"groups[2].schedule[1].name",
          "wants text of at most 40 characters, found 41 characters"}},
        {"period rate beyond the limit",
         [](CameraGroup& g) { g.schedule[1].rate = CustomKbps{32768.5}; },
         {"groups[2].schedule[1].customKbps",
          "wants a number above 0 and at most 32768, found 32768.5"}},
        {"no retention",
         [](CameraGroup& g) {
             // As with the site's time, 0 days and 0 hours are each allowed alone but not
             // together. An absent retention means the site's time, whereas one of 0 is refused.
             g.retention = RecordingPeriod{0, 0.0};
         },
         {"groups[2].retentionDays",
          "wants retentionDays and retentionHours that make a retention above 0, found 0 days "
          "and 0 hours"}},
        {"retention hours of a day",
         [](CameraGroup& g) {
             g.retention = RecordingPeriod{3, 24.0};
         },
         {"groups[2].retentionHours",
          "wants a number from 0 up to but not including 24, found 24"}},
    };
    for (const auto& c : cases) {
        SitePlan plan;
        plan.target = RecordingPeriod{30, 0.0};
        CameraGroup scheduled = group("c", 4, 0, 0, FrameRatePosition{0});
        // The two periods fill 24 hours exactly, which is accepted, so raising the second to 12.5
        // hours is enough to pass the day at 24.5. The first uses a listed rate and the second a
        // customized one, so both forms are part of the accepted plan.
        scheduled.schedule = {SchedulePeriod{"day", 12.0, FrameRatePosition{0}, 100.0, {}},
                              SchedulePeriod{"night", 12.0, CustomKbps{256.0}, 40.0, {}}};
        plan.groups = {group("a", 4, 0, 0, CustomKbps{512.0}),
                       group("b", 4, 0, 1, FrameRatePosition{2}), scheduled};
        ASSERT_FALSE(checkPlan(plan));
        // The change is applied to the group inside the plan, because the plan holds a copy of
        // scheduled and editing that variable would no longer reach it.
        c.change(plan.groups[2]);
        EXPECT_EQ(checkPlan(plan), c.refusal) << c.name;
    }
}

} // namespace
} // namespace ombrix
