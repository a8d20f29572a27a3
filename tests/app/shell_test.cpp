/*
 * Drives the calculator window with the application shell around it: the About box, window
 * commands, the window's own menu, the help key, the icons and the shell's start. Qt Test runs
 * init() before every test function and data row, so each begins with a newly opened window. A
 * modal box holds up the call that opens it, so a test queues its steps on a ModalScript first and
 * then gives the command. What the steps see goes into locals of the test, which are compared once
 * the call has returned, often along with a snapshot of the window taken beforehand.
 */
#include "app/about_dlg.h"
#include "app/record_calculator_app.h"

#include "core/resource_ids.h"
#include "core/version.h"
#include "form/dialog/document_opener.h"
#include "form/dialog/message_box.h"
#include "form/record_calculator_dlg.h"
#include "form/templates.h"
#include "form/user_guide.h"
#include "tests/support/calculator_window_fixture.h"
#include "tests/support/modal_script.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <climits>
#include <memory>

using namespace ombrix;
using namespace ombrix::testing;

namespace {

// Finds the entry by its command data instead of its text, so that the caller can check the text
// on its own. An entry without data reads as 0 and does not match; nullptr means that the menu has
// no About entry.
QAction* aboutEntry(QWidget* menu) {
    for (QAction* action : menu->actions()) {
        if (action->data().toUInt() == IDM_ABOUTBOX) {
            return action;
        }
    }
    return nullptr;
}

} // namespace

// Qt Test pairs a slot with its table by name: systemCommand_data() fills the rows for
// systemCommand(). The two names must change together, or the test runs without its rows.
class ShellTest : public QObject, private CalculatorWindowFixture {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void aboutBoxContents();
    void aboutBoxFocusAndTabStops();
    void aboutBoxCloses_data();
    void aboutBoxCloses();
    void aboutBoxKeepsInputFromTheCalculator();
    void systemCommand_data();
    void systemCommand();
    void minimizeAndRestoreCommands();
    void windowMenu_data();
    void windowMenu();
    void rightClickInAFieldKeepsItsEditingMenu();
    void helpKeyOpensTheGuide();
    void iconOrigin_data();
    void iconOrigin();
    void minimizedPaintCentresTheIcon();
    void windowIconAndDragIcon();
    void startRunsTheWindowOnceAndReturnsFalse();

private:
    // Runs the command and counts the About boxes it opens, closing each one.
    int aboutBoxesOpenedBy(std::uint32_t command);
};

void ShellTest::init() {
    // The window itself just emits aboutBoxRequested; the box comes from the shell. Its answer is
    // therefore attached to the window of each test, or the About command would bring up nothing
    // here.
    QVERIFY(openWindow(
        [](CRecordCalculatorDlg& dlg) { CRecordCalculatorApp::answerAboutCommand(dlg); }));
}

void ShellTest::cleanup() {
    closeWindow();
}

