#pragma once

#include "core/site_fit.h"
#include "core/site_plan.h"
#include "form/pdf/report_pdf.h"

#include <QString>

#include <optional>
#include <vector>

namespace ombrix {

/// What a report of a site holds: the inputs (site settings and groups), the results of the
/// site and of each group, what fits for the selected group, the comparison over every drive
/// size and the bar picture of GB per day by group.
struct PlanReportInput {
    QString fileName; ///< "Untitled" for a plan never saved
    SitePlan plan;
    PlanAnswer answer;
    std::vector<SiteSizeRow> comparison;
    std::optional<GroupFit> fit;
    QString fitGroupName;
};

pdf::ReportContent planReport(const PlanReportInput& input);

} // namespace ombrix
