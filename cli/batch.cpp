/*
 * Answers JSON lines, from a file descriptor or a text, with one line of JSON for each line that
 * is not blank. runBatch pulls lines from its source and gives each to answerBatchLine, which
 * first tries a scan for flat objects and falls back on the full JSON parser for plans and for
 * lines the scan cannot settle. Both ways meet in answerQuestion for an estimate, a fit or a
 * compare. A fault in a line becomes an error object in its place, and the batch goes on;
 * BatchCommand turns the counts into the exit status.
 */
#include "cli/batch.h"

#include "cli/console_form.h"
#include "cli/estimate_options.h"
#include "cli/field_texts.h"
#include "cli/json_line.h"
#include "cli/planning_options.h"
#include "cli/report.h"

#include "core/json_reader.h"
#include "core/plan_file.h"
#include "core/plan_json.h"
#include "core/plan_text.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace ombrix::cli {
namespace {

using Json = nlohmann::ordered_json;

// Not a limit on a line, which may span several reads. A line lying whole within one read is
// handed on unmeasured, though, so this size has to stay within kLongestBatchLine.
constexpr std::size_t kReadSize = 64 * 1024;
constexpr std::string_view kCommands = "estimate, fit, compare or plan";

// Answers are written as they are read back: invalid UTF-8, which the readers refuse anyway,
// would be replaced rather than stop the batch.
void appendJson(const Json& value, std::string& out) {
    // The indent of -1 keeps the value on one line, and line breaks inside strings are escaped, so
    // the line end added below is the only one and answers can be matched to questions by order.
    out += value.dump(-1, ' ', false, Json::error_handler_t::replace);
    out += '\n';
}

// Returns false in every case, so that a caller can report a fault and pass on "not answered" in
// one statement.
bool appendError(std::string_view reason, std::string& out) {
    Json error = Json::object();
    error["error"] = reason;
    appendJson(error, out);
    return false;
}

// The text that an option would be given for a member's value: a string as it is, a number in
// the shortest form that reads back to the same value.
bool memberText(const Json& value, std::string& text) {
    // Booleans, null, arrays and objects have no option text: they give false and leave `text` as
    // it was.
    switch (value.type()) {
    case Json::value_t::string:
        text = value.get_ref<const std::string&>();
        return true;
    case Json::value_t::number_integer:
        text = std::to_string(value.get<std::int64_t>());
        return true;
    case Json::value_t::number_unsigned:
        text = std::to_string(value.get<std::uint64_t>());
        return true;
    case Json::value_t::number_float:
        text = plan_text::shortest(value.get<double>());
        return true;
    default:
        return false;
    }
}

using KeyTest = bool (*)(std::string_view);

// A question of the estimate, a fit or a compare, its members read; false for another command.
bool answerQuestion(std::string_view command, const FlatMembers& members, std::string& out,
                    bool& answered) {
    const KeyTest isKey = command == "estimate"  ? isEstimateKey
                          : command == "fit"     ? isFitKey
                          : command == "compare" ? isCompareKey
                                                 : nullptr;
    // Neither `out` nor `answered` has been touched here, so the caller is free to try the line
    // another way. From here on the result is true even for a refused question, and `answered`
    // alone tells whether it got a real answer.
    if (isKey == nullptr) {
        return false;
    }
    // The keys are checked before any value is read, so a misspelt key is reported even when
    // another member's value is bad too.
    for (std::size_t i = 0; i < members.size(); ++i) {
        const std::string_view key = members[i].key;
        if (key != "command" && !isKey(key)) {
            answered = appendError(
                plan_text::quoted(key) + ": unknown key for " + std::string(command), out);
            return true;
        }
    }
    if (command == "estimate") {
        const auto request = readEstimate(members);
        if (!request.value) {
            answered = appendError(request.error, out);
            return true;
        }
        appendEstimateJson(runConsoleEstimate(*request.value), out);
    } else if (command == "fit") {
        const auto question = readFit(members);
        if (!question.value) {
            answered = appendError(question.error, out);
            return true;
        }
        appendJson(fitJson(*question.value, solveFit(*question.value)), out);
    } else {
        const auto question = readCompare(members);
        if (!question.value) {
            answered = appendError(question.error, out);
            return true;
        }
        appendJson(compareJson(compareDriveSizes(*question.value)), out);
    }
    answered = true;
    return true;
}

// Stray members are refused before the plan is looked for: settings written beside "command"
// instead of inside "plan" get the hint where they belong, not a message that the plan is missing.
bool answerPlan(const Json& line, std::string& out) {
    for (const auto& [key, value] : line.items()) {
        if (key != "command" && key != "plan") {
            return appendError(plan_text::quoted(key) +
                                   ": unknown key for plan; the plan goes under \"plan\"",
                               out);
        }
    }
    const auto plan = line.find("plan");
    if (plan == line.end()) {
        return appendError("plan: missing; wants the plan document", out);
    }
    const auto site = readPlanValue(*plan, "plan");
    if (!site.value) {
        return appendError(site.error, out);
    }
    appendPlanJson(planSite(*site.value), out);
    return true;
}

// A line that the full parser read.
bool answerParsed(const Json& line, FlatMembers& members, std::string& out) {
    if (!line.is_object()) {
        return appendError("wants a JSON object on each line", out);
    }
    const auto command = line.find("command");
    if (command == line.end()) {
        return appendError("command: missing; wants " + std::string(kCommands), out);
    }
    if (!command->is_string()) {
        return appendError("command: " + plan_text::wants(kCommands, describeJson(*command)), out);
    }
    const std::string& name = command->get_ref<const std::string&>();
    // A plan branches off before the members are flattened, because its document is nested and
    // memberText takes only strings and numbers.
    if (name == "plan") {
        return answerPlan(line, out);
    }
    // The caller's members may still hold what the flat scan read of this same line, which would
    // otherwise be there twice.
    members.clear();
    for (const auto& [key, value] : line.items()) {
        FlatMembers::Member& member = members.add(key);
        if (!memberText(value, member.text)) {
            // For a command that does not exist, a value without a text is passed over, so that
            // the line ends at the message naming the valid commands rather than at a complaint
            // about that value.
            if (key == "command" || !(name == "estimate" || name == "fit" || name == "compare")) {
                continue;
            }
            // An unknown key is named before a value of the wrong kind, as for any line.
            const KeyTest isKey = name == "estimate" ? isEstimateKey
                                  : name == "fit"    ? isFitKey
                                                     : isCompareKey;
            if (!isKey(key)) {
                return appendError(plan_text::quoted(key) + ": unknown key for " + name, out);
            }
            return appendError(
                key + ": " + plan_text::wants("a number or a text", describeJson(value)), out);
        }
    }
    bool answered = false;
    if (answerQuestion(name, members, out, answered)) {
        return answered;
    }
    return appendError("command: " + plan_text::wants(kCommands, plan_text::quoted(name)), out);
}

// A line the reader refused: a fault of syntax in the form the JSON library words it, with its
// place; any other fault of the reader's rules with the key it lies in.
std::string readerReason(std::string_view line, const JsonFault& fault) {
    const TextPlace place = placeOf(line, fault.offset);
    if (fault.syntax) {
        return "not JSON: parse error at line " + std::to_string(place.line) + ", column " +
               std::to_string(place.column) + ": " + fault.reason;
    }
    // The cut counts bytes and may split a UTF-8 character; appendJson then writes a replacement
    // character for the broken piece.
    constexpr std::size_t kLongestShownField = 200;
    const std::string field = fault.field.size() > kLongestShownField
                                  ? fault.field.substr(0, kLongestShownField) + "..."
                                  : fault.field;
    return (field.empty() ? "column " + std::to_string(place.column) : field) + ": " + fault.reason;
}

// An empty text is blank as well, and so is the lone "\r" left of an empty line with Windows line
// ends.
bool isBlankLine(std::string_view text) {
    return text.find_first_not_of(" \t\r") == std::string_view::npos;
}

// Only the keys of a line, and what they hold, are named in its messages.
constexpr std::size_t kNotedDepth = 1;

} // namespace

