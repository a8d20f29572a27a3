#pragma once

#include "core/form_values.h"
#include "core/planning.h"
#include "core/site_plan.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace ombrix {

/// One step of a computation: what it gives, the operation on its operands, and the result. Every
/// number is written so that it reads back to the same double.
struct ExplainStep {
    std::string label;      ///< e.g. "all-camera GB per hour"
    std::string expression; ///< e.g. "(16 * 900) * 0.001123046875"
    std::string value;      ///< e.g. "16.171875"

    bool operator==(const ExplainStep&) const = default;
};

/// An estimate's inputs as it computes with them, after its checks.
struct EstimateQuestion {
    CameraSelection selection;
    std::int32_t cameras = 16;
    std::int32_t storageGb = 500;
    CalcMode mode = CalcMode::RecordingTime; ///< every value but RecordingTime is Storage Option
    RecordingPeriod period;                  ///< read in Recording Time
    std::int32_t drives = 0;                 ///< read in Storage Option
};

/// The steps of an estimate, from the per-camera rate to the drives or the days and hours.
std::vector<ExplainStep> explainEstimate(const EstimateQuestion& question);

/// The steps of a fit: each answer's drive count, and that of the next camera, kb/s or faster
/// frame rate, which no longer fits.
std::vector<ExplainStep> explainFit(const FitQuestion& question);

/// Where the steps of a computation go, one at a time as they are made.
using ExplainSink = std::function<void(const ExplainStep& step)>;

/// The steps of a plan: each group's rates and volume, the site's sums, drives and parity. Each
/// group and period is named as a table names it (tableName).
std::vector<ExplainStep> explainPlan(const SitePlan& plan);
/// The same steps given to the sink in order, so that a plan of many groups is never held as
/// all of its steps at once.
void explainPlan(const SitePlan& plan, const ExplainSink& sink);

} // namespace ombrix
