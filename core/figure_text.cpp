#include "core/figure_text.h"

#include "core/float_text.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

namespace ombrix {

int figureDecimals(FigureKind kind) noexcept {
    switch (kind) {
    case FigureKind::Gigabytes:
    case FigureKind::Terabytes:
    case FigureKind::Mbps:
    case FigureKind::Percent:
        return 1;
    case FigureKind::Kbps:
    case FigureKind::Drives:
        return 0;
    case FigureKind::Money:
        return 2;
    }
    return 0;
}

std::string figureText(double value, FigureKind kind) {
    if (std::isnan(value)) {
        return "nan";
    }
    if (std::isinf(value)) {
        return value < 0.0 ? "-inf" : "inf";
    }
    const int decimals = figureDecimals(kind);
    // A double is m * 2^(e - 53) with a 53-bit m, so 53 - e fractional digits write it exactly; one
    // digit more than shown is enough to round, as long as the digits are the exact ones.
    int exponent = 0;
    static_cast<void>(std::frexp(value, &exponent));
    const int exact = std::clamp(53 - exponent, decimals + 1, 1100);
    // 309 integer digits at most, a sign, a point and the fractional digits.
    std::array<char, 1500> buffer{};
    const auto written = float_text::toChars(buffer.data(), buffer.data() + buffer.size(),
                                             std::fabs(value), std::chars_format::fixed, exact);
    std::string digits(buffer.data(), written.ptr);
    const std::size_t point = digits.find('.');
    const std::size_t keep = point + (decimals > 0 ? static_cast<std::size_t>(decimals) + 1 : 0);
    const char next = digits[point + static_cast<std::size_t>(decimals) + 1];
    digits.resize(keep);
    if (next >= '5') {
        // Carry from the last digit kept, over the point, and into a new leading digit.
        std::size_t i = digits.size();
        while (i > 0) {
            --i;
            if (digits[i] == '.') {
                continue;
            }
            if (digits[i] != '9') {
                ++digits[i];
                break;
            }
            digits[i] = '0';
            if (i == 0) {
                digits.insert(digits.begin(), '1');
            }
        }
    }
    const bool zero = digits.find_first_not_of("0.") == std::string::npos;
    return value < 0.0 && !zero ? "-" + digits : digits;
}

} // namespace ombrix
