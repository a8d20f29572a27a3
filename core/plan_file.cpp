/*
 * Turns the text of a plan into a SitePlan or a CsvPlan, and a SitePlan back into JSON text. JSON
 * is parsed with the offsets of its values, decoded field by field until the first fault of shape,
 * and then handed to the plan checks, whose refusals are placed by those offsets. CSV is read in
 * one pass, row by row: the group rows come first, then blocks of periods, settings and results,
 * with the groups judged along the way and the lines of rows kept for later refusals. Reading and
 * writing share the field rules, so a key, list or conflict changed on one side must hold on the
 * other.
 */
#include "core/plan_file.h"

#include "core/catalogues.h"
#include "core/csv_reader.h"
#include "core/drive_size.h"
#include "core/number_input.h"
#include "core/plan_csv.h"
#include "core/plan_fields.h"
#include "core/plan_results.h"
#include "core/plan_text.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace ombrix {
namespace {

using Json = nlohmann::ordered_json;

using plan_text::wants;

// Follows the frame rate's range where a rate is missing, since a customized kb/s would do as
// well. The JSON and the CSV reader both append it, so that they word the fault alike.
constexpr std::string_view kOrRate = ", or customKbps instead";
// The values of plan files are noted down to the fields of a period's events: the root, the
// site's fields, a group, a group's fields, a period, a period's fields, the events' fields.
constexpr std::size_t kNotedDepth = 6;
// How much of a field's path a message shows.
constexpr std::size_t kLongestShownField = 200;

// The group flag counts in the Plan scope alone: a period's fields and the events' fields are told
// apart by their scope, whatever ofGroup says.
bool inScope(const FieldRule& rule, FieldScope scope, bool ofGroup) {
    return rule.scope == scope && (scope != FieldScope::Plan || rule.ofGroup == ofGroup);
}

// The keys stand in the order of the rule table. The separator is added before each key but the
// first, which is found by the text still being empty.
std::string keysOf(FieldScope scope, bool ofGroup) {
    std::string out;
    for (const FieldRule& rule : planFieldRules()) {
        if (inScope(rule, scope, ofGroup)) {
            out += out.empty() ? "" : ", ";
            out += rule.key;
        }
    }
    return out;
}

/// A fault of a decoded field: the field, what it wants, and whether the message points at the
/// field's key rather than its value.
struct Fault {
    // The path from the root, built by memberPath and elementPath. It is shown in the message and
    // also looked up in the positioned document, so it has to be spelled as those helpers spell
    // it.
    std::string field;
    std::string reason;
    bool atKey = false;
};

std::string describe(const Json& value) {
    return describeJson(value);
}

// Null means that the key is absent. A key given as JSON null yields a pointer to that null value,
// which the typed readers then refuse by its type. The pointer leads into the object, so the
// object must outlive it.
const Json* member(const Json& object, std::string_view key) {
    const auto found = object.find(std::string(key));
    return found == object.end() ? nullptr : &*found;
}

Fault missing(std::string field, std::string_view what) {
    return {std::move(field), "missing; wants " + std::string(what)};
}

// Callers run this before they read a field. A misspelt optional key would otherwise pass
// unnoticed and leave its field at the default. The first unknown key in document order is the one
// reported, and the fault points at the key.
std::optional<Fault> unknownField(const Json& object, const std::string& path, FieldScope scope,
                                  bool ofGroup = true) {
    for (auto it = object.begin(); it != object.end(); ++it) {
        // The site and a group share the Plan scope and are told apart by ofGroup; the keys of a
        // period and of events have a lookup by scope.
        const bool known = scope == FieldScope::Plan ? findPlanField(it.key(), ofGroup).has_value()
                                                     : findScopedField(it.key(), scope).has_value();
        if (!known) {
            return Fault{memberPath(path, it.key()),
                         "unknown field; wants one of " + keysOf(scope, ofGroup), true};
        }
    }
    return std::nullopt;
}

// A whole number that 32 bits hold, written with or without a fraction of 0 ("4", "4.0").
std::optional<std::int32_t> wholeOf(const Json& value) {
    constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
    constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
    // The unsigned test comes first because the library's is_number_integer is true for unsigned
    // numbers too. A value such as 3000000000 passes this test, exceeds 2147483647 and so falls
    // through to no value, without being narrowed.
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number <= static_cast<std::uint64_t>(kMax)) {
            return static_cast<std::int32_t>(number);
        }
    } else if (value.is_number_integer()) {
        const auto number = value.get<std::int64_t>();
        if (number >= kMin && number <= kMax) {
            return static_cast<std::int32_t>(number);
        }
    } else if (value.is_number_float()) {
        const double number = value.get<double>();
        // 4.0 equals its truncation and passes, 4.5 does not. The range is tested before the cast
        // because converting a double that an int32 cannot hold is undefined; a NaN fails the
        // first comparison.
        if (number == std::trunc(number) && number >= kMin && number <= kMax) {
            return static_cast<std::int32_t>(number);
        }
    }
    return std::nullopt;
}

// The readers of one field's value, by its kind; the range is checked afterwards.
struct FieldReader {
    // A reference, not a copy: the reader must not outlive the JSON object it was made for.
    const Json& object;
    // The path of the object itself, which is empty for the root, so that the site's fields are
    // named by their keys alone.
    std::string path;

    std::string field(PlanField f) const { return memberPath(path, fieldRule(f).key); }
    const Json* find(PlanField f) const { return member(object, fieldRule(f).key); }

    // The value is checked for shape and not for range: a count of 0 or -3 is stored and left to
    // the plan checks. The context changes just the words of the message, and out keeps its old
    // value on a fault.
    std::optional<Fault> whole(PlanField f, const Json& value, std::int32_t& out,
                               const FieldContext& context = {}) const {
        const auto number = wholeOf(value);
        if (!number) {
            return Fault{field(f), wants(rangeText(f, context), describe(value))};
        }
        out = *number;
        return std::nullopt;
    }

    // Integers are taken as well as fractions, so 12 is read as 12.0. As with whole numbers, the
    // range is left to the checks.
    std::optional<Fault> real(PlanField f, const Json& value, double& out) const {
        if (!value.is_number()) {
            return Fault{field(f), wants(rangeText(f), describe(value))};
        }
        out = value.get<double>();
        return std::nullopt;
    }

    std::optional<Fault> text(PlanField f, const Json& value, std::string& out) const {
        if (!value.is_string()) {
            return Fault{field(f), wants(rangeText(f), describe(value))};
        }
        out = value.get<std::string>();
        return std::nullopt;
    }

    // Unlike the number readers this one settles the value fully, since a label outside its list
    // has no position to store. For a frame rate the context must carry the group's standard,
    // which chooses the list to search.
    std::optional<Fault> label(PlanField f, const Json& value, int& out,
                               const FieldContext& context = {}) const {
        // A value that is not a string becomes an empty FieldRead, which tests false, so a wrong
        // type and an unknown label end in the same message.
        const auto read = value.is_string()
                              ? readFieldText(f, value.get_ref<const std::string&>(), context)
                              : FieldRead{};
        if (!read) {
            return Fault{field(f), wants(rangeText(f, context), describe(value))};
        }
        out = read.value->position;
        return std::nullopt;
    }
};

// A field given beside another that it stands in place of: "wants either activityPercent or
// events, found both".
Fault both(const FieldReader& read, PlanField first, PlanField second) {
    // Each value may be well formed by itself, so the fault points at the key of the second field,
    // the one whose presence makes the conflict.
    return {read.field(second),
            "wants either " + std::string(fieldRule(first).key) + " or " +
                std::string(fieldRule(second).key) + ", found both",
            true};
}

// Fills the events in place. On a fault they may be partly filled, which is why decodeShare passes
// a local and copies it out after success.
std::optional<Fault> decodeEvents(const Json& object, const std::string& path,
                                  EventRecording& events) {
    if (!object.is_object()) {
        return Fault{path, wants(rangeText(PlanField::Events), describe(object))};
    }
    if (auto fault = unknownField(object, path, FieldScope::Events)) {
        return fault;
    }
    const FieldReader read{object, path};
    // The references bind to the members of the events being filled, so the loop below writes
    // straight into them, and the table is where a member's key, target and need are set together.
    struct Member {
        PlanField field;
        double& value;
        bool required;
    };
    // Seconds before and after an event may be left out: none are written then.
    const Member members[] = {
        {PlanField::EventsPerHour, events.perHour, true},
        {PlanField::EventsPreSeconds, events.preSeconds, false},
        {PlanField::EventsEventSeconds, events.eventSeconds, true},
        {PlanField::EventsPostSeconds, events.postSeconds, false},
    };
    for (const Member& m : members) {
        const Json* value = read.find(m.field);
        if (!value) {
            if (m.required) {
                return missing(read.field(m.field), rangeText(m.field));
            }
            // Set here, without relying on the struct's defaults. An object with perHour 6 and
            // eventSeconds 20 gives 0 seconds before and 0 seconds after each event.
            m.value = 0.0;
            continue;
        }
        if (auto fault = read.real(m.field, *value, m.value)) {
            return fault;
        }
    }
    return std::nullopt;
}

// The rate of a group or a period: a customized kb/s, with a frame rate kept beside it, or a
// frame rate of the group's standard.
std::optional<Fault> decodeRate(const FieldReader& read, PlanField frameRateField,
                                PlanField customField, const FieldContext& context,
                                std::variant<FrameRatePosition, CustomKbps>& rate) {
    // Looked up first, because its presence decides whether a missing frame rate is a fault.
    const Json* customKbps = read.find(customField);
    std::optional<int> frameRate;
    // A frame rate beside customKbps is not in force, yet it is decoded all the same: a label
    // outside the standard's list is refused, and a good one is kept so that writing the plan
    // gives it back.
    if (const Json* given = read.find(frameRateField)) {
        int position = 0;
        if (auto fault = read.label(frameRateField, *given, position, context)) {
            return fault;
        }
        frameRate = position;
    } else if (!customKbps) {
        return missing(read.field(frameRateField),
                       rangeText(frameRateField, context) + std::string(kOrRate));
    }
    if (customKbps) {
        double kbps = 0.0;
        if (auto fault = read.real(customField, *customKbps, kbps)) {
            return fault;
        }
        // With customKbps 512 and a frame rate at position 3 the rate becomes CustomKbps{512, 3};
        // without the frame rate the second member stays empty.
        rate = CustomKbps{kbps, frameRate};
    } else {
        // The frame rate has a value here: with no customKbps, the branch above has either set it
        // or returned the missing fault.
        rate = FrameRatePosition{*frameRate};
    }
    return std::nullopt;
}

// The share of a group or a period: activity in per cent, or events in its place.
std::optional<Fault> decodeShare(const FieldReader& read, PlanField activityField,
                                 PlanField eventsField, double& activityPercent,
                                 std::optional<EventRecording>& events) {
    // Activity and events are two ways to say how much is recorded, so both together are refused.
    // With neither, the caller's percentage and events keep the values they came with.
    const Json* activity = read.find(activityField);
    const Json* given = read.find(eventsField);
    if (activity && given) {
        return both(read, activityField, eventsField);
    }
    if (activity) {
        if (auto fault = read.real(activityField, *activity, activityPercent)) {
            return fault;
        }
    }
    if (given) {
        // Decoded into a local, so that a fault inside the object leaves the optional events
        // unset.
        EventRecording recording;
        if (auto fault = decodeEvents(*given, read.field(eventsField), recording)) {
            return fault;
        }
        events = recording;
    }
    return std::nullopt;
}

