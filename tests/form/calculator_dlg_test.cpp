/*
 * Drives the calculator window with key presses, mouse clicks and typed text, then compares the
 * controls, the values the dialog holds and the recorded message boxes with what each step should
 * leave behind. A test acts through the fixture's helpers, the dialog moves text between its
 * fields and its held values, and the test reads both sides, since the two may differ on purpose.
 * QTest runs init before and cleanup after each data row, so no row inherits typed text or held
 * values from another. A function whose name ends in _data supplies the rows for the test of the
 * same name, which fetches the columns by name.
 */
#include "form/record_calculator_dlg.h"

#include "core/catalogues.h"
#include "core/messages.h"
#include "core/resource_ids.h"
#include "form/dialog/document_opener.h"
#include "form/dialog/message_box.h"
#include "form/user_guide.h"
#include "tests/support/calculator_window_fixture.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace ombrix;
using namespace ombrix::testing;

namespace {

// Reads the item texts straight from the list, so no popup has to be opened and the current
// selection stays as it is.
QStringList entries(const QComboBox* list) {
    QStringList all;
    for (int i = 0; i < list->count(); ++i) {
        all << list->itemText(i);
    }
    return all;
}

// Whether the field shows a selection: some of its pixels have the highlight colour of the
// active window, which nothing else in a field has.
bool drawsSelection(QLineEdit* field) {
    // The field is rendered to an image because selectedText() alone cannot tell whether the
    // selection is visible. The colour comes from the Active palette group, so the window has to
    // be active first; unreadableFields waits for that before it calls this.
    const QImage image = field->grab().toImage();
    const QRgb highlight = field->palette().color(QPalette::Active, QPalette::Highlight).rgb();
    int highlighted = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // The comparison adds 1 for a pixel of exactly the highlight colour and 0 for another.
            highlighted += image.pixel(x, y) == highlight;
        }
    }
    // Fewer than ten matching pixels do not count as a drawn selection.
    return highlighted >= 10;
}

} // namespace

// The fixture is inherited privately, so its window, recorded boxes and helpers are used here by
// their plain names. QTest finds the tests through the private slots: a function declared outside
// that section is not run.
class CalculatorDlgTest : public QObject, private CalculatorWindowFixture {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void stateRightAfterStart();
    void listsHoldTheCataloguesInOrder();
    void tabOrder_data();
    void tabOrder();
    void tabNeverLandsOnARadioButton();
    void enablingRules_data();
    void enablingRules();
    void standardSwitchKeepsFrameRatePosition_data();
    void standardSwitchKeepsFrameRatePosition();
    void typedText_data();
    void typedText();
    void customRateBoxLeavesTheDisplay();
    void camerasAndStorageSetHeldValues();
    void unreadableFields_data();
    void unreadableFields();
    void unreadableFieldThatGetsDisabledIsRestored();
    void okLeavesTheWindowOpen();
    void closing_data();
    void closing();
    void estimateFromTheKeyboard_data();
    void estimateFromTheKeyboard();
    void warningIsCaptionedWithTheApplicationName();
    void modeShortcutsSwitchAsAClickDoes();
    void userGuide_data();
    void userGuide();
    void userGuideSearchOrder();
    void windowMenuEntries();
};

// If the window does not open, the failed QVERIFY marks the row as failed and QTest skips its test
// body, so the tests can use m_dlg without checking it.
void CalculatorDlgTest::init() {
    QVERIFY(openWindow());
}

// QTest calls this after a failed row too. A failed check only returns from the test function, so
// closing the window here does not depend on how the test ended.
void CalculatorDlgTest::cleanup() {
    closeWindow();
}

