// Fuzz target of the companion's argument handling. The input is a command line, its arguments
// separated by NUL bytes; it runs as ombrix-calc would run it, with its output and complaints
// collected, and aborts with a message naming the broken invariant:
//   - the exit status is 0 or 2 (nothing is lost when writing to memory);
//   - a refusal (2) writes no result and exactly one line of printable ASCII on the complaint
//     side, "ombrix-calc: <reason> (see --help)" (without the pointer to the help when the
//     fault is in a plan file the command reads), of bounded length;
//   - a completed run (0) complains of nothing and writes a result that ends in a line break: the
//     help or the version, or else, with --json, one JSON document; a batch, whose standard input
//     is empty here, writes nothing at all.

#include "fuzz_entry.h"

#include "cli/command_line.h"
#include "cli/output.h"

#include "core/version.h"

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace ombrix::cli {
namespace {

// A reason names at most a few quoted values of 40 characters, each escaped at most 10 bytes a
// character, and the lists of the catalogues.
constexpr std::size_t kLongestComplaint = 2000;

[[noreturn]] void broken(const char* what, const std::vector<std::string>& args,
                         const std::string& out, const std::string& err) {
    std::fprintf(stderr, "invariant broken: %s\narguments:", what);
    for (const auto& arg : args) {
        std::fprintf(stderr, " [");
        for (const char c : arg) {
            const auto u = static_cast<unsigned char>(c);
            if (u >= 0x20 && u < 0x7f) {
                std::fputc(c, stderr);
            } else {
                std::fprintf(stderr, "\\x%02x", u);
            }
        }
        std::fprintf(stderr, "]");
    }
    std::fprintf(stderr, "\nresult (%zu bytes): %.200s\ncomplaint: %.400s\n", out.size(),
                 out.c_str(), err.c_str());
    std::abort();
}

bool printableLine(std::string_view text) {
    if (text.empty() || text.back() != '\n') {
        return false;
    }
    text.remove_suffix(1);
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u >= 0x7f) {
            return false;
        }
    }
    return true;
}

// What a command reads from standard input (a batch, or plan -) comes from an empty file, never
// from whatever the fuzzer itself was started with.
void emptyStandardInput() {
    static const bool done = [] {
        const int empty = open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (empty < 0 || dup2(empty, STDIN_FILENO) < 0) {
            std::perror("/dev/null");
            std::abort();
        }
        close(empty);
        return true;
    }();
    static_cast<void>(done);
}

} // namespace
} // namespace ombrix::cli

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ombrix::cli;
    emptyStandardInput();
    std::vector<std::string> args;
    if (size > 0) {
        args.emplace_back();
        for (std::size_t i = 0; i < size; ++i) {
            if (data[i] == 0) {
                args.emplace_back();
            } else {
                args.back() += static_cast<char>(data[i]);
            }
        }
    }

    StringOutput out;
    StringOutput err;
    const int status = runCommandLine(args, out, err, STDIN_FILENO);
    const std::string& result = out.text();
    const std::string& complaint = err.text();

    if (status == kExitUsage) {
        if (!result.empty()) {
            broken("a refused command line wrote a result", args, result, complaint);
        }
        if (!printableLine(complaint) || complaint.find('\n') != complaint.size() - 1) {
            broken("a refusal is not one line of printable ASCII", args, result, complaint);
        }
        // A fault in what the command reads (a plan file) points at the file, not at the help.
        const bool inputFault = parseCommandLine(args).inputFault;
        if (!complaint.starts_with("ombrix-calc: ") ||
            (!inputFault && !complaint.ends_with(" (see --help)\n"))) {
            broken("a refusal does not have its frame", args, result, complaint);
        }
        if (complaint.size() > kLongestComplaint) {
            broken("a refusal is too long", args, result, complaint);
        }
        return 0;
    }
    if (status != kExitOk) {
        broken("the exit status is neither 0 nor 2", args, result, complaint);
    }
    if (!complaint.empty()) {
        broken("a completed run complained", args, result, complaint);
    }
    const auto line = parseCommandLine(args);
    const bool text = dynamic_cast<const TextCommand*>(line.command.get()) != nullptr;
    if (line.subcommand == "batch" && !text) {
        if (!result.empty()) {
            broken("a batch of no lines wrote a result", args, result, complaint);
        }
        return 0;
    }
    if (result.empty() || result.back() != '\n') {
        broken("a completed run wrote no result ending in a line break", args, result, complaint);
    }
    // A help (of the program or of a subcommand) or the version is text whatever else the line
    // holds, as CLI11 reads -h inside a run of short flags too; every other result of a --json
    // line is one JSON document.
    if (!text && line.common.json && !nlohmann::json::accept(result)) {
        broken("--json wrote no JSON document", args, result, complaint);
    }
    const std::string version =
        "ombrix-calc " + std::string(ombrix::version::kVersionText.view()) + "\n";
    if (text && result.find("\nUsage: ombrix-calc") == std::string::npos && result != version) {
        broken("a text command wrote neither a help nor the version", args, result, complaint);
    }
    return 0;
}
