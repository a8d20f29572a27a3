#pragma once

#include "core/checked.h"
#include "core/estimate.h"
#include "core/planning.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace ombrix {

/// How the drives of a site are arranged.
enum class RaidLevel { None, Raid1, Raid5, Raid6, Raid10 };
/// The count of RAID levels, in the enum's order.
inline constexpr int kRaidLevelCount = 5;

/// "none", "raid1", "raid5", "raid6" or "raid10".
std::string_view raidLevelName(RaidLevel raid);

/// "No RAID", "RAID 1", "RAID 5", "RAID 6" or "RAID 10", as people read the level.
std::string_view raidLevelCaption(RaidLevel raid);

/// The fewest drives an array of the level may have: 3 for raid5, 4 for raid6, else 1.
std::int32_t minimumArraySize(RaidLevel raid);

/// The level of a name as raidLevelName gives it, matched without regard to case.
std::optional<RaidLevel> findRaidLevel(std::string_view text);

inline constexpr std::int32_t kGroupCamerasMax = 100000;
/// The most a drive may cost, in any currency: the cost of any count of drives stays finite.
inline constexpr double kMostPricePerDrive = 1e9;
/// kb/s in one Mb/s, as the plan's rates count them.
inline constexpr double kKbpsPerMbps = 1024.0;
/// A share given in per cent over this is the share as a fraction.
inline constexpr double kPercent = 100.0;
/// The hours of a day as the plan's shares divide them.
inline constexpr double kDayHours = static_cast<double>(kHoursPerDay);
inline constexpr std::int32_t kDefaultArraySize = 8;

/// A recommended rate: a position in the frame-rate list of the group's standard.
struct FrameRatePosition {
    int position = 0;

    bool operator==(const FrameRatePosition&) const = default;
};

/// A customized rate in kb/s per camera.
struct CustomKbps {
    CustomKbps() = default;
    // Not explicit: CustomKbps{2048.0} reads as the rate it names.
    CustomKbps(double rate, std::optional<int> keptFrameRate = std::nullopt) // NOLINT
        : kbps(rate), frameRate(keptFrameRate) {}

    double kbps = 0.0;
    /// A frame-rate position given beside the customized rate: kept, but not in force.
    std::optional<int> frameRate;

    bool operator==(const CustomKbps&) const = default;
};

/// The most periods a group's schedule holds.
inline constexpr std::size_t kMostSchedulePeriods = 8;
/// The most camera groups a plan holds.
inline constexpr std::size_t kMostGroups = 10000;
/// Seconds in an hour, as an event's share divides them.
inline constexpr double kHourSeconds = 3600.0;

/// Recording on motion or alarm: so many events an hour, each written with some seconds before
/// and after it. Its share of the time is min(1, (perHour * ((preSeconds + eventSeconds) +
/// postSeconds)) / 3600).
struct EventRecording {
    double perHour = 1.0; ///< events an hour
    double preSeconds = 0.0;
    double eventSeconds = 1.0;
    double postSeconds = 0.0;

    bool operator==(const EventRecording&) const = default;
};

/// A part of a group's day with a rate and a share of its own.
struct SchedulePeriod {
    std::string name; ///< UTF-8, such as "day"; may be empty
    double hours = 24.0;
    std::variant<FrameRatePosition, CustomKbps> rate;
    double activityPercent = 100.0;
    std::optional<EventRecording> events; ///< in place of activityPercent when given

    bool operator==(const SchedulePeriod&) const = default;
};

/// Cameras that record alike.
struct CameraGroup {
    std::string name; ///< UTF-8
    std::int32_t cameras = 1;
    int resolution = 0;
    int standard = 0; ///< 0 is PAL, 1 is NTSC
    std::variant<FrameRatePosition, CustomKbps> rate;
    double hoursPerDay = 24.0;
    double activityPercent = 100.0; ///< share of the recording hours that motion recording writes
    /// Whether the group gives its resolution and its standard. A group of a customized rate
    /// may leave them out, and then neither is read nor written; a recommended rate needs both.
    bool givesResolution = true;
    bool givesStandard = true;
    /// Events in place of activityPercent, for a group without a schedule.
    std::optional<EventRecording> events{};
    /// The periods of the group's day, each with its rate and share. A schedule stands for the
    /// group's rate, hoursPerDay, activityPercent and events, which are then not read; empty,
    /// the group is one period of those.
    std::vector<SchedulePeriod> schedule{};
    /// The group's own retention, in place of the site's days and hours.
    std::optional<RecordingPeriod> retention{};

    bool operator==(const CameraGroup&) const = default;
};

