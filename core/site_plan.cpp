#include "core/site_plan.h"

#include "core/drive_size.h"
#include "core/estimate.h"
#include "core/numeric.h"
#include "core/plan_text.h"
#include "core/rate_table.h"

#include <array>
#include <limits>
#include <string>

namespace ombrix {
namespace {

constexpr std::int32_t kHoursPerDay = 24;
constexpr std::int64_t kInt64Max = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kInt64Min = std::numeric_limits<std::int64_t>::min();

constexpr std::array<std::string_view, 5> kRaidNames{"none", "raid1", "raid5", "raid6", "raid10"};

using plan_text::shortest;
using plan_text::wants;

std::int64_t saturatingAdd64(std::int64_t a, std::int64_t b) noexcept {
    if (b > 0 && a > kInt64Max - b) {
        return kInt64Max;
    }
    if (b < 0 && a < kInt64Min - b) {
        return kInt64Min;
    }
    return a + b;
}

// Truncates toward zero into 64 bits, saturating; NaN gives 0.
std::int64_t truncToInt64(double value) noexcept {
    constexpr double upperExclusive = 9223372036854775808.0; // 2^63
    if (value != value) {
        return 0;
    }
    if (value >= upperExclusive) {
        return kInt64Max;
    }
    if (value < -upperExclusive) {
        return kInt64Min;
    }
    return static_cast<std::int64_t>(value);
}

// The drive count of a quotient in 64 bits, rounded up as drivesForQuotient rounds in 32 bits.
std::int64_t drivesForQuotient64(double quotient) noexcept {
    const std::int64_t whole = truncToInt64(quotient);
    if (static_cast<double>(whole) < quotient && whole < kInt64Max) {
        return whole + 1;
    }
    return whole;
}

std::int64_t ceilDivide(std::int64_t dividend, std::int64_t divisor) noexcept {
    return dividend / divisor + (dividend % divisor != 0 ? 1 : 0);
}

bool inRange(int value, std::size_t size) {
    return value >= 0 && static_cast<std::size_t>(value) < size;
}

// The rates of a group, which do not depend on the recording time.
GroupAnswer groupRates(const CameraGroup& g) {
    GroupAnswer a;
    a.name = g.name;
    a.cameras = g.cameras;
    double perCameraMbPerHour = 0.0;
    if (const auto* custom = std::get_if<CustomKbps>(&g.rate)) {
        a.perCameraKbps = custom->kbps;
        perCameraMbPerHour = custom->kbps * kKbpsToMegabytesPerHour;
    } else {
        const int position = std::get<FrameRatePosition>(g.rate).position;
        const double mbps = recommendedRate(g.resolution, g.standard, position).value_or(0.0);
        a.perCameraKbps = mbps * 1024.0;
        perCameraMbPerHour = mbps * kMegabytesPerHourPerMbps;
    }
    a.mbps = (static_cast<double>(g.cameras) * a.perCameraKbps) / 1024.0;
    a.gbPerHour = allCameraRate(g.cameras, perCameraMbPerHour);
    a.share = (g.hoursPerDay / 24.0) * (g.activityPercent / 100.0);
    a.gbPerDay = (a.gbPerHour * 24.0) * a.share;
    return a;
}

} // namespace

std::string_view raidLevelName(RaidLevel raid) {
    const auto index = static_cast<std::size_t>(raid);
    return index < kRaidNames.size() ? kRaidNames[index] : kRaidNames[0];
}

std::int32_t minimumArraySize(RaidLevel raid) {
    return raid == RaidLevel::Raid5 ? 3 : raid == RaidLevel::Raid6 ? 4 : 1;
}

std::optional<RaidLevel> findRaidLevel(std::string_view text) {
    for (std::size_t i = 0; i < kRaidNames.size(); ++i) {
        if (plan_text::sameLabel(kRaidNames[i], text)) {
            return static_cast<RaidLevel>(i);
        }
    }
    return std::nullopt;
}

std::optional<Refusal> checkGroup(const CameraGroup& g) {
    if (!plan_text::isUtf8(g.name)) {
        return Refusal{"name", wants("UTF-8 text", plan_text::quoted(g.name))};
    }
    if (g.cameras < 1 || g.cameras > kGroupCamerasMax) {
        return Refusal{"cameras", wants(plan_text::wholeFromTo(1, kGroupCamerasMax),
                                        std::to_string(g.cameras))};
    }
    if (!inRange(g.resolution, ResolutionList.size())) {
        return Refusal{"resolution",
                       wants("a resolution position from 0 to 4", std::to_string(g.resolution))};
    }
    if (!inRange(g.standard, VideoStandard.size())) {
        return Refusal{"standard", wants("0 for PAL or 1 for NTSC", std::to_string(g.standard))};
    }
    if (const auto* custom = std::get_if<CustomKbps>(&g.rate)) {
        // Written as "not above the minimum" so that NaN is refused too.
        if (!(custom->kbps > 0.0) || custom->kbps > kCustomKbpsMax) {
            return Refusal{"customKbps", wants(plan_text::kGroupKbpsRange, shortest(custom->kbps))};
        }
    } else if (const int position = std::get<FrameRatePosition>(g.rate).position;
               !inRange(position, kFrameRateCount)) {
        return Refusal{"frameRate",
                       wants("a frame-rate position from 0 to 16", std::to_string(position))};
    }
    if (!(g.hoursPerDay > 0.0) || g.hoursPerDay > 24.0) {
        return Refusal{"hoursPerDay", wants(plan_text::kHoursPerDayRange, shortest(g.hoursPerDay))};
    }
    if (!(g.activityPercent > 0.0) || g.activityPercent > 100.0) {
        return Refusal{"activityPercent",
                       wants(plan_text::kActivityRange, shortest(g.activityPercent))};
    }
    return std::nullopt;
}

std::optional<Refusal> checkPlan(const SitePlan& plan) {
    if (plan.storageGb < 1) {
        return Refusal{"storage", wants("a drive size above 0 GB", driveSizeLabel(plan.storageGb))};
    }
    if (!inRange(static_cast<int>(plan.raid), kRaidNames.size())) {
        return Refusal{"raid",
                       wants(plan_text::kRaidLevels, std::to_string(static_cast<int>(plan.raid)))};
    }
    if (plan.arraySize < minimumArraySize(plan.raid)) {
        return Refusal{"arraySize", wants(plan_text::arraySizeWanted(minimumArraySize(plan.raid),
                                                                     raidLevelName(plan.raid)),
                                          std::to_string(plan.arraySize))};
    }
    if (plan.spares < 0) {
        return Refusal{"spares", wants(plan_text::wholeAtLeast(0), std::to_string(plan.spares))};
    }
    if (const auto* period = std::get_if<RecordingPeriod>(&plan.target)) {
        if (period->days < 0 || period->days > kDaysLimit) {
            return Refusal{
                "days", wants(plan_text::wholeFromTo(0, kDaysLimit), std::to_string(period->days))};
        }
        if (!(period->hours >= 0.0) || period->hours >= kHoursLimit) {
            return Refusal{"hours", wants(plan_text::kHoursRange, shortest(period->hours))};
        }
        if (!(recordingHours(*period) > 0.0)) {
            return Refusal{"days", wants(plan_text::kPositiveTime, "0 days and 0 hours")};
        }
    } else {
        const std::int32_t installed = std::get<InstalledDrives>(plan.target).count;
        if (installed < 1) {
            return Refusal{"drives", wants(plan_text::wholeAtLeast(1), std::to_string(installed))};
        }
        if (plan.spares > installed) {
            return Refusal{"spares",
                           wants("at most the " + std::to_string(installed) + " drives installed",
                                 std::to_string(plan.spares))};
        }
    }
    if (plan.groups.empty()) {
        return Refusal{"groups", wants("at least one camera group", "none")};
    }
    for (std::size_t i = 0; i < plan.groups.size(); ++i) {
        if (auto refusal = checkGroup(plan.groups[i])) {
            refusal->field = "groups[" + std::to_string(i) + "]." + refusal->field;
            return refusal;
        }
    }
    return std::nullopt;
}

std::int64_t parityDrives(RaidLevel raid, std::int64_t dataDrives,
                          std::int32_t arraySize) noexcept {
    if (dataDrives <= 0) {
        return 0;
    }
    const std::int64_t size = arraySize;
    switch (raid) {
    case RaidLevel::Raid1:
    case RaidLevel::Raid10:
        return dataDrives;
    case RaidLevel::Raid5:
        return ceilDivide(dataDrives, std::max<std::int64_t>(size - 1, 1));
    case RaidLevel::Raid6: {
        const std::int64_t arrays = ceilDivide(dataDrives, std::max<std::int64_t>(size - 2, 1));
        return saturatingAdd64(arrays, arrays);
    }
    case RaidLevel::None:
        break;
    }
    return 0;
}

std::int64_t dataDrivesThatFit(RaidLevel raid, std::int32_t arraySize, std::int32_t spares,
                               std::int32_t installed) noexcept {
    const auto total = [&](std::int64_t data) {
        return saturatingAdd64(saturatingAdd64(data, parityDrives(raid, data, arraySize)), spares);
    };
    if (installed < 0 || total(0) > installed) {
        return 0;
    }
    std::int64_t low = 0;
    std::int64_t high = installed;
    if (total(high) <= installed) {
        return high;
    }
    // The total never falls as the data drives grow; total(low) fits and total(high) does not.
    while (high - low > 1) {
        const std::int64_t middle = low + (high - low) / 2;
        if (total(middle) <= installed) {
            low = middle;
        } else {
            high = middle;
        }
    }
    return low;
}

PlanAnswer planSite(const SitePlan& plan) {
    PlanAnswer answer;
    answer.storageGb = plan.storageGb;
    answer.raid = plan.raid;
    answer.arraySize = plan.arraySize;
    answer.spares = plan.spares;
    answer.groups.reserve(plan.groups.size());
    for (const CameraGroup& group : plan.groups) {
        answer.groups.push_back(groupRates(group));
    }

    RecordingPeriod period;
    if (const auto* given = std::get_if<RecordingPeriod>(&plan.target)) {
        period = *given;
    } else {
        const std::int32_t installed = std::get<InstalledDrives>(plan.target).count;
        answer.installedDrives = installed;
        double gbPerHourWritten = 0.0;
        for (const GroupAnswer& g : answer.groups) {
            gbPerHourWritten = gbPerHourWritten + (g.gbPerHour * g.share);
        }
        answer.dataDrives = dataDrivesThatFit(plan.raid, plan.arraySize, plan.spares, installed);
        // At most 2^31 drives of at most 2^31 GB: the product is exact in 64 bits.
        const std::int64_t capacityGb = answer.dataDrives * plan.storageGb;
        const std::int32_t wholeHours =
            truncToInt32(ieeeDivide(static_cast<double>(capacityGb), gbPerHourWritten));
        period.days = truncToInt32(static_cast<double>(wholeHours) * kReciprocalOf24);
        period.hours = static_cast<double>(wholeHours) -
                       static_cast<double>(saturatingMul32(period.days, kHoursPerDay));
    }
    answer.days = period.days;
    answer.hours = period.hours;

    const double hours = recordingHours(period);
    for (GroupAnswer& g : answer.groups) {
        g.volumeGb = (hours * g.gbPerHour) * g.share;
        answer.totalMbps = answer.totalMbps + g.mbps;
        answer.gbPerDay = answer.gbPerDay + g.gbPerDay;
        answer.volumeGb = answer.volumeGb + g.volumeGb;
    }
    if (!answer.installedDrives) {
        answer.dataDrives =
            drivesForQuotient64(ieeeDivide(answer.volumeGb, static_cast<double>(plan.storageGb)));
    }
    answer.parityDrives = parityDrives(plan.raid, answer.dataDrives, plan.arraySize);
    answer.drives =
        saturatingAdd64(saturatingAdd64(answer.dataDrives, answer.parityDrives), plan.spares);
    return answer;
}

} // namespace ombrix
