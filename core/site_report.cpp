/*
 * Turns a SitePlan into a Report of titled parts: text, tables and bars. siteReport plans the site
 * once through planSite and hands the plan and its PlanAnswer to the builders, which take what was
 * typed from the first and what was computed from the second, matching groups by index. Group,
 * period and project texts, the currency and the file name pass through reportText, which cuts
 * them and replaces control characters. The opening sentence comes from promiseSentence, which
 * sorts the groups by the retention they keep. The functions share no mutable state, so what ties
 * them together is the order in which siteReport appends the parts.
 */
#include "core/site_report.h"

#include "core/catalogues.h"
#include "core/drive_size.h"
#include "core/figure_text.h"
#include "core/plan_fields.h"
#include "core/plan_results.h"
#include "core/plan_text.h"
#include "core/site_fit.h"
#include "core/version.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <optional>
#include <variant>

namespace ombrix {
namespace {

using plan_text::shortest;

// How many kinds of retention, and how many groups of one kind, the first sentence names; the
// others it counts. A name in it is cut after so many characters.
constexpr std::size_t kNamedKinds = 3;
// With five groups of one retention, two are named and the third item reads "3 other groups".
constexpr std::size_t kNamedGroups = 2;
// reportText adds "..." to a name it cuts, so a cut name takes up to 63 characters in the
// sentence.
constexpr std::size_t kLongestSpokenName = 60;

// figureText takes a double, which holds whole numbers exactly up to 2^53.
std::string count(std::int64_t value) {
    return figureText(static_cast<double>(value), FigureKind::Drives);
}

// "1 camera", "15 cameras".
std::string counted(std::int64_t value, std::string_view one, std::string_view many) {
    // Only 1 takes the singular, so 0 reads "0 spares".
    return count(value) + " " + std::string(value == 1 ? one : many);
}

// For a value shown as it was typed, without the rounding of a figure kind. Negative zero compares
// equal to 0.0 and is replaced by plain 0.0, so no sign can show before a zero.
std::string exact(double value) {
    return shortest(value == 0.0 ? 0.0 : value);
}

std::string gigabytes(double value) {
    return figureText(value, FigureKind::Gigabytes) + " GB";
}

std::string terabytes(double value) {
    return figureText(value, FigureKind::Terabytes) + " TB";
}

std::string money(double value, const PlanAnswer& a) {
    std::string out = figureText(value, FigureKind::Money);
    // An absent or empty currency leaves the bare amount, with no space after it.
    if (a.currency && !a.currency->empty()) {
        out += " " + reportText(*a.currency, kLongestCurrency);
    }
    return out;
}

// Both factors become doubles before the product, so it cannot overflow an integer. 12 drives of
// 8000 GB give 96000 / 1000 = 96 TB, with 1 TB as 1000 GB like the closing notes say.
double capacityTb(std::int64_t drives, std::int32_t storageGb) {
    return (static_cast<double>(drives) * static_cast<double>(storageGb)) / 1000.0;
}

// "60 days 0 hours", as the window writes a time.
std::string periodText(std::int64_t days, double hours) {
    // Both parts are written even where one is 0, unlike in spokenTime, which drops a part that
    // says nothing.
    return count(days) + " days " + exact(hours) + " hours";
}

// "60 days", "1 day 12 hours", "5.5 hours", as a sentence says a time.
std::string spokenTime(std::int64_t days, double hours) {
    std::string out;
    if (days > 0) {
        out = counted(days, "day", "days");
    }
    // Hours of 0 are dropped only beside days, so that a time of 0 days and 0 hours still reads "0
    // hours" and the text is never empty. 1 day and 12 hours give "1 day", then a space and "12
    // hours".
    if (hours != 0.0 || days == 0) {
        out += (out.empty() ? "" : " ") + exact(hours) + (hours == 1.0 ? " hour" : " hours");
    }
    return out;
}

// A capped answer holds exactly 36500 days and 0 hours although the drives hold longer, so it is
// worded as a lower bound and not as the time itself.
std::string siteTime(const PlanAnswer& a) {
    return a.capped ? "more than " + count(kDaysLimit) + " days" : spokenTime(a.days, a.hours);
}

// "A", "A and B", "A, B and C".
std::string listed(const std::vector<std::string>& items) {
    std::string out;
    for (std::size_t i = 0; i < items.size(); ++i) {
        // The separator goes before each item: nothing before the first, " and " before the last,
        // ", " before the others. Of two items the second is the last, which gives "A and B"
        // without a comma.
        out += i == 0 ? "" : i + 1 == items.size() ? " and " : ", ";
        out += items[i];
    }
    return out;
}

std::int64_t camerasOf(const std::vector<CameraGroup>& groups) {
    // std::accumulate sums in the type of its starting value, so std::int64_t{0} is what keeps the
    // sum in 64 bits.
    return std::accumulate(groups.begin(), groups.end(), std::int64_t{0},
                           [](std::int64_t sum, const CameraGroup& g) { return sum + g.cameras; });
}

// "12 × 8TB drives in RAID 6".
std::string drivesPhrase(const PlanAnswer& a) {
    std::string out = count(a.drives) + " \u00d7 " + driveSizeLabel(a.storageGb) +
                      (a.drives == 1 ? " drive" : " drives");
    // Without RAID the level is left out, since its caption "No RAID" would not fit after "in".
    if (a.raid != RaidLevel::None) {
        out += " in " + std::string(raidLevelCaption(a.raid));
    }
    return out;
}

// The groups that keep one retention of their own: the first few of them, and how many there
// are with their cameras.
struct RetentionKind {
    RecordingPeriod retention;
    // Indexes into the plan's groups, at most kNamedGroups of them; the names are looked up in
    // whoKeeps, so the same plan must be passed there.
    std::vector<std::size_t> named;
    // Counts the named groups too; whoKeeps subtracts those to get the "other groups".
    std::int64_t groups = 0;
    std::int64_t cameras = 0;
};

// The first kinds of retention in the order the plan gives them, and the groups and cameras of
// all the other kinds together.
struct RetentionKinds {
    std::vector<RetentionKind> named;
    std::int64_t otherGroups = 0;
    std::int64_t otherCameras = 0;
};

// One pass over the plan. The search runs over at most kNamedKinds entries, so the cost stays
// linear in the groups however many different retentions they have. Groups without a retention are
// skipped, as siteCameras counts them.
RetentionKinds retentionKinds(const SitePlan& plan) {
    RetentionKinds kinds;
    for (std::size_t i = 0; i < plan.groups.size(); ++i) {
        const CameraGroup& g = plan.groups[i];
        if (!g.retention) {
            continue;
        }
        auto kind =
            std::find_if(kinds.named.begin(), kinds.named.end(),
                         [&](const RetentionKind& k) { return k.retention == *g.retention; });
        // A new kind is opened only while there is room, so the kinds named are the first ones met
        // and not the largest.
        if (kind == kinds.named.end() && kinds.named.size() < kNamedKinds) {
            kinds.named.push_back({*g.retention, {}, 0, 0});
            // push_back may move the vector's elements and invalidate the iterator, so it is taken
            // anew.
            kind = kinds.named.end() - 1;
        }
        // The list is full and this retention is none of those in it. Groups of different times
        // are pooled here, which is why retentionClauses can give no time for them.
        if (kind == kinds.named.end()) {
            ++kinds.otherGroups;
            kinds.otherCameras += g.cameras;
            continue;
        }
        // Groups past the first few are still counted below, with their cameras.
        if (kind->named.size() < kNamedGroups) {
            kind->named.push_back(i);
        }
        ++kind->groups;
        kind->cameras += g.cameras;
    }
    return kinds;
}

// "Entrances (6 cameras)", "Entrances and Gates (10 cameras)", "Entrances, Gates and 3 other
// groups (22 cameras)".
std::string whoKeeps(const SitePlan& plan, const RetentionKind& kind) {
    std::vector<std::string> names;
    for (const std::size_t group : kind.named) {
        names.push_back(reportText(plan.groups[group].name, kLongestSpokenName));
    }
    // For 5 groups of which 2 are named, the item added is "3 other groups". It is pushed last, so
    // listed puts the " and " before it.
    if (kind.groups > static_cast<std::int64_t>(names.size())) {
        names.push_back(counted(kind.groups - static_cast<std::int64_t>(names.size()),
                                "other group", "other groups"));
    }
    return listed(names) + " (" + counted(kind.cameras, "camera", "cameras") + ")";
}

// "90 days for Entrances (6 cameras)", one a kind of retention, and the others counted.
std::vector<std::string> retentionClauses(const SitePlan& plan) {
    const RetentionKinds kinds = retentionKinds(plan);
    std::vector<std::string> clauses;
    for (const RetentionKind& kind : kinds.named) {
        clauses.push_back(spokenTime(kind.retention.days, kind.retention.hours) + " for " +
                          whoKeeps(plan, kind));
    }
    // At most one clause for all the kinds beyond kNamedKinds, so a sentence has no more than four
    // retention clauses however many groups the plan holds.
    if (kinds.otherGroups > 0) {
        clauses.push_back("their own retention for " +
                          counted(kinds.otherGroups, "other group", "other groups") + " (" +
                          counted(kinds.otherCameras, "camera", "cameras") + ")");
    }
    return clauses;
}

// The cameras of the groups of the site's time: "the other 15 cameras", or "48 cameras" where no
// group keeps its own retention.
std::string siteCameras(const SitePlan& plan, bool others) {
    std::int64_t cameras = 0;
    for (const CameraGroup& g : plan.groups) {
        // A group with its own retention adds 0, as it does not take the site's time.
        cameras += g.retention ? 0 : g.cameras;
    }
    // "The other" makes sense only after clauses that name the groups of their own retention, so
    // the caller says whether there are any.
    if (!others) {
        return counted(cameras, "camera", "cameras");
    }
    return cameras == 1 ? std::string("the other camera")
                        : "the other " + counted(cameras, "camera", "cameras");
}

// The sentences after the first: how many drives would hold a retention that falls short, and
// the drives installed left idle.
std::string leadAfterPromise(const PlanAnswer& a) {
    std::string out;
    if (a.checksRetention && !a.retentionMet) {
        // An absent count means that leastDrivesHolding found none, either because it leaves 64
        // bits or because its arrays pass kMostArrays; the sentence then gives no number.
        out += a.drivesToMeetRetention
                   ? " Holding it takes " + count(*a.drivesToMeetRetention) +
                         " such drives installed, with the same RAID level, arrays and spares."
                   : " No count of such drives holds it in arrays the RAID level builds.";
    }
    // idleDrives gives 0 without installed drives, so past this test installedDrives has a value
    // to read.
    if (const std::int64_t idle = a.idleDrives(); idle > 0) {
        out += " " + count(idle) + " of the " + count(*a.installedDrives) + " drives installed " +
               (idle == 1 ? "is" : "are") + " left idle.";
    }
    return out;
}

std::string frameRateLabel(const CameraGroup& g,
                           const std::variant<FrameRatePosition, CustomKbps>& rate) {
    // A customized rate gives "-", even where it carries a kept frame-rate position, because that
    // position is not in force.
    if (const auto* position = std::get_if<FrameRatePosition>(&rate)) {
        // The position counts within the list of the group's standard, so the same position may
        // name another rate under PAL than under NTSC. Any standard but 0 reads the second list.
        const auto& labels = FrameRateList(g.standard == 0 ? 0 : 1);
        if (position->position >= 0 &&
            static_cast<std::size_t>(position->position) < labels.size()) {
            return std::string(labels[static_cast<std::size_t>(position->position)]);
        }
    }
    return "-";
}

// The resolution where a rate from the table is in force in some period of the group.
std::string resolutionLabel(const CameraGroup& g) {
    // periodsOf stands in for the group's own rate, because a schedule overrides it: a group with
    // a recommended rate of its own but only customized periods shows "-".
    const std::vector<SchedulePeriod> periods = periodsOf(g);
    const bool fromTable = std::any_of(periods.begin(), periods.end(), [](const SchedulePeriod& p) {
        return std::holds_alternative<FrameRatePosition>(p.rate);
    });
    // The sign is tested before the cast, which would turn a negative index into a huge one.
    if (!fromTable || g.resolution < 0 ||
        static_cast<std::size_t>(g.resolution) >= ResolutionList.size()) {
        return "-";
    }
    return std::string(ResolutionList[static_cast<std::size_t>(g.resolution)]);
}

// The activity in force: the share typed, or the events' share of the time.
std::string activityText(const SchedulePeriod& given, const PeriodAnswer& p) {
    // A typed share is shown as it was given, such as 33.25, while the events' share is a computed
    // fraction and is rounded as a percentage after the multiplication by 100.
    return given.events ? figureText(p.activity * kPercent, FigureKind::Percent)
                        : exact(given.activityPercent);
}

// "Events: 12 an hour, each with 10 s before, 30 s during and 20 s after: 20.0% of the time".
std::string eventsNote(const EventRecording& e, const PeriodAnswer& p) {
    // The percentage is the computed p.activity. In the example each event writes 10 + 30 + 20 =
    // 60 s, and 12 * 60 / 3600 = 0.2 gives 20.0.
    return "Events: " + exact(e.perHour) + " an hour, each with " + exact(e.preSeconds) +
           " s before, " + exact(e.eventSeconds) + " s during and " + exact(e.postSeconds) +
           " s after: " + figureText(p.activity * kPercent, FigureKind::Percent) + "% of the time";
}

std::string retentionText(const PlanAnswer& a, const CameraGroup& g) {
    if (!g.retention) {
        return "";
    }
    std::string out = spokenTime(g.retention->days, g.retention->hours);
    // The check is made for the site as a whole, so every group with a retention shows the same
    // verdict and the same missing GB, not a shortfall of its own.
    if (a.checksRetention) {
        out += a.retentionMet ? ", met" : ", short by " + gigabytes(a.shortByGb);
    }
    return out;
}

// Builds one Body row a group, then one Part row for each period of a schedule, with a Note row
// after any period that records by events. The retention column exists only when some group has
// its own. The header, weights, numberColumns and each Body and Part row must keep the same column
// order and count.
ReportTable groupTable(const SitePlan& plan, const PlanAnswer& a) {
    const bool retains = std::any_of(plan.groups.begin(), plan.groups.end(),
                                     [](const CameraGroup& g) { return g.retention.has_value(); });
    ReportTable table;
    table.title = "Camera groups";
    table.header = {"Group",       "Cameras",    "Resolution", "Frame rate", "kb/s per camera",
                    "Hours a day", "Activity %", "GB per day", "Volume GB"};
    // Relative widths, scaled below to per cent. The nine add up to 83, so the first column takes
    // 24 * 100 / 83, about 28.9 per cent; with the retention column the sum is 100 and it takes
    // 24.
    std::vector<double> weights{24.0, 7.0, 8.0, 7.0, 7.0, 6.0, 7.0, 8.0, 9.0};
    table.numberColumns = {false, true, false, false, true, true, true, true, true};
    if (retains) {
        table.header.emplace_back("Retention");
        weights.push_back(17.0);
        table.numberColumns.push_back(false);
    }
    const double sum = std::accumulate(weights.begin(), weights.end(), 0.0);
    for (const double weight : weights) {
        table.columnShares.push_back(weight * 100.0 / sum);
    }
    const std::size_t columns = table.header.size();
    // Plan and answer are read side by side by index, so the shorter of the two sets the limit.
    const std::size_t groups = std::min(plan.groups.size(), a.groups.size());
    table.rows.reserve(groups);
    for (std::size_t i = 0; i < groups; ++i) {
        const CameraGroup& g = plan.groups[i];
        const GroupAnswer& answer = a.groups[i];
        const std::vector<SchedulePeriod> periods = periodsOf(g);
        const bool scheduled = !g.schedule.empty();
        ReportRow row{ReportRow::Kind::Body, {}};
        row.cells.reserve(columns);
        row.cells = {reportText(g.name, kLongestReportName), count(g.cameras), resolutionLabel(g)};
        // A schedule replaces the group's own rate, hours and activity, which are then not read.
        // Four empty cells keep the two GB figures under their headers.
        if (scheduled) {
            // The periods beneath give the rate, the hours and the activity.
            row.cells.insert(row.cells.end(), 4, std::string());
        } else {
            // A group without a schedule has exactly one period, so the first period's figures are
            // the group's.
            const PeriodAnswer& p = answer.periods.front();
            row.cells.push_back(frameRateLabel(g, g.rate));
            row.cells.push_back(figureText(p.perCameraKbps, FigureKind::Kbps));
            row.cells.push_back(exact(g.hoursPerDay));
            row.cells.push_back(activityText(periods.front(), p));
        }
        row.cells.push_back(figureText(answer.gbPerDay, FigureKind::Gigabytes));
        row.cells.push_back(figureText(answer.volumeGb, FigureKind::Gigabytes));
        if (retains) {
            row.cells.push_back(retentionText(a, g));
        }
        table.rows.push_back(std::move(row));
        // Runs for groups without a schedule too: their single period adds no Part row, but its
        // events still need their note.
        for (std::size_t k = 0; k < periods.size() && k < answer.periods.size(); ++k) {
            const SchedulePeriod& given = periods[k];
            const PeriodAnswer& p = answer.periods[k];
            if (scheduled) {
                ReportRow part{ReportRow::Kind::Part, {}};
                part.cells.reserve(columns);
                // A period without a name is numbered from 1 in the order of the schedule.
                part.cells = {given.name.empty() ? "period " + std::to_string(k + 1)
                                                 : reportText(given.name, kLongestReportName),
                              "",
                              "",
                              frameRateLabel(g, given.rate),
                              figureText(p.perCameraKbps, FigureKind::Kbps),
                              exact(given.hours),
                              activityText(given, p),
                              figureText(p.gbPerDay, FigureKind::Gigabytes),
                              ""};
                // The list above has nine cells; this adds an empty tenth one when the table has
                // the retention column.
                part.cells.resize(columns);
                table.rows.push_back(std::move(part));
            }
            if (given.events) {
                table.rows.push_back({ReportRow::Kind::Note, {eventsNote(*given.events, p)}});
            }
        }
    }
    return table;
}

// A table of captions and values, without a header.
ReportTable captionTable(std::string title, bool keepTogether) {
    ReportTable table;
    table.title = std::move(title);
    // Shares in per cent, 32 + 68 = 100, for the two cells that addRow writes.
    table.columnShares = {32.0, 68.0};
    table.numberColumns = {false, false};
    table.keepTogether = keepTogether;
    return table;
}

void addRow(ReportTable& table, std::string caption, std::string value) {
    table.rows.push_back({ReportRow::Kind::Body, {std::move(caption), std::move(value)}});
}

// Rows that do not apply are left out instead of being shown empty, so the number of rows varies
// with the plan.
ReportTable keyFigures(const SitePlan& plan, const PlanAnswer& a) {
    ReportTable table = captionTable("Key figures", false);
    addRow(table, "Cameras",
           count(camerasOf(plan.groups)) + " in " +
               counted(static_cast<std::int64_t>(plan.groups.size()), "group", "groups"));
    addRow(table, "Peak bandwidth", figureText(a.totalMbps, FigureKind::Mbps) + " Mb/s");
    addRow(table, "Recorded per day", gigabytes(a.gbPerDay));
    // The time is given for a recording time and found for installed drives, hence the two
    // captions. When no group takes the site's time, a.days and a.hours describe nothing recorded
    // and are not shown.
    addRow(table, a.installedDrives ? "Recording time held" : "Recording time",
           a.sharesSiteTime ? periodText(a.days, a.hours) : "none: each group keeps its own");
    std::int64_t groups = 0;
    std::int64_t cameras = 0;
    for (const CameraGroup& g : plan.groups) {
        groups += g.retention ? 1 : 0;
        cameras += g.retention ? g.cameras : 0;
    }
    if (groups > 0) {
        std::string kept =
            counted(groups, "group", "groups") + ", " + counted(cameras, "camera", "cameras");
        // fixedGb is the volume of these groups together. Without installed drives there is no
        // capacity to check it against, so only the counts are given.
        if (a.checksRetention) {
            kept += ": " + gigabytes(a.fixedGb) +
                    (a.retentionMet ? ", met" : ", short by " + gigabytes(a.shortByGb));
        }
        addRow(table, "Own retention", kept);
    }
    if (a.checksRetention && !a.retentionMet) {
        addRow(table, "Drives to meet retention",
               a.drivesToMeetRetention
                   ? count(*a.drivesToMeetRetention) + " of " + driveSizeLabel(a.storageGb) +
                         ", the same RAID level and spares"
                   : "none: no count builds arrays that hold it");
    }
    // a.drives is the sum of the data, parity and spare drives that follow it. Idle drives are not
    // in it, so the installed count, added below, can be larger.
    std::string drives = count(a.drives) + " of " + driveSizeLabel(a.storageGb) + ": " +
                         count(a.dataDrives) + " data, " + count(a.parityDrives) + " parity, " +
                         counted(a.spares, "spare", "spares");
    if (a.installedDrives) {
        drives += "; " + count(*a.installedDrives) + " installed";
    }
    addRow(table, "Drives", drives);
    // Usable capacity counts the data drives alone, raw capacity the parity drives and spares as
    // well. In one RAID 6 array of 8 drives of 1000 GB, 6 TB of 8 TB are usable.
    addRow(table, "Usable capacity", terabytes(capacityTb(a.dataDrives, a.storageGb)));
    addRow(table, "Raw capacity", terabytes(capacityTb(a.drives, a.storageGb)));
    if (a.driveCost) {
        addRow(table, "Drive cost", money(*a.driveCost, a));
    }
    if (a.costPerDay) {
        addRow(table, "Drive cost per day", money(*a.costPerDay, a));
    }
    return table;
}

// A value of the core's table of result fields, for people.
std::string resultText(const ResultValue& value, ResultKind kind) {
    // The type says which member of the value is set. Only a whole number needs the kind as well,
    // to tell a drive size in GB, written as a label, from a plain count.
    switch (value.type) {
    case ResultValue::Type::Whole:
        return kind == ResultKind::DriveSize
                   ? driveSizeLabel(static_cast<std::int32_t>(value.whole))
                   : count(value.whole);
    case ResultValue::Type::Level:
        return std::string(raidLevelCaption(value.level));
    case ResultValue::Type::Arrays:
        return arraysText(*value.arrays);
    // Types that the RAID table has no wording for give an empty text.
    default:
        break;
    }
    return {};
}

// The drives and how they are arranged, as the core's result table gives them; the figures of
// the recordings are in the key figures already.
ReportTable raidTable(const PlanAnswer& a) {
    static constexpr std::string_view kLayout[] = {
        "storageGb", "raid",   "arraySize", "volumeDrives",    "dataDrives", "parityDrives",
        "arrays",    "spares", "drives",    "installedDrives", "idleDrives"};
    ReportTable table = captionTable("RAID layout", true);
    // The rows follow the order of siteResultFields; kLayout only selects them, so reordering its
    // keys changes nothing. A key in it that matches no field adds no row.
    for (const SiteResultField& field : siteResultFields()) {
        if (std::find(std::begin(kLayout), std::end(kLayout), field.key) == std::end(kLayout)) {
            continue;
        }
        // The drives the recordings need, where the arrays need more.
        if (field.key == "volumeDrives" && !a.raisedForArrays()) {
            continue;
        }
        const ResultValue value = field.read(a);
        // Two separate conditions: the answer may hold no value for the field, or the field itself
        // may say that it is not shown for this answer.
        if (value.type == ResultValue::Type::Absent || !field.shown(a)) {
            continue;
        }
        addRow(table, std::string(field.caption), resultText(value, field.kind));
    }
    return table;
}

// What the sizes compared hold: "the 60 days 0 hours", "the 154 days 16 hours the installed
// drives hold", "each group's own retention", or a time and the groups' own retention.
std::string comparedRecordings(const SitePlan& plan, const PlanAnswer& a) {
    const bool retains = std::any_of(plan.groups.begin(), plan.groups.end(),
                                     [](const CameraGroup& g) { return g.retention.has_value(); });
    // Checked first, because without a group of the site's time the answer's days and hours must
    // not be quoted.
    if (!a.sharesSiteTime) {
        return "each group's own retention";
    }
    std::string out = "the " + periodText(a.days, a.hours) +
                      (a.installedDrives ? " the installed drives hold" : "");
    if (retains) {
        out += ", and their own retention for the groups that keep one";
    }
    return out;
}

ReportTable comparisonTable(const SitePlan& plan, const PlanAnswer& a) {
    ReportTable table;
    table.title = "Drive sizes compared";
    table.header = {"Drive size",   "Data",   "Parity",   "Spares",
                    "Total drives", "Raw TB", "Usable TB"};
    table.columnShares = {20.0, 12.0, 12.0, 12.0, 14.0, 15.0, 15.0};
    table.numberColumns = {false, true, true, true, true, true, true};
    table.keepTogether = true;
    bool marked = false;
    for (const SiteSizeRow& row : compareSiteSizes(plan)) {
        ReportRow out{ReportRow::Kind::Body, {}};
        std::string label(row.size.label);
        // Compared by capacity and not by label, since the plan stores its size only in GB.
        if (row.size.capacityGb == plan.storageGb) {
            out.kind = ReportRow::Kind::Marked;
            label += " (chosen)";
            marked = true;
        }
        out.cells = {
            label,
            count(row.dataDrives),
            count(row.parityDrives),
            count(a.spares),
            count(row.drives),
            figureText(row.rawTb, FigureKind::Terabytes),
            figureText(capacityTb(row.dataDrives, row.size.capacityGb), FigureKind::Terabytes)};
        table.rows.push_back(std::move(out));
    }
    // Written after the loop, because only then is it known whether one of the rows was marked. A
    // plan may use a size that is not among those compared, and the sentence then says so.
    table.lead = "The drives of each size that hold " + comparedRecordings(plan, a) +
                 ", with the same RAID level, arrays and spares." +
                 (marked ? " The chosen size is marked."
                         : " The chosen " + driveSizeLabel(plan.storageGb) +
                               " drives are not one of these sizes.");
    return table;
}

std::vector<std::pair<std::string, std::string>> projectDetails(const SitePlan& plan,
                                                                const ReportSource& source) {
    std::vector<std::pair<std::string, std::string>> rows;
    if (const auto& project = plan.project) {
        for (const ProjectFieldRule& rule : projectFieldRules()) {
            // The name is the report's title and the notes are a part of their own, so both would
            // otherwise appear twice.
            if (rule.field == ProjectField::Name || rule.field == ProjectField::Notes) {
                continue;
            }
            // Each rule points to the PlanProject member it describes, so a new field needs only a
            // rule and no code here.
            const auto& value = (*project).*rule.member;
            const std::string shown = value ? reportText(*value, rule.longest, rule.lines) : "";
            // Tested after reportText, which turns tabs and other control characters into spaces,
            // so a text of nothing but white space of that sort counts as empty.
            if (shown.find_first_not_of(" \n") != std::string::npos) {
                rows.emplace_back(std::string(rule.caption), shown);
            }
        }
    }
    // Added with or without a project, so the details are never empty.
    rows.emplace_back("Plan file", reportText(source.fileName, kLongestReportName));
    return rows;
}

// One bar a group in the plan's order; above kMostReportBars, the largest groups first and one
// bar for the sum of all the others.
std::vector<ReportBar> reportBars(const PlanAnswer& a, std::size_t* othersCount) {
    std::vector<ReportBar> bars;
    const auto bar = [](const GroupAnswer& g) {
        return ReportBar{reportText(g.name, kLongestReportName), g.gbPerDay, gigabytes(g.gbPerDay),
                         false};
    };
    *othersCount = 0;
    if (a.groups.size() <= kMostReportBars) {
        for (const GroupAnswer& g : a.groups) {
            bars.push_back(bar(g));
        }
        return bars;
    }
    // One of the kMostReportBars places is kept for the sum, so the total number of bars stays at
    // the limit.
    const std::size_t shown = kMostReportBars - 1;
    std::vector<std::size_t> order(a.groups.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Only the largest need their order; ties keep the plan's.
    std::partial_sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(shown),
                      order.end(), [&a](std::size_t x, std::size_t y) {
                          // std::partial_sort is not stable, so equal groups are ordered by index
                          // explicitly; without that, which of two equal groups gets the last bar
                          // would be left to the library.
                          return a.groups[x].gbPerDay > a.groups[y].gbPerDay ||
                                 (a.groups[x].gbPerDay == a.groups[y].gbPerDay && x < y);
                      });
    for (std::size_t i = 0; i < shown; ++i) {
        bars.push_back(bar(a.groups[order[i]]));
    }
    // Summed in the plan's order, as the site sums its groups.
    std::vector<bool> other(a.groups.size(), true);
    // Marks by index which groups have a bar, so the sum below can walk the plan's order instead
    // of the partly sorted one. The order matters because adding doubles in another order can
    // change the last bits.
    for (std::size_t i = 0; i < shown; ++i) {
        other[order[i]] = false;
    }
    double rest = 0.0;
    for (std::size_t i = 0; i < a.groups.size(); ++i) {
        if (other[i]) {
            rest = rest + a.groups[i].gbPerDay;
        }
    }
    *othersCount = a.groups.size() - shown;
    // The closing true sets this bar apart from those of single groups, which pass false.
    bars.push_back({"all others (" + count(static_cast<std::int64_t>(*othersCount)) + " groups)",
                    rest, gigabytes(rest), true});
    return bars;
}

std::vector<std::string> closingNotes(const SitePlan& plan, const PlanAnswer& a) {
    std::vector<std::string> notes;
    notes.emplace_back("Usable capacity is the data drives times the drive size, what the "
                       "recordings can fill; raw capacity counts every drive. 1 TB is 1000 GB.");
    // For example, RAID 5 needs at least 2 data drives an array, so a volume that fills 1 drive is
    // planned with 2.
    if (a.raisedForArrays()) {
        notes.push_back("The recordings need " + count(a.volumeDrives) + " data drives; " +
                        count(a.dataDrives) + " are planned so that the RAID arrays can be built.");
    }
    // Only with a recording time does the volume set the drives; with installed drives the time is
    // found from them instead, so there is no such remainder to tell.
    if (!a.installedDrives) {
        const double capacity =
            static_cast<double>(a.dataDrives) * static_cast<double>(a.storageGb);
        // The remainder is what the data drives hold less the volume: drives for 24000 GB with
        // 21500 GB recorded leave 2500 GB.
        notes.push_back("The " + counted(a.dataDrives, "data drive", "data drives") + " hold " +
                        gigabytes(capacity) + "; the recordings fill " + gigabytes(a.volumeGb) +
                        " of it, and " + gigabytes(capacity - a.volumeGb) +
                        " is left before the site needs more drives.");
    }
    if (a.capped) {
        notes.push_back("The drives hold more than " + count(kDaysLimit) +
                        " days; the figures stop at " + count(kDaysLimit) + " days.");
    }
    // The drives' capacity goes first to the volume of the groups with their own retention. If
    // that alone is more than the capacity, nothing is left to give the others any time.
    if (a.checksRetention && !a.retentionMet && a.sharesSiteTime) {
        notes.emplace_back("The groups of their own retention come first; while it is not met, "
                           "the other groups get 0 hours.");
    }
    if (a.driveCost && plan.pricePerDrive) {
        std::string cost = "The drive cost is " + counted(a.drives, "drive", "drives") + " at " +
                           money(*plan.pricePerDrive, a) + " a drive";
        // The cost per day can be missing for two reasons, and each gets its own wording: the site
        // has a time but it is too short to divide by, or no group takes the site's time at all.
        cost += a.costPerDay ? "; per day it is spread over the " + periodText(a.days, a.hours) +
                                   (a.installedDrives ? " held." : " recorded.")
                : a.sharesSiteTime ? "; the drives hold no time to spread it over."
                                   : "; every group keeps its own retention, so there is no "
                                     "cost per day.";
        // The cost is that of a.drives, which leaves idle drives out, so a reader who multiplies
        // the price by the installed count would get more.
        if (const std::int64_t idle = a.idleDrives(); idle > 0) {
            cost += " The " + counted(idle, "installed drive", "installed drives") + " left idle " +
                    (idle == 1 ? "is" : "are") + " not counted.";
        }
        notes.push_back(std::move(cost));
    }
    return notes;
}

ReportPart textPart(ReportPart::Kind kind, std::string text, bool newPage = false) {
    ReportPart part;
    part.kind = kind;
    part.text = std::move(text);
    part.newPage = newPage;
    return part;
}

ReportPart tablePart(ReportTable table) {
    ReportPart part;
    part.kind = ReportPart::Kind::Table;
    part.table = std::move(table);
    return part;
}

// Writes 1 to 4 bytes: the lead byte carries the length and the top bits, each further byte six
// bits under the mark 0x80. U+00D7 is below 0x800 and gives 0xc0 | 3 = 0xc3, then 0x80 | 0x17 =
// 0x97.
void appendUtf8(char32_t c, std::string& out) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xc0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3f));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xe0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (c & 0x3f));
    } else {
        out += static_cast<char>(0xf0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3f));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (c & 0x3f));
    }
}

