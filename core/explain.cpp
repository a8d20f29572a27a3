#include "core/explain.h"

#include "core/catalogues.h"
#include "core/estimate.h"
#include "core/numeric.h"
#include "core/plan_text.h"
#include "core/rate_table.h"

#include <cmath>
#include <limits>
#include <variant>

namespace ombrix {
namespace {

std::string num(double value) {
    return plan_text::shortest(value);
}

std::string num(std::int64_t value) {
    return std::to_string(value);
}

// The named constants as the steps print them, each reading back to the value computed with.
const std::string kKbpsFactor = num(kKbpsToMegabytesPerHour);
const std::string kMbpsFactor = num(kMegabytesPerHourPerMbps);
const std::string kGigabyteFactor = num(kMegabytesToGigabytesWithOverhead);
const std::string kDayFactor = num(kReciprocalOf24);
const std::string kDay = num(std::int64_t{kHoursPerDay});
const std::string kKbpsInMbps = num(kKbpsPerMbps);
const std::string kPercentText = num(kPercent);

class Steps {
public:
    void add(std::string label, std::string expression, std::string value) {
        m_steps.push_back({std::move(label), std::move(expression), std::move(value)});
    }
    std::vector<ExplainStep> take() { return std::move(m_steps); }

private:
    std::vector<ExplainStep> m_steps;
};

std::string selectionText(int resolution, int standard, int frameRate) {
    const bool known = resolution >= 0 && resolution < static_cast<int>(ResolutionList.size()) &&
                       frameRate >= 0 && frameRate < kFrameRateCount;
    if (!known) {
        return "resolution " + num(std::int64_t{resolution}) + ", frame rate " +
               num(std::int64_t{frameRate});
    }
    const int table = standard == 0 ? 0 : 1;
    return std::string(ResolutionList[static_cast<std::size_t>(resolution)]) + " " +
           std::string(VideoStandard[static_cast<std::size_t>(table)]) + " " +
           std::string(FrameRateList(standard)[static_cast<std::size_t>(frameRate)]);
}

// The per-camera rate in MB per hour, with its steps; none when the table has no entry.
std::optional<double> rateSteps(Steps& steps, const std::string& prefix, const CameraSelection& s) {
    if (s.customKbps) {
        const double rate = *s.customKbps * kKbpsToMegabytesPerHour;
        steps.add(prefix + "MB per hour per camera", num(*s.customKbps) + " kb/s * " + kKbpsFactor,
                  num(rate));
        return rate;
    }
    const auto mbps = recommendedRate(s.resolution, s.standard, s.frameRate);
    const std::string entry = selectionText(s.resolution, s.standard, s.frameRate);
    if (!mbps) {
        steps.add(prefix + "recommended Mb/s", "no table entry for " + entry, "none");
        return std::nullopt;
    }
    steps.add(prefix + "recommended Mb/s", "table entry for " + entry, num(*mbps));
    const double rate = *mbps * kMegabytesPerHourPerMbps;
    steps.add(prefix + "MB per hour per camera", num(*mbps) + " * " + kMbpsFactor, num(rate));
    return rate;
}

double periodSteps(Steps& steps, const RecordingPeriod& period) {
    const double hours = recordingHours(period);
    steps.add("recording hours T",
              "(" + num(std::int64_t{period.days}) + " * " + kDay + ") + " + num(period.hours),
              num(hours));
    return hours;
}

// The all-camera rate, the volume and the drives of one case; gives the drives.
std::int32_t drivesSteps(Steps& steps, const std::string& prefix, std::int32_t cameras,
                         double perCameraMbPerHour, double hours, std::int32_t storageGb) {
    const double gbPerHour = allCameraRate(cameras, perCameraMbPerHour);
    steps.add(prefix + "GB per hour",
              "(" + num(std::int64_t{cameras}) + " * " + num(perCameraMbPerHour) + ") * " +
                  kGigabyteFactor,
              num(gbPerHour));
    const double volume = hours * gbPerHour;
    steps.add(prefix + "volume GB", num(hours) + " * " + num(gbPerHour), num(volume));
    const double quotient = ieeeDivide(volume, static_cast<double>(storageGb));
    steps.add(prefix + "quotient", num(volume) + " / " + num(std::int64_t{storageGb}),
              num(quotient));
    const std::int32_t drives = drivesForQuotient(quotient);
    steps.add(prefix + "drives", "ceil(" + num(quotient) + ")", num(std::int64_t{drives}));
    return drives;
}

// The whole hours split into days and hours, as the answer splits them.
void splitSteps(Steps& steps, std::int64_t wholeHours) {
    const DaysAndHours split = splitWholeHours(wholeHours);
    steps.add("days", "trunc(" + num(wholeHours) + " * " + kDayFactor + ")", num(split.days));
    steps.add("hours", num(wholeHours) + " - (" + num(split.days) + " * " + kDay + ")",
              num(split.hours));
}

std::string groupLabel(const CameraGroup& group, std::size_t index) {
    return (group.name.empty() ? "group " + std::to_string(index + 1) : group.name) + ": ";
}

// "0 + a + b + ...", summed left to right as the plan sums.
template <typename Value>
std::pair<std::string, double> sumOf(const std::vector<GroupAnswer>& groups, Value value) {
    std::string expression = "0";
    double sum = 0.0;
    for (const GroupAnswer& g : groups) {
        expression += " + " + num(value(g));
        sum = sum + value(g);
    }
    return {expression, sum};
}

std::string parityExpression(RaidLevel raid, std::int64_t data, std::int32_t arraySize) {
    const std::string d = num(data);
    const std::string a = num(std::int64_t{arraySize});
    switch (raid) {
    case RaidLevel::Raid1:
    case RaidLevel::Raid10:
        return d + " (mirrored)";
    case RaidLevel::Raid5:
        return "ceil(" + d + " / (" + a + " - 1))";
    case RaidLevel::Raid6:
        return "2 * ceil(" + d + " / (" + a + " - 2))";
    case RaidLevel::None:
        break;
    }
    return "no RAID";
}

// The least data drives of at least the volume's that the level builds.
std::string dataDrivesExpression(RaidLevel raid, std::int64_t volumeDrives,
                                 std::int32_t arraySize) {
    const std::string v = num(volumeDrives);
    switch (raid) {
    case RaidLevel::None:
    case RaidLevel::Raid1:
        return v;
    case RaidLevel::Raid10:
        return "max(" + v + ", 2) pairs in one array";
    case RaidLevel::Raid5:
    case RaidLevel::Raid6: {
        const std::int64_t parity = raid == RaidLevel::Raid5 ? 1 : 2;
        return "least d >= " + v + " with d >= 2 * ceil(d / (" + num(std::int64_t{arraySize}) +
               " - " + num(parity) + "))";
    }
    }
    return v;
}

} // namespace

std::vector<ExplainStep> explainEstimate(const EstimateQuestion& q) {
    Steps steps;
    const auto rate = rateSteps(steps, "", q.selection);
    if (!rate) {
        return steps.take();
    }
    const double gbPerHour = allCameraRate(q.cameras, *rate);
    steps.add("all-camera GB per hour",
              "(" + num(std::int64_t{q.cameras}) + " * " + num(*rate) + ") * " + kGigabyteFactor,
              num(gbPerHour));
    if (q.mode == CalcMode::RecordingTime) {
        const double hours = periodSteps(steps, q.period);
        const double volume = hours * gbPerHour;
        steps.add("volume GB", num(hours) + " * " + num(gbPerHour), num(volume));
        const double quotient = ieeeDivide(volume, static_cast<double>(q.storageGb));
        steps.add("quotient", num(volume) + " / " + num(std::int64_t{q.storageGb}), num(quotient));
        steps.add("drives", "ceil(" + num(quotient) + ")",
                  num(std::int64_t{drivesForQuotient(quotient)}));
        return steps.take();
    }
    const std::int64_t capacity = std::int64_t{q.drives} * q.storageGb;
    steps.add("capacity GB", num(std::int64_t{q.drives}) + " * " + num(std::int64_t{q.storageGb}),
              num(capacity));
    const std::int32_t wholeHours =
        truncToInt32(ieeeDivide(static_cast<double>(capacity), gbPerHour));
    steps.add("whole hours", "trunc(" + num(capacity) + " / " + num(gbPerHour) + ")",
              num(std::int64_t{wholeHours}));
    splitSteps(steps, wholeHours);
    return steps.take();
}

std::vector<ExplainStep> explainFit(const FitQuestion& q) {
    Steps steps;
    const FitAnswer answer = solveFit(q);
    const double hours = periodSteps(steps, q.period);
    const std::string within = " (at most " + num(std::int64_t{q.drives}) + ")";
    const std::string beyond = " (more than " + num(std::int64_t{q.drives}) + ")";

    if (const auto rate = rateSteps(steps, "rate in force: ", q.selection)) {
        const auto cameraCase = [&](std::int32_t cameras, const std::string& verdict) {
            drivesSteps(steps, num(std::int64_t{cameras}) + " cameras" + verdict + ": ", cameras,
                        *rate, hours, q.storageGb);
        };
        if (answer.maxCameras >= 1) {
            cameraCase(answer.maxCameras, within);
        }
        if (answer.maxCameras < CameraCountList::size()) {
            cameraCase(answer.maxCameras + 1, beyond);
        }
    }

    const auto kbpsCase = [&](double kbps, const std::string& verdict) {
        const std::string prefix = num(kbps) + " kb/s" + verdict + ": ";
        const double rate = kbps * kKbpsToMegabytesPerHour;
        steps.add(prefix + "MB per hour per camera", num(kbps) + " * " + kKbpsFactor, num(rate));
        drivesSteps(steps, prefix, q.cameras, rate, hours, q.storageGb);
    };
    kbpsCase(answer.maxCustomKbps, within);
    if (answer.maxCustomKbps < kCustomKbpsMax) {
        kbpsCase(std::nextafter(answer.maxCustomKbps, std::numeric_limits<double>::infinity()),
                 beyond);
    }

    for (std::size_t resolution = 0; resolution < ResolutionList.size(); ++resolution) {
        const auto& fastest = answer.fastestFrameRates[resolution];
        const auto frameCase = [&](int position, const std::string& verdict) {
            const auto mbps =
                recommendedRate(static_cast<int>(resolution), q.selection.standard, position);
            const std::string prefix =
                selectionText(static_cast<int>(resolution), q.selection.standard, position) +
                verdict + ": ";
            const double rate = mbps.value_or(0.0) * kMegabytesPerHourPerMbps;
            steps.add(prefix + "MB per hour per camera",
                      num(mbps.value_or(0.0)) + " * " + kMbpsFactor, num(rate));
            drivesSteps(steps, prefix, q.cameras, rate, hours, q.storageGb);
        };
        if (fastest) {
            frameCase(*fastest, within);
            if (*fastest > 0) {
                frameCase(*fastest - 1, beyond);
            }
        } else {
            frameCase(kFrameRateCount - 1, beyond);
        }
    }
    return steps.take();
}

std::vector<ExplainStep> explainPlan(const SitePlan& plan) {
    Steps steps;
    const PlanAnswer answer = planSite(plan);
    for (std::size_t i = 0; i < plan.groups.size(); ++i) {
        const CameraGroup& group = plan.groups[i];
        const GroupAnswer& g = answer.groups[i];
        const std::string prefix = groupLabel(group, i);
        const std::string cameras = num(std::int64_t{g.cameras});
        if (std::holds_alternative<CustomKbps>(group.rate)) {
            steps.add(prefix + "kb/s per camera", "customized", num(g.perCameraKbps));
            steps.add(prefix + "MB per hour per camera", num(g.perCameraKbps) + " * " + kKbpsFactor,
                      num(g.perCameraMbPerHour));
        } else {
            const int position = std::get<FrameRatePosition>(group.rate).position;
            const double mbps = g.recommendedMbps.value_or(0.0);
            steps.add(prefix + "recommended Mb/s",
                      "table entry for " +
                          selectionText(group.resolution, group.standard, position),
                      num(mbps));
            steps.add(prefix + "kb/s per camera", num(mbps) + " * " + kKbpsInMbps,
                      num(g.perCameraKbps));
            steps.add(prefix + "MB per hour per camera", num(mbps) + " * " + kMbpsFactor,
                      num(g.perCameraMbPerHour));
        }
        steps.add(prefix + "Mb/s while recording",
                  "(" + cameras + " * " + num(g.perCameraKbps) + ") / " + kKbpsInMbps, num(g.mbps));
        steps.add(prefix + "GB per hour",
                  "(" + cameras + " * " + num(g.perCameraMbPerHour) + ") * " + kGigabyteFactor,
                  num(g.gbPerHour));
        steps.add(prefix + "share of the time",
                  "(" + num(group.hoursPerDay) + " / " + kDay + ") * (" +
                      num(group.activityPercent) + " / " + kPercentText + ")",
                  num(g.share));
        steps.add(prefix + "GB per day",
                  "(" + num(g.gbPerHour) + " * " + kDay + ") * " + num(g.share), num(g.gbPerDay));
    }

    const RecordingPeriod period{answer.days, answer.hours};
    if (answer.installedDrives) {
        for (std::size_t i = 0; i < plan.groups.size(); ++i) {
            const GroupAnswer& g = answer.groups[i];
            steps.add(groupLabel(plan.groups[i], i) + "GB per hour written",
                      num(g.gbPerHour) + " * " + num(g.share), num(g.gbPerHourWritten));
        }
        steps.add(
            "GB per hour written",
            sumOf(answer.groups, [](const GroupAnswer& g) { return g.gbPerHourWritten; }).first,
            num(answer.gbPerHourWritten));
        steps.add("data drives",
                  "largest d that builds its arrays with d + parity + " +
                      num(std::int64_t{plan.spares}) +
                      " spares <= " + num(std::int64_t{*answer.installedDrives}),
                  num(answer.dataDrives));
        const std::int64_t capacity = answer.dataDrives * plan.storageGb;
        steps.add("capacity GB", num(answer.dataDrives) + " * " + num(std::int64_t{plan.storageGb}),
                  num(capacity));
        steps.add("whole hours",
                  "trunc(" + num(capacity) + " / " + num(answer.gbPerHourWritten) + ")",
                  num(answer.wholeHours));
        if (answer.capped) {
            steps.add("capped",
                      num(answer.wholeHours) + " > " + num(kMostWholeHours) + " (" +
                          num(std::int64_t{kDaysLimit}) + " days)",
                      num(std::int64_t{answer.days}) + " days 0 hours");
        } else {
            splitSteps(steps, answer.wholeHours);
        }
    }
    const double hours = periodSteps(steps, period);
    for (std::size_t i = 0; i < plan.groups.size(); ++i) {
        const GroupAnswer& g = answer.groups[i];
        steps.add(groupLabel(plan.groups[i], i) + "volume GB",
                  "(" + num(hours) + " * " + num(g.gbPerHour) + ") * " + num(g.share),
                  num(g.volumeGb));
    }
    steps.add("total Mb/s", sumOf(answer.groups, [](const GroupAnswer& g) { return g.mbps; }).first,
              num(answer.totalMbps));
    steps.add("GB per day",
              sumOf(answer.groups, [](const GroupAnswer& g) { return g.gbPerDay; }).first,
              num(answer.gbPerDay));
    steps.add("volume GB",
              sumOf(answer.groups, [](const GroupAnswer& g) { return g.volumeGb; }).first,
              num(answer.volumeGb));
    const double quotient = ieeeDivide(answer.volumeGb, static_cast<double>(plan.storageGb));
    steps.add("quotient", num(answer.volumeGb) + " / " + num(std::int64_t{plan.storageGb}),
              num(quotient));
    steps.add("volume drives", "ceil(" + num(quotient) + ")", num(answer.volumeDrives));
    if (!answer.installedDrives) {
        steps.add("data drives",
                  dataDrivesExpression(plan.raid, answer.volumeDrives, plan.arraySize),
                  num(answer.dataDrives));
    }
    steps.add("parity drives", parityExpression(plan.raid, answer.dataDrives, plan.arraySize),
              num(answer.parityDrives));
    steps.add("drives",
              num(answer.dataDrives) + " + " + num(answer.parityDrives) + " + " +
                  num(std::int64_t{plan.spares}),
              num(answer.drives));
    if (answer.installedDrives) {
        steps.add("idle drives",
                  num(std::int64_t{*answer.installedDrives}) + " - " + num(answer.drives),
                  num(answer.idleDrives()));
    }
    if (answer.driveCost) {
        steps.add("drive cost", num(answer.drives) + " * " + num(*plan.pricePerDrive),
                  num(*answer.driveCost));
    }
    if (answer.costPerDay) {
        steps.add("cost per day", num(*answer.driveCost) + " / (" + num(hours) + " / " + kDay + ")",
                  num(*answer.costPerDay));
    }
    return steps.take();
}

} // namespace ombrix