void ShellTest::aboutBoxContents() {
    // Built but not run: the checks need the controls and their geometry, not an event loop.
    CAboutDlg about(m_dlg.get());
    QCOMPARE(about.parentWidget(), m_dlg.get());
    QCOMPARE(about.windowTitle(), QStringLiteral("About Ombrix Record Calculator"));
    // The expected size is in the template's units and is converted with the box's own scale, so
    // the test does not depend on the font in use.
    QCOMPARE(about.size(), about.controls().units().toPixels(QSize(235, 55)));
    QVERIFY(!(about.windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(about.windowFlags() & Qt::WindowMaximizeButtonHint));

    const std::vector<QWidget*>& controls = about.controls().controls();
    // The order is part of the check: 0 is the picture, 1 the version line, 2 the notice and 3 the
    // button. The indices below rest on this count.
    QCOMPARE(controls.size(), std::size_t{4});
    auto* icon = qobject_cast<QLabel*>(controls[0]);
    QVERIFY(icon != nullptr);
    // The picture the template names does not exist, so its place stays empty.
    QVERIFY(icon->pixmap().isNull());
    QVERIFY(icon->text().isEmpty());
    auto* versionLine = qobject_cast<QLabel*>(controls[1]);
    QVERIFY(versionLine != nullptr);
    QCOMPARE(versionLine->text(), QStringLiteral("Ombrix Record Calculator Version 2.00.06"));
    auto* notice = qobject_cast<QLabel*>(controls[2]);
    QVERIFY(notice != nullptr);
    QCOMPARE(notice->text().toStdString(), std::string(version::kMakersNotice));
    // The comparison above would also hold if the constant were empty, so the notice must have
    // text as well.
    QVERIFY(!notice->text().isEmpty());
    auto* ok = qobject_cast<QPushButton*>(controls[3]);
    QVERIFY(ok != nullptr);
    QCOMPARE(ok->text(), QStringLiteral("OK"));
    QVERIFY(ok->isDefault());
    QCOMPARE(ok, about.controls().control(IDOK));
    for (const QWidget* w : controls) {
        // Every control lies inside the box, and no two overlap.
        QVERIFY2(QRect(QPoint(0, 0), about.size()).contains(w->geometry()),
                 qPrintable(w->objectName()));
        for (const QWidget* other : controls) {
            // Each control is skipped against itself. Neighbours that just touch pass, because
            // intersects() needs at least one shared pixel.
            QVERIFY(w == other || !w->geometry().intersects(other->geometry()));
        }
    }
    // Both texts show in full on their one line: the label would wrap a longer one and show only
    // its first line.
    for (QLabel* text : {versionLine, notice}) {
        QVERIFY2(text->heightForWidth(text->width()) <= text->height(), qPrintable(text->text()));
    }
}

void ShellTest::aboutBoxFocusAndTabStops() {
    QStringList focusSeen;
    ModalScript script;
    script.then([&](QWidget* about) {
        auto* ok = about->findChild<QPushButton*>(QStringLiteral("IDOK"));
        QVERIFY(ok != nullptr);
        // With every other widget refusing the focus, OK is the one tab stop, which is why Tab and
        // Backtab below both lead back to it.
        for (const QWidget* w : about->findChildren<QWidget*>()) {
            if (w != ok) {
                QVERIFY2(w->focusPolicy() == Qt::NoFocus, qPrintable(w->objectName()));
            }
        }
        // Three readings are taken: as the box opens, after Tab and after Backtab. They make up
        // the three IDOK entries compared at the end.
        focusSeen << about->focusWidget()->objectName();
        QTest::keyClick(ok, Qt::Key_Tab);
        focusSeen << about->focusWidget()->objectName();
        QTest::keyClick(ok, Qt::Key_Backtab);
        focusSeen << about->focusWidget()->objectName();
        about->close();
    });
    m_dlg->onSystemCommand(IDM_ABOUTBOX);
    QCOMPARE(script.pendingSteps(), 0);
    QCOMPARE(focusSeen, QStringList({"IDOK", "IDOK", "IDOK"}));
}

// The "how" words are matched by the if chain in aboutBoxCloses(). A word without a branch there
// falls through to close(), so a new way of closing needs a branch as well as a row.
void ShellTest::aboutBoxCloses_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("result");
    QTest::newRow("OK clicked") << "click" << int(QDialog::Accepted);
    QTest::newRow("Enter") << "enter" << int(QDialog::Accepted);
    QTest::newRow("Space on OK") << "space" << int(QDialog::Accepted);
    QTest::newRow("Escape") << "escape" << int(QDialog::Rejected);
    QTest::newRow("close box") << "close" << int(QDialog::Rejected);
}

