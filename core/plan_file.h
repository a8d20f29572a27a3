#pragma once

#include "core/checked.h"
#include "core/json_reader.h"
#include "core/site_plan.h"

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ombrix {

/// The largest plan file read: a larger one is refused as soon as that much was read.
inline constexpr std::size_t kLargestPlanFile = std::size_t{16} * 1024 * 1024;

/// The most JSON values a plan file or a batch plan holds, objects and arrays counted: the most
/// groups, each with every field and a schedule of the most periods, each with its events (90
/// values a group), and room for the site and its project. A text of more is refused as it is
/// read, before it is held.
inline constexpr std::size_t kMostPlanValues = kMostGroups * 90 + 100;

/// Which files a plan is read from.
enum class PlanFileSource {
    AnyFile,        ///< a file, a pipe or a device; "-" is standard input
    RegularFileOnly ///< a regular file; anything else is refused at once, without waiting
};

/// The bytes of a plan file, at most kLargestPlanFile of them. A fault gives one message that
/// names the file as shownName: "cannot read NAME: <the system's reason>", "NAME: not a regular
/// file; a plan is read from a file", or "NAME: larger than 16 MiB; not a plan file".
Checked<std::string> readPlanFileText(const std::string& path, std::string_view shownName,
                                      PlanFileSource source);

/// Reads a JSON plan: "storage", "raid", "arraySize", "spares", "days" and "hours" or "drives",
/// optionally "pricePerDrive", "currency" and a "project" object of texts ("name", "customer",
/// "site", "installer", "date", "notes"), and a "groups" array of objects with "name", "cameras",
/// "resolution", "standard", "frameRate", "customKbps", "hoursPerDay" and "activityPercent" (under
/// a customized rate resolution, standard and frame rate may be left out). A fault of the file's
/// shape or of a value's range gives one message "FILE:LINE:COLUMN: FIELD: what it wants", and no
/// plan.
Checked<SitePlan> readPlanJson(std::string_view text, std::string_view fileName);

/// A value that a plan's checks refuse, and where the file gives it.
struct PlacedRefusal {
    Refusal refusal;
    TextPlace place;
    std::string message; ///< "FILE:LINE:COLUMN: FIELD: what it wants"
};

/// A plan as a file gives it, with every value that its checks refuse.
struct PlanAsRead {
    SitePlan plan;
    std::vector<PlacedRefusal> refusals; ///< empty when checkPlan accepts the plan
};

/// Reads a JSON plan whose values may be out of range, as a window opens an unfinished plan: a
/// fault of the file's shape (syntax, a wrong type, an unknown, repeated or missing field, a
/// label of no list, a number that no field's type holds) gives the one message that
/// readPlanJson gives; otherwise the plan as read, with every refusal of planRefusals placed.
Checked<PlanAsRead> readPlanJsonAsIs(std::string_view text, std::string_view fileName);

/// Reads a plan from a parsed JSON value, such as the plan of a batch line; a fault's message
/// begins "ORIGIN: FIELD: ".
Checked<SitePlan> readPlanValue(const nlohmann::ordered_json& plan, std::string_view origin);

/// The site settings a CSV plan gives in its setting rows; a setting it leaves out is absent.
struct CsvSite {
    std::optional<std::int32_t> storageGb;
    std::optional<RaidLevel> raid;
    std::optional<std::int32_t> arraySize;
    std::optional<std::int32_t> spares;
    std::optional<std::int32_t> days;
    std::optional<double> hours;
    std::optional<std::int32_t> drives;
    std::optional<double> pricePerDrive;
    std::optional<std::string> currency;
    std::optional<PlanProject> project;

    bool operator==(const CsvSite&) const = default;
};

/// A CSV plan as read, and where its rows stand, for the messages of what is found wrong with it
/// once its site is complete.
struct CsvPlan {
    std::vector<CameraGroup> groups;
    CsvSite site;
    std::vector<std::pair<std::string, TextPlace>> settingPlaces; ///< where each setting's value is
    std::vector<std::size_t> groupLines;                          ///< the line of each group's row
    std::vector<std::size_t> periodLines;  ///< the line of each period row, in order
    std::vector<std::size_t> firstPeriods; ///< each group's first entry of periodLines
};

/// The most periods a CSV plan's groups give, schedules and events together.
inline constexpr std::size_t kMostCsvPeriodRows = kMostGroups * kMostSchedulePeriods;

/// Reads a CSV plan, such as the planner's export (planCsv, core/plan_csv.h), in blocks that any
/// rows may part:
/// - a header row naming the group columns, in any order and without regard to case (those of
///   the JSON answer's group results are not read), then one group a row, at most 10000; a row
///   with a count of periods under schedule takes that many period rows;
/// - a row "group,name,hours,..." naming the period columns, then the periods in the order of the
///   groups that have a schedule or events, each row naming its group; the row of a group's events
///   without a schedule repeats its group's row and is not read;
/// - a row "setting,value", then a row for each site setting under the plan files' keys
///   (project.name for a text of the project);
/// - a row "result,value", then the site's results, which are not read.
/// Spreadsheets' empty cells past a header's are taken; a fault gives one message
/// "FILE:LINE:COLUMN: FIELD: what it wants", and no plan.
Checked<CsvPlan> readCsvPlan(std::string_view text, std::string_view fileName);

/// The site of a CSV plan: each setting it gives in place of that of `defaults`, its days and
/// hours or its drives in place of the time of `defaults` where it gives either, and its groups.
SitePlan csvSitePlan(const CsvPlan& csv, SitePlan defaults);

/// The groups of a CSV plan, as readCsvPlan reads them.
Checked<std::vector<CameraGroup>> readCsvGroups(std::string_view text, std::string_view fileName);

/// A refusal of the checks of a CSV plan's site, as its message places it in the file: a
/// setting at its value, a field of a group at its group's row or its period's, by the CSV
/// column's name ("FILE:LINE:COLUMN: customKbps: ...").
std::string csvRefusalMessage(const CsvPlan& csv, const Refusal& refusal,
                              std::string_view fileName);

/// The JSON text of a plan, which readPlanJsonAsIs reads back to the same plan (and
/// readPlanJson too, when checkPlan accepts it).
std::string writePlanJson(const SitePlan& plan);

/// The text of a plan's file as a save writes it, so that readPlanFileText takes it back: as
/// writePlanJson writes it where that is at most kLargestPlanFile bytes; else the same JSON
/// without indentation where that is; else nothing, with planFileTooLargeText().
Checked<std::string> planFileText(const SitePlan& plan);

/// Why a plan is not saved: "The plan cannot be saved: its file would be larger than 16 MiB, ..."
std::string planFileTooLargeText();

} // namespace ombrix
