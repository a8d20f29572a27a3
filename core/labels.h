#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ombrix {

/// The position of a resolution label ("4CIF" ... "QCIF"), matched without regard to case.
std::optional<int> findResolution(std::string_view text);

/// 0 for "PAL", 1 for "NTSC", matched without regard to case.
std::optional<int> findStandard(std::string_view text);

/// The position of a label of the standard's frame-rate list, with or without " FPS" ("25 FPS",
/// "1/2"), matched without regard to case.
std::optional<int> findFrameRate(std::string_view text, int standard);

/// The labels of the standard's frame-rate list without " FPS", as a message lists them:
/// "25, 22, 20, ... or 1/16 FPS".
std::string frameRateChoices(int standard);

} // namespace ombrix
