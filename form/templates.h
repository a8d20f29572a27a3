#pragma once

#include "core/fixed_string.h"
#include "core/version.h"
#include "form/dialog/dialog_template.h"

#include <QIcon>

namespace ombrix {

/// The calculator window.
extern const DialogTemplate kCalculatorTemplate;
/// The About box.
extern const DialogTemplate kAboutBoxTemplate;

/// The string IDS_ABOUTBOX: the window-menu entry that opens the About box.
inline constexpr auto kAboutBoxMenuText =
    join<FixedString{"About "}, version::kApplicationName, FixedString{"..."}>();

/// The window-menu entry that opens the site planner, and its key.
inline constexpr const char* kSitePlannerMenuText = "Site Planner...";
inline constexpr auto kSitePlannerKey = Qt::Key_F2;

/// Where the application icon is looked for among the program's Qt resources.
inline constexpr const char* kApplicationIconPath = ":/icons/ombrix-record-calculator.png";

/// The application icon from the program's resources; a null icon when they hold none.
QIcon loadApplicationIcon();

} // namespace ombrix
