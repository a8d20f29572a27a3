#pragma once

#include <cstddef>
#include <string_view>

namespace ombrix {

/// A text made at compile time. It ends in a zero byte, so it can stand where a C string is
/// wanted, and it can be a template argument, so texts can be joined at compile time.
template <std::size_t N>
struct FixedString {
    char chars[N + 1]{};

    constexpr FixedString() = default;
    constexpr FixedString(const char (&text)[N + 1]) {
        for (std::size_t i = 0; i < N; ++i) {
            chars[i] = text[i];
        }
    }

    static constexpr std::size_t size() { return N; }
    constexpr std::string_view view() const { return {chars, N}; }
    constexpr const char* c_str() const { return chars; }
};

template <std::size_t M>
FixedString(const char (&)[M]) -> FixedString<M - 1>;

/// The parts one after the other.
template <FixedString... Parts>
constexpr auto join() {
    FixedString<(Parts.size() + ... + 0)> out;
    std::size_t at = 0;
    const auto append = [&out, &at](std::string_view part) {
        for (const char c : part) {
            out.chars[at++] = c;
        }
    };
    (append(Parts.view()), ...);
    return out;
}

/// Number of decimal digits of a value of 0 or more, padded with zeros to at least minimum.
constexpr std::size_t decimalWidth(int value, std::size_t minimum) {
    std::size_t digits = 1;
    for (; value >= 10; value /= 10) {
        ++digits;
    }
    return digits < minimum ? minimum : digits;
}

/// The decimal text of a value of 0 or more, padded with zeros to at least minimum digits.
template <int Value, std::size_t Minimum = 1>
constexpr auto decimal() {
    static_assert(Value >= 0, "only values of 0 or more");
    constexpr std::size_t width = decimalWidth(Value, Minimum);
    FixedString<width> out;
    int rest = Value;
    for (std::size_t i = width; i-- > 0; rest /= 10) {
        out.chars[i] = static_cast<char>('0' + rest % 10);
    }
    return out;
}

} // namespace ombrix