// Pins the start state that other tests build on: the 500GB entry they step from, the held zeros
// that bad input falls back to, and the focus on IDCANCEL from which Tab presses are counted.
void CalculatorDlgTest::stateRightAfterStart() {
    QCOMPARE(find<QComboBox>("IDC_RESOLUTION")->currentText(), QStringLiteral("4CIF"));
    QCOMPARE(find<QComboBox>("IDC_STANDARD")->currentText(), QStringLiteral("PAL"));
    QCOMPARE(find<QComboBox>("IDC_FRAME_RATE")->currentText(), QStringLiteral("25 FPS"));
    QCOMPARE(find<QComboBox>("IDC_CAMERAS")->currentText(), QStringLiteral("16"));
    QCOMPARE(find<QComboBox>("IDC_STORAGE")->currentText(), QStringLiteral("500GB"));
    QVERIFY(find<QRadioButton>("IDC_RECORDING_TIME")->isChecked());
    QVERIFY(!find<QRadioButton>("IDC_STORAGE_OPTION")->isChecked());
    QVERIFY(!find<QCheckBox>("IDC_CUSTOM_RATE")->isChecked());
    QVERIFY(!find<QWidget>("IDC_CUSTOM_KBPS")->isEnabled());
    QVERIFY(!find<QWidget>("IDC_STORAGE")->isEnabled());
    QVERIFY(!find<QWidget>("IDC_DRIVES")->isEnabled());
    QCOMPARE(find<QLabel>("IDC_BIT_RATE")->text(), QStringLiteral("2 Mb/s"));
    QCOMPARE(find<QLineEdit>("IDC_DAYS")->text(), QStringLiteral("0"));
    QCOMPARE(find<QLineEdit>("IDC_HOURS")->text(), QStringLiteral("0"));
    QCOMPARE(find<QLineEdit>("IDC_CUSTOM_KBPS")->text(), QStringLiteral("2048"));
    QCOMPARE(find<QLineEdit>("IDC_DRIVES")->text(), QStringLiteral("0"));
    // The controls were checked one by one above; this checks that the held values behind them
    // equal a default-constructed FormValues, so screen and data start out in agreement.
    QCOMPARE(m_dlg->values(), FormValues{});
    QCOMPARE(focusName(), QStringLiteral("IDCANCEL"));
    QCOMPARE(m_dlg->windowTitle(), QStringLiteral("Ombrix Record Calculator"));
    QVERIFY(m_boxes->boxes().empty());
    // No list has made its popup yet: each makes it when first dropped down.
    for (const QComboBox* list : m_dlg->findChildren<QComboBox*>()) {
        QVERIFY2(list->findChildren<QAbstractItemView*>().isEmpty(),
                 qPrintable(list->objectName()));
    }

    // A dialog frame of fixed size with a title bar and its close box, and no other buttons.
    QCOMPARE(m_dlg->windowType(), Qt::Dialog);
    const Qt::WindowFlags flags = m_dlg->windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowTitleHint));
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    // Equal minimum and maximum sizes are what makes the window impossible to resize.
    QCOMPARE(m_dlg->minimumSize(), m_dlg->maximumSize());
    QCOMPARE(m_dlg->size(), m_dlg->minimumSize());

    // Run as the application runs it, the window shows itself as the application's modal window.
    m_dlg->hide();
    // The window is already shown, and Qt applies a change of modality only when a window is shown
    // again, hence the hide() before exec(). The two results are captured in variables because
    // after exec() returns the window is hidden and no longer the active modal widget.
    QWidget* modal = nullptr;
    bool shown = false;
    // exec() blocks in its own event loop, so the checks are queued first and run from inside that
    // loop. The reject() at the end of the lambda is what ends exec(); without it the test would
    // hang.
    QTimer::singleShot(0, m_dlg.get(), [&] {
        modal = QApplication::activeModalWidget();
        shown = m_dlg->isVisible();
        m_dlg->reject();
    });
    QCOMPARE(m_dlg->exec(), int(QDialog::Rejected));
    QCOMPARE(modal, m_dlg.get());
    QVERIFY(shown);
}

void CalculatorDlgTest::listsHoldTheCataloguesInOrder() {
    QCOMPARE(entries(find<QComboBox>("IDC_RESOLUTION")),
             QStringList({"4CIF", "DCIF", "2CIF", "CIF", "QCIF"}));
    QCOMPARE(entries(find<QComboBox>("IDC_STANDARD")), QStringList({"PAL", "NTSC"}));
    QStringList pal;
    for (auto label : FrameRateListPal) {
        // The length is passed along with the pointer, so the conversion does not rely on a
        // terminating zero after the label.
        pal << QString::fromLatin1(label.data(), static_cast<qsizetype>(label.size()));
    }
    QCOMPARE(entries(find<QComboBox>("IDC_FRAME_RATE")), pal);

    const QStringList cameras = entries(find<QComboBox>("IDC_CAMERAS"));
    QCOMPARE(cameras.size(), 128);
    for (int i = 0; i < cameras.size(); ++i) {
        // Position and camera count differ by one: position 0 shows "1" and position 127 shows
        // "128".
        QCOMPARE(cameras[i], QString::number(i + 1));
    }

    auto* storage = find<QComboBox>("IDC_STORAGE");
    QCOMPARE(entries(storage),
             QStringList({"80GB", "160GB", "250GB", "320GB", "400GB", "500GB", "600GB", "640GB",
                          "750GB", "1TB", "1.2TB", "1.5TB", "2TB"}));
    // The storage list has 13 entries, positions 0 to 12. Position 9 is "1TB" and yields 1000,
    // position 12 is "2TB" and yields 2000. Position 13 is just past the end and -1 is before the
    // start; both yield -1, as does an entry of the cameras list, so a caller has to treat -1 as
    // "no data".
    QCOMPARE(m_dlg->itemData(FormList::Storage, 9), 1000);
    QCOMPARE(m_dlg->itemData(FormList::Storage, 12), 2000);
    QCOMPARE(m_dlg->itemData(FormList::Storage, 13), -1);
    QCOMPARE(m_dlg->itemData(FormList::Storage, -1), -1);
    QCOMPARE(m_dlg->itemData(FormList::Cameras, 0), -1);
}

