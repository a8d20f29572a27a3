#pragma once

#include "core/checked.h"
#include "core/site_plan.h"

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace ombrix {

/// Reads a JSON plan: "storage", "raid", "arraySize", "spares", "days" and "hours" or "drives",
/// and a "groups" array of objects with "name", "cameras", "resolution", "standard",
/// "frameRate" or "customKbps", "hoursPerDay" and "activityPercent". A fault, unknown fields
/// included, gives one message "FILE:LINE:COLUMN: FIELD: what it wants", and no plan.
Checked<SitePlan> readPlanJson(std::string_view text, std::string_view fileName);

/// Reads a plan from a parsed JSON value, such as the plan of a batch line; a fault's message
/// begins "ORIGIN: FIELD: ".
Checked<SitePlan> readPlanValue(const nlohmann::ordered_json& plan, std::string_view origin);

/// Reads the camera groups of a CSV plan: a header row naming the group columns, in any order
/// and without regard to case, then one group a row. A fault gives one message
/// "FILE:LINE: FIELD: what it wants", and no groups.
Checked<std::vector<CameraGroup>> readCsvGroups(std::string_view text, std::string_view fileName);

/// The JSON text of a plan that checkPlan accepts, which readPlanJson reads back to the same plan.
std::string writePlanJson(const SitePlan& plan);

} // namespace ombrix
