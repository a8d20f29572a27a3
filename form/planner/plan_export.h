#pragma once

#include "core/site_fit.h"
#include "core/site_plan.h"

#include <QString>

namespace ombrix {

/// The text of a number as the companion writes it: the shortest text that reads back the same.
QString numberText(double value);

/// The CSV export: a header row and one row a group with its settings, under the column names
/// of the plan files, and its results (mbps, gbPerHour, gbPerDay, volumeGb); then an empty line
/// and one "setting,value" row each for the site settings and the site results, every digit
/// kept. Cells with a comma, a quote or a line break are quoted, quotes doubled; a text cell
/// that a spreadsheet would take for a formula (one that begins with =, +, -, @, a tab or a
/// carriage return) gets a leading apostrophe. Number cells are written as they are.
QString planCsv(const SitePlan& plan, const PlanAnswer& answer);

} // namespace ombrix