/// Who and where a plan is for, as a report heads it: texts that no figure depends on. A member
/// that a plan leaves out is absent.
struct PlanProject {
    std::optional<std::string> name;
    std::optional<std::string> customer;
    std::optional<std::string> site; ///< the address, of one line or several
    std::optional<std::string> installer;
    std::optional<std::string> date;  ///< an ISO 8601 day, "2025-03-14"
    std::optional<std::string> notes; ///< of one line or several

    bool operator==(const PlanProject&) const = default;
};

/// The periods a group records in: its schedule, or one period of hoursPerDay hours with the
/// group's rate, activity and events.
std::vector<SchedulePeriod> periodsOf(const CameraGroup& group);

/// Whether every rate in force of the group is customized (its own, or each of its periods'), so
/// that it may leave out its resolution and its standard.
bool customizedOnly(const CameraGroup& group);

/// Whether every group has a retention of its own, so that no group takes the site's time.
bool everyGroupRetains(const std::vector<CameraGroup>& groups);

/// The drives installed, whose recording time a plan finds.
struct InstalledDrives {
    std::int32_t count = 1;

    bool operator==(const InstalledDrives&) const = default;
};

/// A site: camera groups on drives of one size, in a RAID level, with spares; either a recording
/// time, for which the plan finds the drives, or installed drives, for which it finds the time.
struct SitePlan {
    std::int32_t storageGb = 500;
    RaidLevel raid = RaidLevel::None;
    std::int32_t arraySize = kDefaultArraySize; ///< drives per RAID 5 or RAID 6 array
    std::int32_t spares = 0;
    std::variant<RecordingPeriod, InstalledDrives> target;
    std::vector<CameraGroup> groups;
    std::optional<PlanProject> project;
    /// What one drive costs, in the user's own currency; without it no cost is given.
    std::optional<double> pricePerDrive;
    /// The currency's text, shown after each amount ("EUR").
    std::optional<std::string> currency;

    bool operator==(const SitePlan&) const = default;
};

/// Every value that keeps a group from being planned, in the order of its fields, each named as
/// in a group ("cameras", "schedule[1].hours"): cameras 1 to 100000, list positions in range, a
/// customized rate above 0 and at most 32768, hours per day above 0 and at most 24, activity
/// above 0 and at most 100 per cent, names in UTF-8 of at most 100 characters (a period's of at
/// most 40), events in their ranges, 1 to 8 periods whose hours add up to at most 24, and a
/// retention of 0 to 36500 days and hours from 0 up to 24, not both 0.
std::vector<Refusal> groupRefusals(const CameraGroup& group);

/// The first of groupRefusals.
std::optional<Refusal> checkGroup(const CameraGroup& group);

/// Every value that keeps a plan from being planned, each named as plan files name it
/// ("groups[1].cameras"): a size above 0 GB, an array of at least 3 drives for raid5 and 4 for
/// raid6 (1 otherwise), spares 0 or more, days and hours as for fit (0 days and 0 hours are a
/// time not set yet) or installed drives of at least the least count the level needs, 1 to 10000
/// groups (a plan of more is refused by its count alone), the group checks, and no group whose
/// volume (or with installed drives, whose GB per hour written) comes to 0 from positive values. A
/// price per drive above 0 and at most 1000000000, a currency and the project's texts as
/// projectTextFault takes them
/// ("project.date") are checked too, though no figure but the cost depends on them.
std::vector<Refusal> planRefusals(const SitePlan& plan);

/// The first of planRefusals.
std::optional<Refusal> checkPlan(const SitePlan& plan);

/// The most RAID arrays a plan may need; a site beyond it is refused, so that every answer can
/// list its arrays.
inline constexpr std::int64_t kMostArrays = 1000000;

/// Drives of a RAID arrangement whose arrays all hold the same count.
struct ArrayRun {
    std::int64_t count = 0;  ///< arrays of this size
    std::int64_t drives = 0; ///< drives of each, data and parity together

    bool operator==(const ArrayRun&) const = default;
};

/// The arrays a controller builds for some data drives.
struct RaidLayout {
    std::int64_t dataDrives = 0;
    std::int64_t parityDrives = 0;
    std::vector<ArrayRun> arrays; ///< the larger arrays first; none without RAID

    /// How many arrays there are in all.
    std::int64_t arrayCount() const;
    bool operator==(const RaidLayout&) const = default;
};

/// Whether the data drives split into arrays that the level builds: any count of 0 or more
/// without RAID, 1 or more mirrored pairs for raid1, 2 or more pairs in one array for raid10,
/// and for raid5 and raid6 (p = 1 or 2 parity drives an array, c = arraySize - p data drives at
/// most) a = ceil(d / c) arrays of at least 2 data drives each (d >= 2a).
bool splitsIntoArrays(RaidLevel raid, std::int64_t dataDrives, std::int32_t arraySize) noexcept;

