#pragma once

// The site report from the planner: the core's report of the plan, and the work of laying it out
// and painting it (a PDF, a printer, the print preview) run off the window's thread, with its
// progress and Cancel in a box once it takes longer than a blink.

#include "core/site_plan.h"
#include "core/site_report.h"
#include "form/pdf/report_pdf.h"

#include <QDate>
#include <QString>

#include <functional>

class QWidget;

namespace ombrix {

/// The report of a plan that checkPlan accepts, as the core makes it, for a plan file of that
/// name ("Untitled" for a plan never saved), made on the day given.
Report planReport(const SitePlan& plan, const QString& fileName,
                  const QDate& made = QDate::currentDate());

/// How long a report's work runs before a box shows its progress.
inline constexpr int kReportProgressDelayMs = 300;

/// Runs `work` on a thread of its own while the window's thread keeps answering. Once the work
/// has run for kReportProgressDelayMs, a box over `owner` (object name "reportProgress") shows
/// `label`, the progress and Cancel, and keeps the owner's window from input until the work ends.
/// Returns what the work returns; Cancelled once Cancel or Escape was pressed in the box.
pdf::Painted runReportWork(QWidget* owner, const QString& label,
                           const std::function<pdf::Painted(const pdf::Progress&)>& work);

} // namespace ombrix