void ShellTest::aboutBoxCloses() {
    QFETCH(QString, how);
    QFETCH(int, result);

    // A state away from the defaults, so that "as before" means something.
    find<QWidget>("IDC_STORAGE_OPTION")->setFocus();
    QTest::mouseClick(find<QWidget>("IDC_STORAGE_OPTION"), Qt::LeftButton);
    auto* drives = find<QLineEdit>("IDC_DRIVES");
    drives->setFocus();
    // Selecting the text first makes the typed 3 replace the field's content instead of being
    // added to it.
    drives->selectAll();
    QTest::keyClicks(drives, QStringLiteral("3"));
    const QStringList before = snapshot(*m_dlg);
    QWidget* focusBefore = QApplication::focusWidget();
    QCOMPARE(focusBefore, drives);

    // -1 is neither Accepted (1) nor Rejected (0), so it stays visible as a mismatch if finished
    // is not emitted.
    int closedWith = -1;
    ModalScript script;
    script.then([&](QWidget* up) {
        auto* about = qobject_cast<CAboutDlg*>(up);
        QVERIFY(about != nullptr);
        QCOMPARE(about->parentWidget(), m_dlg.get());
        // The box must really have become the active window before it is closed; otherwise the
        // later check that the calculator's focus is kept would prove little.
        QVERIFY(QTest::qWaitForWindowActive(about));
        auto* ok = about->findChild<QPushButton*>(QStringLiteral("IDOK"));
        // The box is the context object, so the connection ends with it. Capturing closedWith by
        // reference works because onSystemCommand returns after the box has closed, while the
        // local still exists.
        connect(about, &QDialog::finished, about, [&](int r) { closedWith = r; });
        if (how == "click") {
            QTest::mouseClick(ok, Qt::LeftButton);
        } else if (how == "enter") {
            QTest::keyClick(ok, Qt::Key_Return);
        } else if (how == "space") {
            QTest::keyClick(ok, Qt::Key_Space);
        } else if (how == "escape") {
            QTest::keyClick(ok, Qt::Key_Escape);
        } else {
            about->close();
        }
    });
    m_dlg->onSystemCommand(IDM_ABOUTBOX);

    QCOMPARE(script.pendingSteps(), 0);
    QCOMPARE(closedWith, result);
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    // Closing the box must not carry over to its parent: the calculator stays open, with the
    // fields changed above still as they were.
    QVERIFY(m_dlg->isVisible());
    QCOMPARE(snapshot(*m_dlg), before);
    // The window gives the focus back to this field when it is active again.
    QCOMPARE(m_dlg->focusWidget(), focusBefore);
    QVERIFY(m_boxes->boxes().empty());
}

void ShellTest::aboutBoxKeepsInputFromTheCalculator() {
    const QStringList before = snapshot(*m_dlg);
    ModalScript script;
    script.then([&](QWidget* about) {
        QWindow* calculator = m_dlg->windowHandle();
        // Input from the window system: modality applies to it as to the user's own.
        const QPoint ok = find<QWidget>("IDOK")->geometry().center();
        // Each input would leave a trace if it got through: the OK click could run the estimate,
        // the check box would alter the snapshot, and Escape would close the calculator.
        QTest::mouseClick(calculator, Qt::LeftButton, {}, ok);
        const QPoint check = find<QWidget>("IDC_CUSTOM_RATE")->geometry().center();
        QTest::mouseClick(calculator, Qt::LeftButton, {}, check);
        QTest::keyClick(calculator, Qt::Key_Escape);
        QTest::keyClick(calculator, Qt::Key_Return);
        // Lets anything the input has queued take effect now, so that a late reaction is seen by
        // the checks below and not missed.
        QCoreApplication::processEvents();
        QVERIFY(m_boxes->boxes().empty());
        QVERIFY(m_dlg->isVisible());
        QVERIFY(about->isVisible());
        about->close();
    });
    m_dlg->onSystemCommand(IDM_ABOUTBOX);
    // Without this check the test would also pass if no box had come up, since the snapshot would
    // be unchanged then too.
    QCOMPARE(script.pendingSteps(), 0);
    QCOMPARE(snapshot(*m_dlg), before);
    QVERIFY(m_boxes->boxes().empty());
}

