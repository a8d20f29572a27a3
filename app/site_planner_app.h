#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ombrix {

/// The site planner's program as it introduces itself.
inline constexpr std::string_view kPlannerProgramName = "ombrix-site-planner";

/// The exit statuses, as ombrix-calc's: 0 for a run that did what it was asked; 1 for a result
/// that could not be written, or a window with no display to show on; 2 for an argument or value
/// that does not read, or a plan file that cannot be read or holds a fault.
inline constexpr int kPlannerExitOk = 0;
inline constexpr int kPlannerExitNotWritten = 1;
inline constexpr int kPlannerExitUsage = 2;

/// What a command line of the planner's program asks for.
struct PlannerCommandLine {
    enum class Mode {
        Window, ///< the planner's window, on the plan file or on a new plan
        Report, ///< the plan's report as a PDF, with no window
        Csv,    ///< the plan's CSV export, with no window
        Text,   ///< the help or the version, printed
    };
    Mode mode = Mode::Window;
    std::string plan;   ///< the plan file; empty for a new plan in the window
    std::string output; ///< the file that --report or --csv writes
    std::string text;   ///< the help or the version
    std::string error;  ///< why the line was refused, one line of plain ASCII; empty when it reads
};

/// Reads the arguments that follow the program's name. Nothing of Qt is needed, so a line that
/// does not read is refused before any window system starts.
PlannerCommandLine parsePlannerCommandLine(const std::vector<std::string>& args);

/// The program. With --report or --csv it reads the plan as ombrix-calc reads it, refuses a plan
/// with a fault in ombrix-calc's words, and writes the export through the planner's own code on
/// the offscreen platform, with no display; otherwise it shows the planner's window, on the plan
/// file given. Gives the exit status; every failure is one line on standard error.
int sitePlannerMain(int argc, char** argv);

} // namespace ombrix
