#pragma once

#include "cli/arguments.h"
#include "cli/command.h"
#include "cli/console_form.h"
#include "cli/estimate_options.h"

#include "core/explain.h"

namespace ombrix::cli {

/// The command without a subcommand: one estimate, as the window runs it once the user has made
/// the selections, typed the values and pressed OK.
class EstimateCommand final : public Command {
public:
    static std::unique_ptr<Command> make(CLI::App& parser);

    std::string read() override;
    std::string check(const CommonOptions& common) const override;
    void run(const CommonOptions& common, Output& out) const override;

    /// The estimate that the options describe, once read.
    const EstimateRequest& request() const { return m_request; }

private:
    EstimateOptions m_options;
    bool m_explain = false;
    EstimateRequest m_request;
};

/// The question that an estimate computed with, for its explanation.
EstimateQuestion explainedQuestion(const EstimateRequest& request, const EstimateOutcome& outcome);

} // namespace ombrix::cli
