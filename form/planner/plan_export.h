#pragma once

#include "core/site_fit.h"
#include "core/site_plan.h"

#include <QString>

namespace ombrix {

/// The text of a number as the companion writes it: the shortest text that reads back the same.
QString numberText(double value);

/// The CSV export: a header row and one row a group with its settings, under the column names
/// of the plan files, and its results under the keys of the companion's JSON answer; then an
/// empty line and a "field,value" row for each field of the site's answer, under those keys too
/// (a RAID level by its name, the arrays as the drives of each with a blank between), and the
/// raw and usable capacity in TB, every digit kept. Cells with a comma, a quote or a line break are
/// quoted, quotes doubled; a text cell that a spreadsheet would take for a formula (one that begins
/// with =, +, -, @, a tab or a carriage return) gets a leading apostrophe. Number cells are written
/// as they are.
QString planCsv(const SitePlan& plan, const PlanAnswer& answer);

} // namespace ombrix
