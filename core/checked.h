#pragma once

#include <optional>
#include <string>
#include <utility>

namespace ombrix {

/// A value that was read, or the reason it was refused.
template <typename T>
struct Checked {
    std::optional<T> value;
    std::string error; ///< empty when there is a value

    static Checked ok(T v) { return {std::move(v), {}}; }
    static Checked fail(std::string reason) { return {std::nullopt, std::move(reason)}; }

    explicit operator bool() const { return value.has_value(); }
};

/// A value that a check refused: the field, named as plan files name it, and what it wants.
struct Refusal {
    std::string field;  ///< e.g. "days" or "groups[1].cameras"
    std::string reason; ///< e.g. "wants a whole number from 0 to 36500, found 40000"

    bool operator==(const Refusal&) const = default;
};

/// "field: reason".
inline std::string refusalText(const Refusal& refusal) {
    return refusal.field + ": " + refusal.reason;
}

} // namespace ombrix