// The code point at text[i] and the bytes it takes; U+FFFD and one byte where the bytes are no
// UTF-8.
std::pair<char32_t, std::size_t> nextCodePoint(std::string_view text, std::size_t i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // Read from the lead byte alone. A continuation byte from 0x80 to 0xbf also gets 2 here; it is
    // no valid start, so the UTF-8 check on the next line has to reject it.
    std::size_t length = lead < 0x80 ? 1 : lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : 2;
    // The length is compared with the text's end before substr, so a sequence cut off at the end
    // also counts as invalid. Only one byte is then consumed, which lets reading resume at the
    // very next byte.
    if (lead < 0x80 || i + length > text.size() || !plan_text::isUtf8(text.substr(i, length))) {
        return {lead < 0x80 ? char32_t{lead} : char32_t{0xfffd}, 1};
    }
    // The mask drops the length bits of the lead byte: 5, 4 or 3 payload bits remain for 2, 3 or 4
    // bytes. For 0xc3 0xa9 that is 3, then (3 << 6) | 0x29 = 0xe9.
    char32_t c = lead & (length == 2 ? 0x1fU : length == 3 ? 0x0fU : 0x07U);
    for (std::size_t k = 1; k < length; ++k) {
        c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3fU);
    }
    return {c, length};
}

} // namespace

