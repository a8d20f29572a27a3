/*
 * Turns answers that are already worked out into JSON trees, each wrapped in an object with one
 * key that says which kind of answer it is. The fit and comparison trees are built key by key,
 * while the plan tree follows tables of result fields, whose readers yield tagged values that one
 * shared converter turns into JSON. The JSON type keeps insertion order, so the order of
 * assignments and of table entries is the order of keys in the output.
 */
#include "core/plan_json.h"

#include "core/catalogues.h"
#include "core/plan_results.h"

#include <nlohmann/json.hpp>

#include <string>

namespace ombrix {
namespace {

using Json = nlohmann::ordered_json;

// The hours as given; -0 reads as 0.
double unsignedZero(double hours) {
    // Negative zero compares equal to 0.0, so the literal replaces it; otherwise the sign would
    // show in the written number.
    return hours == 0.0 ? 0.0 : hours;
}

} // namespace

nlohmann::ordered_json fitJson(const FitQuestion& question, const FitAnswer& answer) {
    Json fastest = Json::object();
    // The answer holds positions in a frame rate list, so this must be the list of the same
    // standard that the answer was worked out for.
    const auto& frameRates = FrameRateList(question.selection.standard);
    for (std::size_t resolution = 0; resolution < ResolutionList.size(); ++resolution) {
        const auto& position = answer.fastestFrameRates[resolution];
        // Presence is tested, not the value: position 0 gives the list's first rate, and only a
        // missing position gives null.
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
    // Starting from an explicit array makes no rows come out as [] rather than null.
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

// The tag decides which member is read, so the arrays and periods pointers must be set when their
// tags are.
nlohmann::ordered_json resultJson(const ResultValue& value) {
    switch (value.type) {
    case ResultValue::Type::Whole:
        return value.whole;
    case ResultValue::Type::Real:
        return value.real;
    case ResultValue::Type::Text:
        return std::string(value.text);
    case ResultValue::Type::Flag:
        return value.flag;
    case ResultValue::Type::Level:
        return raidLevelName(value.level);
    case ResultValue::Type::Arrays:
        return arrayDrives(*value.arrays);
    case ResultValue::Type::Periods: {
        Json periods = Json::array();
        for (const PeriodAnswer& p : *value.periods) {
            Json period = Json::object();
            for (const PeriodResultField& field : periodResultFields()) {
                // An absent value inside a period stays as a null under its key, unlike the site
                // and group fields, which planJson leaves out.
                period[std::string(field.key)] = resultJson(field.read(p));
            }
            periods.push_back(std::move(period));
        }
        return periods;
    }
    // Groups have no conversion here because planJson builds them from the whole answer.
    case ResultValue::Type::Absent:
    case ResultValue::Type::Groups:
    case ResultValue::Type::Time:
        break;
    }
    return nullptr;
}

nlohmann::ordered_json planJson(const PlanAnswer& answer) {
    Json plan = Json::object();
    for (const SiteResultField& field : siteResultFields()) {
        const ResultValue value = field.read(answer);
        if (value.type == ResultValue::Type::Absent || !field.inJson) {
            continue;
        }
        // For groups the field supplies only the key and its place in the order; the entries come
        // from answer.groups.
        if (value.type != ResultValue::Type::Groups) {
            plan[std::string(field.key)] = resultJson(value);
            continue;
        }
        Json groups = Json::array();
        for (const GroupAnswer& g : answer.groups) {
            Json group = Json::object();
            for (const GroupResultField& groupField : groupResultFields()) {
                const ResultValue groupValue = groupField.read(g);
                if (groupValue.type != ResultValue::Type::Absent) {
                    group[std::string(groupField.key)] = resultJson(groupValue);
                }
            }
            groups.push_back(std::move(group));
        }
        plan[std::string(field.key)] = std::move(groups);
    }
    return Json{{"plan", std::move(plan)}};
}

} // namespace ombrix
