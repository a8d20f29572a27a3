#pragma once

#include <QApplication>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <utility>
#include <vector>

namespace ombrix::testing {

/// Runs each step, in order, on the modal dialog or pop-up menu that comes up next, from inside
/// its run, so that nothing blocks. A step that never gets its window fails the test through
/// pendingSteps(). Windows that are up when the script starts are not taken for new ones.
class ModalScript : public QObject {
public:
    using Step = std::function<void(QWidget*)>;

    ModalScript() {
        m_seen = QApplication::activeModalWidget();
        m_timer.setInterval(5);
        connect(&m_timer, &QTimer::timeout, this, &ModalScript::poll);
        m_timer.start();
    }

    void then(Step step) { m_steps.push_back(std::move(step)); }
    /// The steps that have not run to their end yet, the one that is running included.
    int pendingSteps() const { return static_cast<int>(m_steps.size()) + m_started - m_finished; }

private:
    void poll() {
        if (m_steps.empty()) {
            m_timer.stop();
            return;
        }
        QWidget* up = QApplication::activePopupWidget();
        if (up == nullptr) {
            up = QApplication::activeModalWidget();
        }
        if (up == nullptr || up == m_seen || !up->isVisible()) {
            return;
        }
        m_seen = up;
        Step step = std::move(m_steps.front());
        m_steps.erase(m_steps.begin());
        // Each step runs from a timer of its own: a step that opens the next window blocks in
        // it, and a timer never fires again while its own call is running.
        ++m_started;
        QTimer::singleShot(0, this, [this, up = QPointer<QWidget>(up), step = std::move(step)] {
            if (!up.isNull()) {
                step(up);
            }
            ++m_finished;
        });
    }

    QTimer m_timer;
    std::vector<Step> m_steps;
    int m_started = 0;
    int m_finished = 0;
    QWidget* m_seen = nullptr;
};

} // namespace ombrix::testing
