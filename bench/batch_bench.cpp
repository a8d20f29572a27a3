// The companion's batch in one process: lines of questions answered one after another on one
// core, as `ombrix-calc batch` answers standard input. Items per second are lines per second.

#include "cli/batch.h"
#include "cli/output.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace ombrix::cli;

/// Output that counts what arrives and keeps nothing, so that memory does not grow with the run.
class CountingOutput final : public Output {
public:
    std::size_t bytes = 0;

protected:
    // Only the size is kept. DoNotOptimize makes the text count as used, so the compiler cannot
    // drop the work of producing it.
    std::optional<std::string> deliver(std::string_view text) override {
        bytes += text.size();
        benchmark::DoNotOptimize(text.data());
        return std::nullopt;
    }
};

// estimateLines picks from these lists with i % 5 and i % 4; a list that changes length needs its
// divisor changed too.
constexpr const char* kResolutions[] = {"4CIF", "DCIF", "2CIF", "CIF", "QCIF"};
constexpr const char* kSizes[] = {"500GB", "2TB", "8TB", "750 GB"};

// 4096 estimate lines of varied selections and times, in both modes.
std::string estimateLines() {
    // Line i = 1 asks for DCIF, 2 cameras, 2TB, 1 day and 1.5 hours; line i = 3 for CIF, 4
    // cameras, 750 GB and 4 drives in storage-option mode.
    std::string text;
    for (int i = 0; i < 4096; ++i) {
        text += R"({"command":"estimate","resolution":")" + std::string(kResolutions[i % 5]) +
                R"(","cameras":)" + std::to_string(1 + i % 128) + R"(,"storage":")" +
                kSizes[i % 4] + "\"";
        if (i % 3 == 0) {
            text += R"(,"mode":"storage-option","drives":)" + std::to_string(1 + i % 40);
        } else {
            // The ".5" is joined on as text. Multiples of 24 are multiples of 3 and take the other
            // branch, so the hours run from 1.5 to 23.5.
            text += R"(,"days":)" + std::to_string(i % 400) + R"(,"hours":)" +
                    std::to_string(i % 24) + ".5";
        }
        text += "}\n";
    }
    return text;
}

// The three cycles of 16, 90 and 128 repeat together only after 5760 lines, so all 1024 lines
// differ.
std::string fitLines() {
    std::string text;
    for (int i = 0; i < 1024; ++i) {
        text += R"({"command":"fit","storage":"8TB","drives":)" + std::to_string(1 + i % 16) +
                R"(,"days":)" + std::to_string(1 + i % 90) + R"(,"cameras":)" +
                std::to_string(1 + i % 128) + "}\n";
    }
    return text;
}

// Only the days vary, so the text cycles through 90 different plans. Each has one group with a
// listed frame rate and one with a custom bit rate.
std::string planLines() {
    std::string text;
    for (int i = 0; i < 1024; ++i) {
        text += R"({"command":"plan","plan":{"storage":"4TB","raid":"raid6","spares":1,"days":)" +
                std::to_string(1 + i % 90) +
                R"(,"groups":[{"name":"Lobby","cameras":12,"resolution":"4CIF","standard":"PAL",)"
                R"("frameRate":"25"},{"name":"Parking","cameras":16,"resolution":"DCIF",)"
                R"("standard":"PAL","customKbps":1200,"hoursPerDay":12,"activityPercent":35}]}})"
                "\n";
    }
    return text;
}

// lineCount must equal the number of lines in text, since the items per second are worked out from
// it. Errors are summed over all iterations, and a single one marks the whole benchmark as failed.
void runLines(benchmark::State& state, const std::string& text, std::size_t lineCount) {
    CountingOutput out;
    std::uint64_t errors = 0;
    for (auto _ : state) {
        // Made anew in each iteration, so that every batch starts at the first line.
        TextLines lines(text);
        errors += runBatch(lines, out).errors;
        out.finish();
    }
    if (errors != 0) {
        state.SkipWithError("a line was not answered");
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * lineCount));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_BatchEstimateLines(benchmark::State& state) {
    // The library may call this function several times while it settles the iteration count; the
    // static text is built once, outside the timed loop.
    static const std::string text = estimateLines();
    runLines(state, text, 4096);
}
BENCHMARK(BM_BatchEstimateLines);

void BM_BatchFitLines(benchmark::State& state) {
    static const std::string text = fitLines();
    runLines(state, text, 1024);
}
BENCHMARK(BM_BatchFitLines);

void BM_BatchPlanLines(benchmark::State& state) {
    static const std::string text = planLines();
    runLines(state, text, 1024);
}
BENCHMARK(BM_BatchPlanLines);

} // namespace