/// The arrays of data drives that splitsIntoArrays accepts: one mirrored pair an array for
/// raid1, one array of all the pairs for raid10, and for raid5 and raid6 a = ceil(d / c) arrays
/// of which d mod a hold ceil(d / a) data drives and the rest floor(d / a), each with its p
/// parity drives. Nothing for a count the level does not build.
RaidLayout raidLayout(RaidLevel raid, std::int64_t dataDrives, std::int32_t arraySize);

/// The least data drives of at least volumeDrives that splitsIntoArrays accepts.
std::int64_t buildableDataDrives(RaidLevel raid, std::int64_t volumeDrives,
                                 std::int32_t arraySize) noexcept;

/// The parity drives of data drives that the level builds: 0 without RAID, the data drives for
/// raid1 and raid10, p * ceil(d / c) for raid5 and raid6. An array too small for its level counts
/// as one with a single data drive.
std::int64_t parityDrives(RaidLevel raid, std::int64_t dataDrives, std::int32_t arraySize) noexcept;

/// The largest count of data drives that splitsIntoArrays accepts and whose data, parity and
/// spare drives fit in the installed count; 0 when none does.
std::int64_t dataDrivesThatFit(RaidLevel raid, std::int32_t arraySize, std::int32_t spares,
                               std::int32_t installed) noexcept;

/// The fewest drives installed that leave data drives the level builds beside the spares: the
/// least buildable data drives (1 without RAID and for raid1, 2 otherwise), their parity, and
/// the spares.
std::int64_t leastInstalledDrives(RaidLevel raid, std::int32_t arraySize,
                                  std::int32_t spares) noexcept;

/// The fewest drives installed, with these spares and of this level and array size, whose data
/// drives (as dataDrivesThatFit finds them) times storageGb hold neededGb: the least data drives
/// d with d * storageGb >= neededGb (ceil(neededGb / storageGb), at least 1), raised as
/// buildableDataDrives raises them, with their parity drives and the spares. None when that
/// count leaves 64 bits, or its arrays number more than kMostArrays.
std::optional<std::int64_t> leastDrivesHolding(RaidLevel raid, std::int32_t arraySize,
                                               std::int32_t spares, std::int32_t storageGb,
                                               double neededGb) noexcept;

/// The most whole hours an answer gives: 36500 days.
inline constexpr std::int64_t kMostWholeHours = std::int64_t{kDaysLimit} * kHoursPerDay;

/// What one period of a group records.
struct PeriodAnswer {
    std::string name;
    double hours = 0.0;
    double perCameraKbps = 0.0;            ///< the customized kb/s, or the recommended Mb/s * 1024
    double mbps = 0.0;                     ///< (cameras * perCameraKbps) / 1024, while recording
    double gbPerHour = 0.0;                ///< the all-camera rate while recording
    double share = 0.0;                    ///< (hours / 24) * activity
    double gbPerDay = 0.0;                 ///< (gbPerHour * 24) * share
    double perCameraMbPerHour = 0.0;       ///< the customized kb/s * 0.439453125, or the Mb/s * 450
    std::optional<double> recommendedMbps; ///< the table's rate, for a recommended rate
    /// activityPercent / 100, or with events min(1, (perHour * eventSeconds) / 3600).
    double activity = 0.0;
    std::optional<EventRecording> events{};
    double eventSeconds = 0.0;     ///< with events: (preSeconds + eventSeconds) + postSeconds
    double gbPerHourWritten = 0.0; ///< gbPerHour * share
    double volumeGb = 0.0;         ///< (T * gbPerHour) * share, with the group's T
};

/// What one group records.
struct GroupAnswer {
    std::string name;
    std::int32_t cameras = 0;
    double perCameraKbps = 0.0;            ///< the customized kb/s, or the recommended Mb/s * 1024
    double mbps = 0.0;                     ///< (cameras * perCameraKbps) / 1024, while recording
    double gbPerHour = 0.0;                ///< the all-camera rate while recording
    double share = 0.0;                    ///< (hoursPerDay / 24) * (activityPercent / 100)
    double gbPerDay = 0.0;                 ///< (gbPerHour * 24) * share
    double volumeGb = 0.0;                 ///< (T * gbPerHour) * share
    double perCameraMbPerHour = 0.0;       ///< the customized kb/s * 0.439453125, or the Mb/s * 450
    std::optional<double> recommendedMbps; ///< the table's rate, for a recommended rate
    double gbPerHourWritten = 0.0;         ///< gbPerHour * share
    /// Its periods, one for a group without a schedule. With several, perCameraKbps,
    /// perCameraMbPerHour, recommendedMbps and share are the first period's; mbps and gbPerHour
    /// the largest of the periods'; gbPerDay, volumeGb and gbPerHourWritten their sums from 0.
    std::vector<PeriodAnswer> periods;
    /// Whether the group gives a schedule or events, so that an answer lists its periods.
    bool listsPeriods = false;
    std::optional<RecordingPeriod> retention; ///< the group's own retention
    double recordingHours = 0.0;              ///< T of its volume: its own, or the site's
};

