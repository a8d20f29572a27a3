#pragma once

#include "core/checked.h"
#include "core/json_reader.h"
#include "core/site_plan.h"

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace ombrix {

/// The largest plan file read: a larger one is refused as soon as that much was read.
inline constexpr std::size_t kLargestPlanFile = std::size_t{16} * 1024 * 1024;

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

/// Reads the camera groups of a CSV plan: a header row naming the group columns, in any order
/// and without regard to case, then one group a row. A fault gives one message
/// "FILE:LINE:COLUMN: FIELD: what it wants", and no groups.
Checked<std::vector<CameraGroup>> readCsvGroups(std::string_view text, std::string_view fileName);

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