// A period has no standard of its own: the context brings the group's, and the label of the
// period's frame rate is looked up in that list. The name may be left out, the hours may not.
std::optional<Fault> decodePeriod(const Json& object, const std::string& path,
                                  const FieldContext& context, SchedulePeriod& period) {
    if (!object.is_object()) {
        return Fault{path, wants("a period object", describe(object))};
    }
    if (auto fault = unknownField(object, path, FieldScope::Period)) {
        return fault;
    }
    const FieldReader read{object, path};
    if (const Json* name = read.find(PlanField::PeriodName)) {
        if (auto fault = read.text(PlanField::PeriodName, *name, period.name)) {
            return fault;
        }
    }
    const Json* hours = read.find(PlanField::PeriodHours);
    if (!hours) {
        return missing(read.field(PlanField::PeriodHours), rangeText(PlanField::PeriodHours));
    }
    if (auto fault = read.real(PlanField::PeriodHours, *hours, period.hours)) {
        return fault;
    }
    // The period's own fields are passed because its keys are found under separate enumerators;
    // the logic is the same one that a group without a schedule goes through.
    if (auto fault = decodeRate(read, PlanField::PeriodFrameRate, PlanField::PeriodCustomKbps,
                                context, period.rate)) {
        return fault;
    }
    return decodeShare(read, PlanField::PeriodActivityPercent, PlanField::PeriodEvents,
                       period.activityPercent, period.events);
}

// The schedule's shape: an array of 1 to 8 periods, beside none of the fields it stands for.
std::optional<Fault> scheduleShape(const FieldReader& read, const Json& schedule) {
    // The conflict is looked for before the schedule's own type, so a group with both a frameRate
    // and a malformed schedule hears of the frameRate. The first field found in this order is the
    // one named.
    for (const PlanField f : {PlanField::FrameRate, PlanField::CustomKbps, PlanField::HoursPerDay,
                              PlanField::ActivityPercent, PlanField::Events}) {
        if (read.find(f)) {
            return Fault{read.field(f),
                         "wants no " + std::string(fieldRule(f).key) +
                             " of the group beside a schedule; each period gives its own",
                         true};
        }
    }
    if (!schedule.is_array()) {
        return Fault{read.field(PlanField::Schedule),
                     wants(rangeText(PlanField::Schedule), describe(schedule))};
    }
    // The count is bounded here, before decodeGroup makes room for the periods. An empty array is
    // refused too: an empty schedule in a CameraGroup means that the group has none, so it could
    // not be told from an absent one.
    if (schedule.empty() || schedule.size() > kMostSchedulePeriods) {
        return Fault{read.field(PlanField::Schedule),
                     wants(rangeText(PlanField::Schedule),
                           schedule.empty() ? std::string("none")
                                            : std::to_string(schedule.size()) + " periods")};
    }
    return std::nullopt;
}

// With neither field the retention stays unset, which is different from a retention of 0: the
// group then has no time of its own. Either field alone is enough, and the other keeps the default
// of RecordingPeriod.
std::optional<Fault> decodeRetention(const FieldReader& read, CameraGroup& group) {
    const Json* days = read.find(PlanField::RetentionDays);
    const Json* hours = read.find(PlanField::RetentionHours);
    if (!days && !hours) {
        return std::nullopt;
    }
    RecordingPeriod retention;
    if (days) {
        if (auto fault = read.whole(PlanField::RetentionDays, *days, retention.days)) {
            return fault;
        }
    }
    if (hours) {
        if (auto fault = read.real(PlanField::RetentionHours, *hours, retention.hours)) {
            return fault;
        }
        // -0.0 compares equal to 0.0, so a negative zero is replaced by a plain one; other values
        // pass unchanged.
        retention.hours = retention.hours == 0.0 ? 0.0 : retention.hours;
    }
    group.retention = retention;
    return std::nullopt;
}

// Decodes in an order that later steps depend on: the schedule's shape first, since it decides
// what may be left out, then the standard, and after it the rates, whose labels the standard's
// list resolves.
std::optional<Fault> decodeGroup(const Json& object, const std::string& path, CameraGroup& group) {
    if (!object.is_object()) {
        return Fault{path, wants("a camera group object", describe(object))};
    }
    if (auto fault = unknownField(object, path, FieldScope::Plan)) {
        return fault;
    }
    const FieldReader read{object, path};
    const Json* name = read.find(PlanField::Name);
    if (!name) {
        return missing(read.field(PlanField::Name), rangeText(PlanField::Name));
    }
    if (auto fault = read.text(PlanField::Name, *name, group.name)) {
        return fault;
    }
    const Json* cameras = read.find(PlanField::Cameras);
    if (!cameras) {
        return missing(read.field(PlanField::Cameras), rangeText(PlanField::Cameras));
    }
    if (auto fault = read.whole(PlanField::Cameras, *cameras, group.cameras)) {
        return fault;
    }

    // The shape is settled before the elements are looked at. The test for customized rates below
    // runs over the periods, and over an empty array it would be true of nothing.
    const Json* schedule = read.find(PlanField::Schedule);
    if (schedule) {
        if (auto fault = scheduleShape(read, *schedule)) {
            return fault;
        }
    }
    // Customized rates alone make the resolution, the standard and the frame rate optional:
    // kept where given, though not in force.
    const bool custom =
        schedule
            ? std::all_of(schedule->begin(), schedule->end(),
                          [](const Json& p) { return p.is_object() && p.contains("customKbps"); })
            : read.find(PlanField::CustomKbps) != nullptr;
    // The periods are not decoded yet when the test above runs, so an element that is no object
    // counts as not customized. One period with a frame rate among customized ones is enough to
    // make the resolution and the standard required.
    const Json* resolution = read.find(PlanField::Resolution);
    // Presence is remembered apart from the value, because an absent resolution leaves a default
    // position that looks like a chosen one. The writer uses the flag to leave out what a
    // customized group left out.
    group.givesResolution = resolution != nullptr;
    if (resolution) {
        if (auto fault = read.label(PlanField::Resolution, *resolution, group.resolution)) {
            return fault;
        }
    } else if (!custom) {
        return missing(read.field(PlanField::Resolution), rangeText(PlanField::Resolution));
    }
    const Json* standard = read.find(PlanField::Standard);
    group.givesStandard = standard != nullptr;
    if (standard) {
        if (auto fault = read.label(PlanField::Standard, *standard, group.standard)) {
            return fault;
        }
    } else if (!custom) {
        return missing(read.field(PlanField::Standard), rangeText(PlanField::Standard));
    }

    // Made after the standard is read. A customized group that gives none is read with the default
    // of CameraGroup. The level plays no part in a frame rate's list, so None does here.
    const FieldContext context{RaidLevel::None, group.standard};
    if (schedule) {
        // The vector gets its full size once, and each period is then decoded into its element.
        // The path of element j carries the index, so a fault leads to the right period of the
        // document.
        group.schedule.assign(schedule->size(), SchedulePeriod{});
        for (std::size_t j = 0; j < schedule->size(); ++j) {
            if (auto fault =
                    decodePeriod((*schedule)[j], elementPath(read.field(PlanField::Schedule), j),
                                 context, group.schedule[j])) {
                return fault;
            }
        }
    } else {
        if (auto fault = decodeRate(read, PlanField::FrameRate, PlanField::CustomKbps, context,
                                    group.rate)) {
            return fault;
        }
        // Left out, the hours keep the default of CameraGroup.
        if (const Json* hours = read.find(PlanField::HoursPerDay)) {
            if (auto fault = read.real(PlanField::HoursPerDay, *hours, group.hoursPerDay)) {
                return fault;
            }
        }
        if (auto fault = decodeShare(read, PlanField::ActivityPercent, PlanField::Events,
                                     group.activityPercent, group.events)) {
            return fault;
        }
    }
    // Read last and for both kinds of group: unlike the rate, hours and share, a retention may
    // stand beside a schedule.
    return decodeRetention(read, group);
}

std::optional<Fault> decodeStorage(const FieldReader& read, SitePlan& plan) {
    const Json* storage = read.find(PlanField::Storage);
    if (!storage) {
        return missing("storage", rangeText(PlanField::Storage));
    }
    std::string text;
    if (auto fault = read.text(PlanField::Storage, *storage, text)) {
        return Fault{"storage", wants(rangeText(PlanField::Storage), describe(*storage))};
    }
    // The size is written as text with its unit, so it goes through the drive size parser, and a
    // failure there gives its own reason rather than the range text.
    const auto size = parseDriveSize(text);
    if (!size) {
        return Fault{"storage", size.error};
    }
    plan.storageGb = *size.value;
    return std::nullopt;
}

// The level is read before the array size, because the least size named in a message depends on
// it. Each of the three fields may be left out and then keeps the value the plan already had.
std::optional<Fault> decodeRaid(const FieldReader& read, SitePlan& plan) {
    if (const Json* raid = read.find(PlanField::Raid)) {
        int level = 0;
        if (auto fault = read.label(PlanField::Raid, *raid, level)) {
            return fault;
        }
        // For this field the position of the label is the enum's value, which the cast relies on.
        plan.raid = static_cast<RaidLevel>(level);
    }
    if (const Json* arraySize = read.find(PlanField::ArraySize)) {
        if (auto fault = read.whole(PlanField::ArraySize, *arraySize, plan.arraySize,
                                    FieldContext{plan.raid, 0})) {
            return fault;
        }
    }
    if (const Json* spares = read.find(PlanField::Spares)) {
        if (auto fault = read.whole(PlanField::Spares, *spares, plan.spares)) {
            return fault;
        }
    }
    return std::nullopt;
}

std::optional<Fault> decodeTarget(const FieldReader& read, SitePlan& plan) {
    const Json* days = read.find(PlanField::Days);
    const Json* hours = read.find(PlanField::Hours);
    const Json* drives = read.find(PlanField::Drives);
    // One of days and hours beside drives is already a conflict. The site either asks for a
    // recording time or says how many drives it has, and the plan's target holds one of the two.
    if (drives && (days || hours)) {
        return Fault{"drives", "wants either days and hours, or drives, found both"};
    }
    if (drives) {
        InstalledDrives installed;
        if (auto fault = read.whole(PlanField::Drives, *drives, installed.count)) {
            return fault;
        }
        plan.target = installed;
        return std::nullopt;
    }
    // No target at all is not refused here, for it may be allowed: decodeSite decides that once
    // the groups and their retentions are known.
    if (!days && !hours) {
        plan.target = RecordingPeriod{};
        return std::nullopt;
    }
    // Days and hours of 0 are a time not set yet, which the checks refuse as such.
    RecordingPeriod period;
    if (days) {
        if (auto fault = read.whole(PlanField::Days, *days, period.days)) {
            return fault;
        }
    }
    if (hours) {
        if (auto fault = read.real(PlanField::Hours, *hours, period.hours)) {
            return fault;
        }
        // -0 hours are 0 hours; the plan does not echo a sign it never uses.
        if (period.hours == 0.0) {
            period.hours = 0.0;
        }
    }
    plan.target = period;
    return std::nullopt;
}

