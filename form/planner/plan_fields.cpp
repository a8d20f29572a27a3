/*
 * Translates between the core's plan types and the values the window edits: table cells that
 * arrive as QVariants, and site settings kept as typed text. GroupRow::fromGroup and siteTexts
 * lead from a plan to the window; readCell, GroupRow::group and readSite lead back. Whether a
 * value converts at all is settled here, while ranges belong to the core's checks, which readCell
 * runs on the whole group after storing the value and readSite leaves to its caller. A failed read
 * comes back as a Refusal carrying the field's key and a message.
 */
#include "form/planner/plan_fields.h"

#include "core/catalogues.h"
#include "core/drive_size.h"
#include "core/estimate.h"
#include "core/labels.h"
#include "core/number_input.h"
#include "core/plan_fields.h"
#include "core/plan_text.h"

#include <cmath>
#include <limits>

namespace ombrix {
namespace {

using plan_text::wants;

// Indexed by the number of a GroupColumn, so the order must follow that enum. A column added
// without an entry here would leave a null pointer, from which readCell would build its
// std::string.
const char* const kCellFields[kGroupColumnCount] = {
    "name",      "cameras",    "resolution",  "standard",
    "frameRate", "customKbps", "hoursPerDay", "activityPercent",
};

// Counts just these four types as whole numbers; a bool, for instance, falls to the default and
// ends as a refusal.
bool isIntegral(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

bool isNumber(const QVariant& value) {
    return isIntegral(value) || value.typeId() == QMetaType::Double ||
           value.typeId() == QMetaType::Float;
}

bool isText(const QVariant& value) {
    return value.typeId() == QMetaType::QString;
}

// What was given, as a refusal quotes it: a text in quotes, a number as its shortest text.
std::string found(const QVariant& value) {
    if (isText(value)) {
        return plan_text::quoted(value.toString().toStdString());
    }
    // Tested before isNumber, which is also true for integers: passed through a double, the 64-bit
    // value 9007199254740993 would be quoted as 9007199254740992.
    if (isIntegral(value)) {
        return value.toString().toStdString();
    }
    if (isNumber(value)) {
        return plan_text::shortest(value.toDouble());
    }
    // An invalid variant has no type name to append, so "none" takes the place of a null pointer.
    return std::string("a value of type ") + (value.isValid() ? value.typeName() : "none");
}

// A number given as a number or as its text, read whole; none when it does not read.
std::optional<double> readReal(const QVariant& value) {
    if (isNumber(value)) {
        return value.toDouble();
    }
    if (isText(value)) {
        return parseFieldReal(value.toString().toStdString()).value;
    }
    return std::nullopt;
}

std::optional<std::int32_t> readWhole(const QVariant& value) {
    // Read as plan files read whole numbers: any number text whose value is whole ("1e3").
    const std::optional<double> read = isText(value)
                                           ? parseFieldReal(value.toString().toStdString()).value
                                       : isNumber(value) ? std::optional<double>(value.toDouble())
                                                         : std::nullopt;
    if (read) {
        const double number = *read;
        // The bounds are compared before the cast because converting a double outside the int32
        // range is undefined. "1e3" gives 1000; 2.5 and NaN fail the first test; 2147483648 and
        // infinity pass it and fail the last.
        if (number == std::trunc(number) &&
            number >= static_cast<double>(std::numeric_limits<std::int32_t>::min()) &&
            number <= static_cast<double>(std::numeric_limits<std::int32_t>::max())) {
            return static_cast<std::int32_t>(number);
        }
    }
    return std::nullopt;
}

// A position in a list of `size` entries, given as a position or as one of its labels.
template <typename Find>
std::optional<int> readPosition(const QVariant& value, std::size_t size, Find find) {
    // An integer is taken as a position and a text as a label, so the text "3" is looked up among
    // the labels, not used as position 3. A double is neither, so even 2.0 is refused.
    if (isIntegral(value)) {
        const qlonglong position = value.toLongLong();
        if (position >= 0 && position < static_cast<qlonglong>(size)) {
            return static_cast<int>(position);
        }
        return std::nullopt;
    }
    if (isText(value)) {
        return find(value.toString().toStdString());
    }
    return std::nullopt;
}

std::string frameRateWanted(int standard) {
    return "a frame rate of the " + std::string(VideoStandard[standard == 0 ? 0 : 1]) +
           " list: " + frameRateChoices(standard);
}

} // namespace

CameraGroup GroupRow::group(bool withName) const {
    CameraGroup g;
    if (withName) {
        g.name = name;
    }
    g.cameras = cameras;
    g.resolution = resolution;
    g.standard = standard;
    // The plan's rate holds one alternative at a time: a customized rate wins, and the kept frame
    // rate stays behind in the row.
    if (customKbps) {
        g.rate = CustomKbps{*customKbps};
    } else {
        g.rate = FrameRatePosition{frameRate};
    }
    g.hoursPerDay = hoursPerDay;
    g.activityPercent = activityPercent;
    g.schedule = schedule;
    g.events = events;
    g.retention = retention;
    return g;
}

GroupRow GroupRow::fromGroup(const CameraGroup& g) {
    GroupRow row;
    row.name = g.name;
    row.cameras = g.cameras;
    row.resolution = g.resolution;
    row.standard = g.standard;
    // Under a customized rate the row's frame rate stays at its default, position 0.
    if (const auto* custom = std::get_if<CustomKbps>(&g.rate)) {
        row.customKbps = custom->kbps;
    } else {
        row.frameRate = std::get<FrameRatePosition>(g.rate).position;
    }
    row.hoursPerDay = g.hoursPerDay;
    row.activityPercent = g.activityPercent;
    row.schedule = g.schedule;
    row.events = g.events;
    row.retention = g.retention;
    return row;
}

// A value that does not convert is refused under its own column's key with the row untouched. One
// that converts is stored first and judged afterwards by checkGroup, so a value out of range is
// already in the row when its refusal is returned.
std::optional<Refusal> readCell(GroupRow& row, GroupColumn column, const QVariant& value) {
    const std::string field = kCellFields[static_cast<int>(column)];
    const auto refuse = [&](std::string_view what) {
        return std::optional<Refusal>(Refusal{field, wants(what, found(value))});
    };
    switch (column) {
    case GroupColumn::Name:
        if (!isText(value)) {
            return refuse("a text");
        }
        row.name = value.toString().toStdString();
        break;
    case GroupColumn::Cameras: {
        const auto cameras = readWhole(value);
        if (!cameras) {
            return refuse(plan_text::wholeFromTo(1, kGroupCamerasMax));
        }
        row.cameras = *cameras;
        break;
    }
    case GroupColumn::Resolution: {
        const auto position = readPosition(value, ResolutionList.size(), findResolution);
        if (!position) {
            return refuse(rangeText(PlanField::Resolution));
        }
        row.resolution = *position;
        break;
    }
    case GroupColumn::Standard: {
        const auto position = readPosition(value, VideoStandard.size(), findStandard);
        if (!position) {
            return refuse(rangeText(PlanField::Standard));
        }
        // The frame rate is left as it is, so its position now counts in the list of the new
        // standard.
        row.standard = *position;
        break;
    }
    case GroupColumn::FrameRate: {
        // Labels and list length depend on the standard already in the row, so when both cells are
        // filled the standard has to be read first.
        const int standard = row.standard;
        const auto position =
            readPosition(value, FrameRateList(standard).size(), [standard](std::string_view text) {
                return findFrameRate(text, standard);
            });
        if (!position) {
            return refuse(frameRateWanted(standard));
        }
        row.frameRate = *position;
        break;
    }
    case GroupColumn::CustomKbps:
        // As in a plan file, an empty cell is a value not given: the recommended rate.
        if (isText(value) && value.toString().isEmpty()) {
            row.customKbps.reset();
        } else if (const auto kbps = readReal(value)) {
            row.customKbps = *kbps;
        } else {
            return refuse(std::string(plan_text::kGroupKbpsRange) + ", or nothing");
        }
        break;
    case GroupColumn::HoursPerDay:
    case GroupColumn::Activity: {
        // The two columns differ just in member, default and range text. An empty text takes the
        // default from a fresh GroupRow: 24 hours or 100 percent.
        const bool hours = column == GroupColumn::HoursPerDay;
        if (isText(value) && value.toString().isEmpty()) {
            // Not given, as an empty cell of a plan file: the value a group has unless told.
            const GroupRow unset;
            (hours ? row.hoursPerDay : row.activityPercent) =
                hours ? unset.hoursPerDay : unset.activityPercent;
            break;
        }
        const auto number = readReal(value);
        if (!number) {
            return refuse(hours ? plan_text::kHoursPerDayRange : plan_text::kActivityRange);
        }
        (hours ? row.hoursPerDay : row.activityPercent) = *number;
        break;
    }
    }
    return checkGroup(row.group());
}

QString& SiteTexts::text(SiteField field) {
    // std::as_const picks the const overload; without it this function would call itself without
    // end. Casting the const away again is allowed because the object is not const here.
    return const_cast<QString&>(std::as_const(*this).text(field));
}

const QString& SiteTexts::text(SiteField field) const {
    switch (field) {
    case SiteField::Days:
        return days;
    case SiteField::Hours:
        return hours;
    case SiteField::Installed:
        return installed;
    case SiteField::DriveSize:
        return driveSize;
    case SiteField::ArraySize:
        return arraySize;
    case SiteField::Spares:
        break;
    }
    return spares;
}

SiteTexts siteTexts(const SitePlan& plan) {
    SiteTexts texts;
    texts.installedTarget = std::holds_alternative<InstalledDrives>(plan.target);
    if (const auto* period = std::get_if<RecordingPeriod>(&plan.target)) {
        texts.days = QString::number(period->days);
        texts.hours = QString::fromStdString(plan_text::shortest(period->hours));
        // The target not in force still gets a text that reads, so switching to it in the window
        // starts from a valid number and not from an empty box.
        texts.installed = QStringLiteral("1");
    } else {
        texts.days = QStringLiteral("0");
        texts.hours = QStringLiteral("0");
        texts.installed = QString::number(std::get<InstalledDrives>(plan.target).count);
    }
    texts.driveSize = QString::fromStdString(driveSizeLabel(plan.storageGb));
    texts.raid = static_cast<int>(plan.raid);
    texts.arraySize = QString::number(plan.arraySize);
    texts.spares = QString::number(plan.spares);
    return texts;
}

std::optional<Refusal> readSite(const SiteTexts& texts, SitePlan& plan) {
    // Reading goes on after a failure so that the plan gets a value for each field read, but the
    // first refusal is kept. With "x" typed for both the drives and the spares, the refusal names
    // the drives and both values become 0.
    std::optional<Refusal> first;
    const auto whole = [&](const QString& text, const char* field, const std::string& what) {
        const std::string typed = text.toStdString();
        const auto read = parseFieldInteger(typed);
        if (!read && !first) {
            first = Refusal{field, wants(what, plan_text::quoted(typed))};
        }
        return read.value.value_or(0);
    };
    if (texts.installedTarget) {
        plan.target = InstalledDrives{whole(texts.installed, "drives", plan_text::wholeAtLeast(1))};
    } else {
        RecordingPeriod period;
        period.days = whole(texts.days, "days", plan_text::wholeFromTo(0, kDaysLimit));
        const std::string typed = texts.hours.toStdString();
        const auto hours = parseFieldReal(typed);
        if (!hours && !first) {
            first = Refusal{"hours", wants(rangeText(PlanField::Hours), plan_text::quoted(typed))};
        }
        period.hours = hours.value.value_or(0.0);
        plan.target = period;
    }
    const auto size = parseDriveSize(texts.driveSize.toStdString());
    if (!size && !first) {
        // The size parser words its own error, so it is passed on without the "wants" phrase the
        // other fields use.
        first = Refusal{"storage", size.error};
    }
    plan.storageGb = size.value.value_or(0);
    // Keeps the cast within levels 0 to 4: a raid of -1 becomes 0, and 7 becomes 4.
    plan.raid = static_cast<RaidLevel>(std::clamp(texts.raid, 0, 4));
    plan.arraySize = whole(texts.arraySize, "arraySize", plan_text::wholeAtLeast(1));
    plan.spares = whole(texts.spares, "spares", plan_text::wholeAtLeast(0));
    return first;
}

QString refusalMessage(const Refusal& refusal) {
    return QString::fromStdString(refusalText(refusal));
}

} // namespace ombrix
