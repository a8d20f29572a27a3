// Opening the site planner with 100 camera groups: the window built, the plan loaded into its
// table and settings, every result computed (the site, what fits, the 25 drive sizes, the bar
// picture), shown and painted once; then closed. The goal is under 100 ms.
//
// Runs on the offscreen platform unless QT_QPA_PLATFORM names another (xcb under an X server).
#include "bench/planner_site.h"
#include "form/planner/site_planner_dlg.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using ombrix::bench::siteOf;

void BM_OpenPlanner(benchmark::State& state) {
    const ombrix::SitePlan plan = siteOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        ombrix::SitePlannerDlg planner(plan);
        planner.show();
        // The first paint of the window and everything in it.
        benchmark::DoNotOptimize(planner.grab());
        planner.hide();
    }
}
BENCHMARK(BM_OpenPlanner)->Arg(1)->Arg(100)->Unit(benchmark::kMillisecond);

} // namespace