// The price, its currency and the project: shapes only; their ranges are the checks'.
std::optional<Fault> decodeProject(const FieldReader& read, SitePlan& plan) {
    // Price and currency are read into locals first, so that the plan's optional members become
    // set just when a value was read.
    if (const Json* price = read.find(PlanField::PricePerDrive)) {
        double value = 0.0;
        if (auto fault = read.real(PlanField::PricePerDrive, *price, value)) {
            return fault;
        }
        plan.pricePerDrive = value;
    }
    if (const Json* currency = read.find(PlanField::Currency)) {
        std::string text;
        if (auto fault = read.text(PlanField::Currency, *currency, text)) {
            return fault;
        }
        plan.currency = std::move(text);
    }
    const Json* project = read.find(PlanField::Project);
    if (!project) {
        return std::nullopt;
    }
    const std::string path = read.field(PlanField::Project);
    if (!project->is_object()) {
        return Fault{path, wants(rangeText(PlanField::Project), describe(*project))};
    }
    // Gathered apart and moved into the plan at the end, so that a fault in one member leaves the
    // plan without a project rather than with half of one.
    PlanProject out;
    // Walks the keys of the document instead of the rules, so one pass both finds unknown members
    // and reads known ones. An empty object gives a project with no member set.
    for (auto it = project->begin(); it != project->end(); ++it) {
        const auto member = findProjectField(it.key());
        if (!member) {
            std::string keys;
            for (const ProjectFieldRule& rule : projectFieldRules()) {
                keys += keys.empty() ? "" : ", ";
                keys += rule.key;
            }
            return Fault{memberPath(path, it.key()), "unknown field; wants one of " + keys, true};
        }
        if (!it.value().is_string()) {
            return Fault{memberPath(path, it.key()),
                         wants(projectRangeText(*member), describe(it.value()))};
        }
        // The rule holds a pointer to a member of PlanProject, and the access through it picks the
        // text to fill. A new project field therefore needs a rule and no further branch here.
        out.*projectFieldRule(*member).member = it.value().get<std::string>();
    }
    plan.project = std::move(out);
    return std::nullopt;
}

// An empty array passes as far as shape goes. The groups are sized once and then decoded in place,
// in document order, stopping at the first group with a fault.
std::optional<Fault> decodeGroups(const FieldReader& read, SitePlan& plan) {
    const Json* groups = read.find(PlanField::Groups);
    if (!groups) {
        return missing("groups", rangeText(PlanField::Groups));
    }
    if (!groups->is_array()) {
        return Fault{"groups", wants(rangeText(PlanField::Groups), describe(*groups))};
    }
    // Refused whole, before any is read: a window does not open, nor a batch plan, so many.
    if (groups->size() > kMostGroups) {
        return Fault{"groups", wants(rangeText(PlanField::Groups),
                                     std::to_string(groups->size()) + " groups")};
    }
    plan.groups.assign(groups->size(), CameraGroup{});
    for (std::size_t i = 0; i < groups->size(); ++i) {
        if (auto fault = decodeGroup((*groups)[i], elementPath("groups", i), plan.groups[i])) {
            return fault;
        }
    }
    return std::nullopt;
}

// Reads the fields of a site into a plan, the groups last: the shape of the document, not the
// ranges of its values.
std::optional<Fault> decodeSite(const Json& root, SitePlan& plan) {
    // The name "plan" stands for the root, which has no path. decodeJsonText turns it back into an
    // empty path to find the place, while the message still shows it.
    if (!root.is_object()) {
        return Fault{"plan", wants("an object with the fields of a plan", describe(root))};
    }
    if (auto fault = unknownField(root, "", FieldScope::Plan, false)) {
        return fault;
    }
    const FieldReader read{root, ""};
    if (auto fault = decodeStorage(read, plan)) {
        return fault;
    }
    if (auto fault = decodeRaid(read, plan)) {
        return fault;
    }
    if (auto fault = decodeTarget(read, plan)) {
        return fault;
    }
    if (auto fault = decodeProject(read, plan)) {
        return fault;
    }
    if (auto fault = decodeGroups(read, plan)) {
        return fault;
    }
    // A site whose groups all keep their own retention may leave its time out.
    const bool timed =
        read.find(PlanField::Days) || read.find(PlanField::Hours) || read.find(PlanField::Drives);
    // This has to wait until the groups are decoded. A site without days, hours or drives passes
    // if its groups all have a retention; with one group lacking it, days is reported as missing.
    if (!timed && !everyGroupRetains(plan.groups)) {
        return missing("days", "days and hours, or drives");
    }
    return std::nullopt;
}

// Builds the form that the file readers share, for instance "plan.json:12:5: groups[0].cameras:
// wants ...". With an empty field the reason follows the place directly.
std::string placedMessage(std::string_view fileName, TextPlace place, std::string_view field,
                          std::string_view reason) {
    std::string out = std::string(fileName) + ":" + std::to_string(place.line) + ":" +
                      std::to_string(place.column) + ": ";
    // The limit is counted in bytes: a path of 250 bytes is shown as its first 200 followed by
    // three dots. The lookup of the place uses the whole path, so cutting it here does not move
    // the line or column.
    if (!field.empty()) {
        // A field named by a long key is cut, so that the message stays one readable line.
        out += field.size() > kLongestShownField
                   ? std::string(field.substr(0, kLongestShownField)) + "..."
                   : std::string(field);
        out += ": ";
    }
    return out + std::string(reason);
}

// The plan of a JSON text, or the message of its first fault of shape.
struct DecodedJson {
    // Plan and document are set together on success, with an empty error; on a fault both are
    // empty and the error is filled. Callers may thus test the plan alone.
    std::optional<SitePlan> plan;
    // Kept beside the plan so that refusals found later, by path, can still be traced to their
    // offsets in the text.
    std::optional<PositionedJson> document;
    std::string error;
};

DecodedJson decodeJsonText(std::string_view text, std::string_view fileName) {
    // The depth and the number of values are bounded while parsing. A fault found there carries
    // its own offset, since there is no document yet to look a path up in.
    auto read = readPositionedJson(text, kNotedDepth, kMostPlanValues);
    if (const auto* fault = std::get_if<JsonFault>(&read)) {
        return {std::nullopt, std::nullopt,
                placedMessage(fileName, placeOf(text, fault->offset), fault->field, fault->reason)};
    }
    auto& document = std::get<PositionedJson>(read);
    SitePlan plan;
    if (auto fault = decodeSite(document.root(), plan)) {
        // An empty path finds the root itself, which is where a text whose root is not an object
        // is faulted.
        const std::string field = fault->field == "plan" ? "" : fault->field;
        return {std::nullopt, std::nullopt,
                placedMessage(fileName, placeOf(text, document.offsetOf(field, fault->atKey)),
                              fault->field, fault->reason)};
    }
    // The plan holds what the document said; the places of its refusals are found in the text.
    document.releaseRoot();
    return {std::move(plan), std::move(document), {}};
}

// Whether a field is a column of a CSV plan: a group's field of one value, or one of the
// events'. A schedule and the events as an object need a JSON plan.
bool isCsvColumn(const FieldRule& rule) {
    // Lists and objects do not fit in one cell, and a period's fields are left out because period
    // rows have a header of their own. The fields of events are columns here, although JSON nests
    // them in an object.
    const bool groupValue = rule.scope == FieldScope::Plan && rule.ofGroup &&
                            rule.kind != FieldKind::List && rule.kind != FieldKind::Object;
    return groupValue || rule.scope == FieldScope::Events;
}

std::string csvColumns() {
    std::string out;
    for (const FieldRule& rule : planFieldRules()) {
        if (isCsvColumn(rule)) {
            out += out.empty() ? "" : ", ";
            out += rule.key;
        }
    }
    // The schedule is a list and so fails the column test above, yet a group table may have a
    // column of that key holding a count of periods. It is added by hand to make the list of
    // accepted columns complete.
    return out + ", " + std::string(fieldRule(PlanField::Schedule).key);
}

// What one CSV row gives beyond a group's members.
struct CsvRowValues {
    // The rate, the retention and the events are each built from several cells, so their parts
    // wait here until the whole row is read. An empty optional means an empty cell or no such
    // column.
    std::optional<int> frameRate;
    std::optional<double> customKbps;
    std::optional<std::int32_t> retentionDays;
    std::optional<double> retentionHours;
    std::optional<double> events[4]; // perHour, preSeconds, eventSeconds, postSeconds
};

// The place of an events field among CsvRowValues::events.
std::optional<std::size_t> eventsSlot(PlanField field) {
    // The slots follow the order in which EventRecording is filled from them. No value also
    // answers whether a field belongs to the events at all, which cellReason uses as its test.
    switch (field) {
    case PlanField::EventsPerHour:
        return 0;
    case PlanField::EventsPreSeconds:
        return 1;
    case PlanField::EventsEventSeconds:
        return 2;
    case PlanField::EventsPostSeconds:
        return 3;
    default:
        return std::nullopt;
    }
}

// A whole number that 32 bits hold, as a cell gives it.
std::optional<std::int32_t> wholeCell(double value) {
    // The bound is 2 to the 31st: 2147483647 passes and 2147483648 does not. The comparison is
    // written negated so that a NaN would fail it as well, and infinity, which equals its own
    // truncation, is stopped by it.
    if (value != std::trunc(value) || !(std::fabs(value) < 2147483648.0)) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(value);
}

// The shape of one CSV cell: the reason it cannot be the field's value, if it cannot.
std::optional<std::string> cellReason(PlanField field, std::string_view cell, CameraGroup& group,
                                      CsvRowValues& row) {
    // Quotes the cell as it stands in the file, also where a cleaned text was what got read.
    const auto wantsCell = [&](const FieldContext& context = {}) {
        return wants(rangeText(field, context), plan_text::quoted(cell));
    };
    switch (fieldRule(field).kind) {
    case FieldKind::Text:
        // Text and label cells go through csvCellText, number cells are parsed as they are. The
        // other reading paths for CSV cells make the same distinction.
        group.name.assign(csvCellText(cell));
        return std::nullopt;
    case FieldKind::Label: {
        // The standard must already be in the group when a frame rate comes by; groupRow walks the
        // fields in table order to make sure of it.
        const FieldContext context{RaidLevel::None, group.standard};
        const auto read = readFieldText(field, csvCellText(cell), context);
        if (!read) {
            return wantsCell(context);
        }
        if (field == PlanField::Resolution) {
            group.resolution = read.value->position;
        } else if (field == PlanField::Standard) {
            group.standard = read.value->position;
        } else {
            // Of the labels that are group columns, the frame rate is the one left. It waits in
            // the row values because customKbps may yet turn the rate into a customized one.
            row.frameRate = read.value->position;
        }
        return std::nullopt;
    }
    case FieldKind::Whole:
    case FieldKind::Real: {
        // Whole numbers are parsed as reals too, so that "4.0" counts as 4 cameras while "4.5" is
        // refused by wholeCell. Ranges are left to checkGroup, which groupRow calls after the last
        // cell.
        const auto number = parseFieldReal(cell);
        if (!number) {
            return wantsCell();
        }
        const double value = *number.value;
        if (field == PlanField::Cameras || field == PlanField::RetentionDays) {
            const auto whole = wholeCell(value);
            if (!whole) {
                return wantsCell();
            }
            (field == PlanField::Cameras ? group.cameras : row.retentionDays.emplace()) = *whole;
        } else if (field == PlanField::CustomKbps) {
            row.customKbps = value;
        } else if (field == PlanField::HoursPerDay) {
            group.hoursPerDay = value;
        } else if (field == PlanField::ActivityPercent) {
            group.activityPercent = value;
        } else if (field == PlanField::RetentionHours) {
            // A negative zero becomes a plain zero, as in the JSON reader.
            row.retentionHours = value == 0.0 ? 0.0 : value;
        } else if (const auto slot = eventsSlot(field)) {
            row.events[*slot] = value;
        }
        return std::nullopt;
    }
    default:
        return wantsCell();
    }
}

} // namespace

