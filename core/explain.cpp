/*
 * Turns an estimate, a fit or a site plan into readable steps, each with a label, the expression
 * that was worked out and its value. An estimate is recomputed here with the shared arithmetic
 * functions. A fit is solved first, and then its limits are shown by working the case at the limit
 * and the next case beyond it. A plan is solved first as well, and its steps largely print numbers
 * read from the answer. The expression text is written apart from the arithmetic it describes, so
 * a change to a formula must be made in both. Steps are either collected in a vector or handed to
 * a sink one at a time.
 */
#include "core/explain.h"

#include "core/catalogues.h"
#include "core/estimate.h"
#include "core/numeric.h"
#include "core/plan_results.h"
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

// A 32-bit int converts equally well to double and to 64 bits, so a plain int argument would be
// ambiguous between the two overloads. This is why callers wrap ints in std::int64_t{...}.
std::string num(std::int64_t value) {
    return std::to_string(value);
}

// The named constants as the steps print them, each reading back to the value computed with.
const std::string kKbpsFactor = num(kKbpsToMegabytesPerHour);
const std::string kMbpsFactor = num(kMegabytesPerHourPerMbps);
// This factor already holds the 15 per cent overhead, so each GB figure derived from it includes
// that overhead too.
const std::string kGigabyteFactor = num(kMegabytesToGigabytesWithOverhead);
// The days step prints a multiplication by this reciprocal, not a division by 24.
const std::string kDayFactor = num(kReciprocalOf24);
const std::string kDay = num(std::int64_t{kHoursPerDay});
const std::string kKbpsInMbps = num(kKbpsPerMbps);
const std::string kPercentText = num(kPercent);
const std::string kHourSecondsText = num(kHourSeconds);

// The steps made so far, or with a sink each step handed on as it is made.
class Steps {
public:
    Steps() = default;
    // Only the address of the sink is kept, so the sink must outlive this object. A temporary
    // would dangle as soon as the declaration ends.
    explicit Steps(const ExplainSink& sink) : m_sink(&sink) {}

    // With a sink, the step is a local that dies when add returns, so a sink that wants to keep it
    // must copy it. Nothing is stored in that case, which keeps memory flat however many steps a
    // plan makes.
    void add(std::string label, std::string expression, std::string value) {
        ExplainStep step{std::move(label), std::move(expression), std::move(value)};
        if (m_sink != nullptr) {
            (*m_sink)(step);
            return;
        }
        m_steps.push_back(std::move(step));
    }
    // Empties the collection, so it is called once, as the last act of an explanation. With a sink
    // it would give an empty vector.
    std::vector<ExplainStep> take() { return std::move(m_steps); }

private:
    const ExplainSink* m_sink = nullptr;
    std::vector<ExplainStep> m_steps;
};

// Names a camera selection for a label. The indexes are checked before the lists are read, so a
// resolution of 99 with frame rate 3 falls back to "resolution 99, frame rate 3" and reads no
// list.
std::string selectionText(int resolution, int standard, int frameRate) {
    const bool known = resolution >= 0 && resolution < static_cast<int>(ResolutionList.size()) &&
                       frameRate >= 0 && frameRate < kFrameRateCount;
    if (!known) {
        return "resolution " + num(std::int64_t{resolution}) + ", frame rate " +
               num(std::int64_t{frameRate});
    }
    // Keeps the index into the standards at 0 or 1: a standard other than 0, be it 2 or -1, takes
    // the second name.
    const int table = standard == 0 ? 0 : 1;
    return std::string(ResolutionList[static_cast<std::size_t>(resolution)]) + " " +
           std::string(VideoStandard[static_cast<std::size_t>(table)]) + " " +
           std::string(FrameRateList(standard)[static_cast<std::size_t>(frameRate)]);
}

