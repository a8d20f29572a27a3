#pragma once

#include "core/figure_text.h"
#include "core/site_fit.h"
#include "core/site_plan.h"

#include <QString>

#include <span>

namespace ombrix {

/// One figure of the results as the window shows it: its key as the companion's JSON names it
/// (or as the CSV export does, where the JSON has none), its caption, how finely it is shown and
/// what it is, for its tooltip.
struct ResultField {
    const char* key;
    const char* caption;
    FigureKind kind;
    const char* about;
};

/// The site's figures, in the order the window lists them; the recording time follows them.
std::span<const ResultField> siteFields();
/// The figure of the site field at `field` of siteFields().
double siteFigure(const PlanAnswer& answer, std::size_t field);

/// The columns of the results by group after the group's name.
std::span<const ResultField> groupFields();
double groupFigure(const GroupAnswer& group, std::size_t field);

/// The columns of the drives by size after the drive size.
std::span<const ResultField> sizeFields();
double sizeFigure(const SiteSizeRow& row, std::int32_t spares, std::size_t field);

/// Raw and usable capacity in TB: (drives * size in GB) / 1000.
double capacityTb(std::int64_t drives, std::int32_t storageGb);

/// The figure rounded for people.
QString shownFigure(double value, FigureKind kind);
/// The figure exactly: whole counts as integers, other figures as the shortest text that reads
/// back the same.
QString exactFigure(double value, FigureKind kind);
/// "<about>. Exactly <exact>."
QString figureTooltip(const ResultField& field, double value);

/// The RAID level as the window and the report name it: "None", "RAID 1", ... "RAID 10".
QString raidCaption(RaidLevel raid);

/// "N days H hours", the hours exactly.
QString periodText(std::int32_t days, double hours);

} // namespace ombrix
