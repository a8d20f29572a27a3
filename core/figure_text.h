#pragma once

#include <cstdint>
#include <string>

namespace ombrix {

/// What a figure counts, which sets how finely it is shown to people.
enum class FigureKind {
    Gigabytes, ///< GB, to one decimal
    Terabytes, ///< TB, to one decimal
    Mbps,      ///< Mb/s, to one decimal
    Kbps,      ///< kb/s, whole
    Drives,    ///< a count of drives, whole
    Money,     ///< an amount of money, to two decimals
    Percent,   ///< a share in per cent, to one decimal
};

/// The decimals a figure of the kind is shown with: 1 for GB, TB, Mb/s and per cent, 0 for kb/s
/// and drives, 2 for money.
int figureDecimals(FigureKind kind) noexcept;

/// The figure as people read it: rounded from its exact binary value to the kind's decimals,
/// halves away from zero, its whole part grouped by thousands with commas whatever the process
/// locale ("427.5", "1,512", "55,995.7"); a result of zero has no sign. A value that is not finite
/// gives "inf", "-inf" or "nan".
std::string figureText(double value, FigureKind kind);

/// A count as people read it, grouped by thousands as figureText groups ("1,204", "-12").
std::string countText(std::int64_t count);

} // namespace ombrix