// Makes a text fit for one place in the report: at most `longest` code points, with control
// characters as spaces and bytes that are no UTF-8 as U+FFFD. Line breaks survive only when
// `lines` is true, and then as a single '\n'.
std::string reportText(std::string_view text, std::size_t longest, bool lines) {
    std::string out;
    out.reserve(std::min(text.size(), longest * 4) + 3);
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size();) {
        // Tested at the start of a round, so the dots are added only when text remains: one of
        // exactly `longest` characters is left whole. The dots come on top of the limit.
        if (characters == longest) {
            out += "...";
            break;
        }
        auto [c, length] = nextCodePoint(text, i);
        i += length;
        // A carriage return and line feed is one line break.
        if (lines && c == '\r') {
            // The carriage return is dropped without being counted, and the next round writes the
            // line feed. One that stands alone becomes the line break itself.
            if (i < text.size() && text[i] == '\n') {
                continue;
            }
            c = '\n';
        }
        // Covers the ASCII controls, 0x7f to 0x9f, and the Unicode line and paragraph separators,
        // which could otherwise break a line in a text meant for one.
        const bool control = c < 0x20 || (c >= 0x7f && c < 0xa0) || c == 0x2028 || c == 0x2029;
        appendUtf8(control && !(lines && c == '\n') ? char32_t{' '} : c, out);
        ++characters;
    }
    return out;
}

