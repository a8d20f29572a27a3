#pragma once

#include "core/numeric.h"

#include <cstdint>
#include <string>

namespace ombrix {

class FormOperations;
struct FormValues;

/// Bounds and replacements of the estimate's checks.
inline constexpr double kCustomKbpsMin = 0.0;
inline constexpr double kCustomKbpsMax = 32768.0;
inline constexpr double kCustomKbpsReplacement = 2048.0;
inline constexpr double kHoursLimit = 24.0;
inline constexpr double kHoursReplacement = 23.0;
inline constexpr std::int32_t kDaysLimit = 36500;
inline constexpr double kDefaultWorkingRate = 900.0;

/// kb/s to megabytes per hour: 450/1024, exact in a double.
inline constexpr double kKbpsToMegabytesPerHour = 0.439453125;
/// MB per hour to GB per hour with 15 per cent added: the double nearest 1.15/1024.
inline constexpr double kMegabytesToGigabytesWithOverhead = 0.001123046875;

/// "Storage Option: %dG Number of Hard Drives: %d".
std::string recordingTimeResultText(std::int32_t capacityGb, std::int32_t drives);
/// "RecordTime: %d Day(s) %d Hour(s)".
std::string storageOptionResultText(std::int32_t days, std::int32_t hours);

/// Whole drives for a quotient: rounded up, a whole quotient kept, saturating in 32 bits.
std::int32_t drivesForQuotient(double quotient) noexcept;

/// The OK action: reads the form back, checks its values, computes drives or recording time,
/// shows the result and resets the working rate.
void runEstimate(FormValues& values, FormOperations& form);

} // namespace ombrix
