#pragma once

// Plans whose files are as large as a test needs them, to the byte: the largest plan file and
// one byte past it.

#include "core/plan_file.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstddef>
#include <string>

namespace ombrix::testing {

/// 16 MiB, as the reader's limit is documented.
inline constexpr std::size_t kLargestPlanFileBytes = 16777216;

/// The group names of largePlan are this long before characters are added to them, and take at
/// most this many more.
inline constexpr std::size_t kLargeGroupName = 24;
inline constexpr std::size_t kMostAddedToAName = 8;

/// A plan of the given groups, each with eight named periods of events at a customized rate, whose
/// figures take every digit they have: about 1.9 kB a group without indentation. The names of the
/// groups get the added characters, at most kMostAddedToAName each, from the first group on.
inline SitePlan largePlan(std::size_t groups, std::size_t added) {
    SitePlan plan;
    plan.storageGb = 8000;
    plan.target = RecordingPeriod{30, 0.0};
    for (std::size_t g = 0; g < groups; ++g) {
        CameraGroup group;
        group.name = "Camera group " + std::to_string(100000 + g);
        group.name.resize(kLargeGroupName, '.');
        const std::size_t more = std::min(added, kMostAddedToAName);
        group.name.append(more, '+');
        added -= more;
        group.cameras = 12;
        for (int p = 0; p < 8; ++p) {
            SchedulePeriod period;
            period.name = "Period " + std::to_string(p + 1) + " of the working day.....";
            period.hours = 3.0;
            period.rate = CustomKbps{1000.0 / 3.0 + p};
            period.events = EventRecording{12.345678901234567, 1.2345678901234567,
                                           9.876543210987654, 2.718281828459045};
            group.schedule.push_back(period);
        }
        plan.groups.push_back(std::move(group));
    }
    return plan;
}

/// The bytes of the plan's file as writePlanJson indents it.
inline std::size_t indentedSize(const SitePlan& plan) {
    return writePlanJson(plan).size();
}

/// The same JSON without a blank between its parts, made from the indented text by the JSON
/// library on its own, with the line end a file ends with.
inline std::string compactOf(const std::string& indented) {
    return nlohmann::ordered_json::parse(indented).dump() + "\n";
}

inline std::size_t compactSize(const SitePlan& plan) {
    return compactOf(writePlanJson(plan)).size();
}

/// A plan whose file, measured by size(), is exactly the given number of bytes: the groups that
/// come nearest below it, and the rest in the groups' names, a byte a character; an empty plan
/// where the names cannot take the rest. The size of a plan grows by the same bytes with each
/// group.
inline SitePlan planOfSize(std::size_t bytes, std::size_t (*size)(const SitePlan&)) {
    const std::size_t one = size(largePlan(1, 0));
    const std::size_t perGroup = size(largePlan(2, 0)) - one;
    const std::size_t groups = (bytes - (one - perGroup)) / perGroup;
    const std::size_t base = one + (groups - 1) * perGroup;
    if (bytes - base > groups * kMostAddedToAName) {
        return {};
    }
    return largePlan(groups, bytes - base);
}

} // namespace ombrix::testing
