/*
 * Turns a plan and its computed answer into the content of a PDF report: a title and an ordered
 * list of parts, with no page layout done here. planReport sets the order and calls one helper for
 * each table, list or sentence; the helpers share the small text functions at the top, so a figure
 * is rounded alike wherever it appears. Settings come from the SitePlan and results from the
 * PlanAnswer, whose groups are matched by index. The bar chart differs from the other parts: it is
 * handed over as a function that draws when it is called.
 */
#include "form/planner/plan_report.h"

#include "core/catalogues.h"
#include "core/drive_size.h"
#include "core/figure_text.h"
#include "core/plan_fields.h"
#include "core/plan_results.h"
#include "core/plan_text.h"
#include "core/version.h"
#include "form/pdf/pdf_pages.h"
#include "form/planner/utf8_text.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <numeric>

namespace ombrix {
namespace {

// How much of a group's name the tables and the picture show.
constexpr qsizetype kLongestShownName = 200;

// The picture's rows, in points: one line of its 8.5-point text with room around it.
constexpr double kBarRow = 15.0;
// Added once to the chart's height, not once a bar. Ten bars ask for 10 * 15 + 6 = 156 points, and
// drawBars then divides the area evenly, 15.6 points a row.
constexpr double kBarRoom = 6.0;

const QColor kBarFill{0x34, 0x65, 0xa4};
const QColor kOthersFill{0x9a, 0xa8, 0xb5};

QString text(std::string_view utf8) {
    return fromUtf8(utf8);
}

QString figure(double value, FigureKind kind) {
    return QString::fromStdString(figureText(value, kind));
}

// Negative zero compares equal to 0.0 and is replaced by it, so that no "-0" reaches the report.
QString exact(double value) {
    return QString::fromStdString(plan_text::shortest(value == 0.0 ? 0.0 : value));
}

// Just the value 1 takes the singular, so zero reads "0 spares".
QString count(std::int64_t value, const char* one, const char* many) {
    return QStringLiteral("%1 %2").arg(value).arg(QString::fromLatin1(value == 1 ? one : many));
}

// A name as a table or the picture shows it: at most kLongestShownName characters, no control
// characters, which would break its line.
QString shownName(std::string_view name) {
    // A character takes at most 4 bytes in UTF-8, so 201 * 4 = 804 bytes hold more than the 200
    // that can be shown. Cutting before the conversion keeps a huge name cheap, and a sequence
    // split at byte 804 lies in the part that is dropped below.
    const std::size_t bytes = static_cast<std::size_t>(kLongestShownName + 1) * 4;
    QString out = fromUtf8(name.substr(0, std::min(name.size(), bytes)));
    for (QChar& c : out) {
        // One blank replaces one control character, so the length stays the same and the limit
        // below is not affected.
        if (c.category() == QChar::Other_Control) {
            c = QLatin1Char(' ');
        }
    }
    // Both tests are needed: a name cut at the byte limit must end in dots even if its converted
    // text is short enough.
    if (out.size() <= kLongestShownName && name.size() <= bytes) {
        return out;
    }
    qsizetype cut = std::min(out.size(), kLongestShownName);
    // A character outside the basic plane takes two QChars. If the cut would fall between them,
    // the first half is dropped too, which leaves 199 before the dots.
    if (cut > 0 && out[cut - 1].isHighSurrogate()) {
        --cut;
    }
    out.truncate(cut);
    return out + QStringLiteral("...");
}

QString money(double value, const PlanAnswer& a) {
    QString out = figure(value, FigureKind::Money);
    // An absent or empty currency gives the bare figure, without a trailing blank.
    if (a.currency && !a.currency->empty()) {
        out += QLatin1Char(' ') + text(*a.currency);
    }
    return out;
}

double capacityTb(std::int64_t drives, std::int32_t storageGb) {
    // The factors become doubles before they are multiplied, so a large count cannot overflow an
    // integer. 8 drives of 4000 GB give 32000 / 1000 = 32 TB.
    return (static_cast<double>(drives) * static_cast<double>(storageGb)) / 1000.0;
}

// "60 days 0 hours", as the window writes a time.
QString periodText(std::int32_t days, double hours) {
    return QStringLiteral("%1 days %2 hours").arg(days).arg(exact(hours));
}

// "60 days", "1 day 12 hours", "5.5 hours", as a sentence says a time.
QString spokenPeriod(const PlanAnswer& a) {
    // A capped answer has no exact time to tell, so days and hours are left out and the limit is
    // named.
    if (a.capped) {
        return QStringLiteral("more than %1 days").arg(kDaysLimit);
    }
    QStringList parts;
    if (a.days > 0) {
        parts << count(a.days, "day", "days");
    }
    // Zero hours are left out unless the days are zero as well, so the text is not empty: 60 days
    // and 0 hours give "60 days", while 0 and 0 give "0 hours".
    if (a.hours != 0.0 || a.days == 0) {
        parts << exact(a.hours) +
                     (a.hours == 1.0 ? QStringLiteral(" hour") : QStringLiteral(" hours"));
    }
    return parts.join(QLatin1Char(' '));
}

std::int64_t cameraCount(const SitePlan& plan) {
    // std::accumulate adds in the type of its start value; the 64-bit zero keeps the sum of many
    // 32-bit counts from overflowing.
    return std::accumulate(plan.groups.begin(), plan.groups.end(), std::int64_t{0},
                           [](std::int64_t sum, const CameraGroup& g) { return sum + g.cameras; });
}

// A result of the core's table as the report shows it: rounded as the window rounds it.
QString resultText(const ResultValue& value, ResultKind kind, const PlanAnswer& a) {
    // The type says which member of the value is filled, so it is tested first; the kind then
    // picks the unit and the rounding. A real of a kind not listed keeps all its digits, and
    // Absent, Groups and Periods give an empty text.
    switch (value.type) {
    case ResultValue::Type::Whole:
        return kind == ResultKind::DriveSize
                   ? text(driveSizeLabel(static_cast<std::int32_t>(value.whole)))
                   : QString::number(value.whole);
    case ResultValue::Type::Real:
        switch (kind) {
        case ResultKind::Gigabytes:
            return figure(value.real, FigureKind::Gigabytes);
        case ResultKind::Mbps:
            return figure(value.real, FigureKind::Mbps);
        case ResultKind::Kbps:
            return figure(value.real, FigureKind::Kbps);
        case ResultKind::Money:
            return money(value.real, a);
        default:
            return exact(value.real);
        }
    case ResultValue::Type::Text:
        return shownName(value.text);
    case ResultValue::Type::Flag:
        return value.flag ? QStringLiteral("yes") : QStringLiteral("no");
    case ResultValue::Type::Level:
        return text(raidLevelCaption(value.level));
    case ResultValue::Type::Time:
        return QString::fromStdString(timeText(value.whole, value.real));
    case ResultValue::Type::Arrays:
        return QString::fromStdString(arraysText(*value.arrays));
    case ResultValue::Type::Absent:
    case ResultValue::Type::Groups:
    case ResultValue::Type::Periods:
        break;
    }
    return {};
}

const GroupResultField& groupField(std::string_view key) {
    const auto fields = groupResultFields();
    const auto found = std::find_if(fields.begin(), fields.end(),
                                    [key](const GroupResultField& f) { return f.key == key; });
    // An unknown key gives the first field, so the reference is valid for any table that is not
    // empty. A mistyped key therefore shows up as a wrong column and not as an error.
    return found != fields.end() ? *found : fields.front();
}

// "2 arrays of 6", "1 array of 7 and 2 arrays of 6".
QString arrayRuns(const std::vector<ArrayRun>& runs) {
    QStringList parts;
    for (const ArrayRun& run : runs) {
        parts
            << QStringLiteral("%1 of %2").arg(count(run.count, "array", "arrays")).arg(run.drives);
    }
    return parts.join(QStringLiteral(" and "));
}

// A bar ready to draw: both texts are made when the bar is built, so that drawBars needs no access
// to the answer.
struct ReportBar {
    QString label;
    double value = 0.0;
    QString valueText;
    // Set on the bar that sums the groups without a bar of their own; it gets another fill and is
    // left out when the largest value is sought.
    bool others = false;
};

// One bar a group in the plan's order; above kMostReportBars, the largest groups first and
// one bar for the sum of all the others.
std::vector<ReportBar> reportBars(const PlanAnswer& a, std::size_t* othersCount) {
    std::vector<ReportBar> bars;
    const auto bar = [](const GroupAnswer& g) {
        return ReportBar{shownName(g.name), g.gbPerDay,
                         figure(g.gbPerDay, FigureKind::Gigabytes) + QStringLiteral(" GB"), false};
    };
    *othersCount = 0;
    // Up to the limit each group has its own bar and *othersCount stays 0, which tells planReport
    // to add no explanation.
    if (a.groups.size() <= static_cast<std::size_t>(kMostReportBars)) {
        for (const GroupAnswer& g : a.groups) {
            bars.push_back(bar(g));
        }
        return bars;
    }
    // Positions are sorted in place of the groups, so the answer stays untouched and no group is
    // copied. The stable sort keeps groups with equal figures in the plan's order.
    std::vector<std::size_t> order(a.groups.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&a](std::size_t x, std::size_t y) {
        return a.groups[x].gbPerDay > a.groups[y].gbPerDay;
    });
    // One place is kept for the sum, so the total stays at the limit. If the limit were 20, 30
    // groups would give 19 bars of their own and one for the other 11.
    const auto shown = static_cast<std::size_t>(kMostReportBars - 1);
    for (std::size_t i = 0; i < shown; ++i) {
        bars.push_back(bar(a.groups[order[i]]));
    }
    // Summed in the plan's order, as the site sums its groups.
    std::vector<bool> other(a.groups.size(), false);
    // The flags are set by position in the plan, so that the next loop can add in that order. A
    // floating-point sum depends on the order of its terms, and adding in sorted order could
    // change the last digits.
    for (std::size_t i = shown; i < order.size(); ++i) {
        other[order[i]] = true;
    }
    double rest = 0.0;
    for (std::size_t i = 0; i < a.groups.size(); ++i) {
        if (other[i]) {
            rest = rest + a.groups[i].gbPerDay;
        }
    }
    *othersCount = order.size() - shown;
    bars.push_back({QStringLiteral("all others (%1 groups)").arg(*othersCount), rest,
                    figure(rest, FigureKind::Gigabytes) + QStringLiteral(" GB"), true});
    return bars;
}

// The bars across the area, one row each: the name before the bar, the value with its unit
// after it, all in the report's one font family.
void drawBars(QPainter& painter, const QRectF& area, const std::vector<ReportBar>& bars) {
    // Rows are found by dividing by the number of bars, and bars.back() is read below, so an empty
    // list has to leave here. It leaves before save(), which keeps save and restore paired.
    if (bars.empty() || area.width() <= 0.0 || area.height() <= 0.0) {
        return;
    }
    painter.save();
    QFont font(pdf::kBodyFamily);
    font.setPointSizeF(8.5);
    painter.setFont(font);
    // Measured for the painter's own device, so that the widths are in the units it draws in and
    // not in those of the screen.
    const QFontMetricsF metrics(font, painter.device());
    double labelWidth = 0.0;
    double valueWidth = 0.0;
    double largest = 0.0;
    for (const ReportBar& bar : bars) {
        labelWidth = std::max(labelWidth, metrics.horizontalAdvance(bar.label));
        valueWidth = std::max(valueWidth, metrics.horizontalAdvance(bar.valueText));
        if (!bar.others) {
            largest = std::max(largest, bar.value);
        }
    }
    // The groups set the scale; a bar of all the others that is longer is cut, and shows it.
    if (largest <= 0.0) {
        largest = bars.back().value;
    }
    // Long names get at most 38 percent of the width, or they would squeeze out the bars; what
    // does not fit is elided when drawn.
    labelWidth = std::min(labelWidth, area.width() * 0.38);
    const double gap = metrics.averageCharWidth();
    const double barLeft = area.left() + labelWidth + gap;
    // Room for the widest value is set aside, so the text after a full-length bar still ends
    // inside the area. In an area 500 wide from 0, with labels of 190, values of 60 and a gap of
    // 5, bars start at 195 and have 500 - 195 - 60 - 5 = 240. The lower limit of 0 covers an area
    // too narrow for any bar.
    const double barSpace = std::max(0.0, area.right() - barLeft - valueWidth - gap);
    const double rowHeight = area.height() / static_cast<double>(bars.size());
    const double barHeight = std::max(1.0, rowHeight * 0.62);
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const ReportBar& bar = bars[i];
        const double top = area.top() + rowHeight * static_cast<double>(i);
        // When nothing is recorded the largest value is 0; the test then gives bars of no length
        // where a division would give NaN.
        const double share = largest > 0.0 ? bar.value / largest : 0.0;
        // With a largest group of 40 GB and 240 units of room, a group of 10 GB gets 60. A sum of
        // 100 GB has a share of 2.5, is held at 240 and gets the marks below.
        const double length = barSpace * std::min(share, 1.0);
        const QRectF rect(barLeft, top + (rowHeight - barHeight) / 2.0, length, barHeight);
        painter.fillRect(rect, bar.others ? kOthersFill : kBarFill);
        if (share > 1.0) {
            // Two slanted gaps near the end: the bar goes on beyond the scale.
            const double at = rect.right() - barHeight * 1.5;
            painter.setPen(QPen(Qt::white, barHeight * 0.18));
            // Each stroke leans right by 0.35 of the bar's height and passes its edges by 0.5, so
            // that the white cuts through the full height.
            for (const double x : {at, at + barHeight * 0.4}) {
                painter.drawLine(QPointF(x, rect.bottom() + 0.5),
                                 QPointF(x + barHeight * 0.35, rect.top() - 0.5));
            }
        }
        // Set anew in each row, because the strokes may have left a white pen, which would make
        // the texts invisible.
        painter.setPen(Qt::black);
        // Aligned to the right, so that names of any length end next to their bars.
        painter.drawText(QRectF(area.left(), top, labelWidth, rowHeight),
                         Qt::AlignRight | Qt::AlignVCenter,
                         metrics.elidedText(bar.label, Qt::ElideRight, labelWidth));
        // Placed from the end of this bar and not in a column of its own, which is why barSpace
        // leaves room for the value.
        painter.drawText(QRectF(rect.right() + gap, top, valueWidth + gap, rowHeight),
                         Qt::AlignLeft | Qt::AlignVCenter, bar.valueText);
    }
    // A pen of width 0 is drawn as a hairline at any scale. The line comes after the bars so that
    // their left ends do not cover it.
    painter.setPen(QPen(pdf::kRule, 0));
    painter.drawLine(QPointF(barLeft, area.top()), QPointF(barLeft, area.bottom()));
    painter.restore();
}

