/*
 * Declares the options of an estimate and turns their texts into an EstimateRequest. One table
 * drives the declaration, the help and the lookup of keys, and readEstimate indexes it by Slot.
 * Reading works on any FieldTexts, stops at the first text that does not parse, and leaves
 * whatever was not given at the request's initial value.
 */
#include "cli/estimate_options.h"

#include "core/catalogues.h"
#include "core/estimate.h"
#include "core/number_format.h"

#include <CLI/CLI.hpp>

#include <vector>

namespace ombrix::cli {
namespace {

// The positions of the options in the table below, which is the order of the help.
enum Slot : std::size_t {
    // The enumerators must keep the order of the rows in kOptions. If a row moved alone, a text
    // would be fetched under another option's key and given to the wrong parser.
    kMode,
    kResolution,
    kStandard,
    kFrameRate,
    kCameras,
    kStorage,
    kCustomKbps,
    kDays,
    kHours,
    kDrives,
};

std::string withDefault(std::string text, std::string_view initial) {
    return text + " (default " + std::string(initial) + ")";
}

// The frame rates of both standards: one label where the standards agree, both where they differ.
std::string frameRateChoices() {
    // The two lists are compared position by position over the length of the first, so the second
    // must be at least as long.
    const auto pal = frameRateLabels(0);
    const auto ntsc = frameRateLabels(1);
    std::vector<std::string> labels;
    for (std::size_t i = 0; i < pal.size(); ++i) {
        labels.push_back(pal[i] == ntsc[i]
                             ? pal[i]
                             : pal[i] + " (" + std::string(VideoStandard[0]) + ") or " + ntsc[i] +
                                   " (" + std::string(VideoStandard[1]) + ")");
    }
    return listed(labels);
}

// The help is a function rather than a text, so the catalogues are consulted when declare() runs
// and not while this static table is being initialised.
struct OptionRow {
    const char* key;
    const char* type;
    std::string (*help)();
};

// The lists in the help come from the catalogues, so they cannot drift from what is accepted.
const std::array<OptionRow, EstimateOptions::kCount> kOptions{{
    {"mode", "MODE",
     [] {
         return std::string("recording-time (days and hours give the drives) or storage-option "
                            "(drives give the time); a whole number is taken as the held mode: 0 "
                            "is recording-time, any other storage-option");
     }},
    {"resolution", "RESOLUTION",
     [] { return withDefault(listed(resolutionLabels()), ResolutionList[kInitialResolution]); }},
    {"standard", "STANDARD",
     [] { return withDefault(listed(standardLabels()), VideoStandard[kInitialStandard]); }},
    {"frameRate", "FPS",
     [] {
         // The labels depend on the standard chosen, so the default is described by its position.
         return withDefault(
             "a label of the standard's frame-rate list, with or without \" FPS\": " +
                 frameRateChoices(),
             "the first");
     }},
    {"cameras", "N",
     [] {
         return withDefault("number of recording cameras, " + CameraCountList::label(0) + " to " +
                                CameraCountList::label(CameraCountList::size() - 1),
                            CameraCountList::label(kInitialCameras));
     }},
    {"storage", "SIZE",
     [] {
         return withDefault("capacity of one drive: " + listed(storageLabels()) +
                                ", or any whole number of GB written with GB or TB (\"3TB\", "
                                "\"750 GB\"; 1TB is 1000GB)",
                            StorageOptionList[kInitialStorage].label);
     }},
    {"customKbps", "KBPS",
     [] {
         return "use this customized per-camera bit rate in kb/s, " +
                formatGeneral(kCustomKbpsMin) + " to " + formatGeneral(kCustomKbpsMax) +
                ", instead of the recommended one";
     }},
    {"days", "N", [] { return std::string("days of recording (default 0)"); }},
    {"hours", "HOURS",
     [] { return std::string("hours of recording besides the days (default 0)"); }},
    {"drives", "N", [] { return std::string("number of hard drives (default 0)"); }},
}};

} // namespace

void EstimateOptions::declare(CLI::App& parser) {
    for (const OptionRow& row : kOptions) {
        m_texts.declare(parser, row.key, row.type, row.help());
    }
}

Checked<EstimateRequest> EstimateOptions::read() const {
    return readEstimate(m_texts);
}

// The match is exact and case-sensitive, on the bare key: "frameRate" is one, "--frameRate" and
// "framerate" are not.
bool isEstimateKey(std::string_view key) {
    for (const OptionRow& row : kOptions) {
        if (key == row.key) {
            return true;
        }
    }
    return false;
}

Checked<EstimateRequest> readEstimate(const FieldTexts& texts) {
    EstimateRequest request;
    Selections& s = request.selections;
    TypedValues& t = request.typed;
    std::string error;
    // Reads one option into its target. The target is written only after a successful parse, and
    // an option that was not given is no error. Once an error is set, the calls that follow do
    // nothing, so the first fault in the order below is the one reported.
    const auto read = [&](Slot slot, auto parse, auto& to) {
        if (!error.empty()) {
            return;
        }
        const std::string_view key = kOptions[slot].key;
        const auto text = texts.text(key);
        if (!text) {
            return;
        }
        const auto parsed = parse(*text);
        if (!parsed.value) {
            // The name comes from the texts, not from the key, so the message follows the naming
            // of the source that supplied them.
            error = texts.name(key) + ": " + parsed.error;
            return;
        }
        to = *parsed.value;
    };
    read(kMode, parseMode, t.mode);
    read(kResolution, parseResolution, s.resolution);
    // The standard is read before the frame rate: it decides which list the frame rate names.
    read(kStandard, parseStandard, s.standard);
    read(
        kFrameRate, [&](std::string_view text) { return parseFrameRate(text, s.standard); },
        s.frameRate);
    read(kCameras, parseCameras, s.cameras);
    // Held apart at first, because a storage size is not a plain field: it has to be turned into a
    // selection once everything has been read.
    std::optional<std::int32_t> storageGb;
    read(kStorage, parseStorageSize, storageGb);
    read(kCustomKbps, parseReal, t.customKbps);
    read(kDays, parseInt32, t.days);
    read(kHours, parseReal, t.hours);
    read(kDrives, parseInt32, t.drives);
    if (!error.empty()) {
        return Checked<EstimateRequest>::fail(std::move(error));
    }
    // Without a size the initial storage selection stands.
    if (storageGb) {
        selectStorage(s, *storageGb);
    }
    // No option sets the check box itself; giving a custom rate is what ticks it.
    s.customRate = t.customKbps.has_value();
    return Checked<EstimateRequest>::ok(request);
}

} // namespace ombrix::cli