// Polls with a timer, because onSystemCommand does not return while a box is open; the timer still
// fires inside the box's event loop. A command that opens nothing returns at once with a count of
// 0.
int ShellTest::aboutBoxesOpenedBy(std::uint32_t command) {
    int opened = 0;
    QObject counter;
    // Counts every About box that comes up and closes it.
    QTimer timer;
    timer.setInterval(5);
    connect(&timer, &QTimer::timeout, &counter, [&] {
        if (auto* about = qobject_cast<CAboutDlg*>(QApplication::activeModalWidget())) {
            // The property marks a box already counted, so a further tick that meets the same box
            // does not count it twice.
            if (about->isVisible() && about->property("counted").isNull()) {
                about->setProperty("counted", true);
                ++opened;
                about->close();
            }
        }
    });
    timer.start();
    m_dlg->onSystemCommand(command);
    // Whatever was not opened from inside the command would show now.
    QTest::qWait(20);
    return opened;
}

// The four low bits are dropped before the command is compared: 0x0013 and 0x001F both become
// 0x0010, the About command, and 0xF06F becomes 0xF060, SC_CLOSE. The row 0xFFFF0010 expects the
// upper half to be ignored as well. 0x0030 and 0xF010 match no command and must leave the window
// untouched.
void ShellTest::systemCommand_data() {
    QTest::addColumn<uint>("command");
    QTest::addColumn<int>("aboutBoxes");
    QTest::addColumn<bool>("closes");
    QTest::newRow("About") << uint(0x0010) << 1 << false;
    QTest::newRow("About, low bits 3") << uint(0x0013) << 1 << false;
    QTest::newRow("About, all low bits") << uint(0x001F) << 1 << false;
    QTest::newRow("a command of no entry") << uint(0x0030) << 0 << false;
    QTest::newRow("zero") << uint(0x0000) << 0 << false;
    QTest::newRow("only the low 16 bits count") << uint(0xFFFF0010) << 1 << false;
    QTest::newRow("close") << uint(0xF060) << 0 << true;
    QTest::newRow("close, low bits set") << uint(0xF06F) << 0 << true;
    QTest::newRow("move is the window manager's") << uint(0xF010) << 0 << false;
}

void ShellTest::systemCommand() {
    QFETCH(uint, command);
    QFETCH(int, aboutBoxes);
    QFETCH(bool, closes);
    const QStringList before = snapshot(*m_dlg);
    QCOMPARE(aboutBoxesOpenedBy(command), aboutBoxes);
    QCOMPARE(!m_dlg->isVisible(), closes);
    if (closes) {
        // A closed window must report the result that "Exit" gives; the snapshot is compared for
        // the commands that leave it open.
        QCOMPARE(m_dlg->result(), int(QDialog::Rejected));
    } else {
        QCOMPARE(snapshot(*m_dlg), before);
    }
    QVERIFY(m_boxes->boxes().empty());
}

void ShellTest::minimizeAndRestoreCommands() {
    const QStringList before = snapshot(*m_dlg);
    // 0xF020 | 0x3 is 0xF023, which clears to SC_MINIMIZE again. The state is awaited with
    // QTRY_VERIFY because a window system may apply it after the call has returned.
    m_dlg->onSystemCommand(SC_MINIMIZE | 0x3);
    QTRY_VERIFY(m_dlg->isMinimized());
    m_dlg->onSystemCommand(SC_RESTORE);
    QTRY_VERIFY(!m_dlg->isMinimized());
    QVERIFY(m_dlg->isVisible());
    QCOMPARE(snapshot(*m_dlg), before);
}

// The second column names the control that holds the focus when the menu is asked for. Edit fields
// matter most here, since a QLineEdit has a context menu of its own that must not come up in place
// of the window's. "keymenu" is the word handled by the final else of windowMenu().
void ShellTest::windowMenu_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("focus");
    QTest::newRow("right-click on the background") << "right-click"
                                                   << "IDCANCEL";
    QTest::newRow("right-click on a label") << "right-click label"
                                            << "IDCANCEL";
    QTest::newRow("Shift+F10 in an edit field") << "shift+f10"
                                                << "IDC_DAYS";
    QTest::newRow("Shift+F10 on a list") << "shift+f10"
                                         << "IDC_RESOLUTION";
    QTest::newRow("Menu key in an edit field") << "menu"
                                               << "IDC_HOURS";
    QTest::newRow("Menu key on a list") << "menu"
                                        << "IDC_STANDARD";
    QTest::newRow("Menu key on a button") << "menu"
                                          << "IDCANCEL";
    QTest::newRow("keyboard request in an edit field") << "keyboard event"
                                                       << "IDC_DAYS";
    QTest::newRow("keyboard request on the check box") << "keyboard event"
                                                       << "IDC_CUSTOM_RATE";
    QTest::newRow("keyboard menu command") << "keymenu"
                                           << "IDC_DAYS";
}