std::string pageNumberText(int page, int pages) {
    return "Page " + std::to_string(page) + " of " + std::to_string(pages);
}

// Says in one sentence what the drives hold and for whom. The groups of their own retention come
// first, then those of the site's time, and the verb agrees with the number of drives.
std::string promiseSentence(const SitePlan& plan, const PlanAnswer& a) {
    const std::vector<std::string> retained = retentionClauses(plan);
    const bool one = a.drives == 1;
    std::string out = drivesPhrase(a);
    // A missed retention cannot be worded as held, so the shortfall is told first. The site's time
    // follows as a clause of its own because it is still what the drives hold for the other
    // groups.
    if (a.checksRetention && !a.retentionMet) {
        out += std::string(one ? " falls " : " fall ") + gigabytes(a.shortByGb) +
               " short of holding " + listed(retained);
        if (a.sharesSiteTime) {
            out += std::string(one ? ", and holds " : ", and hold ") + siteTime(a) + " for " +
                   siteCameras(plan, true);
        }
        return out + ".";
    }
    std::vector<std::string> clauses = retained;
    if (a.sharesSiteTime) {
        // "The other" cameras are spoken of only when some retention clause stands before this
        // one.
        clauses.push_back(siteTime(a) + " for " + siteCameras(plan, !retained.empty()));
    }
    return out + (one ? " holds " : " hold ") + listed(clauses) + ".";
}

