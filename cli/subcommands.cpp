#include "cli/command.h"
#include "cli/rates_command.h"

namespace ombrix::cli {
namespace {

// A new subcommand is a Command of its own and one line here.
const Subcommand kSubcommands[] = {
    {"rates", "Print the recommended bit-rate table", &RatesCommand::make},
};

} // namespace

std::span<const Subcommand> subcommands() {
    return kSubcommands;
}

} // namespace ombrix::cli
