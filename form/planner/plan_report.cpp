#include "form/planner/plan_report.h"

#include "core/catalogues.h"
#include "core/drive_size.h"
#include "core/version.h"
#include "form/planner/bar_chart.h"
#include "form/planner/plan_export.h"
#include "form/planner/plan_table_model.h"
#include "form/planner/result_fields.h"
#include "form/planner/utf8_text.h"

#include <QDate>

namespace ombrix {
pdf::ReportContent planReport(const PlanReportInput& in) {
    const SitePlan& plan = in.plan;
    const PlanAnswer& a = in.answer;
    pdf::ReportContent report;
    report.title = QStringLiteral("Site plan: %1").arg(in.fileName);
    report.subtitle = QStringLiteral("%1 %2, %3")
                          .arg(QString::fromLatin1(version::kApplicationName.c_str()),
                               QString::fromLatin1(version::kVersionText.c_str()),
                               QDate::currentDate().toString(Qt::ISODate));

    pdf::ReportTable site{
        QStringLiteral("Site"), {QStringLiteral("Setting"), QStringLiteral("Value")}, {}};
    site.rows << QStringList{QStringLiteral("Drive size"),
                             QString::fromStdString(driveSizeLabel(plan.storageGb))};
    site.rows << QStringList{QStringLiteral("RAID level"), raidCaption(plan.raid)};
    site.rows << QStringList{QStringLiteral("Array size"), QString::number(plan.arraySize)};
    site.rows << QStringList{QStringLiteral("Spares"), QString::number(plan.spares)};
    if (const auto* period = std::get_if<RecordingPeriod>(&plan.target)) {
        site.rows << QStringList{QStringLiteral("Recording time"),
                                 periodText(period->days, period->hours)};
    } else {
        site.rows << QStringList{QStringLiteral("Drives installed"),
                                 QString::number(std::get<InstalledDrives>(plan.target).count)};
    }
    report.tables << site;

    pdf::ReportTable groups{QStringLiteral("Camera groups"),
                            {QStringLiteral("Name"), QStringLiteral("Cameras"),
                             QStringLiteral("Resolution"), QStringLiteral("Standard"),
                             QStringLiteral("Rate"), QStringLiteral("Hours a day"),
                             QStringLiteral("Activity %")},
                            {}};
    for (const CameraGroup& g : plan.groups) {
        const QString rate =
            std::holds_alternative<CustomKbps>(g.rate)
                ? numberText(std::get<CustomKbps>(g.rate).kbps) + QStringLiteral(" kb/s")
                : fromUtf8(FrameRateList(g.standard)[static_cast<std::size_t>(
                      std::get<FrameRatePosition>(g.rate).position)]);
        groups.rows << QStringList{QString::fromStdString(g.name),
                                   QString::number(g.cameras),
                                   fromUtf8(ResolutionList[static_cast<std::size_t>(g.resolution)]),
                                   fromUtf8(VideoStandard[static_cast<std::size_t>(g.standard)]),
                                   rate,
                                   numberText(g.hoursPerDay),
                                   numberText(g.activityPercent)};
    }
    report.tables << groups;

    pdf::ReportTable results{QStringLiteral("Results by group"),
                             {QStringLiteral("Name"), QStringLiteral("Mb/s"),
                              QStringLiteral("GB/h"), QStringLiteral("GB/day"),
                              QStringLiteral("Volume GB")},
                             {}};
    for (const GroupAnswer& g : a.groups) {
        results.rows << QStringList{QString::fromStdString(g.name), numberText(g.mbps),
                                    numberText(g.gbPerHour), numberText(g.gbPerDay),
                                    numberText(g.volumeGb)};
    }
    report.tables << results;

    pdf::ReportTable totals{
        QStringLiteral("Site results"), {QStringLiteral("Result"), QStringLiteral("Value")}, {}};
    totals.rows << QStringList{QStringLiteral("Total bandwidth (Mb/s)"), numberText(a.totalMbps)};
    totals.rows << QStringList{QStringLiteral("GB per day"), numberText(a.gbPerDay)};
    totals.rows << QStringList{QStringLiteral("Volume (GB)"), numberText(a.volumeGb)};
    totals.rows << QStringList{QStringLiteral("Data drives"), QString::number(a.dataDrives)};
    totals.rows << QStringList{QStringLiteral("Parity drives"), QString::number(a.parityDrives)};
    totals.rows << QStringList{QStringLiteral("Spare drives"), QString::number(a.spares)};
    totals.rows << QStringList{QStringLiteral("Total drives"), QString::number(a.drives)};
    totals.rows << QStringList{a.installedDrives ? QStringLiteral("Time held")
                                                 : QStringLiteral("Recording time"),
                               periodText(a.days, a.hours)};
    if (in.fit) {
        totals.rows << QStringList{QStringLiteral("Most cameras of \"%1\"").arg(in.fitGroupName),
                                   QString::number(in.fit->maxCameras)};
        totals.rows << QStringList{
            QStringLiteral("Most kb/s a camera of \"%1\"").arg(in.fitGroupName),
            numberText(in.fit->maxCustomKbps)};
    }
    report.tables << totals;

    pdf::ReportTable compare{QStringLiteral("Drives by size"),
                             {QStringLiteral("Drive size"), QStringLiteral("Data"),
                              QStringLiteral("Parity"), QStringLiteral("Spares"),
                              QStringLiteral("Total drives"), QStringLiteral("Raw TB")},
                             {}};
    for (const SiteSizeRow& row : in.comparison) {
        compare.rows << QStringList{
            fromUtf8(row.size.label),          QString::number(row.dataDrives),
            QString::number(row.parityDrives), QString::number(a.spares),
            QString::number(row.drives),       numberText(row.rawTb)};
    }
    report.tables << compare;

    std::vector<ChartBar> bars;
    for (const GroupAnswer& g : a.groups) {
        bars.push_back(
            {shortName(g.name), g.gbPerDay, shownFigure(g.gbPerDay, FigureKind::Gigabytes)});
    }
    report.chartTitle = QStringLiteral("GB per day by group");
    report.chart = [bars](QPainter& painter, const QRectF& area) {
        paintBarChart(painter, area, bars);
    };
    if (in.fit) {
        report.notes << (a.installedDrives
                             ? QStringLiteral("What fits: the most cameras and the most kb/s a "
                                              "camera of \"%1\", the other groups unchanged, with "
                                              "which the %2 drives installed still hold at least "
                                              "the %3 hours they hold now.")
                                   .arg(in.fitGroupName)
                                   .arg(in.fit->drives)
                                   .arg(numberText(in.fit->heldHours))
                             : QStringLiteral("What fits: the most cameras and the most kb/s a "
                                              "camera of \"%1\", the other groups unchanged, with "
                                              "which the site needs no more than the %2 drives "
                                              "it needs now.")
                                   .arg(in.fitGroupName)
                                   .arg(in.fit->drives));
    }
    report.notes << QStringLiteral("Raw TB is the total drives times the drive size over 1000; "
                                   "1 TB is 1000 GB.");
    return report;
}

} // namespace ombrix
