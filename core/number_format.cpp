#include "core/number_format.h"

#include "core/float_text.h"

#include <array>
#include <charconv>

namespace ombrix {

std::string formatGeneral(double value, int precision) {
    // Large enough for any double in general notation at up to 17 digits.
    std::array<char, 64> buffer{};
    const auto result = float_text::toChars(buffer.data(), buffer.data() + buffer.size(), value,
                                            std::chars_format::general, precision);
    return std::string(buffer.data(), result.ptr);
}

std::string formatInt(std::int32_t value) {
    std::array<char, 16> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

} // namespace ombrix