// Each row clicks the controls in "setup", puts the focus on "from" and then presses Tab once for
// each name in "visits". Tab passes over disabled controls, so the setup clicks change the route
// by changing what is enabled.
void CalculatorDlgTest::tabOrder_data() {
    QTest::addColumn<QStringList>("setup");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QStringList>("visits");

    QTest::newRow("user guide wraps to exit")
        << QStringList() << "IDC_USER_GUIDE" << QStringList({"IDCANCEL", "IDC_RESOLUTION"});
    QTest::newRow("hours, then ok, then days")
        << QStringList() << "IDC_HOURS" << QStringList({"IDOK", "IDC_DAYS", "IDC_CUSTOM_RATE"});
    QTest::newRow("unchecked box skips the rate field")
        << QStringList() << "IDC_CUSTOM_RATE" << QStringList({"IDC_CAMERAS"});
    QTest::newRow("recording time skips storage and drives")
        << QStringList() << "IDC_CAMERAS" << QStringList({"IDC_STANDARD", "IDC_USER_GUIDE"});
    QTest::newRow("checked box stops at the rate field")
        << QStringList({"IDC_CUSTOM_RATE"}) << "IDC_CUSTOM_RATE"
        << QStringList({"IDC_CUSTOM_KBPS", "IDC_CAMERAS"});
    // The checked box disables resolution and frame rate, which otherwise follow IDCANCEL, so a
    // single Tab goes from there to the hours field.
    QTest::newRow("checked box skips resolution and frame rate")
        << QStringList({"IDC_CUSTOM_RATE"}) << "IDCANCEL" << QStringList({"IDC_HOURS"});
    QTest::newRow("storage option skips hours and days")
        << QStringList({"IDC_STORAGE_OPTION"}) << "IDC_FRAME_RATE"
        << QStringList({"IDOK", "IDC_CUSTOM_RATE"});
    QTest::newRow("storage option stops at storage and drives")
        << QStringList({"IDC_STORAGE_OPTION"}) << "IDC_CAMERAS"
        << QStringList({"IDC_STORAGE", "IDC_DRIVES", "IDC_STANDARD"});
    // A radio button can hold the focus although Tab does not stop on one. This row and the next
    // check that Tab then goes on from the button's own place in the order instead of starting
    // over.
    QTest::newRow("clicked storage option goes on to the storage list")
        << QStringList({"IDC_STORAGE_OPTION"}) << "IDC_STORAGE_OPTION"
        << QStringList({"IDC_STORAGE", "IDC_DRIVES"});
    QTest::newRow("clicked recording time goes on past the disabled storage controls")
        << QStringList({"IDC_RECORDING_TIME"}) << "IDC_RECORDING_TIME"
        << QStringList({"IDC_STANDARD"});
}

void CalculatorDlgTest::tabOrder() {
    QFETCH(QStringList, setup);
    QFETCH(QString, from);
    QFETCH(QStringList, visits);
    for (const QString& name : setup) {
        press(name.toLatin1().constData());
    }
    // The focus is set after the setup clicks, so the starting point does not depend on where
    // those clicks left it.
    find<QWidget>(from.toLatin1().constData())->setFocus();
    QCOMPARE(focusName(), from);
    for (const QString& expected : visits) {
        // The focus widget is looked up again for each key, because the previous Tab has moved the
        // focus and the next key has to go to the control that holds it now.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(focusName(), expected);
    }
}

// Both modes are walked, because each enables a different set of fields and so gives a different
// round.
void CalculatorDlgTest::tabNeverLandsOnARadioButton() {
    for (const char* mode : {"IDC_RECORDING_TIME", "IDC_STORAGE_OPTION"}) {
        press(mode);
        find<QWidget>("IDCANCEL")->setFocus();
        QStringList round;
        // With the custom rate box unchecked, either mode has ten Tab stops. In recording time
        // they are exit, resolution, frame rate, hours, OK, days, the box, cameras, standard and
        // user guide; in storage mode storage and drives take the place of hours and days.
        // Fourteen presses therefore cover a full round, which the check for IDCANCEL below
        // confirms. A new Tab stop uses up some of that margin.
        for (int i = 0; i < 14; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            round << focusName();
        }
        QVERIFY2(!round.contains("IDC_RECORDING_TIME"), qPrintable(round.join(' ')));
        QVERIFY2(!round.contains("IDC_STORAGE_OPTION"), qPrintable(round.join(' ')));
        QVERIFY(round.contains("IDCANCEL"));
    }
    // Backwards too.
    find<QWidget>("IDCANCEL")->setFocus();
    // Going back from IDCANCEL wraps to the user guide button, the reverse of the first row in
    // tabOrder_data.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(focusName(), QStringLiteral("IDC_USER_GUIDE"));
}

void CalculatorDlgTest::enablingRules_data() {
    QTest::addColumn<QStringList>("clicks");
    // IDC_CUSTOM_KBPS, IDC_RESOLUTION, IDC_FRAME_RATE, IDC_DAYS, IDC_HOURS, IDC_STORAGE, IDC_DRIVES
    QTest::addColumn<QString>("enabled");

    // One digit for each control in the order above, 1 for enabled. "0111100" reads: rate field
    // off, resolution and frame rate on, days and hours on, storage and drives off.
    QTest::newRow("at start") << QStringList() << "0111100";
    QTest::newRow("box checked") << QStringList({"IDC_CUSTOM_RATE"}) << "1001100";
    QTest::newRow("box unchecked again")
        << QStringList({"IDC_CUSTOM_RATE", "IDC_CUSTOM_RATE"}) << "0111100";
    QTest::newRow("storage option") << QStringList({"IDC_STORAGE_OPTION"}) << "0110011";
    QTest::newRow("recording time again")
        << QStringList({"IDC_STORAGE_OPTION", "IDC_RECORDING_TIME"}) << "0111100";
    // The box governs the first three digits and the mode the last four, so "1000011" is the start
    // of the "box checked" row joined to the end of the "storage option" row.
    QTest::newRow("box and storage option are independent")
        << QStringList({"IDC_CUSTOM_RATE", "IDC_STORAGE_OPTION"}) << "1000011";
    // Clicking a radio button that is already checked has to leave everything as it was, including
    // the state the box has set.
    QTest::newRow("recording time clicked while checked")
        << QStringList({"IDC_CUSTOM_RATE", "IDC_RECORDING_TIME"}) << "1001100";
}