// Reads the whole file or standard input into memory, up to the plan size limit. Errors name the
// file by shownName, while path is what gets opened.
Checked<std::string> readPlanFileText(const std::string& path, std::string_view shownName,
                                      PlanFileSource source) {
    using Result = Checked<std::string>;
    const std::string shown(shownName);
    // A dash means standard input for AnyFile alone. With RegularFileOnly it is an ordinary file
    // name.
    const bool standardInput = source == PlanFileSource::AnyFile && path == "-";
    // A window must not wait on a FIFO's writer: the file is opened without blocking, and
    // anything but a regular file is refused before it is read.
    const int flags =
        O_RDONLY | O_CLOEXEC | (source == PlanFileSource::RegularFileOnly ? O_NONBLOCK : 0);
    const int fd = standardInput ? STDIN_FILENO : ::open(path.c_str(), flags);
    if (fd < 0) {
        return Result::fail("cannot read " + shown + ": " + std::strerror(errno));
    }
    // After the open, each way out goes through here, so the descriptor is closed once and
    // standard input is left open. The error text is built as the argument, before close runs, so
    // close cannot change the errno it describes.
    const auto done = [&](Result result) {
        if (!standardInput) {
            ::close(fd);
        }
        return result;
    };
    // The open descriptor is examined, not the path, so the file that was checked is the file that
    // is read, even if the path is given to another one in between.
    if (source == PlanFileSource::RegularFileOnly) {
        struct stat info {};
        if (::fstat(fd, &info) != 0) {
            return done(Result::fail("cannot read " + shown + ": " + std::strerror(errno)));
        }
        if (!S_ISREG(info.st_mode)) {
            return done(Result::fail(shown + ": not a regular file; a plan is read from a file"));
        }
    }
    std::string text;
    std::array<char, 64 * 1024> buffer{};
    for (;;) {
        // A read may return fewer bytes than asked for, from a pipe for example, so the loop goes
        // on until it returns 0. A read interrupted by a signal is repeated rather than reported.
        const ssize_t got = ::read(fd, buffer.data(), buffer.size());
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return done(Result::fail("cannot read " + shown + ": " + std::strerror(errno)));
        }
        if (got == 0) {
            break;
        }
        text.append(buffer.data(), static_cast<std::size_t>(got));
        // Tested after each chunk, so an endless input is given up at most one buffer of 64 KiB
        // past the limit. A file of exactly the limit is accepted.
        if (text.size() > kLargestPlanFile) {
            return done(Result::fail(shown + ": larger than " +
                                     std::to_string(kLargestPlanFile / (1024 * 1024)) +
                                     " MiB; not a plan file"));
        }
    }
    return done(Result::ok(std::move(text)));
}

// The strict reading: a plan with any refusal is a failure here, and the message is that of the
// first refusal. Callers that want the plan along with its refusals use readPlanJsonAsIs.
Checked<SitePlan> readPlanJson(std::string_view text, std::string_view fileName) {
    auto read = readPlanJsonAsIs(text, fileName);
    if (!read) {
        return Checked<SitePlan>::fail(std::move(read.error));
    }
    if (!read.value->refusals.empty()) {
        return Checked<SitePlan>::fail(std::move(read.value->refusals.front().message));
    }
    return Checked<SitePlan>::ok(std::move(read.value->plan));
}

// Fails on faults of syntax and shape, where there is no whole plan to give. Values out of range
// do not fail it: the plan is returned as written, with a list of placed refusals beside it.
Checked<PlanAsRead> readPlanJsonAsIs(std::string_view text, std::string_view fileName) {
    auto decoded = decodeJsonText(text, fileName);
    if (!decoded.plan) {
        return Checked<PlanAsRead>::fail(std::move(decoded.error));
    }
    PlanAsRead out;
    out.plan = std::move(*decoded.plan);
    std::vector<Refusal> refusals = planRefusals(out.plan);
    std::vector<PositionedJson::Field> fields;
    fields.reserve(refusals.size());
    // One lookup entry for each refusal, in the same order, so that places[i] below belongs to
    // refusals[i]. The false asks for the place of the value, not of its key.
    for (const Refusal& refusal : refusals) {
        fields.push_back({refusal.field, false});
    }
    // All offsets are turned into lines and columns in one call. Without refusals the document is
    // not asked at all.
    const std::vector<TextPlace> places = placesOf(
        text, refusals.empty() ? std::vector<std::size_t>{} : decoded.document->offsetsOf(fields));
    for (std::size_t i = 0; i < refusals.size(); ++i) {
        // Built before the refusal is moved into the result, since it reads the refusal's field
        // and reason.
        std::string message =
            placedMessage(fileName, places[i], refusals[i].field, refusals[i].reason);
        out.refusals.push_back({std::move(refusals[i]), places[i], std::move(message)});
    }
    return Checked<PlanAsRead>::ok(std::move(out));
}

// For a value that is already parsed, where no text and so no line or column exists: the origin
// takes their place at the head of the message. It shares decodeSite with the file reader, so the
// same fields are accepted.
Checked<SitePlan> readPlanValue(const nlohmann::ordered_json& value, std::string_view origin) {
    SitePlan plan;
    auto fault = decodeSite(value, plan);
    if (!fault) {
        // The checks run just when the shape was right, for a half decoded plan would be refused
        // for values it never received. A refusal is then reported in the same form as a fault of
        // shape.
        if (auto refusal = checkPlan(plan)) {
            fault = Fault{std::move(refusal->field), std::move(refusal->reason)};
        }
    }
    if (fault) {
        return Checked<SitePlan>::fail(std::string(origin) + ": " + fault->field + ": " +
                                       fault->reason);
    }
    return Checked<SitePlan>::ok(std::move(plan));
}

namespace {

// The blocks of a CSV plan after its groups.
enum class CsvBlock { Groups, Periods, Settings, Results };

constexpr std::string_view kGroupColumn = "group";

// A period row's columns besides the group's name, in the order of the period fields.
constexpr PlanField kPeriodColumns[] = {
    PlanField::PeriodName,       PlanField::PeriodHours,           PlanField::PeriodFrameRate,
    PlanField::PeriodCustomKbps, PlanField::PeriodActivityPercent, PlanField::EventsPerHour,
    PlanField::EventsPreSeconds, PlanField::EventsEventSeconds,    PlanField::EventsPostSeconds};

// The site settings that setting rows give, by their keys.
bool isSettingField(const FieldRule& rule) {
    // Leaves out the groups, which have rows of their own, and the project object, whose members
    // come as settings with a prefix.
    return rule.scope == FieldScope::Plan && !rule.ofGroup && rule.kind != FieldKind::List &&
           rule.kind != FieldKind::Object;
}

// Put before a project member's key in a setting row, so that a project's name cannot be taken for
// another setting. It matches the path that JSON gives the same member.
constexpr std::string_view kProjectPrefix = "project.";

std::string settingKeys() {
    std::string out;
    for (const FieldRule& rule : planFieldRules()) {
        if (isSettingField(rule)) {
            out += out.empty() ? "" : ", ";
            out += rule.key;
        }
    }
    for (const ProjectFieldRule& rule : projectFieldRules()) {
        out += ", " + std::string(kProjectPrefix) + std::string(rule.key);
    }
    return out;
}

// The keys of results that an export writes beside the settings, which are not read.
bool isGroupResultKey(std::string_view key) {
    // A result column is skipped on reading, so a key that is also an input field must not count
    // as one, or its values would be dropped. That is why the lookup among the group's fields
    // stands in the test.
    for (const GroupResultField& field : groupResultFields()) {
        if (plan_text::sameLabel(field.key, key) && !findPlanField(field.key, true) &&
            field.kind != ResultKind::Periods) {
            return true;
        }
    }
    return false;
}

bool isPeriodResultKey(std::string_view key) {
    // The same rule for period rows: a key shared with a field of the period is an input and is
    // not skipped.
    for (const PeriodResultField& field : periodResultFields()) {
        if (plan_text::sameLabel(field.key, key) &&
            !findScopedField(field.key, FieldScope::Period)) {
            return true;
        }
    }
    return false;
}

std::optional<PlanField> findPeriodColumn(std::string_view key) {
    // Searches the period columns alone, not all rules. Several enumerators share one key, hours
    // and customKbps among them, and a search of the whole table could return the site's or the
    // group's field.
    for (const PlanField field : kPeriodColumns) {
        if (plan_text::sameLabel(fieldRule(field).key, key)) {
            return field;
        }
    }
    return std::nullopt;
}

// The number between "[" and "]" at the start of a field's rest ("[2].hours"), and the rest
// after its "].".
std::optional<std::pair<std::size_t, std::string_view>> indexed(std::string_view text) {
    // For "[2].hours" the bracket closes at 2, the digits give index 2, and dropping 4 characters
    // leaves "hours".
    const std::size_t close = text.find(']');
    std::size_t index = 0;
    if (!text.starts_with('[') || close == std::string_view::npos) {
        return std::nullopt;
    }
    // The number must end exactly at the bracket, so "[2x]" gives no index, nor does "[]", where
    // there is no digit to read.
    const auto [end, error] = std::from_chars(text.data() + 1, text.data() + close, index);
    if (error != std::errc() || end != text.data() + close) {
        return std::nullopt;
    }
    // The minimum covers a text that ends with its bracket: "[2]" has 3 characters, fewer than the
    // 4 to drop, and the rest is then empty.
    text.remove_prefix(std::min(text.size(), close + 2));
    return std::pair{index, text};
}

// The text of a cell of the row, or empty past its kept cells.
std::string_view cellAt(const CsvRecord& row, std::size_t at) {
    // The view points into the row's own cell, so it is valid as long as the row is.
    return at < row.cells.size() ? std::string_view(row.cells[at].text) : std::string_view();
}

// Whether the row's cells are these words, without regard to case, and nothing else.
bool rowIs(const CsvRecord& row, std::initializer_list<std::string_view> words) {
    if (row.filled != words.size()) {
        return false;
    }
    std::size_t i = 0;
    for (const std::string_view word : words) {
        if (!plan_text::sameLabel(csvCellText(cellAt(row, i++)), word)) {
            return false;
        }
    }
    return true;
}

// Reads a CSV plan in one pass, and for one use: read() moves the plan out and nothing is reset.
// The current block decides which method takes a row. Period rows are matched to groups by order,
// so the groups must all be read before the first of them, and a group is finished when the row
// after its last period arrives, or at the end.
class CsvPlanReader {
public:
    // The file name is kept as a view, so its text must live as long as the reader.
    CsvPlanReader(std::string_view text, std::string_view fileName)
        : m_reader(text), m_file(fileName) {}

