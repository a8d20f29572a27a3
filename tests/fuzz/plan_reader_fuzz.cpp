// Fuzz target of the plan readers. The first byte picks the reader, even for JSON and odd for
// CSV (so seeds written as text start with 'J' or 'C'); the rest is the file. Either the reader
// refuses the file with one printable message that names the file and the line, or it gives a
// plan that the checks accept, that plans, explains and prints without fault, and that is written
// and read back to the same plan; a CSV plan's site that the checks refuse is refused with such a
// message too, and the CSV export of a plan reads back to it. Anything else aborts with a message
// naming the broken invariant.

#include "fuzz_entry.h"

#include "core/explain.h"
#include "core/plan_csv.h"
#include "core/plan_file.h"
#include "core/plan_json.h"
#include "core/site_plan.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace ombrix {
namespace {

[[noreturn]] void fail(const char* what, std::string_view detail) {
    std::fprintf(stderr, "\nplan_reader_fuzz: invariant broken: %s\n  %.*s\n", what,
                 static_cast<int>(detail.size()), detail.data());
    std::abort();
}

void require(bool holds, const char* what, std::string_view detail = {}) {
    if (!holds) {
        fail(what, detail);
    }
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// "<file>:<line>:<column>: ", then the field and what it wants, all of it printable ASCII on one
// line.
void checkMessage(const std::string& message, std::string_view file) {
    require(message.starts_with(std::string(file) + ":"), "the message does not name the file",
            message);
    std::size_t pos = file.size() + 1;
    for (int n = 0; n < 2; ++n) {
        const std::size_t start = pos;
        while (pos < message.size() && isDigit(message[pos])) {
            ++pos;
        }
        require(pos > start && message[start] != '0', "the message has no line or column", message);
        const char next = pos < message.size() ? message[pos] : '\0';
        require(next == ':', "the line or column is not followed by ':'", message);
        ++pos;
    }
    require(message.compare(pos, 1, " ") == 0 && message.size() > pos + 1,
            "nothing follows the place of the fault", message);
    for (const char c : message) {
        require(c >= 0x20 && c < 0x7f, "the message is not printable ASCII", message);
    }
}

void checkPlanned(const SitePlan& plan) {
    require(!checkPlan(plan), "a plan that was read does not pass the checks");
    const PlanAnswer answer = planSite(plan);
    require(answer.groups.size() == plan.groups.size(), "the answer lost groups");
    require(answer.dataDrives >= 0 && answer.parityDrives >= 0, "negative drives");
    require(splitsIntoArrays(plan.raid, answer.dataDrives, plan.arraySize),
            "the data drives make no arrays the level builds");
    require(answer.days >= 0 && answer.days <= 36500, "the days leave 0 to 36500");
    require(!answer.capped || (answer.days == 36500 && answer.hours == 0.0),
            "a capped answer is not 36500 days and 0 hours");
    if (answer.installedDrives) {
        require(answer.drives <= *answer.installedDrives, "more drives than installed");
        require(answer.days >= 0 && answer.hours >= 0.0 && answer.hours < 24.0,
                "the found time is out of its ranges");
    } else {
        require(answer.drives == answer.dataDrives + answer.parityDrives + plan.spares,
                "the drives are not data, parity and spares");
    }
    require(answer.driveCost.has_value() == plan.pricePerDrive.has_value(),
            "a drive cost without a price, or a price without a cost");
    require(!answer.driveCost || std::isfinite(*answer.driveCost), "a drive cost beyond a double");
    require(!answer.costPerDay || std::isfinite(*answer.costPerDay),
            "a cost per day beyond a double");
    // Throws on a name that is not UTF-8, which the checks refuse.
    const std::string printed = planJson(answer).dump();
    require(!printed.empty(), "the plan record is empty");
    const auto steps = explainPlan(plan);
    require(!steps.empty(), "the explanation is empty");

    const std::string written = writePlanJson(plan);
    const auto back = readPlanJson(written, "written.json");
    require(back.value.has_value(), "a written plan does not read back", back.error);
    require(*back.value == plan, "a written plan reads back to another plan", written);
}

// The site of a CSV plan: its settings over 8TB drives for 30 days.
SitePlan siteOf(const CsvPlan& csv) {
    SitePlan defaults;
    defaults.storageGb = 8000;
    defaults.target = RecordingPeriod{30, 0.0};
    return csvSitePlan(csv, defaults);
}

// What the CSV export keeps of a plan: all but a frame rate kept beside a customized rate, and
// a project without texts.
SitePlan inCsv(SitePlan plan) {
    const auto dropKept = [](std::variant<FrameRatePosition, CustomKbps>& rate) {
        if (auto* custom = std::get_if<CustomKbps>(&rate)) {
            custom->frameRate.reset();
        }
    };
    for (CameraGroup& g : plan.groups) {
        dropKept(g.rate);
        for (SchedulePeriod& p : g.schedule) {
            dropKept(p.rate);
        }
        if (!g.schedule.empty()) {
            // A schedule's group keeps none of its own rate, hours and share.
            const CameraGroup plain;
            g.rate = plain.rate;
            g.hoursPerDay = plain.hoursPerDay;
            g.activityPercent = plain.activityPercent;
            g.events.reset();
        }
    }
    if (plan.project && *plan.project == PlanProject{}) {
        plan.project.reset();
    }
    return plan;
}

} // namespace
} // namespace ombrix

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ombrix;
    if (size == 0) {
        return 0;
    }
    const bool csv = (data[0] & 1U) != 0;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    if (!csv) {
        const auto read = readPlanJson(text, "fuzz.json");
        // The window's reader gives the same plan, or the same first fault.
        const auto asIs = readPlanJsonAsIs(text, "fuzz.json");
        if (asIs) {
            for (const PlacedRefusal& refusal : asIs.value->refusals) {
                checkMessage(refusal.message, "fuzz.json");
            }
            const bool refused = !asIs.value->refusals.empty();
            require(read.value.has_value() == !refused, "the two readers disagree", text);
            require(!refused || read.error == asIs.value->refusals.front().message,
                    "the two readers give different first faults", read.error);
        } else {
            require(read.error == asIs.error, "the two readers give different faults", read.error);
        }
        if (!read) {
            require(!read.value, "a refused file still gives a plan");
            checkMessage(read.error, "fuzz.json");
            return 0;
        }
        checkPlanned(*read.value);
        return 0;
    }
    const auto read = readCsvPlan(text, "fuzz.csv");
    if (!read) {
        checkMessage(read.error, "fuzz.csv");
        return 0;
    }
    require(!read.value->groups.empty(), "a CSV plan without groups");
    require(read.value->groupLines.size() == read.value->groups.size(),
            "a CSV group without its line");
    for (const CameraGroup& group : read.value->groups) {
        require(groupRefusals(group).empty(), "a CSV group that was read does not pass its checks");
    }
    const SitePlan plan = siteOf(*read.value);
    // What the groups compute to on this site, such as a volume that comes to 0, and the site's
    // settings together are the site's to refuse, at their place in the file.
    if (const auto refusal = checkPlan(plan)) {
        checkMessage(csvRefusalMessage(*read.value, *refusal, "fuzz.csv"), "fuzz.csv");
        return 0;
    }
    checkPlanned(plan);
    const std::string exported = planCsv(plan, planSite(plan));
    const auto again = readCsvPlan(exported, "export.csv");
    require(again.value.has_value(), "an exported plan does not read back", again.error);
    require(siteOf(*again.value) == inCsv(plan), "an exported plan reads back to another plan",
            exported);
    return 0;
}
