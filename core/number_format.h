#pragma once

#include <cstdint>
#include <string>

namespace ombrix {

/// The "%g" conversion at the given precision, in the C locale whatever the process locale.
std::string formatGeneral(double value, int precision = 6);

/// A real as the form's fields show it: general notation, up to 15 significant digits.
inline std::string formatFieldReal(double value) {
    return formatGeneral(value, 15);
}

/// The "%d" conversion of a signed 32-bit integer.
std::string formatInt(std::int32_t value);

} // namespace ombrix
