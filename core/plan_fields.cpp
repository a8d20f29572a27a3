/*
 * Keeps the rules of the plan's fields in constant tables, and checks texts and numbers against
 * them. readFieldText turns a text into a value according to the field's kind and leaves the
 * limits to numberFault and textFault, which also serve values that are already read. A refusal
 * carries the field, the kind of fault, the accepted range in words from rangeText, and a reason.
 * Limits that hang on other settings come in through FieldContext: the RAID level for the least
 * array size, the standard for the frame rates. Both tables are indexed by enum value, so their
 * order matters.
 */
#include "core/plan_fields.h"

#include "core/catalogues.h"
#include "core/drive_size.h"
#include "core/estimate.h"
#include "core/labels.h"
#include "core/number_input.h"
#include "core/plan_text.h"

#include <array>
#include <cmath>
#include <limits>

namespace ombrix {
namespace {

using plan_text::shortest;
using plan_text::wants;

// Both ends of the 32-bit range are exact as doubles, so comparing a double with them involves no
// rounding.
constexpr double kInt32Max = std::numeric_limits<std::int32_t>::max();
constexpr double kInt32Min = std::numeric_limits<std::int32_t>::min();

// A bound that the value itself may equal.
constexpr FieldBound at(double value) {
    return {value, true};
}

// A bound that the value must stay clear of: beyond(0.0) as the low end refuses 0 and takes
// anything above it.
constexpr FieldBound beyond(double value) {
    return {value, false};
}

// No bound in the table. A whole number is still held to the 32-bit range by numberFault, and the
// least array size comes from lowOf.
constexpr std::optional<FieldBound> kNone = std::nullopt;

constexpr auto kPeriod = FieldScope::Period;
constexpr auto kEvents = FieldScope::Events;

// A key may stand in several rows: "hours" is a setting of the site and also of a period, and
// "name" belongs to a group and to a period. The ofGroup flag and the scope tell such rows apart,
// so a new row needs both right. Every Real row must give a low and a high bound, because
// numberRange reads both without a test.
constexpr std::array<FieldRule, 33> kRules{{
    {PlanField::Storage, "storage", FieldKind::DriveSize, false, at(1.0), at(kInt32Max)},
    {PlanField::Raid, "raid", FieldKind::Label, false, kNone, kNone},
    // The least array size is the level's; see rangeText.
    {PlanField::ArraySize, "arraySize", FieldKind::Whole, false, kNone, kNone},
    {PlanField::Spares, "spares", FieldKind::Whole, false, at(0.0), kNone},
    {PlanField::Days, "days", FieldKind::Whole, false, at(0.0), at(kDaysLimit)},
    {PlanField::Hours, "hours", FieldKind::Real, false, at(0.0), beyond(kHoursLimit)},
    {PlanField::Drives, "drives", FieldKind::Whole, false, at(1.0), kNone},
    {PlanField::Groups, "groups", FieldKind::List, false, kNone, kNone},
    {PlanField::Project, "project", FieldKind::Object, false, kNone, kNone},
    {PlanField::PricePerDrive, "pricePerDrive", FieldKind::Real, false, beyond(0.0),
     at(kMostPricePerDrive)},
    {PlanField::Currency, "currency", FieldKind::Text, false, kNone, kNone, FieldScope::Plan,
     kLongestCurrency},
    {PlanField::Name, "name", FieldKind::Text, true, kNone, kNone, FieldScope::Plan,
     kLongestGroupName},
    {PlanField::Cameras, "cameras", FieldKind::Whole, true, at(1.0), at(kGroupCamerasMax)},
    {PlanField::Resolution, "resolution", FieldKind::Label, true, kNone, kNone},
    {PlanField::Standard, "standard", FieldKind::Label, true, kNone, kNone},
    {PlanField::FrameRate, "frameRate", FieldKind::Label, true, kNone, kNone},
    {PlanField::CustomKbps, "customKbps", FieldKind::Real, true, beyond(0.0), at(kCustomKbpsMax)},
    {PlanField::HoursPerDay, "hoursPerDay", FieldKind::Real, true, beyond(0.0), at(kDayHours)},
    {PlanField::ActivityPercent, "activityPercent", FieldKind::Real, true, beyond(0.0),
     at(kPercent)},
    {PlanField::Schedule, "schedule", FieldKind::List, true, kNone, kNone},
    {PlanField::Events, "events", FieldKind::Object, true, kNone, kNone},
    {PlanField::RetentionDays, "retentionDays", FieldKind::Whole, true, at(0.0), at(kDaysLimit)},
    {PlanField::RetentionHours, "retentionHours", FieldKind::Real, true, at(0.0),
     beyond(kHoursLimit)},
    {PlanField::PeriodName, "name", FieldKind::Text, true, kNone, kNone, kPeriod,
     kLongestPeriodName},
    {PlanField::PeriodHours, "hours", FieldKind::Real, true, beyond(0.0), at(kDayHours), kPeriod},
    {PlanField::PeriodFrameRate, "frameRate", FieldKind::Label, true, kNone, kNone, kPeriod},
    {PlanField::PeriodCustomKbps, "customKbps", FieldKind::Real, true, beyond(0.0),
     at(kCustomKbpsMax), kPeriod},
    {PlanField::PeriodActivityPercent, "activityPercent", FieldKind::Real, true, beyond(0.0),
     at(kPercent), kPeriod},
    {PlanField::PeriodEvents, "events", FieldKind::Object, true, kNone, kNone, kPeriod},
    {PlanField::EventsPerHour, "perHour", FieldKind::Real, true, beyond(0.0), at(kHourSeconds),
     kEvents},
    {PlanField::EventsPreSeconds, "preSeconds", FieldKind::Real, true, at(0.0), at(600.0), kEvents},
    {PlanField::EventsEventSeconds, "eventSeconds", FieldKind::Real, true, beyond(0.0),
     at(kHourSeconds), kEvents},
    {PlanField::EventsPostSeconds, "postSeconds", FieldKind::Real, true, at(0.0), at(600.0),
     kEvents},
}};

constexpr std::size_t kLongestLine = 200;

// The rows must follow the order of ProjectField, as projectFieldRule takes the enum value for the
// index. The flag after the length allows line breaks and tabs; the member pointer lets a loop
// over the table reach each text of a PlanProject.
constexpr std::array<ProjectFieldRule, 6> kProjectRules{{
    {ProjectField::Name, "name", "Project", kLongestLine, false, &PlanProject::name},
    {ProjectField::Customer, "customer", "Customer", kLongestLine, false, &PlanProject::customer},
    {ProjectField::Site, "site", "Site", 1000, true, &PlanProject::site},
    {ProjectField::Installer, "installer", "Installer", kLongestLine, false,
     &PlanProject::installer},
    {ProjectField::Date, "date", "Date", 10, false, &PlanProject::date},
    {ProjectField::Notes, "notes", "Notes", 10000, true, &PlanProject::notes},
}};

constexpr std::string_view kDateWanted = "a day written YYYY-MM-DD, such as 2025-03-14";

bool isControl(char c) {
    // Where char is signed, the bytes of a multi-byte UTF-8 character are negative and would pass
    // for values below 0x20; as unsigned bytes they are 0x80 or more.
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7f;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// "YYYY-MM-DD" naming a day of the Gregorian calendar, years 1 to 9999.
bool isIsoDay(std::string_view text) {
    // The length is settled first, which makes the fixed indexes below valid.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') {
        return false;
    }
    for (const std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9}) {
        if (!isDigit(text[i])) {
            return false;
        }
    }
    // Reads a run of characters as a decimal number; all of them are known to be digits by now.
    const auto number = [&](std::size_t from, std::size_t length) {
        int value = 0;
        for (std::size_t i = from; i < from + length; ++i) {
            value = value * 10 + (text[i] - '0');
        }
        return value;
    };
    const int year = number(0, 4);
    const int month = number(5, 2);
    const int day = number(8, 2);
    // The month has to be in range before it serves as an index into kDays.
    if (year < 1 || month < 1 || month > 12 || day < 1) {
        return false;
    }
    // A century is a leap year only when 400 divides it: 2000 is one, 1900 is not. So 2024-02-29
    // passes, while 2025-02-29 fails against a last day of 28.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    constexpr std::array<int, 12> kDays{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const int last = month == 2 && leap ? 29 : kDays[static_cast<std::size_t>(month - 1)];
    return day <= last;
}

std::string charactersText(std::size_t count) {
    return std::to_string(count) + (count == 1 ? " character" : " characters");
}

// The fault of a text of at most `longest` characters, of one line or of several.
std::optional<std::string> textFault(std::string_view text, std::string_view range,
                                     std::size_t longest, bool lines) {
    // UTF-8 comes first, since the character count below means something only for well-formed
    // text.
    if (!plan_text::isUtf8(text)) {
        return wants(range, "text that is not UTF-8");
    }
    for (const char c : text) {
        const bool lineBreak = c == '\n' || c == '\r';
        // With lines set, line feed, carriage return and tab pass and other control characters do
        // not. Without it a tab is refused too, as a control character, while a line break is
        // named as such.
        if (isControl(c) && !(lines && (lineBreak || c == '\t'))) {
            return wants(range, lineBreak ? "a line break" : "a control character");
        }
    }
    if (const std::size_t count = characterCount(text); count > longest) {
        return wants(range, charactersText(count));
    }
    return std::nullopt;
}
// fieldRule finds a rule by its place, so the table lists the fields in the enum's order.
constexpr bool inEnumOrder() {
    for (std::size_t i = 0; i < kRules.size(); ++i) {
        if (static_cast<std::size_t>(kRules[i].field) != i) {
            return false;
        }
    }
    return true;
}
static_assert(inEnumOrder(), "kRules lists the fields in the order of PlanField");

// "a, b, c or d".
template <typename Labels>
std::string sentence(const Labels& labels, std::string_view last = " or ") {
    std::string out;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        // The first label gets nothing before it, the final one gets `last`, and the others a
        // comma: three labels read "a, b or c", and a single one stands alone. Passing ", " as
        // `last` gives a plain list.
        out += i == 0 ? "" : i + 1 == labels.size() ? std::string(last) : ", ";
        out += labels[i];
    }
    return out;
}

