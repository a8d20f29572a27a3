// Answers planning questions with the core, for the Python cross-check: one JSON object a line on
// standard input, one JSON answer a line on standard output, until the input ends.
//   {"command":"fit","storage":"8TB","drives":8,"days":30,"hours":0,"cameras":16,
//    "resolution":"4CIF","standard":"PAL","frameRate":"25 FPS","customKbps":1200}
//   {"command":"compare", the same without "storage" and "drives"}
//   {"command":"plan","planText":"<a JSON plan file>"}
// customKbps is left out for the recommended rate. An answer is the core's JSON record, or
// {"error":"..."} for a question it refuses.

#include "core/drive_size.h"
#include "core/labels.h"
#include "core/plan_file.h"
#include "core/plan_json.h"
#include "core/planning.h"
#include "core/site_plan.h"

#include <nlohmann/json.hpp>

#include <iostream>
#include <string>

namespace {

using Json = nlohmann::ordered_json;
using namespace ombrix;

Json refused(const std::string& reason) {
    return Json{{"error", reason}};
}

// The selections and the time of a fit or compare line; labels as the flags take them.
std::optional<std::string> readCommon(const Json& line, CameraSelection& selection,
                                      std::int32_t& cameras, RecordingPeriod& period) {
    const auto resolution = findResolution(line.at("resolution").get<std::string>());
    const auto standard = findStandard(line.at("standard").get<std::string>());
    if (!resolution || !standard) {
        return "unknown resolution or standard";
    }
    const auto frameRate = findFrameRate(line.at("frameRate").get<std::string>(), *standard);
    if (!frameRate) {
        return "unknown frame rate";
    }
    selection = {*resolution, *standard, *frameRate, std::nullopt};
    if (line.contains("customKbps")) {
        selection.customKbps = line.at("customKbps").get<double>();
    }
    cameras = line.at("cameras").get<std::int32_t>();
    period = {line.at("days").get<std::int32_t>(), line.at("hours").get<double>()};
    return std::nullopt;
}

Json answer(const Json& line) {
    const std::string command = line.at("command").get<std::string>();
    if (command == "plan") {
        const auto plan = readPlanJson(line.at("planText").get<std::string>(), "case.json");
        return plan ? planJson(planSite(*plan.value)) : refused(plan.error);
    }
    if (command == "fit") {
        FitQuestion q;
        if (auto fault = readCommon(line, q.selection, q.cameras, q.period)) {
            return refused(*fault);
        }
        const auto storage = parseDriveSize(line.at("storage").get<std::string>());
        if (!storage) {
            return refused("storage: " + storage.error);
        }
        q.storageGb = *storage.value;
        q.drives = line.at("drives").get<std::int32_t>();
        if (auto refusal = checkFit(q)) {
            return refused(refusalText(*refusal));
        }
        return fitJson(q, solveFit(q));
    }
    if (command == "compare") {
        CompareQuestion q;
        if (auto fault = readCommon(line, q.selection, q.cameras, q.period)) {
            return refused(*fault);
        }
        if (auto refusal = checkCompare(q)) {
            return refused(refusalText(*refusal));
        }
        return compareJson(compareDriveSizes(q));
    }
    return refused("unknown command " + command);
}

} // namespace

int main() {
    std::string text;
    while (std::getline(std::cin, text)) {
        Json out;
        try {
            out = answer(Json::parse(text));
        } catch (const nlohmann::json::exception& e) {
            out = refused(e.what());
        }
        std::cout << out.dump() << '\n';
    }
    return std::cout.good() ? 0 : 1;
}
