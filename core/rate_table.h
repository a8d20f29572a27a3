#pragma once

#include "core/catalogues.h"

#include <array>
#include <optional>
#include <string>

namespace ombrix {

class FormOperations;
struct FormValues;

/// Recommended per-camera rates in Mb/s, indexed by standard, frame-rate position and resolution.
using RateTableData =
    std::array<std::array<std::array<double, ResolutionList.size()>, kFrameRateCount>, 2>;

// clang-format off
inline constexpr RateTableData RateTable{{
    {{ // PAL
        {2.0,      1.5,      1.25,     0.75,    0.1875},
        {1.75,     1.5,      1.25,     0.75,    0.1875},
        {1.75,     1.25,     1.0,      0.625,   0.15625},
        {1.5,      1.25,     1.0,      0.625,   0.15625},
        {1.25,     1.0,      0.875,    0.5,     0.125},
        {1.25,     1.0,      0.75,     0.5,     0.125},
        {1.0,      0.875,    0.625,    0.375,   0.09375},
        {0.875,    0.625,    0.5,      0.3125,  0.078125},
        {0.625,    0.5,      0.4375,   0.25,    0.0625},
        {0.5,      0.375,    0.3125,   0.1875,  0.046875},
        {0.3125,   0.25,     0.21875,  0.125,   0.03125},
        {0.15625,  0.125,    0.125,    0.0625,  0.03125},
        {0.078125, 0.0625,   0.0625,   0.03125, 0.03125},
        {0.078125, 0.046875, 0.046875, 0.03125, 0.03125},
        {0.0625,   0.046875, 0.046875, 0.03125, 0.03125},
        {0.046875, 0.03125,  0.03125,  0.03125, 0.03125},
        {0.03125,  0.03125,  0.03125,  0.03125, 0.03125},
    }},
    {{ // NTSC
        {2.0,      1.5,      1.25,     0.75,    0.1875},
        {1.5,      1.25,     1.0,      0.625,   0.15625},
        {1.5,      1.0,      0.875,    0.5,     0.125},
        {1.25,     1.0,      0.75,     0.5,     0.125},
        {1.25,     0.875,    0.75,     0.4375,  0.125},
        {1.0,      0.75,     0.625,    0.375,   0.09375},
        {0.875,    0.625,    0.5,      0.3125,  0.078125},
        {0.75,     0.5,      0.4375,   0.25,    0.0625},
        {0.625,    0.4375,   0.375,    0.21875, 0.0625},
        {0.4375,   0.3125,   0.25,     0.15625, 0.046875},
        {0.3125,   0.21875,  0.1875,   0.125,   0.03125},
        {0.15625,  0.125,    0.09375,  0.0625,  0.03125},
        {0.078125, 0.0625,   0.046875, 0.03125, 0.03125},
        {0.078125, 0.046875, 0.046875, 0.03125, 0.03125},
        {0.0625,   0.046875, 0.046875, 0.03125, 0.03125},
        {0.046875, 0.03125,  0.03125,  0.03125, 0.03125},
        {0.03125,  0.03125,  0.03125,  0.03125, 0.03125},
    }},
}};
// clang-format on

/// Megabytes per hour in one Mb/s held for an hour.
inline constexpr double kMegabytesPerHourPerMbps = 450.0;

/// The recommended rate in Mb/s for list positions as the lists report them; none outside the
/// table. A standard other than 0 reads the NTSC table.
constexpr std::optional<double> recommendedRate(int resolution, int standard, int frameRate) {
    if (resolution < 0 || resolution >= static_cast<int>(ResolutionList.size())) {
        return std::nullopt;
    }
    const int table = standard == 0 ? 0 : 1;
    if (frameRate < 0 || frameRate >= kFrameRateCount) {
        return std::nullopt;
    }
    return RateTable[table][frameRate][resolution];
}

/// Display text of a rate in Mb/s: cut (not rounded) to two decimals as "%g Mb/s" from 1.0
/// upward, else whole kb/s as "%d kb/s".
std::string formatRate(double rateMbps);

/// Looks up the recommended rate for the lists' selections, shows it and leaves the working rate
/// in MB per hour per camera; then rewrites the form. Without a rate both stay as they are.
void refreshRate(FormValues& values, FormOperations& form);

} // namespace ombrix
