/*
 * Decides which figures of a plan's answer the window shows, under which caption and where, and
 * turns their values into text. Two constant tables are joined by key with the core's own lists of
 * result fields; the joined lists are built on first use and kept from then on. The core's lists
 * set the order and supply the readers, and the tables add captions, tooltips, units and places,
 * so a result without a table row still appears. Figures for the group and size tables are
 * returned as plain numbers that match their columns by position alone. Values have a form to
 * show, which depends on their kind, and an exact one, for which figureTooltip makes the sentence.
 */
#include "form/planner/result_fields.h"

#include "core/drive_size.h"
#include "core/plan_text.h"
#include "form/planner/utf8_text.h"

#include <QStringList>

#include <array>

namespace ombrix {
namespace {

using P = ResultPlace;
using K = FigureKind;

// Keyed by the core's site keys; the last two are figures of the window's own.
constexpr std::array<ShownField, 28> kSiteFields{{
    {"storageGb", "storageGb", nullptr, K::Drives, "The size of one drive in GB", P::Hidden},
    {"raid", "raidLevel", "RAID level", K::Drives, "How the drives are arranged", P::Hidden},
    {"arraySize", "arraySizeUsed", nullptr, K::Drives,
     "Drives of one RAID 5 or RAID 6 array, data and parity", P::Hidden},
    {"spares", "spareDrives", nullptr, K::Drives, "The spares asked for", P::Right},
    {"days", "period", nullptr, K::Drives,
     "The recording time asked for, or with drives installed the days and whole hours they hold",
     P::Period},
    {"hours", "period", nullptr, K::Drives, "", P::Period},
    {"recordingTime", "period", nullptr, K::Drives, "", P::Period},
    {"capped", "notes", nullptr, K::Drives, "", P::Note},
    {"groups", "groupResults", nullptr, K::Drives, "", P::Hidden},
    {"totalMbps", "totalMbps", "Total bandwidth (Mb/s)", K::Mbps,
     "The peak bandwidth of all cameras while they record, before activity", P::Left},
    {"gbPerDay", "gbPerDay", nullptr, K::Gigabytes,
     "What all groups write in a day, after their hours a day and activity", P::Left},
    {"volumeGb", "volumeGb", "Volume (GB)", K::Gigabytes,
     "What the site writes in the recording time", P::Left},
    {"volumeDrives", "volumeDrives", nullptr, K::Drives,
     "The volume over the drive size, rounded up to whole drives", P::Right},
    {"dataDrives", "dataDrives", nullptr, K::Drives,
     "The drives that hold the recordings: the volume's drives, raised where the RAID level "
     "needs more to build its arrays",
     P::Right},
    {"parityDrives", "parityDrives", nullptr, K::Drives, "The drives the RAID level adds",
     P::Right},
    {"arrays", "arrays", "Layout", K::Drives,
     "The RAID arrays the drives make, each with its data and parity drives", P::Right},
    {"drives", "drives", "Total drives", K::Drives,
     "Data, parity and spare drives: the drives the site uses", P::Right},
    {"installedDrives", "installedDrives", "Drives installed", K::Drives,
     "The drives installed, whose recording time the plan finds", P::Right},
    {"idleDrives", "idleDrives", nullptr, K::Drives,
     "Installed drives beyond those the arrays and the spares use", P::Right},
    {"driveCost", "driveCost", nullptr, K::Money,
     "The drives the site uses times the price of one drive, given in the Project dialog",
     P::Right},
    {"costPerDay", "costPerDay", nullptr, K::Money,
     "The drive cost over the days recorded, or held by the drives installed", P::Right},
    {"currency", "currency", nullptr, K::Drives, "", P::Hidden},
    {"fixedGb", "fixedGb", "Volume of own retention (GB)", K::Gigabytes,
     "What the groups that keep their own retention write in it", P::Left},
    {"retentionMet", "retentionMet", "Retention met", K::Drives,
     "Whether the usable capacity holds the groups that keep their own retention", P::Left},
    {"shortByGb", "shortByGb", "Short by (GB)", K::Gigabytes,
     "How much more usable capacity the groups of their own retention need", P::Left},
    {"drivesToMeetRetention", "drivesToMeetRetention", "Drives to meet retention", K::Drives,
     "The fewest drives installed, of this size, RAID level and spares, that hold the groups "
     "of their own retention",
     P::Left},
    {"rawTb", "rawTb", "Raw capacity (TB)", K::Terabytes,
     "All drives times the drive size; 1 TB is 1000 GB", P::Left},
    {"usableTb", "usableTb", "Usable capacity (TB)", K::Terabytes,
     "The data drives times the drive size: what recordings can fill", P::Left},
}};

// Counts the rows at the end of the site table that have no field in the core, now "rawTb" and
// "usableTb". A row for a core field must go before them, and another figure of the window's own
// goes at the end and raises this number; otherwise the wrong rows are added as own figures.
constexpr std::size_t kOwnFigures = 2;

// Keyed by the core's group keys; the name names the row, and the cameras are in the group
// table beside it.
constexpr std::array<ShownField, 10> kGroupFields{{
    {"name", "", nullptr, K::Drives, "", P::Hidden},
    {"cameras", "", nullptr, K::Drives, "", P::Hidden},
    {"perCameraKbps", "", "kb/s a camera", K::Kbps,
     "The rate of each camera: the customized kb/s, or the recommended Mb/s times 1024", P::Right},
    {"mbps", "", "Mb/s", K::Mbps, "The group's bandwidth while it records", P::Right},
    {"gbPerHour", "", "GB/h", K::Gigabytes, "What the group writes in an hour while recording",
     P::Right},
    {"gbPerDay", "", "GB/day", K::Gigabytes,
     "What the group writes in a day, after its hours a day and activity", P::Right},
    {"volumeGb", "", "Volume GB", K::Gigabytes, "What the group writes in the recording time",
     P::Right},
    // The group table shows a group's own retention, and the schedule editor its periods.
    {"retentionDays", "", nullptr, K::Drives, "", P::Hidden},
    {"retentionHours", "", nullptr, K::Drives, "", P::Hidden},
    {"periods", "", nullptr, K::Drives, "", P::Hidden},
}};

// Returns the first row with the key, or null. The row lies in a table that lives as long as the
// program, so the pointer may be kept.
template <std::size_t N>
const ShownField* findShown(const std::array<ShownField, N>& fields, std::string_view key) {
    for (const ShownField& field : fields) {
        if (field.key == key) {
            return &field;
        }
    }
    return nullptr;
}

// The figures follow the order of the core's list, not of the table, with the window's own after
// them. A table row whose key the core does not list is passed over, unless it is one of the own
// figures.
std::vector<SiteFigure> buildSiteFigures() {
    std::vector<SiteFigure> out;
    for (const SiteResultField& field : siteResultFields()) {
        // A field the window knows nothing of yet still shows, by the core's caption.
        const ShownField* shown = findShown(kSiteFields, field.key);
        // Without a caption here, the core's is taken below; the place on the right makes sure
        // that the figure is not hidden.
        const ShownField fallback{field.key, "", nullptr, K::Drives, "", P::Right};
        const ShownField& use = shown != nullptr ? *shown : fallback;
        // The address of the core's field is kept in a list that lives until the program ends, so
        // the core's fields must live as long. The table's captions are read as Latin-1 and the
        // core's as UTF-8.
        out.push_back(
            {&field, use,
             use.caption != nullptr ? QString::fromLatin1(use.caption) : fromUtf8(field.caption)});
    }
    // With 28 rows and 2 own figures this runs over rows 26 and 27. Their core pointer is null,
    // which is how siteValue knows them, and they need a caption in the table, as there is no core
    // caption to fall back on.
    for (std::size_t i = kSiteFields.size() - kOwnFigures; i < kSiteFields.size(); ++i) {
        out.push_back({nullptr, kSiteFields[i], QString::fromLatin1(kSiteFields[i].caption)});
    }
    return out;
}

std::vector<FigureColumn> buildGroupColumns() {
    std::vector<FigureColumn> out;
    for (const GroupResultField& field : groupResultFields()) {
        const ShownField* shown = findShown(kGroupFields, field.key);
        // Only a row that says so hides a field. A field without a row gets a column, taken to be
        // in gigabytes, with the core's caption as both header and tooltip. Of the ten rows in the
        // table, five are hidden.
        if (shown != nullptr && shown->place == P::Hidden) {
            continue;
        }
        out.push_back(
            {field.key,
             shown != nullptr && shown->caption != nullptr ? QString::fromLatin1(shown->caption)
                                                           : fromUtf8(field.caption),
             shown != nullptr ? shown->kind : K::Gigabytes,
             shown != nullptr ? QString::fromLatin1(shown->about) : fromUtf8(field.caption)});
    }
    return out;
}

// Any type but a whole number is read from the real member, so this is meant for numeric results
// only. A group field that holds something else has to be hidden in the table, or its column would
// show a number that means nothing.
double asDouble(const ResultValue& value) {
    return value.type == ResultValue::Type::Whole ? static_cast<double>(value.whole) : value.real;
}

} // namespace

// The list is built on the first call and never changed, so the span stays valid for as long as
// the program runs.
std::span<const SiteFigure> siteFigures() {
    static const std::vector<SiteFigure> figures = buildSiteFigures();
    return figures;
}

// Hidden rows are found too, so a result here does not mean that the field is shown; its place
// tells that.
const ShownField* shownSiteField(std::string_view key) {
    return findShown(kSiteFields, key);
}

// Kept apart from the site's lookup because keys such as "volumeGb" are in both tables with other
// captions and tooltips.
const ShownField* shownGroupField(std::string_view key) {
    return findShown(kGroupFields, key);
}

double capacityTb(std::int64_t drives, std::int32_t storageGb) {
    return capacityTerabytes(drives, storageGb);
}

// A core figure is read by the core's own reader; only the window's own figures are worked out
// here.
ResultValue siteValue(const SiteFigure& figure, const PlanAnswer& answer) {
    if (figure.core != nullptr) {
        return figure.core->read(answer);
    }
    // Any own figure but "rawTb" is taken as the usable capacity, so a third one would need its
    // own branch. With 10 drives, 8 of them for data, of 4000 GB each, "rawTb" gives 40 and
    // "usableTb" 32.
    const std::int64_t drives = figure.shown.key == "rawTb" ? answer.drives : answer.dataDrives;
    return ResultValue::ofReal(capacityTb(drives, answer.storageGb));
}

// The value's type picks the form first. The result kind then sets drive sizes apart from counts,
// and hours apart from other real numbers; the figure kind matters only for those other real
// numbers.
QString shownValue(const ResultValue& value, ResultKind resultKind, FigureKind kind) {
    switch (value.type) {
    case ResultValue::Type::Whole:
        if (resultKind == ResultKind::DriveSize) {
            return QString::fromStdString(driveSizeLabel(static_cast<std::int32_t>(value.whole)));
        }
        return QString::fromStdString(countText(value.whole));
    case ResultValue::Type::Real:
        return resultKind == ResultKind::Hours
                   ? QString::fromStdString(plan_text::shortest(value.real))
                   : shownFigure(value.real, kind);
    case ResultValue::Type::Text:
        return fromUtf8(value.text);
    case ResultValue::Type::Flag:
        return value.flag ? QStringLiteral("yes") : QStringLiteral("no");
    case ResultValue::Type::Level:
        return raidCaption(value.level);
    case ResultValue::Type::Arrays:
        // A value of this type must have its arrays set, as they are read through the pointer
        // without a test.
        return QString::fromStdString(arraysText(*value.arrays));
    case ResultValue::Type::Time:
        // A time is the one type that uses both number members at once.
        return QString::fromStdString(timeText(value.whole, value.real));
    case ResultValue::Type::Absent:
    case ResultValue::Type::Groups:
    case ResultValue::Type::Periods:
        // An absent value gives an empty text, and so do the lists of groups and periods, which
        // are no single figure.
        break;
    }
    return {};
}

// The value's own type is enough for the exact text, so the result kind is taken but not read.
QString exactValue(const ResultValue& value, ResultKind /*resultKind*/) {
    return QString::fromStdString(exactText(value));
}

const std::vector<FigureColumn>& groupColumns() {
    static const std::vector<FigureColumn> columns = buildGroupColumns();
    return columns;
}

// Gives one number for each of groupColumns, in the same order. The columns were built from the
// same list of core fields that is searched here, so every key is found; if one were missed, the
// numbers after it would move under the wrong header.
std::vector<double> groupFigures(const GroupAnswer& group) {
    std::vector<double> out;
    out.reserve(groupColumns().size());
    for (const FigureColumn& column : groupColumns()) {
        for (const GroupResultField& field : groupResultFields()) {
            if (field.key == column.key) {
                out.push_back(asDouble(field.read(group)));
                break;
            }
        }
    }
    return out;
}

// The order of these columns is the order in which sizeFigures returns its numbers, and nothing
// but the position ties the two together. A column added, moved or removed here needs the same
// change there.
const std::vector<FigureColumn>& sizeColumns() {
    static const std::vector<FigureColumn> columns = {
        {"dataDrives", QStringLiteral("Data"), K::Drives,
         QStringLiteral("Data drives of this size")},
        {"parityDrives", QStringLiteral("Parity"), K::Drives,
         QStringLiteral("Parity drives of this size")},
        {"spares", QStringLiteral("Spares"), K::Drives, QStringLiteral("The spares asked for")},
        {"drives", QStringLiteral("Total drives"), K::Drives,
         QStringLiteral("Data, parity and spare drives of this size")},
        {"rawTb", QStringLiteral("Raw TB"), K::Terabytes,
         QStringLiteral("All drives times the size; 1 TB is 1000 GB")},
        {"usableTb", QStringLiteral("Usable TB"), K::Terabytes,
         QStringLiteral("The data drives times the size")},
    };
    return columns;
}

// The spares are handed in by the caller, while the other numbers come from the row. For 6 data
// drives, 2 parity drives and 1 spare, 9 in all, of 4000 GB, the result starts 6, 2, 1, 9 and ends
// with 24 usable TB.
std::vector<double> sizeFigures(const SiteSizeRow& row, std::int32_t spares) {
    return {static_cast<double>(row.dataDrives),
            static_cast<double>(row.parityDrives),
            static_cast<double>(spares),
            static_cast<double>(row.drives),
            row.rawTb,
            capacityTb(row.dataDrives, row.size.capacityGb)};
}

QString numberText(double value) {
    return QString::fromStdString(plan_text::shortest(value));
}

QString shownFigure(double value, FigureKind kind) {
    return QString::fromStdString(figureText(value, kind));
}

// Drives are counts that were turned into doubles to share a list with the other figures, so the
// cast back to an integer loses nothing.
QString exactFigure(double value, FigureKind kind) {
    if (kind == FigureKind::Drives) {
        return QString::number(static_cast<qint64>(value));
    }
    return QString::fromStdString(plan_text::shortest(value));
}

// The full stop after the first part is added here, so the tooltip texts in the tables end without
// one: "The drives the RAID level adds" and "2" give "The drives the RAID level adds. Exactly 2."
QString figureTooltip(const QString& about, const QString& exact) {
    return QStringLiteral("%1. Exactly %2.").arg(about, exact);
}

QString raidCaption(RaidLevel raid) {
    return fromUtf8(raidLevelCaption(raid));
}

QString periodText(std::int32_t days, double hours) {
    // A negative zero equals 0.0, so the comparison swaps it for a plain zero and no minus sign
    // can appear before the hours. 30 days and 12.5 hours read "30 days 12.5 hours".
    return QStringLiteral("%1 days %2 hours")
        .arg(days)
        .arg(QString::fromStdString(plan_text::shortest(hours == 0.0 ? 0.0 : hours)));
}

} // namespace ombrix
