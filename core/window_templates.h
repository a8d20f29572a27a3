#pragma once

// The windows' templates: their titles, controls, captions and labels, as plain data that the
// window builds its widgets from and that every other front end reads its words from.

#include "core/dialog_template.h"
#include "core/fixed_string.h"
#include "core/version.h"

namespace ombrix {

/// The calculator window.
extern const DialogTemplate kCalculatorTemplate;
/// The About box.
extern const DialogTemplate kAboutBoxTemplate;

/// The string IDS_ABOUTBOX: the window-menu entry that opens the About box.
inline constexpr auto kAboutBoxMenuText =
    join<FixedString{"About "}, version::kApplicationName, FixedString{"..."}>();

/// The window-menu entry that opens the site planner.
inline constexpr const char* kSitePlannerMenuText = "Site Planner...";

} // namespace ombrix