void CalculatorDlgTest::enablingRules() {
    QFETCH(QStringList, clicks);
    QFETCH(QString, enabled);
    for (const QString& name : clicks) {
        press(name.toLatin1().constData());
    }
    const char* controls[] = {"IDC_CUSTOM_KBPS", "IDC_RESOLUTION", "IDC_FRAME_RATE", "IDC_DAYS",
                              "IDC_HOURS",       "IDC_STORAGE",    "IDC_DRIVES"};
    // All seven states go into one string, so a failed comparison shows the whole pattern at once
    // and not just the first control that differs. The order has to match the column comment in
    // the data function.
    QString actual;
    for (const char* name : controls) {
        actual += find<QWidget>(name)->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
    }
    QCOMPARE(actual, enabled);
    // These controls stay enabled in each of the rows, whichever box or mode was clicked.
    for (const char* name : {"IDC_STANDARD", "IDC_CAMERAS", "IDC_CUSTOM_RATE", "IDC_RECORDING_TIME",
                             "IDC_STORAGE_OPTION", "IDOK", "IDCANCEL", "IDC_USER_GUIDE"}) {
        QVERIFY2(find<QWidget>(name)->isEnabled(), name);
    }
    QVERIFY(m_boxes->boxes().empty());
}

// The rows show that the bit rate follows the standard as well as the label: at position 1 the
// label is "22 FPS" under both standards, yet the rate goes from 1.75 to 1.5 Mb/s. At position 0
// it is the other way round, with a new label and an unchanged rate.
void CalculatorDlgTest::standardSwitchKeepsFrameRatePosition_data() {
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("palLabel");
    QTest::addColumn<QString>("ntscLabel");
    QTest::addColumn<QString>("palRate");
    QTest::addColumn<QString>("ntscRate");
    QTest::newRow("position 0 changes its label") << 0 << "25 FPS"
                                                  << "30 FPS"
                                                  << "2 Mb/s"
                                                  << "2 Mb/s";
    QTest::newRow("22 FPS changes its rate") << 1 << "22 FPS"
                                             << "22 FPS"
                                             << "1.75 Mb/s"
                                             << "1.5 Mb/s";
    QTest::newRow("10 FPS keeps its label") << 7 << "10 FPS"
                                            << "10 FPS"
                                            << "896 kb/s"
                                            << "768 kb/s";
}

void CalculatorDlgTest::standardSwitchKeepsFrameRatePosition() {
    QFETCH(int, position);
    QFETCH(QString, palLabel);
    QFETCH(QString, ntscLabel);
    QFETCH(QString, palRate);
    QFETCH(QString, ntscRate);
    auto* frameRate = find<QComboBox>("IDC_FRAME_RATE");
    auto* standard = find<QComboBox>("IDC_STANDARD");
    auto* display = find<QLabel>("IDC_BIT_RATE");
    // On a closed list each Down key selects the next entry, so the selection changes as it does
    // for a user and the display is updated on the way. For position 0 the loop does not run and
    // the start state is checked.
    for (int i = 0; i < position; ++i) {
        QTest::keyClick(frameRate, Qt::Key_Down);
    }
    QCOMPARE(frameRate->currentText(), palLabel);
    QCOMPARE(display->text(), palRate);

    QTest::keyClick(standard, Qt::Key_Down);
    QCOMPARE(standard->currentText(), QStringLiteral("NTSC"));
    // The position is what survives the switch, not the label: the frame rate list now holds the
    // NTSC labels, and the same index is selected in it.
    QCOMPARE(frameRate->currentIndex(), position);
    QCOMPARE(frameRate->currentText(), ntscLabel);
    QCOMPARE(frameRate->itemText(0), QStringLiteral("30 FPS"));
    QCOMPARE(frameRate->count(), 17);
    QCOMPARE(display->text(), ntscRate);

    // Switching back has to restore the first label and rate exactly, so a round trip loses
    // nothing.
    QTest::keyClick(standard, Qt::Key_Up);
    QCOMPARE(frameRate->currentIndex(), position);
    QCOMPARE(frameRate->currentText(), palLabel);
    QCOMPARE(display->text(), palRate);
}

// "kept" tells whether text typed but not yet read survives the action. The first three actions
// write the held values back to the fields, which discards the typed text; the others leave it in
// place.
void CalculatorDlgTest::typedText_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("kept");
    QTest::newRow("resolution change replaces") << "IDC_RESOLUTION" << false;
    QTest::newRow("frame-rate change replaces") << "IDC_FRAME_RATE" << false;
    QTest::newRow("standard change replaces") << "IDC_STANDARD" << false;
    QTest::newRow("storage option click keeps") << "IDC_STORAGE_OPTION" << true;
    QTest::newRow("recording time click keeps") << "IDC_RECORDING_TIME" << true;
    QTest::newRow("check box click keeps") << "IDC_CUSTOM_RATE" << true;
    QTest::newRow("cameras change keeps") << "IDC_CAMERAS" << true;
}

void CalculatorDlgTest::typedText() {
    QFETCH(QString, action);
    QFETCH(bool, kept);
    // The held value is still 0 after this, so a field that shows "0" later was rewritten from the
    // held values, while "5" means that it was left alone.
    typeInto("IDC_DAYS", QStringLiteral("5"));
    QWidget* target = find<QWidget>(action.toLatin1().constData());
    if (auto* list = qobject_cast<QComboBox*>(target)) {
        QTest::keyClick(list, Qt::Key_Down);
    } else {
        QTest::mouseClick(target, Qt::LeftButton);
    }
    // Text and held value are checked separately because they can differ. Clicking the storage
    // option gives text "5" and value 5, changing the cameras gives text "5" and value 0, and
    // changing the resolution gives "0" and 0.
    const bool listAction = qobject_cast<QComboBox*>(target) != nullptr;
    QCOMPARE(find<QLineEdit>("IDC_DAYS")->text(), kept ? QStringLiteral("5") : QStringLiteral("0"));
    // A click reads the fields back; a list change reads nothing.
    QCOMPARE(m_dlg->values().m_nDays, kept && !listAction ? 5 : 0);
}

