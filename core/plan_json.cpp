#include "core/plan_json.h"

#include "core/catalogues.h"

#include <nlohmann/json.hpp>

#include <string>

namespace ombrix {
namespace {

using Json = nlohmann::ordered_json;

// The hours as given; -0 reads as 0.
double unsignedZero(double hours) {
    return hours == 0.0 ? 0.0 : hours;
}

} // namespace

nlohmann::ordered_json fitJson(const FitQuestion& question, const FitAnswer& answer) {
    Json fastest = Json::object();
    const auto& frameRates = FrameRateList(question.selection.standard);
    for (std::size_t resolution = 0; resolution < ResolutionList.size(); ++resolution) {
        const auto& position = answer.fastestFrameRates[resolution];
        fastest[std::string(ResolutionList[resolution])] =
            position ? Json(frameRates[static_cast<std::size_t>(*position)]) : Json(nullptr);
    }
    Json fit = Json::object();
    fit["storageGb"] = question.storageGb;
    fit["drives"] = question.drives;
    fit["days"] = question.period.days;
    fit["hours"] = unsignedZero(question.period.hours);
    fit["cameras"] = question.cameras;
    fit["maxCameras"] = answer.maxCameras;
    fit["maxCustomKbps"] = answer.maxCustomKbps;
    fit["fastestFrameRates"] = std::move(fastest);
    return Json{{"fit", std::move(fit)}};
}

nlohmann::ordered_json compareJson(const std::vector<SizeRow>& rows) {
    Json list = Json::array();
    for (const SizeRow& row : rows) {
        Json entry = Json::object();
        entry["storage"] = row.size.label;
        entry["storageGb"] = row.size.capacityGb;
        entry["drives"] = row.drives;
        list.push_back(std::move(entry));
    }
    return Json{{"compare", std::move(list)}};
}

nlohmann::ordered_json planJson(const PlanAnswer& answer) {
    Json groups = Json::array();
    for (const GroupAnswer& g : answer.groups) {
        Json group = Json::object();
        group["name"] = g.name;
        group["cameras"] = g.cameras;
        group["perCameraKbps"] = g.perCameraKbps;
        group["mbps"] = g.mbps;
        group["gbPerHour"] = g.gbPerHour;
        group["gbPerDay"] = g.gbPerDay;
        group["volumeGb"] = g.volumeGb;
        groups.push_back(std::move(group));
    }
    Json plan = Json::object();
    plan["storageGb"] = answer.storageGb;
    plan["raid"] = raidLevelName(answer.raid);
    plan["arraySize"] = answer.arraySize;
    plan["spares"] = answer.spares;
    plan["days"] = answer.days;
    plan["hours"] = unsignedZero(answer.hours);
    plan["groups"] = std::move(groups);
    plan["totalMbps"] = answer.totalMbps;
    plan["gbPerDay"] = answer.gbPerDay;
    plan["volumeGb"] = answer.volumeGb;
    plan["dataDrives"] = answer.dataDrives;
    plan["parityDrives"] = answer.parityDrives;
    plan["drives"] = answer.drives;
    return Json{{"plan", std::move(plan)}};
}

} // namespace ombrix
