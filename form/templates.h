#pragma once

#include "core/window_templates.h"

#include <QIcon>

namespace ombrix {

/// The key of the window-menu entry that opens the site planner (kSitePlannerMenuText).
inline constexpr auto kSitePlannerKey = Qt::Key_F2;

/// Where the application icon is looked for among the program's Qt resources.
inline constexpr const char* kApplicationIconPath = ":/icons/ombrix-record-calculator.png";

/// The application icon from the program's resources; a null icon when they hold none.
QIcon loadApplicationIcon();

} // namespace ombrix