// The frame rate whose recommended rate is in force; "-" under a customized rate.
QString frameRateText(const CameraGroup& g) {
    if (const auto* position = std::get_if<FrameRatePosition>(&g.rate)) {
        const auto& labels = FrameRateList(g.standard == 0 ? 0 : 1);
        // A position outside the list of its standard falls through to the dash and is not used as
        // an index.
        if (position->position >= 0 &&
            static_cast<std::size_t>(position->position) < labels.size()) {
            return text(labels[static_cast<std::size_t>(position->position)]);
        }
    }
    return QStringLiteral("-");
}

QString resolutionText(const CameraGroup& g) {
    // A recommended rate is worked out from the resolution, so it counts as given there; under a
    // customized rate it is shown just when the group states it.
    const bool given = g.givesResolution || !std::holds_alternative<CustomKbps>(g.rate);
    if (!given || g.resolution < 0 ||
        static_cast<std::size_t>(g.resolution) >= ResolutionList.size()) {
        return QStringLiteral("-");
    }
    return text(ResolutionList[static_cast<std::size_t>(g.resolution)]);
}

pdf::ReportTable groupTable(const SitePlan& plan, const PlanAnswer& a) {
    // Caption, reader and kind come from the same entry, so a heading cannot drift from the
    // figures under it.
    const GroupResultField& cameras = groupField("cameras");
    const GroupResultField& kbps = groupField("perCameraKbps");
    const GroupResultField& perDay = groupField("gbPerDay");
    const GroupResultField& volume = groupField("volumeGb");
    pdf::ReportTable table{
        QStringLiteral("Camera groups"),
        {QStringLiteral("Group"), text(cameras.caption), QStringLiteral("Resolution"),
         QStringLiteral("Frame rate"), text(kbps.caption), QStringLiteral("Hours a day"),
         QStringLiteral("Activity %"), text(perDay.caption), text(volume.caption)},
        {}};
    // The shorter list sets the number of rows, so neither index runs past its end if the two
    // differ in length.
    const std::size_t groups = std::min(plan.groups.size(), a.groups.size());
    for (std::size_t i = 0; i < groups; ++i) {
        const CameraGroup& g = plan.groups[i];
        const GroupAnswer& answer = a.groups[i];
        // The cells follow the order of the nine headings above; a column added there needs its
        // cell at the same place here.
        table.rows << QStringList{shownName(g.name),
                                  resultText(cameras.read(answer), cameras.kind, a),
                                  resolutionText(g),
                                  frameRateText(g),
                                  resultText(kbps.read(answer), kbps.kind, a),
                                  exact(g.hoursPerDay),
                                  exact(g.activityPercent),
                                  resultText(perDay.read(answer), perDay.kind, a),
                                  resultText(volume.read(answer), volume.kind, a)};
    }
    return table;
}

