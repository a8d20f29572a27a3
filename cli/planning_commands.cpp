/*
 * Takes the planning commands through the same stages: make declares the options, read turns their
 * texts into a question or a plan, check, where a command has one, refuses flags that do not go
 * together, and run solves and writes. read and check give an empty string on success and a
 * message otherwise. run works from what read stored, so a read that succeeded has to come before
 * it. A plan file is first told to be JSON or CSV, because site options go over a CSV plan but are
 * refused beside a JSON one.
 */
#include "cli/planning_commands.h"

#include "cli/json_line.h"
#include "cli/planning_options.h"
#include "cli/planning_report.h"
#include "cli/quoting.h"

#include "core/explain.h"
#include "core/plan_file.h"
#include "core/plan_json.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

namespace ombrix::cli {
namespace {

// How much of a plan file's name its messages show.
constexpr std::size_t kShownFileNameCharacters = 200;

constexpr std::string_view kExplainHelp =
    "Print the arithmetic as a table of steps, each value as it reads back to the same double";
constexpr std::string_view kExplainWithJson = "--explain prints text; leave out --json";

// Only the text is lowered to small ASCII letters, so the suffix has to be written in lower case:
// "PLAN.JSON" ends with ".json", but a suffix ".JSON" would match nothing.
bool endsWith(std::string_view text, std::string_view suffix) {
    if (text.size() < suffix.size()) {
        return false;
    }
    for (std::size_t i = 0; i < suffix.size(); ++i) {
        char c = text[text.size() - suffix.size() + i];
        c = c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
        if (c != suffix[i]) {
            return false;
        }
    }
    return true;
}

// A plan is JSON when its name ends in .json, CSV when it ends in .csv, and otherwise JSON when
// its first character that is not blank opens an object.
bool isJsonPlan(std::string_view path, std::string_view text) {
    if (endsWith(path, ".json")) {
        return true;
    }
    if (endsWith(path, ".csv")) {
        return false;
    }
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    // A byte order mark may lead either kind of file.
    const std::string_view bom = "\xEF\xBB\xBF";
    // Each call takes one mark of three bytes off, so the recursion ends; the position found above
    // is dropped, since it pointed at the mark.
    if (text.starts_with(bom)) {
        return isJsonPlan(path, text.substr(bom.size()));
    }
    // Empty or blank text has no first character and counts as CSV; the npos test must stand
    // before the indexing.
    return first != std::string_view::npos && text[first] == '{';
}

} // namespace

// The parser keeps references to the command's members, so they are bound once the command is on
// the heap, where handing on the unique_ptr does not move them; the command has to live until
// parsing is done.
std::unique_ptr<Command> FitCommand::make(CLI::App& parser) {
    auto command = std::make_unique<FitCommand>();
    declareFitOptions(command->m_texts, parser);
    parser.add_flag("--explain", command->m_explain, std::string(kExplainHelp));
    return command;
}

std::string FitCommand::read() {
    auto question = readFit(m_texts);
    if (!question.value) {
        return question.error;
    }
    m_question = *question.value;
    return {};
}

std::string FitCommand::check(const CommonOptions& common) const {
    return common.json && m_explain ? std::string(kExplainWithJson) : std::string();
}

// The JSON branch returns before the explanation, so --explain would be dropped silently here if
// check did not refuse the pair.
void FitCommand::run(const CommonOptions& common, Output& out) const {
    const FitAnswer answer = solveFit(m_question);
    if (common.json) {
        out.write(fitJson(m_question, answer).dump() + "\n");
        return;
    }
    out.write(fitText(m_question, answer));
    if (m_explain) {
        out.write("\n" + explainText(explainFit(m_question)));
    }
}

std::unique_ptr<Command> CompareCommand::make(CLI::App& parser) {
    auto command = std::make_unique<CompareCommand>();
    declareCompareOptions(command->m_texts, parser);
    return command;
}

std::string CompareCommand::read() {
    auto question = readCompare(m_texts);
    if (!question.value) {
        return question.error;
    }
    m_question = *question.value;
    return {};
}

void CompareCommand::run(const CommonOptions& common, Output& out) const {
    const auto rows = compareDriveSizes(m_question);
    // dump() ends without a line break, so one is added; the text form is written as it comes.
    out.write(common.json ? compareJson(rows).dump() + "\n" : compareText(rows));
}

std::unique_ptr<Command> PlanCommand::make(CLI::App& parser) {
    auto command = std::make_unique<PlanCommand>();
    parser
        .add_option("file", command->m_file,
                    "the plan: a JSON plan, or a CSV plan such as the site planner's export: a "
                    "header row and a row a group, the periods of their schedules and the site's "
                    "setting rows, any of which the options replace; - reads standard input")
        ->type_name("FILE");
    declareSiteOptions(command->m_texts, parser);
    parser.add_flag("--explain", command->m_explain, std::string(kExplainHelp));
    return command;
}

// m_faultInInput is set where the file itself is to blame; a missing file name or a site option
// beside a JSON plan leaves it false.
std::string PlanCommand::read() {
    if (m_file.empty()) {
        return "plan wants a plan file, or - for standard input";
    }
    // Messages name the file on one line of plain ASCII, whatever bytes its name holds.
    const std::string shown =
        m_file == "-" ? std::string("<stdin>") : escaped(m_file, kShownFileNameCharacters);
    const auto text = readPlanFileText(m_file, shown, PlanFileSource::AnyFile);
    if (!text.value) {
        m_faultInInput = true;
        return text.error;
    }
    // The real name is tested, since the shown one may be cut and lose its ending.
    if (isJsonPlan(m_file, *text.value)) {
        std::string flag;
        // The flag named is the first in the order of the site keys, not of the command line.
        if (anySiteText(m_texts, &flag)) {
            return flag + " goes with a CSV plan only; a JSON plan gives its site itself";
        }
        auto plan = readPlanJson(*text.value, shown);
        if (!plan.value) {
            m_faultInInput = true;
            return plan.error;
        }
        m_plan = std::move(*plan.value);
        return {};
    }
    auto csv = readCsvPlan(*text.value, shown);
    if (!csv.value) {
        m_faultInInput = true;
        return csv.error;
    }
    auto plan = readSite(m_texts, std::move(*csv.value), shown);
    // The origin is told by the message's start alone, so messages about the file must keep the
    // form of shown name and colon.
    if (!plan.value) {
        // A value of the file is the input's fault; an option's is the command line's.
        m_faultInInput = plan.error.starts_with(shown + ":");
        return plan.error;
    }
    m_plan = std::move(*plan.value);
    return {};
}

std::string PlanCommand::check(const CommonOptions& common) const {
    return common.json && m_explain ? std::string(kExplainWithJson) : std::string();
}

void PlanCommand::run(const CommonOptions& common, Output& out) const {
    const PlanAnswer answer = planSite(m_plan);
    if (common.json) {
        // Written straight from the answer, as the batch writes it: no document of it is built.
        std::string line;
        appendPlanJson(answer, line);
        out.write(line);
        return;
    }
    writePlanText(answer, out);
    if (m_explain) {
        out.write("\n");
        writePlanExplanation(m_plan, out);
    }
}

} // namespace ombrix::cli
