/*
 * Declares the options with their help and turns their texts, or those of another FieldTexts
 * source, into checked questions and plans. A Reader parses the texts one by one over the defaults
 * and keeps the first error; once parsing has gone well, checkFit, checkCompare or checkPlan
 * judges the values together. For a site, the CSV file's settings come first and the options go
 * over them. The key lists have to agree with what is declared and read below, or the key tests
 * give wrong answers.
 */
#include "cli/planning_options.h"

#include "core/catalogues.h"
#include "core/drive_size.h"
#include "core/number_format.h"
#include "core/plan_fields.h"
#include "core/plan_text.h"

#include <CLI/CLI.hpp>

#include <array>

namespace ombrix::cli {
namespace {

constexpr std::array<std::string_view, 9> kFitKeys{"resolution", "standard",   "frameRate",
                                                   "cameras",    "customKbps", "storage",
                                                   "drives",     "days",       "hours"};
// The order matters: anySiteText reports the first of these that has a text.
constexpr std::array<std::string_view, 9> kSiteKeys{"storage", "raid",          "arraySize",
                                                    "spares",  "days",          "hours",
                                                    "drives",  "pricePerDrive", "currency"};

template <std::size_t N>
bool contains(const std::array<std::string_view, N>& keys, std::string_view key) {
    for (const std::string_view k : keys) {
        if (k == key) {
            return true;
        }
    }
    return false;
}

std::string frameRateHelp() {
    return "a label of the standard's frame-rate list, with or without \" FPS\" (default the "
           "first): " +
           listed(frameRateLabels(0)) + "; NTSC has 30 for 25";
}

// The defaults of the lists are taken from the catalogues, while the 16 cameras are written out
// and have to follow the question's initial value.
void declareSelections(OptionTexts& texts, CLI::App& parser) {
    texts.declare(parser, "resolution", "RESOLUTION",
                  listed(resolutionLabels()) + " (default " +
                      std::string(ResolutionList[kInitialResolution]) + ")");
    texts.declare(parser, "standard", "STANDARD",
                  listed(standardLabels()) + " (default " +
                      std::string(VideoStandard[kInitialStandard]) + ")");
    texts.declare(parser, "frameRate", "FPS", frameRateHelp());
    texts.declare(parser, "cameras", "N", "number of recording cameras, 1 to 128 (default 16)");
    texts.declare(parser, "customKbps", "KBPS",
                  "use this customized per-camera bit rate in kb/s, 0 to 32768, instead of the "
                  "recommended one");
}

void declareTime(OptionTexts& texts, CLI::App& parser) {
    texts.declare(parser, "days", "N", "days of recording, 0 to 36500 (default 0)");
    texts.declare(parser, "hours", "HOURS",
                  "hours of recording besides the days, from 0 up to but not including 24 "
                  "(default 0)");
}

constexpr std::string_view kSizeHelp =
    "capacity of one drive: a storage list label or any whole number of GB written with GB or "
    "TB, such as 3TB or \"750 GB\"; 1TB is 1000GB";

struct Reader {
    const FieldTexts& texts;
    std::string error;

    // Leaves the target as it was when the key has no text or its text does not parse, which is
    // how defaults and file settings stay in force. After the first error later reads do nothing,
    // so the order of the calls decides which of several bad values is reported.
    template <typename Parse, typename To>
    void read(std::string_view key, Parse parse, To& to) {
        if (!error.empty()) {
            return;
        }
        const auto text = texts.text(key);
        if (!text) {
            return;
        }
        auto parsed = parse(*text);
        if (!parsed.value) {
            error = texts.name(key) + ": " + parsed.error;
            return;
        }
        to = *parsed.value;
    }

    void readSelection(CameraSelection& selection, std::int32_t& cameras, RecordingPeriod& period) {
        read("resolution", parseResolution, selection.resolution);
        read("standard", parseStandard, selection.standard);
        // The standard has to be read first: the labels accepted here depend on it, and the lambda
        // looks at selection.standard when it is called. If the standard was bad, the error keeps
        // the lambda from running.
        read(
            "frameRate",
            [&](std::string_view text) { return parseFrameRate(text, selection.standard); },
            selection.frameRate);
        // parseCameras gives a position one below the count. A default of 16 goes in as 15 and,
        // with no text, comes back out as 16.
        int cameraPosition = cameras - 1;
        read("cameras", parseCameras, cameraPosition);
        cameras = cameraPosition + 1;
        read("customKbps", parseReal, selection.customKbps);
        read("days", parseInt32, period.days);
        read("hours", parseReal, period.hours);
    }

