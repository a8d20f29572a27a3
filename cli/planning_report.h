#pragma once

#include "core/explain.h"
#include "core/planning.h"
#include "core/site_plan.h"

#include <string>
#include <vector>

namespace ombrix::cli {

/// The answers of a fit, one a line.
std::string fitText(const FitQuestion& question, const FitAnswer& answer);
/// One row per drive size: its label, its GB and the drives it needs.
std::string compareText(const std::vector<SizeRow>& rows);
/// The groups as a table, then the site's sums, drives and time.
std::string planText(const PlanAnswer& answer);
/// The steps as a table: what each step gives, its operation and its value.
std::string explainText(const std::vector<ExplainStep>& steps);

} // namespace ombrix::cli
