/*
 * Turns a plan and its answer into one CSV text, and marks and unmarks the texts that go into its
 * cells. planCsv lets four block writers append to the same string in a fixed order; each makes
 * finished cells and hands them to appendRow, which only joins them. Quoting and the apostrophe
 * mark are therefore applied per cell, before a row is put together. The group and period blocks
 * extend a fixed header with the result fields that pass a filter, and keep that list so that rows
 * follow the header's order. Plan and answer are matched by index, group by group and period by
 * period.
 */
#include "core/plan_csv.h"

#include "core/catalogues.h"
#include "core/drive_size.h"
#include "core/plan_fields.h"
#include "core/plan_results.h"
#include "core/plan_text.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace ombrix {
namespace {

using plan_text::shortest;

// What a spreadsheet takes for the start of a formula, and the apostrophe that says "a text".
constexpr std::string_view kFormulaStarts = "=+-@\t\r";
constexpr char kTextMark = '\'';

// An empty cell needs no quotes and is written as nothing between its commas. The emptiness test
// also has to come before front() and back(), which an empty view does not have.
bool needsQuotes(std::string_view cell) {
    return cell.find_first_of(",\"\r\n") != std::string_view::npos ||
           (!cell.empty() && (cell.front() == ' ' || cell.back() == ' '));
}

// Doubles each quote inside a cell that needs quoting: 5" dome becomes "5"" dome". A cell must
// pass through here once only, as a second pass would quote the quotes.
std::string quotedCell(std::string_view cell) {
    if (!needsQuotes(cell)) {
        return std::string(cell);
    }
    std::string out = "\"";
    for (const char c : cell) {
        out += c;
        if (c == '"') {
            out += '"';
        }
    }
    return out + "\"";
}

// Minus zero compares equal to 0.0, so the conditional puts plain zero in its place and no sign
// reaches the cell.
std::string number(double value) {
    return shortest(value == 0.0 ? 0.0 : value);
}

std::string whole(std::int64_t value) {
    return std::to_string(value);
}

// A row of cells already written as cells.
void appendRow(const std::vector<std::string>& cells, std::string& out) {
    // The cells must be quoted already: a bare comma in one would shift every column after it.
    // Empty cells still get their comma, which keeps rows as wide as the header.
    for (std::size_t i = 0; i < cells.size(); ++i) {
        out += i == 0 ? "" : ",";
        out += cells[i];
    }
    out += "\r\n";
}

// A position outside the list gives an empty text. The sign is tested before the cast, since a
// negative position would turn into a huge index.
template <typename List>
std::string labelOf(const List& list, int position) {
    return position >= 0 && static_cast<std::size_t>(position) < list.size()
               ? std::string(list[static_cast<std::size_t>(position)])
               : std::string();
}

// The results of a group, or of a period, that its settings do not give already.
bool isGroupResult(std::string_view key) {
    // A key that names a group field of the plan is left out, so that a result called "cameras",
    // say, does not head a second column beside the setting. "periods" is left out by name;
    // periodBlock writes the periods in rows of their own.
    return findPlanField(key, true) == std::nullopt && key != "periods";
}

bool isPeriodResult(std::string_view key) {
    return findScopedField(key, FieldScope::Period) == std::nullopt;
}

// Numbers must not go through csvTextCell: it would put an apostrophe before the minus of a
// negative one and so make it a text.
std::string exactCell(const ResultValue& value) {
    const std::string text = exactText(value);
    return value.type == ResultValue::Type::Whole || value.type == ResultValue::Type::Real
               ? csvNumberCell(text)
               : csvTextCell(text);
}

// The cells of a rate: the frame rate of a recommended one, or the customized kb/s alone; a
// frame rate kept beside a customized rate is not in force.
void rateCells(const std::variant<FrameRatePosition, CustomKbps>& rate, int standard,
               std::vector<std::string>& cells) {
    // Both branches push exactly two cells, frameRate and then customKbps, so that the columns
    // after them stay in line.
    if (const auto* custom = std::get_if<CustomKbps>(&rate)) {
        cells.emplace_back();
        cells.push_back(csvNumberCell(number(custom->kbps)));
        return;
    }
    cells.push_back(
        csvTextCell(labelOf(FrameRateList(standard), std::get<FrameRatePosition>(rate).position)));
    cells.emplace_back();
}

// The cell of the activity, empty where events stand in its place.
std::string activityCell(double activityPercent, const std::optional<EventRecording>& events) {
    return events ? std::string() : csvNumberCell(number(activityPercent));
}

// The four cells of the events, empty without them.
void eventCells(const std::optional<EventRecording>& events, std::vector<std::string>& cells) {
    if (!events) {
        // The count must equal the number of values pushed below, whose order is that of the
        // header's perHour, preSeconds, eventSeconds and postSeconds.
        cells.insert(cells.end(), 4, std::string());
        return;
    }
    for (const double value :
         {events->perHour, events->preSeconds, events->eventSeconds, events->postSeconds}) {
        cells.push_back(csvNumberCell(number(value)));
    }
}

// Each row has to push as many cells as the header: 4 up to the standard, 4 for rate, hours and
// activity, 2 for retention, 4 for events and 1 for the schedule, 15 in all, then one for each
// kept result.
void groupBlock(const SitePlan& plan, const PlanAnswer& answer, std::string& out) {
    std::vector<std::string> cells = {
        "name",       "cameras",     "resolution",      "standard",      "frameRate",
        "customKbps", "hoursPerDay", "activityPercent", "retentionDays", "retentionHours",
        "perHour",    "preSeconds",  "eventSeconds",    "postSeconds",   "schedule"};
    std::vector<const GroupResultField*> results;
    for (const GroupResultField& field : groupResultFields()) {
        if (isGroupResult(field.key)) {
            cells.emplace_back(field.key);
            results.push_back(&field);
        }
    }
    appendRow(cells, out);
    // The shorter list ends the loop, so a group without an answer gets no row.
    for (std::size_t i = 0; i < plan.groups.size() && i < answer.groups.size(); ++i) {
        const CameraGroup& g = plan.groups[i];
        const bool scheduled = !g.schedule.empty();
        const bool custom = customizedOnly(g);
        // Any standard but 0 counts as 1, which keeps it usable as an index into the two
        // standards.
        const int standard = g.standard == 0 ? 0 : 1;
        cells.clear();
        cells.push_back(csvTextCell(g.name));
        cells.push_back(csvNumberCell(whole(g.cameras)));
        // A recommended rate needs the resolution and the standard; a customized group gives
        // them where it has them.
        cells.push_back(!custom || g.givesResolution
                            ? csvTextCell(labelOf(ResolutionList, g.resolution))
                            : std::string());
        cells.push_back(!custom || g.givesStandard ? csvTextCell(labelOf(VideoStandard, standard))
                                                   : std::string());
        // A schedule's periods give the rate, the hours and the share.
        if (scheduled) {
            // Stands for frameRate, customKbps, hoursPerDay and activityPercent, the four cells
            // that the other branch fills.
            cells.insert(cells.end(), 4, std::string());
        } else {
            rateCells(g.rate, standard, cells);
            cells.push_back(csvNumberCell(number(g.hoursPerDay)));
            cells.push_back(activityCell(g.activityPercent, g.events));
        }
        cells.push_back(g.retention ? csvNumberCell(whole(g.retention->days)) : std::string());
        cells.push_back(g.retention ? csvNumberCell(number(g.retention->hours)) : std::string());
        // A scheduled group passes no events, even if it holds some, because its periods carry
        // their own.
        eventCells(scheduled ? std::nullopt : g.events, cells);
        cells.push_back(scheduled
                            ? csvNumberCell(whole(static_cast<std::int64_t>(g.schedule.size())))
                            : std::string());
        for (const GroupResultField* field : results) {
            cells.push_back(exactCell(field->read(answer.groups[i])));
        }
        appendRow(cells, out);
    }
}

// Adds the rows of the periods, or nothing at all, not even the parting empty line, when no group
// lists any.
void periodBlock(const SitePlan& plan, const PlanAnswer& answer, std::string& out) {
    const bool any = std::any_of(answer.groups.begin(), answer.groups.end(),
                                 [](const GroupAnswer& g) { return g.listsPeriods; });
    if (!any) {
        return;
    }
    std::vector<std::string> cells = {
        "group",           "name",    "hours",      "frameRate",    "customKbps",
        "activityPercent", "perHour", "preSeconds", "eventSeconds", "postSeconds"};
    std::vector<const PeriodResultField*> results;
    for (const PeriodResultField& field : periodResultFields()) {
        if (isPeriodResult(field.key)) {
            cells.emplace_back(field.key);
            results.push_back(&field);
        }
    }
    out += "\r\n";
    appendRow(cells, out);
    for (std::size_t i = 0; i < plan.groups.size() && i < answer.groups.size(); ++i) {
        const CameraGroup& g = plan.groups[i];
        const GroupAnswer& a = answer.groups[i];
        if (!a.listsPeriods) {
            continue;
        }
        const std::vector<SchedulePeriod> periods = periodsOf(g);
        // Period j of the plan belongs to period j of the answer; the shorter list again sets the
        // end.
        for (std::size_t j = 0; j < periods.size() && j < a.periods.size(); ++j) {
            const SchedulePeriod& p = periods[j];
            cells.clear();
            cells.push_back(csvTextCell(g.name));
            cells.push_back(p.name.empty() ? std::string() : csvTextCell(p.name));
            cells.push_back(csvNumberCell(number(p.hours)));
            // A period has no standard of its own: its frame rate is a position in the list of its
            // group's standard.
            rateCells(p.rate, g.standard == 0 ? 0 : 1, cells);
            cells.push_back(activityCell(p.activityPercent, p.events));
            eventCells(p.events, cells);
            for (const PeriodResultField* field : results) {
                cells.push_back(exactCell(field->read(a.periods[j])));
            }
            appendRow(cells, out);
        }
    }
}

void settingRow(std::string_view key, std::string value, std::string& out) {
    // The key is written as it stands, so it must hold nothing that needs quoting; the value must
    // be a finished cell.
    appendRow({std::string(key), std::move(value)}, out);
}

void settingBlock(const SitePlan& plan, std::string& out) {
    out += "\r\nsetting,value\r\n";
    settingRow("storage", csvTextCell(driveSizeLabel(plan.storageGb)), out);
    settingRow("raid", csvTextCell(raidLevelName(plan.raid)), out);
    settingRow("arraySize", csvNumberCell(whole(plan.arraySize)), out);
    settingRow("spares", csvNumberCell(whole(plan.spares)), out);
    // The target is either a recording period or a number of installed drives, so the block has
    // days and hours or drives, not both.
    if (const auto* period = std::get_if<RecordingPeriod>(&plan.target)) {
        settingRow("days", csvNumberCell(whole(period->days)), out);
        settingRow("hours", csvNumberCell(number(period->hours)), out);
    } else {
        settingRow("drives", csvNumberCell(whole(std::get<InstalledDrives>(plan.target).count)),
                   out);
    }
    if (plan.pricePerDrive) {
        settingRow("pricePerDrive", csvNumberCell(number(*plan.pricePerDrive)), out);
    }
    if (plan.currency) {
        settingRow("currency", csvTextCell(*plan.currency), out);
    }
    if (plan.project) {
        for (const ProjectFieldRule& rule : projectFieldRules()) {
            // An absent text gives no row, whereas a text that is present but empty gives a row
            // with an empty value.
            if (const auto& text = (*plan.project).*rule.member) {
                settingRow("project." + std::string(rule.key), csvTextCell(*text), out);
            }
        }
    }
}

void resultBlock(const PlanAnswer& answer, std::string& out) {
    out += "\r\nresult,value\r\n";
    for (const SiteResultField& field : siteResultFields()) {
        const ResultValue value = field.read(answer);
        // Absent results, the list of groups and fields kept out of the JSON answer get no row;
        // the groups have their own block.
        if (value.type == ResultValue::Type::Absent || value.type == ResultValue::Type::Groups ||
            !field.inJson) {
            continue;
        }
        settingRow(field.key, exactCell(value), out);
    }
    // Both capacities use the answer's drive size; they differ in counting all drives or the data
    // drives only.
    settingRow("rawTb", csvNumberCell(number(capacityTerabytes(answer.drives, answer.storageGb))),
               out);
    settingRow("usableTb",
               csvNumberCell(number(capacityTerabytes(answer.dataDrives, answer.storageGb))), out);
}

} // namespace