    Checked<CsvPlan> read();

private:
    using Fault = std::optional<std::string>;

    std::string message(std::size_t line, std::size_t column, std::string_view field,
                        std::string_view reason) const {
        return placedMessage(m_file, TextPlace{line, column}, field, reason);
    }
    std::string cellMessage(const CsvCell& cell, std::string_view field,
                            std::string_view reason) const {
        return message(cell.line, cell.column, field, reason);
    }

    std::optional<CsvBlock> blockOf(const CsvRecord& row) const;
    Fault cellCount(const CsvRecord& row, std::size_t count) const;
    Fault groupHeader(const CsvRecord& header);
    Fault groupRow(const CsvRecord& row);
    Fault periodHeader(const CsvRecord& header);
    Fault periodRow(const CsvRecord& row);
    Fault readPeriod(const CsvRecord& row, const CameraGroup& group, SchedulePeriod& period) const;
    Fault settingRow(const CsvRecord& row);
    Fault finishGroup(std::size_t group);
    Fault finishPeriods(bool atEnd);
    std::size_t expectedRows(std::size_t group) const;

    CsvReader m_reader;
    std::string_view m_file;
    CsvPlan m_plan;
    // Starts at the groups because the first record is their header. It changes when a row names
    // the columns of another block.
    CsvBlock m_block = CsvBlock::Groups;
    // The blocks begun so far. It keeps a block from coming twice, and it tells expectedRows
    // whether the periods have been given.
    std::vector<CsvBlock> m_seen;
    // The header of the block the rows are in, to name a cell the CSV reader faults.
    std::vector<std::string> m_columns;
    // The line of the latest group or period header; the message about missing group rows points
    // at it.
    std::size_t m_headerLine = 1;

    // The groups' columns, by the place of their field among the plan fields.
    std::size_t m_groupCells = 0;
    // Indexed by the enumerator's value and sized by the number of rules, so the rule table must
    // have as many entries as PlanField has enumerators.
    std::vector<std::optional<std::size_t>> m_groupColumnOf;
    std::optional<std::size_t> m_scheduleColumn;
    // Runs parallel to the plan's groups, as m_events does. A byte is enough, since a count is
    // compared with the most periods before it is stored.
    std::vector<std::uint8_t> m_scheduled; // the periods of each group's schedule, or 0
    std::vector<bool> m_events;            // whether the group records on events