// Plans the site, then appends the parts in reading order: details, opening sentences, key figures
// and notes, then from a new page the bars, the tables and the closing notes. The answer means
// something only for a plan that checkPlan accepts, and that is not tested here.
Report siteReport(const SitePlan& plan, const ReportSource& source) {
    const PlanAnswer a = planSite(plan);
    Report report;
    const std::optional<std::string>& name =
        plan.project ? plan.project->name : std::optional<std::string>();
    const std::string projectName =
        name ? reportText(*name, projectFieldRule(ProjectField::Name).longest) : std::string();
    // A name that is absent or holds only spaces would leave the report without a title, so the
    // plan file's name takes its place.
    report.title = projectName.find_first_not_of(' ') != std::string::npos
                       ? projectName
                       : reportText(source.fileName, kLongestReportName);
    // Ten characters are the length of a day written as YYYY-MM-DD.
    report.subtitle =
        "Recorder storage plan, made with " + std::string(version::kApplicationName.view()) + " " +
        std::string(version::kVersionText.view()) + " on " + reportText(source.madeOn, 10);

    auto& parts = report.parts;
    ReportPart details;
    details.kind = ReportPart::Kind::Details;
    details.details = projectDetails(plan, source);
    parts.push_back(std::move(details));
    parts.push_back(
        textPart(ReportPart::Kind::Lead, promiseSentence(plan, a) + leadAfterPromise(a)));
    parts.push_back(tablePart(keyFigures(plan, a)));
    if (plan.project && plan.project->notes) {
        const std::string notes =
            reportText(*plan.project->notes, projectFieldRule(ProjectField::Notes).longest, true);
        // Notes of only blanks and line breaks get no heading, as it would stand over nothing.
        if (notes.find_first_not_of(" \n") != std::string::npos) {
            parts.push_back(textPart(ReportPart::Kind::Heading, "Notes"));
            parts.push_back(textPart(ReportPart::Kind::Paragraph, notes));
        }
    }

    parts.push_back(textPart(ReportPart::Kind::Heading, "GB per day by group", true));
    std::size_t others = 0;
    ReportPart bars;
    bars.kind = ReportPart::Kind::Bars;
    // The call also sets `others`, so it must come before the test below.
    bars.bars = reportBars(a, &others);
    parts.push_back(std::move(bars));
    // Needed only when groups were pooled. The groups drawn singly and those pooled add up to all
    // the groups: kMostReportBars - 1 and the rest.
    if (others > 0) {
        parts.push_back(textPart(
            ReportPart::Kind::Paragraph,
            "The picture shows the " + count(static_cast<std::int64_t>(kMostReportBars - 1)) +
                " groups that record the most, and one bar, \"all others\", for the other " +
                count(static_cast<std::int64_t>(others)) + " of the " +
                count(static_cast<std::int64_t>(a.groups.size())) + " groups together."));
    }
    parts.push_back(tablePart(groupTable(plan, a)));
    parts.push_back(tablePart(raidTable(a)));
    parts.push_back(tablePart(comparisonTable(plan, a)));
    // The loop keeps the returned vector alive to its end, so each note can be moved out of it
    // instead of copied.
    for (std::string& note : closingNotes(plan, a)) {
        parts.push_back(textPart(ReportPart::Kind::Paragraph, std::move(note)));
    }
    return report;
}

} // namespace ombrix