// The per-camera rate in MB per hour, with its steps; none when the table has no entry.
std::optional<double> rateSteps(Steps& steps, const std::string& prefix, const CameraSelection& s) {
    // A customized rate wins, and the table is then not consulted. For example, 2048 kb/s *
    // 0.439453125 is 900 MB per hour.
    if (s.customKbps) {
        const double rate = *s.customKbps * kKbpsToMegabytesPerHour;
        steps.add(prefix + "MB per hour per camera", num(*s.customKbps) + " kb/s * " + kKbpsFactor,
                  num(rate));
        return rate;
    }
    const auto mbps = recommendedRate(s.resolution, s.standard, s.frameRate);
    const std::string entry = selectionText(s.resolution, s.standard, s.frameRate);
    // The missing entry is itself recorded as a step with the value "none", so the reader sees why
    // the explanation goes no further. The caller must test the result before computing with it.
    if (!mbps) {
        steps.add(prefix + "recommended Mb/s", "no table entry for " + entry, "none");
        return std::nullopt;
    }
    steps.add(prefix + "recommended Mb/s", "table entry for " + entry, num(*mbps));
    const double rate = *mbps * kMegabytesPerHourPerMbps;
    steps.add(prefix + "MB per hour per camera", num(*mbps) + " * " + kMbpsFactor, num(rate));
    return rate;
}

// Gives back the hours, so that the caller computes on with the very number that was printed. A
// period of 30 days and 12 hours is (30 * 24) + 12, or 732 hours.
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
    // A worked case: 16 cameras of 900 MB per hour make (16 * 900) * 0.001123046875, about 16.17
    // GB per hour. Over 720 hours that is about 11643.75 GB, which on drives of 2000 GB gives a
    // quotient of about 5.82 and so 6 drives.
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
    // A whole quotient is kept as it is, and the count saturates in 32 bits. For an enormous
    // quotient the value shown is therefore smaller than the printed ceil would be.
    const std::int32_t drives = drivesForQuotient(quotient);
    steps.add(prefix + "drives", "ceil(" + num(quotient) + ")", num(std::int64_t{drives}));
    return drives;
}

// The whole hours split into days and hours, as the answer splits them.
void splitSteps(Steps& steps, std::int64_t wholeHours) {
    // For 100 whole hours the steps read 4 days, then 100 - (4 * 24), which leaves 4 hours.
    const DaysAndHours split = splitWholeHours(wholeHours);
    steps.add("days", "trunc(" + num(wholeHours) + " * " + kDayFactor + ")", num(split.days));
    steps.add("hours", num(wholeHours) + " - (" + num(split.days) + " * " + kDay + ")",
              num(split.hours));
}

// A group by its name as tables show it, or by its place when it has none.
std::string groupName(const CameraGroup& group, std::size_t index) {
    // The index counts from 0 but the shown place from 1, so the first unnamed group is "group 1".
    return group.name.empty() ? "group " + std::to_string(index + 1) : tableName(group.name);
}

std::string groupLabel(const CameraGroup& group, std::size_t index) {
    return groupName(group, index) + ": ";
}

// "0 + a + b + ...", summed left to right as the plan sums, over the items that `take` takes.
template <typename Item, typename Take>
std::pair<std::string, double> sumOf(const std::vector<Item>& items, double Item::*member,
                                     Take take) {
    // The leading "0" makes an empty sum read as "0" instead of an empty text. The step for the GB
    // per hour written also relies on it, since it strips that one character to join several sums.
    std::string expression = "0";
    double sum = 0.0;
    for (const Item& item : items) {
        if (take(item)) {
            expression += " + " + num(item.*member);
            sum = sum + item.*member;
        }
    }
    return {expression, sum};
}

template <typename Item>
std::pair<std::string, double> sumOf(const std::vector<Item>& items, double Item::*member) {
    return sumOf(items, member, [](const Item&) { return true; });
}

// "max(a, b, ...)".
std::string maxOf(const std::vector<PeriodAnswer>& periods, double PeriodAnswer::*member) {
    // No periods would give "max()", so the caller asks for this only when a group has more than
    // one period.
    std::string expression = "max(";
    for (std::size_t j = 0; j < periods.size(); ++j) {
        expression += (j == 0 ? "" : ", ") + num(periods[j].*member);
    }
    return expression + ")";
}

// The steps of a period are led by its group's name and, in a schedule, the period's: "Lobby,
// night: ", "Lobby, period 2: ".
std::string periodLabel(const CameraGroup& group, std::size_t index, std::size_t period) {
    // With a schedule, the period number indexes it directly. The periods of the answer must
    // therefore keep the schedule's order and length.
    const std::string name = groupName(group, index);
    if (group.schedule.empty()) {
        return name + ": ";
    }
    const std::string& own = group.schedule[period].name;
    return name + ", " + (own.empty() ? "period " + std::to_string(period + 1) : tableName(own)) +
           ": ";
}

