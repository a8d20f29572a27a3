#pragma once

#include "core/checked.h"
#include "core/planning.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace ombrix {

/// How the drives of a site are arranged.
enum class RaidLevel { None, Raid1, Raid5, Raid6, Raid10 };

/// "none", "raid1", "raid5", "raid6" or "raid10".
std::string_view raidLevelName(RaidLevel raid);

/// The fewest drives an array of the level may have: 3 for raid5, 4 for raid6, else 1.
std::int32_t minimumArraySize(RaidLevel raid);

/// The level of a name as raidLevelName gives it, matched without regard to case.
std::optional<RaidLevel> findRaidLevel(std::string_view text);

inline constexpr std::int32_t kGroupCamerasMax = 100000;
inline constexpr std::int32_t kDefaultArraySize = 8;

/// A recommended rate: a position in the frame-rate list of the group's standard.
struct FrameRatePosition {
    int position = 0;

    bool operator==(const FrameRatePosition&) const = default;
};

/// A customized rate in kb/s per camera.
struct CustomKbps {
    double kbps = 0.0;

    bool operator==(const CustomKbps&) const = default;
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

    bool operator==(const CameraGroup&) const = default;
};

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

    bool operator==(const SitePlan&) const = default;
};

/// The first value that keeps a group from being planned, its field named as in a group
/// ("cameras"): cameras 1 to 100000, list positions in range, a customized rate above 0 and at
/// most 32768, hours per day above 0 and at most 24, activity above 0 and at most 100 per cent,
/// a name in UTF-8.
std::optional<Refusal> checkGroup(const CameraGroup& group);

/// The first value that keeps a plan from being planned, its field named as plan files name it
/// ("groups[1].cameras"): a size above 0 GB, an array of at least 3 drives for raid5 and 4 for
/// raid6 (1 otherwise), spares 0 or more, days and hours as for fit or installed drives 1 or
/// more and at least the spares, at least one group, and the group checks.
std::optional<Refusal> checkPlan(const SitePlan& plan);

/// The parity drives of the data drives: 0 for none, the data drives for raid1 and raid10,
/// ceil(data / (arraySize - 1)) for raid5 and 2 * ceil(data / (arraySize - 2)) for raid6. An
/// array too small for its level counts as one with a single data drive.
std::int64_t parityDrives(RaidLevel raid, std::int64_t dataDrives, std::int32_t arraySize) noexcept;

/// The largest count of data drives, 0 to installed, whose data, parity and spare drives fit in
/// the installed count; 0 when none does.
std::int64_t dataDrivesThatFit(RaidLevel raid, std::int32_t arraySize, std::int32_t spares,
                               std::int32_t installed) noexcept;

/// What one group records.
struct GroupAnswer {
    std::string name;
    std::int32_t cameras = 0;
    double perCameraKbps = 0.0; ///< the customized kb/s, or the recommended Mb/s * 1024
    double mbps = 0.0;          ///< (cameras * perCameraKbps) / 1024, while recording
    double gbPerHour = 0.0;     ///< the all-camera rate while recording
    double share = 0.0;         ///< (hoursPerDay / 24) * (activityPercent / 100)
    double gbPerDay = 0.0;      ///< (gbPerHour * 24) * share
    double volumeGb = 0.0;      ///< (T * gbPerHour) * share
};

/// What a site needs, or with installed drives what it holds.
struct PlanAnswer {
    std::int32_t storageGb = 0;
    RaidLevel raid = RaidLevel::None;
    std::int32_t arraySize = kDefaultArraySize;
    std::int32_t spares = 0;
    std::int32_t days = 0; ///< given, or found for the installed drives
    double hours = 0.0;    ///< given, or found (whole) for the installed drives
    std::vector<GroupAnswer> groups;
    double totalMbps = 0.0; ///< sums over the groups in order, from 0
    double gbPerDay = 0.0;
    double volumeGb = 0.0;
    std::int64_t dataDrives = 0;
    std::int64_t parityDrives = 0;
    std::int64_t drives = 0;                     ///< dataDrives + parityDrives + spares
    std::optional<std::int32_t> installedDrives; ///< the count given instead of a time
};

/// Plans a site; every held value gives a defined answer, and the answer is meaningful for a
/// plan that checkPlan accepts.
PlanAnswer planSite(const SitePlan& plan);

} // namespace ombrix
