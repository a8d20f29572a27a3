#include "cli/estimate_command.h"

#include "cli/console_form.h"
#include "cli/report.h"

namespace ombrix::cli {

std::unique_ptr<Command> EstimateCommand::make(CLI::App& parser) {
    auto command = std::make_unique<EstimateCommand>();
    command->m_options.declare(parser);
    return command;
}

std::string EstimateCommand::read() {
    auto request = m_options.read();
    if (!request.value) {
        return request.error;
    }
    m_request = *request.value;
    return {};
}

void EstimateCommand::run(const CommonOptions& common, Output& out) const {
    const EstimateOutcome outcome = runConsoleEstimate(m_request);
    out.write(common.json ? estimateJson(outcome).dump() + "\n" : estimateText(outcome));
}

} // namespace ombrix::cli
