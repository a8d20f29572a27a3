#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace ombrix {

/// Why a field's text is not a number of the wanted type.
enum class NumberInputError {
    Empty,      ///< nothing but blanks
    Malformed,  ///< not digits in the accepted form
    OutOfRange, ///< a number, but beyond what the type holds
};

/// The outcome of reading a field: a value or the reason there is none.
template <typename T>
struct NumberInput {
    std::optional<T> value;
    NumberInputError error = NumberInputError::Malformed;

    explicit operator bool() const { return value.has_value(); }
};

/// Reads a signed 32-bit whole number: blanks around, an optional sign, ASCII decimal digits.
/// Independent of the process locale.
NumberInput<std::int32_t> parseFieldInteger(std::string_view text);

/// Reads a real: blanks around, an optional sign, decimal digits with an optional '.', an optional
/// exponent; rejects what a double cannot hold. Independent of the process locale.
NumberInput<double> parseFieldReal(std::string_view text);

} // namespace ombrix
