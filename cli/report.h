#pragma once

#include "cli/console_form.h"

#include <nlohmann/json.hpp>

#include <string>

namespace ombrix::cli {

/// A double in the shortest text that reads back to the same value.
std::string formatExact(double value);

/// The boxes, one a line in the order shown, then the held values, one a line.
std::string estimateText(const EstimateOutcome& outcome);
/// {"messages":[{"kind","caption","text"}...],"values":{...}} with the held values in their
/// declared order.
nlohmann::ordered_json estimateJson(const EstimateOutcome& outcome);

/// The recommended rate table of both standards, one line per entry.
std::string ratesText();
/// The recommended rate table as {"standards":[{"name","frameRates":[{"position","label",
/// "rates":[{"resolution","mbps","text"}...]}...]}...]}.
nlohmann::ordered_json ratesJson();

} // namespace ombrix::cli
