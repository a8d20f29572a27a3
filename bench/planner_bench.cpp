// Opening the site planner with 100 camera groups: the window built, the plan loaded into its
// table and settings, every result computed (the site, what fits, the 25 drive sizes, the bar
// picture), shown and painted once; then closed. The goal is under 100 ms.
//
// Runs on the offscreen platform unless QT_QPA_PLATFORM names another (xcb under an X server).
#include "form/planner/site_planner_dlg.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// A site of `count` groups that differ in every setting, on RAID 6 with a spare, for 30 days.
ombrix::SitePlan siteOf(int count) {
    ombrix::SitePlan plan;
    plan.storageGb = 8000;
    plan.raid = ombrix::RaidLevel::Raid6;
    plan.spares = 1;
    plan.target = ombrix::RecordingPeriod{30, 0.0};
    for (int i = 0; i < count; ++i) {
        ombrix::CameraGroup group;
        group.name = "Group " + std::to_string(i + 1);
        group.cameras = 1 + (i * 7) % 64;
        group.resolution = i % 5;
        group.standard = i % 2;
        if (i % 4 == 3) {
            group.rate = ombrix::CustomKbps{256.0 + 16.0 * i};
        } else {
            group.rate = ombrix::FrameRatePosition{i % 17};
        }
        group.hoursPerDay = 6.0 + (i % 19);
        group.activityPercent = 10.0 + (i % 10) * 10.0;
        plan.groups.push_back(group);
    }
    return plan;
}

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
