// The mouse wheel over the lists, and the look of the focus at every tab stop.

#include "form/record_calculator_dlg.h"

#include "tests/support/calculator_window_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QWheelEvent>

using namespace ombrix;
using namespace ombrix::testing;

namespace {

// One notch of the wheel over the middle of the widget, delivered as the window system delivers
// it: to the widget under the pointer, and on to its parents while no one takes it.
void turnWheel(QWidget* w, int notches) {
    const QPointF local = QPointF(w->rect().center());
    QWheelEvent event(local, QPointF(w->mapToGlobal(local)), QPoint(), QPoint(0, 120 * notches),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &event);
}

} // namespace

class WheelAndFocusTest : public QObject, private CalculatorWindowFixture {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void wheel_data();
    void wheel();
    void focusShowsAtEveryTabStop_data();
    void focusShowsAtEveryTabStop();
    void focusShowsRightAfterStart();
};

void WheelAndFocusTest::init() {
    QVERIFY(openWindow());
}

void WheelAndFocusTest::cleanup() {
    closeWindow();
}

void WheelAndFocusTest::wheel_data() {
    QTest::addColumn<QString>("list");
    QTest::addColumn<bool>("storageOption");
    QTest::addColumn<bool>("focused");
    QTest::addColumn<int>("notches"); // positive: up, toward the first entry
    QTest::addColumn<QString>("shows");
    QTest::addColumn<QString>("days"); // the days field afterwards, 5 typed before

    // Unfocused: the wheel passes over; typed days stay, as no rewrite happened.
    QTest::newRow("resolution, unfocused") << "IDC_RESOLUTION" << false << false << -1 << "4CIF"
                                           << "5";
    QTest::newRow("frame rate, unfocused") << "IDC_FRAME_RATE" << false << false << -2 << "25 FPS"
                                           << "5";
    QTest::newRow("standard, unfocused") << "IDC_STANDARD" << false << false << -1 << "PAL"
                                         << "5";
    QTest::newRow("cameras, unfocused") << "IDC_CAMERAS" << false << false << -2 << "16"
                                        << "5";
    QTest::newRow("cameras up, unfocused") << "IDC_CAMERAS" << false << false << 3 << "16"
                                           << "5";
    QTest::newRow("storage, unfocused") << "IDC_STORAGE" << true << false << -1 << "500GB"
                                        << "5";
    // Focused: the wheel chooses, with what the choice does (a rewrite for the resolution).
    QTest::newRow("resolution, focused") << "IDC_RESOLUTION" << false << true << -1 << "DCIF"
                                         << "0";
    QTest::newRow("cameras, focused") << "IDC_CAMERAS" << false << true << -2 << "18"
                                      << "5";
    QTest::newRow("cameras up, focused") << "IDC_CAMERAS" << false << true << 3 << "13"
                                         << "5";
    QTest::newRow("storage, focused") << "IDC_STORAGE" << true << true << -1 << "600GB"
                                      << "5";
}

void WheelAndFocusTest::wheel() {
    QFETCH(QString, list);
    QFETCH(bool, storageOption);
    QFETCH(bool, focused);
    QFETCH(int, notches);
    QFETCH(QString, shows);
    QFETCH(QString, days);

    typeInto("IDC_DAYS", QStringLiteral("5"));
    if (storageOption) {
        // Clicking the mode button reads the 5 back; it stays in the field, greyed.
        press("IDC_STORAGE_OPTION");
    }
    auto* target = find<QComboBox>(list.toLatin1().constData());
    if (focused) {
        QTest::mouseClick(target, Qt::LeftButton);
        // A click drops the list down; close it again and keep the focus.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(target->hasFocus());
    } else {
        QVERIFY(!target->hasFocus());
    }
    for (int i = 0; i < std::abs(notches); ++i) {
        turnWheel(target, notches > 0 ? 1 : -1);
    }
    QCOMPARE(target->currentText(), shows);
    QCOMPARE(find<QLineEdit>("IDC_DAYS")->text(), days);
    // The wheel never moves the focus.
    QCOMPARE(target->hasFocus(), focused);
    QVERIFY(m_boxes->boxes().empty());
}

void WheelAndFocusTest::focusShowsAtEveryTabStop_data() {
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QStringList>("stops");
    // Between them the two rounds pass every tab stop.
    QTest::newRow("recording time")
        << QStringList()
        << QStringList({"IDC_RESOLUTION", "IDC_FRAME_RATE", "IDC_HOURS", "IDOK", "IDC_DAYS",
                        "IDC_CUSTOM_RATE", "IDC_CAMERAS", "IDC_STANDARD", "IDC_USER_GUIDE",
                        "IDCANCEL"});
    QTest::newRow("storage option, customized rate")
        << QStringList({"IDC_STORAGE_OPTION", "IDC_CUSTOM_RATE"})
        << QStringList({"IDOK", "IDC_CUSTOM_RATE", "IDC_CUSTOM_KBPS", "IDC_CAMERAS", "IDC_STORAGE",
                        "IDC_DRIVES", "IDC_STANDARD", "IDC_USER_GUIDE", "IDCANCEL"});
}

void WheelAndFocusTest::focusShowsAtEveryTabStop() {
    QFETCH(QStringList, clicks);
    QFETCH(QStringList, stops);
    for (const QString& name : clicks) {
        press(name.toLatin1().constData());
    }
    find<QWidget>("IDCANCEL")->setFocus(Qt::TabFocusReason);
    for (const QString& name : stops) {
        QWidget* stop = find<QWidget>(name.toLatin1().constData());
        const QImage before = stop->grab().toImage();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(focusName(), name);
        const QImage after = stop->grab().toImage();
        QVERIFY2(before != after, qPrintable(name + " looks the same with the focus as without"));
    }
}

void WheelAndFocusTest::focusShowsRightAfterStart() {
    // "Exit" looks as it does when Tab has come round to it: Enter would press it.
    QWidget* exit = find<QWidget>("IDCANCEL");
    QCOMPARE(focusName(), QStringLiteral("IDCANCEL"));
    const QImage atStart = exit->grab().toImage();
    QTest::keyClick(exit, Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(focusName(), QStringLiteral("IDCANCEL"));
    QCOMPARE(atStart, exit->grab().toImage());
}

QTEST_MAIN(WheelAndFocusTest)
#include "wheel_and_focus_test.moc"