bool ofOwnRetention(const GroupAnswer& g) {
    return g.retention.has_value();
}

// The exact opposite of ofOwnRetention, so each group falls under one of the two and none is
// counted twice.
bool ofSiteTime(const GroupAnswer& g) {
    return !g.retention.has_value();
}

// A group's volume: its own T where it keeps its own retention, each period's volume and their
// sum where it has several.
void volumeSteps(Steps& steps, const CameraGroup& group, const GroupAnswer& g, std::size_t index,
                 bool ownTime, double siteHours = 0.0) {
    // With ownTime set, the group's retention is dereferenced without a test and siteHours is
    // ignored, so the caller must have checked that the retention is there. Without it, siteHours
    // must be passed, or the volumes print with 0 hours.
    double hours = siteHours;
    if (ownTime) {
        const RecordingPeriod& own = *group.retention;
        hours = g.recordingHours;
        steps.add(groupLabel(group, index) + "retention hours T",
                  "(" + num(std::int64_t{own.days}) + " * " + kDay + ") + " + num(own.hours),
                  num(hours));
    }
    // A period's share scales the full-time volume: 720 hours at 16 GB per hour with a share of
    // 0.5 is (720 * 16) * 0.5, or 5760 GB.
    for (std::size_t j = 0; j < g.periods.size(); ++j) {
        const PeriodAnswer& p = g.periods[j];
        steps.add(periodLabel(group, index, j) + "volume GB",
                  "(" + num(hours) + " * " + num(p.gbPerHour) + ") * " + num(p.share),
                  num(p.volumeGb));
    }
    // With a single period the sum would only repeat the step above.
    if (g.periods.size() > 1) {
        steps.add(groupLabel(group, index) + "volume GB",
                  sumOf(g.periods, &PeriodAnswer::volumeGb).first, num(g.volumeGb));
    }
}

// Only the text is made here, while the number beside it comes from the plan's answer. With 8 data
// drives in arrays of 5, RAID 5 reads ceil(8 / (5 - 1)), which is 2, and RAID 6 reads 2 * ceil(8 /
// (5 - 2)), which is 6. The array size counts the parity drives, hence the subtraction.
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
    // The volume's drive count can be too small to build the arrays, so the data drives may exceed
    // it.
    const std::string v = num(volumeDrives);
    switch (raid) {
    case RaidLevel::None:
    case RaidLevel::Raid1:
        return v;
    case RaidLevel::Raid10:
        return "max(" + v + ", 2) pairs in one array";
    case RaidLevel::Raid5:
    case RaidLevel::Raid6: {
        // The condition asks for at least two data drives in each array. With RAID 5, arrays of 5
        // and a volume of one drive, d = 1 fails because 2 * ceil(1 / 4) is 2, so d becomes 2.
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
    // Without a rate nothing further can be computed, so the explanation ends with the step that
    // names the missing entry.
    if (!rate) {
        return steps.take();
    }
    const double gbPerHour = allCameraRate(q.cameras, *rate);
    steps.add("all-camera GB per hour",
              "(" + num(std::int64_t{q.cameras}) + " * " + num(*rate) + ") * " + kGigabyteFactor,
              num(gbPerHour));
    // This mode goes from time to drives; the code after this block goes the other way, from
    // drives to time.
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
    // Widened before multiplying, because the product of two large 32-bit counts can pass
    // 2147483647.
    const std::int64_t capacity = std::int64_t{q.drives} * q.storageGb;
    steps.add("capacity GB", num(std::int64_t{q.drives}) + " * " + num(std::int64_t{q.storageGb}),
              num(capacity));
    // The part of an hour is cut off. Six drives of 2000 GB at about 16.17 GB per hour last about
    // 742.03 hours, which become 742 and then 30 days 22 hours.
    const std::int32_t wholeHours =
        truncToInt32(ieeeDivide(static_cast<double>(capacity), gbPerHour));
    steps.add("whole hours", "trunc(" + num(capacity) + " / " + num(gbPerHour) + ")",
              num(std::int64_t{wholeHours}));
    splitSteps(steps, wholeHours);
    return steps.take();
}

std::vector<ExplainStep> explainFit(const FitQuestion& q) {
    Steps steps;
    // The limits are solved before any step is made; the steps below then show the drives at each
    // limit and just beyond it.
    const FitAnswer answer = solveFit(q);
    const double hours = periodSteps(steps, q.period);
    const std::string within = " (at most " + num(std::int64_t{q.drives}) + ")";
    const std::string beyond = " (more than " + num(std::int64_t{q.drives}) + ")";

    // With no table entry only the "none" step is recorded and the camera cases are left out. The
    // kb/s and frame rate cases below do not use this rate and are still made.
    if (const auto rate = rateSteps(steps, "rate in force: ", q.selection)) {
        const auto cameraCase = [&](std::int32_t cameras, const std::string& verdict) {
            drivesSteps(steps, num(std::int64_t{cameras}) + " cameras" + verdict + ": ", cameras,
                        *rate, hours, q.storageGb);
        };
        // A limit of 0 means that not even one camera fits, so only the case of 1 camera, beyond
        // the limit, is shown.
        if (answer.maxCameras >= 1) {
            cameraCase(answer.maxCameras, within);
        }
        // At the end of the camera list there is no larger count to compare with.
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
    // The next double up is the smallest possible increase, so the pair shows that the limit is
    // tight to the last bit. At the highest customized rate there is nothing permitted beyond it.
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
            // A position without a table entry is worked through with a rate of 0, so its steps
            // are still made.
            const double rate = mbps.value_or(0.0) * kMegabytesPerHourPerMbps;
            steps.add(prefix + "MB per hour per camera",
                      num(mbps.value_or(0.0)) + " * " + kMbpsFactor, num(rate));
            drivesSteps(steps, prefix, q.cameras, rate, hours, q.storageGb);
        };
        if (fastest) {
            frameCase(*fastest, within);
            // Lower positions are faster. If position 3 is the fastest that fits, position 2 is
            // the one shown as too much, and position 0 has nothing faster to show.
            if (*fastest > 0) {
                frameCase(*fastest - 1, beyond);
            }
        } else {
            // No frame rate fits at this resolution, so the slowest, at the last position, is
            // shown to need too many drives already.
            frameCase(kFrameRateCount - 1, beyond);
        }
    }
    return steps.take();
}

