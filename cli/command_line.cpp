#include "cli/command_line.h"

#include "cli/estimate_command.h"
#include "cli/estimate_options.h"
#include "cli/quoting.h"

#include "core/version.h"

#include <CLI/CLI.hpp>

#include <algorithm>

namespace ombrix::cli {
namespace {

// How many characters of a parser's own message are kept.
constexpr std::size_t kParserMessageCharacters = 200;

// The null command is what marks a refusal for runCommandLine. The common options stay at their
// defaults and inputFault stays false, so a caller refusing over input contents sets it
// afterwards.
CommandLine refused(std::string reason) {
    return {nullptr, {}, {}, std::move(reason)};
}

// The help ends with its footer, which has no line end of its own.
std::string endLine(std::string text) {
    // The empty test comes first because back() on an empty string is undefined.
    if (text.empty() || text.back() != '\n') {
        text += '\n';
    }
    return text;
}

// The option that a "--name" or "--name=value" argument names on the parser, or on the parser it
// falls through to; nothing for an argument that is no known option.
const CLI::Option* findOption(const CLI::App& parser, std::string_view argument) {
    // Arguments with a single dash stop here, which is what lets joinValues take "-1" as a value.
    if (!argument.starts_with("--") || argument.size() == 2) {
        return nullptr;
    }
    // Without a "=", find gives npos and substr keeps the whole argument; "--days=3" gives
    // "--days".
    const std::string name(argument.substr(0, argument.find('=')));
    // The subcommand's own parser is asked first and its parent next, so "--json" after a
    // subcommand's name is still recognised.
    for (const CLI::App* at = &parser; at != nullptr; at = at->get_parent()) {
        if (const CLI::Option* option = at->get_option_no_throw(name)) {
            return option;
        }
    }
    return nullptr;
}

// A flag such as --json expects no values, so its maximum is 0 and joinValues passes it on
// untouched.
bool takesValue(const CLI::Option& option) {
    return option.get_expected_max() > 0;
}

// The arguments rewritten for the parser. When error is not empty, args stops short of the fault
// and must not be parsed.
struct Joined {
    std::vector<std::string> args;
    std::string error;
};

// Joins every option that takes a value with its value, so that the parser sees "--name=value"
// only. The argument after "--name" is its value whatever it looks like ("-1", "-.5", a
// subcommand's name), an empty value is refused instead of taking the argument after it, and an
// option given twice is refused instead of one value silently winning.
Joined joinValues(const std::vector<std::string>& args, CLI::App& app) {
    Joined out;
    const CLI::App* parser = &app;
    // Options are remembered by address rather than by spelling, so an option of the same name on
    // the program and on a subcommand counts as two different ones.
    std::vector<const CLI::Option*> seen;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Everything from "--" on is copied as it stands, so later arguments are neither joined
        // nor checked for repeats.
        if (arg == "--") {
            out.args.insert(out.args.end(), args.begin() + static_cast<std::ptrdiff_t>(i),
                            args.end());
            break;
        }
        // The switch to a subcommand's parser happens once. A subcommand's name that serves as an
        // option's value never gets here, since the value was consumed along with its option.
        if (parser == &app) {
            const auto named =
                app.get_subcommands([&](const CLI::App* sub) { return sub->check_name(arg); });
            if (!named.empty()) {
                parser = named.front();
                out.args.push_back(arg);
                continue;
            }
        }
        const CLI::Option* option = findOption(*parser, arg);
        // Unknown options go through unchanged; the parser leaves them over and parseCommandLine
        // reports them.
        if (option == nullptr || !takesValue(*option)) {
            out.args.push_back(arg);
            continue;
        }
        const std::size_t equals = arg.find('=');
        const std::string name = arg.substr(0, equals);
        if (std::find(seen.begin(), seen.end(), option) != seen.end()) {
            out.error = name + " is given more than once";
            return out;
        }
        seen.push_back(option);
        std::string value;
        // Only the first "=" separates, so any further one stays part of the value.
        if (equals != std::string::npos) {
            value = arg.substr(equals + 1);
        } else {
            const bool last = i + 1 == args.size();
            // A known option is not swallowed as a value: "--days --json" is refused with "--days
            // needs a value", while "--days -1" takes "-1".
            if (last || args[i + 1] == "--" || findOption(*parser, args[i + 1]) != nullptr) {
                out.error = name + " needs a value";
                return out;
            }
            // Advancing i consumes the value, so the loop does not examine it as an argument of
            // its own.
            value = args[++i];
        }
        // Catches both "--days=" and "--days" followed by an empty argument.
        if (value.empty()) {
            out.error = name + ": the value is empty";
            return out;
        }
        out.args.push_back(name + "=" + value);
    }
    return out;
}

// The arguments that the parser left over, in the order they were given; "--" itself is not one.
std::vector<std::string> leftOver(const CLI::App& app) {
    // The recursive form is needed because each subcommand's parser keeps its own leftovers.
    std::vector<std::string> left = app.remaining(true);
    left.erase(std::remove(left.begin(), left.end(), "--"), left.end());
    return left;
}

std::string unexpected(const std::vector<std::string>& args) {
    std::string out = args.size() == 1 ? "Unexpected argument: " : "Unexpected arguments: ";
    for (std::size_t i = 0; i < args.size(); ++i) {
        out += (i > 0 ? ", " : "") + inQuotes(args[i]);
    }
    return out;
}

// CLI11 gives the long name when an option has one, so the help flag is matched as "--help"
// however it was typed.
bool isCommonOption(const CLI::Option& option) {
    const std::string name = option.get_name();
    return name == "--help" || name == "--version" || name == "--json";
}

} // namespace

