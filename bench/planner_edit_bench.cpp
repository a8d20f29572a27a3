// One edit in the site planner, from the cell's new value to the painted results: the model takes
// the value, the plan is computed again (the site, what fits, the 25 drive sizes) and the results
// with the bar picture are painted. The goals are under 16 ms with 100 groups and under 50 ms
// with 1000, and under 50 ms at the most groups a plan holds, 10000, of plain groups and of
// groups that each have a schedule of the most periods.
//
// Runs on the offscreen platform unless QT_QPA_PLATFORM names another (xcb under an X server).
#include "bench/planner_site.h"
#include "form/planner/plan_table_model.h"
#include "form/planner/site_planner_dlg.h"

#include <QApplication>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <string>

namespace {

using ombrix::bench::scheduledSiteOf;
using ombrix::bench::siteOf;

// range(0) groups; with range(1), each of them a schedule of 8 periods.
void BM_EditToPaintedResults(benchmark::State& state) {
    const int groups = static_cast<int>(state.range(0));
    ombrix::SitePlannerDlg planner(state.range(1) != 0 ? scheduledSiteOf(groups) : siteOf(groups));
    planner.show();
    QApplication::processEvents();
    auto* results = planner.findChild<QWidget*>(QStringLiteral("results"));
    ombrix::PlanTableModel* model = planner.model();
    // The cameras of a group in the middle, between two counts, as a user types them.
    const QModelIndex cell = model->index(groups / 2, 1);
    int cameras = 20;
    for (auto _ : state) {
        cameras = cameras == 20 ? 21 : 20;
        model->setData(cell, QString::number(cameras));
        results->repaint();
        QApplication::processEvents();
    }
    state.counters["groups"] = groups;
}
BENCHMARK(BM_EditToPaintedResults)
    ->Args({100, 0})
    ->Args({1000, 0})
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->Unit(benchmark::kMillisecond);

// The same with a name of 50 MB among the groups: nothing shown grows with its length.
void BM_EditWithAVeryLongName(benchmark::State& state) {
    ombrix::SitePlan plan = siteOf(100);
    plan.groups[0].name.assign(50U << 20U, 'x');
    ombrix::SitePlannerDlg planner(plan);
    planner.show();
    QApplication::processEvents();
    auto* results = planner.findChild<QWidget*>(QStringLiteral("results"));
    const QModelIndex cell = planner.model()->index(50, 1);
    int cameras = 20;
    for (auto _ : state) {
        cameras = cameras == 20 ? 21 : 20;
        planner.model()->setData(cell, QString::number(cameras));
        results->repaint();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_EditWithAVeryLongName)->Unit(benchmark::kMillisecond);

} // namespace
