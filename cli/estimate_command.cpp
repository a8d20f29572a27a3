/*
 * Runs one estimate and writes it as a JSON object, or as text with an optional table of its
 * steps. Parsing fills the option texts and the explain flag, read() turns the texts into the
 * request, and run() works from that request alone. The explanation is built from the values that
 * the estimate left behind, not from those typed.
 */
#include "cli/estimate_command.h"

#include "cli/console_form.h"
#include "cli/planning_report.h"
#include "cli/report.h"

#include "core/explain.h"

#include <CLI/CLI.hpp>

namespace ombrix::cli {

std::unique_ptr<Command> EstimateCommand::make(CLI::App& parser) {
    // The parser keeps a reference to m_explain, so the command must have its final address before
    // the options are declared.
    auto command = std::make_unique<EstimateCommand>();
    command->m_options.declare(parser);
    parser.add_flag("--explain", command->m_explain,
                    "Print the arithmetic as a table of steps, each value as it reads back to the "
                    "same double");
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

// The two exclude each other because run() returns after the JSON, before any explanation.
std::string EstimateCommand::check(const CommonOptions& common) const {
    return common.json && m_explain ? "--explain prints text; leave out --json" : "";
}

void EstimateCommand::run(const CommonOptions& common, Output& out) const {
    const EstimateOutcome outcome = runConsoleEstimate(m_request);
    if (common.json) {
        out.write(estimateJson(outcome).dump() + "\n");
        return;
    }
    out.write(estimateText(outcome));
    if (m_explain) {
        out.write("\n" + explainText(explainEstimate(explainedQuestion(m_request, outcome))));
    }
}

EstimateQuestion explainedQuestion(const EstimateRequest& request, const EstimateOutcome& outcome) {
    // The values as the estimate computed with them: after its corrections, and before it
    // wrote its result into the drives, or into the days and hours.
    const FormValues& v = outcome.values;
    EstimateQuestion q;
    q.selection.resolution = request.selections.resolution;
    q.selection.standard = request.selections.standard;
    q.selection.frameRate = request.selections.frameRate;
    // Without a custom rate customKbps stays unset, even though the held values carry a number for
    // it.
    if (request.selections.customRate) {
        q.selection.customKbps = v.m_dCustomKbps;
    }
    q.cameras = v.m_nCameras;
    q.storageGb = v.m_nStorageGb;
    q.mode = v.m_nMode == 0 ? CalcMode::RecordingTime : CalcMode::StorageOption;
    q.period = {v.m_nDays, v.m_dHours};
    q.drives = v.m_nDrives;
    return q;
}

} // namespace ombrix::cli
