#include "form/planner/plan_report.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QProgressDialog>
#include <QPushButton>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <memory>

namespace ombrix {
namespace {

// How often the box reads the work's progress.
constexpr int kProgressTickMs = 50;
constexpr int kProgressSteps = 1000;

// A progress box that stays up until the work has stopped: Cancel, Escape and the close button
// ask the work to stop, and the box says so, rather than hiding while the work still runs.
class ReportProgress final : public QProgressDialog {
public:
    ReportProgress(const QString& label, QWidget* owner)
        : QProgressDialog(label, QStringLiteral("Cancel"), 0, kProgressSteps, owner) {
        setObjectName(QStringLiteral("reportProgress"));
        setWindowTitle(QStringLiteral("Site Planner"));
        setAccessibleName(label);
        setWindowModality(Qt::WindowModal);
        setAutoClose(false);
        setAutoReset(false);
        // Cancel asks; the box goes once the work has stopped.
        disconnect(this, &QProgressDialog::canceled, this, &QProgressDialog::cancel);
        connect(this, &QProgressDialog::canceled, this, &ReportProgress::ask);
    }

    bool asked() const { return m_asked; }

protected:
    void reject() override { emit canceled(); }
    void closeEvent(QCloseEvent* event) override {
        event->ignore();
        emit canceled();
    }

private:
    void ask() {
        if (m_asked) {
            return;
        }
        m_asked = true;
        setLabelText(QStringLiteral("Cancelling..."));
        if (auto* button = findChild<QPushButton*>()) {
            button->setEnabled(false);
        }
    }

    bool m_asked = false;
};

} // namespace

Report planReport(const SitePlan& plan, const QString& fileName, const QDate& made) {
    return siteReport(plan, {fileName.toStdString(), made.toString(Qt::ISODate).toStdString()});
}

pdf::Painted runReportWork(QWidget* owner, const QString& label,
                           const std::function<pdf::Painted(const pdf::Progress&)>& work) {
    std::atomic<int> done{0};
    std::atomic<bool> cancelled{false};
    pdf::Painted result = pdf::Painted::Failed;
    const pdf::Progress progress = [&](double share) {
        // Never the whole: the box ends with the work, not with its last step.
        done.store(static_cast<int>(std::clamp(share, 0.0, 1.0) * (kProgressSteps - 1)),
                   std::memory_order_relaxed);
        return !cancelled.load(std::memory_order_relaxed);
    };
    const std::unique_ptr<QThread> thread(QThread::create([&] { result = work(progress); }));
    ReportProgress box(label, owner);
    QEventLoop loop;
    QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit);
    QObject::connect(&box, &QProgressDialog::canceled, &box,
                     [&] { cancelled.store(true, std::memory_order_relaxed); });
    QTimer tick;
    tick.setInterval(kProgressTickMs);
    QObject::connect(&tick, &QTimer::timeout, &box,
                     [&] { box.setValue(done.load(std::memory_order_relaxed)); });
    QTimer delay;
    delay.setSingleShot(true);
    QObject::connect(&delay, &QTimer::timeout, &loop, &QEventLoop::quit);
    thread->start();
    delay.start(kReportProgressDelayMs);
    // Until the box shows, the window paints and its timers run, but what is typed or clicked
    // waits: a short report takes it afterwards, as a busy window would, and a long one shows
    // its box first, which keeps it from the window.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!thread->isFinished()) {
        box.setValue(done.load(std::memory_order_relaxed));
        box.show();
        tick.start();
        // Quit by the thread's end, queued to this thread, however soon it comes.
        loop.exec();
    }
    thread->wait();
    return cancelled.load() || box.asked() ? pdf::Painted::Cancelled : result;
}

} // namespace ombrix