pdf::ReportTable keyFigures(const SitePlan& plan, const PlanAnswer& a) {
    pdf::ReportTable table{QStringLiteral("Key figures"), {}, {}};
    // The first column holds the captions and the second the values; raidLayout uses the same
    // widths, so the two tables line up.
    table.columnWidths = {32.0, 68.0};
    table.rows << QStringList{
        QStringLiteral("Cameras"),
        QStringLiteral("%1 in %2")
            .arg(cameraCount(plan))
            .arg(count(static_cast<std::int64_t>(plan.groups.size()), "group", "groups"))};
    table.rows << QStringList{QStringLiteral("Peak bandwidth"),
                              figure(a.totalMbps, FigureKind::Mbps) + QStringLiteral(" Mb/s")};
    table.rows << QStringList{QStringLiteral("Recorded per day"),
                              figure(a.gbPerDay, FigureKind::Gigabytes) + QStringLiteral(" GB")};
    table.rows << QStringList{a.installedDrives ? QStringLiteral("Recording time held")
                                                : QStringLiteral("Recording time"),
                              periodText(a.days, a.hours)};
    QString drives = QStringLiteral("%1 of %2: %3 data, %4 parity, %5")
                         .arg(a.drives)
                         .arg(text(driveSizeLabel(a.storageGb)))
                         .arg(a.dataDrives)
                         .arg(a.parityDrives)
                         .arg(count(a.spares, "spare", "spares"));
    if (a.installedDrives) {
        drives += QStringLiteral("; %1 installed").arg(*a.installedDrives);
    }
    table.rows << QStringList{QStringLiteral("Drives"), drives};
    // Counts the data drives, while the raw figure below counts all drives. With 8 drives of 4000
    // GB, 6 of them for data, the rows say 24 and 32 TB.
    table.rows << QStringList{QStringLiteral("Usable capacity"),
                              figure(capacityTb(a.dataDrives, a.storageGb), FigureKind::Terabytes) +
                                  QStringLiteral(" TB")};
    table.rows << QStringList{QStringLiteral("Raw capacity"),
                              figure(capacityTb(a.drives, a.storageGb), FigureKind::Terabytes) +
                                  QStringLiteral(" TB")};
    if (a.driveCost) {
        table.rows << QStringList{QStringLiteral("Drive cost"), money(*a.driveCost, a)};
    }
    // Tested apart from the drive cost, which can be known while there is no recording time to
    // spread it over.
    if (a.costPerDay) {
        table.rows << QStringList{QStringLiteral("Drive cost per day"), money(*a.costPerDay, a)};
    }
    return table;
}

