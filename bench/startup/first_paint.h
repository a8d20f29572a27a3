#pragma once

class QWidget;

namespace ombrix::bench {

/// Prints the nanoseconds from the launch time the driver put into OMBRIX_LAUNCH_NS (or from
/// this call when it is missing) to the end of the window's first paint, then quits the event
/// loop.
void quitAfterFirstPaint(QWidget& window);

} // namespace ombrix::bench