CommandLine parseCommandLine(const std::vector<std::string>& args) {
    CLI::App app{
        "Plans the disk storage of a multi-camera video recorder: runs the estimate of the "
        "Ombrix Record Calculator window on the given selections and values, or answers the "
        "planning questions of its subcommands.",
        std::string(kProgramName)};
    app.allow_extras();
    CommonOptions common;
    bool versionWanted = false;
    app.add_flag("--version", versionWanted, "Print the version and exit");
    app.add_flag("--json", common.json, "Print the result as one JSON object");
    std::unique_ptr<Command> estimate = EstimateCommand::make(app);

    struct Declared {
        const Subcommand* entry;
        CLI::App* parser;
        std::unique_ptr<Command> command;
    };
    std::vector<Declared> declared;
    for (const Subcommand& entry : subcommands()) {
        CLI::App* parser = app.add_subcommand(std::string(entry.name), std::string(entry.summary));
        // The common options are given before or after the subcommand's name alike.
        parser->fallthrough();
        parser->allow_extras();
        // --json is the same option before and after the subcommand's name; declared on the
        // subcommand's parser too, it is listed in the subcommand's own help.
        parser->add_flag("--json", common.json, std::string(entry.json));
        declared.push_back({&entry, parser, entry.make(*parser)});
    }
    app.footer("A value follows its option or is joined to it: --days 3, --days=3, --days -1. A "
               "completed estimate exits 0 whatever corrections it reported; a bad argument or "
               "value, or a plan file with a fault, exits 2; a result that cannot be written, or "
               "a batch with lines it could not answer, exits 1. Each subcommand has its own "
               "--help.");

    Joined joined = joinValues(args, app);
    if (!joined.error.empty()) {
        return refused(std::move(joined.error));
    }
    std::vector<std::string> reversed(joined.args.rbegin(), joined.args.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        return {std::make_unique<TextCommand>(endLine(app.help())), {}, common, {}};
    } catch (const CLI::CallForAllHelp&) {
        return {std::make_unique<TextCommand>(endLine(app.help("", CLI::AppFormatMode::All))),
                {},
                common,
                {}};
    } catch (const CLI::ParseError& e) {
        return refused(escaped(e.what(), kParserMessageCharacters));
    }

    if (versionWanted) {
        return {std::make_unique<TextCommand>(std::string(kProgramName) + " " +
                                              std::string(version::kVersionText.view()) + "\n"),
                {},
                common,
                {}};
    }
    if (const auto extra = leftOver(app); !extra.empty()) {
        return refused(unexpected(extra));
    }

    const auto chosen = std::find_if(declared.begin(), declared.end(),
                                     [](const Declared& d) { return d.parser->parsed(); });
    if (chosen == declared.end()) {
        if (std::string error = estimate->read(); !error.empty()) {
            return refused(std::move(error));
        }
        if (std::string error = estimate->check(common); !error.empty()) {
            return refused(std::move(error));
        }
        return {std::move(estimate), {}, common, {}};
    }
    // Options of the estimate belong to no subcommand.
    for (const CLI::Option* option : app.get_options()) {
        if (option->count() > 0 && !isCommonOption(*option)) {
            const std::string name = option->get_name();
            const bool own = chosen->parser->get_option_no_throw(name) != nullptr;
            return refused(own ? name + " goes after " + std::string(chosen->entry->name)
                               : name + " is not an option of " + std::string(chosen->entry->name));
        }
    }
    if (std::string error = chosen->command->read(); !error.empty()) {
        CommandLine line = refused(std::move(error));
        line.inputFault = chosen->command->faultInInput();
        return line;
    }
    if (std::string error = chosen->command->check(common); !error.empty()) {
        return refused(std::move(error));
    }
    return {std::move(chosen->command), std::string(chosen->entry->name), common, {}};
}

int runCommandLine(const std::vector<std::string>& args, Output& out, Output& err, int input) {
    const CommandLine line = parseCommandLine(args);
    // A refused line writes nothing to out.
    if (!line.command) {
        err.write(std::string(kProgramName) + ": " + line.error +
                  (line.inputFault ? "\n" : " (see --help)\n"));
        err.finish();
        return kExitUsage;
    }
    const int status = line.command->execute(line.common, input, out, err);
    // A result that did not arrive is a failed run, whatever the command computed.
    if (!out.finish()) {
        err.write(std::string(kProgramName) + ": cannot write the result: " + out.failure() + "\n");
        err.finish();
        return kExitOutputLost;
    }
    return status;
}

} // namespace ombrix::cli
