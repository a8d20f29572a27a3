#include "core/figure_text.h"

#include "core/float_text.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>

namespace ombrix {

namespace {

// The whole part of unsigned digits ("1234567.8") grouped by thousands: "1,234,567.8".
std::string grouped(std::string_view digits) {
    const std::size_t whole = std::min(digits.find('.'), digits.size());
    std::string out;
    out.reserve(digits.size() + whole / 3);
    for (std::size_t i = 0; i < whole; ++i) {
        if (i > 0 && (whole - i) % 3 == 0) {
            out += ',';
        }
        out += digits[i];
    }
    out.append(digits.substr(whole));
    return out;
}

} // namespace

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
    return value < 0.0 && !zero ? "-" + grouped(digits) : grouped(digits);
}

std::string countText(std::int64_t count) {
    // The magnitude as unsigned, so that the least count has one too.
    const std::uint64_t magnitude =
        count < 0 ? 0U - static_cast<std::uint64_t>(count) : static_cast<std::uint64_t>(count);
    const std::string digits = grouped(std::to_string(magnitude));
    return count < 0 ? "-" + digits : digits;
}

} // namespace ombrix