// Relies on the RAID levels being numbered from 0 without gaps up to kRaidLevelCount. The names
// are views, so the texts behind raidLevelName must outlive the array.
std::array<std::string_view, kRaidLevelCount> raidNames() {
    std::array<std::string_view, kRaidLevelCount> names{};
    for (int i = 0; i < kRaidLevelCount; ++i) {
        names[static_cast<std::size_t>(i)] = raidLevelName(static_cast<RaidLevel>(i));
    }
    return names;
}

// The least array size follows from the RAID level in the context, so the table leaves it open and
// it is filled in here. Other fields use their row's bound.
std::optional<FieldBound> lowOf(const FieldRule& rule, const FieldContext& context) {
    if (rule.field == PlanField::ArraySize) {
        return at(minimumArraySize(context.raid));
    }
    return rule.low;
}

// Words the same limits that numberFault applies, taking the low bound through lowOf as it does,
// so that message and check agree.
std::string numberRange(const FieldRule& rule, const FieldContext& context) {
    const auto low = lowOf(rule, context);
    const auto& high = rule.high;
    if (rule.field == PlanField::ArraySize) {
        return plan_text::arraySizeWanted(minimumArraySize(context.raid),
                                          raidLevelName(context.raid));
    }
    if (rule.kind == FieldKind::Whole) {
        const auto whole = [](double v) { return static_cast<std::int64_t>(v); };
        if (low && high) {
            return plan_text::wholeFromTo(whole(low->value), whole(high->value));
        }
        // Without a high bound only the least value is named; a missing low bound would read as 0.
        return plan_text::wholeAtLeast(low ? whole(low->value) : 0);
    }
    // Only Real fields get this far. Two inclusive ends make "from ... to ..."; otherwise each end
    // gets its own words, so a field open at 0 reads "above 0" and one with an excluded top reads
    // "up to but not including".
    if (low->inclusive && high->inclusive) {
        return "a number from " + shortest(low->value) + " to " + shortest(high->value);
    }
    std::string out = "a number ";
    out += low->inclusive ? "from " + shortest(low->value) : "above " + shortest(low->value);
    out += high->inclusive ? " and at most " + shortest(high->value)
                           : " up to but not including " + shortest(high->value);
    return out;
}