    // The periods' columns, and the group whose period rows come next.
    std::size_t m_periodCells = 0;
    std::vector<std::optional<std::size_t>> m_periodColumnOf;
    std::size_t m_groupNameColumn = 0;
    // The groups before this one are finished and judged. Periods are appended to this one.
    std::size_t m_nextGroup = 0;
    // The period rows already taken for m_nextGroup; it goes back to 0 when that group is
    // finished.
    std::size_t m_taken = 0;
    // The period rows of all groups together, held against the most that a CSV plan may have.
    std::size_t m_periodRows = 0;
};

// Asked of each row after the first, whatever block is being read, so a block ends where the next
// one's naming row stands. No value means an ordinary row of the current block.
std::optional<CsvBlock> CsvPlanReader::blockOf(const CsvRecord& row) const {
    if (rowIs(row, {"setting", "value"})) {
        return CsvBlock::Settings;
    }
    if (rowIs(row, {"result", "value"})) {
        return CsvBlock::Results;
    }
    // Every cell names a period's column or result, one of them the group's: no group's row
    // does, for a group's cameras are a number.
    if (row.cells.empty() || !plan_text::sameLabel(csvCellText(row.cells[0].text), kGroupColumn)) {
        return std::nullopt;
    }
    // One cell that is neither a period's column nor a period's result makes this an ordinary row.
    // A row with "group" alone does count as a period header, and periodHeader then refuses it for
    // the missing hours.
    for (std::size_t i = 1; i < row.cells.size() && i < row.filled; ++i) {
        const std::string_view name = row.cells[i].text;
        if (!findPeriodColumn(name) && !isPeriodResultKey(name)) {
            return std::nullopt;
        }
    }
    return CsvBlock::Periods;
}

// A row has a cell for each column of its header; the empty cells a spreadsheet adds past
// them are taken.
CsvPlanReader::Fault CsvPlanReader::cellCount(const CsvRecord& row, std::size_t count) const {
    // With 5 columns, a row of 7 cells whose last 2 are empty passes, a row of 4 cells is refused
    // with 4 found, and one with text in its sixth cell is refused with 6 found.
    if (row.count >= count && row.filled <= count) {
        return std::nullopt;
    }
    return message(row.line, 1, "",
                   wants(std::to_string(count) + " cells, one for each column of the header row",
                         std::to_string(row.count < count ? row.count : row.filled)));
}

CsvPlanReader::Fault CsvPlanReader::groupHeader(const CsvRecord& header) {
    m_groupColumnOf.assign(planFieldRules().size(), std::nullopt);
    // Empty cells that a spreadsheet adds after the header's are no columns.
    m_groupCells = header.filled;
    m_headerLine = header.line;
    // Maps each column to its field, in whatever order the file has them. The names are also kept,
    // to name the column if the CSV reader faults a cell later on.
    for (std::size_t i = 0; i < header.cells.size() && i < header.filled; ++i) {
        const CsvCell& name = header.cells[i];
        m_columns.push_back(name.text);
        std::optional<PlanField> field;
        for (const FieldRule& rule : planFieldRules()) {
            if (isCsvColumn(rule) && plan_text::sameLabel(rule.key, name.text)) {
                field = rule.field;
            }
        }
        const bool schedule = plan_text::sameLabel(name.text, fieldRule(PlanField::Schedule).key);
        if (!field && !schedule) {
            // Columns of results are passed over, so a table that carries calculated figures
            // beside its inputs can be read. Their cells are not looked at in the rows.
            if (isGroupResultKey(name.text)) {
                continue;
            }
            return cellMessage(name, plan_text::quoted(name.text),
                               "unknown column; wants one of " + csvColumns());
        }
        // A reference to the slot of this column, so that the test for a repeated column and the
        // assignment below work on the same place. The field is dereferenced just when the column
        // is not the schedule.
        auto& at = schedule ? m_scheduleColumn : m_groupColumnOf[static_cast<std::size_t>(*field)];
        if (at) {
            return cellMessage(
                name, schedule ? fieldRule(PlanField::Schedule).key : fieldRule(*field).key,
                "wants the column once, found it again");
        }
        at = i;
    }
    const auto has = [&](PlanField f) {
        return m_groupColumnOf[static_cast<std::size_t>(f)].has_value();
    };
    // Customized rates, alone or in the periods of a schedule, let the resolution and the
    // standard be left out.
    const bool customColumn = has(PlanField::CustomKbps) || m_scheduleColumn;
    // This asks for columns, not for values. With a customKbps or schedule column the resolution
    // may be missing from the header, and groupRow still requires it of a row that leaves
    // customKbps empty and has no schedule.
    for (const PlanField required :
         {PlanField::Name, PlanField::Cameras, PlanField::Resolution, PlanField::Standard}) {
        const bool optional =
            customColumn && (required == PlanField::Resolution || required == PlanField::Standard);
        if (!has(required) && !optional) {
            return message(header.line, 1, fieldRule(required).key,
                           "missing; wants a column of that name");
        }
    }
    if (!has(PlanField::FrameRate) && !has(PlanField::CustomKbps) && !m_scheduleColumn) {
        return message(header.line, 1, "frameRate",
                       "missing; wants a frameRate or a customKbps column, or schedule");
    }
    return std::nullopt;
}

CsvPlanReader::Fault CsvPlanReader::groupRow(const CsvRecord& row) {
    // Tested before the row is parsed, so the row past the limit is refused for its number and not
    // for anything in it.
    if (m_plan.groups.size() == kMostGroups) {
        return message(
            row.line, 1, "groups",
            wants("at most " + std::to_string(kMostGroups) + " camera group rows", "more"));
    }
    if (auto fault = cellCount(row, m_groupCells)) {
        return fault;
    }
    // Null covers two cases: the header has no such column, or the row's kept cells end before it.
    // Callers treat both as an empty cell.
    const auto cellOf = [&](PlanField f) -> const CsvCell* {
        const auto& at = m_groupColumnOf[static_cast<std::size_t>(f)];
        return at && *at < row.cells.size() ? &row.cells[*at] : nullptr;
    };
    // Without a cell the message points at the first column of the row.
    const auto place = [&](PlanField f) {
        const CsvCell* cell = cellOf(f);
        return cell ? std::pair{cell->line, cell->column} : std::pair{row.line, std::size_t{1}};
    };
    const auto given = [&](PlanField f) {
        const CsvCell* cell = cellOf(f);
        return cell != nullptr && !cell->text.empty();
    };

    // A count of periods stands for the group's own rate, hours and share.
    std::uint8_t periods = 0;
    if (m_scheduleColumn && *m_scheduleColumn < row.cells.size() &&
        !row.cells[*m_scheduleColumn].text.empty()) {
        const CsvCell& cell = row.cells[*m_scheduleColumn];
        const auto number = parseFieldReal(cell.text);
        // A cell that is no number becomes 0, which the range test below refuses, so both faults
        // share one message. "2.5" is in range and is stopped by the truncation test.
        const double count = number ? *number.value : 0.0;
        if (!(count >= 1.0 && count <= static_cast<double>(kMostSchedulePeriods)) ||
            count != std::trunc(count)) {
            return cellMessage(
                cell, "schedule",
                wants("a count of periods from 1 to " + std::to_string(kMostSchedulePeriods),
                      plan_text::quoted(cell.text)));
        }
        periods = static_cast<std::uint8_t>(count);
        // Only filled cells conflict with the schedule. The columns themselves may exist, as they
        // must in a table that mixes scheduled groups with plain ones.
        for (const PlanField f :
             {PlanField::FrameRate, PlanField::CustomKbps, PlanField::HoursPerDay,
              PlanField::ActivityPercent, PlanField::EventsPerHour, PlanField::EventsPreSeconds,
              PlanField::EventsEventSeconds, PlanField::EventsPostSeconds}) {
            if (given(f)) {
                const auto [line, column] = place(f);
                return message(line, column, fieldRule(f).key,
                               "wants no " + std::string(fieldRule(f).key) +
                                   " of the group beside a schedule; each period gives its own");
            }
        }
    }
    // For a scheduled group the resolution and the standard cannot be demanded yet, because the
    // rates of its periods are not known. finishGroup asks for them once they are.
    const bool custom = periods > 0 || given(PlanField::CustomKbps);
    CameraGroup group;
    CsvRowValues values;
    // In field order: the standard comes before the frame rate, whose list it chooses.
    for (const FieldRule& rule : planFieldRules()) {
        if (!isCsvColumn(rule)) {
            continue;
        }
        const CsvCell* cell = cellOf(rule.field);
        const bool empty = !cell || cell->text.empty();
        if (rule.field == PlanField::Resolution) {
            group.givesResolution = !empty;
        } else if (rule.field == PlanField::Standard) {
            group.givesStandard = !empty;
        }
        if (empty) {
            // The hours, the activity, the retention and the events may be empty and then keep
            // their defaults. An empty name is let through here as well, and is left to
            // checkGroup.
            const bool required = rule.field == PlanField::Cameras ||
                                  (!custom && (rule.field == PlanField::Resolution ||
                                               rule.field == PlanField::Standard ||
                                               rule.field == PlanField::FrameRate));
            if (rule.field == PlanField::Name || !required) {
                continue;
            }
            const auto [line, column] = place(rule.field);
            // The standard has been read by the time a frame rate is found missing, so the message
            // lists the rates of the right standard.
            const FieldContext context{RaidLevel::None, group.standard};
            return message(
                line, column, rule.key,
                "missing; wants " + rangeText(rule.field, context) +
                    (rule.field == PlanField::FrameRate ? std::string(kOrRate) : std::string()));
        }
        if (auto reason = cellReason(rule.field, cell->text, group, values)) {
            return cellMessage(*cell, rule.key, *reason);
        }
    }
    // A customized rate wins over a frame rate in the same row, and the frame rate is kept beside
    // it as in the JSON reader.
    if (values.customKbps) {
        group.rate = CustomKbps{*values.customKbps, values.frameRate};
    } else {
        // Position 0 comes about just for a scheduled group: any other row without customKbps has
        // been refused above if its frame rate was empty. The rates of such a group are those of
        // its periods.
        group.rate = FrameRatePosition{values.frameRate.value_or(0)};
    }
    if (values.retentionDays || values.retentionHours) {
        group.retention =
            RecordingPeriod{values.retentionDays.value_or(0), values.retentionHours.value_or(0.0)};
    }
    const auto& ev = values.events;
    // A single filled event column makes the group one that records on events. The rate per hour
    // and the length of an event are then required, while the seconds before and after count as 0.
    if (ev[0] || ev[1] || ev[2] || ev[3]) {
        if (given(PlanField::ActivityPercent)) {
            const auto [line, column] = place(PlanField::ActivityPercent);
            return message(line, column, "activityPercent",
                           "wants either activityPercent or the event columns, found both");
        }
        for (const PlanField required : {PlanField::EventsPerHour, PlanField::EventsEventSeconds}) {
            if (!ev[*eventsSlot(required)]) {
                const auto [line, column] = place(required);
                return message(line, column, fieldRule(required).key,
                               "missing; wants " + rangeText(required) +
                                   " beside the other event columns");
            }
        }
        group.events = EventRecording{*ev[0], ev[1].value_or(0.0), *ev[2], ev[3].value_or(0.0)};
    }
    // A scheduled group's own fields are judged now, beside a period that asks nothing of them;
    // its periods once their rows are read.
    CameraGroup judged = group;
    if (periods > 0) {
        // One period over the whole day with a customized rate and full activity: it gives the
        // check a schedule to look at while the group's real periods are still to come.
        judged.schedule = {SchedulePeriod{{}, kDayHours, CustomKbps{1.0}, kPercent, {}}};
    }
    if (auto refusal = checkGroup(judged)) {
        constexpr std::string_view kEventsPrefix = "events.";
        // The check names a field by its path, and the row has columns: "events.perHour" loses its
        // prefix, "perHour" is found among the event fields, and its column gives the place. A
        // path that matches no column is placed at the start of the row.
        const bool ofEvents = std::string_view(refusal->field).starts_with(kEventsPrefix);
        const auto field =
            ofEvents
                ? findScopedField(std::string_view(refusal->field).substr(kEventsPrefix.size()),
                                  FieldScope::Events)
                : findPlanField(refusal->field, true);
        const auto [line, column] = field ? place(*field) : std::pair{row.line, std::size_t{1}};
        // A CSV row gives the events as columns of their own, named without the prefix.
        return message(line, column,
                       ofEvents && field ? std::string(fieldRule(*field).key) : refusal->field,
                       refusal->reason);
    }
    // The four lists grow together, so one index serves them all. A refused row has returned
    // before this and adds to none of them.
    m_plan.groups.push_back(std::move(group));
    m_plan.groupLines.push_back(row.line);
    m_scheduled.push_back(periods);
    // The rate per hour is required of a group with events, so its presence alone tells that the
    // group has them.
    m_events.push_back(values.events[0].has_value());
    return std::nullopt;
}

// Runs after read() has recorded the block and sized firstPeriods. The columns replace those of
// the groups, since the cells faulted from now on are those of period rows.
CsvPlanReader::Fault CsvPlanReader::periodHeader(const CsvRecord& header) {
    m_periodColumnOf.assign(planFieldRules().size(), std::nullopt);
    m_periodCells = header.filled;
    m_headerLine = header.line;
    m_columns.clear();
    std::optional<std::size_t> groupColumn;
    for (std::size_t i = 0; i < header.cells.size() && i < header.filled; ++i) {
        const CsvCell& name = header.cells[i];
        m_columns.push_back(name.text);
        const bool ofGroup = plan_text::sameLabel(csvCellText(name.text), kGroupColumn);
        const auto field = findPeriodColumn(name.text);
        // No unknown column can reach this point: blockOf has taken the row for a period header
        // because each name is a column or a result.
        if (!ofGroup && !field) {
            continue; // a period's result
        }
        auto& at = ofGroup ? groupColumn : m_periodColumnOf[static_cast<std::size_t>(*field)];
        if (at) {
            return cellMessage(name, ofGroup ? kGroupColumn : fieldRule(*field).key,
                               "wants the column once, found it again");
        }
        at = i;
    }
    // blockOf has already matched the first cell as the group's column, so a column is known here.
    m_groupNameColumn = groupColumn.value_or(0);
    // The one column that must exist. A missing rate is reported by the row that lacks it, as
    // either of two columns can give it.
    if (!m_periodColumnOf[static_cast<std::size_t>(PlanField::PeriodHours)]) {
        return message(header.line, 1, "hours", "missing; wants a column of that name");
    }
    return std::nullopt;
}

// A schedule of 3 expects 3 rows, and a plain group expects none. A group with events expects 1 if
// the file has a period block and 0 if it has none, so such a file may leave the period rows out
// altogether.
std::size_t CsvPlanReader::expectedRows(std::size_t group) const {
    if (m_scheduled[group] > 0) {
        return m_scheduled[group];
    }
    // The period of a group's events is given once the periods are.
    const bool periodsGiven =
        std::find(m_seen.begin(), m_seen.end(), CsvBlock::Periods) != m_seen.end();
    return m_events[group] && periodsGiven ? 1 : 0;
}

CsvPlanReader::Fault CsvPlanReader::finishGroup(std::size_t index) {
    CameraGroup& group = m_plan.groups[index];
    // A group without a schedule was judged in full by groupRow, and its period row, if it has
    // one, adds nothing.
    if (m_scheduled[index] == 0) {
        return std::nullopt;
    }
    const std::size_t line = m_plan.groupLines[index];
    if (group.schedule.size() < m_scheduled[index]) {
        return message(line, 1, "schedule",
                       wants(std::to_string(m_scheduled[index]) +
                                 " period rows of the group after the row naming the period "
                                 "columns",
                             std::to_string(group.schedule.size())));
    }
    // Now that the periods are in, it is known whether one of them uses a frame rate. If so the
    // group needs the resolution and the standard that groupRow let pass.
    const bool recommended = !customizedOnly(group);
    for (const PlanField f : {PlanField::Resolution, PlanField::Standard}) {
        if (recommended &&
            !(f == PlanField::Resolution ? group.givesResolution : group.givesStandard)) {
            return message(line, 1, fieldRule(f).key,
                           "missing; wants " + rangeText(f) +
                               " for the frame rates of the group's periods");
        }
    }
    // The second judgement, this time with the real periods in place of the one that groupRow put
    // into its copy.
    if (auto refusal = checkGroup(group)) {
        // A plan of this one group, made to reuse csvRefusalMessage, which finds lines by index.
        // The group becomes number 0 and its first period line number 0. Copying to the end of the
        // period lines is right because no row of a later group has been added yet.
        CsvPlan placed;
        placed.groupLines = {line};
        placed.firstPeriods = {0};
        placed.periodLines.assign(m_plan.periodLines.begin() +
                                      static_cast<std::ptrdiff_t>(m_plan.firstPeriods[index]),
                                  m_plan.periodLines.end());
        return csvRefusalMessage(placed, Refusal{"groups[0]." + refusal->field, refusal->reason},
                                 m_file);
    }
    return std::nullopt;
}

// Takes the groups whose period rows are all read, up to the group the next row is for; at
// the end of the rows, every group.
CsvPlanReader::Fault CsvPlanReader::finishPeriods(bool atEnd) {
    // Groups that expect no rows are passed in the same loop, as 0 taken equals 0 expected. With
    // 2, 0 and 1 rows expected, the third row finishes the first two groups and is left for the
    // third.
    while (m_nextGroup < m_plan.groups.size() && (atEnd || m_taken == expectedRows(m_nextGroup))) {
        // Too few rows are possible just at the end, since before it the loop runs on equality. A
        // scheduled group that falls short is reported by finishGroup, and a group with events
        // here.
        if (m_taken < expectedRows(m_nextGroup) && m_scheduled[m_nextGroup] == 0) {
            return message(m_plan.groupLines[m_nextGroup], 1, "",
                           wants("the period row of group " + std::to_string(m_nextGroup + 1) +
                                     "'s events after the row naming the period columns",
                                 "none"));
        }
        if (auto fault = finishGroup(m_nextGroup)) {
            return fault;
        }
        ++m_nextGroup;
        m_taken = 0;
    }
    return std::nullopt;
}

CsvPlanReader::Fault CsvPlanReader::readPeriod(const CsvRecord& row, const CameraGroup& group,
                                               SchedulePeriod& period) const {
    // The standard comes from the group's own row, so the same label in two period rows may stand
    // for different lists if their groups differ in standard.
    const FieldContext context{RaidLevel::None, group.standard};
    // An empty cell gives null here, unlike in groupRow, where the lookup returns the cell and its
    // text is tested apart.
    const auto cellOf = [&](PlanField f) -> const CsvCell* {
        const auto& at = m_periodColumnOf[static_cast<std::size_t>(f)];
        return at && *at < row.cells.size() && !row.cells[*at].text.empty() ? &row.cells[*at]
                                                                            : nullptr;
    };
    // Each cell given is read whole and within its range, at its place.
    std::optional<FieldValue> values[std::size(kPeriodColumns)];
    for (std::size_t k = 0; k < std::size(kPeriodColumns); ++k) {
        const PlanField f = kPeriodColumns[k];
        if (const CsvCell* cell = cellOf(f)) {
            const std::string_view text =
                fieldRule(f).kind == FieldKind::Text || fieldRule(f).kind == FieldKind::Label
                    ? csvCellText(cell->text)
                    : std::string_view(cell->text);
            // Shape and range are both checked at once, at the cell, where groupRow checks the
            // shape and leaves the range to checkGroup. The fault's reason is therefore ready to
            // show.
            FieldRead read = readFieldText(f, text, context);
            if (!read) {
                return cellMessage(*cell, fieldRule(f).key, read.fault->reason);
            }
            values[k] = std::move(read.value);
        }
    }
    // Looks a value up by its field's position among the period columns. It must be asked for
    // fields of that array alone: for another one the search ends past the array, and so would the
    // index.
    const auto value = [&](PlanField f) -> const std::optional<FieldValue>& {
        return values[static_cast<std::size_t>(
            std::find(std::begin(kPeriodColumns), std::end(kPeriodColumns), f) -
            std::begin(kPeriodColumns))];
    };
    // Points at the empty cell if the header has the column and the row reaches it, otherwise at
    // the start of the row.
    const auto missing = [&](PlanField f, std::string_view more) {
        const auto& at = m_periodColumnOf[static_cast<std::size_t>(f)];
        const std::size_t column =
            at && *at < row.cells.size() ? row.cells[*at].column : std::size_t{1};
        return message(row.line, column, fieldRule(f).key,
                       "missing; wants " + rangeText(f, context) + std::string(more));
    };
    if (const auto& name = value(PlanField::PeriodName)) {
        period.name = name->text;
    }
    if (!value(PlanField::PeriodHours)) {
        return missing(PlanField::PeriodHours, "");
    }
    period.hours = value(PlanField::PeriodHours)->real;
    const auto& frameRate = value(PlanField::PeriodFrameRate);
    if (const auto& kbps = value(PlanField::PeriodCustomKbps)) {
        period.rate = CustomKbps{kbps->real, frameRate ? std::optional<int>(frameRate->position)
                                                       : std::nullopt};
    } else if (frameRate) {
        period.rate = FrameRatePosition{frameRate->position};
    } else {
        return missing(PlanField::PeriodFrameRate, kOrRate);
    }
    // The same rule as for group rows: one event cell turns the period to events, and the activity
    // must then be empty.
    const bool events = value(PlanField::EventsPerHour) || value(PlanField::EventsPreSeconds) ||
                        value(PlanField::EventsEventSeconds) || value(PlanField::EventsPostSeconds);
    if (events) {
        if (const CsvCell* activity = cellOf(PlanField::PeriodActivityPercent)) {
            return cellMessage(*activity, "activityPercent",
                               "wants either activityPercent or the event columns, found both");
        }
        for (const PlanField required : {PlanField::EventsPerHour, PlanField::EventsEventSeconds}) {
            if (!value(required)) {
                return missing(required, " beside the other event columns");
            }
        }
        // The two required values have been confirmed above, so the 0 comes into play for the
        // seconds before and after the event.
        const auto seconds = [&](PlanField f) { return value(f) ? value(f)->real : 0.0; };
        period.events = EventRecording{
            seconds(PlanField::EventsPerHour), seconds(PlanField::EventsPreSeconds),
            seconds(PlanField::EventsEventSeconds), seconds(PlanField::EventsPostSeconds)};
    } else if (const auto& activity = value(PlanField::PeriodActivityPercent)) {
        period.activityPercent = activity->real;
    }
    return std::nullopt;
}

CsvPlanReader::Fault CsvPlanReader::periodRow(const CsvRecord& row) {
    if (auto fault = cellCount(row, m_periodCells)) {
        return fault;
    }
    // Has to run before the group is chosen: if the previous row completed its group, this moves
    // on to the next one that expects rows, judging those it leaves behind.
    if (auto fault = finishPeriods(false)) {
        return fault;
    }
    // Either no group is left that expects a row, or the limit on period rows is reached. Both are
    // reported as more rows than wanted.
    if (m_nextGroup == m_plan.groups.size() || m_periodRows == kMostCsvPeriodRows) {
        std::size_t wanted = 0;
        for (std::size_t i = 0; i < m_plan.groups.size(); ++i) {
            wanted += expectedRows(i);
        }
        return message(
            row.line, 1, "",
            wants(std::to_string(wanted) + " period rows, as the groups' schedules and events ask",
                  "more"));
    }
    const CameraGroup& group = m_plan.groups[m_nextGroup];
    const std::string_view named = csvCellText(cellAt(row, m_groupNameColumn));
    // The row belongs to the next group in order, and the name is a check on that, not a lookup.
    // Two groups of the same name are thus kept apart by their place. The comparison is exact,
    // including case.
    if (named != group.name) {
        const std::size_t column = m_groupNameColumn < row.cells.size()
                                       ? row.cells[m_groupNameColumn].column
                                       : std::size_t{1};
        return message(row.line, column, kGroupColumn,
                       wants("the name of group " + std::to_string(m_nextGroup + 1) + ", " +
                                 plan_text::quoted(group.name),
                             plan_text::quoted(named)));
    }
    ++m_periodRows;
    ++m_taken;
    // The row counts towards what is expected, but its cells are not read: the group's own row has
    // the events.
    if (m_scheduled[m_nextGroup] == 0) {
        // The one period of a group's events, as its row gives them already.
        return std::nullopt;
    }
    // At the group's first period, the next free position in periodLines is noted. If earlier
    // groups have 3 periods, this group's first line will be at index 3.
    if (group.schedule.empty()) {
        m_plan.firstPeriods[m_nextGroup] = m_plan.periodLines.size();
    }
    SchedulePeriod period;
    if (auto fault = readPeriod(row, group, period)) {
        return fault;
    }
    // The lines and the schedules grow in step, which lets a period's index lead from firstPeriods
    // to its line.
    m_plan.periodLines.push_back(row.line);
    m_plan.groups[m_nextGroup].schedule.push_back(std::move(period));
    return std::nullopt;
}

CsvPlanReader::Fault CsvPlanReader::settingRow(const CsvRecord& row) {
    if (auto fault = cellCount(row, 2)) {
        return fault;
    }
    const CsvCell& keyCell = row.cells[0];
    const CsvCell& valueCell = row.cells[1];
    const std::string_view key = csvCellText(keyCell.text);
    const std::string_view value = csvCellText(valueCell.text);
    std::optional<PlanField> field;
    std::optional<ProjectField> member;
    // The key is compared without regard to case, first with the site's settings, then with the
    // project members under their prefix.
    for (const FieldRule& rule : planFieldRules()) {
        if (isSettingField(rule) && plan_text::sameLabel(rule.key, key)) {
            field = rule.field;
        }
    }
    for (const ProjectFieldRule& rule : projectFieldRules()) {
        if (key.size() > kProjectPrefix.size() &&
            plan_text::sameLabel(key.substr(0, kProjectPrefix.size()), kProjectPrefix) &&
            plan_text::sameLabel(key.substr(kProjectPrefix.size()), rule.key)) {
            member = rule.field;
        }
    }
    if (!field && !member) {
        return cellMessage(keyCell, plan_text::quoted(key),
                           "unknown setting; wants one of " + settingKeys());
    }
    // The key as the rules spell it, however the file wrote it. The search for repeats below
    // relies on that, and so does csvRefusalMessage when it compares keys with the field of a
    // refusal.
    const std::string name =
        field ? std::string(fieldRule(*field).key)
              : std::string(kProjectPrefix) + std::string(projectFieldRule(*member).key);
    for (const auto& [given, place] : m_plan.settingPlaces) {
        if (given == name) {
            return cellMessage(keyCell, name, "wants the setting once, found it again");
        }
    }
    CsvSite& site = m_plan.site;
    if (member) {
        if (auto reason = projectTextFault(*member, value)) {
            return cellMessage(valueCell, name, *reason);
        }
        // The project comes into being with its first member, so a file without project rows
        // leaves it unset.
        PlanProject& project = site.project ? *site.project : site.project.emplace();
        project.*projectFieldRule(*member).member = std::string(value);
    } else {
        // Settings may come in any order, so the conflict is tested from both sides, and the later
        // of the two rows is the one refused.
        const bool timed = site.days || site.hours;
        if ((*field == PlanField::Drives && timed) ||
            ((*field == PlanField::Days || *field == PlanField::Hours) && site.drives)) {
            return cellMessage(keyCell, name, "wants either days and hours, or drives, found both");
        }
        const FieldKind kind = fieldRule(*field).kind;
        // Numbers are read from the cell as it stands, texts, labels and the drive size from its
        // csvCellText form.
        FieldRead read = readFieldText(
            *field, kind == FieldKind::Whole || kind == FieldKind::Real ? valueCell.text : value);
        if (!read) {
            return cellMessage(valueCell, name,
                               value.empty() ? "missing; wants " + rangeText(*field)
                                             : read.fault->reason);
        }
        const FieldValue& v = *read.value;
        // The currency is the one setting without a case, and it falls to the default. A new site
        // field of a single value would land there too unless it is given a case.
        switch (*field) {
        case PlanField::Storage:
            site.storageGb = v.whole;
            break;
        case PlanField::Raid:
            site.raid = static_cast<RaidLevel>(v.position);
            break;
        case PlanField::ArraySize:
            site.arraySize = v.whole;
            break;
        case PlanField::Spares:
            site.spares = v.whole;
            break;
        case PlanField::Days:
            site.days = v.whole;
            break;
        case PlanField::Hours:
            site.hours = v.real;
            break;
        case PlanField::Drives:
            site.drives = v.whole;
            break;
        case PlanField::PricePerDrive:
            site.pricePerDrive = v.real;
            break;
        default:
            site.currency = v.text;
            break;
        }
    }
    // The place of the value is kept, not of the key, because later refusals concern the value.
    m_plan.settingPlaces.emplace_back(name, TextPlace{valueCell.line, valueCell.column});
    return std::nullopt;
}

Checked<CsvPlan> CsvPlanReader::read() {
    using Result = Checked<CsvPlan>;
    // The first record is taken as the group header without asking blockOf. No record may also
    // mean that the reader failed, so its fault is looked at before the file is called empty.
    const auto header = m_reader.next();
    if (!header) {
        if (const auto& fault = m_reader.fault()) {
            return Result::fail(message(fault->line, fault->column, "", fault->reason));
        }
        return Result::fail(
            message(1, 1, "", "wants a header row naming the group columns, found nothing"));
    }
    if (auto fault = groupHeader(*header)) {
        return Result::fail(std::move(*fault));
    }
    while (const auto row = m_reader.next()) {
        // A naming row is recognized before the current block gets to see it; otherwise it would
        // be read as a group, period or setting row and refused.
        if (const auto block = blockOf(*row)) {
            if (std::find(m_seen.begin(), m_seen.end(), *block) != m_seen.end()) {
                return Result::fail(
                    message(row->line, 1, csvCellText(row->cells[0].text),
                            "wants the row naming these columns once, found it again"));
            }
            // The other blocks build on the groups, so one of them starting before any group row
            // is refused, and the message points at the header.
            if (m_plan.groups.empty()) {
                return Result::fail(
                    message(m_headerLine, 1, "groups",
                            "wants at least one camera group row after the header, found none"));
            }
            // Recorded before the period rows are read: from here on expectedRows counts one row
            // for each group with events.
            m_seen.push_back(*block);
            m_block = *block;
            // Names for the cells of a setting or result block, which has two columns. For a
            // period block periodHeader clears them and fills in its own.
            m_columns = {std::string(cellAt(*row, 0)), std::string(cellAt(*row, 1))};
            if (*block == CsvBlock::Periods) {
                m_plan.firstPeriods.assign(m_plan.groups.size(), 0);
                if (auto fault = periodHeader(*row)) {
                    return Result::fail(std::move(*fault));
                }
            }
            continue;
        }
        Fault fault;
        switch (m_block) {
        case CsvBlock::Groups:
            fault = groupRow(*row);
            break;
        case CsvBlock::Periods:
            fault = periodRow(*row);
            break;
        case CsvBlock::Settings:
            fault = settingRow(*row);
            break;
        case CsvBlock::Results:
            // The site's figures, as the answer gives them, are not read.
            break;
        }
        if (fault) {
            return Result::fail(std::move(*fault));
        }
    }
    // The loop ends both at the end of the text and at a fault of the reader. The cell number is
    // capped at the last known column, so with 5 columns a fault in the eighth cell is named after
    // the fifth.
    if (const auto& fault = m_reader.fault()) {
        const std::size_t cell = std::min(fault->cell, m_columns.size() - 1);
        return Result::fail(message(fault->line, fault->column, m_columns[cell], fault->reason));
    }
    if (m_plan.groups.empty()) {
        return Result::fail(
            message(m_headerLine, 1, "groups",
                    "wants at least one camera group row after the header, found none"));
    }
    // Without a period block the list was never sized. It is filled with zeros so that it runs
    // parallel to the groups in the result either way.
    if (m_plan.firstPeriods.empty()) {
        m_plan.firstPeriods.assign(m_plan.groups.size(), 0);
    }
    // Finishes the groups that are still open. A schedule whose rows are missing, wholly or in
    // part, comes to light here, also when the file has no period block.
    if (auto fault = finishPeriods(true)) {
        return Result::fail(std::move(*fault));
    }
    return Result::ok(std::move(m_plan));
}

} // namespace

