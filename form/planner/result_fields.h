#pragma once

// What the window adds to the core's tables of result fields (core/plan_results.h): where each
// field shows, how finely it is rounded, and what its tooltip says, keyed by the core's keys. The
// window's figures, the copy on the clipboard and the CSV export all loop over the core's tables
// through these.

#include "core/figure_text.h"
#include "core/plan_results.h"
#include "core/site_fit.h"
#include "core/site_plan.h"

#include <QString>

#include <span>
#include <string_view>
#include <vector>

namespace ombrix {

/// Where the window shows a field of the site's answer.
enum class ResultPlace {
    Hidden, ///< not among the figures: a setting the site box shows, or the groups
    Left,   ///< the column of volume and capacity
    Right,  ///< the column of drives
    Period, ///< part of the recording time
    Note,   ///< said in the notes under the figures
};

/// What the window adds to one result field.
struct ShownField {
    std::string_view key; ///< the core's key, or the window's own for a figure it derives
    const char* objectName;
    const char* caption; ///< the window's caption; nullptr for the core's
    FigureKind kind;     ///< how finely a number is shown
    const char* about;   ///< what the figure is, for its tooltip
    ResultPlace place;
};

/// One figure of the site as the window has it: a field of the core's table, or one that the
/// window derives from it (the capacities in TB).
struct SiteFigure {
    const SiteResultField* core; ///< nullptr for a figure of the window's own
    ShownField shown;
    QString caption; ///< the window's caption, else the core's
};

/// The core's site fields in its order, each with what the window adds, then the figures the
/// window derives.
std::span<const SiteFigure> siteFigures();

/// What the window adds to a core field of that key; nullptr when it adds nothing.
const ShownField* shownSiteField(std::string_view key);
const ShownField* shownGroupField(std::string_view key);

/// The value of a site figure in an answer; absent where the answer lacks it.
ResultValue siteValue(const SiteFigure& figure, const PlanAnswer& answer);

/// Raw and usable capacity in TB: (drives * size in GB) / 1000.
double capacityTb(std::int64_t drives, std::int32_t storageGb);

/// A value for people: numbers rounded by `kind` and counts grouped as figureText groups them, a
/// level by its caption, the arrays as arraysText says them, a drive size by its label.
QString shownValue(const ResultValue& value, ResultKind resultKind, FigureKind kind);
/// A value exactly, as files and the clipboard keep it: whole numbers as integers, reals as the
/// shortest text that reads back the same, a level by its name, a flag as true or false, the
/// arrays as the drives of each, a blank between ("8 7"), a drive size in GB.
QString exactValue(const ResultValue& value, ResultKind resultKind);

/// A column of a table of figures: its key, caption, rounding and what it is.
struct FigureColumn {
    std::string_view key;
    QString caption;
    FigureKind kind;
    QString about;
};

/// The columns of the results by group after the group's name: the core's group fields that
/// the window shows, in the core's order.
const std::vector<FigureColumn>& groupColumns();
/// The figures of a group in the order of groupColumns.
std::vector<double> groupFigures(const GroupAnswer& group);

/// The columns of the drives by size after the drive size.
const std::vector<FigureColumn>& sizeColumns();
std::vector<double> sizeFigures(const SiteSizeRow& row, std::int32_t spares);

/// The text of a number as files and the companion write it: the shortest that reads back the
/// same.
QString numberText(double value);

/// The figure rounded for people.
QString shownFigure(double value, FigureKind kind);
/// The figure exactly: whole counts as integers, other figures as the shortest text that reads
/// back the same.
QString exactFigure(double value, FigureKind kind);
/// "<about>. Exactly <exact>."
QString figureTooltip(const QString& about, const QString& exact);

/// The RAID level as the window and the report name it: "No RAID", "RAID 1", ... "RAID 10".
QString raidCaption(RaidLevel raid);

/// "N days H hours", the hours exactly.
QString periodText(std::int32_t days, double hours);

} // namespace ombrix
