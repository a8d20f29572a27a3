#include "form/planner/edited_plan.h"

#include "core/catalogues.h"
#include "core/drive_size.h"
#include "core/plan_text.h"

#include <cmath>

namespace ombrix {
namespace {

// A bool is none of these types, so it is refused as a number instead of being read as 0 or 1.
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

// What was given, as a refusal quotes it: a number as its shortest text, anything else by type.
QString foundText(const QVariant& value) {
    if (isText(value)) {
        return value.toString().trimmed();
    }
    // Whole numbers are written directly, since a 64-bit value above 2^53 could lose digits on its
    // way through a double.
    if (isIntegral(value)) {
        return value.toString();
    }
    if (isNumber(value)) {
        return QString::fromStdString(plan_text::shortest(value.toDouble()));
    }
    // An invalid variant has no type to name and is quoted as "a value of type none".
    return QStringLiteral("a value of type %1")
        .arg(QString::fromLatin1(value.isValid() ? value.typeName() : "none"));
}

// Builds a refusal for a value that never reached the field's own reader. The reason is composed
// from the range before the range is moved into the fault; the other way round it would quote an
// emptied string.
TypedFault faultOf(PlanField field, FieldFaultKind kind, const QVariant& value,
                   const FieldContext& context = {}) {
    std::string range = rangeText(field, context);
    const QString found = foundText(value);
    std::string reason = plan_text::wants(range, found.toStdString());
    return {FieldFault{field, kind, std::move(range), std::move(reason)}, found, isText(value)};
}

// A number given as a number or as its text, read whole with the field's range; the fault
// otherwise.
std::optional<TypedFault> readNumber(PlanField field, const QVariant& value, FieldValue& out) {
    // Text goes through the field's text reader, which brings its own fault; a value that is
    // already a number skips parsing and is checked by numberFault below. On a fault `out` keeps
    // what it held.
    if (isText(value)) {
        const QString text = value.toString();
        FieldRead read = readFieldText(field, text.toStdString());
        if (!read) {
            return TypedFault{std::move(*read.fault), text.trimmed()};
        }
        out = std::move(*read.value);
        return std::nullopt;
    }
    if (!isNumber(value)) {
        return faultOf(field, FieldFaultKind::NotANumber, value);
    }
    const double number = value.toDouble();
    if (auto fault = numberFault(field, number)) {
        return TypedFault{std::move(*fault), foundText(value), false};
    }
    // Negative zero compares equal to 0.0, so this turns -0.0 into plain 0.0 and no "-0" can show
    // up later.
    out.real = number == 0.0 ? 0.0 : number;
    // In range and whole: the conversion is exact.
    out.whole = fieldRule(field).kind == FieldKind::Whole ? static_cast<std::int32_t>(number) : 0;
    return std::nullopt;
}

// A position in the field's list, given as a position or as one of its labels.
std::optional<TypedFault> readPosition(PlanField field, const QVariant& value, std::size_t size,
                                       const FieldContext& context, int& out) {
    if (isIntegral(value)) {
        const qlonglong position = value.toLongLong();
        // The position is compared as a 64-bit number before it is narrowed to int, so a huge
        // value cannot wrap into the list. A list of 5 takes 0 to 4; 5 falls through to the fault
        // at the end.
        if (position >= 0 && position < static_cast<qlonglong>(size)) {
            out = static_cast<int>(position);
            return std::nullopt;
        }
    } else if (isText(value)) {
        const QString text = value.toString();
        FieldRead read = readFieldText(field, text.toStdString(), context);
        if (read) {
            out = read.value->position;
            return std::nullopt;
        }
        return TypedFault{std::move(*read.fault), text.trimmed()};
    }
    // Reached by a whole number outside the list and by types that are neither whole numbers nor
    // text; even a double of 2.0 is refused here.
    return faultOf(field, FieldFaultKind::NotInList, value, context);
}

} // namespace

// Each column is named without a default case, so a compiler that warns about unhandled
// enumerators can point out a new one. A column missed here would be read by the rule of
// ActivityPercent.
PlanField columnField(GroupColumn column) {
    switch (column) {
    case GroupColumn::Name:
        return PlanField::Name;
    case GroupColumn::Cameras:
        return PlanField::Cameras;
    case GroupColumn::Resolution:
        return PlanField::Resolution;
    case GroupColumn::Standard:
        return PlanField::Standard;
    case GroupColumn::FrameRate:
        return PlanField::FrameRate;
    case GroupColumn::CustomKbps:
        return PlanField::CustomKbps;
    case GroupColumn::HoursPerDay:
        return PlanField::HoursPerDay;
    case GroupColumn::EventsPerHour:
        return PlanField::EventsPerHour;
    case GroupColumn::PreSeconds:
        return PlanField::EventsPreSeconds;
    case GroupColumn::EventSeconds:
        return PlanField::EventsEventSeconds;
    case GroupColumn::PostSeconds:
        return PlanField::EventsPostSeconds;
    case GroupColumn::RetentionDays:
        return PlanField::RetentionDays;
    case GroupColumn::RetentionHours:
        return PlanField::RetentionHours;
    case GroupColumn::Activity:
        break;
    }
    return PlanField::ActivityPercent;
}

CameraGroup GroupRow::group(bool withName) const {
    CameraGroup g;
    if (withName) {
        g.name = name;
    }
    g.cameras = cameras;
    g.resolution = resolution;
    g.standard = standard;
    // A custom rate needs no frame rate, resolution or standard, so the row's flags say which of
    // them were really given. Without a custom rate the frame rate position is the rate itself,
    // and the flags are not passed on.
    if (customKbps) {
        g.rate =
            CustomKbps{*customKbps, givesFrameRate ? std::optional<int>(frameRate) : std::nullopt};
        g.givesResolution = givesResolution;
        g.givesStandard = givesStandard;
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
    if (const auto* custom = std::get_if<CustomKbps>(&g.rate)) {
        row.customKbps = custom->kbps;
        // A custom rate without a frame rate becomes position 0 with givesFrameRate false. The
        // flag is what lets group() return an absent frame rate again instead of a chosen position
        // 0.
        row.frameRate = custom->frameRate.value_or(0);
        row.givesFrameRate = custom->frameRate.has_value();
        row.givesResolution = g.givesResolution;
        row.givesStandard = g.givesStandard;
    } else {
        // std::get throws if the rate holds anything but a frame rate position, so another kind of
        // rate needs its own branch here and in group().
        row.frameRate = std::get<FrameRatePosition>(g.rate).position;
    }
    row.hoursPerDay = g.hoursPerDay;
    row.activityPercent = g.activityPercent;
    row.schedule = g.schedule;
    row.events = g.events;
    row.retention = g.retention;
    return row;
}

std::optional<TypedFault> readCell(GroupRow& row, GroupColumn column, const QVariant& value) {
    const PlanField field = columnField(column);
    GroupRow edited = row;
    FieldValue read;
    std::optional<TypedFault> fault;
    const bool empty = isText(value) && value.toString().isEmpty();
    switch (column) {
    case GroupColumn::Name: {
        if (!isText(value)) {
            return faultOf(field, FieldFaultKind::NotText, value);
        }
        // Taken as typed, blanks and all, as a plan file holds it; only its length is judged.
        const QString text = value.toString();
        std::string utf8 = text.toStdString();
        if (auto refused = textFault(field, utf8)) {
            return TypedFault{std::move(*refused), text};
        }
        edited.name = std::move(utf8);
        break;
    }
    case GroupColumn::Cameras:
        fault = readNumber(field, value, read);
        edited.cameras = read.whole;
        break;
    case GroupColumn::Resolution:
        fault = readPosition(field, value, ResolutionList.size(), {}, edited.resolution);
        edited.givesResolution = true;
        break;
    case GroupColumn::Standard:
        fault = readPosition(field, value, VideoStandard.size(), {}, edited.standard);
        edited.givesStandard = true;
        break;
    case GroupColumn::FrameRate:
        fault = readPosition(field, value, FrameRateList(row.standard).size(),
                             FieldContext{RaidLevel::None, row.standard}, edited.frameRate);
        edited.givesFrameRate = true;
        break;
    case GroupColumn::CustomKbps:
        // As in a plan file, an empty cell is a value not given: the recommended rate, which
        // needs the resolution, the standard and the frame rate the row holds.
        if (empty) {
            edited.customKbps.reset();
            edited.givesResolution = edited.givesStandard = edited.givesFrameRate = true;
        } else if (!(fault = readNumber(field, value, read))) {
            edited.customKbps = read.real;
        }
        break;
    case GroupColumn::HoursPerDay:
    case GroupColumn::Activity: {
        const bool hours = column == GroupColumn::HoursPerDay;
        const GroupRow unset;
        // Not given, as an empty cell of a plan file: the value a group has unless told.
        if (empty) {
            read.real = hours ? unset.hoursPerDay : unset.activityPercent;
        } else {
            fault = readNumber(field, value, read);
        }
        (hours ? edited.hoursPerDay : edited.activityPercent) = read.real;
        break;
    }
    case GroupColumn::EventsPerHour:
        if (empty) {
            edited.events.reset();
        } else if (!(fault = readNumber(field, value, read))) {
            edited.events.emplace(row.events.value_or(EventRecording{})).perHour = read.real;
        }
        break;
    case GroupColumn::PreSeconds:
    case GroupColumn::EventSeconds:
    case GroupColumn::PostSeconds: {
        // Seconds before and after an event left out are none, as in a plan file; the event's
        // own seconds are always needed.
        if (empty && column != GroupColumn::EventSeconds) {
            read.real = 0.0;
        } else if ((fault = readNumber(field, value, read))) {
            break;
        }
        EventRecording& events = edited.events.emplace(row.events.value_or(EventRecording{}));
        (column == GroupColumn::PreSeconds     ? events.preSeconds
         : column == GroupColumn::EventSeconds ? events.eventSeconds
                                               : events.postSeconds) = read.real;
        break;
    }
    case GroupColumn::RetentionDays:
    case GroupColumn::RetentionHours: {
        const bool days = column == GroupColumn::RetentionDays;
        RecordingPeriod retention = row.retention.value_or(RecordingPeriod{0, 0.0});
        if (empty) {
            if (days) {
                retention.days = 0;
            } else {
                retention.hours = 0.0;
            }
            // Both cells empty: the group takes the site's time again.
            const bool otherEmpty =
                !row.retention || (days ? row.retention->hours == 0.0 : row.retention->days == 0);
            if (otherEmpty) {
                edited.retention.reset();
                break;
            }
        } else if ((fault = readNumber(field, value, read))) {
            break;
        } else if (days) {
            retention.days = read.whole;
        } else {
            retention.hours = read.real;
        }
        edited.retention = retention;
        break;
    }
    }
    if (fault) {
        return fault;
    }
    row = std::move(edited);
    return std::nullopt;
}

// Gives the plan field whose rule reads a site field; the names differ for the installed drives
// and the drive size. A site field not handled in the switch would be read as Spares.
PlanField siteFieldRule(SiteField field) {
    switch (field) {
    case SiteField::Days:
        return PlanField::Days;
    case SiteField::Hours:
        return PlanField::Hours;
    case SiteField::Installed:
        return PlanField::Drives;
    case SiteField::DriveSize:
        return PlanField::Storage;
    case SiteField::ArraySize:
        return PlanField::ArraySize;
    case SiteField::Spares:
        break;
    }
    return PlanField::Spares;
}

QString& SiteTexts::text(SiteField field) {
    // Shares the switch of the const overload. Casting const away is allowed because this overload
    // is called only on an object that is not const through this reference.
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
    // This flag tells readSite() which target to build, and so which of days, hours and installed
    // drives it reads.
    texts.installedTarget = std::holds_alternative<InstalledDrives>(plan.target);
    if (const auto* period = std::get_if<RecordingPeriod>(&plan.target)) {
        texts.days = QString::number(period->days);
        texts.hours = QString::fromStdString(plan_text::shortest(period->hours));
        // The plan has no drive count while its target is a period, so the text gets a 1; in the
        // other branch days and hours get 0. readSite() leaves these fillers alone until the
        // target is switched.
        texts.installed = QStringLiteral("1");
    } else {
        texts.days = QStringLiteral("0");
        texts.hours = QStringLiteral("0");
        texts.installed = QString::number(std::get<InstalledDrives>(plan.target).count);
    }
    // A size the label cannot give (none above 0 GB) is shown as its number of GB, refused.
    texts.driveSize = plan.storageGb > 0 ? QString::fromStdString(driveSizeLabel(plan.storageGb))
                                         : QStringLiteral("%1GB").arg(plan.storageGb);
    // The RAID level travels as its enum number, which readSite() casts back, so the two must keep
    // the same numbering.
    texts.raid = static_cast<int>(plan.raid);
    texts.arraySize = QString::number(plan.arraySize);
    texts.spares = QString::number(plan.spares);
    return texts;
}

// Reads all fields of the chosen target and the drives, without stopping at the first fault, so
// that each refused field can be reported at once. The plan is written even then, with a default
// value for each refused field, so it is to be used only when the returned list is empty.
std::vector<SiteFault> readSite(const SiteTexts& texts, SitePlan& plan) {
    std::vector<SiteFault> faults;
    // Clamped before the cast, so -1 becomes the first level and a number past the end the last
    // one. It must be set before the context below, which passes the level to each field's reader.
    plan.raid = static_cast<RaidLevel>(std::clamp(texts.raid, 0, kRaidLevelCount - 1));
    const FieldContext context{plan.raid, 0};
    const auto read = [&](SiteField field) {
        const QString& text = texts.text(field);
        FieldRead value = readFieldText(siteFieldRule(field), text.toStdString(), context);
        if (!value) {
            faults.push_back({field, TypedFault{std::move(*value.fault), text.trimmed()}});
            // A default value lets the reading go on to the next field; the fault just recorded is
            // the sign that it was not typed.
            return FieldValue{};
        }
        return std::move(*value.value);
    };
    // Only the chosen target's texts are read, so a bad number of days raises no fault while the
    // plan is for installed drives.
    if (texts.installedTarget) {
        plan.target = InstalledDrives{read(SiteField::Installed).whole};
    } else {
        RecordingPeriod period;
        // Separate statements fix the order of the reads, and so of the faults: days, hours, drive
        // size, array size, spares.
        period.days = read(SiteField::Days).whole;
        period.hours = read(SiteField::Hours).real;
        plan.target = period;
    }
    plan.storageGb = read(SiteField::DriveSize).whole;
    plan.arraySize = read(SiteField::ArraySize).whole;
    plan.spares = read(SiteField::Spares).whole;
    return faults;
}

} // namespace ombrix
