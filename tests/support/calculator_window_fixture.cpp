/*
 * Drives a real calculator window with simulated keys, clicks and pastes, and turns its state into
 * text to compare. Opening puts the message box recorder in place before the window is built; the
 * field and button helpers then look controls up by name in that window, so it must be open first.
 */
#include "tests/support/calculator_window_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace ombrix::testing {

bool activate(QWidget& window) {
    // This only asks for activation, which the window system may grant later, so the wait gives
    // the result.
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

void typeKeys(QWidget* target, const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char(' ')) {
            QTest::keyClick(target, Qt::Key_Space);
        } else if (c.unicode() > 0x20 && c.unicode() < 0x7f) {
            QTest::keyClick(target, static_cast<char>(c.unicode()));
        } else {
            // A high surrogate takes the next unit with it, unless it ends the text. With "a", an
            // emoji and "b", i = 1 sends two units and moves to 2, and the loop's own step goes on
            // at 3, the "b".
            const qsizetype n = c.isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
            QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, text.mid(i, n),
                                Qt::NoModifier);
            i += n - 1;
        }
    }
}

void pasteText(QWidget* target, const QString& text) {
    QApplication::clipboard()->setText(text);
    QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
}

QString describeValues(const FormValues& x) {
    return QStringLiteral("storage %1, cameras %2, rate %3, \"%4\", hours %5, days %6, kbps %7, "
                          "mode %8, drives %9")
        .arg(x.m_nStorageGb)
        .arg(x.m_nCameras)
        .arg(x.m_dRate, 0, 'g', 17)
        .arg(QString::fromStdString(x.m_strBitRate))
        .arg(x.m_dHours, 0, 'g', 17)
        .arg(x.m_nDays)
        .arg(x.m_dCustomKbps, 0, 'g', 17)
        .arg(x.m_nMode)
        .arg(x.m_nDrives);
}

QStringList snapshot(const CRecordCalculatorDlg& dlg) {
    QStringList all;
    for (const QWidget* w : dlg.findChildren<QWidget*>()) {
        // Windows of its own, such as the site planner the window keeps, are not the window's.
        if (w->window() != &dlg) {
            continue;
        }
        QString state = w->objectName() + (w->isEnabled() ? " on" : " off");
        if (const auto* edit = qobject_cast<const QLineEdit*>(w)) {
            state += " text=" + edit->text();
        } else if (const auto* list = qobject_cast<const QComboBox*>(w)) {
            state += QStringLiteral(" at=%1 of %2").arg(list->currentIndex()).arg(list->count());
        } else if (const auto* button = qobject_cast<const QAbstractButton*>(w)) {
            state += button->isChecked() ? " checked" : " unchecked";
        } else if (const auto* label = qobject_cast<const QLabel*>(w)) {
            state += " text=" + label->text();
        }
        all << state;
    }
    all << QStringLiteral("values ") + describeValues(dlg.values());
    return all;
}

QString focusName() {
    // A focused widget without an object name gives an empty string, not "(none)".
    const QWidget* w = QApplication::focusWidget();
    return w == nullptr ? QStringLiteral("(none)") : w->objectName();
}

bool CalculatorWindowFixture::openWindow(const BeforeShow& beforeShow) {
    // The old window goes while its recorder still lives.
    m_dlg.reset();
    m_boxes = std::make_unique<MessageBoxRecorder>();
    return reopenWindow(beforeShow);
}

bool CalculatorWindowFixture::reopenWindow(const BeforeShow& beforeShow) {
    // Without this reset the new window would be built while the old one still existed, as the
    // assignment frees the old one last.
    m_dlg.reset();
    m_dlg = std::make_unique<CRecordCalculatorDlg>();
    if (beforeShow) {
        beforeShow(*m_dlg);
    }
    m_dlg->show();
    return activate(*m_dlg);
}

void CalculatorWindowFixture::closeWindow() {
    m_dlg.reset();
    m_boxes.reset();
}

QLineEdit* CalculatorWindowFixture::clearField(const char* field) {
    auto* edit = find<QLineEdit>(field);
    edit->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Delete);
    return edit;
}

void CalculatorWindowFixture::typeInto(const char* field, const QString& text) {
    typeKeys(clearField(field), text);
}

void CalculatorWindowFixture::press(const char* control) {
    // The click lands on the middle of the control, as no position is given.
    QTest::mouseClick(find<QWidget>(control), Qt::LeftButton);
}

} // namespace ombrix::testing
