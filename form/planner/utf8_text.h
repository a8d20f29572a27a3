#pragma once

#include <QString>

#include <string_view>

namespace ombrix {

/// UTF-8 bytes of the core (labels, names, messages) as a QString.
inline QString fromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace ombrix
