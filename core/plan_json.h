#pragma once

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

/// {"plan":{"storageGb","raid","arraySize","spares","days","hours","groups":[{"name","cameras",
/// "perCameraKbps","mbps","gbPerHour","gbPerDay","volumeGb"}, ...],"totalMbps","gbPerDay",
/// "volumeGb","dataDrives","parityDrives","drives"}}
nlohmann::ordered_json planJson(const PlanAnswer& answer);

} // namespace ombrix