FieldFault fault(PlanField field, FieldFaultKind kind, std::string range, std::string_view found) {
    // The reason must be made before the return, which moves the range away.
    std::string reason = wants(range, found);
    return {field, kind, std::move(range), std::move(reason)};
}

} // namespace

std::span<const FieldRule> planFieldRules() {
    return kRules;
}

const FieldRule& fieldRule(PlanField field) {
    // A direct index, valid because the static_assert on inEnumOrder holds the table to the enum's
    // order.
    return kRules[static_cast<std::size_t>(field)];
}

// Looks at rows of the Plan scope only, so the fields of periods and events are not found here:
// "hours" with ofGroup set gives nothing, although a period has a field of that key.
std::optional<PlanField> findPlanField(std::string_view key, bool ofGroup) {
    for (const FieldRule& rule : kRules) {
        if (rule.key == key && rule.ofGroup == ofGroup && rule.scope == FieldScope::Plan) {
            return rule.field;
        }
    }
    return std::nullopt;
}

std::optional<PlanField> findScopedField(std::string_view key, FieldScope scope) {
    for (const FieldRule& rule : kRules) {
        // In the Plan scope only the fields of a group count, so "storage" is not found there.
        // Within the Period and Events scopes the key alone decides.
        if (rule.key == key && rule.scope == scope && (scope != FieldScope::Plan || rule.ofGroup)) {
            return rule.field;
        }
    }
    return std::nullopt;
}

