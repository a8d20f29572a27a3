#pragma once

#include "core/site_fit.h"
#include "core/site_plan.h"
#include "form/pdf/report_pdf.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace ombrix {

/// What a report of a site holds: the plan with its project, price and groups, the answer with
/// the groups' names, what fits for the selected group, and the comparison over every drive
/// size.
struct PlanReportInput {
    QString fileName; ///< "Untitled" for a plan never saved
    SitePlan plan;
    PlanAnswer answer;
    std::vector<SiteSizeRow> comparison;
    std::optional<GroupFit> fit;
    QString fitGroupName;
    QDate made = QDate::currentDate(); ///< the day the report says it was made
};

/// The most bars the report's picture draws; above it, the largest groups and one bar for all
/// the others.
inline constexpr int kMostReportBars = 40;

/// The report for a customer: on page 1 the project, one sentence of what the drives hold, the
/// key figures and the notes; then the picture of GB per day by group, the groups, the RAID
/// layout, and the drive sizes compared with the chosen one marked.
/// Every figure is rounded as the planner window rounds it.
pdf::ReportContent planReport(const PlanReportInput& input);

/// The sentence that sums a plan up: "13 × 4TB drives in RAID 6 (2 arrays of 6, 1 spare) hold
/// 60 days of 48 cameras; 32.0 TB usable."
QString planSummary(const SitePlan& plan, const PlanAnswer& answer);

} // namespace ombrix
