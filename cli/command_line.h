#pragma once

#include "cli/command.h"
#include "cli/output.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ombrix::cli {

/// The program's name as it introduces itself.
inline constexpr std::string_view kProgramName = "ombrix-calc";

/// Exit status of a completed run, whatever corrective messages it showed.
inline constexpr int kExitOk = 0;
/// Exit status of a run whose result could not be written in full, or of a batch that had
/// lines it could not answer.
inline constexpr int kExitOutputLost = 1;
/// Exit status of an unknown argument or a value that does not read.
inline constexpr int kExitUsage = 2;

/// A command line once read: the command to run, or the one-line reason it was refused.
struct CommandLine {
    std::unique_ptr<Command> command; ///< nothing when the line was refused
    std::string subcommand;           ///< the subcommand chosen, empty for the estimate
    CommonOptions common;
    std::string error;       ///< why the line was refused, on one line of plain ASCII
    bool inputFault = false; ///< the refusal is about the command's input, not its arguments
};

/// Reads the arguments that follow the program name.
CommandLine parseCommandLine(const std::vector<std::string>& args);

/// Runs the program on the arguments that follow its name, its result going to out and its
/// complaints to err; gives the exit status.
int runCommandLine(const std::vector<std::string>& args, Output& out, Output& err, int input = 0);

} // namespace ombrix::cli
