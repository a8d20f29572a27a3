/*
 * Turns a refusal of the core into a sentence with the window's labels, together with the cells or
 * fields to mark. The refusal arrives with a key such as "groups[2].cameras"; the key is parsed
 * into a field, a group's row and perhaps a schedule period, and the value it speaks of is read
 * again from the plan. That value is first held against its field's own rule, and only when it
 * passes is the sentence chosen by field, from how the value sits with the rest of the plan. The
 * plan handed in must therefore be the one the refusal was made from. A key that cannot be placed
 * keeps the core's own text.
 */
#include "form/planner/refusal_words.h"

#include "core/catalogues.h"
#include "core/drive_size.h"
#include "core/plan_text.h"
#include "form/planner/utf8_text.h"

#include <QStringList>

#include <charconv>

namespace ombrix {
namespace {

// The longest part of a group's name or of a typed text that a message quotes.
constexpr qsizetype kQuotedLength = 40;

// Lengths are counted in QString's UTF-16 units. A text of 40 comes back whole; one of 41 becomes
// its first 40 and three dots, so a cut text can be 43 long.
QString cut(const QString& text) {
    if (text.size() <= kQuotedLength) {
        return text;
    }
    qsizetype end = kQuotedLength;
    // A character outside the basic plane takes two units, a high and a low surrogate. When the
    // cut would fall between them, the whole character is dropped and 39 units are kept, as half a
    // pair is no valid text. The index is in range because the text is longer than 40 here.
    if (text[end - 1].isHighSurrogate()) {
        --end;
    }
    return text.left(end) + QStringLiteral("...");
}

QString number(double value) {
    return QString::fromStdString(plan_text::shortest(value));
}

// The cast drops a fraction toward zero, so this is for values already known to be whole and
// within the range of qint64, such as the bounds of a whole-number field.
QString whole(double value) {
    return QString::number(static_cast<qint64>(value));
}

// A field named as the core's refusals name it: "days", or "groups[2].cameras".
struct NamedField {
    std::optional<PlanField> field;
    // The row from 0, as in the key; -1 for a site field. A result without a field may still carry
    // a row, so the field is to be tested first.
    int group = -1;
    int period = -1; ///< the period of a group's schedule, from 0; -1 for the group's own
};

// The index between brackets at the start of `text` ("[2].rest"), and what follows its "].".
std::optional<std::pair<int, std::string_view>> bracketed(std::string_view text) {
    // For "[1].hours" the bracket closes at 2, the index is 1 and the rest starts at 4, "hours". A
    // bracket with nothing after it gives no result, and the length is tested before the character
    // after the bracket is read.
    const std::size_t close = text.find(']');
    if (!text.starts_with('[') || close == std::string_view::npos || close + 1 >= text.size() ||
        text[close + 1] != '.') {
        return std::nullopt;
    }
    int index = -1;
    const char* first = text.data() + 1;
    const char* last = text.data() + close;
    const auto [end, error] = std::from_chars(first, last, index);
    // from_chars stops at the first character that is no digit and reports no error for it, so
    // "1x" is caught only by comparing the end. It also accepts a minus sign, hence the test for a
    // negative index; empty brackets and a number too large for an int come back as errors.
    if (error != std::errc() || end != last || index < 0) {
        return std::nullopt;
    }
    return std::pair{index, text.substr(close + 2)};
}

// A field of a group's events ("events.perHour"), of a period ("schedule[1].hours"), or of the
// events of a period.
NamedField scopedField(int group, std::string_view rest) {
    constexpr std::string_view events = "events.";
    constexpr std::string_view schedule = "schedule";
    if (rest.starts_with(events)) {
        // The key is looked up among the events' keys alone, without its "events." prefix, so a
        // key of another scope is not taken for one of these.
        return {findScopedField(rest.substr(events.size()), FieldScope::Events), group};
    }
    if (!rest.starts_with(schedule)) {
        return {};
    }
    const auto period = bracketed(rest.substr(schedule.size()));
    if (!period) {
        return {};
    }
    const auto& [index, key] = *period;
    // "schedule[1].events.perHour" arrives here as index 1 and "events.perHour", and ends as the
    // events field "perHour" with period 1. Without this test the whole "events.perHour" would be
    // looked up as a period's key.
    if (key.starts_with(events)) {
        return {findScopedField(key.substr(events.size()), FieldScope::Events), group, index};
    }
    return {findScopedField(key, FieldScope::Period), group, index};
}

NamedField namedField(std::string_view name) {
    constexpr std::string_view prefix = "groups[";
    if (!name.starts_with(prefix)) {
        // The second argument tells which keys are searched: false for those of the site, true for
        // those of a group, as further down.
        return {findPlanField(name, false), -1};
    }
    const std::size_t close = name.find(']');
    if (close == std::string_view::npos || close + 1 >= name.size() || name[close + 1] != '.') {
        return {};
    }
    int index = -1;
    // The digits lie between the prefix and the bracket: in "groups[2].cameras" from 7 to 8, and
    // the rest starts at 10, "cameras".
    const char* first = name.data() + prefix.size();
    const char* last = name.data() + close;
    const auto [end, error] = std::from_chars(first, last, index);
    if (error != std::errc() || end != last || index < 0) {
        return {};
    }
    const std::string_view rest = name.substr(close + 2);
    // A group's own keys are tried first; only what is not among them is taken apart as events or
    // schedule.
    if (const auto field = findPlanField(rest, true)) {
        return {field, index};
    }
    return scopedField(index, rest);
}

// The number a plan holds for a field, where the field holds a number.
std::optional<double> heldNumber(const SitePlan& plan, const FieldPlace& place) {
    // The row is used as an index without a check, so the caller must have made sure that the plan
    // has that group. refusalWords does so before it reads any value.
    if (place.group >= 0) {
        const CameraGroup& g = plan.groups[static_cast<std::size_t>(place.group)];
        switch (place.field) {
        case PlanField::Cameras:
            return g.cameras;
        case PlanField::CustomKbps:
            // A group whose rate is a position in the frame rate list holds no customized rate, so
            // there is no number to check or to quote.
            if (const auto* custom = std::get_if<CustomKbps>(&g.rate)) {
                return custom->kbps;
            }
            return std::nullopt;
        case PlanField::HoursPerDay:
            return g.hoursPerDay;
        case PlanField::ActivityPercent:
            return g.activityPercent;
        default:
            return std::nullopt;
        }
    }
    // The target holds one alternative at a time, so at most one of these pointers is set. Days
    // and Hours have a number only while a recording time is asked for, Drives only while
    // installed drives are given.
    const auto* period = std::get_if<RecordingPeriod>(&plan.target);
    const auto* installed = std::get_if<InstalledDrives>(&plan.target);
    switch (place.field) {
    case PlanField::Storage:
        return plan.storageGb;
    case PlanField::ArraySize:
        return plan.arraySize;
    case PlanField::Spares:
        return plan.spares;
    case PlanField::Days:
        return period ? std::optional<double>(period->days) : std::nullopt;
    case PlanField::Hours:
        return period ? std::optional<double>(period->hours) : std::nullopt;
    case PlanField::Drives:
        return installed ? std::optional<double>(installed->count) : std::nullopt;
    default:
        return std::nullopt;
    }
}

// The value a plan holds for a field as a message quotes it.
QString heldText(const SitePlan& plan, const FieldPlace& place) {
    // A frame rate is held as a position in the list of the group's standard, which would mean
    // nothing to the user, so the message quotes the list's text at that position.
    if (place.group >= 0 && place.field == PlanField::FrameRate) {
        const CameraGroup& g = plan.groups[static_cast<std::size_t>(place.group)];
        const auto* custom = std::get_if<CustomKbps>(&g.rate);
        // A customized rate may carry no frame rate, and then counts as position 0. A rate that is
        // not customized must be a FrameRatePosition, as std::get throws for anything else.
        const int position =
            custom ? custom->frameRate.value_or(0) : std::get<FrameRatePosition>(g.rate).position;
        const auto& list = FrameRateList(g.standard);
        // A plan may hold a position outside the list. The position itself is then quoted, -1 as
        // "-1", and the test for below 0 comes before the cast, which would turn a negative
        // position into a huge one.
        return position >= 0 && static_cast<std::size_t>(position) < list.size()
                   ? fromUtf8(list[static_cast<std::size_t>(position)])
                   : QString::number(position);
    }
    const auto held = heldNumber(plan, place);
    if (!held) {
        return {};
    }
    // A size label is made only for a size of 1 GB or more; a held -5 is written plainly as
    // "-5GB", so that the message still shows what was refused.
    if (place.field == PlanField::Storage) {
        return *held >= 1 ? QString::fromStdString(driveSizeLabel(static_cast<std::int32_t>(*held)))
                          : QStringLiteral("%1GB").arg(whole(*held));
    }
    // The field's rule, not the value, decides the form: counts are written as integers, other
    // numbers with the fraction they have.
    return fieldRule(place.field).kind == FieldKind::Whole ? whole(*held) : number(*held);
}

// Made to follow a number in a sentence, as in "at least 4 without RAID", so it starts in lower
// case and carries no space of its own in front.
QString raidWords(RaidLevel raid) {
    return raid == RaidLevel::None ? QStringLiteral("without RAID")
                                   : QStringLiteral("for ") + fromUtf8(raidLevelCaption(raid));
}

// "a value so small that a group's volume comes to 0", as the cell or field concerned says it.
QString underflowWords(const FieldPlace& place, const SitePlan& plan, const QString& found) {
    // A site field bears on all groups at once, so its words speak of every group, while a cell's
    // words speak of its own group. With drives installed the recording time is what the plan
    // finds, not what it is given, so a cell's words then speak of GB an hour instead of a volume.
    const bool installed = std::holds_alternative<InstalledDrives>(plan.target);
    if (place.group < 0) {
        return QStringLiteral("%1: large enough that every group's volume is above 0; %2 makes "
                              "one 0")
            .arg(placeText(place), found);
    }
    const QString what = installed ? QStringLiteral("the group writes above 0 GB an hour")
                                   : QStringLiteral("the group's volume is above 0");
    return QStringLiteral("%1: large enough that %2; %3 makes it 0")
        .arg(placeText(place), what, found);
}

} // namespace

// The switch has no default: a field added to the enum without a case here would come out under
// the label of the last return, "Activity %".
QString fieldLabel(PlanField field) {
    switch (field) {
    case PlanField::Storage:
        return QStringLiteral("Drive size");
    case PlanField::Raid:
        return QStringLiteral("RAID level");
    case PlanField::ArraySize:
        return QStringLiteral("Array size");
    case PlanField::Spares:
        return QStringLiteral("Spares");
    case PlanField::Days:
        return QStringLiteral("Days");
    case PlanField::Hours:
        return QStringLiteral("Hours");
    case PlanField::Drives:
        return QStringLiteral("Drives installed");
    case PlanField::Groups:
        return QStringLiteral("Camera groups");
    case PlanField::Project:
        return QStringLiteral("Project");
    case PlanField::PricePerDrive:
        return QStringLiteral("Price per drive");
    case PlanField::Currency:
        return QStringLiteral("Currency");
    case PlanField::Name:
        return QStringLiteral("Name");
    case PlanField::Cameras:
        return QStringLiteral("Cameras");
    case PlanField::Resolution:
        return QStringLiteral("Resolution");
    case PlanField::Standard:
        return QStringLiteral("Standard");
    case PlanField::FrameRate:
        return QStringLiteral("Frame Rate");
    case PlanField::CustomKbps:
        return QStringLiteral("Custom kb/s");
    case PlanField::HoursPerDay:
        return QStringLiteral("Hours a Day");
    case PlanField::Schedule:
        return QStringLiteral("Schedule");
    // Several fields of a period share a label with the group's own field, so the label alone does
    // not tell them apart. refusalWords adds the period's number for those.
    case PlanField::Events:
    case PlanField::PeriodEvents:
        return QStringLiteral("Events");
    case PlanField::RetentionDays:
        return QStringLiteral("Retention Days");
    case PlanField::RetentionHours:
        return QStringLiteral("Retention Hours");
    case PlanField::PeriodName:
        return QStringLiteral("Period");
    case PlanField::PeriodHours:
        return QStringLiteral("Period Hours");
    case PlanField::PeriodFrameRate:
        return QStringLiteral("Frame Rate");
    case PlanField::PeriodCustomKbps:
        return QStringLiteral("Custom kb/s");
    case PlanField::PeriodActivityPercent:
        return QStringLiteral("Activity %");
    case PlanField::EventsPerHour:
        return QStringLiteral("Events an Hour");
    case PlanField::EventsPreSeconds:
        return QStringLiteral("Seconds Before");
    case PlanField::EventsEventSeconds:
        return QStringLiteral("Event Seconds");
    case PlanField::EventsPostSeconds:
        return QStringLiteral("Seconds After");
    // This label is returned after the switch, which gives the function a return on every path.
    case PlanField::ActivityPercent:
        break;
    }
    return QStringLiteral("Activity %");
}

// Rows count from 0 and the words from 1, so row 2 reads "group 3".
QString placeText(const FieldPlace& place) {
    if (place.group < 0) {
        return fieldLabel(place.field);
    }
    const QString group =
        QStringLiteral("%1 of group %2").arg(fieldLabel(place.field)).arg(place.group + 1);
    // A group without a name gets no empty brackets. Both texts go into one arg call, which fills
    // the places in a single pass, so a name that itself holds "%1" or "%2" is shown as it stands.
    return place.groupName.isEmpty() ? group
                                     : QStringLiteral("%1 (%2)").arg(group, cut(place.groupName));
}

// The words come from the field's rule, so a changed bound shows up here by itself. The context
// matters only where the range hangs on other settings: it gives the RAID level for the array size
// and is passed on to rangeText.
QString rangeWords(const FieldPlace& place, const FieldContext& context) {
    const FieldRule& rule = fieldRule(place.field);
    QString words;
    switch (rule.kind) {
    case FieldKind::Whole:
        if (place.field == PlanField::ArraySize) {
            // The least array size comes from the RAID level, not from the rule. With a least of 4
            // the words are "a whole number of 4 or more" followed by the level that asks for it;
            // with 1 the level asks for nothing, so it is not named.
            const std::int32_t least = minimumArraySize(context.raid);
            words = least > 1 ? QStringLiteral("a whole number of %1 or more %2")
                                    .arg(least)
                                    .arg(raidWords(context.raid))
                              : QStringLiteral("a whole number of 1 or more");
        } else if (rule.low && rule.high) {
            words = QStringLiteral("a whole number from %1 to %2")
                        .arg(whole(rule.low->value), whole(rule.high->value));
        } else {
            // Reached when the rule lacks a bound. A missing upper bound is simply not spoken of,
            // and a missing lower one reads as 0.
            words = QStringLiteral("a whole number of %1 or more")
                        .arg(whole(rule.low ? rule.low->value : 0.0));
        }
        break;
    case FieldKind::Real:
        // Both bounds are read without a test, so a rule of this kind must have both. Each half
        // gets its own number before they are joined: a low of 0 not included gives "from above
        // 0", a high of 24 not included gives " up to but not including 24".
        words = (rule.low->inclusive ? QStringLiteral("from %1") : QStringLiteral("from above %1"))
                    .arg(number(rule.low->value)) +
                (rule.high->inclusive ? QStringLiteral(" to %1")
                                      : QStringLiteral(" up to but not including %1"))
                    .arg(number(rule.high->value));
        break;
    case FieldKind::DriveSize:
        words = QStringLiteral("a size in whole GB, such as 750GB or 1.2TB");
        break;
    case FieldKind::Label:
        if (place.field == PlanField::Raid) {
            QStringList captions;
            // The cast relies on the levels being numbered from 0 without gaps, up to
            // kRaidLevelCount - 1.
            for (int level = 0; level < kRaidLevelCount; ++level) {
                captions << fromUtf8(raidLevelCaption(static_cast<RaidLevel>(level)));
            }
            words = QStringLiteral("one of ") + captions.join(QStringLiteral(", "));
        } else {
            words = QString::fromStdString(rangeText(place.field, context));
        }
        break;
    case FieldKind::Text:
        // A longest of 0 stands for no limit, not for an empty text.
        words = rule.longest > 0 ? QStringLiteral("text of at most %1 characters").arg(rule.longest)
                                 : QStringLiteral("any text");
        break;
    case FieldKind::List:
        // Every list other than the schedule is worded as camera groups, so a new field of this
        // kind needs its own branch.
        words = place.field == PlanField::Schedule
                    ? QStringLiteral("1 to %1 periods").arg(kMostSchedulePeriods)
                    : QStringLiteral("1 to %1 camera groups").arg(kMostGroups);
        break;
    case FieldKind::Object:
        words = QString::fromStdString(rangeText(place.field, context));
        break;
    }
    // Added whatever the kind of the field was, but only for a cell of a group: it tells what an
    // empty cell counts as, which the rule's bounds do not say.
    if (place.group >= 0) {
        switch (place.field) {
        case PlanField::CustomKbps:
            words += QStringLiteral(", or empty for the recommended rate");
            break;
        case PlanField::HoursPerDay:
            words += QStringLiteral(", or empty for 24");
            break;
        case PlanField::ActivityPercent:
            words += QStringLiteral(", or empty for 100");
            break;
        default:
            break;
        }
    }
    return words;
}

// The sentence has three parts: the place, what the field takes, and what is wrong with the value,
// as in "Days: a whole number of 1 or more; 1.5 is not a whole number".
QString faultWords(const FieldPlace& place, const FieldFault& fault, const QString& found,
                   const FieldContext& context, bool foundAsText) {
    const QString where = placeText(place);
    // A drive size's reader says itself what is wrong with a text ("a whole number of GB").
    if (fieldRule(place.field).kind == FieldKind::DriveSize &&
        fault.kind == FieldFaultKind::NotANumber && !found.isEmpty()) {
        // The reader's reason stands in for both the range and the problem. An empty text does not
        // come this way; it goes on to "nothing is typed".
        return QStringLiteral("%1: %2").arg(where, QString::fromStdString(fault.reason));
    }
    // Only the quoted copy is shortened. The full text is kept, as the count of a text that is too
    // long must be taken from all of it.
    const QString shown = cut(found);
    // Quotes are set only around what was given as text. The cases that speak of a number's size
    // or fraction use the bare form, since their value did read as a number.
    const QString quoted = foundAsText ? QStringLiteral("\"%1\"").arg(shown) : shown;
    QString problem;
    switch (fault.kind) {
    case FieldFaultKind::TooSmall:
        problem = QStringLiteral("%1 is too small").arg(shown);
        break;
    case FieldFaultKind::TooLarge:
        problem = QStringLiteral("%1 is too large").arg(shown);
        break;
    case FieldFaultKind::NotANumber:
        problem = found.isEmpty() ? QStringLiteral("nothing is typed")
                                  : QStringLiteral("%1 is not a number").arg(quoted);
        break;
    case FieldFaultKind::NotWhole:
        problem = QStringLiteral("%1 is not a whole number").arg(shown);
        break;
    case FieldFaultKind::NotInList:
        problem = QStringLiteral("%1 is not in the list").arg(quoted);
        break;
    case FieldFaultKind::NotText:
        problem = QStringLiteral("%1 is not text").arg(quoted);
        break;
    case FieldFaultKind::TooLong: {
        // The characters are counted in UTF-8, not as QString units, where one character may count
        // as two. The bytes need a name of their own because the view only points into them and
        // must not outlive them.
        const QByteArray utf8 = found.toUtf8();
        problem = QStringLiteral("it has %1 characters")
                      .arg(characterCount(std::string_view(utf8.constData(),
                                                           static_cast<std::size_t>(utf8.size()))));
        break;
    }
    }
    return QStringLiteral("%1: %2; %3").arg(where, rangeWords(place, context), problem);
}

// The range of the group list does not hang on the level or the standard, so the default context
// will do. With `adding` false and 10001 groups the end reads "the plan has 10001".
QString groupLimitWords(std::size_t count, bool adding) {
    return QStringLiteral("Camera groups: %1; the plan has %2%3")
        .arg(rangeWords(FieldPlace{PlanField::Groups, -1, {}}))
        .arg(count)
        .arg(adding ? QStringLiteral(" already") : QString());
}

// The order of the tests matters: first a key that cannot be placed, then a period's value, then a
// number that breaks its own rule, and last the reasons that lie between fields. Each step relies
// on those before it having returned.
ShownRefusal refusalWords(const Refusal& refusal, const SitePlan& plan, const GroupNames& names) {
    const NamedField named = namedField(refusal.field);
    // This test is what lets the code below index the groups by the row. The size is cast to int
    // because in an unsigned comparison the -1 of a site field would become the largest value and
    // every site field would be turned away here.
    if (!named.field || named.group >= static_cast<int>(plan.groups.size())) {
        return {QString::fromStdString(refusalText(refusal)), {}, false};
    }
    // The name is asked for only when there is a row, and the row is known to exist by now.
    FieldPlace place{*named.field, named.group, named.group >= 0 ? names(named.group) : QString()};
    // No place is returned, so nothing is marked. The name and the reason are filled in by one
    // last arg call, so a "%5" inside a group's name is not replaced by the reason.
    if (named.period >= 0) {
        // A period's cells are in the schedule editor, which refuses such values as they are
        // typed; a file may still hold them.
        return {QStringLiteral("%1 of period %2 of group %3 (%4): %5")
                    .arg(fieldLabel(place.field))
                    .arg(named.period + 1)
                    .arg(named.group + 1)
                    .arg(place.groupName, fromUtf8(refusal.reason)),
                {},
                false};
    }
    // The standard belongs to a group; for a site field 0 merely fills the member.
    const FieldContext context{
        plan.raid,
        named.group >= 0 ? plan.groups[static_cast<std::size_t>(named.group)].standard : 0};
    const QString found = heldText(plan, place);
    // The rule is applied to the held number again, whatever reason the refusal gives. The cases
    // below can then take a held number to be within its own range and look for the fault
    // elsewhere in the plan.
    if (const auto held = heldNumber(plan, place)) {
        if (const auto fault = numberFault(place.field, *held, context)) {
            return {faultWords(place, *fault, found, context), {place}, false};
        }
    }
    const auto* period = std::get_if<RecordingPeriod>(&plan.target);
    const auto* installed = std::get_if<InstalledDrives>(&plan.target);
    switch (place.field) {
    case PlanField::Days:
        // Both must be 0: either one alone may be 0 in a valid plan. Both fields are marked, since
        // filling in either cures it, and this is the one refusal here that is flagged as not set
        // yet. Any other refusal of the days falls through to the general words at the end.
        if (period != nullptr && period->days == 0 && period->hours == 0.0) {
            return {QStringLiteral("Days and Hours: not set yet; a recording time above 0 is "
                                   "wanted"),
                    {place, FieldPlace{PlanField::Hours, -1, {}}},
                    true};
        }
        break;
    case PlanField::Spares:
        // The spares have passed their own range by now, so with drives installed what remains is
        // that they exceed those drives.
        if (installed != nullptr) {
            return {QStringLiteral("Spares: at most the %1 drives installed; %2 is too many")
                        .arg(installed->count)
                        .arg(plan.spares),
                    {place},
                    false};
        }
        break;
    case PlanField::Drives:
        if (installed != nullptr) {
            // The least count is worked out from the level, array size and spares of this plan.
            // With a least of 4, one spare and one drive installed, the sentence ends "and 1
            // spare; 1 is too few"; without spares that part is left out.
            const std::int64_t least = leastInstalledDrives(plan.raid, plan.arraySize, plan.spares);
            const QString spares = plan.spares == 0 ? QString()
                                   : plan.spares == 1
                                       ? QStringLiteral(" and 1 spare")
                                       : QStringLiteral(" and %1 spares").arg(plan.spares);
            return {QStringLiteral("Drives installed: at least %1 %2%3; %4 %5 too few")
                        .arg(least)
                        .arg(raidWords(plan.raid), spares)
                        .arg(installed->count)
                        .arg(installed->count == 1 ? QStringLiteral("is") : QStringLiteral("are")),
                    {place},
                    false};
        }
        break;
    case PlanField::Groups:
        // The list is refused either for too many groups or for having none, and the count tells
        // which. The refusal's reason is not used, as groupRefusalWords passes an empty one.
        if (plan.groups.size() > kMostGroups) {
            return {groupLimitWords(plan.groups.size(), false), {}, false};
        }
        return {QStringLiteral("Camera groups: at least one group is wanted; there is none"),
                {},
                false};
    case PlanField::Raid: {
        // The refusal does not carry the number of arrays, so the site is planned again to get it.
        // Equal arrays are grouped in runs, so the counts are added up: runs of 3 and 1 make 4
        // arrays.
        const PlanAnswer answer = planSite(plan);
        std::int64_t arrays = 0;
        for (const ArrayRun& run : answer.arrays) {
            arrays += run.count;
        }
        return {QStringLiteral("RAID level: at most %1 arrays for this site; %2 would need %3")
                    .arg(kMostArrays)
                    .arg(fromUtf8(raidLevelCaption(plan.raid)))
                    .arg(arrays),
                {place},
                false};
    }
    case PlanField::Hours:
    case PlanField::CustomKbps:
    case PlanField::FrameRate:
    case PlanField::HoursPerDay:
    case PlanField::ActivityPercent:
        // In range, and still refused: the value makes a group's volume 0.
        return {underflowWords(place, plan, found), {place}, false};
    default:
        break;
    }
    // What no case above has worded keeps the core's reason, but under the window's name for the
    // place, and the place is still marked.
    return {QStringLiteral("%1: %2").arg(placeText(place), QString::fromStdString(refusal.reason)),
            {place},
            false};
}

std::vector<ShownRefusal> planRefusalWords(const SitePlan& plan, const GroupNames& names,
                                           const RefusalAmend& amend) {
    std::vector<ShownRefusal> out;
    for (Refusal& refusal : planRefusals(plan)) {
        // An empty function is the default and must not be called, as std::function throws then.
        // The change comes before the wording, so an amended reason or field is what the sentence
        // is made from.
        if (amend) {
            amend(refusal);
        }
        out.push_back(refusalWords(refusal, plan, names));
    }
    return out;
}

std::vector<ShownRefusal> groupRefusalWords(const SitePlan& plan, const GroupNames& names,
                                            const RefusalAmend& amend) {
    std::vector<ShownRefusal> out;
    if (plan.groups.empty()) {
        // groupRefusals is asked about one group at a time and so cannot report an empty list.
        // This refusal is made up to reach the words for it; the loop below then has nothing to
        // do.
        out.push_back(refusalWords(Refusal{"groups", {}}, plan, names));
    }
    for (std::size_t i = 0; i < plan.groups.size(); ++i) {
        for (Refusal& refusal : groupRefusals(plan.groups[i])) {
            // The keys come relative to the group, such as "cameras". With the row in front,
            // "groups[0].cameras", namedField can find the group again, and `amend` can tell from
            // the key which row is meant.
            refusal.field = "groups[" + std::to_string(i) + "]." + refusal.field;
            if (amend) {
                amend(refusal);
            }
            out.push_back(refusalWords(refusal, plan, names));
        }
    }
    return out;
}

} // namespace ombrix
