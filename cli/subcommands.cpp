/*
 * Keeps the table of subcommands, each with its name, its help texts and the function that makes
 * its command, and gives callers a view of it.
 */
#include "cli/batch.h"
#include "cli/command.h"
#include "cli/planning_commands.h"
#include "cli/rates_command.h"

namespace ombrix::cli {
namespace {

// A new subcommand is a Command of its own and one line here.
const Subcommand kSubcommands[] = {
    {"rates", "Print the recommended bit-rate table", "Print the table as one JSON object",
     &RatesCommand::make},
    {"fit",
     "Solve backwards: the most cameras, the highest rate and the fastest frame rates "
     "that fit in the drives",
     "Print the answer as one JSON object", &FitCommand::make},
    {"compare", "Give the drives that every drive size needs for the recording",
     "Print the answer as one JSON object", &CompareCommand::make},
    {"plan", "Plan a site of camera groups from a JSON or CSV plan, with RAID and spares",
     "Print the plan and its results as one JSON object", &PlanCommand::make},
    {"batch",
     "Answer JSON lines of estimate, fit, compare and plan questions on standard input, one "
     "JSON line each",
     "Changes nothing: the answers are JSON lines in any case", &BatchCommand::make},
};

} // namespace

// The span owns nothing but stays valid, as the table lives as long as the program. Its length
// comes from the array, so a new entry needs no count changed.
std::span<const Subcommand> subcommands() {
    return kSubcommands;
}

} // namespace ombrix::cli
