#pragma once

// The fields of a plan, site and group, in one table: each field's key, the kind of value it
// holds and its range. The checks, the plan file readers and the range texts of their messages
// all come from here, and a window reads a typed cell with readFieldText, as the files read it.

#include "core/site_plan.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace ombrix {

/// Every field of a plan file: the site's, then a group's.
enum class PlanField {
    Storage,
    Raid,
    ArraySize,
    Spares,
    Days,
    Hours,
    Drives,
    Groups,
    Project,
    PricePerDrive,
    Currency,
    Name,
    Cameras,
    Resolution,
    Standard,
    FrameRate,
    CustomKbps,
    HoursPerDay,
    ActivityPercent,
    Schedule,
    Events,
    RetentionDays,
    RetentionHours,
    PeriodName,
    PeriodHours,
    PeriodFrameRate,
    PeriodCustomKbps,
    PeriodActivityPercent,
    PeriodEvents,
    EventsPerHour,
    EventsPreSeconds,
    EventsEventSeconds,
    EventsPostSeconds,
};

/// Where a field stands: in the site or a group (as FieldRule::ofGroup says), in a period of a
/// group's schedule, or in the events of a group or a period.
enum class FieldScope { Plan, Period, Events };

/// What a field holds.
enum class FieldKind {
    Whole,     ///< a whole number in 32 bits
    Real,      ///< a double
    Label,     ///< one of a list's labels
    Text,      ///< UTF-8 text
    DriveSize, ///< a drive size in whole GB, written with GB or TB
    List,      ///< the camera groups, or a group's schedule
    Object,    ///< the project's texts, or a group's or a period's events
};

/// One end of a number's range.
struct FieldBound {
    double value = 0.0;
    bool inclusive = true;
};

/// A field: its key as plan files write it, its kind, and the ends of its range where it is a
/// number with fixed ends (an array size's least depends on the level; see rangeText), or the
/// most characters it holds where it is a text.
struct FieldRule {
    PlanField field;
    std::string_view key;
    FieldKind kind;
    bool ofGroup; ///< a field of a camera group, or of the site
    std::optional<FieldBound> low;
    std::optional<FieldBound> high;
    FieldScope scope = FieldScope::Plan;
    std::size_t longest = 0; ///< the most characters of a text; 0 for a field of another kind
};

/// The site's fields, then a group's, then a period's and the events', in the order plan files
/// give them.
std::span<const FieldRule> planFieldRules();

/// The rule of one field.
const FieldRule& fieldRule(PlanField field);

/// The field of a key among the site's fields or among a group's.
std::optional<PlanField> findPlanField(std::string_view key, bool ofGroup);

/// The field of a key among a period's fields, or among the fields of events.
std::optional<PlanField> findScopedField(std::string_view key, FieldScope scope);

/// What a field's range depends on: the RAID level (an array's least size) and the standard
/// (the frame-rate list).
struct FieldContext {
    RaidLevel raid = RaidLevel::None;
    int standard = 0;
};

/// The field's range in words, as messages say what a field wants: "a whole number from 1 to
/// 100000", "one of 4CIF, DCIF, 2CIF, CIF, QCIF".
std::string rangeText(PlanField field, const FieldContext& context = {});

/// How a value broke its field's rule.
enum class FieldFaultKind {
    TooSmall,
    TooLarge,
    NotANumber,
    NotWhole,
    NotInList,
    NotText,
    TooLong, ///< a text of more characters than its field holds
};

/// A value a field refuses: the field, the rule it broke, the range in words and the reason as
/// a message gives it ("wants a whole number from 1 to 100000, found 0").
struct FieldFault {
    PlanField field;
    FieldFaultKind kind;
    std::string range;
    std::string reason;
};

/// A value read for a field, in the member that its kind fills.
struct FieldValue {
    std::int32_t whole = 0; ///< Whole and DriveSize (GB)
    double real = 0.0;      ///< Real
    int position = 0;       ///< Label: the position in its list (a RAID level's enum value)
    std::string text;       ///< Text
};

/// A field's typed text, read as plan files read it: a value within the field's range, or the
/// fault.
struct FieldRead {
    std::optional<FieldValue> value;
    std::optional<FieldFault> fault;

    explicit operator bool() const { return value.has_value(); }
};

/// A member of a plan's project.
enum class ProjectField { Name, Customer, Site, Installer, Date, Notes };

/// A project member: its key as plan files write it, its caption, the most characters it holds
/// and whether it may hold line breaks.
struct ProjectFieldRule {
    ProjectField field;
    std::string_view key;
    std::string_view caption;
    std::size_t longest;
    bool lines;
    std::optional<std::string> PlanProject::*member;
};

/// The project's members in the order plan files give them.
std::span<const ProjectFieldRule> projectFieldRules();

/// The rule of one project member.
const ProjectFieldRule& projectFieldRule(ProjectField field);

/// The member of a key of the project object.
std::optional<ProjectField> findProjectField(std::string_view key);

/// What a project member wants, in words: "text of at most 200 characters on one line", "a day
/// written YYYY-MM-DD, such as 2025-03-14".
std::string projectRangeText(ProjectField field);

/// The reason a project member's text is refused ("wants ..., found ..."), if it is: text that
/// is not UTF-8, longer than the member holds, a line break or another control character where
/// the member holds one line, a date that is no day of the calendar.
std::optional<std::string> projectTextFault(ProjectField field, std::string_view text);

/// The most characters of a group's name, of a period's name and of a currency's text.
inline constexpr std::size_t kLongestGroupName = 100;
inline constexpr std::size_t kLongestPeriodName = 40;
inline constexpr std::size_t kLongestCurrency = 16;

/// The characters of a UTF-8 text: its bytes that are not continuation bytes.
std::size_t characterCount(std::string_view text) noexcept;

/// The fault of a text given for a field of text (a name or the currency), if it has one: not
/// UTF-8, more characters than the field holds, or for the currency a control character.
std::optional<FieldFault> textFault(PlanField field, std::string_view text);

/// The reason a currency's text is refused, if it is: not UTF-8, longer than kLongestCurrency
/// characters, or holding a control character.
std::optional<std::string> currencyFault(std::string_view text);

/// Reads the whole text of one field with the core's number and label readers, and checks it
/// against the field's range.
FieldRead readFieldText(PlanField field, std::string_view text, const FieldContext& context = {});

/// The range fault of a whole number or a real for a field, if it is out of range: too small,
/// too large, not whole, or for a real NaN (not a number).
std::optional<FieldFault> numberFault(PlanField field, double value,
                                      const FieldContext& context = {});

} // namespace ombrix
