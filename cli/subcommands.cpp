/*
 * Holds the table that ties each subcommand's name and help text to the function that makes its
 * command. The rest of the program reaches it only through subcommands(), as the table itself is
 * local to this source.
 */
#include "cli/batch.h"
#include "cli/command.h"
#include "cli/planning_commands.h"
#include "cli/rates_command.h"

namespace ombrix::cli {
namespace {

// A new subcommand is a Command of its own and one line here.
const Subcommand kSubcommands[] = {
    {"rates", "Print the recommended bit-rate table", &RatesCommand::make},
    {"fit",
     "Solve backwards: the most cameras, the highest rate and the fastest frame rates "
     "that fit in the drives",
     &FitCommand::make},
    {"compare", "Give the drives that every drive size needs for the recording",
     &CompareCommand::make},
    {"plan", "Plan a site of camera groups from a JSON or CSV plan, with RAID and spares",
     &PlanCommand::make},
    {"batch",
     "Answer JSON lines of estimate, fit, compare and plan questions on standard input, one "
     "JSON line each",
     &BatchCommand::make},
};

} // namespace

// The span views a static array, so it stays valid while the program runs.
std::span<const Subcommand> subcommands() {
    return kSubcommands;
}

} // namespace ombrix::cli