void CalculatorDlgTest::customRateBoxLeavesTheDisplay() {
    auto* display = find<QLabel>("IDC_BIT_RATE");
    // One step down from 4CIF selects DCIF, which moves the display away from its start text, so a
    // reset to "2 Mb/s" would be noticed.
    QTest::keyClick(find<QComboBox>("IDC_RESOLUTION"), Qt::Key_Down);
    QCOMPARE(display->text(), QStringLiteral("1.5 Mb/s"));
    const double rate = m_dlg->values().m_dRate;
    press("IDC_CUSTOM_RATE");
    QCOMPARE(display->text(), QStringLiteral("1.5 Mb/s"));
    QCOMPARE(m_dlg->values().m_dRate, rate);
    // While checked, a change of standard still updates the display from the disabled lists.
    QTest::keyClick(find<QComboBox>("IDC_STANDARD"), Qt::Key_Down);
    QCOMPARE(display->text(), QStringLiteral("1.5 Mb/s"));
    // The rate is typed after the change of standard, not before it, because that change writes
    // the held values over text that has not been read yet, as typedText shows for the days field.
    typeInto("IDC_CUSTOM_KBPS", QStringLiteral("512"));
    // This second click unchecks the box and disables the rate field, but it reads the fields as
    // well, so the 512 is held and stays on display.
    press("IDC_CUSTOM_RATE");
    QCOMPARE(display->text(), QStringLiteral("1.5 Mb/s"));
    QCOMPARE(m_dlg->values().m_dCustomKbps, 512.0);
    QCOMPARE(find<QLineEdit>("IDC_CUSTOM_KBPS")->text(), QStringLiteral("512"));
}

void CalculatorDlgTest::camerasAndStorageSetHeldValues() {
    typeInto("IDC_DAYS", QStringLiteral("5"));
    // End selects the last entry, position 127, and the held camera count follows at once, without
    // OK being pressed. The unread days text is left alone.
    QTest::keyClick(find<QComboBox>("IDC_CAMERAS"), Qt::Key_End);
    QCOMPARE(find<QComboBox>("IDC_CAMERAS")->currentText(), QStringLiteral("128"));
    QCOMPARE(m_dlg->values().m_nCameras, 128);
    QCOMPARE(find<QLineEdit>("IDC_DAYS")->text(), QStringLiteral("5"));

    // The storage list is disabled in recording time mode, so the mode has to be switched before
    // keys can reach the list.
    press("IDC_STORAGE_OPTION");
    auto* storage = find<QComboBox>("IDC_STORAGE");
    // From "500GB" at position 5, four steps pass 600GB, 640GB and 750GB and end on "1TB" at
    // position 9, whose held value is 1000.
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(storage, Qt::Key_Down);
    }
    QCOMPARE(storage->currentText(), QStringLiteral("1TB"));
    QCOMPARE(m_dlg->values().m_nStorageGb, 1000);
}

// A field that cannot be read falls back to its held value, which is 0 for both fields here. So
// "30" with "1,5" is estimated as 30 days and 0 hours and gives 24 drives, the same as the
// thirty-day row of estimateFromTheKeyboard, and two bad fields give 0 drives.
void CalculatorDlgTest::unreadableFields_data() {
    QTest::addColumn<QString>("days");
    QTest::addColumn<QString>("hours");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("result");

    QTest::newRow("letters in days, hours still read")
        << "abc"
        << "12" << QStringList({"Day(s): \"abc\" is not a whole number."}) << "IDC_DAYS"
        << "Storage Option: 500G Number of Hard Drives: 1";
    QTest::newRow("comma in hours, days still read")
        << "30"
        << "1,5"
        << QStringList(
               {"Hour(s): \"1,5\" is not a number; write decimals with a point, as in 1.5."})
        << "IDC_HOURS"
        << "Storage Option: 500G Number of Hard Drives: 24";
    QTest::newRow("both bad, one box in screen order, focus on the first")
        << "2.5"
        << ""
        << QStringList({"Day(s): \"2.5\" is not a whole number.",
                        "Hour(s): the field is empty; it needs a number."})
        << "IDC_DAYS"
        << "Storage Option: 500G Number of Hard Drives: 0";
    // The text consists of digits only but lies above 2147483647, so it gets the message about the
    // range and not the one about not being a whole number.
    QTest::newRow("too large a whole number")
        << "99999999999"
        << "0"
        << QStringList({"Day(s): \"99999999999\" is outside the whole numbers from -2147483648 to "
                        "2147483647."})
        << "IDC_DAYS"
        << "Storage Option: 500G Number of Hard Drives: 0";
}

