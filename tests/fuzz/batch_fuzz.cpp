// Fuzz target of the companion's batch. The input is what `ombrix-calc batch` reads on standard
// input; it is answered in memory, and the run aborts with a message naming the broken
// invariant:
//   - there is one answer line per input line that is not blank, in order, and nothing else;
//   - each answer is one JSON object of one member: "error" with a text, or the record of the
//     command ("messages" and "values", "fit", "compare" or "plan");
//   - the errors counted are the "error" lines;
//   - a line answered again, after other lines, gives the same bytes.

#include "fuzz_entry.h"

#include "cli/batch.h"
#include "cli/output.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace ombrix::cli {
namespace {

[[noreturn]] void broken(const char* what, std::string_view input, std::string_view answer) {
    std::fprintf(stderr, "invariant broken: %s\ninput (%zu bytes): %.300s\nanswer: %.300s\n", what,
                 input.size(), std::string(input).c_str(), std::string(answer).c_str());
    std::abort();
}

// The lines of a text; with skipBlank, without those of blanks only, which a batch skips.
std::vector<std::string_view> splitLines(std::string_view text, bool skipBlank) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        const bool blank = line.find_first_not_of(" \t\r") == std::string_view::npos &&
                           line.size() <= kLongestBatchLine;
        if (!skipBlank || !blank) {
            lines.push_back(line);
        }
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return lines;
}

} // namespace
} // namespace ombrix::cli

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ombrix::cli;
    using Json = nlohmann::ordered_json;
    const std::string_view input(reinterpret_cast<const char*>(data), size);

    TextLines lines(input);
    StringOutput out;
    const BatchCounts counts = runBatch(lines, out);
    if (!out.finish()) {
        broken("output to memory failed", input, "");
    }
    const auto inputLines = splitLines(input, true);
    const std::string& text = out.text();
    if (!text.empty() && text.back() != '\n') {
        broken("the answers do not end with a line end", input, text);
    }
    const auto answers = splitLines(text, false);
    if (answers.size() != inputLines.size() || counts.lines != inputLines.size()) {
        broken("not one answer per line", input, text);
    }
    std::uint64_t errors = 0;
    for (std::size_t i = 0; i < answers.size(); ++i) {
        const std::string_view answer = answers[i];
        const Json doc = Json::parse(answer.begin(), answer.end(), nullptr, false);
        if (doc.is_discarded() || !doc.is_object() || doc.empty()) {
            broken("an answer is not a JSON object", input, answer);
        }
        const std::string& key = doc.begin().key();
        if (key == "error") {
            ++errors;
            if (doc.size() != 1 || !doc["error"].is_string() ||
                doc["error"].get_ref<const std::string&>().empty()) {
                broken("an error line is not one text", input, answer);
            }
        } else if (key == "messages") {
            if (doc.size() != 2 || !doc.contains("values")) {
                broken("an estimate answer lacks its values", input, answer);
            }
        } else if (doc.size() != 1 || (key != "fit" && key != "compare" && key != "plan")) {
            broken("an answer is no command's record", input, answer);
        }
        std::string again;
        answerBatchLine({inputLines[i], false}, again);
        if (again.size() != answer.size() + 1 ||
            std::string_view(again).substr(0, answer.size()) != answer) {
            broken("a line answered again gives another answer", input, again);
        }
    }
    if (errors != counts.errors) {
        broken("the errors counted are not the error lines", input, text);
    }
    return 0;
}