DescriptorLines::DescriptorLines(int fd, std::function<void()> beforeWait)
    : m_fd(fd), m_beforeWait(std::move(beforeWait)), m_buffer(kReadSize) {}

// Overwrites the buffer from its start, so it may be called only when the unread bytes have been
// kept, and views into the old contents end here.
bool DescriptorLines::refill() {
    if (m_ended) {
        return false;
    }
    // Runs ahead of each read, since the read may block: BatchCommand finishes its output here, so
    // that a program waiting for an answer before it sends its next question is not left hanging.
    if (m_beforeWait) {
        m_beforeWait();
    }
    for (;;) {
        const ssize_t got = ::read(m_fd, m_buffer.data(), m_buffer.size());
        if (got < 0 && errno == EINTR) {
            continue;
        }
        // A failed read ends the input like a real end does; only m_failure tells the two apart
        // afterwards.
        if (got < 0) {
            m_failure = std::strerror(errno);
        }
        if (got <= 0) {
            // The end is remembered because next() comes back once more after a last line without
            // a line end, and another read on a terminal could wait for new input.
            m_ended = true;
            m_pos = m_end = 0;
            return false;
        }
        m_pos = 0;
        m_end = static_cast<std::size_t>(got);
        return true;
    }
}

// Marks a line as begun even when nothing is stored, so that next() still reports one that grew
// too long. Past the limit the text is released and the rest of the line dropped, which bounds the
// memory whatever the input.
void DescriptorLines::keep(const char* data, std::size_t size) {
    m_carrying = true;
    if (m_carryTooLong) {
        return;
    }
    if (m_carry.size() + size > kLongestBatchLine) {
        m_carryTooLong = true;
        m_carry.clear();
        m_carry.shrink_to_fit();
        return;
    }
    m_carry.append(data, size);
}

