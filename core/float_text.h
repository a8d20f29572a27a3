#pragma once

// Doubles to text and back, for every caller in the core and the companion: the shortest text
// that reads back, fixed and general forms with a given precision, and reading by the grammar of
// std::from_chars. Where the standard library has the floating-point overloads of <charconv>
// (and std::bit_cast), these are they. A library without them (the WebAssembly build's) takes
// the exact routines below, which give the same bytes and which never look at the locale.

#include <charconv>
#include <cstdint>
#include <cstring>
#include <system_error>

#if !defined(OMBRIX_FLOAT_TEXT_EXACT)
#include <bit>
#endif

namespace ombrix::float_text {

/// The routines the library's own stand in for, built on double-conversion's correctly rounded
/// conversions. Each gives the same text as the std::to_chars or std::from_chars call of the same
/// arguments; hexadecimal forms are not offered.
namespace exact {

/// As std::to_chars(first, last, value): the shortest text that reads back, in fixed or
/// scientific form, whichever is shorter.
std::to_chars_result toChars(char* first, char* last, double value) noexcept;

/// As std::to_chars(first, last, value, format, precision) for fixed, scientific and general.
std::to_chars_result toChars(char* first, char* last, double value, std::chars_format format,
                             int precision) noexcept;

/// As std::from_chars(first, last, value, format) for fixed, scientific and general.
std::from_chars_result fromChars(const char* first, const char* last, double& value,
                                 std::chars_format format = std::chars_format::general) noexcept;

} // namespace exact

#if defined(OMBRIX_FLOAT_TEXT_EXACT)

inline std::to_chars_result toChars(char* first, char* last, double value) noexcept {
    return exact::toChars(first, last, value);
}

inline std::to_chars_result toChars(char* first, char* last, double value, std::chars_format format,
                                    int precision) noexcept {
    return exact::toChars(first, last, value, format, precision);
}

inline std::from_chars_result fromChars(const char* first, const char* last, double& value,
                                        std::chars_format format = std::chars_format::general) {
    return exact::fromChars(first, last, value, format);
}

/// The bits of a double.
inline std::uint64_t bitsOf(double value) noexcept {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

/// The double of given bits.
inline double doubleOf(std::uint64_t bits) noexcept {
    double value = 0.0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

#else

/// The shortest text that reads back to the same double.
inline std::to_chars_result toChars(char* first, char* last, double value) noexcept {
    return std::to_chars(first, last, value);
}

/// The text in a format with a given precision.
inline std::to_chars_result toChars(char* first, char* last, double value, std::chars_format format,
                                    int precision) noexcept {
    return std::to_chars(first, last, value, format, precision);
}

/// The double that a text starts with.
inline std::from_chars_result fromChars(const char* first, const char* last, double& value,
                                        std::chars_format format = std::chars_format::general) {
    return std::from_chars(first, last, value, format);
}

/// The bits of a double.
inline std::uint64_t bitsOf(double value) noexcept {
    return std::bit_cast<std::uint64_t>(value);
}

/// The double of given bits.
inline double doubleOf(std::uint64_t bits) noexcept {
    return std::bit_cast<double>(bits);
}

#endif

} // namespace ombrix::float_text
