/*
 * Turns a window system start that fails or hangs into one line on standard error and exit status
 * 1. While a DisplayStartGuard lives, Qt's messages pass through handleStartMessage, which keeps
 * back those of the platform, and a second thread waits for the guard to end. A fatal message and
 * an expired wait both lead to endWithoutDisplay. The destructor stops the thread, puts the former
 * handler back and then releases what was kept. Handler, thread and guard share one StartWatch, so
 * two guards must not live at once.
 */
#include "app/display_start.h"

#include <QRegularExpression>
#include <QtGlobal>

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

namespace ombrix {
namespace {

// The guard's state. Qt calls the message handler as a plain function, and the watch runs on a
// thread of its own, so the state is one object shared by both.
struct StartWatch {
    std::mutex mutex;
    std::condition_variable done;
    bool started = false;
    QString programName;
    QString display;
    QtMessageHandler previous = nullptr;
    QStringList platformMessages;
    // A message kept for replay. QMessageLogContext holds bare pointers that need not outlive the
    // handler's call, so the texts are copied.
    struct Held {
        QtMsgType type;
        QString category;
        QString file;
        QString function;
        int line;
        QString text;
    };
    std::vector<Held> held;
    std::thread watch;
};

StartWatch& startWatch() {
    static StartWatch watch;
    return watch;
}

[[noreturn]] void endWithoutDisplay(const QString& reason) {
    const StartWatch& w = startWatch();
    const QByteArray line = noDisplayLine(w.programName, reason).toLocal8Bit() + '\n';
    std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stderr);
    // std::_Exit need not flush stdio, so the line is pushed out first.
    std::fflush(stderr);
    // Nothing of the half-started window system may run on: no exit handlers, no abort.
    std::_Exit(1);
}

void handleStartMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    StartWatch& w = startWatch();
    const QString category = QString::fromLatin1(context.category ? context.category : "");
    // Tested before the category, so a fatal message of any category ends here. Qt aborts once a
    // handler returns from a fatal message; this call does not return.
    if (type == QtFatalMsg) {
        endWithoutDisplay(displayFailureReason(w.platformMessages, text, w.display));
    }
    // Matches subcategories too, such as "qt.qpa.xcb". The text is stored twice: in
    // platformMessages to find a reason if the start fails, in held to be replayed if it succeeds.
    if (category.startsWith(QLatin1String("qt.qpa"))) {
        const std::lock_guard lock(w.mutex);
        w.platformMessages << text;
        w.held.push_back({type, category, QString::fromLatin1(context.file ? context.file : ""),
                          QString::fromLatin1(context.function ? context.function : ""),
                          context.line, text});
        return;
    }
    if (w.previous != nullptr) {
        w.previous(type, context, text);
    } else {
        const QByteArray line = qFormatLogMessage(type, context, text).toLocal8Bit() + '\n';
        std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stderr);
    }
}

} // namespace

QString displayFailureReason(const QStringList& platformMessages, const QString& fatalMessage,
                             const QString& display) {
    static const QRegularExpression noConnection(
        QStringLiteral("could not connect to display ?(.*)$"));
    static const QRegularExpression noPlugin(
        QStringLiteral("Could not find the Qt platform plugin \"([^\"]*)\""));
    // The first message that matches either pattern decides, in order of arrival. "could not
    // connect to display :5" gives ":5"; with nothing after "display" the caller's display is
    // named instead.
    for (const QString& message : platformMessages) {
        if (const auto m = noConnection.match(message); m.hasMatch()) {
            const QString name = m.captured(1).trimmed().isEmpty() ? display : m.captured(1);
            if (name.trimmed().isEmpty()) {
                return QStringLiteral("no display is set (DISPLAY is empty)");
            }
            return QStringLiteral("could not connect to the X display \"%1\"").arg(name.trimmed());
        }
        if (const auto m = noPlugin.match(message); m.hasMatch()) {
            return QStringLiteral("the window system \"%1\" named by QT_QPA_PLATFORM is not "
                                  "available")
                .arg(m.captured(1));
        }
    }
    // Anything else: the first line of what the window system said last.
    const QString last = platformMessages.isEmpty() ? fatalMessage : platformMessages.last();
    const QString firstLine = last.section(QLatin1Char('\n'), 0, 0).trimmed();
    return firstLine.isEmpty() ? QStringLiteral("the window system could not start") : firstLine;
}

QString noDisplayLine(const QString& programName, const QString& reason) {
    return QStringLiteral("%1: no display could be opened: %2").arg(programName, reason);
}

DisplayStartGuard::DisplayStartGuard(QString programName, std::chrono::milliseconds wait) {
    StartWatch& w = startWatch();
    // Everything is set before the handler is installed and the thread started, so neither can see
    // values left by an earlier guard.
    w.programName = std::move(programName);
    w.display = qEnvironmentVariable("DISPLAY");
    w.started = false;
    w.platformMessages.clear();
    w.held.clear();
    w.previous = qInstallMessageHandler(handleStartMessage);
    w.watch = std::thread([wait] {
        StartWatch& s = startWatch();
        std::unique_lock lock(s.mutex);
        // The predicate covers spurious wake-ups and a guard that ends before this thread begins
        // to wait: started is then already true and the wait returns at once. False means that the
        // time ran out.
        if (!s.done.wait_for(lock, wait, [&s] { return s.started; })) {
            const QString name = s.display.isEmpty() ? QStringLiteral("(none)") : s.display;
            lock.unlock();
            endWithoutDisplay(
                QStringLiteral("the display \"%1\" did not answer within %2 seconds")
                    .arg(name)
                    .arg(std::chrono::duration_cast<std::chrono::seconds>(wait).count()));
        }
    });
}

DisplayStartGuard::~DisplayStartGuard() {
    StartWatch& w = startWatch();
    {
        const std::lock_guard lock(w.mutex);
        w.started = true;
    }
    w.done.notify_all();
    // After the join the thread can no longer end the process, and the shared thread object is
    // free for another guard.
    w.watch.join();
    // Must come before the replay: with handleStartMessage still installed, platform messages
    // would be caught again and added to the list being walked.
    qInstallMessageHandler(w.previous);
    // The start succeeded: what the platform said on the way is said now, as it would have been.
    for (const StartWatch::Held& h : w.held) {
        // The context keeps only pointers, so these arrays must live until the message is out.
        const QByteArray file = h.file.toLatin1();
        const QByteArray function = h.function.toLatin1();
        const QByteArray category = h.category.toLatin1();
        const QMessageLogContext context(file.constData(), h.line, function.constData(),
                                         category.constData());
        qt_message_output(h.type, context, h.text);
    }
    w.held.clear();
}

} // namespace ombrix
