#pragma once

// The tables a page builds its lists, columns and words from, written from the core's own.

#include <string>

namespace ombrix::web {

/// Every table as one JSON object, a member for each, in a fixed order.
std::string tablesJson();

} // namespace ombrix::web
