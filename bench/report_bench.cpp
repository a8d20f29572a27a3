// The site report as a PDF, from the plan to its bytes: the core's report made, laid out, every
// page drawn and the PDF written into memory, as Export PDF makes it. The goals, on one core
// (bench/report_bench.sh pins it): 1,000 groups in under 200 ms; 10,000 in under 2 s, the time
// growing linearly; the peak memory of 10,000 growing by under 30 MB.
//
// Plain groups are the site of the other planner benchmarks; "Recording" groups take turns of a
// schedule of day and night, events, and a retention of their own, so that each group is a row
// and the rows beneath it.
#include "bench/planner_site.h"
#include "core/site_report.h"
#include "form/pdf/report_pdf.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

namespace {

using ombrix::bench::siteOf;

// A line of /proc/self/status in kB: "VmHWM" the peak memory, "VmRSS" the memory now.
double statusKb(const std::string& key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(key + ":", 0) == 0) {
            return std::stod(line.substr(key.size() + 1));
        }
    }
    return 0.0;
}

// How much the peak memory grows over what is in use now while `work` runs, in MB: the peak is
// set back to the memory in use first (clear_refs 5). Only the first work of a process finds it
// whole: memory freed afterwards stays with the process for the next.
template <typename Work>
double peakGrowthMb(Work work) {
    { std::ofstream("/proc/self/clear_refs") << "5"; }
    const double before = statusKb("VmRSS");
    work();
    return (statusKb("VmHWM") - before) / 1024.0;
}

ombrix::SitePlan recordingSite(int count) {
    ombrix::SitePlan plan = siteOf(count);
    plan.target = ombrix::InstalledDrives{4000};
    for (int i = 0; i < count; ++i) {
        ombrix::CameraGroup& g = plan.groups[static_cast<std::size_t>(i)];
        if (i % 3 == 0) {
            g.schedule = {{"day", 14.0, ombrix::FrameRatePosition{6}, 100.0, {}},
                          {"night", 10.0, ombrix::FrameRatePosition{9}, 60.0, {}}};
        } else if (i % 3 == 1) {
            g.events = ombrix::EventRecording{12.0, 10.0, 30.0, 20.0};
        } else {
            g.retention = ombrix::RecordingPeriod{30, 0.0};
        }
    }
    return plan;
}

void runReport(benchmark::State& state, const ombrix::SitePlan& plan) {
    const ombrix::ReportSource source{"bench.json", "2026-04-23"};
    // The first report of the process finds the peak; later ones reuse the memory it took.
    static double peak = -1.0;
    static std::size_t bytes = 0;
    if (peak < 0.0) {
        peak = peakGrowthMb([&] {
            bytes = static_cast<std::size_t>(
                ombrix::pdf::renderReportPdf(ombrix::siteReport(plan, source)).size());
        });
    }
    state.counters["peak_MB"] = peak;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            ombrix::pdf::renderReportPdf(ombrix::siteReport(plan, source)).size());
    }
    state.counters["groups"] = static_cast<double>(plan.groups.size());
    state.counters["pdf_kB"] = static_cast<double>(bytes) / 1024.0;
    state.counters["per_group_us"] = benchmark::Counter(
        static_cast<double>(plan.groups.size()),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_ReportPdf(benchmark::State& state) {
    runReport(state, siteOf(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_ReportPdf)->Arg(10)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_ReportPdfRecording(benchmark::State& state) {
    runReport(state, recordingSite(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_ReportPdfRecording)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