// The mark is added before quoting, so it ends up inside the quotes: =A1,B1 becomes "'=A1,B1". A
// text that already begins with an apostrophe gets a second one, so that csvCellText can drop one
// and return the text unchanged.
std::string csvTextCell(std::string_view text) {
    std::string out;
    if (!text.empty() && (kFormulaStarts.find(text.front()) != std::string_view::npos ||
                          text.front() == kTextMark)) {
        out += kTextMark;
    }
    out += text;
    return quotedCell(out);
}

std::string csvNumberCell(std::string_view number) {
    return quotedCell(number);
}

// Expects the cell with its CSV quotes already undone. An apostrophe goes only when a formula
// start or another apostrophe follows: '=x gives =x and ''x gives 'x, while 'x stays as it is. The
// result is a view into the argument and must not outlive it.
std::string_view csvCellText(std::string_view cell) {
    if (cell.size() >= 2 && cell.front() == kTextMark &&
        (kFormulaStarts.find(cell[1]) != std::string_view::npos || cell[1] == kTextMark)) {
        cell.remove_prefix(1);
    }
    return cell;
}

// The group block comes first because it alone starts without an empty line; each later block
// writes the one that parts it from the block before.
std::string planCsv(const SitePlan& plan, const PlanAnswer& answer) {
    std::string out;
    groupBlock(plan, answer, out);
    periodBlock(plan, answer, out);
    settingBlock(plan, out);
    resultBlock(answer, out);
    return out;
}

} // namespace ombrix
