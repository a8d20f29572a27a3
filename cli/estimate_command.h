#pragma once

#include "cli/arguments.h"
#include "cli/command.h"
#include "cli/estimate_options.h"

namespace ombrix::cli {

/// The command without a subcommand: one estimate, as the window runs it once the user has made
/// the selections, typed the values and pressed OK.
class EstimateCommand final : public Command {
public:
    static std::unique_ptr<Command> make(CLI::App& parser);

    std::string read() override;
    void run(const CommonOptions& common, Output& out) const override;

    /// The estimate that the options describe, once read.
    const EstimateRequest& request() const { return m_request; }

private:
    EstimateOptions m_options;
    EstimateRequest m_request;
};

} // namespace ombrix::cli