pdf::ReportTable comparisonTable(const SitePlan& plan, const PlanAnswer& a,
                                 const std::vector<SiteSizeRow>& rows) {
    pdf::ReportTable table{QStringLiteral("Drive sizes compared"),
                           {QStringLiteral("Drive size"), QStringLiteral("Data"),
                            QStringLiteral("Parity"), QStringLiteral("Spares"),
                            QStringLiteral("Total drives"), QStringLiteral("Raw TB"),
                            QStringLiteral("Usable TB")},
                           {}};
    table.keepTogether = true;
    for (const SiteSizeRow& row : rows) {
        QString label = text(row.size.label);
        if (row.size.capacityGb == plan.storageGb) {
            // Taken before the row is appended, when the number of rows so far equals the index
            // this row will have. If no size matches, markedRow keeps its initial value, and
            // planReport words the lead text by it.
            table.markedRow = static_cast<int>(table.rows.size());
            label += QStringLiteral(" (chosen)");
        }
        table.rows << QStringList{
            label,
            QString::number(row.dataDrives),
            QString::number(row.parityDrives),
            QString::number(a.spares),
            QString::number(row.drives),
            figure(row.rawTb, FigureKind::Terabytes),
            figure(capacityTb(row.dataDrives, row.size.capacityGb), FigureKind::Terabytes)};
    }
    return table;
}