void CalculatorDlgTest::unreadableFields() {
    QFETCH(QString, days);
    QFETCH(QString, hours);
    QFETCH(QStringList, lines);
    QFETCH(QString, focus);
    QFETCH(QString, result);

    typeInto("IDC_DAYS", days);
    typeInto("IDC_HOURS", hours);
    // Return in an edit field triggers the dialog's default button, so this runs the same estimate
    // as a click on OK.
    QTest::keyClick(find<QLineEdit>("IDC_HOURS"), Qt::Key_Return);

    const auto& boxes = m_boxes->boxes();
    // One warning covers all the bad fields, and the result box follows it. Two boxes are
    // therefore expected even in the row with two bad fields.
    QCOMPARE(boxes.size(), std::size_t{2});
    QCOMPARE(boxes[0].icon, MessageIcon::Warning);
    QCOMPARE(boxes[0].caption, QStringLiteral("Ombrix Record Calculator"));
    QCOMPARE(boxes[0].owner, m_dlg.get());
    QStringList reported = boxes[0].text.split('\n');
    // The heading is singular for one field and plural for several. It is removed next, together
    // with the blank lines, so that only the lines for the fields remain to be compared in order.
    QVERIFY(reported.first().contains(lines.size() == 1 ? "keeps its previous value"
                                                        : "keep their previous values"));
    reported.removeFirst();
    reported.removeAll(QString());
    QCOMPARE(reported, lines);
    // The estimate goes on with the held values.
    QCOMPARE(boxes[1].text, result);
    QCOMPARE(boxes[1].icon, MessageIcon::None);
    // Both boxes were real and have closed; the bad field has the focus, its whole text selected
    // and drawn so, and the next key replaces it.
    QCoreApplication::processEvents();
    QVERIFY(QTest::qWaitForWindowActive(m_dlg.get()));
    QCOMPARE(focusName(), focus);
    auto* field = find<QLineEdit>(focus.toLatin1().constData());
    // Without this check an empty field would pass the next comparison, since its selected text
    // and its text are both empty.
    QVERIFY(!field->text().isEmpty());
    QCOMPARE(field->selectedText(), field->text());
    QVERIFY(drawsSelection(field));
    // Only one key is sent. The field ends up as just "9" because the whole old text was selected.
    QTest::keyClick(field, Qt::Key_9);
    QCOMPARE(field->text(), QStringLiteral("9"));
    QVERIFY(m_dlg->isVisible());
}

// The click reads the fields before it switches the mode. "abc" is reported and days keeps 0,
// hours is read as 7, and the mode changes to 1 in spite of the bad field.
void CalculatorDlgTest::unreadableFieldThatGetsDisabledIsRestored() {
    typeInto("IDC_DAYS", QStringLiteral("abc"));
    typeInto("IDC_HOURS", QStringLiteral("7"));
    press("IDC_STORAGE_OPTION");
    QCOMPARE(m_boxes->boxes().size(), std::size_t{1});
    QCOMPARE(m_dlg->values().m_nDays, 0);
    QCOMPARE(m_dlg->values().m_dHours, 7.0);
    QCOMPARE(m_dlg->values().m_nMode, 1);
    // The greyed field cannot be corrected, so it shows its held value and is not reported again.
    QCOMPARE(find<QLineEdit>("IDC_DAYS")->text(), QStringLiteral("0"));
    QCOMPARE(find<QLineEdit>("IDC_HOURS")->text(), QStringLiteral("7"));
    // The recorded boxes are cleared so that the last check sees only what the second click
    // produces. That click reads the days field again and now finds the restored "0".
    m_boxes->clear();
    press("IDC_RECORDING_TIME");
    QVERIFY(m_boxes->boxes().empty());
}

// Zero days and zero hours need 0 drives, which is reported as an ordinary result. Each OK adds
// exactly one box, and the second press shows that the window still works after the first.
void CalculatorDlgTest::okLeavesTheWindowOpen() {
    press("IDOK");
    QCOMPARE(m_boxes->boxes().size(), std::size_t{1});
    QCOMPARE(m_boxes->boxes()[0].text,
             QStringLiteral("Storage Option: 500G Number of Hard Drives: 0"));
    QVERIFY(m_dlg->isVisible());
    press("IDOK");
    QCOMPARE(m_boxes->boxes().size(), std::size_t{2});
    QVERIFY(m_dlg->isVisible());
}

void CalculatorDlgTest::closing_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("exit button") << "exit";
    QTest::newRow("escape") << "escape";
    QTest::newRow("close box") << "close";
    QTest::newRow("enter on exit") << "enter";
}

void CalculatorDlgTest::closing() {
    QFETCH(QString, how);
    // The unread 7 marks whether leaving the window reads the fields: the held days have to be 0
    // still at the end of each row.
    typeInto("IDC_DAYS", QStringLiteral("7"));
    if (how == "exit") {
        press("IDCANCEL");
    } else if (how == "escape") {
        QTest::keyClick(find<QLineEdit>("IDC_DAYS"), Qt::Key_Escape);
    } else if (how == "close") {
        QVERIFY(m_dlg->close());
    } else {
        // The focus has to be on the exit button for this row, because Return in an edit field
        // would run the estimate instead of closing the window.
        find<QWidget>("IDCANCEL")->setFocus();
        QTest::keyClick(find<QWidget>("IDCANCEL"), Qt::Key_Return);
    }
    QVERIFY(!m_dlg->isVisible());
    QCOMPARE(m_dlg->result(), int(QDialog::Rejected));
    QVERIFY(m_boxes->boxes().empty());
    // No data exchange on the way out.
    QCOMPARE(m_dlg->values().m_nDays, 0);
}

void CalculatorDlgTest::estimateFromTheKeyboard_data() {
    QTest::addColumn<bool>("storageOption");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("days");
    QTest::addColumn<QString>("hours");
    // In storage mode the result is also written back to the form: days and hours, which the user
    // cannot edit in that mode, change from 0 to 5 and 3. In the other row they keep what was
    // entered.
    QTest::newRow("four drives hold five days three hours") << true << "4"
                                                            << "RecordTime: 5 Day(s) 3 Hour(s)"
                                                            << "5"
                                                            << "3";
    QTest::newRow("thirty days need 24 drives") << false << "30"
                                                << "Storage Option: 500G Number of Hard Drives: 24"
                                                << "30"
                                                << "0";
}

