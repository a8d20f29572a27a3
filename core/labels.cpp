/*
 * Looks label texts up in the catalogue lists and gives back the position of the first entry that
 * matches, or nothing when none does. The lookups share one linear search; frame rates get a
 * second one that ignores the unit on the list's side.
 */
#include "core/labels.h"

#include "core/catalogues.h"
#include "core/plan_text.h"

namespace ombrix {
namespace {

constexpr std::string_view kFpsSuffix = " FPS";

std::string_view withoutFps(std::string_view label) {
    return label.ends_with(kFpsSuffix) ? label.substr(0, label.size() - kFpsSuffix.size()) : label;
}

template <typename List>
std::optional<int> find(const List& list, std::string_view text) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (plan_text::sameLabel(list[i], text)) {
            return static_cast<int>(i);
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<int> findResolution(std::string_view text) {
    return find(ResolutionList, text);
}

std::optional<int> findStandard(std::string_view text) {
    return find(VideoStandard, text);
}

std::optional<int> findFrameRate(std::string_view text, int standard) {
    const auto& list = FrameRateList(standard);
    if (auto found = find(list, text)) {
        return found;
    }
    // Reached only when no full label matched: "25" differs from "25 FPS" above and matches here,
    // once the suffix is cut from the entry.
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (plan_text::sameLabel(withoutFps(list[i]), text)) {
            return static_cast<int>(i);
        }
    }
    return std::nullopt;
}

std::string frameRateChoices(int standard) {
    const auto& list = FrameRateList(standard);
    std::string out;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i > 0) {
            out += i + 1 == list.size() ? " or " : ", ";
        }
        out += withoutFps(list[i]);
    }
    out += kFpsSuffix;
    return out;
}

} // namespace ombrix
