/*
 * Times a window's start-up from inside its own process. An event filter on the window notices the
 * first paint event, lets it pass on to the window and queues a task that prints the elapsed
 * nanoseconds and ends the event loop with code 0. The launch time is subtracted from a
 * CLOCK_MONOTONIC reading, so it has to come from that same clock.
 */
#include "first_paint.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace ombrix::bench {
namespace {

long long monotonicNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1'000'000'000LL + ts.tv_nsec;
}

class FirstPaint final : public QObject {
public:
    explicit FirstPaint(long long launchNs) : m_launchNs(launchNs) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !m_seen) {
            // Set before the task is queued, so later paint events queue no second one.
            m_seen = true;
            // Queued, so the time is taken once this paint has been done in full.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    std::printf("%lld\n", monotonicNs() - m_launchNs);
                    std::fflush(stdout);
                    QCoreApplication::exit(0);
                },
                Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    long long m_launchNs;
    bool m_seen = false;
};

} // namespace

void quitAfterFirstPaint(QWidget& window) {
    const char* launch = std::getenv("OMBRIX_LAUNCH_NS");
    const long long launchNs = launch != nullptr ? std::atoll(launch) : monotonicNs();
    auto* filter = new FirstPaint(launchNs);
    // Installing a filter does not pass ownership, so the window is made its parent and deletes
    // it.
    filter->setParent(&window);
    window.installEventFilter(filter);
}

} // namespace ombrix::bench