void CalculatorDlgTest::estimateFromTheKeyboard() {
    QFETCH(bool, storageOption);
    QFETCH(QString, typed);
    QFETCH(QString, result);
    QFETCH(QString, days);
    QFETCH(QString, hours);

    if (storageOption) {
        QTest::mouseClick(find<QRadioButton>("IDC_STORAGE_OPTION"), Qt::LeftButton);
        // The mode click has enabled the drives field; this click gives it the focus. A click only
        // places the cursor, so Ctrl+A is needed for the typed text to replace the "0" instead of
        // being added to it.
        QTest::mouseClick(find<QLineEdit>("IDC_DRIVES"), Qt::LeftButton);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), typed);
    } else {
        // From "Exit": resolution, frame rate, hours, OK, days; a field reached by Tab has its
        // text selected, so typing replaces it.
        for (int i = 0; i < 5; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QCOMPARE(focusName(), QStringLiteral("IDC_DAYS"));
        QTest::keyClicks(QApplication::focusWidget(), typed);
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);

    QCOMPARE(m_boxes->boxes().size(), std::size_t{1});
    const MessageBoxRequest& box = m_boxes->boxes()[0];
    QCOMPARE(box.text, result);
    QCOMPARE(box.caption, QStringLiteral("Ombrix Record Calculator"));
    QCOMPARE(box.icon, MessageIcon::None);
    QCOMPARE(find<QLineEdit>("IDC_DAYS")->text(), days);
    QCOMPARE(find<QLineEdit>("IDC_HOURS")->text(), hours);
    // No list was touched, so the held rate is still the one for the start selection of 4CIF, PAL
    // and 25 FPS.
    QCOMPARE(m_dlg->values().m_dRate, 900.0);
    QVERIFY(m_dlg->isVisible());
}

void CalculatorDlgTest::warningIsCaptionedWithTheApplicationName() {
    // Unless it is set, Qt takes the application name from the executable, here the test program,
    // and the caption comparison below would not match.
    QCoreApplication::setApplicationName(QStringLiteral("Ombrix Record Calculator"));
    press("IDC_CUSTOM_RATE");
    // "-1" reads as a number, so the field itself is not reported. The value is refused for its
    // range when the estimate runs, which gives a warning first and the result second.
    typeInto("IDC_CUSTOM_KBPS", QStringLiteral("-1"));
    press("IDOK");
    QCOMPARE(m_boxes->boxes().size(), std::size_t{2});
    const MessageBoxRequest& warning = m_boxes->boxes()[0];
    QCOMPARE(warning.icon, MessageIcon::Warning);
    QCOMPARE(warning.caption, QCoreApplication::applicationName());
    QCOMPARE(warning.text, QString::fromLatin1(kCustomRateOutOfRange.data()));
    // The refused -1 does not stay on screen: the field is back to the value it had at the start.
    QCOMPARE(find<QLineEdit>("IDC_CUSTOM_KBPS")->text(), QStringLiteral("2048"));
}

void CalculatorDlgTest::modeShortcutsSwitchAsAClickDoes() {
    typeInto("IDC_DAYS", QStringLiteral("5"));
    // The key goes to the dialog and not to the radio button, so the shortcut has to work without
    // the button having the focus.
    QTest::keyClick(m_dlg.get(), Qt::Key_S, Qt::AltModifier);
    QVERIFY(find<QRadioButton>("IDC_STORAGE_OPTION")->isChecked());
    QVERIFY(find<QWidget>("IDC_DRIVES")->isEnabled());
    QVERIFY(!find<QWidget>("IDC_DAYS")->isEnabled());
    QCOMPARE(m_dlg->values().m_nMode, 1);
    // The typed 5 is now held, which shows that the shortcut reads the fields back just as a click
    // on the button does.
    QCOMPARE(m_dlg->values().m_nDays, 5);
    QTest::keyClick(m_dlg.get(), Qt::Key_R, Qt::AltModifier);
    QVERIFY(find<QRadioButton>("IDC_RECORDING_TIME")->isChecked());
    QVERIFY(find<QWidget>("IDC_DAYS")->isEnabled());
    QCOMPARE(m_dlg->values().m_nMode, 0);
    // text() would include the "&" of a Qt mnemonic, so this also shows that the label carries
    // none and that Alt+R does not come from it.
    QCOMPARE(find<QRadioButton>("IDC_RECORDING_TIME")->text(), QStringLiteral("Recording Time:"));
}

void CalculatorDlgTest::userGuide_data() {
    QTest::addColumn<bool>("present");
    QTest::addColumn<bool>("opens");
    // {current}: the current folder, {program}: the program's, {doc}: the documentation folder
    // beside it, {guide}: the guide's path.
    QTest::addColumn<QString>("warning");
    // An empty warning means that no box is expected. The other texts contain placeholders because
    // the folders are known only at run time; the test fills them in before it compares.
    QTest::newRow("opens: nothing to say") << true << true << QString();
    QTest::newRow("found nowhere: the folders searched")
        << false << true
        << "The user guide \"Ombrix Record Calculator User Guide.pdf\" was not found. These "
           "folders were searched:\n\n{current}\n{program}\n{doc}";
    QTest::newRow("no application for PDF files")
        << true << false
        << "The user guide \"Ombrix Record Calculator User Guide.pdf\" could not be opened: there "
           "is no application to open PDF files on this desktop.\n\nThe file is {guide}";
}

