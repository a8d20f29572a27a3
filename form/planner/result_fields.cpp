#include "form/planner/result_fields.h"

#include "core/plan_text.h"

#include <array>

namespace ombrix {
namespace {

constexpr std::array<ResultField, 9> kSiteFields{{
    {"totalMbps", "Total bandwidth (Mb/s)", FigureKind::Mbps,
     "The peak bandwidth of all cameras while they record, before activity"},
    {"gbPerDay", "GB per day", FigureKind::Gigabytes,
     "What all groups write in a day, after their hours a day and activity"},
    {"volumeGb", "Volume (GB)", FigureKind::Gigabytes,
     "What the site writes in the recording time"},
    {"dataDrives", "Data drives", FigureKind::Drives, "The drives that hold the recordings"},
    {"parityDrives", "Parity drives", FigureKind::Drives, "The drives the RAID level adds"},
    {"spareDrives", "Spare drives", FigureKind::Drives, "The spares asked for"},
    {"drives", "Total drives", FigureKind::Drives, "Data, parity and spare drives"},
    {"rawTb", "Raw capacity (TB)", FigureKind::Terabytes,
     "All drives times the drive size; 1 TB is 1000 GB"},
    {"usableTb", "Usable capacity (TB)", FigureKind::Terabytes,
     "The data drives times the drive size: what recordings can fill"},
}};

constexpr std::array<ResultField, 4> kGroupFields{{
    {"mbps", "Mb/s", FigureKind::Mbps, "The group's bandwidth while it records"},
    {"gbPerHour", "GB/h", FigureKind::Gigabytes,
     "What the group writes in an hour while recording"},
    {"gbPerDay", "GB/day", FigureKind::Gigabytes,
     "What the group writes in a day, after its hours a day and activity"},
    {"volumeGb", "Volume GB", FigureKind::Gigabytes, "What the group writes in the recording time"},
}};

constexpr std::array<ResultField, 6> kSizeFields{{
    {"dataDrives", "Data", FigureKind::Drives, "Data drives of this size"},
    {"parityDrives", "Parity", FigureKind::Drives, "Parity drives of this size"},
    {"spareDrives", "Spares", FigureKind::Drives, "The spares asked for"},
    {"drives", "Total drives", FigureKind::Drives, "Data, parity and spare drives of this size"},
    {"rawTb", "Raw TB", FigureKind::Terabytes, "All drives times the size; 1 TB is 1000 GB"},
    {"usableTb", "Usable TB", FigureKind::Terabytes, "The data drives times the size"},
}};

} // namespace

std::span<const ResultField> siteFields() {
    return kSiteFields;
}

double capacityTb(std::int64_t drives, std::int32_t storageGb) {
    return (static_cast<double>(drives) * static_cast<double>(storageGb)) / 1000.0;
}

double siteFigure(const PlanAnswer& a, std::size_t field) {
    switch (field) {
    case 0:
        return a.totalMbps;
    case 1:
        return a.gbPerDay;
    case 2:
        return a.volumeGb;
    case 3:
        return static_cast<double>(a.dataDrives);
    case 4:
        return static_cast<double>(a.parityDrives);
    case 5:
        return static_cast<double>(a.spares);
    case 6:
        return static_cast<double>(a.drives);
    case 7:
        return capacityTb(a.drives, a.storageGb);
    case 8:
        return capacityTb(a.dataDrives, a.storageGb);
    default:
        return 0.0;
    }
}

std::span<const ResultField> groupFields() {
    return kGroupFields;
}

double groupFigure(const GroupAnswer& g, std::size_t field) {
    switch (field) {
    case 0:
        return g.mbps;
    case 1:
        return g.gbPerHour;
    case 2:
        return g.gbPerDay;
    case 3:
        return g.volumeGb;
    default:
        return 0.0;
    }
}

std::span<const ResultField> sizeFields() {
    return kSizeFields;
}

double sizeFigure(const SiteSizeRow& row, std::int32_t spares, std::size_t field) {
    switch (field) {
    case 0:
        return static_cast<double>(row.dataDrives);
    case 1:
        return static_cast<double>(row.parityDrives);
    case 2:
        return static_cast<double>(spares);
    case 3:
        return static_cast<double>(row.drives);
    case 4:
        return row.rawTb;
    case 5:
        return capacityTb(row.dataDrives, row.size.capacityGb);
    default:
        return 0.0;
    }
}

QString shownFigure(double value, FigureKind kind) {
    return QString::fromStdString(figureText(value, kind));
}

QString exactFigure(double value, FigureKind kind) {
    if (kind == FigureKind::Drives) {
        return QString::number(static_cast<qint64>(value));
    }
    return QString::fromStdString(plan_text::shortest(value));
}

QString figureTooltip(const ResultField& field, double value) {
    return QStringLiteral("%1. Exactly %2.")
        .arg(QString::fromLatin1(field.about), exactFigure(value, field.kind));
}

QString raidCaption(RaidLevel raid) {
    static const char* const kCaptions[] = {"None", "RAID 1", "RAID 5", "RAID 6", "RAID 10"};
    const auto at = static_cast<std::size_t>(raid);
    return at < std::size(kCaptions) ? QString::fromLatin1(kCaptions[at]) : QString();
}

QString periodText(std::int32_t days, double hours) {
    return QStringLiteral("%1 days %2 hours")
        .arg(days)
        .arg(QString::fromStdString(plan_text::shortest(hours)));
}

} // namespace ombrix