void ShellTest::windowMenu() {
    QFETCH(QString, how);
    QFETCH(QString, focus);
    auto* focused = find<QWidget>(focus.toLatin1().constData());
    focused->setFocus();
    QCOMPARE(QApplication::focusWidget(), focused);
    const QStringList before = snapshot(*m_dlg);

    int aboutBoxes = 0;
    ModalScript script;
    // The first step handles the menu and the second the About box. Return on the entry takes the
    // whole path: windowMenuCommand, onSystemCommand, aboutBoxRequested and then the shell's box.
    script.then([&](QWidget* up) {
        auto* menu = qobject_cast<QMenu*>(up);
        QVERIFY(menu != nullptr);
        QCOMPARE(menu->parentWidget(), m_dlg.get());
        QAction* about = aboutEntry(menu);
        QVERIFY(about != nullptr);
        QCOMPARE(about->text(), QStringLiteral("About Ombrix Record Calculator..."));
        QVERIFY(menu->actions().first()->isSeparator());
        // Making the entry active directly keeps the test independent of its position in the menu;
        // Return then chooses it as a user would.
        menu->setActiveAction(about);
        QTest::keyClick(menu, Qt::Key_Return);
    });
    script.then([&](QWidget* up) {
        QVERIFY(qobject_cast<CAboutDlg*>(up) != nullptr);
        // Counted after the cast has been checked, so a second window of another type leaves the
        // count at 0 and fails the comparison below.
        ++aboutBoxes;
        QTest::keyClick(up, Qt::Key_Escape);
    });

    if (how == "right-click") {
        // Below the last row of controls, where nothing but the window is.
        QTest::mouseClick(m_dlg->windowHandle(), Qt::RightButton, {},
                          QPoint(m_dlg->width() / 2, m_dlg->height() - 2));
    } else if (how == "right-click label") {
        QWidget* label = find<QWidget>("static_7");
        QTest::mouseClick(m_dlg->windowHandle(), Qt::RightButton, {}, label->geometry().center());
    } else if (how == "shift+f10") {
        QTest::keyClick(m_dlg->windowHandle(), Qt::Key_F10, Qt::ShiftModifier);
    } else if (how == "menu") {
        QTest::keyClick(m_dlg->windowHandle(), Qt::Key_Menu);
    } else if (how == "keyboard event") {
        // What some window systems send when the Menu key is pressed.
        QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(1, 1),
                                  focused->mapToGlobal(QPoint(1, 1)));
        // Goes straight to the focused control instead of through the window handle, so the
        // control's own handling of the request is what gets tested.
        QApplication::sendEvent(focused, &request);
    } else {
        m_dlg->onSystemCommand(SC_KEYMENU);
    }
    // Waiting covers both cases: a request that returns once the menu has closed, and one that is
    // answered later from the event loop.
    QTRY_COMPARE(script.pendingSteps(), 0);
    QCOMPARE(aboutBoxes, 1);
    QTRY_COMPARE(QApplication::activePopupWidget(), nullptr);
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QCOMPARE(snapshot(*m_dlg), before);
    QVERIFY(m_boxes->boxes().empty());
}

void ShellTest::rightClickInAFieldKeepsItsEditingMenu() {
    auto* days = find<QLineEdit>("IDC_DAYS");
    // Starts as true so that the test fails if no menu comes up and the step never runs.
    bool windowMenu = true;
    ModalScript script;
    script.then([&](QWidget* up) {
        auto* menu = qobject_cast<QMenu*>(up);
        QVERIFY(menu != nullptr);
        // Two signs give the window's menu away: the window as its parent, or the site planner
        // entry among its actions. That entry is at index 1, after the separator at 0.
        windowMenu = menu->parentWidget() == m_dlg.get() ||
                     menu->actions().contains(m_dlg->windowMenuActions().value(1));
        menu->close();
    });
    QTest::mouseClick(m_dlg->windowHandle(), Qt::RightButton, {}, days->geometry().center());
    QTRY_COMPARE(script.pendingSteps(), 0);
    QVERIFY(!windowMenu);
}