Checked<CsvPlan> readCsvPlan(std::string_view text, std::string_view fileName) {
    return CsvPlanReader(text, fileName).read();
}

// Lays what the file gives over the plan passed in. Settings that the file leaves out keep that
// plan's values, while the groups are replaced as a whole.
SitePlan csvSitePlan(const CsvPlan& csv, SitePlan plan) {
    const CsvSite& site = csv.site;
    plan.storageGb = site.storageGb.value_or(plan.storageGb);
    plan.raid = site.raid.value_or(plan.raid);
    plan.arraySize = site.arraySize.value_or(plan.arraySize);
    plan.spares = site.spares.value_or(plan.spares);
    // The file cannot give both, since settingRow refuses that. Days alone give 0 hours: the hours
    // of the plan passed in are not mixed with the days of the file.
    if (site.drives) {
        plan.target = InstalledDrives{*site.drives};
    } else if (site.days || site.hours) {
        plan.target = RecordingPeriod{site.days.value_or(0), site.hours.value_or(0.0)};
    }
    if (site.pricePerDrive) {
        plan.pricePerDrive = site.pricePerDrive;
    }
    if (site.currency) {
        plan.currency = site.currency;
    }
    // Replaced as a whole, so a member that the file does not give is unset afterwards, even if
    // the plan passed in had it.
    if (site.project) {
        plan.project = site.project;
    }
    plan.groups = csv.groups;
    return plan;
}

