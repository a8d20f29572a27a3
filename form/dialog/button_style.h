#pragma once

class QStyle;

namespace ombrix {

/// The application's style for push buttons, with one change: a button that has the keyboard
/// focus also shows the style's focus frame inside it. A style such as Fusion draws the default
/// button and the focused one alike, so without it the focus on the default button cannot be
/// seen. One style object for every button, owned by the application.
QStyle* focusMarkingButtonStyle();

} // namespace ombrix