void ShellTest::helpKeyOpensTheGuide() {
    RecordingOpener opener;
    m_dlg->setDocumentOpener(&opener);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString guide = dir.filePath(QString::fromLatin1(kUserGuideFileName.c_str()));
    // An empty file is enough: the search goes by name and the recording opener stands in for the
    // desktop's service.
    QFile file(guide);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    const QString previous = QDir::currentPath();
    // The current directory is searched first, so this copy is found even if the program's folder
    // holds a guide too.
    QVERIFY(QDir::setCurrent(dir.path()));

    find<QWidget>("IDC_HOURS")->setFocus();
    QTest::keyClick(m_dlg->windowHandle(), Qt::Key_F1);
    QTest::mouseClick(find<QWidget>("IDC_USER_GUIDE"), Qt::LeftButton);
    // Put back before the comparisons, because a failing QCOMPARE returns at once and would leave
    // later tests in the temporary folder.
    QDir::setCurrent(previous);

    const QString expected = QFileInfo(guide).absoluteFilePath();
    // The help key asks for the same document as the button.
    QCOMPARE(opener.opened, QStringList({expected, expected}));
    QVERIFY(m_boxes->boxes().empty());
    // The window does not own the opener, so it goes back to the desktop's service before the
    // local object ends.
    m_dlg->setDocumentOpener(nullptr);
}

void ShellTest::iconOrigin_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("iconWidth");
    QTest::addColumn<int>("iconHeight");
    QTest::addColumn<QPoint>("origin");
    // Each coordinate is (area - icon + 1) / 2: here (36 - 32 + 1) / 2 = 5 / 2 = 2. The next row
    // gives -31 / 2 = -15, where rounding down would give -16.
    QTest::newRow("36 x 36 with 32 x 32") << 36 << 36 << 32 << 32 << QPoint(2, 2);
    QTest::newRow("width 0 truncates toward zero") << 0 << 0 << 32 << 32 << QPoint(-15, -15);
    QTest::newRow("odd difference rounds up") << 37 << 35 << 32 << 32 << QPoint(3, 2);
    QTest::newRow("icon fills the area") << 32 << 32 << 32 << 32 << QPoint(0, 0);
    QTest::newRow("icon one pixel larger") << 31 << 31 << 32 << 32 << QPoint(0, 0);
    // (30 - 32 + 1) / 2 = -1 / 2, which truncates to 0; one pixel less gives -2 / 2 = -1, the
    // first negative origin.
    QTest::newRow("icon two pixels larger") << 30 << 30 << 32 << 32 << QPoint(0, 0);
    QTest::newRow("icon three pixels larger") << 29 << 29 << 32 << 32 << QPoint(-1, -1);
    QTest::newRow("no icon") << 10 << 11 << 0 << 0 << QPoint(5, 6);
    // INT_MAX + 1 is already past the 32-bit range although its half, 1073741824, fits, so the sum
    // has to be formed in a wider type.
    QTest::newRow("largest area") << INT_MAX << INT_MAX << 0 << 0 << QPoint(1073741824, 1073741824);
    QTest::newRow("smallest area, largest icon")
        << INT_MIN << INT_MIN << INT_MAX << INT_MAX << QPoint(INT_MIN + 1, INT_MIN + 1);
    // The exact result is 4294967296 / 2 = 2147483648, one more than INT_MAX, so it is held at
    // INT_MAX.
    QTest::newRow("beyond the range saturates")
        << INT_MAX << INT_MAX << INT_MIN << INT_MIN << QPoint(INT_MAX, INT_MAX);
    QTest::newRow("negative icon") << 0 << 0 << -32 << -1 << QPoint(16, 1);
}

