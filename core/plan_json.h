#pragma once

#include "core/plan_results.h"
#include "core/planning.h"
#include "core/site_plan.h"

#include <nlohmann/json_fwd.hpp>

#include <vector>

namespace ombrix {

/// {"fit":{"storageGb","drives","days","hours","cameras","maxCameras","maxCustomKbps",
/// "fastestFrameRates":{"4CIF":label or null, ...}}}
nlohmann::ordered_json fitJson(const FitQuestion& question, const FitAnswer& answer);

/// {"compare":[{"storage","storageGb","drives"}, ...]}
nlohmann::ordered_json compareJson(const std::vector<SizeRow>& rows);

/// One value of an answer as JSON: a number, a text, true or false, a RAID level's name, the
/// drives of each array, or a group's periods; null for an absent value, the group list or a
/// time for people.
nlohmann::ordered_json resultJson(const ResultValue& value);

/// {"plan":{...}} with the fields of siteResultFields in their order, and under "groups" an
/// object of groupResultFields for each group, each leaving out the fields that read absent.
nlohmann::ordered_json planJson(const PlanAnswer& answer);

} // namespace ombrix
