#pragma once

#include "cli/arguments.h"
#include "cli/output.h"

#include <optional>
#include <string>
#include <vector>

namespace ombrix::cli {

/// The program's name as it introduces itself.
inline constexpr std::string_view kProgramName = "ombrix-calc";

/// Exit status of a completed run, whatever corrective messages it showed.
inline constexpr int kExitOk = 0;
/// Exit status of a run whose result could not be written in full.
inline constexpr int kExitOutputLost = 1;
/// Exit status of an unknown flag or a value that does not read.
inline constexpr int kExitUsage = 2;

/// What the command line asks for.
struct Command {
    enum class Kind { Estimate, Rates, Help, Version };
    Kind kind = Kind::Estimate;
    EstimateRequest request; ///< the estimate to run, for Kind::Estimate
    bool json = false;
    std::string text; ///< the help or version text
};

/// A command, or the one-line reason the command line was refused.
struct CommandLine {
    std::optional<Command> command;
    std::string error;
};

/// Reads the arguments that follow the program name.
CommandLine parseCommandLine(const std::vector<std::string>& args);

/// Runs the program on the arguments that follow its name, its result going to out and its
/// complaints to err; gives the exit status.
int runCommandLine(const std::vector<std::string>& args, Output& out, Output& err);

} // namespace ombrix::cli
