#include "core/number_input.h"

#include "core/float_text.h"

#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

namespace ombrix {
namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Only the plain space counts as a blank: tabs and other control characters make the text
// unreadable rather than being skipped silently.
std::string_view trimBlanks(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

// Length of the run of digits at the start of text.
std::size_t digitRun(std::string_view text) {
    std::size_t n = 0;
    while (n < text.size() && isDigit(text[n])) {
        ++n;
    }
    return n;
}

// std::from_chars takes no '+' of its own, so the sign is split off here and the digits converted
// without it; a '-' is kept for the conversion so that the most negative integer still fits.
struct Signed {
    bool negative = false;
    std::string_view body;
};

Signed splitSign(std::string_view text) {
    Signed s{false, text};
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        s.negative = text.front() == '-';
        s.body = text.substr(1);
    }
    return s;
}

// The accepted shape of a real: digits with an optional point (at least one digit on either side
// of it), then an optional exponent of 'e' or 'E', an optional sign and at least one digit.
bool isRealShape(std::string_view body) {
    std::size_t pos = digitRun(body);
    std::size_t mantissaDigits = pos;
    if (pos < body.size() && body[pos] == '.') {
        ++pos;
        const std::size_t fraction = digitRun(body.substr(pos));
        mantissaDigits += fraction;
        pos += fraction;
    }
    if (mantissaDigits == 0) {
        return false;
    }
    if (pos < body.size() && (body[pos] == 'e' || body[pos] == 'E')) {
        ++pos;
        if (pos < body.size() && (body[pos] == '+' || body[pos] == '-')) {
            ++pos;
        }
        const std::size_t exponent = digitRun(body.substr(pos));
        if (exponent == 0) {
            return false;
        }
        pos += exponent;
    }
    return pos == body.size();
}

} // namespace

NumberInput<std::int32_t> parseFieldInteger(std::string_view text) {
    const std::string_view trimmed = trimBlanks(text);
    if (trimmed.empty()) {
        return {std::nullopt, NumberInputError::Empty};
    }
    const Signed s = splitSign(trimmed);
    if (s.body.empty() || digitRun(s.body) != s.body.size()) {
        return {std::nullopt, NumberInputError::Malformed};
    }
    std::string digits = s.negative ? "-" : "";
    digits.append(s.body);
    std::int32_t value = 0;
    const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (ec == std::errc::result_out_of_range) {
        return {std::nullopt, NumberInputError::OutOfRange};
    }
    if (ec != std::errc{} || ptr != digits.data() + digits.size()) {
        return {std::nullopt, NumberInputError::Malformed};
    }
    return {value, NumberInputError::Malformed};
}

NumberInput<double> parseFieldReal(std::string_view text) {
    const std::string_view trimmed = trimBlanks(text);
    if (trimmed.empty()) {
        return {std::nullopt, NumberInputError::Empty};
    }
    const Signed s = splitSign(trimmed);
    // The shape check comes first: it keeps out the words and hexadecimal forms that
    // std::from_chars would otherwise accept.
    if (!isRealShape(s.body)) {
        return {std::nullopt, NumberInputError::Malformed};
    }
    double value = 0.0;
    const char* end = s.body.data() + s.body.size();
    const auto [ptr, ec] =
        float_text::fromChars(s.body.data(), end, value, std::chars_format::general);
    if (ec == std::errc::result_out_of_range || (ec == std::errc{} && !std::isfinite(value))) {
        return {std::nullopt, NumberInputError::OutOfRange};
    }
    if (ec != std::errc{} || ptr != end) {
        return {std::nullopt, NumberInputError::Malformed};
    }
    return {s.negative ? -value : value, NumberInputError::Malformed};
}

} // namespace ombrix
