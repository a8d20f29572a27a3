/*
 * Turns the core's constant lists, rate table, window templates and field rules into one JSON
 * text. Each top-level member has a function that builds it from the core's data, and a table of
 * names and function pointers at the end sets which are written and in what order. Small helpers
 * turn enum values, flag bits and optional bounds into the words and shapes the JSON uses. Nothing
 * is kept between calls: the whole object is built anew each time. The ordered JSON type keeps
 * members as they were inserted, so the order of statements and rows here is the order in the
 * text.
 */
#include "web/web_tables.h"

#include "core/catalogues.h"
#include "core/drive_size.h"
#include "core/estimate.h"
#include "core/messages.h"
#include "core/plan_fields.h"
#include "core/plan_results.h"
#include "core/plan_text.h"
#include "core/rate_table.h"
#include "core/site_plan.h"
#include "core/version.h"
#include "core/window_templates.h"

#include <nlohmann/json.hpp>

#include <array>
#include <string_view>

namespace ombrix::web {
namespace {

using Json = nlohmann::ordered_json;

template <typename Labels>
Json labels(const Labels& list) {
    // Starting from an explicit array makes an empty list come out as [] and not as null. The
    // order is kept because rates are looked up by the position of a label.
    Json out = Json::array();
    for (const std::string_view label : list) {
        out.push_back(label);
    }
    return out;
}

// Serves both the calculator's storage list and the planner's drive sizes, so entries of the two
// have the same shape, as in {"label":"1TB","gb":1000}.
Json storageOptions(std::span<const StorageOption> options) {
    Json out = Json::array();
    for (const StorageOption& option : options) {
        // The braces make an object, not nested arrays, because each inner list is a pair that
        // starts with a string.
        out.push_back({{"label", option.label}, {"gb", option.capacityGb}});
    }
    return out;
}

Json raidLevels() {
    Json out = Json::array();
    // The cast relies on the levels being numbered from 0 without gaps up to the count. Position
    // 2, for instance, gives raid5 with a least array size of 3.
    for (int i = 0; i < kRaidLevelCount; ++i) {
        const auto raid = static_cast<RaidLevel>(i);
        out.push_back({{"name", raidLevelName(raid)},
                       {"caption", raidLevelCaption(raid)},
                       {"leastArraySize", minimumArraySize(raid)}});
    }
    return out;
}

// The calculator's lists with their first selections, and the planner's drive sizes and RAID
// levels.
Json lists() {
    // The camera list is reached through a size and a label function, so its labels are gathered
    // by index: 0 gives "1" and 127 gives "128".
    Json cameras = Json::array();
    for (int i = 0; i < CameraCountList::size(); ++i) {
        cameras.push_back(CameraCountList::label(i));
    }
    return {
        {"resolutions", labels(ResolutionList)},
        {"standards", labels(VideoStandard)},
        {"frameRates", {{"PAL", labels(FrameRateListPal)}, {"NTSC", labels(FrameRateListNtsc)}}},
        {"cameras", cameras},
        {"storage", storageOptions(StorageOptionList)},
        {"initial",
         {{"resolution", kInitialResolution},
          {"standard", kInitialStandard},
          {"frameRate", kInitialFrameRate},
          {"cameras", kInitialCameras},
          {"storage", kInitialStorage}}},
        {"driveSizes", storageOptions(ExtendedStorageSizes)},
        {"raidLevels", raidLevels()},
    };
}

// Mb/s per camera by standard, frame-rate position and resolution position.
Json rates() {
    Json table = Json::object();
    // One index serves both arrays, so the tables in RateTable must stand in the order of the
    // names in VideoStandard. If they did not, rates would be filed under the wrong standard.
    for (std::size_t standard = 0; standard < RateTable.size(); ++standard) {
        Json rows = Json::array();
        for (const auto& row : RateTable[standard]) {
            // A row of numbers becomes an array, one rate for each resolution. A reader finds a
            // rate as mbps, standard name, frame-rate position, resolution position: PAL, 2, 4
            // gives 0.15625.
            rows.push_back(Json(row));
        }
        table[std::string(VideoStandard[standard])] = rows;
    }
    return {{"mbps", table}, {"megabytesPerHourPerMbps", kMegabytesPerHourPerMbps}};
}

// The words are what readers of the JSON compare with, so changing one changes the interface. A
// new kind needs its own case here, or it is written as "text".
std::string_view kindName(ControlKind kind) {
    switch (kind) {
    case ControlKind::PushButton:
        return "pushButton";
    case ControlKind::DropDownList:
        return "dropDownList";
    case ControlKind::Text:
        return "text";
    case ControlKind::Edit:
        return "edit";
    case ControlKind::CheckBox:
        return "checkBox";
    case ControlKind::RadioButton:
        return "radioButton";
    case ControlKind::Separator:
        return "separator";
    case ControlKind::Icon:
        return "icon";
    }
    // Reached only by a value that no case names. Without it such a value would run off the end of
    // the function, which is undefined.
    return "text";
}

// The flags are bits and several may be set, so the result is a list, empty when none is. Its
// order is that of the table below, whatever the bit values: the custom rate's edit box gives
// tabStop, disabled, rightAligned, border.
Json flagNames(ControlFlags flags) {
    // A flag reaches the JSON only if it has a row here. The count is part of the type, so it has
    // to grow with an added row, or the code does not compile.
    constexpr std::array<std::pair<ControlFlags, std::string_view>, 7> kNames{{
        {TabStop, "tabStop"},
        {Group, "group"},
        {Disabled, "disabled"},
        {DefaultButton, "defaultButton"},
        {RightAligned, "rightAligned"},
        {Border, "border"},
        {Sunken, "sunken"},
    }};
    Json out = Json::array();
    for (const auto& [flag, name] : kNames) {
        if ((flags & flag) != 0) {
            out.push_back(name);
        }
    }
    return out;
}

// A window as its template gives it: title, size in dialog units and each control, with the
// name and the label that the window gives it.
Json window(const DialogTemplate& dialog) {
    Json controls = Json::array();
    for (const ControlSpec& control : dialog.controls) {
        // These members are written for every control, even when the caption is empty or no flag
        // is set; name and label are added after them only where the template has one.
        Json entry = {{"id", control.id},
                      {"kind", kindName(control.kind)},
                      {"caption", control.caption},
                      {"x", control.x},
                      {"y", control.y},
                      {"width", control.w},
                      {"height", control.h},
                      {"flags", flagNames(control.flags)}};
        // Names are kept apart from the controls and joined by id. The loop does not stop at a
        // match, so if an id were listed twice the last name would stand. The labels below work
        // the same way.
        for (const ControlName& name : dialog.names) {
            if (name.id == control.id) {
                entry["name"] = name.name;
            }
        }
        for (const ControlLabel& label : dialog.labels) {
            if (label.id == control.id) {
                entry["label"] = label.label;
            }
        }
        controls.push_back(entry);
    }
    // The list is flat: each entry carries the id of its control, such as
    // {"id":1024,"text":"PAL"}, and a reader gathers those with the same id, in the order given.
    Json initialLists = Json::array();
    for (const InitialListEntry& entry : dialog.initialLists) {
        initialLists.push_back({{"id", entry.id}, {"text", entry.text}});
    }
    return {{"title", dialog.title},   {"width", dialog.width},
            {"height", dialog.height}, {"pointSize", dialog.pointSize},
            {"controls", controls},    {"initialLists", initialLists}};
}

Json windows() {
    return {
        {"calculator", window(kCalculatorTemplate)},
        {"about", window(kAboutBoxTemplate)},
        {"menu", {{"about", kAboutBoxMenuText.view()}, {"sitePlanner", kSitePlannerMenuText}}},
    };
}

// The estimate's message boxes: their caption and texts.
Json messages() {
    return {
        {"caption", kMessageCaption},
        {"customRateOutOfRange", kCustomRateOutOfRange},
        {"negativeDaysOrHours", kNegativeDaysOrHours},
        {"hoursTooLarge", kHoursTooLarge},
        {"daysTooLarge", kDaysTooLarge},
    };
}

// Tells a reader of the JSON how to show a result's value. As with the control kinds, a kind
// without a case falls through to "text".
std::string_view resultKindName(ResultKind kind) {
    switch (kind) {
    case ResultKind::Text:
        return "text";
    case ResultKind::Count:
        return "count";
    case ResultKind::Gigabytes:
        return "gigabytes";
    case ResultKind::DriveSize:
        return "driveSize";
    case ResultKind::Mbps:
        return "mbps";
    case ResultKind::Kbps:
        return "kbps";
    case ResultKind::Hours:
        return "hours";
    case ResultKind::Share:
        return "share";
    case ResultKind::Level:
        return "level";
    case ResultKind::Flag:
        return "flag";
    case ResultKind::Arrays:
        return "arrays";
    case ResultKind::Groups:
        return "groups";
    case ResultKind::Money:
        return "money";
    case ResultKind::Time:
        return "time";
    case ResultKind::Periods:
        return "periods";
    }
    return "text";
}

// One template for the site, group and period lists, whose field types need not be the same; each
// must have a key, a caption and a kind.
template <typename Fields>
Json resultFieldList(const Fields& fields) {
    Json out = Json::array();
    for (const auto& field : fields) {
        Json entry = {
            {"key", field.key}, {"caption", field.caption}, {"kind", resultKindName(field.kind)}};
        // Decided at compile time for each field type. A type without inJson still compiles,
        // because the branch is dropped, and its entries then have no such member, which is not
        // the same as false.
        if constexpr (requires { field.inJson; }) {
            entry["inJson"] = field.inJson;
        }
        out.push_back(entry);
    }
    return out;
}

// The fields of a plan's answer, in answer order, for the site, a group and a period.
Json resultFields() {
    return {
        {"site", resultFieldList(siteResultFields())},
        {"group", resultFieldList(groupResultFields())},
        {"period", resultFieldList(periodResultFields())},
    };
}

std::string_view fieldKindName(FieldKind kind) {
    switch (kind) {
    case FieldKind::Whole:
        return "whole";
    case FieldKind::Real:
        return "real";
    case FieldKind::Label:
        return "label";
    case FieldKind::Text:
        return "text";
    case FieldKind::DriveSize:
        return "driveSize";
    case FieldKind::List:
        return "list";
    case FieldKind::Object:
        return "object";
    }
    return "text";
}

// A scope that no case names is written as "plan".
std::string_view scopeName(FieldScope scope) {
    switch (scope) {
    case FieldScope::Plan:
        return "plan";
    case FieldScope::Period:
        return "period";
    case FieldScope::Events:
        return "events";
    }
    return "plan";
}

// Writes null for an open end, so that a missing bound can't be mistaken for a bound of 0. The
// inclusive member tells whether the value itself is allowed: cameras have 1 and 100000, both
// inclusive.
Json bound(const std::optional<FieldBound>& end) {
    if (!end) {
        return nullptr;
    }
    return {{"value", end->value}, {"inclusive", end->inclusive}};
}

// What a field's range says where it depends on the level or the standard: the least array size
// of each RAID level, the frame-rate list of each standard.
Json contextRanges(PlanField field) {
    if (field == PlanField::ArraySize) {
        Json out = Json::object();
        for (int i = 0; i < kRaidLevelCount; ++i) {
            const auto raid = static_cast<RaidLevel>(i);
            // Only the level matters for an array size, so the standard is filled with 0. For
            // raid6 the text is "a whole number of 4 or more for raid6", while for none it is "a
            // whole number of 1 or more".
            out[std::string(raidLevelName(raid))] = rangeText(field, {raid, 0});
        }
        return {{"byRaid", out}};
    }
    // The frame rate of a group and that of a period both depend on the standard, so both get one
    // text for each standard.
    if (field == PlanField::FrameRate || field == PlanField::PeriodFrameRate) {
        Json out = Json::object();
        for (std::size_t standard = 0; standard < VideoStandard.size(); ++standard) {
            // Here the level is the filler, and the loop index is passed on as the standard, so
            // positions in VideoStandard must be the ones rangeText goes by.
            out[std::string(VideoStandard[standard])] =
                rangeText(field, {RaidLevel::None, static_cast<int>(standard)});
        }
        return {{"byStandard", out}};
    }
    // Null tells the caller that the field's general wording is enough.
    return nullptr;
}

// The plan file's fields, the project's members and the currency, each with its rule and what it
// wants in words.
Json planFields() {
    // Entries keep the order of the core's rules, which readers that pick fields by position rely
    // on.
    Json fields = Json::array();
    for (const FieldRule& rule : planFieldRules()) {
        Json entry = {{"key", rule.key},
                      {"kind", fieldKindName(rule.kind)},
                      {"ofGroup", rule.ofGroup},
                      {"scope", scopeName(rule.scope)},
                      {"low", bound(rule.low)},
                      {"high", bound(rule.high)},
                      {"wants", rangeText(rule.field)}};
        // The member is added only when there are ranges to give, so a reader tests for its
        // presence and otherwise uses "wants", which is made without a level or standard.
        if (Json ranges = contextRanges(rule.field); !ranges.is_null()) {
            entry["wantsBy"] = ranges;
        }
        fields.push_back(entry);
    }
    Json project = Json::array();
    for (const ProjectFieldRule& rule : projectFieldRules()) {
        project.push_back({{"key", rule.key},
                           {"caption", rule.caption},
                           {"longest", rule.longest},
                           {"lines", rule.lines},
                           {"wants", projectRangeText(rule.field)}});
    }
    return {{"fields", fields}, {"project", project}, {"longestCurrency", kLongestCurrency}};
}

// The words of refusals that stand on their own; the rest are made for the value refused and
// come with the answer that refuses it.
Json refusals() {
    // The values are the core's own constants, so a page that refuses an input itself can use the
    // same words as the batch.
    return {
        {"groupKbps", plan_text::kGroupKbpsRange}, {"hoursPerDay", plan_text::kHoursPerDayRange},
        {"activity", plan_text::kActivityRange},   {"positiveTime", plan_text::kPositiveTime},
        {"driveSize", plan_text::kDriveSize},
    };
}

Json application() {
    return {{"name", version::kApplicationName.view()},
            {"version", version::kVersionText.view()},
            {"aboutVersionLine", version::kAboutVersionLine.view()},
            {"makersNotice", version::kMakersNotice}};
}

// Pairs a top-level member's name with the function that writes it. The name is only a view, so it
// must refer to text that lasts, as the literals in the table do. The function takes no arguments
// and is run anew on each call.
struct Section {
    std::string_view name;
    Json (*write)();
};

// One row a table: a table the core gains is one more row here.
constexpr Section kSections[] = {
    {"application", application}, {"lists", lists},       {"rates", rates},
    {"windows", windows},         {"messages", messages}, {"resultFields", resultFields},
    {"planFields", planFields},   {"refusals", refusals},
};

} // namespace

// Builds the sections in table order. Nothing is caught here: a failure in a section or in the
// final dump passes to the caller, and ombrix_tables then hands out "{}" instead.
std::string tablesJson() {
    Json out = Json::object();
    for (const Section& section : kSections) {
        // Assigning by key means that two rows with the same name would leave one member, holding
        // the later value.
        out[std::string(section.name)] = section.write();
    }
    // With no arguments dump writes compact text on a single line, and it throws if a string is
    // not valid UTF-8, so the core's texts have to be UTF-8.
    return out.dump();
}

} // namespace ombrix::web