/// What a site needs, or with installed drives what it holds.
struct PlanAnswer {
    std::int32_t storageGb = 0;
    RaidLevel raid = RaidLevel::None;
    std::int32_t arraySize = kDefaultArraySize;
    std::int32_t spares = 0;
    std::int32_t days = 0; ///< given, or found for the installed drives
    double hours = 0.0;    ///< given, or found (whole) for the installed drives
    /// With installed drives, whether the whole hours they hold exceeded 36500 days, so that
    /// the answer gives 36500 days and 0 hours.
    bool capped = false;
    std::vector<GroupAnswer> groups;
    double totalMbps = 0.0; ///< sums over the groups in order, from 0
    double gbPerDay = 0.0;
    double volumeGb = 0.0;
    std::int64_t volumeDrives = 0; ///< the volume over the drive size, rounded up
    std::int64_t dataDrives = 0;   ///< at least volumeDrives, raised so the arrays can be built
    std::int64_t parityDrives = 0;
    std::vector<ArrayRun> arrays;                ///< the arrays built, the larger first
    std::int64_t drives = 0;                     ///< dataDrives + parityDrives + spares
    std::optional<std::int32_t> installedDrives; ///< the count given instead of a time
    /// With installed drives: the data drives' capacity over the GB per hour written, in 64
    /// bits, before any cap.
    std::int64_t wholeHours = 0;
    /// With a price per drive: drives * pricePerDrive, every drive the site uses counted.
    std::optional<double> driveCost;
    /// driveCost / (T / 24), T the recording hours given or held; none for a time of 0 hours
    /// or one so short that the quotient leaves the doubles.
    std::optional<double> costPerDay;
    std::optional<std::string> currency; ///< the plan's, shown after each amount
    /// With installed drives: the sum, from 0, of gbPerHour * share over the periods of the
    /// groups that take the site's time.
    double gbPerHourWritten = 0.0;
    /// Whether some group takes the site's days and hours; otherwise the answers give no time of
    /// the site, and with installed drives the retention check alone.
    bool sharesSiteTime = true;
    /// With installed drives and some group of its own retention: the retention check below.
    bool checksRetention = false;
    double capacityGb = 0.0;     ///< with installed drives: dataDrives * storageGb, as a double
    double fixedGb = 0.0;        ///< the sum of volumeGb over the groups of their own retention
    double leftGb = 0.0;         ///< capacityGb - fixedGb, for the groups of the site's time
    bool retentionMet = true;    ///< fixedGb <= capacityGb
    double shortByGb = 0.0;      ///< fixedGb - capacityGb when the retention is not met, else 0
    double volumeQuotient = 0.0; ///< volumeGb / storageGb
    /// With the retention check: the fewest drives installed that would hold fixedGb
    /// (leastDrivesHolding), or none where no count does.
    std::optional<std::int64_t> drivesToMeetRetention;

    /// The installed drives that the plan leaves idle; 0 without installed drives.
    std::int64_t idleDrives() const;
    /// Whether the data drives were raised above the volume's drives to build the arrays; only
    /// with a recording time, where the volume sets the data drives.
    bool raisedForArrays() const { return !installedDrives && dataDrives > volumeDrives; }
};

/// Plans a site; every held value gives a defined answer, and the answer is meaningful for a
/// plan that checkPlan accepts.
PlanAnswer planSite(const SitePlan& plan);

/// The rates of a site's groups, which depend on no drive, level or time: found once for the
/// many plans of a search that vary those, or one group alone. planSite plans through it, so its
/// figures are planSite's to the bit.
class SiteRates {
public:
    /// The rates of each group, in order.
    explicit SiteRates(const std::vector<CameraGroup>& groups);

    /// The rates of `group` in place of those of the group at `index`, below the count.
    void replace(std::size_t index, const CameraGroup& group);

    /// planSite's answer for a plan of these groups, whatever plan.groups holds, without what
    /// the groups' answers, the arrays and the cost add: the time, the totals and the drives.
    PlanAnswer siteFigures(const SitePlan& plan) const;

    /// The rates of the group at `index`, below the count; its volume not yet set.
    const GroupAnswer& group(std::size_t index) const { return m_groups[index]; }

    /// The groups' rates, their volumes not yet set.
    std::vector<GroupAnswer> takeGroups() &&;

private:
    std::vector<GroupAnswer> m_groups;
};

} // namespace ombrix