// Fields whose range is not a pair of numbers get their own words; the rest fall through to
// numberRange. A new field of kind Label, Text, List or Object needs a case here, since
// numberRange would read bounds that its row does not have.
std::string rangeText(PlanField field, const FieldContext& context) {
    const FieldRule& rule = fieldRule(field);
    switch (field) {
    case PlanField::Storage:
        return std::string(plan_text::kDriveSize);
    case PlanField::Raid:
        return sentence(raidNames());
    case PlanField::Groups:
        return "an array of 1 to " + std::to_string(kMostGroups) + " camera groups";
    case PlanField::Name:
    case PlanField::PeriodName:
        return "text of at most " + charactersText(rule.longest);
    case PlanField::Project: {
        std::string keys;
        for (const ProjectFieldRule& member : kProjectRules) {
            keys += keys.empty() ? "" : ", ";
            keys += member.key;
        }
        return "an object of texts: " + keys;
    }
    case PlanField::PricePerDrive:
        // The limit is spelled out instead of being made from kMostPricePerDrive, so a change to
        // that constant has to be repeated here.
        return "a number above 0 and at most 1000000000";
    case PlanField::Currency:
        return "text of at most " + charactersText(kLongestCurrency) + " on one line";
    case PlanField::Schedule:
        return "an array of 1 to " + std::to_string(kMostSchedulePeriods) + " periods";
    case PlanField::Events:
    case PlanField::PeriodEvents:
        return "an object of perHour, preSeconds, eventSeconds and postSeconds";
    case PlanField::Resolution:
        return "one of " + sentence(ResolutionList, ", ");
    case PlanField::Standard:
        return sentence(VideoStandard);
    case PlanField::FrameRate:
    case PlanField::PeriodFrameRate:
        // The list named is that of the context's standard, the same one that readFieldText
        // searches, so the choices offered are those it accepts.
        return "a frame rate of the " + std::string(VideoStandard[context.standard == 0 ? 0 : 1]) +
               " list: " + frameRateChoices(context.standard);
    default:
        return numberRange(rule, context);
    }
}

std::span<const ProjectFieldRule> projectFieldRules() {
    return kProjectRules;
}

const ProjectFieldRule& projectFieldRule(ProjectField field) {
    // The enum value is the index, which ties kProjectRules to the order of ProjectField.
    return kProjectRules[static_cast<std::size_t>(field)];
}