// The drives and how they are arranged, as the core's result table gives them; the figures of
// the recordings are in the key figures already.
pdf::ReportTable raidLayout(const PlanAnswer& a) {
    // Selects the fields by key. The order of the rows comes from siteResultFields, so moving a
    // key within this list changes nothing.
    static constexpr std::string_view kLayout[] = {
        "storageGb", "raid",   "arraySize", "volumeDrives",    "dataDrives", "parityDrives",
        "arrays",    "spares", "drives",    "installedDrives", "idleDrives"};
    pdf::ReportTable table{QStringLiteral("RAID layout"), {}, {}};
    table.keepTogether = true;
    table.columnWidths = {32.0, 68.0};
    for (const SiteResultField& field : siteResultFields()) {
        if (std::find(std::begin(kLayout), std::end(kLayout), field.key) == std::end(kLayout)) {
            continue;
        }
        // The drives the recordings need, where the arrays need more.
        if (field.key == "volumeDrives" && !a.raisedForArrays()) {
            continue;
        }
        const ResultValue value = field.read(a);
        // Two separate reasons to leave a row out: the answer has no value, or the field's own
        // rule says not to show it for this answer.
        if (value.type == ResultValue::Type::Absent || !field.shown(a)) {
            continue;
        }
        table.rows << QStringList{text(field.caption), resultText(value, field.kind, a)};
    }
    return table;
}

