#include "core/site_plan.h"

#include "core/drive_size.h"
#include "core/estimate.h"
#include "core/numeric.h"
#include "core/plan_fields.h"
#include "core/plan_text.h"
#include "core/rate_table.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>

namespace ombrix {
namespace {

// The ceiling at which buildableDataDrives stops raising a count, since one more step would
// overflow.
constexpr std::int64_t kInt64Max = std::numeric_limits<std::int64_t>::max();
// The most steps from a count to the next one a level builds: every count from 2 splits into
// arrays of 3 or more data drives, and every even one into arrays of 2.
constexpr int kMostRaise = 2;

// The position is the numeric value of the RaidLevel: raidLevelName indexes with it, findRaidLevel
// casts a position back, and planRefusals takes the length as the number of known levels. A
// reordered or inserted entry has to match the enum and kRaidCaptions.
constexpr std::array<std::string_view, 5> kRaidNames{"none", "raid1", "raid5", "raid6", "raid10"};
constexpr std::array<std::string_view, 5> kRaidCaptions{"No RAID", "RAID 1", "RAID 5", "RAID 6",
                                                        "RAID 10"};

using plan_text::shortest;
using plan_text::wants;

bool inRange(int value, std::size_t size) {
    return value >= 0 && static_cast<std::size_t>(value) < size;
}

// Parity drives of each RAID 5 or RAID 6 array; 0 for the other levels.
std::int64_t parityPerArray(RaidLevel raid) {
    // A level outside the enum also gets 0 here, so callers need no case of their own for it.
    return raid == RaidLevel::Raid5 ? 1 : raid == RaidLevel::Raid6 ? 2 : 0;
}

// The most data drives of a RAID 5 or RAID 6 array; an array too small for its level holds one.
std::int64_t dataPerArray(RaidLevel raid, std::int32_t arraySize) {
    // The floor of 1 keeps the divisor of every ceilDivide over this value above 0. RAID 6 with 8
    // drives an array gives 6 data drives; with 2 drives it would give 0 and is held at 1, which
    // callers recognize as below 2.
    return std::max<std::int64_t>(std::int64_t{arraySize} - parityPerArray(raid), 1);
}

// The rates and the share of one period, which do not depend on the recording time.
PeriodAnswer periodRates(const CameraGroup& g, const SchedulePeriod& p) {
    PeriodAnswer a;
    a.name = p.name;
    a.hours = p.hours;
    // A customized rate leaves recommendedMbps empty, and a frame rate kept beside it plays no
    // part in the figures.
    if (const auto* custom = std::get_if<CustomKbps>(&p.rate)) {
        a.perCameraKbps = custom->kbps;
        a.perCameraMbPerHour = custom->kbps * kKbpsToMegabytesPerHour;
    } else {
        const int position = std::get<FrameRatePosition>(p.rate).position;
        a.recommendedMbps = recommendedRate(g.resolution, g.standard, position);
        // A position outside the rate table counts as a rate of 0, so the figures that follow
        // become 0 instead of failing.
        const double mbps = a.recommendedMbps.value_or(0.0);
        a.perCameraKbps = mbps * kKbpsPerMbps;
        a.perCameraMbPerHour = mbps * kMegabytesPerHourPerMbps;
    }
    a.mbps = (static_cast<double>(g.cameras) * a.perCameraKbps) / kKbpsPerMbps;
    a.gbPerHour = allCameraRate(g.cameras, a.perCameraMbPerHour);
    if (p.events) {
        const EventRecording& e = *p.events;
        a.events = e;
        // The seconds before and after belong to the recorded length, so 5 + 20 + 5 seconds make
        // one event of 30.
        a.eventSeconds = (e.preSeconds + e.eventSeconds) + e.postSeconds;
        // The part of an hour that events fill: 30 events of 30 s are 900 of 3600 seconds, or
        // 0.25. With 150 such events the quotient is 1.25 and the cap below makes it 1.
        const double share = (e.perHour * a.eventSeconds) / kHourSeconds;
        // Events that overlap write no more than the whole period.
        a.activity = share < 1.0 ? share : 1.0;
    } else {
        a.activity = p.activityPercent / kPercent;
    }
    // Both factors are fractions, one of the day and one of the period: 12 hours at half activity
    // give 0.5 * 0.5 = 0.25.
    a.share = (p.hours / kDayHours) * a.activity;
    a.gbPerDay = (a.gbPerHour * kDayHours) * a.share;
    // An average over the whole day, not the rate while recording. This makes it the divisor that
    // turns free capacity into hours in siteFigures.
    a.gbPerHourWritten = a.gbPerHour * a.share;
    return a;
}

// The rates of a group, which do not depend on the recording time: its periods', the first
// period's rate, the largest of their bandwidths and the sums of what they write.
GroupAnswer groupRates(const CameraGroup& g) {
    GroupAnswer a;
    a.name = g.name;
    a.cameras = g.cameras;
    a.listsPeriods = !g.schedule.empty() || g.events.has_value();
    a.retention = g.retention;
    // The periods as they are, without a copy of the schedule.
    if (g.schedule.empty()) {
        a.periods.push_back(
            periodRates(g, SchedulePeriod{{}, g.hoursPerDay, g.rate, g.activityPercent, g.events}));
    } else {
        a.periods.reserve(g.schedule.size());
        for (const SchedulePeriod& period : g.schedule) {
            a.periods.push_back(periodRates(g, period));
        }
    }
    const PeriodAnswer& first = a.periods.front();
    a.perCameraKbps = first.perCameraKbps;
    a.perCameraMbPerHour = first.perCameraMbPerHour;
    a.recommendedMbps = first.recommendedMbps;
    a.share = first.share;
    a.mbps = first.mbps;
    a.gbPerHour = first.gbPerHour;
    for (const PeriodAnswer& p : a.periods) {
        a.mbps = std::max(a.mbps, p.mbps);
        a.gbPerHour = std::max(a.gbPerHour, p.gbPerHour);
        a.gbPerDay = a.gbPerDay + p.gbPerDay;
        a.gbPerHourWritten = a.gbPerHourWritten + p.gbPerHourWritten;
    }
    return a;
}

// Adds the refusal of a value outside its field's range, named with the prefix of its place
// ("schedule[1]."); true when there was one.
bool inRangeOf(PlanField field, double value, std::vector<Refusal>& out,
               const FieldContext& context = {}, const std::string& prefix = {}) {
    // The returned flag lets a caller hold back a follow-on check on a value already refused;
    // callers without such a check ignore it.
    if (auto fault = numberFault(field, value, context)) {
        out.push_back({prefix + std::string(fieldRule(field).key), std::move(fault->reason)});
        return true;
    }
    return false;
}

// "at least 5 drives for raid6 and 1 spare".
std::string leastDrivesText(RaidLevel raid, std::int32_t spares, std::int64_t least) {
    std::string out =
        "at least " + std::to_string(least) + " drives for " + std::string(raidLevelName(raid));
    // The least count passed in already includes the spares; naming them explains why it is higher
    // than the level alone would need.
    if (spares > 0) {
        out += " and " + std::to_string(spares) + (spares == 1 ? " spare" : " spares");
    }
    return out;
}

// A period whose volume, or GB per hour written, comes to 0 from positive values: the factor
// that is smallest made it 0, and the refusal names its field. time is the group's T where it
// has one: its own retention, or the site's time given.
std::optional<Refusal> zeroVolume(const CameraGroup& g, const GroupAnswer& a, std::size_t index,
                                  const std::optional<RecordingPeriod>& sitePeriod) {
    const std::optional<RecordingPeriod> time = g.retention ? g.retention : sitePeriod;
    const double hours = time ? recordingHours(*time) : 0.0;
    for (std::size_t j = 0; j < a.periods.size(); ++j) {
        const PeriodAnswer& p = a.periods[j];
        const bool zero = time ? (hours * p.gbPerHour) * p.share == 0.0 : p.gbPerHourWritten == 0.0;
        if (!zero) {
            continue;
        }
        const std::string group = "groups[" + std::to_string(index) + "].";
        const SchedulePeriod given =
            g.schedule.empty()
                ? SchedulePeriod{{}, g.hoursPerDay, g.rate, g.activityPercent, g.events}
                : g.schedule[j];
        const std::string at =
            g.schedule.empty() ? group : group + "schedule[" + std::to_string(j) + "].";
        const bool custom = std::holds_alternative<CustomKbps>(given.rate);
        struct Factor {
            double value;
            std::string field;
            double given;
        };
        std::vector<Factor> factors{
            {p.gbPerHour, at + (custom ? "customKbps" : "frameRate"), p.perCameraKbps},
            {given.hours / kDayHours, at + (g.schedule.empty() ? "hoursPerDay" : "hours"),
             given.hours},
        };
        if (given.events) {
            const bool fewEvents = given.events->perHour <= p.eventSeconds;
            factors.push_back({p.activity,
                               at + (fewEvents ? "events.perHour" : "events.eventSeconds"),
                               fewEvents ? given.events->perHour : given.events->eventSeconds});
        } else {
            factors.push_back({p.activity, at + "activityPercent", given.activityPercent});
        }
        if (time && time->days == 0) {
            factors.push_back(
                {hours, g.retention ? group + "retentionHours" : "hours", time->hours});
        }
        const auto smallest =
            std::min_element(factors.begin(), factors.end(),
                             [](const Factor& x, const Factor& y) { return x.value < y.value; });
        const std::string what = time ? "the volume" : "the GB per hour written";
        return Refusal{smallest->field, wants("a number large enough that " + what + " of group " +
                                                  std::to_string(index + 1) + " is above 0",
                                              shortest(smallest->given))};
    }
    return std::nullopt;
}

// The refusals of a rate: a customized one and a frame rate kept beside it, or a frame rate.
void rateRefusals(const std::variant<FrameRatePosition, CustomKbps>& rate, PlanField customField,
                  const std::string& prefix, std::vector<Refusal>& out) {
    const auto add = [&](std::optional<Refusal> refusal) {
        if (refusal) {
            refusal->field = prefix + refusal->field;
            out.push_back(std::move(*refusal));
        }
    };
    if (const auto* c = std::get_if<CustomKbps>(&rate)) {
        inRangeOf(customField, c->kbps, out, {}, prefix);
        // The kept frame rate is held to the same range although the customized rate is in force
        // and the figures do not read it.
        if (c->frameRate) {
            add(frameRateRefusal(*c->frameRate));
        }
    } else {
        add(frameRateRefusal(std::get<FrameRatePosition>(rate).position));
    }
}

void eventRefusals(const EventRecording& e, const std::string& prefix, std::vector<Refusal>& out) {
    inRangeOf(PlanField::EventsPerHour, e.perHour, out, {}, prefix);
    inRangeOf(PlanField::EventsPreSeconds, e.preSeconds, out, {}, prefix);
    inRangeOf(PlanField::EventsEventSeconds, e.eventSeconds, out, {}, prefix);
    inRangeOf(PlanField::EventsPostSeconds, e.postSeconds, out, {}, prefix);
}

void scheduleRefusals(const std::vector<SchedulePeriod>& schedule, std::vector<Refusal>& out) {
    if (schedule.size() > kMostSchedulePeriods) {
        out.push_back({"schedule", wants(rangeText(PlanField::Schedule),
                                         std::to_string(schedule.size()) + " periods")});
        return;
    }
    double total = 0.0;
    bool overDay = false;
    for (std::size_t j = 0; j < schedule.size(); ++j) {
        const SchedulePeriod& p = schedule[j];
        const std::string prefix = "schedule[" + std::to_string(j) + "].";
        if (auto fault = textFault(PlanField::PeriodName, p.name)) {
            out.push_back({prefix + "name", std::move(fault->reason)});
        }
        const bool hoursInRange = !inRangeOf(PlanField::PeriodHours, p.hours, out, {}, prefix);
        rateRefusals(p.rate, PlanField::PeriodCustomKbps, prefix, out);
        if (p.events) {
            eventRefusals(*p.events, prefix + "events.", out);
        } else {
            inRangeOf(PlanField::PeriodActivityPercent, p.activityPercent, out, {}, prefix);
        }
        total = total + p.hours;
        if (hoursInRange && !overDay && total > kDayHours) {
            overDay = true;
            out.push_back(
                {prefix + "hours", wants("hours that add up with the periods before to at most 24",
                                         shortest(p.hours) + ", " + shortest(total) + " in all")});
        }
    }
}

} // namespace

std::string_view raidLevelName(RaidLevel raid) {
    const auto index = static_cast<std::size_t>(raid);
    // A value outside the list reads as "none", so the result is always a valid name. A refusal of
    // an unknown level therefore quotes its number instead.
    return index < kRaidNames.size() ? kRaidNames[index] : kRaidNames[0];
}

std::string_view raidLevelCaption(RaidLevel raid) {
    const auto index = static_cast<std::size_t>(raid);
    return index < kRaidCaptions.size() ? kRaidCaptions[index] : kRaidCaptions[0];
}

std::int32_t minimumArraySize(RaidLevel raid) {
    // The least size that leaves two data drives beside the parity: 2 + 1 for RAID 5 and 2 + 2 for
    // RAID 6. splitsIntoArrays asks for the same two.
    return raid == RaidLevel::Raid5 ? 3 : raid == RaidLevel::Raid6 ? 4 : 1;
}

// Works only while the order of kRaidNames follows the enum, because the position found is cast to
// the level.
std::optional<RaidLevel> findRaidLevel(std::string_view text) {
    for (std::size_t i = 0; i < kRaidNames.size(); ++i) {
        if (plan_text::sameLabel(kRaidNames[i], text)) {
            return static_cast<RaidLevel>(i);
        }
    }
    return std::nullopt;
}

std::vector<SchedulePeriod> periodsOf(const CameraGroup& g) {
    // A schedule replaces the group's own hours, rate, activity and events entirely; they are not
    // merged into its periods.
    if (!g.schedule.empty()) {
        return g.schedule;
    }
    // A group without a schedule becomes one unnamed period, so the rate code handles a single
    // form and the result is never empty.
    return {SchedulePeriod{{}, g.hoursPerDay, g.rate, g.activityPercent, g.events}};
}

bool customizedOnly(const CameraGroup& g) {
    const auto custom = [](const std::variant<FrameRatePosition, CustomKbps>& rate) {
        return std::holds_alternative<CustomKbps>(rate);
    };
    return g.schedule.empty()
               ? custom(g.rate)
               : std::all_of(g.schedule.begin(), g.schedule.end(),
                             [&](const SchedulePeriod& p) { return custom(p.rate); });
}

bool everyGroupRetains(const std::vector<CameraGroup>& groups) {
    // all_of is true for an empty list, so the emptiness test comes first: a site without groups
    // still counts as needing a time of its own.
    return !groups.empty() && std::all_of(groups.begin(), groups.end(), [](const CameraGroup& g) {
        return g.retention.has_value();
    });
}

std::vector<Refusal> groupRefusals(const CameraGroup& g) {
    std::vector<Refusal> out;
    if (auto fault = textFault(PlanField::Name, g.name)) {
        out.push_back({"name", std::move(fault->reason)});
    }
    inRangeOf(PlanField::Cameras, g.cameras, out);
    const bool scheduled = !g.schedule.empty();
    // A recommended rate in force needs the resolution and the standard; customized rates alone
    // let a group leave them out.
    const bool recommended = !customizedOnly(g);
    if (g.givesResolution || recommended) {
        if (auto refusal = resolutionRefusal(g.resolution)) {
            out.push_back(std::move(*refusal));
        }
    }
    if (g.givesStandard || recommended) {
        if (auto refusal = standardRefusal(g.standard)) {
            out.push_back(std::move(*refusal));
        }
    }
    if (scheduled) {
        scheduleRefusals(g.schedule, out);
    } else {
        rateRefusals(g.rate, PlanField::CustomKbps, {}, out);
        inRangeOf(PlanField::HoursPerDay, g.hoursPerDay, out);
        if (g.events) {
            eventRefusals(*g.events, "events.", out);
        } else {
            inRangeOf(PlanField::ActivityPercent, g.activityPercent, out);
        }
    }
    if (g.retention) {
        const std::size_t before = out.size();
        inRangeOf(PlanField::RetentionDays, g.retention->days, out);
        inRangeOf(PlanField::RetentionHours, g.retention->hours, out);
        if (out.size() == before && g.retention->days == 0 && g.retention->hours == 0.0) {
            out.push_back({"retentionDays", wants("retentionDays and retentionHours that make a "
                                                  "retention above 0",
                                                  "0 days and 0 hours")});
        }
    }
    return out;
}

std::optional<Refusal> checkGroup(const CameraGroup& g) {
    auto refusals = groupRefusals(g);
    if (refusals.empty()) {
        return std::nullopt;
    }
    // The whole list is built and its first entry returned, so the order of the checks in
    // groupRefusals decides which fault a caller sees.
    return std::move(refusals.front());
}

std::vector<Refusal> planRefusals(const SitePlan& plan) {
    std::vector<Refusal> out;
    if (plan.storageGb < 1) {
        out.push_back(
            {"storage", wants("a drive size above 0 GB", driveSizeLabel(plan.storageGb))});
    }
    const bool knownLevel = inRange(static_cast<int>(plan.raid), kRaidNames.size());
    if (!knownLevel) {
        out.push_back({"raid", wants(rangeText(PlanField::Raid),
                                     std::to_string(static_cast<int>(plan.raid)))});
    }
    inRangeOf(PlanField::ArraySize, plan.arraySize, out, FieldContext{plan.raid, 0});
    inRangeOf(PlanField::Spares, plan.spares, out);
    std::optional<RecordingPeriod> period;
    if (const auto* given = std::get_if<RecordingPeriod>(&plan.target)) {
        const std::size_t before = out.size();
        inRangeOf(PlanField::Days, given->days, out);
        inRangeOf(PlanField::Hours, given->hours, out);
        // A site whose groups all keep their own retention needs no time of its own.
        if (out.size() == before && given->days == 0 && given->hours == 0.0 &&
            !everyGroupRetains(plan.groups)) {
            out.push_back({"days", "not set yet; wants " + std::string(plan_text::kPositiveTime)});
        }
        if (out.size() == before) {
            period = *given;
        }
    } else {
        const std::int32_t installed = std::get<InstalledDrives>(plan.target).count;
        const std::int64_t least = leastInstalledDrives(plan.raid, plan.arraySize, plan.spares);
        if (inRangeOf(PlanField::Drives, installed, out)) {
            // Refused already; the spares and the level's least count follow from it.
        } else if (plan.spares > installed) {
            out.push_back(
                {"spares", wants("at most the " + std::to_string(installed) + " drives installed",
                                 std::to_string(plan.spares))});
        } else if (out.empty() && installed < least) {
            out.push_back({"drives", wants(leastDrivesText(plan.raid, plan.spares, least),
                                           std::to_string(installed))});
        }
    }
    if (plan.pricePerDrive) {
        inRangeOf(PlanField::PricePerDrive, *plan.pricePerDrive, out);
    }
    if (plan.currency) {
        if (auto reason = currencyFault(*plan.currency)) {
            out.push_back({"currency", std::move(*reason)});
        }
    }
    if (plan.project) {
        for (const ProjectFieldRule& rule : projectFieldRules()) {
            const auto& text = (*plan.project).*rule.member;
            if (!text) {
                continue;
            }
            if (auto reason = projectTextFault(rule.field, *text)) {
                out.push_back({"project." + std::string(rule.key), std::move(*reason)});
            }
        }
    }
    if (plan.groups.empty()) {
        out.push_back({"groups", wants("at least one camera group", "none")});
    }
    if (plan.groups.size() > kMostGroups) {
        // One refusal says it; the groups of a plan that large are not judged one by one.
        out.push_back({"groups", wants(rangeText(PlanField::Groups),
                                       std::to_string(plan.groups.size()) + " groups")});
        return out;
    }
    for (std::size_t i = 0; i < plan.groups.size(); ++i) {
        for (Refusal& refusal : groupRefusals(plan.groups[i])) {
            refusal.field = "groups[" + std::to_string(i) + "]." + refusal.field;
            out.push_back(std::move(refusal));
        }
    }
    // What the values compute to is judged only once every value is in range.
    if (!out.empty()) {
        return out;
    }
    // The groups' rates once, for their volumes and for the site's drives.
    const SiteRates rates(plan.groups);
    for (std::size_t i = 0; i < plan.groups.size(); ++i) {
        if (auto refusal = zeroVolume(plan.groups[i], rates.group(i), i, period)) {
            out.push_back(std::move(*refusal));
        }
    }
    if (out.empty()) {
        const PlanAnswer figures = rates.siteFigures(plan);
        std::int64_t arrays = 0;
        for (const ArrayRun& run :
             raidLayout(plan.raid, figures.dataDrives, plan.arraySize).arrays) {
            arrays = saturatingAdd64(arrays, run.count);
        }
        if (arrays > kMostArrays) {
            out.push_back({"raid", wants("a level whose arrays number at most " +
                                             std::to_string(kMostArrays) + " for this site",
                                         std::to_string(arrays) + " arrays")});
        }
    }
    return out;
}

std::optional<Refusal> checkPlan(const SitePlan& plan) {
    auto refusals = planRefusals(plan);
    if (refusals.empty()) {
        return std::nullopt;
    }
    return std::move(refusals.front());
}

std::int64_t parityDrives(RaidLevel raid, std::int64_t dataDrives,
                          std::int32_t arraySize) noexcept {
    // No data means no arrays and thus no parity, also for a negative count.
    if (dataDrives <= 0) {
        return 0;
    }
    switch (raid) {
    case RaidLevel::Raid1:
    case RaidLevel::Raid10:
        // Mirroring doubles the drives, whatever the array size.
        return dataDrives;
    case RaidLevel::Raid5:
    case RaidLevel::Raid6:
        // A partly filled array still needs its full parity, so the arrays are rounded up. 10 data
        // drives in RAID 5 arrays of 5 drives hold 4 each, make 3 arrays and need 3 parity drives.
        return saturatingMul64(parityPerArray(raid),
                               ceilDivide(dataDrives, dataPerArray(raid, arraySize)));
    case RaidLevel::None:
        break;
    }
    return 0;
}

bool splitsIntoArrays(RaidLevel raid, std::int64_t dataDrives, std::int32_t arraySize) noexcept {
    if (dataDrives < 0) {
        return false;
    }
    // Zero drives count as a valid split into no arrays, so dataDrivesThatFit can step down to 0
    // and stop.
    if (dataDrives == 0) {
        return true;
    }
    switch (raid) {
    case RaidLevel::None:
    case RaidLevel::Raid1:
        return true;
    case RaidLevel::Raid10:
        // RAID 10 stripes over mirrored pairs and needs two of them.
        return dataDrives >= 2;
    case RaidLevel::Raid5:
    case RaidLevel::Raid6: {
        const std::int64_t arrays = ceilDivide(dataDrives, dataPerArray(raid, arraySize));
        // True when every array can have at least 2 data drives; halving the count avoids an
        // overflow that doubling the arrays could bring. With 2 data drives an array in RAID 5, 3
        // drives need 2 arrays but 3 / 2 is 1, so they do not split; 4 drives do.
        return dataDrives / 2 >= arrays;
    }
    }
    return false;
}

std::int64_t RaidLayout::arrayCount() const {
    std::int64_t count = 0;
    for (const ArrayRun& run : arrays) {
        count = saturatingAdd64(count, run.count);
    }
    return count;
}

RaidLayout raidLayout(RaidLevel raid, std::int64_t dataDrives, std::int32_t arraySize) {
    RaidLayout layout;
    // A count that cannot be split yields an empty layout, with 0 drives, rather than a partial
    // one.
    if (dataDrives <= 0 || !splitsIntoArrays(raid, dataDrives, arraySize)) {
        return layout;
    }
    layout.dataDrives = dataDrives;
    layout.parityDrives = parityDrives(raid, dataDrives, arraySize);
    switch (raid) {
    case RaidLevel::None:
        break;
    case RaidLevel::Raid1:
        // Each run is a number of arrays and the drives in each: here one pair for every data
        // drive.
        layout.arrays.push_back({dataDrives, 2});
        break;
    case RaidLevel::Raid10:
        // RAID 10 is described as one array over all drives, data and mirrors together.
        layout.arrays.push_back({1, saturatingAdd64(dataDrives, dataDrives)});
        break;
    case RaidLevel::Raid5:
    case RaidLevel::Raid6: {
        const std::int64_t parity = parityPerArray(raid);
        const std::int64_t arrays = ceilDivide(dataDrives, dataPerArray(raid, arraySize));
        // Data drives are spread evenly, so array sizes differ by at most one. 10 data drives in 3
        // RAID 5 arrays leave a remainder of 1: one array of 4 + 1 drives and two of 3 + 1, which
        // is 13 drives for 10 data and 3 parity.
        const std::int64_t larger = dataDrives % arrays;
        const std::int64_t smallData = dataDrives / arrays;
        // An even split has no larger arrays, and skipping them avoids a run with a count of 0.
        // The second run is never empty, since a remainder is smaller than its divisor.
        if (larger > 0) {
            layout.arrays.push_back({larger, smallData + 1 + parity});
        }
        layout.arrays.push_back({arrays - larger, smallData + parity});
        break;
    }
    }
    return layout;
}

std::int64_t buildableDataDrives(RaidLevel raid, std::int64_t volumeDrives,
                                 std::int32_t arraySize) noexcept {
    if (volumeDrives <= 0) {
        return 0;
    }
    const bool striped = raid == RaidLevel::Raid5 || raid == RaidLevel::Raid6;
    // An array too small for its level builds nothing; the count is then left as it is.
    if (striped && dataPerArray(raid, arraySize) < 2) {
        return volumeDrives;
    }
    // In RAID 5 arrays of 3 drives, 3 data drives would leave one array with a single data drive,
    // so the count becomes 4. In arrays of 5, a count of 5 already splits as 3 and 2 and is kept.
    std::int64_t data = volumeDrives;
    // With 2 data drives an array at most, every even count splits, and with more every count
    // from 2 does: a count is raised by one, and 1 by one to 2.
    for (int step = 0;
         step < kMostRaise && !splitsIntoArrays(raid, data, arraySize) && data < kInt64Max;
         ++step) {
        ++data;
    }
    return data;
}

std::int64_t dataDrivesThatFit(RaidLevel raid, std::int32_t arraySize, std::int32_t spares,
                               std::int32_t installed) noexcept {
    // Everything that must fit in the installed drives for a given data count; with no data it
    // comes to the spares alone.
    const auto total = [&](std::int64_t data) {
        return saturatingAdd64(saturatingAdd64(data, parityDrives(raid, data, arraySize)), spares);
    };
    if (installed < 0 || total(0) > installed) {
        return 0;
    }
    std::int64_t low = 0;
    // Data drives are part of the total, so with spares of 0 or more the answer cannot exceed the
    // installed count.
    std::int64_t high = installed;
    if (total(high) <= installed) {
        low = high;
    } else {
        // The total never falls as the data drives grow; total(low) fits and total(high) does
        // not.
        while (high - low > 1) {
            // For 12 drives with 1 spare and RAID 5 arrays of 5, 8 data drives total 8 + 2 + 1 =
            // 11 and 9 total 9 + 3 + 1 = 13, so the search ends at 8.
            const std::int64_t middle = low + (high - low) / 2;
            if (total(middle) <= installed) {
                low = middle;
            } else {
                high = middle;
            }
        }
    }
    const bool striped = raid == RaidLevel::Raid5 || raid == RaidLevel::Raid6;
    if (striped && dataPerArray(raid, arraySize) < 2) {
        return low;
    }
    // A count the level cannot build is at most two above one it can.
    for (int step = 0; step < kMostRaise && low > 0 && !splitsIntoArrays(raid, low, arraySize);
         ++step) {
        // Lowering the count frees drives, so it still fits. 5 drives in RAID 5 arrays of 3 hold 3
        // data and 2 parity, but 3 does not split; 2 data and 1 parity remain and 2 drives stay
        // idle.
        --low;
    }
    return splitsIntoArrays(raid, low, arraySize) ? low : 0;
}

std::int64_t leastInstalledDrives(RaidLevel raid, std::int32_t arraySize,
                                  std::int32_t spares) noexcept {
    // The smallest site that stores anything: one data drive raised to what the level can build.
    // RAID 6 with arrays of 8 and 1 spare gives 2 data, 2 parity and 1 spare, so 5.
    const std::int64_t data = buildableDataDrives(raid, 1, arraySize);
    return saturatingAdd64(saturatingAdd64(data, parityDrives(raid, data, arraySize)),
                           std::max(spares, 0));
}

namespace {

// The arrays that data drives the level builds make: none without RAID, one a mirrored pair for
// raid1, one for raid10, ceil(d / c) for raid5 and raid6.
std::int64_t arraysOf(RaidLevel raid, std::int64_t dataDrives, std::int32_t arraySize) {
    if (dataDrives <= 0) {
        return 0;
    }
    switch (raid) {
    case RaidLevel::None:
        return 0;
    case RaidLevel::Raid1:
        return dataDrives;
    case RaidLevel::Raid10:
        return 1;
    case RaidLevel::Raid5:
    case RaidLevel::Raid6:
        return ceilDivide(dataDrives, dataPerArray(raid, arraySize));
    }
    return 0;
}

} // namespace

std::optional<std::int64_t> leastDrivesHolding(RaidLevel raid, std::int32_t arraySize,
                                               std::int32_t spares, std::int32_t storageGb,
                                               double neededGb) noexcept {
    if (storageGb < 1 || spares < 0 || std::isnan(neededGb)) {
        return std::nullopt;
    }
    std::int64_t data = 0;
    if (neededGb > 0.0) {
        const double quotient = neededGb / static_cast<double>(storageGb);
        // 2^63: no count of 64 bits holds more.
        if (!(quotient < 9223372036854775808.0)) {
            return std::nullopt;
        }
        // Rounded once, the quotient of a need above (d - 1) * storageGb, exact below 2^53,
        // stays above d - 1: its ceiling is the least count whose capacity holds the need.
        data = std::max<std::int64_t>(ceilToInt64(quotient), 1);
    }
    // The least count the level builds from there; the drives installed never fall as the data
    // drives grow, so its drives are the fewest.
    data = buildableDataDrives(raid, std::max<std::int64_t>(data, 1), arraySize);
    if (!splitsIntoArrays(raid, data, arraySize) || arraysOf(raid, data, arraySize) > kMostArrays) {
        return std::nullopt;
    }
    std::int64_t drives = 0;
    if (__builtin_add_overflow(data, parityDrives(raid, data, arraySize), &drives) ||
        __builtin_add_overflow(drives, std::int64_t{spares}, &drives)) {
        return std::nullopt;
    }
    return drives;
}

std::int64_t PlanAnswer::idleDrives() const {
    // Zero for a plan made from a recording time. The floor covers spares that outnumber the
    // installed drives, where the difference would be negative.
    return installedDrives ? std::max<std::int64_t>(*installedDrives - drives, 0) : 0;
}

namespace {

// The volume of a group over T hours: each period's (T * gbPerHour) * share, summed from 0.
double groupVolumeOver(const GroupAnswer& g, double hours) {
    double volume = 0.0;
    for (const PeriodAnswer& p : g.periods) {
        // planSite and zeroVolume multiply in this same order, so their volumes agree with this
        // sum to the last bit.
        volume = volume + (hours * p.gbPerHour) * p.share;
    }
    return volume;
}

// The hours that a group records for: its own retention's, or the site's.
double groupHours(const GroupAnswer& g, double siteHours) {
    return g.retention ? recordingHours(*g.retention) : siteHours;
}

} // namespace

SiteRates::SiteRates(const std::vector<CameraGroup>& groups) {
    m_groups.reserve(groups.size());
    for (const CameraGroup& group : groups) {
        m_groups.push_back(groupRates(group));
    }
}

void SiteRates::replace(std::size_t index, const CameraGroup& group) {
    // Just this group is recomputed, which lets fitGroup try many camera counts cheaply. The index
    // must name an existing group, as it is not tested.
    m_groups[index] = groupRates(group);
}

PlanAnswer SiteRates::siteFigures(const SitePlan& plan) const {
    PlanAnswer answer;
    answer.storageGb = plan.storageGb;
    answer.raid = plan.raid;
    answer.arraySize = plan.arraySize;
    answer.spares = plan.spares;
    answer.sharesSiteTime =
        m_groups.empty() || !std::all_of(m_groups.begin(), m_groups.end(),
                                         [](const GroupAnswer& g) { return g.retention; });

    RecordingPeriod period;
    if (const auto* given = std::get_if<RecordingPeriod>(&plan.target)) {
        period = *given;
    } else {
        const std::int32_t installed = std::get<InstalledDrives>(plan.target).count;
        answer.installedDrives = installed;
        for (const GroupAnswer& g : m_groups) {
            if (g.retention) {
                // The groups of their own retention record for their own time, whatever the
                // site's is.
                answer.checksRetention = true;
                answer.fixedGb = answer.fixedGb + groupVolumeOver(g, recordingHours(*g.retention));
            } else {
                for (const PeriodAnswer& p : g.periods) {
                    answer.gbPerHourWritten = answer.gbPerHourWritten + p.gbPerHourWritten;
                }
            }
        }
        answer.dataDrives = dataDrivesThatFit(plan.raid, plan.arraySize, plan.spares, installed);
        // At most 2^31 drives of at most 2^31 GB: the product is exact in 64 bits.
        answer.capacityGb = static_cast<double>(answer.dataDrives * plan.storageGb);
        answer.retentionMet = answer.fixedGb <= answer.capacityGb;
        answer.shortByGb = answer.retentionMet ? 0.0 : answer.fixedGb - answer.capacityGb;
        answer.leftGb = answer.capacityGb - answer.fixedGb;
        if (answer.checksRetention) {
            answer.drivesToMeetRetention = leastDrivesHolding(
                plan.raid, plan.arraySize, plan.spares, plan.storageGb, answer.fixedGb);
        }
        // What is left goes to the groups of the site's time; when the retention is not met,
        // nothing is left, and they get 0 hours.
        if (answer.sharesSiteTime && answer.retentionMet) {
            answer.wholeHours = truncToInt64(ieeeDivide(answer.leftGb, answer.gbPerHourWritten));
        }
        if (answer.wholeHours > kMostWholeHours) {
            answer.capped = true;
            period = {kDaysLimit, 0.0};
        } else {
            const DaysAndHours split = splitWholeHours(answer.wholeHours);
            // At most 36500 days here, or a negative count from values checkPlan refuses.
            period.days = static_cast<std::int32_t>(std::clamp<std::int64_t>(
                split.days, std::numeric_limits<std::int32_t>::min(), kDaysLimit));
            period.hours = split.hours;
        }
    }
    answer.days = period.days;
    answer.hours = period.hours;

    const double hours = recordingHours(period);
    for (const GroupAnswer& g : m_groups) {
        answer.totalMbps = answer.totalMbps + g.mbps;
        answer.gbPerDay = answer.gbPerDay + g.gbPerDay;
        answer.volumeGb = answer.volumeGb + groupVolumeOver(g, groupHours(g, hours));
    }
    answer.volumeQuotient = ieeeDivide(answer.volumeGb, static_cast<double>(plan.storageGb));
    answer.volumeDrives = ceilToInt64(answer.volumeQuotient);
    if (!answer.installedDrives) {
        answer.dataDrives = buildableDataDrives(plan.raid, answer.volumeDrives, plan.arraySize);
    }
    answer.parityDrives = parityDrives(plan.raid, answer.dataDrives, plan.arraySize);
    answer.drives =
        saturatingAdd64(saturatingAdd64(answer.dataDrives, answer.parityDrives), plan.spares);
    return answer;
}

std::vector<GroupAnswer> SiteRates::takeGroups() && {
    // Empties the object, so it can be called on an rvalue only and has to be the last use of the
    // rates.
    return std::move(m_groups);
}

PlanAnswer planSite(const SitePlan& plan) {
    SiteRates rates(plan.groups);
    PlanAnswer answer = rates.siteFigures(plan);
    // Taken after siteFigures, which still reads the groups; moving them spares a copy of every
    // period.
    answer.groups = std::move(rates).takeGroups();
    const double hours = recordingHours(RecordingPeriod{answer.days, answer.hours});
    for (GroupAnswer& g : answer.groups) {
        // Each group is given the time it really records for, which differs from the site's when
        // it has its own retention.
        g.recordingHours = groupHours(g, hours);
        g.volumeGb = 0.0;
        for (PeriodAnswer& p : g.periods) {
            p.volumeGb = (g.recordingHours * p.gbPerHour) * p.share;
            g.volumeGb = g.volumeGb + p.volumeGb;
        }
    }
    // Gives no arrays for a level without RAID or when there are no data drives.
    answer.arrays = raidLayout(plan.raid, answer.dataDrives, plan.arraySize).arrays;
    answer.currency = plan.currency;
    if (plan.pricePerDrive) {
        // Covers data, parity and spare drives; with installed drives the idle ones are not
        // priced.
        answer.driveCost = static_cast<double>(answer.drives) * *plan.pricePerDrive;
        // Drives that hold no whole hour have no cost per day, nor has a time so short that
        // the cost over its days leaves the doubles, nor a site whose groups all keep their own
        // retention, since no group takes the site's time.
        const double days = hours / kDayHours;
        if (answer.sharesSiteTime && days > 0.0) {
            // A cost of 3000 over 30 days comes to 100 a day.
            const double perDay = *answer.driveCost / days;
            if (std::isfinite(perDay)) {
                answer.costPerDay = perDay;
            }
        }
    }
    return answer;
}

} // namespace ombrix
