#include "cli/command_line.h"

#include "cli/console_form.h"
#include "cli/report.h"

#include "core/version.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <array>

namespace ombrix::cli {
namespace {

/// The texts given for the estimate's options, before they are read.
struct OptionTexts {
    std::string mode, resolution, standard, frameRate, cameras, storage, customKbps, days, hours,
        drives;
};

struct OptionSpec {
    const char* name;
    std::string OptionTexts::*text;
    const char* type;
    const char* help;
};

// clang-format off
const std::array<OptionSpec, 10> kEstimateOptions{{
    {"--mode", &OptionTexts::mode, "MODE",
     "recording-time (days and hours give the drives) or storage-option (drives give the time); "
     "an integer is taken as the held mode: 0 is recording-time, any other storage-option"},
    {"--resolution", &OptionTexts::resolution, "RESOLUTION",
     "4CIF, DCIF, 2CIF, CIF or QCIF (default 4CIF)"},
    {"--standard", &OptionTexts::standard, "STANDARD", "PAL or NTSC (default PAL)"},
    {"--frame-rate", &OptionTexts::frameRate, "FPS",
     "a label of the standard's frame-rate list, with or without \" FPS\": 25 (PAL) or 30 (NTSC), "
     "22, 20, 18, 16, 15, 12, 10, 8, 6, 4, 2, 1, 1/2, 1/4, 1/8, 1/16 (default the first)"},
    {"--cameras", &OptionTexts::cameras, "N", "number of recording cameras, 1 to 128 (default 16)"},
    {"--storage", &OptionTexts::storage, "SIZE",
     "capacity of one drive: 80GB, 160GB, 250GB, 320GB, 400GB, 500GB, 600GB, 640GB, 750GB, 1TB, "
     "1.2TB, 1.5TB or 2TB (default 500GB)"},
    {"--custom-kbps", &OptionTexts::customKbps, "KBPS",
     "use this customized per-camera bit rate in kb/s instead of the recommended one"},
    {"--days", &OptionTexts::days, "N", "days of recording (default 0)"},
    {"--hours", &OptionTexts::hours, "HOURS", "hours of recording besides the days (default 0)"},
    {"--drives", &OptionTexts::drives, "N", "number of hard drives (default 0)"},
}};
// clang-format on

std::string oneLine(std::string text) {
    std::replace(text.begin(), text.end(), '\n', ' ');
    while (!text.empty() && text.back() == ' ') {
        text.pop_back();
    }
    return text;
}

// The help ends with its footer, which has no line end of its own.
std::string endLine(std::string text) {
    if (text.empty() || text.back() != '\n') {
        text += '\n';
    }
    return text;
}

} // namespace

CommandLine parseCommandLine(const std::vector<std::string>& args) {
    CLI::App app{
        "Plans the disk storage of a multi-camera video recorder: runs the estimate of the "
        "Ombrix Record Calculator window on the given selections and values.",
        std::string(kProgramName)};
    app.set_version_flag("--version",
                         std::string(kProgramName) + " " + std::string(version::kVersionText),
                         "Print the version and exit");
    bool json = false;
    app.add_flag("--json", json, "Print the result as one JSON object");

    OptionTexts texts;
    for (const auto& option : kEstimateOptions) {
        app.add_option(option.name, texts.*option.text, option.help)->type_name(option.type);
    }
    auto* rates = app.add_subcommand("rates", "Print the recommended bit-rate table");
    rates->fallthrough();
    app.footer("Negative values may be given as --days=-1. A completed estimate exits 0 whatever "
               "corrections it reported; a bad flag or value exits 2.");

    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        return {Command{Command::Kind::Help, {}, false, endLine(app.help())}, {}};
    } catch (const CLI::CallForAllHelp&) {
        return {
            Command{Command::Kind::Help, {}, false, endLine(app.help("", CLI::AppFormatMode::All))},
            {}};
    } catch (const CLI::CallForVersion& e) {
        return {Command{Command::Kind::Version, {}, false, std::string(e.what()) + "\n"}, {}};
    } catch (const CLI::ParseError& e) {
        return {std::nullopt, oneLine(e.what())};
    }

    if (rates->parsed()) {
        for (const auto& option : kEstimateOptions) {
            if (app.get_option(option.name)->count() > 0) {
                return {std::nullopt,
                        std::string("rates takes no estimate options: ") + option.name};
            }
        }
        return {Command{Command::Kind::Rates, {}, json, {}}, {}};
    }

    EstimateRequest request;
    Selections& s = request.selections;
    TypedValues& t = request.typed;
    std::string error;
    const auto read = [&](const char* name, const std::string& text, auto parse, auto& to) {
        if (!error.empty() || app.get_option(name)->count() == 0) {
            return;
        }
        const auto parsed = parse(text);
        if (!parsed.value) {
            error = std::string(name) + ": " + parsed.error;
            return;
        }
        to = *parsed.value;
    };
    read("--mode", texts.mode, parseMode, t.mode);
    read("--resolution", texts.resolution, parseResolution, s.resolution);
    // The standard is read before the frame rate: it decides which list the frame rate names.
    read("--standard", texts.standard, parseStandard, s.standard);
    read(
        "--frame-rate", texts.frameRate,
        [&](std::string_view text) { return parseFrameRate(text, s.standard); }, s.frameRate);
    read("--cameras", texts.cameras, parseCameras, s.cameras);
    read("--storage", texts.storage, parseStorage, s.storage);
    read("--custom-kbps", texts.customKbps, parseReal, t.customKbps);
    read("--days", texts.days, parseInt32, t.days);
    read("--hours", texts.hours, parseReal, t.hours);
    read("--drives", texts.drives, parseInt32, t.drives);
    if (!error.empty()) {
        return {std::nullopt, error};
    }
    s.customRate = t.customKbps.has_value();
    return {Command{Command::Kind::Estimate, request, json, {}}, {}};
}

int runCommandLine(const std::vector<std::string>& args, Output& out, Output& err) {
    const CommandLine line = parseCommandLine(args);
    if (!line.command) {
        err.write(std::string(kProgramName) + ": " + line.error + " (see --help)\n");
        err.finish();
        return kExitUsage;
    }
    const Command& command = *line.command;
    switch (command.kind) {
    case Command::Kind::Help:
    case Command::Kind::Version:
        out.write(command.text);
        break;
    case Command::Kind::Rates:
        out.write(command.json ? ratesJson().dump() + "\n" : ratesText());
        break;
    case Command::Kind::Estimate: {
        const EstimateOutcome outcome = runConsoleEstimate(command.request);
        out.write(command.json ? estimateJson(outcome).dump() + "\n" : estimateText(outcome));
        break;
    }
    }
    // A result that did not arrive is a failed run, whatever the command computed.
    if (!out.finish()) {
        err.write(std::string(kProgramName) + ": cannot write the result: " + out.failure() + "\n");
        err.finish();
        return kExitOutputLost;
    }
    return kExitOk;
}

} // namespace ombrix::cli