std::optional<ProjectField> findProjectField(std::string_view key) {
    for (const ProjectFieldRule& rule : kProjectRules) {
        if (rule.key == key) {
            return rule.field;
        }
    }
    return std::nullopt;
}

std::string projectRangeText(ProjectField field) {
    if (field == ProjectField::Date) {
        return std::string(kDateWanted);
    }
    const ProjectFieldRule& rule = projectFieldRule(field);
    return "text of at most " + charactersText(rule.longest) + (rule.lines ? "" : " on one line");
}

std::optional<std::string> projectTextFault(ProjectField field, std::string_view text) {
    const ProjectFieldRule& rule = projectFieldRule(field);
    const std::string range = projectRangeText(field);
    // A date is judged by its form and the calendar instead of by length. Text that is not UTF-8
    // is turned away before the rest, so it is not quoted in the message. An empty text is no day
    // and is refused.
    if (field == ProjectField::Date) {
        if (!plan_text::isUtf8(text)) {
            return wants(range, "text that is not UTF-8");
        }
        return isIsoDay(text) ? std::nullopt
                              : std::optional<std::string>(wants(range, plan_text::quoted(text)));
    }
    return textFault(text, range, rule.longest, rule.lines);
}

std::optional<std::string> currencyFault(std::string_view text) {
    return textFault(text, rangeText(PlanField::Currency), kLongestCurrency, false);
}

std::size_t characterCount(std::string_view text) noexcept {
    // Characters, not bytes: the continuation bytes of UTF-8 are not counted.
    std::size_t count = 0;
    for (const char c : text) {
        // Continuation bytes have 10 as their top two bits. An é is the bytes C3 A9: C3 masks to
        // C0 and counts, A9 masks to 80 and does not, which makes one character.
        count += (static_cast<unsigned char>(c) & 0xc0U) != 0x80U ? 1 : 0;
    }
    return count;
}

std::optional<FieldFault> textFault(PlanField field, std::string_view text) {
    const FieldRule& rule = fieldRule(field);
    // The words are made for a text refused only: a plan's checks ask of every name.
    if (field != PlanField::Currency && !plan_text::isUtf8(text)) {
        return FieldFault{field, FieldFaultKind::NotText, rangeText(field),
                          wants("UTF-8 text", plan_text::quoted(text))};
    }
    // A currency also has to stay on one line and be free of control characters, which
    // currencyFault checks along with UTF-8 and length. Its refusals all carry the kind NotText.
    if (field == PlanField::Currency) {
        if (auto reason = currencyFault(text)) {
            return FieldFault{field, FieldFaultKind::NotText, rangeText(field), std::move(*reason)};
        }
        return std::nullopt;
    }
    // A longest of 0 means that the field has no limit of length.
    if (const std::size_t count = characterCount(text); rule.longest > 0 && count > rule.longest) {
        return fault(field, FieldFaultKind::TooLong, rangeText(field), charactersText(count));
    }
    return std::nullopt;
}

// The checks run in a fixed order: NaN, low bound, high bound, then wholeness and the 32-bit
// range. The first to fail names the fault, so -0.5 for the spares is TooSmall and not NotWhole,
// while 2.5 passes both bounds and is NotWhole.
std::optional<FieldFault> numberFault(PlanField field, double value, const FieldContext& context) {
    const FieldRule& rule = fieldRule(field);
    // The words are made for a value out of range only: a plan's checks ask of every value.
    const auto refused = [&](FieldFaultKind kind) {
        // A whole value is shown in plain digits, other values by shortest. The limit of 1e18
        // keeps the cast inside the 64-bit range, which ends near 9.2e18.
        const std::string found = rule.kind == FieldKind::Whole && std::isfinite(value) &&
                                          value == std::trunc(value) && std::fabs(value) < 1e18
                                      ? std::to_string(static_cast<std::int64_t>(value))
                                      : shortest(value);
        return fault(field, kind, rangeText(field, context), found);
    };
    // Every ordered comparison with NaN is false, so without this test a NaN would slip past the
    // bounds of a Real field.
    if (std::isnan(value)) {
        return refused(FieldFaultKind::NotANumber);
    }
    if (const auto low = lowOf(rule, context);
        low && (low->inclusive ? value < low->value : value <= low->value)) {
        return refused(FieldFaultKind::TooSmall);
    }
    if (const auto& high = rule.high;
        high && (high->inclusive ? value > high->value : value >= high->value)) {
        return refused(FieldFaultKind::TooLarge);
    }
    // Holds whole fields without a high bound to 32 bits: 3000000000 spares is TooLarge. This also
    // makes the cast in readFieldText valid.
    if (rule.kind == FieldKind::Whole &&
        (value != std::trunc(value) || value < kInt32Min || value > kInt32Max)) {
        return refused(value != std::trunc(value) ? FieldFaultKind::NotWhole
                       : value < 0                ? FieldFaultKind::TooSmall
                                                  : FieldFaultKind::TooLarge);
    }
    return std::nullopt;
}