// The view handed out points into m_buffer or m_carry and holds only until the next call. A line
// split over reads, "abc" then "def\n", is joined in m_carry: "abc" is kept, the buffer refilled,
// the 3 bytes before the line end added, and "abcdef" given.
bool DescriptorLines::next(BatchLine& line) {
    m_carry.clear();
    m_carryTooLong = false;
    m_carrying = false;
    for (;;) {
        if (m_pos < m_end) {
            const char* start = m_buffer.data() + m_pos;
            const std::size_t left = m_end - m_pos;
            const auto* newline = static_cast<const char*>(std::memchr(start, '\n', left));
            if (newline != nullptr) {
                const auto size = static_cast<std::size_t>(newline - start);
                m_pos += size + 1;
                if (!m_carrying) {
                    line = {std::string_view(start, size), false};
                    return true;
                }
                keep(start, size);
                line = {m_carryTooLong ? std::string_view() : std::string_view(m_carry),
                        m_carryTooLong};
                return true;
            }
            keep(start, left);
            m_pos = m_end;
        }
        if (!refill()) {
            // A last line without its line end.
            if (m_carrying) {
                line = {m_carryTooLong ? std::string_view() : std::string_view(m_carry),
                        m_carryTooLong};
                return true;
            }
            return false;
        }
    }
}

// "a\nb" gives "a" and "b", and "a\n" gives only "a": a final line end starts no empty line. The
// views point into the text given, which has to outlive them.
bool TextLines::next(BatchLine& line) {
    if (m_rest.empty()) {
        return false;
    }
    const std::size_t newline = m_rest.find('\n');
    std::string_view text = m_rest.substr(0, newline);
    m_rest.remove_prefix(newline == std::string_view::npos ? m_rest.size() : newline + 1);
    const bool tooLong = text.size() > kLongestBatchLine;
    line = {tooLong ? std::string_view() : text, tooLong};
    return true;
}

bool answerBatchLine(const BatchLine& line, std::string& out) {
    if (line.tooLong) {
        return appendError(
            "the line is longer than " + std::to_string(kLongestBatchLine) + " bytes", out);
    }
    // Reused from line to line, so that a batch does not allocate anew for each.
    thread_local FlatMembers members;
    // Only a flat object with a known command ends here. A failed scan reports nothing itself; the
    // line is read again below, where the parser words the fault.
    if (scanFlatObject(line.text, members)) {
        const FlatMembers::Member* command = members.find("command");
        bool answered = false;
        if (command != nullptr && command->isString &&
            answerQuestion(command->text, members, out, answered)) {
            return answered;
        }
    }
    auto read = readPositionedJson(line.text, kNotedDepth, kMostPlanValues);
    if (const auto* fault = std::get_if<JsonFault>(&read)) {
        return appendError(readerReason(line.text, *fault), out);
    }
    return answerParsed(std::get<PositionedJson>(read).root(), members, out);
}

// Output that has failed is noticed before another line is taken, so no input is read for answers
// that cannot be delivered. Blank lines are left out of both counts.
BatchCounts runBatch(LineSource& lines, Output& out) {
    BatchCounts counts;
    BatchLine line;
    std::string answer;
    while (out.failure().empty() && lines.next(line)) {
        // Blank lines, such as an editor leaves at the end, are no questions.
        if (!line.tooLong && isBlankLine(line.text)) {
            continue;
        }
        answer.clear();
        ++counts.lines;
        bool answered = false;
        try {
            answered = answerBatchLine(line, answer);
        } catch (const std::exception&) {
            // Whatever a line's reading throws, the line gets its error line and the batch goes
            // on with the next.
            answer.clear();
            answered = appendError("the line could not be read", answer);
        }
        if (!answered) {
            ++counts.errors;
        }
        out.write(answer);
    }
    return counts;
}

std::unique_ptr<Command> BatchCommand::make(CLI::App&) {
    return std::make_unique<BatchCommand>();
}

int BatchCommand::execute(const CommonOptions&, int input, Output& out, Output& err) const {
    DescriptorLines lines(input, [&out] { out.finish(); });
    const BatchCounts counts = runBatch(lines, out);
    // Lost output is checked first, as it outweighs faults in the input. The status is 0 only when
    // all input was read, each question answered and the output finished.
    if (!out.finish()) {
        return 1; // the caller reports the output that was lost
    }
    const std::string program = "ombrix-calc: ";
    if (!lines.failure().empty()) {
        err.write(program + "cannot read standard input: " + lines.failure() + "\n");
        err.finish();
        return 1;
    }
    if (counts.errors > 0) {
        err.write(program + std::to_string(counts.errors) + " of " + std::to_string(counts.lines) +
                  " lines were not answered\n");
        err.finish();
        return 1;
    }
    return 0;
}

} // namespace ombrix::cli
