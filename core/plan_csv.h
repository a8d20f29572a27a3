#pragma once

// The CSV export of a plan, as plain UTF-8 text that a spreadsheet opens and that readCsvPlan
// (core/plan_file.h) reads back to the plan.

#include "core/site_plan.h"

#include <string>
#include <string_view>

namespace ombrix {

/// A text cell as the export writes it: a text that a spreadsheet would take for a formula (one
/// that begins with =, +, -, @, a tab or a carriage return), or one that begins with an
/// apostrophe, gets a leading apostrophe; a cell with a comma, a quote, a line break or a blank
/// at either end is quoted, its quotes doubled.
std::string csvTextCell(std::string_view text);

/// A number cell: written as it is, quoted only where it must be.
std::string csvNumberCell(std::string_view number);

/// The text of a text cell as read back: its leading apostrophe dropped where csvTextCell added
/// one.
std::string_view csvCellText(std::string_view cell);

/// The CSV export of a plan and its answer, every digit kept, lines ended by CR LF, in four
/// blocks that empty lines part:
/// - the groups: a header row of the group columns of a CSV plan (name, cameras, resolution,
///   standard, frameRate, customKbps, hoursPerDay, activityPercent, retentionDays,
///   retentionHours, perHour, preSeconds, eventSeconds, postSeconds, schedule) and then of the
///   group results under the keys of the JSON answer; a row a group with the values in force: its
///   rate, hours a day and activity or events, or for a scheduled group its count of periods
///   under schedule and none of those;
/// - where some group has a schedule or events, a row "group,name,hours,frameRate,..." and a
///   row for each period of those groups in order: the group's name, the period's fields and
///   its results;
/// - "setting,value" and a row for each setting of the site under the plan files' keys: storage,
///   raid, arraySize, spares, days and hours or drives, pricePerDrive, currency and the
///   project's texts as project.name, project.customer and so on;
/// - "result,value" and a row for each figure of the site's answer under the JSON answer's keys
///   (a RAID level by its name, the arrays as the drives of each with a blank between), then the
///   raw and usable capacity in TB as rawTb and usableTb.
std::string planCsv(const SitePlan& plan, const PlanAnswer& answer);

} // namespace ombrix