void ShellTest::iconOrigin() {
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, iconWidth);
    QFETCH(int, iconHeight);
    QFETCH(QPoint, origin);
    // The qualification is needed: inside the class the plain name means the test slot, which
    // hides the function under test.
    QCOMPARE(ombrix::iconOrigin(width, height, iconWidth, iconHeight), origin);
}

void ShellTest::minimizedPaintCentresTheIcon() {
    const int side = m_dlg->style()->pixelMetric(QStyle::PM_LargeIconSize, nullptr, m_dlg.get());
    // The unequal margins tell the axes apart: 4 spare pixels give (4 + 1) / 2 = 2 across, and 5
    // give (5 + 1) / 2 = 3 down, hence the point (2, 3) below.
    const QSize client(side + 4, side + 5);
    QImage painted(client, QImage::Format_ARGB32_Premultiplied);
    // A colour unlikely in the result: a pixel that paintMinimized leaves out stays magenta and
    // shows up in the comparison.
    painted.fill(Qt::magenta);
    {
        // The inner block ends the painter before the image is read.
        QPainter painter(&painted);
        m_dlg->paintMinimized(painter, client);
    }
    QImage expected(client, QImage::Format_ARGB32_Premultiplied);
    expected.fill(m_dlg->palette().window().color());
    {
        QPainter painter(&expected);
        m_dlg->onQueryDragIcon().paint(&painter, QRect(QPoint(2, 3), QSize(side, side)));
    }
    QCOMPARE(painted, expected);
}

void ShellTest::windowIconAndDragIcon() {
    const QImage resource(QString::fromLatin1(kApplicationIconPath));
    QVERIFY2(!resource.isNull(), "the icon resource is not compiled in");
    const QIcon dragIcon = m_dlg->onQueryDragIcon();
    QVERIFY(!dragIcon.isNull());
    const QSize size = resource.size();
    // The pixmap's image may come back in another pixel format, so it is converted to the
    // resource's before comparing. Asking for the picture's own size avoids scaling.
    const QImage drag = dragIcon.pixmap(size).toImage().convertToFormat(resource.format());
    QCOMPARE(drag, resource);
    const QImage window =
        m_dlg->windowIcon().pixmap(size).toImage().convertToFormat(resource.format());
    QCOMPARE(window, resource);
}

void ShellTest::startRunsTheWindowOnceAndReturnsFalse() {
    // Drops the fixture's window, so that the calculator seen below can only be the one start()
    // creates.
    m_dlg.reset();
    int calculators = 0;
    QWidget* seen = nullptr;
    QWidget* owner = nullptr;
    ModalScript script;
    script.then([&](QWidget* up) {
        auto* calculator = qobject_cast<CRecordCalculatorDlg*>(up);
        QVERIFY(calculator != nullptr);
        ++calculators;
        seen = calculator;
        QCOMPARE(calculator->parentWidget(), nullptr);
        // Does not return until the box is closed, so the second step runs while this one is still
        // waiting here.
        calculator->onSystemCommand(IDM_ABOUTBOX);
    });
    script.then([&](QWidget* up) {
        owner = up->parentWidget();
        QTest::keyClick(up, Qt::Key_Escape);
        // The close command ends the calculator's run as "Exit" does.
        QTimer::singleShot(0, qobject_cast<CRecordCalculatorDlg*>(owner),
                           [calculator = qobject_cast<CRecordCalculatorDlg*>(owner)] {
                               calculator->onSystemCommand(SC_CLOSE);
                           });
    });
    CRecordCalculatorApp application;
    QCOMPARE(application.start(), false);
    QCOMPARE(script.pendingSteps(), 0);
    QCOMPARE(calculators, 1);
    QVERIFY(owner != nullptr);
    // Only the addresses are compared, as the window's run is over by now and neither pointer may
    // be followed.
    QCOMPARE(owner, seen);
    // Nothing may be left on the screen once start() has returned.
    for (const QWidget* w : QApplication::topLevelWidgets()) {
        QVERIFY2(!w->isVisible(), qPrintable(w->objectName()));
    }
}

QTEST_MAIN(ShellTest)
#include "shell_test.moc"
