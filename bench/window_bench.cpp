// "OK" pressed on the real calculator window: a mouse click on the button, the fields read back,
// the rate looked up, the estimate, the fields rewritten and the result shown in a real modal
// message box, answered from inside its own event loop as a user answers it with its "OK"
// button.
//
// Runs on the offscreen platform unless QT_QPA_PLATFORM names another (xcb under an X server).
#include "form/dialog/message_box.h"
#include "form/record_calculator_dlg.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

using ombrix::CRecordCalculatorDlg;

template <typename W>
W* control(const QWidget& window, const char* name) {
    auto* w = window.findChild<W*>(QString::fromLatin1(name));
    if (w == nullptr) {
        std::abort();
    }
    return w;
}

// Presses "OK" on the box that comes up, from inside its event loop, for as long as it lives.
class BoxAnswerer {
public:
    BoxAnswerer() {
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                ++m_answered;
                box->button(QMessageBox::Ok)->click();
            }
        });
        m_timer.start();
    }
    long answered() const { return m_answered; }

private:
    QTimer m_timer;
    long m_answered = 0;
};

// A shown and active calculator window in one of the two modes, with the inputs of the user
// guide's examples: 30 days, or 4 drives.
std::unique_ptr<CRecordCalculatorDlg> openWindow(bool storageOption) {
    auto window = std::make_unique<CRecordCalculatorDlg>();
    window->show();
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window.get())) {
        std::abort();
    }
    if (storageOption) {
        QTest::mouseClick(control<QRadioButton>(*window, "IDC_STORAGE_OPTION"), Qt::LeftButton);
        control<QLineEdit>(*window, "IDC_DRIVES")->setText(QStringLiteral("4"));
    } else {
        control<QLineEdit>(*window, "IDC_DAYS")->setText(QStringLiteral("30"));
    }
    return window;
}

void pressOk(benchmark::State& state, bool storageOption) {
    const std::unique_ptr<CRecordCalculatorDlg> window = openWindow(storageOption);
    QPushButton* ok = control<QPushButton>(*window, "IDOK");
    const BoxAnswerer answerer;
    for (auto _ : state) {
        QTest::mouseClick(ok, Qt::LeftButton);
    }
    // One result box a press, and the window still open with the example's outcome.
    const long boxes = answerer.answered();
    if (boxes != static_cast<long>(state.iterations()) || !window->isVisible() ||
        (storageOption ? window->values().m_nDays != 5 : window->values().m_nDrives != 24)) {
        state.SkipWithError("the press did not give the example's one result box");
    }
}

void BM_OkRecordingTime(benchmark::State& state) {
    pressOk(state, false);
}
BENCHMARK(BM_OkRecordingTime)->Unit(benchmark::kMicrosecond);

void BM_OkStorageOption(benchmark::State& state) {
    pressOk(state, true);
}
BENCHMARK(BM_OkStorageOption)->Unit(benchmark::kMicrosecond);

} // namespace