QList<QStringList> projectDetails(const PlanReportInput& in) {
    QList<QStringList> rows;
    if (const auto& project = in.plan.project) {
        for (const ProjectFieldRule& rule : projectFieldRules()) {
            // planReport uses these two elsewhere, the name as the title and the notes as a
            // section, so listing them here would print them twice.
            if (rule.field == ProjectField::Name || rule.field == ProjectField::Notes) {
                continue;
            }
            const auto& value = (*project).*rule.member;
            // A value of blanks alone counts as not given. Trimming serves just this test; the
            // text is printed as it was entered.
            if (value && !QString::fromStdString(*value).trimmed().isEmpty()) {
                rows << QStringList{text(rule.caption), text(*value)};
            }
        }
    }
    // Added without a condition, so the list has at least one row even for a plan without project
    // details.
    rows << QStringList{QStringLiteral("Plan file"), in.fileName};
    return rows;
}

QStringList closingNotes(const PlanReportInput& in) {
    const PlanAnswer& a = in.answer;
    QStringList notes;
    notes << QStringLiteral("Usable capacity is the data drives times the drive size, what the "
                            "recordings can fill; raw capacity counts every drive. 1 TB is "
                            "1000 GB.");
    // The same condition lets raidLayout show its row for the drives the recordings need, so the
    // note and that row appear together.
    if (a.raisedForArrays()) {
        notes << QStringLiteral("The recordings need %1 data drives; %2 are planned so that the "
                                "RAID arrays can be built.")
                     .arg(a.volumeDrives)
                     .arg(a.dataDrives);
    }
    if (a.capped) {
        // One arg call fills both places, since it replaces each occurrence of the lowest marker.
        notes << QStringLiteral("The drives hold more than %1 days; the figures stop at %1 days.")
                     .arg(kDaysLimit);
    }
    // The sentence quotes the price as well as the cost, so both must be present before they are
    // dereferenced.
    if (a.driveCost && in.plan.pricePerDrive) {
        // Both texts go into one arg call, which fills the markers in a single pass; a percent
        // sign and digit in the currency are then not taken for a marker.
        QString cost =
            QStringLiteral("The drive cost is %1 at %2 a drive")
                .arg(count(a.drives, "drive", "drives"), money(*in.plan.pricePerDrive, a));
        cost += a.costPerDay ? QStringLiteral("; per day it is spread over the %1 %2.")
                                   .arg(periodText(a.days, a.hours),
                                        a.installedDrives ? QStringLiteral("held")
                                                          : QStringLiteral("recorded"))
                             : QStringLiteral("; the drives hold no time to spread it over.");
        // The cost covers the drives in use, so installed drives left idle are mentioned to
        // explain why it may be lower than the price of all those installed.
        if (const std::int64_t idle = a.idleDrives(); idle > 0) {
            cost += QStringLiteral(" The %1 left idle %2 not counted.")
                        .arg(count(idle, "installed drive", "installed drives"),
                             idle == 1 ? QStringLiteral("is") : QStringLiteral("are"));
        }
        notes << cost;
    }
    if (in.fit) {
        // The wording follows the target: with installed drives the limit is the time they hold
        // now, otherwise the number of drives needed now. The fit's group name must be set along
        // with the fit, as both wordings quote it.
        notes << (a.installedDrives
                      ? QStringLiteral("What fits: up to %1 in \"%2\" at its rate, or up "
                                       "to %3 kb/s a camera for its cameras, the other groups "
                                       "unchanged, and the %4 drives installed still hold at "
                                       "least the %5 hours they hold now.")
                            .arg(count(in.fit->maxCameras, "camera", "cameras"))
                            .arg(in.fitGroupName, figure(in.fit->maxCustomKbps, FigureKind::Kbps))
                            .arg(in.fit->drives)
                            .arg(exact(in.fit->heldHours))
                      : QStringLiteral("What fits: up to %1 in \"%2\" at its rate, or up "
                                       "to %3 kb/s a camera for its cameras, the other groups "
                                       "unchanged, within the %4 drives the site needs now.")
                            .arg(count(in.fit->maxCameras, "camera", "cameras"))
                            .arg(in.fitGroupName, figure(in.fit->maxCustomKbps, FigureKind::Kbps))
                            .arg(in.fit->drives));
    }
    return notes;
}

} // namespace

