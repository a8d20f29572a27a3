#pragma once

#include <QString>
#include <QStringList>

#include <chrono>

namespace ombrix {

/// The reason no display could be opened, in words, from what the window system's start-up said
/// (its platform messages in order, then its fatal message) and the display it was given.
QString displayFailureReason(const QStringList& platformMessages, const QString& fatalMessage,
                             const QString& display);

/// The one line said on standard error: "<program>: no display could be opened: <reason>".
QString noDisplayLine(const QString& programName, const QString& reason);

/// Watches the start of the window system while it lives. Qt ends a process whose platform
/// cannot start with a fatal message and an abort (a core dump where dumps are on); under this
/// guard that becomes one line on standard error and exit status 1. A display that does not
/// answer within the wait ends the process the same way instead of leaving it hanging. Messages
/// of the platform during a start that succeeds are passed on unchanged when the guard ends.
class DisplayStartGuard {
public:
    explicit DisplayStartGuard(QString programName,
                               std::chrono::milliseconds wait = std::chrono::seconds(10));
    ~DisplayStartGuard();
    DisplayStartGuard(const DisplayStartGuard&) = delete;
    DisplayStartGuard& operator=(const DisplayStartGuard&) = delete;
};

} // namespace ombrix
