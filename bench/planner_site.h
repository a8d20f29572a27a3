#pragma once

// The site the planner benchmarks open and edit.
#include "core/site_plan.h"

#include <string>

namespace ombrix::bench {

// A site of `count` groups that differ in every setting, on RAID 6 with a spare, for 30 days.
inline SitePlan siteOf(int count) {
    SitePlan plan;
    plan.storageGb = 8000;
    plan.raid = RaidLevel::Raid6;
    plan.spares = 1;
    plan.target = RecordingPeriod{30, 0.0};
    for (int i = 0; i < count; ++i) {
        CameraGroup group;
        group.name = "Group " + std::to_string(i + 1);
        group.cameras = 1 + (i * 7) % 64;
        group.resolution = i % 5;
        group.standard = i % 2;
        if (i % 4 == 3) {
            group.rate = CustomKbps{256.0 + 16.0 * i};
        } else {
            group.rate = FrameRatePosition{i % 17};
        }
        group.hoursPerDay = 6.0 + (i % 19);
        group.activityPercent = 10.0 + (i % 10) * 10.0;
        plan.groups.push_back(group);
    }
    return plan;
}

// The same site with each group's name of the most characters and a schedule of the most
// periods, each named: the fullest plan of `count` groups.
inline SitePlan scheduledSiteOf(int count) {
    SitePlan plan = siteOf(count);
    for (CameraGroup& group : plan.groups) {
        group.name = (group.name + " ").append(100 - group.name.size() - 1, 'n');
        for (int p = 0; p < 8; ++p) {
            group.schedule.push_back(
                {"period " + std::to_string(p + 1), 3.0, FrameRatePosition{p}, 50.0, {}});
        }
    }
    return plan;
}

} // namespace ombrix::bench