void CalculatorDlgTest::userGuide() {
    QFETCH(bool, present);
    QFETCH(bool, opens);
    QFETCH(QString, warning);
    const QString name = QStringLiteral("Ombrix Record Calculator User Guide.pdf");
    // The test program's own folder holds no guide, so only the current folder can.
    QVERIFY(!QFile::exists(QCoreApplication::applicationDirPath() + "/" + name));
    // The recording opener stands in for the desktop, so no viewer is started. It notes the paths
    // it is given, and its "opens" flag decides whether opening succeeds.
    RecordingOpener opener;
    opener.opens = opens;
    m_dlg->setDocumentOpener(&opener);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString guide = QFileInfo(dir.filePath(name)).absoluteFilePath();
    if (present) {
        QFile file(guide);
        // Opening for writing creates an empty file, which is enough: the guide only has to exist
        // to be found, and nothing reads it.
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));
    // The path is read back from QDir because it may be spelled differently from dir.path(), for
    // instance when the temporary folder is reached through a symbolic link.
    const QString current = QDir::currentPath();
    QCoreApplication::setApplicationName(QStringLiteral("Ombrix Record Calculator"));

    press("IDC_USER_GUIDE");
    // The folder and the opener are put back before the comparisons, since a failed comparison
    // returns at once. The opener is a local variable while the dialog lives on until cleanup, so
    // the dialog must not keep the pointer.
    QDir::setCurrent(previous);
    m_dlg->setDocumentOpener(nullptr);

    // In the row without a guide the opener must not be called at all; a search that finds nothing
    // ends in the warning.
    QCOMPARE(opener.opened, present ? QStringList({guide}) : QStringList());
    if (warning.isEmpty()) {
        QVERIFY(m_boxes->boxes().empty());
        return;
    }
    QCOMPARE(m_boxes->boxes().size(), std::size_t{1});
    const MessageBoxRequest& box = m_boxes->boxes()[0];
    const QString programDir = QCoreApplication::applicationDirPath();
    warning.replace("{current}", current)
        .replace("{program}", programDir)
        .replace(
            "{doc}",
            QFileInfo(programDir + "/../share/doc/ombrix-record-calculator").absoluteFilePath())
        .replace("{guide}", guide);
    QCOMPARE(box.text, warning);
    QCOMPARE(box.icon, MessageIcon::Warning);
    QCOMPARE(box.caption, QStringLiteral("Ombrix Record Calculator"));
    QCOMPARE(box.owner, m_dlg.get());
}

void CalculatorDlgTest::userGuideSearchOrder() {
    QTemporaryDir first;
    QTemporaryDir second;
    const QString name = QString::fromLatin1(kUserGuideFileName.c_str());
    // The temporary QFile creates an empty file and closes it at the end of the statement. At
    // first only the second folder has the guide, so the search has to go past the first.
    QFile(second.filePath(name)).open(QIODevice::WriteOnly);
    QCOMPARE(findDocument(name, {first.path(), second.path()}),
             QFileInfo(second.filePath(name)).absoluteFilePath());
    // Now both folders hold the file, and the earlier one in the list has to win.
    QFile(first.filePath(name)).open(QIODevice::WriteOnly);
    QCOMPARE(findDocument(name, {first.path(), second.path()}),
             QFileInfo(first.filePath(name)).absoluteFilePath());
    // A file that is found nowhere gives an empty string, which is how a caller recognises the
    // failure.
    QVERIFY(findDocument(QStringLiteral("missing.pdf"), {first.path()}).isEmpty());

    const QStringList dirs = userGuideDirectories();
    QCOMPARE(dirs.size(), 3);
    // The order matters because the first match wins: a guide in the current folder takes
    // precedence over one beside the program, and that one over the documentation folder.
    QCOMPARE(dirs[0], QDir::currentPath());
    QCOMPARE(dirs[1], QCoreApplication::applicationDirPath());
    QVERIFY(dirs[2].endsWith("/share/doc/ombrix-record-calculator"));
}

void CalculatorDlgTest::windowMenuEntries() {
    const QList<QAction*>& actions = m_dlg->windowMenuActions();
    QCOMPARE(actions.size(), 3);
    QVERIFY(actions[0]->isSeparator());
    QCOMPARE(actions[1]->text(), QStringLiteral("Site Planner..."));
    // Each entry carries its command number as the action's data, and that number is what the
    // window passes on when the entry is chosen.
    QCOMPARE(actions[1]->data().toUInt(), IDM_SITE_PLANNER);
    QCOMPARE(actions[1]->shortcut(), QKeySequence(Qt::Key_F2));
    QCOMPARE(actions[2]->text(), QStringLiteral("About Ombrix Record Calculator..."));
    QCOMPARE(actions[2]->data().toUInt(), IDM_ABOUTBOX);
    QSignalSpy spy(m_dlg.get(), &CRecordCalculatorDlg::windowMenuCommand);
    // trigger() activates the entry without a menu being open. The spy then holds one emission,
    // whose first argument is the entry's command number.
    actions[2]->trigger();
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy[0][0].toUInt(), IDM_ABOUTBOX);
}

// The macro supplies main() with a QApplication, which widgets need. The .moc file is included
// after it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(CalculatorDlgTest)
#include "calculator_dlg_test.moc"
