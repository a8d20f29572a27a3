// Opening the site planner: the window built, the plan loaded into its table and settings, every
// result computed (the site, what fits, the 25 drive sizes, the bar picture), shown and painted
// once; then closed. With 100 groups the goal is under 100 ms. At the most groups a plan holds,
// 10000, a plan file of them opens into the window, read and painted, in under 1 s; the file's
// groups each have a schedule of the most periods.
//
// Runs on the offscreen platform unless QT_QPA_PLATFORM names another (xcb under an X server).
#include "bench/planner_site.h"
#include "core/plan_file.h"
#include "form/planner/site_planner_dlg.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <string>

namespace {

using ombrix::bench::scheduledSiteOf;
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
BENCHMARK(BM_OpenPlanner)->Arg(1)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

// A plan file of the most groups, each of 8 named periods, opened in a planner that shows one
// group: the file read and checked, the table and the results refilled and painted.
void BM_OpenPlanFile(benchmark::State& state) {
    const ombrix::SitePlan plan = scheduledSiteOf(static_cast<int>(state.range(0)));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("site.json"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(QByteArray::fromStdString(ombrix::writePlanJson(plan))) < 0) {
        state.SkipWithError("cannot write the plan file");
        return;
    }
    file.close();
    ombrix::SitePlannerDlg planner(siteOf(1));
    planner.show();
    benchmark::DoNotOptimize(planner.grab());
    for (auto _ : state) {
        if (!planner.openFile(path)) {
            state.SkipWithError("the plan file does not open");
            return;
        }
        benchmark::DoNotOptimize(planner.grab());
    }
    state.counters["groups"] = static_cast<double>(plan.groups.size());
    state.counters["file MB"] = static_cast<double>(file.size()) / 1e6;
}
BENCHMARK(BM_OpenPlanFile)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
