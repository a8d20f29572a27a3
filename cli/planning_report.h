#pragma once

#include "cli/output.h"

#include "core/explain.h"
#include "core/planning.h"
#include "core/site_plan.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace ombrix::cli {

/// The widest a column of a text table is padded to, in characters; a longer cell is written
/// whole and the next begins two blanks after it.
inline constexpr std::size_t kWidestTableColumn = 80;

/// The rows of a table, each handed to the visitor in order; called once to measure the columns
/// and once to write them, so that no table is held whole.
using TableRows =
    std::function<void(const std::function<void(const std::vector<std::string>& row)>& visit)>;

/// Writes the rows a line each: each column as wide as its widest cell (at most
/// kWidestTableColumn characters) and two blanks apart, the last column not padded.
void writeTable(const TableRows& rows, Output& out);

/// The answers of a fit, one a line.
std::string fitText(const FitQuestion& question, const FitAnswer& answer);
/// One row per drive size: its label, its GB and the drives it needs.
std::string compareText(const std::vector<SizeRow>& rows);
/// The groups as a table, names cut as tableName cuts them and figures as figureText rounds
/// them, then the periods of the groups that list them, then the site's sums, drives and time.
void writePlanText(const PlanAnswer& answer, Output& out);
/// The steps as a table: what each step gives, its operation and its value.
std::string explainText(const std::vector<ExplainStep>& steps);
/// The steps of a plan as explainText writes them, made twice, as a table is measured and
/// written, and never held all at once.
void writePlanExplanation(const SitePlan& plan, Output& out);

} // namespace ombrix::cli
