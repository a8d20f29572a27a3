/*
 * Fixed texts for message boxes, held as compile-time views, so that using them needs no
 * allocation.
 */
#pragma once

#include "core/version.h"

#include <string_view>

namespace ombrix {

/// Caption of every plain message box of the estimate.
inline constexpr std::string_view kMessageCaption = version::kApplicationName.view();

// The limits in these texts are written out, so they do not follow a constant that changes
// elsewhere.
inline constexpr std::string_view kCustomRateOutOfRange =
    "The value of the definition bitstream needs to between 0 and 32768!";
inline constexpr std::string_view kNegativeDaysOrHours =
    "The values of the days and hours need to be more than 0!";
inline constexpr std::string_view kHoursTooLarge =
    "The value of the hours needs to be less than 24!";
inline constexpr std::string_view kDaysTooLarge =
    "The value of the days needs to be less than 36500!";

} // namespace ombrix