    std::string refused(const Refusal& refusal) const {
        return texts.name(refusal.field) + ": " + refusal.reason;
    }
};

// Wraps the lookup's optional in a Checked, the form Reader::read needs, with a message that holds
// the accepted levels and the quoted text.
Checked<RaidLevel> parseRaid(std::string_view text) {
    if (const auto level = findRaidLevel(text)) {
        return Checked<RaidLevel>::ok(*level);
    }
    return Checked<RaidLevel>::fail(
        plan_text::wants(rangeText(PlanField::Raid), plan_text::quoted(text)));
}

} // namespace

bool isFitKey(std::string_view key) {
    return contains(kFitKeys, key);
}

// The fit keys without the two about drives leave the seven that readSelection reads.
bool isCompareKey(std::string_view key) {
    return contains(kFitKeys, key) && key != "storage" && key != "drives";
}

bool isSiteKey(std::string_view key) {
    return contains(kSiteKeys, key);
}

void declareFitOptions(OptionTexts& texts, CLI::App& parser) {
    declareSelections(texts, parser);
    texts.declare(parser, "storage", "SIZE", std::string(kSizeHelp) + " (default 500GB)");
    texts.declare(parser, "drives", "N", "number of drives installed, 1 or more (default 1)");
    declareTime(texts, parser);
}

void declareCompareOptions(OptionTexts& texts, CLI::App& parser) {
    declareSelections(texts, parser);
    declareTime(texts, parser);
}

void declareSiteOptions(OptionTexts& texts, CLI::App& parser) {
    texts.declare(parser, "storage", "SIZE", std::string(kSizeHelp) + " (needed for a CSV plan)");
    texts.declare(parser, "raid", "LEVEL", rangeText(PlanField::Raid) + " (default none)");
    texts.declare(parser, "arraySize", "N",
                  "drives per RAID 5 or RAID 6 array, at least 3 for raid5 and 4 for raid6 "
                  "(default 8)");
    texts.declare(parser, "spares", "N", "spare drives, 0 or more (default 0)");
    texts.declare(parser, "days", "N",
                  "days of recording, 0 to 36500; the plan finds the drives (default 0)");
    texts.declare(parser, "hours", "HOURS",
                  "hours of recording besides the days, from 0 up to but not including 24 "
                  "(default 0)");
    texts.declare(parser, "drives", "N",
                  "drives installed, instead of days and hours; the plan finds the time they hold");
    texts.declare(parser, "pricePerDrive", "PRICE",
                  "what one drive costs, " + rangeText(PlanField::PricePerDrive) +
                      "; the plan then gives the drive cost and the cost per day");
    texts.declare(parser, "currency", "TEXT",
                  "the currency written after the costs, " + rangeText(PlanField::Currency));
}

// Works in two steps: texts to values, then checkFit on the whole question, defaults included.
// With bad days and bad drives both given, the days are reported, being read first.
Checked<FitQuestion> readFit(const FieldTexts& texts) {
    FitQuestion question;
    Reader reader{texts, {}};
    reader.readSelection(question.selection, question.cameras, question.period);
    reader.read("storage", parseStorageSize, question.storageGb);
    reader.read("drives", parseInt32, question.drives);
    if (!reader.error.empty()) {
        return Checked<FitQuestion>::fail(std::move(reader.error));
    }
    if (const auto refusal = checkFit(question)) {
        return Checked<FitQuestion>::fail(reader.refused(*refusal));
    }
    return Checked<FitQuestion>::ok(question);
}

Checked<CompareQuestion> readCompare(const FieldTexts& texts) {
    CompareQuestion question;
    Reader reader{texts, {}};
    reader.readSelection(question.selection, question.cameras, question.period);
    if (!reader.error.empty()) {
        return Checked<CompareQuestion>::fail(std::move(reader.error));
    }
    if (const auto refusal = checkCompare(question)) {
        return Checked<CompareQuestion>::fail(reader.refused(*refusal));
    }
    return Checked<CompareQuestion>::ok(question);
}

// firstName may be null, and is left untouched when the result is false.
bool anySiteText(const FieldTexts& texts, std::string* firstName) {
    for (const std::string_view key : kSiteKeys) {
        if (texts.text(key)) {
            if (firstName != nullptr) {
                *firstName = texts.name(key);
            }
            return true;
        }
    }
    return false;
}

// csv is taken by value so that its groups can be moved out; site refers to a part of it that the
// move leaves alone.
Checked<SitePlan> readSite(const FieldTexts& texts, CsvPlan csv, std::string_view fileName) {
    const CsvSite& site = csv.site;
    Reader reader{texts, {}};
    const bool storageGiven = texts.text("storage") || site.storageGb;
    // Tested before any parsing, so a missing storage is reported even when another option is
    // malformed.
    if (!storageGiven) {
        return Checked<SitePlan>::fail(texts.name("storage") + ": missing; a CSV plan wants " +
                                       rangeText(PlanField::Storage) +
                                       ", as a storage setting row or this option");
    }
    // The file's settings, then the options in place of those they give; the groups are moved,
    // not copied.
    std::vector<CameraGroup> groups = std::move(csv.groups);
    // csv goes on without its groups, so csvSitePlan copies none, and the refusal message at the
    // end is also made from csv without them.
    csv.groups.clear();
    SitePlan plan = csvSitePlan(csv, SitePlan{});
    plan.groups = std::move(groups);
    reader.read("storage", parseStorageSize, plan.storageGb);
    reader.read("raid", parseRaid, plan.raid);
    reader.read("arraySize", parseInt32, plan.arraySize);
    reader.read("spares", parseInt32, plan.spares);
    // The time is the options' where they give one, days and hours or drives, else the file's.
    const bool timedByOptions = texts.text("days") || texts.text("hours");
    // Three cases follow: an option gives drives, one gives a time, or neither does. In the last
    // the target from csvSitePlan stays, unless the file has no time and some group lacks its own
    // retention. An error is set only when none is there yet, so an earlier one is kept.
    if (texts.text("drives")) {
        if (timedByOptions && reader.error.empty()) {
            reader.error = texts.name("drives") + ": " +
                           plan_text::wants("either days and hours, or drives", "both");
        }
        InstalledDrives installed;
        reader.read("drives", parseInt32, installed.count);
        plan.target = installed;
    } else if (timedByOptions) {
        // An option gives one of them; the other is the file's where it gives one.
        RecordingPeriod period{site.drives ? 0 : site.days.value_or(0),
                               site.drives ? 0.0 : site.hours.value_or(0.0)};
        // With 30 days and 12 hours in the file, an option of 6 hours gives 30 days and 6 hours. A
        // file that gives drives starts from zero, so an option of 10 days gives 10 days and 0
        // hours.
        reader.read("days", parseInt32, period.days);
        reader.read("hours", parseReal, period.hours);
        plan.target = period;
    } else if (!site.drives && !site.days && !site.hours && reader.error.empty() &&
               !everyGroupRetains(plan.groups)) {
        // Groups that all keep their own retention need no time of the site.
        reader.error = texts.name("days") +
                       ": missing; a CSV plan wants days and hours, or drives, as setting rows "
                       "or these options";
    }
    // The test keeps the file's price when no option gives one; without it the 0.0 below would
    // overwrite it.
    if (texts.text("pricePerDrive")) {
        double price = 0.0;
        reader.read("pricePerDrive", parseReal, price);
        plan.pricePerDrive = price;
    }
    if (const auto currency = texts.text("currency")) {
        plan.currency = std::string(*currency);
    }
    // Has to come before checkPlan: after a failed read the plan can hold a starting value such as
    // the price of 0.0, which would be judged as if it had been given.
    if (!reader.error.empty()) {
        return Checked<SitePlan>::fail(std::move(reader.error));
    }
    if (auto refusal = checkPlan(plan)) {
        // An option's value is named by the option; a value of the file by its place there.
        const std::string_view key = refusal->field;
        // A refused field outside the site keys goes straight to the file's wording, without
        // asking the options for it.
        if (isSiteKey(key) && texts.text(key)) {
            return Checked<SitePlan>::fail(reader.refused(*refusal));
        }
        return Checked<SitePlan>::fail(csvRefusalMessage(csv, *refusal, fileName));
    }
    return Checked<SitePlan>::ok(std::move(plan));
}

} // namespace ombrix::cli