// Gives either a value or a fault. The context must be filled from settings read earlier: the
// standard before a frame rate, the RAID level before the array size. Only the member of
// FieldValue that suits the kind is set, with numbers filling both real and whole.
FieldRead readFieldText(PlanField field, std::string_view text, const FieldContext& context) {
    const FieldRule& rule = fieldRule(field);
    FieldRead read;
    const auto refuse = [&](FieldFaultKind kind) {
        read.fault = fault(field, kind, rangeText(field, context), plan_text::quoted(text));
        return read;
    };
    FieldValue value;
    switch (rule.kind) {
    case FieldKind::Whole:
    case FieldKind::Real: {
        // Whole fields are read as reals too, so "4.0" and "3e2" are taken as 4 and 300, and "2.5"
        // is reported as not whole instead of as no number.
        const auto number = parseFieldReal(text);
        if (!number) {
            return refuse(number.error == NumberInputError::OutOfRange
                              ? FieldFaultKind::TooLarge
                              : FieldFaultKind::NotANumber);
        }
        if (auto out = numberFault(field, *number.value, context)) {
            read.fault = std::move(out);
            return read;
        }
        // "-0" passes a low bound of 0, because minus zero is not less than zero; it is stored as
        // plain zero.
        value.real = *number.value == 0.0 ? 0.0 : *number.value;
        // In range and whole: the conversion is exact.
        value.whole = rule.kind == FieldKind::Whole ? static_cast<std::int32_t>(*number.value) : 0;
        break;
    }
    case FieldKind::Label: {
        std::optional<int> found;
        if (field == PlanField::Raid) {
            if (const auto level = findRaidLevel(text)) {
                found = static_cast<int>(*level);
            }
        } else if (field == PlanField::Resolution) {
            found = findResolution(text);
        } else if (field == PlanField::Standard) {
            found = findStandard(text);
        } else {
            // The labels left are the frame rates of a group and of a period, which share one
            // search. Another Label field would need its own branch above, or it would be looked
            // up as a frame rate.
            found = findFrameRate(text, context.standard);
        }
        if (!found) {
            return refuse(FieldFaultKind::NotInList);
        }
        value.position = *found;
        break;
    }
    case FieldKind::Text:
        if (auto out = textFault(field, text)) {
            read.fault = std::move(out);
            return read;
        }
        // The text is kept as given, blanks at its ends included, whereas numbers may have blanks
        // around them.
        value.text.assign(text);
        break;
    case FieldKind::DriveSize: {
        const auto size = parseDriveSize(text);
        if (!size) {
            // parseDriveSize words its own errors, so its message is the reason here and fault()
            // is passed by.
            read.fault = FieldFault{field, FieldFaultKind::NotANumber, rangeText(field, context),
                                    size.error};
            return read;
        }
        value.whole = *size.value;
        break;
    }
    case FieldKind::List:
    case FieldKind::Object:
        // A list or an object cannot be given as a single text, so any text for such a field is
        // refused.
        return refuse(FieldFaultKind::NotText);
    }
    // Reached only when no check has failed, so a refused read carries its fault without a value
    // set beside it.
    read.value = std::move(value);
    return read;
}

} // namespace ombrix
