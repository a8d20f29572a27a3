/*
 * Writes the rate table as one line of JSON or as text, and declares no options.
 */
#include "cli/rates_command.h"

#include "cli/report.h"

namespace ombrix::cli {

std::unique_ptr<Command> RatesCommand::make(CLI::App&) {
    return std::make_unique<RatesCommand>();
}

void RatesCommand::run(const CommonOptions& common, Output& out) const {
    out.write(common.json ? ratesJson().dump() + "\n" : ratesText());
}

} // namespace ombrix::cli