QString planSummary(const SitePlan& plan, const PlanAnswer& a) {
    QStringList within;
    // Without RAID the runs say nothing of use and are skipped. One array of 7 and one spare give
    // " (1 array of 7, 1 spare)"; with neither runs nor spares the brackets are left out
    // altogether.
    if (a.raid != RaidLevel::None && !a.arrays.empty()) {
        within << arrayRuns(a.arrays);
    }
    if (a.spares > 0) {
        within << count(a.spares, "spare", "spares");
    }
    QString out = QStringLiteral("%1 %2 %3")
                      .arg(a.drives)
                      .arg(QChar(0x00d7))
                      .arg(text(driveSizeLabel(a.storageGb)) +
                           (a.drives == 1 ? QStringLiteral(" drive") : QStringLiteral(" drives")));
    if (a.raid != RaidLevel::None) {
        out += QStringLiteral(" in ") + text(raidLevelCaption(a.raid));
    }
    if (!within.isEmpty()) {
        out += QStringLiteral(" (%1)").arg(within.join(QStringLiteral(", ")));
    }
    const std::int64_t cameras = cameraCount(plan);
    // The verb has to agree with the number of drives named at the start of the sentence, hence
    // "holds" for a single drive.
    out += QStringLiteral(" %1 %2 of %3; %4 TB usable.")
               .arg(a.drives == 1 ? QStringLiteral("holds") : QStringLiteral("hold"),
                    spokenPeriod(a), count(cameras, "camera", "cameras"),
                    figure(capacityTb(a.dataDrives, a.storageGb), FigureKind::Terabytes));
    // Dereferences the installed count, which relies on idleDrives being positive just for answers
    // that have one.
    if (const std::int64_t idle = a.idleDrives(); idle > 0) {
        out += QStringLiteral(" %1 of the %2 drives installed %3 left idle.")
                   .arg(idle)
                   .arg(*a.installedDrives)
                   .arg(idle == 1 ? QStringLiteral("is") : QStringLiteral("are"));
    }
    return out;
}