// The whole file is read and checked, so a bad setting or period row fails the call although just
// the groups are returned.
Checked<std::vector<CameraGroup>> readCsvGroups(std::string_view text, std::string_view fileName) {
    auto read = readCsvPlan(text, fileName);
    if (!read) {
        return Checked<std::vector<CameraGroup>>::fail(std::move(read.error));
    }
    return Checked<std::vector<CameraGroup>>::ok(std::move(read.value->groups));
}

// Turns a refusal by path into a message at a line of the CSV file. For
// "groups[1].schedule[0].hours" the place is first the second group's row, then the line at
// firstPeriods[1] + 0 in periodLines, and the field is shown as "hours".
std::string csvRefusalMessage(const CsvPlan& csv, const Refusal& refusal,
                              std::string_view fileName) {
    std::string_view field = refusal.field;
    TextPlace place;
    constexpr std::string_view kGroups = "groups";
    constexpr std::string_view kSchedule = "schedule";
    constexpr std::string_view kEvents = "events.";
    const auto group =
        field.starts_with(kGroups) ? indexed(field.substr(kGroups.size())) : std::nullopt;
    if (group) {
        const auto& [index, rest] = *group;
        field = rest;
        // The indices come from a refusal and are compared with the lists before use. If a
        // period's line is not found, the group's line stays.
        if (index < csv.groupLines.size()) {
            place.line = csv.groupLines[index];
        }
        // A field of a period stands on the period's row, named as its column is.
        const auto period =
            field.starts_with(kSchedule) ? indexed(field.substr(kSchedule.size())) : std::nullopt;
        if (period && index < csv.firstPeriods.size()) {
            const std::size_t row = csv.firstPeriods[index] + period->first;
            if (row < csv.periodLines.size()) {
                place.line = csv.periodLines[row];
            }
            field = period->second;
        }
        // The events are columns of the group's or the period's row, so "events.perHour" is shown
        // as "perHour", the name the file uses.
        if (field.starts_with(kEvents)) {
            field.remove_prefix(kEvents.size());
        }
    } else {
        // A field of the site is placed at its setting's value. If the file has no such row, the
        // place keeps its default, and the message still names the field.
        for (const auto& [key, at] : csv.settingPlaces) {
            if (key == field) {
                place = at;
            }
        }
    }
    return placedMessage(fileName, place, field, refusal.reason);
}

namespace {

// The JSON value of a plan as its file holds it.
Json planFileValue(const SitePlan& plan) {
    // A position outside its list gives an empty text instead of reading past the list, so even a
    // plan that the checks would refuse can be written.
    const auto label = [](const auto& list, int position) -> std::string {
        return position >= 0 && static_cast<std::size_t>(position) < list.size()
                   ? std::string(list[static_cast<std::size_t>(position)])
                   : std::string();
    };
    // The ordered JSON type keeps keys as they are inserted, so the order of the statements below
    // is the order of the file.
    Json out = Json::object();
    out["storage"] = driveSizeLabel(plan.storageGb);
    out["raid"] = raidLevelName(plan.raid);
    out["arraySize"] = plan.arraySize;
    out["spares"] = plan.spares;
    if (const auto* period = std::get_if<RecordingPeriod>(&plan.target)) {
        out["days"] = period->days;
        out["hours"] = period->hours;
    } else {
        out["drives"] = std::get<InstalledDrives>(plan.target).count;
    }
    if (plan.pricePerDrive) {
        out["pricePerDrive"] = *plan.pricePerDrive;
    }
    if (plan.currency) {
        out["currency"] = *plan.currency;
    }
    if (plan.project) {
        Json project = Json::object();
        for (const ProjectFieldRule& rule : projectFieldRules()) {
            // Members that are unset leave no key, while an empty text that is set is written as
            // one.
            if (const auto& text = (*plan.project).*rule.member) {
                project[std::string(rule.key)] = *text;
            }
        }
        out["project"] = std::move(project);
    }
    Json groups = Json::array();
    for (const CameraGroup& g : plan.groups) {
        // Any standard other than 0 is written as 1, so the label and the frame-rate list are both
        // picked from the same two choices.
        const int standard = g.standard == 0 ? 0 : 1;
        const auto rate = [&](const std::variant<FrameRatePosition, CustomKbps>& given,
                              Json& into) {
            const auto* custom = std::get_if<CustomKbps>(&given);
            // A frame rate has two sources: it is the rate itself, or it was kept beside a
            // customized one. In the second case it may be empty, and then customKbps is written
            // alone.
            const std::optional<int> frameRate =
                custom ? custom->frameRate
                       : std::optional<int>(std::get<FrameRatePosition>(given).position);
            if (frameRate) {
                into["frameRate"] = label(FrameRateList(standard), *frameRate);
            }
            if (custom) {
                into["customKbps"] = custom->kbps;
            }
        };
        // Writes one of the two, because decodeShare refuses them together. With events set, the
        // activity percentage still held by the group is not written and is not there on reading
        // back.
        const auto share = [](double activityPercent, const std::optional<EventRecording>& events,
                              Json& into) {
            if (!events) {
                into["activityPercent"] = activityPercent;
                return;
            }
            Json e = Json::object();
            e["perHour"] = events->perHour;
            e["preSeconds"] = events->preSeconds;
            e["eventSeconds"] = events->eventSeconds;
            e["postSeconds"] = events->postSeconds;
            into["events"] = std::move(e);
        };
        const bool scheduled = !g.schedule.empty();
        // For a scheduled group this depends on its periods, the same question that finishGroup
        // asks of a CSV plan.
        const bool custom = customizedOnly(g);
        Json group = Json::object();
        group["name"] = g.name;
        group["cameras"] = g.cameras;
        // What a customized group left out stays out.
        if (!custom || g.givesResolution) {
            group["resolution"] = label(ResolutionList, g.resolution);
        }
        if (!custom || g.givesStandard) {
            group["standard"] = label(VideoStandard, standard);
        }
        // The group's own rate, hours and share are left out beside a schedule, since
        // scheduleShape would refuse a file that has them.
        if (scheduled) {
            Json periods = Json::array();
            for (const SchedulePeriod& p : g.schedule) {
                Json period = Json::object();
                if (!p.name.empty()) {
                    period["name"] = p.name;
                }
                period["hours"] = p.hours;
                rate(p.rate, period);
                share(p.activityPercent, p.events, period);
                periods.push_back(std::move(period));
            }
            group["schedule"] = std::move(periods);
        } else {
            rate(g.rate, group);
            group["hoursPerDay"] = g.hoursPerDay;
            share(g.activityPercent, g.events, group);
        }
        // Both parts are written even where the plan was read with one of them. An unset retention
        // writes neither, as a 0 would be read back as a time of the group's own.
        if (g.retention) {
            group["retentionDays"] = g.retention->days;
            group["retentionHours"] = g.retention->hours;
        }
        groups.push_back(std::move(group));
    }
    out["groups"] = std::move(groups);
    return out;
}

std::string indentedText(const Json& value) {
    // The replace handler puts the Unicode replacement character in place of bytes that are not
    // UTF-8; the library's default would throw. The false keeps letters beyond ASCII as they are,
    // without escapes.
    return value.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

} // namespace

// Applies no size limit; planFileText is the one that holds the text to what readPlanFileText
// accepts.
std::string writePlanJson(const SitePlan& plan) {
    return indentedText(planFileValue(plan));
}

std::string planFileTooLargeText() {
    return "The plan cannot be saved: its file would be larger than " +
           std::to_string(kLargestPlanFile / (1024 * 1024)) +
           " MiB, the most a plan file may be, even without indentation. Fewer groups or "
           "periods, or shorter names, make it smaller.";
}

// Prefers the indented text and falls back to a compact one when the first is too large. The limit
// is the one that readPlanFileText applies, and a text of exactly that size passes in both, so a
// saved plan is not too large to open again.
Checked<std::string> planFileText(const SitePlan& plan) {
    const Json value = planFileValue(plan);
    std::string text = indentedText(value);
    if (text.size() <= kLargestPlanFile) {
        return Checked<std::string>::ok(std::move(text));
    }
    // Freed before the compact text is made, so that the two are never held at once.
    std::string().swap(text);
    // An indent of -1 puts the whole value on one line without added spaces. If that is still too
    // large there is no shorter form to try, and the call fails.
    text = value.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
    if (text.size() <= kLargestPlanFile) {
        return Checked<std::string>::ok(std::move(text));
    }
    return Checked<std::string>::fail(planFileTooLargeText());
}

} // namespace ombrix
