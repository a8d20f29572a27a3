// Fuzz target of the number reader. The input is one field text; the reader's answers for a whole
// number and for a real are checked against a model written here without the reader's code: the
// accepted shapes as a state machine, whole numbers by digit arithmetic, reals by strtod in the C
// locale.

#include "fuzz_entry.h"

#include "core/number_input.h"

#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace ombrix {
namespace {

[[noreturn]] void broken(const char* what, std::string_view text) {
    std::fprintf(stderr, "invariant broken: %s\ntext (%zu bytes):", what, text.size());
    for (const char c : text) {
        std::fprintf(stderr, " %02x", static_cast<unsigned>(static_cast<unsigned char>(c)));
    }
    std::fprintf(stderr, "\n");
    std::abort();
}

/// The text without the plain spaces around it; nothing else counts as a blank.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    return text;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// [+-]?[0-9]+
bool isIntegerShape(std::string_view t) {
    std::size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
        ++i;
    }
    if (i == t.size()) {
        return false;
    }
    for (; i < t.size(); ++i) {
        if (!isDigit(t[i])) {
            return false;
        }
    }
    return true;
}

// [+-]?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][+-]?[0-9]+)? as a state machine.
bool isRealShape(std::string_view t) {
    enum State { Start, Sign, Whole, Point, LonePoint, Fraction, E, ExponentSign, Exponent, Fail };
    State state = Start;
    for (const char c : t) {
        const bool digit = isDigit(c);
        const bool sign = c == '+' || c == '-';
        const bool point = c == '.';
        const bool e = c == 'e' || c == 'E';
        switch (state) {
        case Start:
            state = digit ? Whole : sign ? Sign : point ? LonePoint : Fail;
            break;
        case Sign:
            state = digit ? Whole : point ? LonePoint : Fail;
            break;
        case Whole:
            state = digit ? Whole : point ? Point : e ? E : Fail;
            break;
        case Point:
        case Fraction:
            state = digit ? Fraction : e ? E : Fail;
            break;
        case LonePoint:
            state = digit ? Fraction : Fail;
            break;
        case E:
            state = digit ? Exponent : sign ? ExponentSign : Fail;
            break;
        case ExponentSign:
        case Exponent:
            state = digit ? Exponent : Fail;
            break;
        case Fail:
            return false;
        }
    }
    return state == Whole || state == Point || state == Fraction || state == Exponent;
}

struct Expected {
    std::optional<NumberInputError> error; ///< nothing when the text reads
    double real = 0.0;
    std::int64_t integer = 0;
};

Expected expectedInteger(std::string_view text) {
    const std::string_view t = trimmed(text);
    if (t.empty()) {
        return {NumberInputError::Empty};
    }
    if (!isIntegerShape(t)) {
        return {NumberInputError::Malformed};
    }
    const bool negative = t.front() == '-';
    // Digit by digit, stopping once the magnitude is beyond every 32-bit value.
    std::int64_t magnitude = 0;
    for (const char c : t) {
        if (c >= '0' && c <= '9') {
            magnitude = magnitude * 10 + (c - '0');
            if (magnitude > 2147483648LL) {
                return {NumberInputError::OutOfRange};
            }
        }
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value > 2147483647LL) {
        return {NumberInputError::OutOfRange};
    }
    return {std::nullopt, 0.0, value};
}

Expected expectedReal(std::string_view text) {
    const std::string_view t = trimmed(text);
    if (t.empty()) {
        return {NumberInputError::Empty};
    }
    if (!isRealShape(t)) {
        return {NumberInputError::Malformed};
    }
    // The fuzzer never changes the locale, so strtod reads a point as the decimal mark.
    const std::string copy(t);
    const double value = std::strtod(copy.c_str(), nullptr);
    const auto exponentAt = copy.find_first_of("eE");
    const std::string mantissa = copy.substr(0, exponentAt);
    const bool nonZeroDigit = mantissa.find_first_of("123456789") != std::string::npos;
    // Too large for a double, or too small to be told from zero.
    if (std::isinf(value) || (value == 0.0 && nonZeroDigit)) {
        return {NumberInputError::OutOfRange};
    }
    return {std::nullopt, value, 0};
}

} // namespace
} // namespace ombrix

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ombrix;
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const auto integer = parseFieldInteger(text);
    const Expected wantInteger = expectedInteger(text);
    if (integer.value.has_value() != !wantInteger.error.has_value()) {
        broken(integer.value ? "a whole number is read that the model refuses"
                             : "a whole number is refused that the model reads",
               text);
    }
    if (integer.value && *integer.value != wantInteger.integer) {
        broken("the whole number read is not the model's value", text);
    }
    if (!integer.value && integer.error != *wantInteger.error) {
        broken("a whole number is refused for another reason than the model's", text);
    }

    const auto real = parseFieldReal(text);
    const Expected wantReal = expectedReal(text);
    if (real.value.has_value() != !wantReal.error.has_value()) {
        broken(real.value ? "a real is read that the model refuses"
                          : "a real is refused that the model reads",
               text);
    }
    if (real.value &&
        std::bit_cast<std::uint64_t>(*real.value) != std::bit_cast<std::uint64_t>(wantReal.real)) {
        broken("the real read is not the nearest double", text);
    }
    if (!real.value && real.error != *wantReal.error) {
        broken("a real is refused for another reason than the model's", text);
    }
    // Whatever reads as a whole number reads as the same real.
    if (integer.value && (!real.value || *real.value != static_cast<double>(*integer.value))) {
        broken("a whole number does not read as the same real", text);
    }
    return 0;
}