pdf::ReportContent planReport(const PlanReportInput& in) {
    const SitePlan& plan = in.plan;
    const PlanAnswer& a = in.answer;
    pdf::ReportContent report;
    // The conditional makes a temporary copy, and binding it to a const reference keeps it alive
    // to the end of the function. Without a project it is an empty optional.
    const std::optional<std::string>& name =
        plan.project ? plan.project->name : std::optional<std::string>();
    // A missing or blank name makes the file name the title, so the report is not headed by an
    // empty line.
    const bool named = name && !QString::fromStdString(*name).trimmed().isEmpty();
    report.title = named ? text(*name) : in.fileName;
    // The date is the caller's and no clock is read here, so the same input gives the same
    // content.
    report.subtitle =
        QStringLiteral("Recorder storage plan, made with %1 %2 on %3")
            .arg(QString::fromLatin1(version::kApplicationName.c_str()),
                 QString::fromLatin1(version::kVersionText.c_str()), in.made.toString(Qt::ISODate));

    auto& parts = report.parts;
    parts << pdf::ReportPart::detailRows(projectDetails(in));
    parts << pdf::ReportPart::lead(planSummary(plan, a));
    parts << pdf::ReportPart::tablePart(keyFigures(plan, a));
    // The heading is added along with its text, so notes of blanks alone leave no empty section.
    if (plan.project && plan.project->notes &&
        !QString::fromStdString(*plan.project->notes).trimmed().isEmpty()) {
        parts << pdf::ReportPart::heading(QStringLiteral("Notes"));
        parts << pdf::ReportPart::paragraph(text(*plan.project->notes));
    }

    std::size_t others = 0;
    std::vector<ReportBar> bars = reportBars(a, &others);
    parts << pdf::ReportPart::heading(QStringLiteral("GB per day by group"), true);
    // Worked out before the list is moved into the drawing function, after which its size could no
    // longer be relied on. Twelve bars give 12 * 15 + 6 = 186 points.
    const double height = static_cast<double>(bars.size()) * kBarRow + kBarRoom;
    parts << pdf::ReportPart::chartPart(
        [bars = std::move(bars)](QPainter& painter, const QRectF& area) {
            drawBars(painter, area, bars);
        },
        height);
    if (others > 0) {
        parts << pdf::ReportPart::paragraph(
            QStringLiteral("The picture shows the %1 groups that record the most, and one bar, "
                           "\"all others\", for the other %2 of the %3 groups together.")
                .arg(kMostReportBars - 1)
                .arg(others)
                .arg(a.groups.size()));
    }

    parts << pdf::ReportPart::tablePart(groupTable(plan, a));
    parts << pdf::ReportPart::tablePart(raidLayout(a));

    // Built ahead of its lead text because the last sentence depends on whether a row was marked.
    // The lead is set before the table goes into its part.
    pdf::ReportTable comparison = comparisonTable(plan, a, in.comparison);
    QString compared =
        a.installedDrives
            ? QStringLiteral("The drives of each size that hold the %1 the installed drives hold, "
                             "with the same RAID level, arrays and spares.")
                  .arg(periodText(a.days, a.hours))
            : QStringLiteral("The drives of each size that hold the %1, with the same RAID level, "
                             "arrays and spares.")
                  .arg(periodText(a.days, a.hours));
    // Zero is a valid row, so the test is for not negative: the first size in the table can be the
    // chosen one.
    compared += comparison.markedRow >= 0
                    ? QStringLiteral(" The chosen size is marked.")
                    : QStringLiteral(" The chosen %1 drives are not one of these sizes.")
                          .arg(text(driveSizeLabel(plan.storageGb)));
    comparison.lead = compared;
    parts << pdf::ReportPart::tablePart(comparison);
    for (const QString& note : closingNotes(in)) {
        parts << pdf::ReportPart::paragraph(note);
    }
    return report;
}

} // namespace ombrix