// Runs the sink form and copies each step, so both forms give the same steps in the same order.
std::vector<ExplainStep> explainPlan(const SitePlan& plan) {
    std::vector<ExplainStep> out;
    explainPlan(plan, [&](const ExplainStep& step) { out.push_back(step); });
    return out;
}

void explainPlan(const SitePlan& plan, const ExplainSink& sink) {
    Steps steps(sink);
    // The whole plan is solved before the sink gets its first step. The answer's groups are
    // matched to the plan's by index, and the periods within them likewise.
    const PlanAnswer answer = planSite(plan);
    for (std::size_t i = 0; i < plan.groups.size(); ++i) {
        const CameraGroup& group = plan.groups[i];
        const GroupAnswer& g = answer.groups[i];
        const std::vector<SchedulePeriod> periods = periodsOf(group);
        const std::string cameras = num(std::int64_t{g.cameras});
        for (std::size_t j = 0; j < periods.size(); ++j) {
            const SchedulePeriod& period = periods[j];
            const PeriodAnswer& p = g.periods[j];
            const std::string prefix = periodLabel(group, i, j);
            if (std::holds_alternative<CustomKbps>(period.rate)) {
                steps.add(prefix + "kb/s per camera", "customized", num(p.perCameraKbps));
                steps.add(prefix + "MB per hour per camera",
                          num(p.perCameraKbps) + " * " + kKbpsFactor, num(p.perCameraMbPerHour));
            } else {
                // A rate that is not customized must be a frame rate position, or std::get throws.
                // Here the table's Mb/s is the starting point, and the kb/s and MB per hour are
                // each derived from it, not from one another.
                const int position = std::get<FrameRatePosition>(period.rate).position;
                const double mbps = p.recommendedMbps.value_or(0.0);
                steps.add(prefix + "recommended Mb/s",
                          "table entry for " +
                              selectionText(group.resolution, group.standard, position),
                          num(mbps));
                steps.add(prefix + "kb/s per camera", num(mbps) + " * " + kKbpsInMbps,
                          num(p.perCameraKbps));
                steps.add(prefix + "MB per hour per camera", num(mbps) + " * " + kMbpsFactor,
                          num(p.perCameraMbPerHour));
            }
            // This is the rate while the cameras write, so the period's hours and activity do not
            // reduce it.
            steps.add(prefix + "Mb/s while recording",
                      "(" + cameras + " * " + num(p.perCameraKbps) + ") / " + kKbpsInMbps,
                      num(p.mbps));
            steps.add(prefix + "GB per hour",
                      "(" + cameras + " * " + num(p.perCameraMbPerHour) + ") * " + kGigabyteFactor,
                      num(p.gbPerHour));
            std::string activity = "(" + num(period.activityPercent) + " / " + kPercentText + ")";
            // Event recording replaces the activity percentage altogether; the percentage does not
            // enter the share then.
            if (p.events) {
                const EventRecording& e = *p.events;
                steps.add(prefix + "seconds written an event",
                          "(" + num(e.preSeconds) + " + " + num(e.eventSeconds) + ") + " +
                              num(e.postSeconds),
                          num(p.eventSeconds));
                // The cap at 1 covers events that would fill more than the hour. With 90 seconds
                // written an event, 20 events an hour give 1800 seconds, a share of 0.5, while 60
                // events give 5400 seconds and count as 1.
                steps.add(prefix + "share of events",
                          "min(1, (" + num(e.perHour) + " * " + num(p.eventSeconds) + ") / " +
                              kHourSecondsText + ")",
                          num(p.activity));
                activity = num(p.activity);
            }
            // A period of 12 hours with 50 per cent activity has a share of (12 / 24) * 0.5, or
            // 0.25 of all time.
            steps.add(prefix + "share of the time",
                      "(" + num(period.hours) + " / " + kDay + ") * " + activity, num(p.share));
            steps.add(prefix + "GB per day",
                      "(" + num(p.gbPerHour) + " * " + kDay + ") * " + num(p.share),
                      num(p.gbPerDay));
        }
        // Rates of several periods are combined by their highest, but the daily volumes are added
        // up. A single period needs neither step.
        if (periods.size() > 1) {
            const std::string prefix = groupLabel(group, i);
            steps.add(prefix + "peak Mb/s", maxOf(g.periods, &PeriodAnswer::mbps), num(g.mbps));
            steps.add(prefix + "peak GB per hour", maxOf(g.periods, &PeriodAnswer::gbPerHour),
                      num(g.gbPerHour));
            steps.add(prefix + "GB per day", sumOf(g.periods, &PeriodAnswer::gbPerDay).first,
                      num(g.gbPerDay));
        }
    }

    // The groups of their own retention, over their own time.
    for (std::size_t i = 0; i < plan.groups.size(); ++i) {
        // These volumes depend only on the groups' own retention, and they come first because the
        // check against the installed capacity below uses their sum.
        if (plan.groups[i].retention) {
            volumeSteps(steps, plan.groups[i], answer.groups[i], i, true);
        }
    }

    // Taken from the answer, not from the plan, since with installed drives the site's time is a
    // result.
    const RecordingPeriod period{answer.days, answer.hours};
    // With the number of drives given, the steps run from drives to capacity to time. Groups with
    // their own retention claim their space first, and the others share what is left.
    if (answer.installedDrives) {
        if (answer.checksRetention) {
            steps.add("GB of their own retention",
                      sumOf(answer.groups, &GroupAnswer::volumeGb, ofOwnRetention).first,
                      num(answer.fixedGb));
        }
        if (answer.sharesSiteTime) {
            for (std::size_t i = 0; i < plan.groups.size(); ++i) {
                const GroupAnswer& g = answer.groups[i];
                if (g.retention) {
                    continue;
                }
                for (std::size_t j = 0; j < g.periods.size(); ++j) {
                    const PeriodAnswer& p = g.periods[j];
                    steps.add(periodLabel(plan.groups[i], i, j) + "GB per hour written",
                              num(p.gbPerHour) + " * " + num(p.share), num(p.gbPerHourWritten));
                }
            }
            // The periods of the groups of the site's time, summed in order without a copy.
            std::string written = "0";
            for (const GroupAnswer& g : answer.groups) {
                if (ofSiteTime(g)) {
                    // Each sum starts with "0", and dropping that character leaves " + a + b" to
                    // append. Groups giving "0 + 1.5 + 2" and "0 + 3" thus join as "0 + 1.5 + 2 +
                    // 3".
                    written += sumOf(g.periods, &PeriodAnswer::gbPerHourWritten).first.substr(1);
                }
            }
            steps.add("GB per hour written", written, num(answer.gbPerHourWritten));
        }
        // With 10 drives installed, 1 spare and RAID 5 in arrays of 5, 7 data drives need 2 parity
        // drives and fill the 10 exactly, while 8 would need 11.
        steps.add("data drives",
                  "largest d that builds its arrays with d + parity + " +
                      num(std::int64_t{plan.spares}) +
                      " spares <= " + num(std::int64_t{*answer.installedDrives}),
                  num(answer.dataDrives));
        steps.add("capacity GB", num(answer.dataDrives) + " * " + num(std::int64_t{plan.storageGb}),
                  num(answer.capacityGb));
        if (answer.checksRetention) {
            steps.add("retention met", num(answer.fixedGb) + " <= " + num(answer.capacityGb),
                      answer.retentionMet ? "yes" : "no");
            if (answer.retentionMet) {
                steps.add("GB left for the site's time",
                          num(answer.capacityGb) + " - " + num(answer.fixedGb), num(answer.leftGb));
            } else {
                steps.add("short by GB", num(answer.fixedGb) + " - " + num(answer.capacityGb),
                          num(answer.shortByGb));
            }
        }
        if (answer.sharesSiteTime) {
            if (!answer.retentionMet) {
                steps.add("whole hours", "retention not met: the site's time gets none",
                          num(answer.wholeHours));
            } else {
                steps.add("whole hours",
                          "trunc(" + num(answer.leftGb) + " / " + num(answer.gbPerHourWritten) +
                              ")",
                          num(answer.wholeHours));
            }
            // Time beyond the limit of 36500 days is shown as that limit with 0 hours, so the
            // split into days and hours is skipped.
            if (answer.capped) {
                steps.add("capped",
                          num(answer.wholeHours) + " > " + num(kMostWholeHours) + " (" +
                              num(std::int64_t{kDaysLimit}) + " days)",
                          num(std::int64_t{answer.days}) + " days 0 hours");
            } else {
                splitSteps(steps, answer.wholeHours);
            }
        }
    }
    // Comes after the installed drives branch so that the time is explained before the volumes use
    // it.
    if (answer.sharesSiteTime) {
        const double hours = periodSteps(steps, period);
        for (std::size_t i = 0; i < plan.groups.size(); ++i) {
            if (!plan.groups[i].retention) {
                volumeSteps(steps, plan.groups[i], answer.groups[i], i, false, hours);
            }
        }
    }
    // The totals run over all groups, those with their own retention and those on the site's time
    // alike.
    steps.add("total Mb/s", sumOf(answer.groups, &GroupAnswer::mbps).first, num(answer.totalMbps));
    steps.add("GB per day", sumOf(answer.groups, &GroupAnswer::gbPerDay).first,
              num(answer.gbPerDay));
    steps.add("volume GB", sumOf(answer.groups, &GroupAnswer::volumeGb).first,
              num(answer.volumeGb));
    steps.add("quotient", num(answer.volumeGb) + " / " + num(std::int64_t{plan.storageGb}),
              num(answer.volumeQuotient));
    steps.add("volume drives", "ceil(" + num(answer.volumeQuotient) + ")",
              num(answer.volumeDrives));
    // With installed drives this step was already made above as the largest count that fits; here
    // the data drives follow from the volume.
    if (!answer.installedDrives) {
        steps.add("data drives",
                  dataDrivesExpression(plan.raid, answer.volumeDrives, plan.arraySize),
                  num(answer.dataDrives));
    }
    // Parity is worked out from the data drives, not from the volume's drives, so it has to follow
    // the step that settles them.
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
    // The price is dereferenced without a test, which relies on the answer holding a cost only
    // when the plan has a price. Parity drives and spares are paid for as well, but idle drives
    // are not in this count.
    if (answer.driveCost) {
        steps.add("drive cost", num(answer.drives) + " * " + num(*plan.pricePerDrive),
                  num(*answer.driveCost));
    }
    // Relies on the drive cost being present whenever a cost per day is. Part days count: 30 days
    // and 12 hours divide the cost by 30.5.
    if (answer.costPerDay) {
        // A cost per day is given only where some group takes the site's time.
        steps.add("cost per day",
                  num(*answer.driveCost) + " / (" + num(recordingHours(period)) + " / " + kDay +
                      ")",
                  num(*answer.costPerDay));
    }
}

} // namespace ombrix
