/*
 * Drives the site planner window with simulated keys and mouse clicks and checks what it shows,
 * stores, saves and exports. Expected values come from literals, from plan files read back, and
 * from the JSON the companion program prints for the same plan. Each test gets a fresh message box
 * recorder and file chooser from init, most then open a window through openPlanner, and cleanup
 * closes it before the recorder goes. Questions the window would put to a user end up in those two
 * objects, so answers must be set before the key that raises the question. Tests that start from
 * the calculator queue their steps in a ModalScript first, as the planner opens there as a modal
 * window.
 */
#include "core/drive_size.h"
#include "core/plan_file.h"
#include "core/resource_ids.h"
#include "form/planner/bar_chart.h"
#include "form/planner/figure_table_model.h"
#include "form/planner/plan_table_model.h"
#include "form/planner/result_fields.h"
#include "form/planner/site_planner_dlg.h"
#include "form/record_calculator_dlg.h"
#include "tests/support/calculator_window_fixture.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/modal_script.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleTableInterface>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSettings>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <nlohmann/json.hpp>

#include <cmath>
#include <memory>

using namespace ombrix;
using namespace ombrix::testing;

namespace {

// The worked example of the user guide.
SitePlan examplePlan() {
    // The path is a string literal that the build defines as a macro. Failure stops the whole run
    // through qFatal instead of returning an empty plan, because nearly all tests compare against
    // figures of this plan and would otherwise fail far from the cause.
    QFile file(QStringLiteral(OMBRIX_EXAMPLE_PLAN));
    if (!file.open(QIODevice::ReadOnly)) {
        qFatal("cannot read the example plan");
    }
    const QByteArray text = file.readAll();
    const auto plan = readPlanJson(text.toStdString(), "mixed-site.json");
    if (!plan) {
        qFatal("%s", plan.error.c_str());
    }
    return *plan.value;
}

// Reads back what the window saved. Here a missing or refused file is not fatal: it gives a
// default SitePlan, so the comparison with the edited plan fails in the test that called this.
SitePlan readPlanFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    const auto plan = readPlanJson(file.readAll().toStdString(), "plan.json");
    return plan ? *plan.value : SitePlan{};
}

// Answers each file question with the next name of its list, and remembers what was asked.
class ScriptedChooser final : public PlanFileChooser {
public:
    // The kind is recorded before an answer is looked for, so a question that finds the list empty
    // is still counted. With no name left the reply is an empty string. The owner and the
    // suggested name are ignored, which keeps answers independent of the title or folder the
    // window proposes.
    QString choose(QWidget* /*owner*/, PlanFileKind kind, const QString& /*suggested*/) override {
        asked.push_back(kind);
        return answers.isEmpty() ? QString() : answers.takeFirst();
    }
    // Used up from the front, one name a question. Tests assign a new list just before the key
    // that asks, which also drops a name left over from a question that was never put.
    QStringList answers;
    // Grows through a whole test and is emptied when init assigns a new chooser. Tests rely on
    // that: a size still at 1 after a second save attempt proves that no further question was
    // asked.
    std::vector<PlanFileKind> asked;
};

QString labelText(const QWidget& window, const char* name) {
    return findControl<QLabel>(window, name)->text();
}

} // namespace

// QtTest runs the private slots as tests, in the order declared. A slot ending in _data supplies
// the rows for the slot of the same name, and init and cleanup run around every row, not once a
// test. Helpers therefore belong in the plain private section, where QtTest does not call them. A
// new test needs its slot declared here as well as its body below.
class SitePlannerTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void opensFromTheCalculator_data();
    void opensFromTheCalculator();
    void firstGroupTakesTheCustomizedRate();
    void firstGroupTakesWhatTheFieldsShow();

    void editsCellsByKeys();
    void typesASiteWithTheKeyboardAlone();
    void refusedEditsSayWhy();
    void resultsFollowTheSettings();
    void installedDrivesGiveTheTimeHeld();
    void whatFitsForTheSelectedGroup();
    void addDuplicateRemoveByKeysAndButtons();
    void takesNoMoreGroupsThanAPlanHolds();

    void fileRoundTrip();
    void customizedGroupsWrittenBackAsRead();
    void unreadableFileKeepsThePlan();
    void savesAnUnfinishedPlanAsItStands();
    void opensValuesOutOfRangeMarked();
    void opensANameTooLongMarked();
    void failedWriteKeepsThePlan();
    void unsavedChangesPrompt_data();
    void unsavedChangesPrompt();

    void figuresMatchTheCompanion_data();
    void figuresMatchTheCompanion();

    void exportsCsv();
    void exportsPdf();
    void accessibleNames();
    void groupColumnsFitTheirTexts();
    void siteFiguresTakeOneColumnWhereTwoDoNotFit();

private:
    void openPlanner(const SitePlan& plan);
    void editCell(int row, GroupColumn column, const QString& text);
    // Looks the view up on each call, because every test has a window of its own. It dereferences
    // m_planner, so openPlanner must have run before.
    QTableView* table() const { return findControl<QTableView>(*m_planner, "groupTable"); }

    // Belongs to the test object and not to a single test: the folder is deleted with this member,
    // and the settings paths set in initTestCase point into it for the whole run.
    QTemporaryDir m_settings;
    // Catches the message boxes and supplies the replies through its answer function. Tests that
    // expect silence check that its list is empty, so boxes raised while preparing must be cleared
    // first.
    std::unique_ptr<MessageBoxRecorder> m_boxes;
    // Stays null in tests that reach the planner through the calculator, where the calculator
    // makes the window. That is why cleanup tests it before use.
    std::unique_ptr<SitePlannerDlg> m_planner;
    // openPlanner hands its address to the window. init assigns a new value into this same object
    // instead of making another, so the address does not change from test to test.
    ScriptedChooser m_chooser;
};

// Runs once, ahead of the first test. QSettings::setPath has no effect on QSettings objects that
// exist already, so the redirection has to come before any window is built.
void SitePlannerTest::initTestCase() {
    // The planner the calculator opens remembers its layout: in a folder of the test's own.
    QVERIFY(m_settings.isValid());
    // The two formats have separate paths in QSettings, so both are redirected and it does not
    // matter which one a window uses.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settings.path());
}

// The new recorder also drops the answer function of the test before, so a reply meant for one
// test cannot serve the next. It is made before any window, since a window may raise a box as soon
// as it is shown.
void SitePlannerTest::init() {
    m_boxes = std::make_unique<MessageBoxRecorder>();
    m_chooser = ScriptedChooser();
}

// QtTest calls this after a failed test too, when the window may still hold edits. The planner is
// destroyed before the recorder, so a box raised while the window goes down would still be
// recorded and would not wait for a user.
void SitePlannerTest::cleanup() {
    if (m_planner) {
        // Nothing is asked when the test window goes.
        m_planner->setWindowModified(false);
    }
    m_planner.reset();
    m_boxes.reset();
}

// Every test that needs a window of its own starts here. The chooser is set before the window is
// shown, so no key can reach a real file dialog. The window must be active before the helper
// returns, because QApplication::focusWidget, which the editing helpers depend on, gives the focus
// of the active window.
void SitePlannerTest::openPlanner(const SitePlan& plan) {
    m_planner = std::make_unique<SitePlannerDlg>(plan);
    m_planner->setFileChooser(&m_chooser);
    m_planner->show();
    QVERIFY(activate(*m_planner));
}

// Moves to the cell, opens its editor with F2, replaces its text and presses Enter.
void SitePlannerTest::editCell(int row, GroupColumn column, const QString& text) {
    // Works for edits that are accepted. A refused value keeps the focus in the editor, and the
    // wait on the last line would then time out, so tests of refusals type into the editor
    // themselves.
    QTableView* view = table();
    view->setFocus(Qt::OtherFocusReason);
    view->setCurrentIndex(m_planner->model()->index(row, static_cast<int>(column)));
    QTest::keyClick(view, Qt::Key_F2);
    // The editor is recognised by the focus it takes. If F2 opened none, the focus is still in the
    // view, and the check below stops the helper before it types into the table itself.
    QWidget* editor = QApplication::focusWidget();
    QVERIFY(editor != nullptr && editor != view);
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    // Delete is needed for an empty text: keyClicks sends nothing then, and select-all alone would
    // leave the old value in place. Clearing the customized rate of a group depends on this.
    QTest::keyClick(editor, Qt::Key_Delete);
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    // The view takes the editor's value from its event loop, once the key is handled.
    QTRY_VERIFY(QApplication::focusWidget() == view);
}

// Three ways into the planner, run through the same body. The menu row needs one more modal step
// than the others, since the popup menu has to be answered before the planner appears.
void SitePlannerTest::opensFromTheCalculator_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("F2") << "key";
    QTest::newRow("window menu") << "menu";
    QTest::newRow("window command") << "command";
}

// Sets the calculator up by keys, opens the planner in the way the row names, reads the plan
// inside the modal step and closes the window again. Afterwards it checks that the plan has the
// calculator's values and that the calculator itself is as it was.
void SitePlannerTest::opensFromTheCalculator() {
    QFETCH(QString, how);
    CRecordCalculatorDlg calculator;
    calculator.show();
    QVERIFY(activate(calculator));
    // 2CIF, NTSC, 18 FPS, 20 cameras; 600GB picked in the storage mode; then 30 days and 6.5
    // hours in the recording-time mode, held by OK.
    const struct {
        // Each entry is a list and the number of Down presses from where the list starts. Two
        // presses in the resolution list give index 2, and four in the camera list lead from the
        // initial 16 to the 20 cameras expected below.
        const char* list;
        int downs;
    } picks[] = {
        {"IDC_RESOLUTION", 2}, {"IDC_STANDARD", 1}, {"IDC_FRAME_RATE", 3}, {"IDC_CAMERAS", 4}};
    const auto pick = [&](const char* name, int downs) {
        auto* list = findControl<QComboBox>(calculator, name);
        list->setFocus(Qt::TabFocusReason);
        for (int i = 0; i < downs; ++i) {
            QTest::keyClick(list, Qt::Key_Down);
        }
    };
    for (const auto& p : picks) {
        pick(p.list, p.downs);
    }
    QTest::keyClick(calculator.windowHandle(), Qt::Key_S, Qt::AltModifier);
    // One press moves the drive size from the 500 the calculator starts with to 600. The list is
    // used after Alt+S, in the storage mode, and the value must survive the change back to the
    // recording time by Alt+R.
    pick("IDC_STORAGE", 1);
    QTest::keyClick(calculator.windowHandle(), Qt::Key_R, Qt::AltModifier);
    for (const auto& [field, text] : {std::pair{"IDC_DAYS", "30"}, std::pair{"IDC_HOURS", "6.5"}}) {
        auto* edit = findControl<QLineEdit>(calculator, field);
        edit->setFocus(Qt::TabFocusReason);
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        typeKeys(edit, QString::fromLatin1(text));
    }
    QTest::mouseClick(findControl<QPushButton>(calculator, "IDOK"), Qt::LeftButton);
    // OK raises one box. It is counted and then cleared, so that the check for no boxes at the end
    // of the test speaks of opening and closing the planner alone.
    QCOMPARE(m_boxes->boxes().size(), std::size_t{1});
    m_boxes->clear();
    findControl<QWidget>(calculator, "IDC_DAYS")->setFocus(Qt::TabFocusReason);
    // Taken after all typing, with the focus put back into a field, so that any difference found
    // at the end comes from the visit to the planner.
    const QStringList before = snapshot(calculator);

    // Filled within the modal step, because the window is closed again before the test goes on. An
    // empty optional at the end means the step never ran, which a default plan could not show.
    std::optional<SitePlan> seen;
    // Steps are queued before the key or command that opens the window. A modal window may keep
    // that call from returning until it closes, so code placed after the call would come too late
    // to act on the window.
    ModalScript script;
    if (how == "menu") {
        script.then([&](QWidget* up) {
            auto* menu = qobject_cast<QMenu*>(up);
            QVERIFY(menu != nullptr);
            // The second entry of the menu. Its position is part of what is checked, together with
            // the About entry that must follow it at index 2.
            QAction* entry = menu->actions().value(1);
            QCOMPARE(entry->text(), QStringLiteral("Site Planner..."));
            // The entry comes above the About entry, its key beside it.
            QCOMPARE(menu->actions().value(2)->data().toUInt(), IDM_ABOUTBOX);
            QCOMPARE(entry->shortcut().toString(), QStringLiteral("F2"));
            menu->setActiveAction(entry);
            // Chooses the entry as a user would, with Enter on the active action. The step queued
            // next then meets the planner that this opens.
            QTest::keyClick(menu, Qt::Key_Return);
        });
    }
    script.then([&](QWidget* up) {
        auto* planner = qobject_cast<SitePlannerDlg*>(up);
        QVERIFY(planner != nullptr);
        QVERIFY(planner->isModal());
        QCOMPARE(planner->parentWidget(), &calculator);
        seen = planner->plan();
        // Ctrl+W closes the planner and so ends the modal loop. Without it the call that opened
        // the window would not come back. The plan has not been changed, so closing must not raise
        // a prompt, which the empty box list confirms later.
        QTest::keyClick(planner, Qt::Key_W, Qt::ControlModifier);
    });
    if (how == "key") {
        QTest::keyClick(calculator.windowHandle(), Qt::Key_F2);
    } else if (how == "menu") {
        QTest::keyClick(calculator.windowHandle(), Qt::Key_F10, Qt::ShiftModifier);
    } else {
        calculator.onSystemCommand(IDM_SITE_PLANNER);
    }
    // The opening call may return before the queued steps have run, so the script is waited for.
    // The second wait makes sure that no menu or window is still modal when the calculator is
    // compared with its snapshot.
    QTRY_COMPARE(script.pendingSteps(), 0);
    QTRY_COMPARE(QApplication::activeModalWidget(), nullptr);
    QVERIFY(seen.has_value());

    // Fields not set here keep the defaults of CameraGroup and take part in the comparison. The
    // group must therefore arrive without events, a schedule or a retention of its own. The frame
    // rate is held as a position in its list, here 3, and not as a number of frames.
    CameraGroup first;
    first.name = "Group 1";
    first.cameras = 20;
    first.resolution = 2;
    first.standard = 1;
    first.rate = FrameRatePosition{3};
    QCOMPARE(seen->groups.size(), std::size_t{1});
    QVERIFY(seen->groups[0] == first);
    QCOMPARE(seen->storageGb, 600);
    QVERIFY(seen->target ==
            (std::variant<RecordingPeriod, InstalledDrives>(RecordingPeriod{30, 6.5})));
    // The planner works on a plan of its own: nothing seen or done there may show in the
    // calculator's controls.
    QCOMPARE(snapshot(calculator), before);
    QVERIFY(m_boxes->boxes().empty());
}

// Cameras and drive size are left alone here, so the 16 and 500 expected below are what the
// calculator starts with. The rate must come over as the CustomKbps alternative of the variant,
// not as a frame rate position.
void SitePlannerTest::firstGroupTakesTheCustomizedRate() {
    CRecordCalculatorDlg calculator;
    calculator.show();
    QVERIFY(activate(calculator));
    QTest::mouseClick(findControl<QCheckBox>(calculator, "IDC_CUSTOM_RATE"), Qt::LeftButton);
    auto* kbps = findControl<QLineEdit>(calculator, "IDC_CUSTOM_KBPS");
    kbps->setFocus(Qt::TabFocusReason);
    QTest::keyClick(kbps, Qt::Key_A, Qt::ControlModifier);
    typeKeys(kbps, QStringLiteral("1500"));
    auto* days = findControl<QLineEdit>(calculator, "IDC_DAYS");
    days->setFocus(Qt::TabFocusReason);
    QTest::keyClick(days, Qt::Key_A, Qt::ControlModifier);
    typeKeys(days, QStringLiteral("7"));
    QTest::mouseClick(findControl<QPushButton>(calculator, "IDOK"), Qt::LeftButton);
    // The box that OK raised is dropped. What counts is the plan the planner gets once the
    // calculator has taken the values in.
    m_boxes->clear();

    std::optional<SitePlan> seen;
    ModalScript script;
    script.then([&](QWidget* up) {
        auto* planner = qobject_cast<SitePlannerDlg*>(up);
        QVERIFY(planner != nullptr);
        seen = planner->plan();
        QTest::keyClick(planner, Qt::Key_W, Qt::ControlModifier);
    });
    QTest::keyClick(calculator.windowHandle(), Qt::Key_F2);
    QTRY_COMPARE(script.pendingSteps(), 0);
    QVERIFY(seen.has_value());
    QVERIFY(seen->groups[0].rate ==
            (std::variant<FrameRatePosition, CustomKbps>(CustomKbps{1500.0})));
    QCOMPARE(seen->groups[0].cameras, 16);
    QCOMPARE(seen->storageGb, 500);
    QVERIFY(seen->target ==
            (std::variant<RecordingPeriod, InstalledDrives>(RecordingPeriod{7, 0.0})));
}

// Days typed but not yet taken in by OK count; a field that does not read gives the value the
// calculator holds; the calculator itself neither says nor changes anything.
void SitePlannerTest::firstGroupTakesWhatTheFieldsShow() {
    // OK is deliberately left out: the planner must read the edit fields themselves. The days
    // field reads as 12 and is used. The hours field holds 6,5, whose comma does not read as a
    // number, so the hours fall back to the 0 the calculator holds, and the target expected is 12
    // days and 0 hours.
    CRecordCalculatorDlg calculator;
    calculator.show();
    QVERIFY(activate(calculator));
    for (const auto& [field, text] : {std::pair{"IDC_DAYS", "12"}, std::pair{"IDC_HOURS", "6,5"}}) {
        auto* edit = findControl<QLineEdit>(calculator, field);
        edit->setFocus(Qt::TabFocusReason);
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        typeKeys(edit, QString::fromLatin1(text));
    }
    const QStringList before = snapshot(calculator);

    std::optional<SitePlan> seen;
    ModalScript script;
    script.then([&](QWidget* up) {
        auto* planner = qobject_cast<SitePlannerDlg*>(up);
        QVERIFY(planner != nullptr);
        seen = planner->plan();
        QTest::keyClick(planner, Qt::Key_W, Qt::ControlModifier);
    });
    QTest::keyClick(calculator.windowHandle(), Qt::Key_F2);
    QTRY_COMPARE(script.pendingSteps(), 0);
    QVERIFY(seen.has_value());
    QVERIFY(seen->target ==
            (std::variant<RecordingPeriod, InstalledDrives>(RecordingPeriod{12, 0.0})));
    QCOMPARE(snapshot(calculator), before);
    // Neither the hours that do not read nor the opening itself may raise a message.
    QVERIFY(m_boxes->boxes().empty());
}

// Edits go through the view and its editors, and the result is read from the model, so each check
// covers the whole way from key to stored row. The empty status line at the end shows that none of
// the edits was refused.
void SitePlannerTest::editsCellsByKeys() {
    openPlanner(examplePlan());
    editCell(0, GroupColumn::Cameras, QStringLiteral("25"));
    QCOMPARE(m_planner->model()->rows()[0].cameras, 25);
    QVERIFY(m_planner->isWindowModified());

    // A list editor: F2 opens it, Down picks the next entry, Enter takes it.
    QTableView* view = table();
    view->setCurrentIndex(m_planner->model()->index(1, static_cast<int>(GroupColumn::Resolution)));
    QTest::keyClick(view, Qt::Key_F2);
    QWidget* list = QApplication::focusWidget();
    // The resolution is edited in a combo box, unlike the text columns, so editCell with its
    // select-all and delete does not fit and the keys are sent one by one.
    QVERIFY(qobject_cast<QComboBox*>(list) != nullptr);
    QCOMPARE(list->accessibleName(), QStringLiteral("Resolution of group 2"));
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    QTRY_VERIFY(QApplication::focusWidget() == view);
    // Corridors starts at 2CIF, index 2 in the list, and one press of Down leads to index 3.
    QCOMPARE(m_planner->model()->rows()[1].resolution, 3);

    // Clearing the customized rate brings back the recommended one; typing one sets it.
    editCell(2, GroupColumn::CustomKbps, QString());
    // The rate is an optional in the row: empty means the recommended rate. The group edited here
    // is Parking, which has a customized rate of 1200 in the example.
    QVERIFY(!m_planner->model()->rows()[2].customKbps.has_value());
    editCell(1, GroupColumn::CustomKbps, QStringLiteral("640.5"));
    QCOMPARE(m_planner->model()->rows()[1].customKbps.value_or(0.0), 640.5);
    editCell(2, GroupColumn::Name, QStringLiteral("Car park"));
    QCOMPARE(m_planner->model()->rows()[2].name, std::string("Car park"));
    editCell(2, GroupColumn::Activity, QStringLiteral("40"));
    QCOMPARE(m_planner->model()->rows()[2].activityPercent, 40.0);
    QVERIFY(labelText(*m_planner, "status").isEmpty());
}

// Arrow keys move between cells, typing starts an edit that replaces the cell, Enter takes it;
// Insert adds a group, and Tab leaves the table for the site settings.
void SitePlannerTest::typesASiteWithTheKeyboardAlone() {
    // One plain group, so that every value in the expected groups further down comes from a key
    // pressed here or from Insert copying it.
    SitePlan one;
    one.storageGb = 1000;
    one.target = RecordingPeriod{30, 0.0};
    one.groups = {CameraGroup{"Group 1", 16, 0, 0, FrameRatePosition{0}, 24.0, 100.0}};
    openPlanner(one);
    QTableView* view = table();
    view->setFocus(Qt::TabFocusReason);
    // Each key goes where the focus is, as the user's keys do: the first opens the editor.
    const auto type = [&](const QString& text) {
        // The focus is asked for anew at each character. The first one goes to the table and opens
        // the editor, and the following ones must go to that editor. Sending them all to the view
        // would restart or lose the edit.
        for (const QChar c : text) {
            QTest::keyClicks(QApplication::focusWidget(), QString(c));
        }
        QWidget* editor = QApplication::focusWidget();
        // If the first character opened no editor, the focus never left the table, and Enter would
        // go to the view.
        QVERIFY(editor != view);
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_VERIFY(QApplication::focusWidget() == view);
    };
    type(QStringLiteral("Entrance"));
    QTest::keyClick(view, Qt::Key_Right);
    type(QStringLiteral("25"));
    QTest::keyClick(view, Qt::Key_Right);
    type(QStringLiteral("C")); // the first label that begins with C: 2CIF does not, CIF does
    QTest::keyClick(view, Qt::Key_Right);
    type(QStringLiteral("N"));
    // Two steps to the right: from the standard past the frame rate to the customized rate. The
    // frame rate is left untouched and stays at position 0.
    QTest::keyClick(view, Qt::Key_Right);
    QTest::keyClick(view, Qt::Key_Right);
    type(QStringLiteral("512"));
    QTest::keyClick(view, Qt::Key_Right);
    type(QStringLiteral("12.5"));
    QTest::keyClick(view, Qt::Key_Right);
    type(QStringLiteral("50"));
    // Insert adds a group below with the settings of the current one. The second expected group
    // therefore has all the values typed for Entrance, and its name alone is typed afterwards.
    QTest::keyClick(view, Qt::Key_Insert);
    QCOMPARE(m_planner->model()->rowCount(), 2);
    // Insert leaves the current cell in the new row but not necessarily in its first column. Home
    // goes to the name, so the text typed next replaces that.
    QTest::keyClick(view, Qt::Key_Home);
    type(QStringLiteral("Back door"));

    // The frame rate the group had (25 FPS, the first) is kept beside the customized rate.
    const std::vector<CameraGroup> expected = {
        CameraGroup{"Entrance", 25, 3, 1, CustomKbps{512.0, 0}, 12.5, 50.0},
        CameraGroup{"Back door", 25, 3, 1, CustomKbps{512.0, 0}, 12.5, 50.0},
    };
    QVERIFY(m_planner->model()->groups() == expected);

    // A QTableView uses Tab to step through its cells by default. Here Tab has to leave the table
    // instead, or keyboard users could not get from the groups to the site settings.
    QTest::keyClick(view, Qt::Key_Tab);
    QVERIFY(QApplication::focusWidget() != view);
    QVERIFY(m_planner->isAncestorOf(QApplication::focusWidget()));
    QVERIFY(m_planner->answer().has_value());
}

void SitePlannerTest::refusedEditsSayWhy() {
    openPlanner(examplePlan());
    // Each case is typed into the first group of the example, and its reason is compared word for
    // word. Most values lie outside a range or do not read. The last, 5e-324, is the smallest
    // positive double: it is above 0 as the cell wants, but the volume calculated from it rounds
    // to 0, so the refusal can come only after the site has been calculated.
    const struct {
        GroupColumn column;
        QString text;
        QString reason;
    } cases[] = {
        {GroupColumn::HoursPerDay, QStringLiteral("0"),
         QStringLiteral("Hours a Day of group 1 (Lobby): from above 0 to 24, or empty for 24; 0 "
                        "is too small")},
        {GroupColumn::Activity, QStringLiteral("150"),
         QStringLiteral("Activity % of group 1 (Lobby): from above 0 to 100, or empty for 100; "
                        "150 is too large")},
        {GroupColumn::CustomKbps, QStringLiteral("40000"),
         QStringLiteral("Custom kb/s of group 1 (Lobby): from above 0 to 32768, or empty for the "
                        "recommended rate; 40000 is too large")},
        {GroupColumn::CustomKbps, QStringLiteral("fast"),
         QStringLiteral("Custom kb/s of group 1 (Lobby): from above 0 to 32768, or empty for the "
                        "recommended rate; \"fast\" is not a number")},
        {GroupColumn::Cameras, QStringLiteral("24.5"),
         QStringLiteral("Cameras of group 1 (Lobby): a whole number from 1 to 100000; 24.5 is not "
                        "a whole number")},
        {GroupColumn::Cameras, QStringLiteral("100001"),
         QStringLiteral("Cameras of group 1 (Lobby): a whole number from 1 to 100000; 100001 is "
                        "too large")},
        {GroupColumn::Name, QString(101, QLatin1Char('n')),
         QStringLiteral("Name of group 1 (Lobby): text of at most 100 characters; it has 101 "
                        "characters")},
        // The cell takes the number, the site does not: the group's volume would be 0.
        {GroupColumn::CustomKbps, QStringLiteral("5e-324"),
         QStringLiteral("Custom kb/s of group 1 (Lobby): large enough that the group's volume is "
                        "above 0; 5e-324 makes it 0")},
    };
    // One copy serves all cases, because none of them may change a row. A value that slipped in
    // would make every later comparison fail as well.
    const std::vector<GroupRow> before = m_planner->model()->rows();
    QTableView* view = table();
    for (const auto& c : cases) {
        // Typed whole, key by key: nothing is dropped or clipped on the way.
        view->setFocus(Qt::OtherFocusReason);
        view->setCurrentIndex(m_planner->model()->index(0, static_cast<int>(c.column)));
        QTest::keyClick(view, Qt::Key_F2);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(editor != nullptr);
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        typeKeys(editor, c.text);
        // Shows that the editor takes the whole text, without a validator or length limit that
        // would cut, say, the name of 101 letters to a valid one before it is judged.
        QCOMPARE(editor->text(), c.text);
        QTest::keyClick(editor, Qt::Key_Return);
        // The view handles Enter from its event loop. Looking at once would find the editor open
        // even if the value had been taken, so the loop has to run before the checks below mean
        // anything.
        QTest::qWait(20);
        // Refused: the editor stays open with the text as typed, marked, and the reason shown.
        QCOMPARE(QApplication::focusWidget(), editor);
        QCOMPARE(editor->text(), c.text);
        // The same reason must appear in each place where it can be met: the editor's description,
        // the status line, the status line's description for screen readers, and the model's mark
        // on the cell.
        QCOMPARE(editor->accessibleDescription(), c.reason);
        QCOMPARE(labelText(*m_planner, "status"), c.reason);
        QCOMPARE(findControl<QLabel>(*m_planner, "status")->accessibleDescription(), c.reason);
        QCOMPARE(m_planner->model()->mark(view->currentIndex()), c.reason);
        QVERIFY(m_planner->model()->rows() == before);
        // Escape leaves the cell as it was.
        QTest::keyClick(editor, Qt::Key_Escape);
        QTRY_VERIFY(QApplication::focusWidget() == view);
        // Escape has to end with the cell editor. If it went on to the window, it would close the
        // planner.
        QVERIFY(m_planner->isVisible());
    }
    // Refused edits do not count as changes, so closing the window now would raise no prompt.
    QVERIFY(!m_planner->isWindowModified());
    // So in a group further down, named and counted as the table shows it.
    view->setCurrentIndex(m_planner->model()->index(2, static_cast<int>(GroupColumn::CustomKbps)));
    QTest::keyClick(view, Qt::Key_F2);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY(editor != nullptr);
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    typeKeys(editor, QStringLiteral("5e-324"));
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::qWait(20);
    QCOMPARE(labelText(*m_planner, "status"),
             QStringLiteral("Custom kb/s of group 3 (Parking): large enough that the group's "
                            "volume is above 0; 5e-324 makes it 0"));
    QTest::keyClick(editor, Qt::Key_Escape);
    QTRY_VERIFY(QApplication::focusWidget() == view);
    QVERIFY(m_planner->model()->rows() == before);

    // A drive size that does not read stops the results and says what it wants.
    auto* size = findControl<QComboBox>(*m_planner, "driveSize");
    // The box is editable, so the keys go to its inner line edit. No Enter follows: the site is
    // judged at each change of the text, and the answer is gone as soon as the text does not read.
    size->setFocus(Qt::TabFocusReason);
    QTest::keyClick(size->lineEdit(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(size->lineEdit(), QStringLiteral("1.5GB"));
    QVERIFY(!m_planner->answer().has_value());
    QCOMPARE(labelText(*m_planner, "status"),
             QStringLiteral("Drive size: wants a whole number of GB (1 TB is 1000 GB), found "
                            "\"1.5GB\""));
    // The dynamic property is how the window marks a site field as refused. The tests read it
    // where table cells have the model's mark.
    QVERIFY(size->property("refused").toBool());
    QCOMPARE(labelText(*m_planner, "drives"), QStringLiteral("-"));
    // The dashes stand where the settings give figures: the arrays of RAID 6, no installed or
    // idle drives for a recording time.
    QCOMPARE(labelText(*m_planner, "arrays"), QStringLiteral("-"));
    // isVisibleTo tells whether the label would show inside the planner, apart from whether the
    // planner itself is on screen. That matters most for the window further down, which is checked
    // while it has no answer at all.
    QVERIFY(findControl<QLabel>(*m_planner, "arrays")->isVisibleTo(m_planner.get()));
    for (const char* absent : {"installedDrives", "idleDrives"}) {
        QVERIFY2(!findControl<QLabel>(*m_planner, absent)->isVisibleTo(m_planner.get()), absent);
    }
    {
        // So from the start, in a plan refused before it was ever planned: no RAID, no time.
        SitePlan unset = examplePlan();
        // This plan has no RAID and a recording time of 0. There has been no earlier answer whose
        // labels could remain, so what is hidden follows from the settings alone. Without RAID the
        // layout must be hidden too, unlike in the window above.
        unset.raid = RaidLevel::None;
        unset.target = RecordingPeriod{0, 0.0};
        SitePlannerDlg fresh(unset);
        fresh.show();
        QVERIFY(!fresh.answer().has_value());
        QCOMPARE(labelText(fresh, "drives"), QStringLiteral("-"));
        for (const char* absent : {"arrays", "installedDrives", "idleDrives"}) {
            QVERIFY2(!findControl<QLabel>(fresh, absent)->isVisibleTo(&fresh), absent);
        }
        // cleanup looks after m_planner alone, so this local window clears its own mark before it
        // is destroyed at the end of the block.
        fresh.setWindowModified(false);
    }

    // So does a RAID 5 array of 2 drives.
    QTest::keyClick(size->lineEdit(), Qt::Key_A, Qt::ControlModifier);
    // The drive size is mended first. Otherwise the status line would go on naming it and the
    // refusal of the array size could not be seen there.
    QTest::keyClicks(size->lineEdit(), QStringLiteral("4TB"));
    auto* raid = findControl<QComboBox>(*m_planner, "raid");
    raid->setFocus(Qt::TabFocusReason);
    // RAID 5 stands just above RAID 6 in the list. It needs 3 drives an array at least, so the 2
    // typed next is refused.
    QTest::keyClick(raid, Qt::Key_Up);
    auto* array = findControl<QLineEdit>(*m_planner, "arraySize");
    array->setFocus(Qt::TabFocusReason);
    QTest::keyClick(array, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(array, QStringLiteral("2"));
    QCOMPARE(labelText(*m_planner, "status"),
             QStringLiteral("Array size: a whole number of 3 or more for RAID 5; 2 is too small"));
}

// Expected figures from tests/plan/plan_model.py.
void SitePlannerTest::resultsFollowTheSettings() {
    // The drive counts can be followed by hand. 28,950.2 GB on drives of 4000 GB take 7.24, so 8
    // data drives. RAID 6 arrays of at most 8 drives hold 6 data drives each, so two arrays with 2
    // parity drives each are needed. That gives 8 + 4 and 1 spare, 13 in all.
    openPlanner(examplePlan());
    QCOMPARE(labelText(*m_planner, "totalMbps"), QStringLiteral("55.3"));
    QCOMPARE(labelText(*m_planner, "gbPerDay"), QStringLiteral("482.5"));
    QCOMPARE(labelText(*m_planner, "volumeGb"), QStringLiteral("28,950.2"));
    QCOMPARE(labelText(*m_planner, "dataDrives"), QStringLiteral("8"));
    QCOMPARE(labelText(*m_planner, "parityDrives"), QStringLiteral("4"));
    QCOMPARE(labelText(*m_planner, "spareDrives"), QStringLiteral("1"));
    QCOMPARE(labelText(*m_planner, "drives"), QStringLiteral("13"));

    editCell(0, GroupColumn::Cameras, QStringLiteral("25"));
    // The size is typed in lower case with a blank, which must read as 2TB. The volume of 47,871.3
    // GB then takes 23.9 drives of 2000 GB, so 24. They fill four arrays with 6 data drives each,
    // which adds 8 parity drives, and the spare makes 33.
    auto* size = findControl<QComboBox>(*m_planner, "driveSize");
    size->setFocus(Qt::TabFocusReason);
    QTest::keyClick(size->lineEdit(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(size->lineEdit(), QStringLiteral("2 tb"));
    QCOMPARE(labelText(*m_planner, "totalMbps"), QStringLiteral("81.3"));
    QCOMPARE(labelText(*m_planner, "gbPerDay"), QStringLiteral("797.9"));
    QCOMPARE(labelText(*m_planner, "volumeGb"), QStringLiteral("47,871.3"));
    QCOMPARE(labelText(*m_planner, "dataDrives"), QStringLiteral("24"));
    QCOMPARE(labelText(*m_planner, "parityDrives"), QStringLiteral("8"));
    QCOMPARE(labelText(*m_planner, "drives"), QStringLiteral("33"));

    // Shown rounded, held exactly.
    const FigureTableModel* groups = m_planner->groupResults();
    // Total bandwidth can be followed from this row: 25 cameras at 2048 kb/s are 50 Mb/s, and with
    // 12.5 for Corridors and 18.75 for Parking the site has 81.25, shown as 81.3.
    const QStringList lobby = {"Lobby", "2,048", "50.0", "25.3", "606.4", "36,386.7"};
    const double lobbyExact[] = {2048.0, 50.0, 25.268554687499996, 606.4453124999999,
                                 36386.71874999999};
    for (int column = 0; column < lobby.size(); ++column) {
        QCOMPARE(groups->index(0, column).data().toString(), lobby[column]);
        // The name column has no figure, so lobbyExact starts with the second column and is read
        // one place earlier. The user role holds the unrounded number that the display role
        // rounds.
        if (column > 0) {
            QCOMPARE(groups->index(0, column).data(Qt::UserRole).toDouble(),
                     lobbyExact[column - 1]);
        }
    }
    QCOMPARE(groups->index(0, 3).data(Qt::ToolTipRole).toString(),
             QStringLiteral("What the group writes in an hour while recording. Exactly "
                            "25.268554687499996."));
    // The comparison plans the same site on each size of the extended list, one row a size.
    const FigureTableModel* compare = m_planner->sizeResults();
    QCOMPARE(compare->rowCount(), 25);
    // The comparison holds the old size list's 80GB first and 24TB last, with RAID 6 and a spare.
    QCOMPARE(compare->index(0, 0).data().toString(), QStringLiteral("80GB"));
    QCOMPARE(compare->index(24, 0).data().toString(), QStringLiteral("24TB"));
    // The size the site is planned on is marked.
    QCOMPARE(compare->chosenRow(), 12);
    QCOMPARE(compare->index(12, 0).data().toString(), QStringLiteral("2TB (chosen)"));
    // Raw capacity counts all 33 drives of 2 TB, parity and spare included. Usable capacity counts
    // the 24 data drives.
    QCOMPARE(labelText(*m_planner, "rawTb"), QStringLiteral("66.0"));
    QCOMPARE(labelText(*m_planner, "usableTb"), QStringLiteral("48.0"));
    // A new size is brought into view; an edit that keeps it leaves the table where it is.
    auto* sizes = findControl<QTableView>(*m_planner, "comparison");
    const auto inView = [&](int row) {
        // A row counts as in view if the rectangle of its first cell lies wholly inside the
        // viewport. A cell scrolled away has a rectangle outside it.
        return sizes->viewport()->rect().contains(sizes->visualRect(compare->index(row, 0)));
    };
    QVERIFY(inView(12));
    // Scrolling to the top pushes the chosen row out of sight on purpose. The edit of a camera
    // count recalculates the table but keeps the drive size, so the view must not jump back to
    // that row.
    sizes->scrollToTop();
    QVERIFY(!inView(12));
    editCell(1, GroupColumn::Cameras, QStringLiteral("21"));
    QVERIFY(!inView(12));
    // Another size moves the mark to the last row, which has to be scrolled into view. Afterwards
    // size and camera count are put back, so that the figures below are those from before.
    QTest::keyClick(size->lineEdit(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(size->lineEdit(), QStringLiteral("24TB"));
    QCOMPARE(compare->chosenRow(), 24);
    QVERIFY(inView(24));
    QTest::keyClick(size->lineEdit(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(size->lineEdit(), QStringLiteral("2TB"));
    editCell(1, GroupColumn::Cameras, QStringLiteral("20"));
    QCOMPARE(labelText(*m_planner, "rawTb"), QStringLiteral("66.0"));

    // The bars show GB per day, one for each group in table order: the first has the exact 606.445
    // of the Lobby row, and the last the rounded text for Parking.
    const auto& bars = findControl<BarChartWidget>(*m_planner, "chart")->bars();
    QCOMPARE(bars.size(), std::size_t{3});
    QCOMPARE(bars[0].label, QStringLiteral("Lobby"));
    QCOMPARE(bars[0].value, 606.4453124999999);
    QCOMPARE(bars[2].valueText, QStringLiteral("39.8"));
}

// With installed drives given, the calculation runs the other way. 12 drives less 1 spare make
// arrays of 6 and 5, which leaves 7 data drives, or 28,000 GB. At 482.503 GB a day that lasts
// 58.03 days, held as 58 days and 0 whole hours. The volume shown is what those 58 days write,
// 27,985.2 GB, and not the full 28,000.
void SitePlannerTest::installedDrivesGiveTheTimeHeld() {
    openPlanner(examplePlan());
    QTest::keyClick(m_planner->windowHandle(), Qt::Key_I, Qt::AltModifier);
    QTRY_VERIFY(findControl<QRadioButton>(*m_planner, "drivesTarget")->isChecked());
    auto* installed = findControl<QLineEdit>(*m_planner, "drivesInstalled");
    QVERIFY(installed->isEnabled());
    QVERIFY(!findControl<QLineEdit>(*m_planner, "days")->isEnabled());
    installed->setFocus(Qt::TabFocusReason);
    QTest::keyClick(installed, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(installed, QStringLiteral("12"));
    QCOMPARE(labelText(*m_planner, "period"), QStringLiteral("58 days 0 hours held"));
    QCOMPARE(labelText(*m_planner, "volumeGb"), QStringLiteral("27,985.2"));
    QCOMPARE(labelText(*m_planner, "dataDrives"), QStringLiteral("7"));
    QCOMPARE(labelText(*m_planner, "parityDrives"), QStringLiteral("4"));
    QCOMPARE(labelText(*m_planner, "drives"), QStringLiteral("12"));
    QCOMPARE(labelText(*m_planner, "installedDrives"), QStringLiteral("12"));
    QCOMPARE(labelText(*m_planner, "idleDrives"), QStringLiteral("0"));
    QCOMPARE(labelText(*m_planner, "arrays"), QStringLiteral("2 arrays: 6 + 5 drives"));
    // No drive is idle, so there is nothing to note and the label takes no room.
    QVERIFY(!findControl<QLabel>(*m_planner, "notes")->isVisibleTo(m_planner.get()));
    // With 11 drives, 2 are left idle: 7 data drives, their 4 parity drives and the spare
    // would need 12.
    QTest::keyClick(installed, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(installed, QStringLiteral("11"));
    // The 9 drives used are one full array of 8 and the spare.
    QCOMPARE(labelText(*m_planner, "drives"), QStringLiteral("9"));
    QCOMPARE(labelText(*m_planner, "idleDrives"), QStringLiteral("2"));
    QCOMPARE(labelText(*m_planner, "notes"),
             QStringLiteral("2 of the 11 installed drives are left idle."));
    QVERIFY(findControl<QLabel>(*m_planner, "notes")->isVisibleTo(m_planner.get()));
    // Too few for RAID 6 and a spare: the status line says the least count.
    QTest::keyClick(installed, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(installed, QStringLiteral("4"));
    // RAID 6 needs 4 drives for its smallest array, and the spare makes 5. The refused field is
    // marked and the figures change to dashes, as with any other refused setting.
    QCOMPARE(labelText(*m_planner, "status"),
             QStringLiteral("Drives installed: at least 5 for RAID 6 and 1 spare; 4 are too few"));
    QVERIFY(installed->property("refused").toBool());
    QCOMPARE(labelText(*m_planner, "drives"), QStringLiteral("-"));
}

// The limits follow from the space on the 8 data drives, 32,000 GB. Corridors and Parking take
// 11,484.6 of it, which leaves 20,515.4. A Lobby camera writes 1,455.5 GB in the 60 days, so 14
// cameras fit and a 15th does not.
void SitePlannerTest::whatFitsForTheSelectedGroup() {
    openPlanner(examplePlan());
    auto* fits = findControl<QLabel>(*m_planner, "whatFits");
    QVERIFY(fits->text().contains(QStringLiteral("\"Lobby\" within the 13 drives needed now")));
    QVERIFY(fits->text().contains(QStringLiteral("up to 14 cameras")));
    QVERIFY(fits->text().contains(QStringLiteral("up to 2,406 kb/s")));

    // Moving to another row answers for that group.
    QTableView* view = table();
    view->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClick(view, Qt::Key_Down);
    // Two presses from the first row reach Parking. It may use 5,437.7 GB beside the other two
    // groups and takes 149.2 GB a camera, so 36 cameras fit. With its 16 cameras kept, its 1200
    // kb/s may rise by the same ratio, to about 2,732.6.
    QCOMPARE(m_planner->selectedGroup(), 2);
    QCOMPARE(m_planner->fit()->maxCameras, 36);
    QCOMPARE(m_planner->fit()->maxCustomKbps, 2732.649336707312);
    QVERIFY(fits->text().contains(QStringLiteral("up to 36 cameras")));

    QTest::keyClick(m_planner->windowHandle(), Qt::Key_I, Qt::AltModifier);
    QTRY_VERIFY(findControl<QRadioButton>(*m_planner, "drivesTarget")->isChecked());
    auto* installed = findControl<QLineEdit>(*m_planner, "drivesInstalled");
    installed->setFocus(Qt::TabFocusReason);
    QTest::keyClick(installed, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(installed, QStringLiteral("12"));
    // Changing the target moved the focus to the site settings, so the table needs it back before
    // the arrow key. Up then goes from Parking to Corridors.
    view->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(view, Qt::Key_Up);
    // Here the limit is the time already held, 58 days or 1392 hours, and not a number of drives.
    // Corridors has 20 cameras now, and one more would shorten that time. The small remainder
    // shows in the rate, which may rise from 640 to about 641.
    QCOMPARE(m_planner->fit()->maxCameras, 20);
    QCOMPARE(m_planner->fit()->maxCustomKbps, 641.0788383585988);
    QVERIFY(fits->text().contains(QStringLiteral("still holding at least 1392 hours")));
}

void SitePlannerTest::addDuplicateRemoveByKeysAndButtons() {
    openPlanner(examplePlan());
    PlanTableModel* model = m_planner->model();
    QTableView* view = table();
    view->setFocus(Qt::OtherFocusReason);
    view->setCurrentIndex(model->index(0, 0));
    // Insert puts the new group right below the current one and makes it current. It copies the
    // settings, here the 12 cameras of Lobby, but gets a numbered name of its own.
    QTest::keyClick(view, Qt::Key_Insert);
    QCOMPARE(model->rowCount(), 4);
    QCOMPARE(model->rows()[1].name, std::string("Group 4"));
    QCOMPARE(model->rows()[1].cameras, 12);
    QCOMPARE(m_planner->selectedGroup(), 1);
    // Ctrl+D copies the group just added, which has become the current one, and its name gets the
    // ending " copy".
    QTest::keyClick(view, Qt::Key_D, Qt::ControlModifier);
    QCOMPARE(model->rowCount(), 5);
    QCOMPARE(model->rows()[2].name, std::string("Group 4 copy"));
    // Removing the copy moves Corridors up into its row, and the selection stays on that row
    // number. Up and Delete then remove the group added first, which leaves the three of the
    // example.
    QTest::keyClick(view, Qt::Key_Delete);
    QCOMPARE(model->rows()[2].name, std::string("Corridors"));
    QCOMPARE(m_planner->selectedGroup(), 2);
    QTest::keyClick(view, Qt::Key_Up);
    QTest::keyClick(view, Qt::Key_Delete);
    QCOMPARE(model->rowCount(), 3);
    QCOMPARE(model->rows()[1].name, std::string("Corridors"));
    QCOMPARE(m_planner->answer()->groups.size(), std::size_t{3});

    // The buttons act on the current group like the keys. After the removals above that is
    // Corridors.
    QTest::mouseClick(findControl<QPushButton>(*m_planner, "duplicateGroup"), Qt::LeftButton);
    QCOMPARE(model->rows()[2].name, std::string("Corridors copy"));
    QTest::mouseClick(findControl<QPushButton>(*m_planner, "addGroup"), Qt::LeftButton);
    QCOMPARE(model->rowCount(), 5);
    // Removing every group is allowed. The site is then refused as a whole with a reason of its
    // own, and Add must still work although there is no group to copy settings from.
    for (int i = 0; i < 5; ++i) {
        QTest::mouseClick(findControl<QPushButton>(*m_planner, "removeGroup"), Qt::LeftButton);
    }
    QCOMPARE(model->rowCount(), 0);
    QCOMPARE(labelText(*m_planner, "status"),
             QStringLiteral("Camera groups: at least one group is wanted; there is none"));
    QTest::mouseClick(findControl<QPushButton>(*m_planner, "addGroup"), Qt::LeftButton);
    QCOMPARE(model->rowCount(), 1);
    QVERIFY(m_planner->answer().has_value());
}

// Saves an edited plan, changes it again, then opens the saved file. The edit kept from before the
// save is what must come back, so the camera count typed in between must be gone.
void SitePlannerTest::fileRoundTrip() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("lobby-and-parking.json"));
    openPlanner(examplePlan());
    editCell(2, GroupColumn::HoursPerDay, QStringLiteral("10.5"));
    // windowTitle returns the text with its [*] placeholder, which Qt replaces with the changed
    // mark on screen. The title is thus the same before and after a change, and isWindowModified
    // has to be checked apart.
    QCOMPARE(m_planner->windowTitle(), QStringLiteral("Untitled[*] - Site Planner"));
    const SitePlan edited = m_planner->plan();

    m_chooser.answers = {path};
    QTest::keyClick(m_planner.get(), Qt::Key_S, Qt::ControlModifier);
    // The plan has no file yet, so plain Save asks for one, once, and as a plan to be saved rather
    // than an export.
    QVERIFY(m_chooser.asked == std::vector<PlanFileKind>{PlanFileKind::SavePlan});
    QVERIFY(!m_planner->isWindowModified());
    QCOMPARE(m_planner->windowTitle(), QStringLiteral("lobby-and-parking.json[*] - Site Planner"));
    QVERIFY(readPlanFile(path) == edited);

    // A change, then Open: the prompt is answered with Discard and the file comes back.
    editCell(0, GroupColumn::Cameras, QStringLiteral("3"));
    QVERIFY(m_planner->isWindowModified());
    // This reply counts for every box raised from here on. The check for exactly one box shows
    // that opening asked once and reported no error.
    m_boxes->answer = [](const MessageBoxRequest&) { return QMessageBox::Discard; };
    m_chooser.answers = {path};
    QTest::keyClick(m_planner.get(), Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(m_boxes->boxes().size(), std::size_t{1});
    QCOMPARE(m_boxes->boxes()[0].text, QStringLiteral("The plan has unsaved changes. Save them?"));
    QVERIFY(m_planner->plan() == edited);
    QVERIFY(!m_planner->isWindowModified());
    QCOMPARE(m_planner->windowTitle(), QStringLiteral("lobby-and-parking.json[*] - Site Planner"));
}

// A customized group may leave out the resolution, the standard and the frame rate; what it gives
// of them is kept, shown as not in force, and written back as it was read.
void SitePlannerTest::customizedGroupsWrittenBackAsRead() {
    // The four groups cover the cases: nothing beside the rate, all three fields beside it, the
    // frame rate alone, and a group without a customized rate.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("customized.json"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(R"({"storage": "4TB", "raid": "raid5", "arraySize": 6, "spares": 0, "days": 30,
        "hours": 0, "groups": [
        {"name": "Bare", "cameras": 2, "customKbps": 700},
        {"name": "Kept", "cameras": 3, "resolution": "2CIF", "standard": "NTSC",
         "frameRate": "15 FPS", "customKbps": 900},
        {"name": "Rate only", "cameras": 1, "frameRate": "6 FPS", "customKbps": 300},
        {"name": "Plain", "cameras": 4, "resolution": "CIF", "standard": "PAL",
         "frameRate": "25 FPS"}]})");
    file.close();
    openPlanner(SitePlan{});
    QVERIFY(m_planner->openFile(path));
    QVERIFY(m_boxes->boxes().empty());
    QVERIFY(labelText(*m_planner, "status").isEmpty());

    const PlanTableModel* model = m_planner->model();
    const auto name = [&](int row, GroupColumn column) {
        // The accessible text tells a value that is missing from one that is kept but has no
        // effect, so the tests read the state of the cell from there.
        return model->index(row, static_cast<int>(column)).data(Qt::AccessibleTextRole).toString();
    };
    QCOMPARE(name(0, GroupColumn::Resolution), QStringLiteral("Resolution of group 1: not given"));
    QCOMPARE(name(0, GroupColumn::Standard), QStringLiteral("Standard of group 1: not given"));
    QCOMPARE(name(0, GroupColumn::FrameRate), QStringLiteral("Frame Rate of group 1: not given"));
    QCOMPARE(name(1, GroupColumn::Resolution),
             QStringLiteral("Resolution of group 2: 2CIF, not in force"));
    QCOMPARE(name(1, GroupColumn::Standard),
             QStringLiteral("Standard of group 2: NTSC, not in force"));
    QCOMPARE(name(1, GroupColumn::FrameRate),
             QStringLiteral("Frame Rate of group 2: 15 FPS, not in force"));
    QCOMPARE(name(2, GroupColumn::Resolution), QStringLiteral("Resolution of group 3: not given"));
    QCOMPARE(name(2, GroupColumn::FrameRate),
             QStringLiteral("Frame Rate of group 3: 6 FPS, not in force"));
    QCOMPARE(name(3, GroupColumn::FrameRate), QStringLiteral("Frame Rate of group 4: 25 FPS"));

    // Saved again, each group names what it named when read, and nothing more.
    const QString again = dir.filePath(QStringLiteral("again.json"));
    QVERIFY(m_planner->saveFile(again));
    QFile saved(again);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const auto groups = nlohmann::json::parse(saved.readAll().toStdString()).at("groups");
    QCOMPARE(groups.size(), std::size_t{4});
    // A null pointer means that the key must be absent from the saved group, not merely empty. A
    // rate of 0 means the same for customKbps.
    const struct {
        const char* resolution;
        const char* standard;
        const char* frameRate;
        double customKbps;
    } expected[] = {{nullptr, nullptr, nullptr, 700.0},
                    {"2CIF", "NTSC", "15 FPS", 900.0},
                    {nullptr, nullptr, "6 FPS", 300.0},
                    {"CIF", "PAL", "25 FPS", 0.0}};
    for (std::size_t i = 0; i < groups.size(); ++i) {
        const auto& group = groups[i];
        const auto& want = expected[i];
        const auto check = [&](const char* key, const char* value) {
            // Compares presence with what is wanted in both directions, so a key written in
            // addition fails just as a lost one does.
            QVERIFY2(group.contains(key) == (value != nullptr), key);
            if (value != nullptr) {
                QCOMPARE(QString::fromStdString(group.at(key).get<std::string>()),
                         QString::fromLatin1(value));
            }
        };
        check("resolution", want.resolution);
        check("standard", want.standard);
        check("frameRate", want.frameRate);
        QCOMPARE(group.contains("customKbps"), want.customKbps > 0.0);
        if (want.customKbps > 0.0) {
            QCOMPARE(group.at("customKbps").get<double>(), want.customKbps);
        }
    }
    // Compares the two plans whole, which also covers the site settings and the group fields that
    // the loop above does not name.
    QVERIFY(readPlanFile(again) == readPlanFile(path));

    // The CSV export leaves out what the group does not give, and the frame rate kept beside a
    // customized rate, which is not in force.
    const QString csvPath = dir.filePath(QStringLiteral("customized.csv"));
    QVERIFY(m_planner->exportCsv(csvPath));
    QFile csv(csvPath);
    QVERIFY(csv.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(csv.readAll()).split(QStringLiteral("\r\n"));
    // The hours and activity were not in the file, yet they appear as 24 and 100: the export
    // writes the values in force for them. Resolution, standard and frame rate stay empty where
    // the group gives none.
    QVERIFY2(lines[1].startsWith(QStringLiteral("Bare,2,,,,700,24,100,")), qPrintable(lines[1]));
    QVERIFY2(lines[2].startsWith(QStringLiteral("Kept,3,2CIF,NTSC,,900,24,100,")),
             qPrintable(lines[2]));
    QVERIFY2(lines[3].startsWith(QStringLiteral("Rate only,1,,,,300,24,100,")),
             qPrintable(lines[3]));

    // Back to the recommended rate, the group gives all three again: the ones the row holds.
    editCell(0, GroupColumn::CustomKbps, QString());
    QCOMPARE(name(0, GroupColumn::Resolution), QStringLiteral("Resolution of group 1: 4CIF"));
    const SitePlan plan = m_planner->plan();
    // With the customized rate gone, the group depends on resolution and standard, so the plan has
    // to mark both as given and the rate has to be a position in the frame rate list again.
    QVERIFY(plan.groups[0].givesResolution && plan.groups[0].givesStandard);
    QVERIFY(std::holds_alternative<FrameRatePosition>(plan.groups[0].rate));
}

// 10000 groups at most, as plan files hold them: Add and Duplicate say why they add none, by
// keys and buttons alike, and a file of more does not open. A name is taken at its most
// characters, and a copy of it is cut to leave room for " copy".
void SitePlannerTest::takesNoMoreGroupsThanAPlanHolds() {
    SitePlan plan = examplePlan();
    // One group short of the limit, so that a single copy reaches it and the next one is refused.
    plan.groups.resize(9999, plan.groups[0]);
    openPlanner(plan);
    PlanTableModel* model = m_planner->model();
    QTableView* view = table();
    view->setFocus(Qt::OtherFocusReason);
    view->setCurrentIndex(model->index(0, 0));
    const QString longest(100, QLatin1Char('n'));
    editCell(0, GroupColumn::Name, longest);
    QCOMPARE(QString::fromStdString(model->rows()[0].name), longest);
    QTest::keyClick(view, Qt::Key_D, Qt::ControlModifier);
    // The copy must not break the name limit either. The ending takes 5 characters, so 95 of the
    // 100 letters are kept and the copy again has exactly 100.
    QCOMPARE(model->rowCount(), 10000);
    QCOMPARE(QString::fromStdString(model->rows()[1].name),
             QString(95, QLatin1Char('n')) + QStringLiteral(" copy"));
    QVERIFY(m_planner->answer().has_value());

    const QString full =
        QStringLiteral("Camera groups: 1 to 10000 camera groups; the plan has 10000 already");
    // The refused attempts below must leave rows and selection alone. The status text is the same
    // for all four, so it is checked after the first and again after the last.
    const std::vector<GroupRow> before = model->rows();
    QTest::keyClick(view, Qt::Key_Insert);
    QCOMPARE(labelText(*m_planner, "status"), full);
    QTest::keyClick(view, Qt::Key_D, Qt::ControlModifier);
    QTest::mouseClick(findControl<QPushButton>(*m_planner, "addGroup"), Qt::LeftButton);
    QTest::mouseClick(findControl<QPushButton>(*m_planner, "duplicateGroup"), Qt::LeftButton);
    QCOMPARE(labelText(*m_planner, "status"), full);
    QVERIFY(model->rows() == before);
    QCOMPARE(m_planner->selectedGroup(), 1);
    // One removed makes room for one.
    view->setCurrentIndex(model->index(9999, 0));
    // The group at the far end is removed, which keeps the first copy in place. Its name is
    // therefore still taken when the first group is copied again.
    QTest::keyClick(view, Qt::Key_Delete);
    view->setCurrentIndex(model->index(0, 0));
    QTest::keyClick(view, Qt::Key_D, Qt::ControlModifier);
    QCOMPARE(model->rowCount(), 10000);
    // The ending " copy 2" is 7 characters long, so the name is cut to 93 letters to come to 100
    // once more.
    QCOMPARE(QString::fromStdString(model->rows()[1].name),
             QString(93, QLatin1Char('n')) + QStringLiteral(" copy 2"));
    QVERIFY(m_boxes->boxes().empty());

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("many.json"));
    SitePlan many = examplePlan();
    // writePlanJson writes more groups than a plan may have, which makes it possible to produce a
    // file that the reader must refuse.
    many.groups.resize(10001, many.groups[0]);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromStdString(writePlanJson(many)));
    file.close();
    QVERIFY(!m_planner->openFile(path));
    QCOMPARE(m_boxes->boxes().size(), std::size_t{1});
    QCOMPARE(m_boxes->boxes()[0].text,
             QStringLiteral("Cannot open the plan:\nmany.json:8:13: groups: wants an array of 1 "
                            "to 10000 camera groups, found 10001 groups"));
    // The refused file must leave the groups in the window as they were.
    QCOMPARE(model->rowCount(), 10000);
    m_planner->setWindowModified(false);
}

void SitePlannerTest::unreadableFileKeepsThePlan() {
    QTemporaryDir dir;
    const QString bad = dir.filePath(QStringLiteral("bad.json"));
    QFile file(bad);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("{\"storage\": \"4TB\", \"groups\": [{\"cameras\": 0}]}\n");
    file.close();
    openPlanner(examplePlan());
    // The edit makes the plan a changed one, so the loop can check that a failed opening keeps the
    // changed mark as well as the values and the title.
    editCell(0, GroupColumn::Cameras, QStringLiteral("5"));
    const SitePlan before = m_planner->plan();
    const QString title = m_planner->windowTitle();

    // One file exists but is refused by the reader, the other does not exist. Both must end in a
    // single warning. Boxes are cleared at each turn, so the check after the loop looks at the
    // message for the missing file.
    for (const QString& path : {bad, dir.filePath(QStringLiteral("missing.json"))}) {
        m_boxes->clear();
        QVERIFY(!m_planner->openFile(path));
        QCOMPARE(m_boxes->boxes().size(), std::size_t{1});
        QCOMPARE(m_boxes->boxes()[0].icon, MessageIcon::Warning);
        QVERIFY(m_planner->plan() == before);
        QVERIFY(m_planner->isWindowModified());
        QCOMPARE(m_planner->windowTitle(), title);
    }
    QVERIFY(m_boxes->boxes()[0].text.startsWith(QStringLiteral("Cannot read ")));
}

// A plan whose recording time is not set yet is saved as it stands; the companion refuses the
// file, saying why. Anything else that keeps a plan from being planned is said before a file is
// asked for.
void SitePlannerTest::savesAnUnfinishedPlanAsItStands() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("unfinished.json"));
    openPlanner(examplePlan());
    // Both fields have to be 0 for the time to count as not set, since days or hours alone would
    // make a recording time. They are checked in a second loop, after both have been typed.
    for (const char* field : {"days", "hours"}) {
        auto* edit = findControl<QLineEdit>(*m_planner, field);
        edit->setFocus(Qt::TabFocusReason);
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, QStringLiteral("0"));
    }
    for (const char* field : {"days", "hours"}) {
        QVERIFY(findControl<QLineEdit>(*m_planner, field)->property("refused").toBool());
    }
    const QString notSet =
        QStringLiteral("Days and Hours: not set yet; a recording time above 0 is wanted");
    // One refusal belongs to two fields, so the text names both and both are marked.
    QCOMPARE(labelText(*m_planner, "status"), notSet);
    QCOMPARE(labelText(*m_planner, "drives"), QStringLiteral("-"));
    QCOMPARE(findControl<QLineEdit>(*m_planner, "days")->accessibleDescription(), notSet);

    m_chooser.answers = {path};
    QTest::keyClick(m_planner.get(), Qt::Key_S, Qt::ControlModifier);
    // Save goes through without a message although the plan has no answer: a recording time not
    // yet set is the exception to the rule that a refused plan is not saved.
    QVERIFY(m_boxes->boxes().empty());
    QVERIFY(m_chooser.asked == std::vector<PlanFileKind>{PlanFileKind::SavePlan});
    QVERIFY(!m_planner->isWindowModified());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const std::string saved = file.readAll().toStdString();
    // readPlanJsonAsIs gives the plan together with its refusals, where readPlanJson would give an
    // error. That way the saved values can be compared and the single refusal be named.
    const auto read = readPlanJsonAsIs(saved, "unfinished.json");
    QVERIFY(read);
    QCOMPARE(read.value->refusals.size(), std::size_t{1});
    QCOMPARE(read.value->refusals[0].refusal.field, std::string("days"));
    SitePlan expected = examplePlan();
    expected.target = RecordingPeriod{0, 0.0};
    QVERIFY(read.value->plan == expected);

    QProcess companion;
    companion.start(QStringLiteral(OMBRIX_CALC_PROGRAM), {QStringLiteral("plan"), path});
    QVERIFY(companion.waitForFinished(30000));
    // The companion reads the same file but must refuse it with exit code 2 and give the reason on
    // its error output.
    QCOMPARE(companion.exitCode(), 2);
    const QString said = QString::fromUtf8(companion.readAllStandardError());
    QVERIFY2(said.contains(QStringLiteral("days: not set yet")), qPrintable(said));

    // Hours out of range are not a plan left unfinished: Save As says so before it asks.
    auto* hours = findControl<QLineEdit>(*m_planner, "hours");
    hours->setFocus(Qt::TabFocusReason);
    QTest::keyClick(hours, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(hours, QStringLiteral("30"));
    // An answer is ready, so a question to the chooser would be answered and the file written. The
    // count of questions staying at 1 shows that the refusal came first.
    m_chooser.answers = {dir.filePath(QStringLiteral("other.json"))};
    QTest::keyClick(m_planner.get(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(m_chooser.asked.size(), std::size_t{1});
    QCOMPARE(m_boxes->boxes().size(), std::size_t{1});
    QCOMPARE(m_boxes->boxes()[0].text,
             QStringLiteral("The plan cannot be saved until this is corrected:\nHours: from 0 up "
                            "to but not including 24; 30 is too large"));
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("other.json"))));
    // Nor does Save, to the file it has.
    QTest::keyClick(m_planner.get(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(m_boxes->boxes().size(), std::size_t{2});
    // The file is still open from the check above and has been read to its end, so it is read
    // again from the start. The content must be what the first save wrote.
    file.seek(0);
    QCOMPARE(file.readAll().toStdString(), saved);
}

// A name longer than a plan holds, from a file, opens marked: no results, nothing saved or
// exported that a reader would refuse; cut to the most characters, the results come.
void SitePlannerTest::opensANameTooLongMarked() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("long.json"));
    SitePlan plan = examplePlan();
    // writePlanJson writes the name in full, so the file holds the 150 characters that a typed
    // edit would be refused for.
    plan.groups[1].name.assign(150, 'c');
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromStdString(writePlanJson(plan)));
    file.close();
    openPlanner(examplePlan());
    QVERIFY(m_planner->openFile(path));
    QVERIFY(m_boxes->boxes().empty());
    // A name this long is cut to 40 letters and dots inside the message, so the status line stays
    // readable. The same text is expected as the cell's mark.
    const QString reason =
        QStringLiteral("Name of group 2 (%1...): wants text of at most 100 characters, found 150 "
                       "characters")
            .arg(QString(40, QLatin1Char('c')));
    QCOMPARE(labelText(*m_planner, "status"), reason);
    QCOMPARE(m_planner->model()->mark(m_planner->model()->index(1, 0)), reason);
    QVERIFY(!m_planner->answer().has_value());
    // The window can hold this plan, but neither savable nor the export accepts it. The export
    // says so in one box.
    QVERIFY(!m_planner->savable());
    QVERIFY(!m_planner->exportCsv(dir.filePath(QStringLiteral("long.csv"))));
    QCOMPARE(m_boxes->boxes().size(), std::size_t{1});
    // Another cell's edit judges the name with it, of its own group or of another.
    editCell(0, GroupColumn::Cameras, QStringLiteral("13"));
    QCOMPARE(labelText(*m_planner, "status"), reason);
    editCell(1, GroupColumn::Cameras, QStringLiteral("21"));
    QCOMPARE(labelText(*m_planner, "status"), reason);
    // An edit of another cell in the refused group is taken all the same. If it were not, a file
    // with two bad values could not be mended one value at a time.
    QCOMPARE(m_planner->model()->rows()[1].cameras, 21);
    // Exactly 100 characters is still allowed. The mark goes, and the answer and the right to save
    // come back with the same edit.
    editCell(1, GroupColumn::Name, QString(100, QLatin1Char('c')));
    QVERIFY(m_planner->answer().has_value());
    QVERIFY(m_planner->model()->mark(m_planner->model()->index(1, 0)).isEmpty());
    QVERIFY(m_planner->savable());
    m_planner->setWindowModified(false);
}

// A plan file with values out of their ranges opens with them marked, refused until they are
// mended; mended by typing, the results come.
void SitePlannerTest::opensValuesOutOfRangeMarked() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("to-mend.json"));
    QFile example(QStringLiteral(OMBRIX_EXAMPLE_PLAN));
    QVERIFY(example.open(QIODevice::ReadOnly));
    QByteArray text = example.readAll();
    // The values are replaced in the text of the example file, so the spelling, blanks included,
    // must match that file. A pattern that is not found changes nothing, and the checks of the
    // opened values below then fail.
    text.replace("\"days\": 60", "\"days\": 99999");
    text.replace("\"cameras\": 12", "\"cameras\": 0");
    text.replace("\"activityPercent\": 35", "\"activityPercent\": 150");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
    file.close();

    openPlanner(examplePlan());
    QVERIFY(m_planner->openFile(path));
    QVERIFY(m_boxes->boxes().empty());
    QCOMPARE(m_planner->windowTitle(), QStringLiteral("to-mend.json[*] - Site Planner"));
    // The bad values are shown as the file has them, not clipped to the range: 99999 days, 0
    // cameras and 150 percent.
    QCOMPARE(m_planner->siteTexts().days, QStringLiteral("99999"));
    QCOMPARE(m_planner->model()->rows()[0].cameras, 0);
    QCOMPARE(m_planner->model()->rows()[2].activityPercent, 150.0);
    // The status line gives the first refusal, with site settings before groups, and counts the
    // rest. Three values are bad, so it names the days and speaks of 2 more.
    QCOMPARE(labelText(*m_planner, "status"),
             QStringLiteral("Days: a whole number from 0 to 36500; 99999 is too large (and 2 "
                            "more, marked)"));
    QVERIFY(findControl<QLineEdit>(*m_planner, "days")->property("refused").toBool());
    PlanTableModel* model = m_planner->model();
    const QModelIndex cameras = model->index(0, static_cast<int>(GroupColumn::Cameras));
    const QModelIndex activity = model->index(2, static_cast<int>(GroupColumn::Activity));
    QCOMPARE(model->mark(cameras),
             QStringLiteral("Cameras of group 1 (Lobby): a whole number from 1 to 100000; 0 is "
                            "too small"));
    QCOMPARE(activity.data(Qt::ToolTipRole).toString(),
             QStringLiteral("Activity % of group 3 (Parking): from above 0 to 100, or empty for "
                            "100; 150 is too large"));
    QVERIFY(activity.data(Qt::BackgroundRole).isValid());
    // A cell with a good value has no background of its own, so the colour does set the bad cells
    // apart.
    QVERIFY(!model->index(1, 1).data(Qt::BackgroundRole).isValid());
    QCOMPARE(labelText(*m_planner, "drives"), QStringLiteral("-"));

    // Mended one by one, as a user does; the marks go as their values are mended.
    auto* days = findControl<QLineEdit>(*m_planner, "days");
    days->setFocus(Qt::TabFocusReason);
    QTest::keyClick(days, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(days, QStringLiteral("60"));
    QVERIFY(!days->property("refused").toBool());
    // With the days mended, the next refusal moves up into the status line and the count falls to
    // 1.
    QCOMPARE(labelText(*m_planner, "status"),
             QStringLiteral("Cameras of group 1 (Lobby): a whole number from 1 to 100000; 0 is "
                            "too small (and 1 more, marked)"));
    editCell(0, GroupColumn::Cameras, QStringLiteral("12"));
    QVERIFY(model->mark(cameras).isEmpty());
    // One bad value is enough to hold the figures back, so the dash stays until the activity is
    // mended too.
    QCOMPARE(labelText(*m_planner, "drives"), QStringLiteral("-"));
    editCell(2, GroupColumn::Activity, QStringLiteral("35"));
    QVERIFY(model->mark(activity).isEmpty());
    QVERIFY(labelText(*m_planner, "status").isEmpty());
    QCOMPARE(labelText(*m_planner, "drives"), QStringLiteral("13"));
    QCOMPARE(labelText(*m_planner, "volumeGb"), QStringLiteral("28,950.2"));
    // Mending has to bring back the very plan of the example, with nothing else changed by opening
    // the file in its bad state.
    QVERIFY(m_planner->plan() == examplePlan());
}

void SitePlannerTest::failedWriteKeepsThePlan() {
    QTemporaryDir dir;
    const QString good = dir.filePath(QStringLiteral("site.json"));
    openPlanner(examplePlan());
    // The first save gives the window a file of its own. The failed attempts below must neither
    // change that file nor make the window forget it.
    QVERIFY(m_planner->saveFile(good));
    // Read in a lambda so that the file is closed again at once and no open handle is in the way
    // of the saves that follow.
    const QByteArray saved = [&] {
        QFile f(good);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    editCell(0, GroupColumn::Cameras, QStringLiteral("7"));
    const SitePlan before = m_planner->plan();

    // A directory that does not exist, and a folder where the file should be.
    const QString missing = dir.filePath(QStringLiteral("no-such-folder/site.json"));
    // A folder with the name of the wanted file makes the write fail although its parent exists.
    // The other path fails because the parent is missing.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("taken.json")));
    for (const QString& path : {missing, dir.filePath(QStringLiteral("taken.json"))}) {
        m_boxes->clear();
        m_chooser.answers = {path};
        QTest::keyClick(m_planner.get(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(m_boxes->boxes().size(), std::size_t{1});
        QVERIFY(m_boxes->boxes()[0].text.startsWith(QStringLiteral("Cannot write ") + path));
        QVERIFY(m_planner->plan() == before);
        QVERIFY(m_planner->isWindowModified());
        // The path in the window changes only after a successful write. Otherwise the next plain
        // Save would go to a place that cannot be written.
        QCOMPARE(m_planner->filePath(), QFileInfo(good).absoluteFilePath());
    }
    QFile f(good);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), saved);
}

// The answers are the replies to the boxes in the order they come up. The last row needs two: Save
// for the prompt, then Ok for the box that reports the failed write.
void SitePlannerTest::unsavedChangesPrompt_data() {
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("written");
    QTest::newRow("cancel") << QList<int>{QMessageBox::Cancel} << false << false;
    QTest::newRow("discard") << QList<int>{QMessageBox::Discard} << true << false;
    QTest::newRow("save") << QList<int>{QMessageBox::Save} << true << true;
    // A save that fails keeps the window open, with the plan and its mark.
    QTest::newRow("save fails") << QList<int>{QMessageBox::Save, QMessageBox::Ok} << false << false;
}

void SitePlannerTest::unsavedChangesPrompt() {
    QFETCH(QList<int>, answers);
    QFETCH(bool, closes);
    QFETCH(bool, written);
    QTemporaryDir dir;
    // The row with two answers is the one that has to fail, so its path leads into a folder that
    // does not exist.
    const QString path =
        dir.filePath(answers.size() > 1 ? QStringLiteral("none/x.json") : QStringLiteral("x.json"));
    openPlanner(examplePlan());
    editCell(1, GroupColumn::Cameras, QStringLiteral("21"));
    const SitePlan edited = m_planner->plan();
    m_chooser.answers = {path};
    // Takes one reply a box from the row's list. An empty list after the key shows that all the
    // expected boxes came up, the error box of the failing row included.
    m_boxes->answer = [&](const MessageBoxRequest&) {
        return static_cast<QMessageBox::StandardButton>(answers.takeFirst());
    };
    QTest::keyClick(m_planner.get(), Qt::Key_W, Qt::ControlModifier);
    QVERIFY(answers.isEmpty());
    QCOMPARE(m_boxes->boxes()[0].owner, m_planner.get());
    QCOMPARE(m_planner->isVisible(), !closes);
    QCOMPARE(QFile::exists(path), written);
    if (written) {
        QVERIFY(readPlanFile(path) == edited);
    }
    if (!closes) {
        QVERIFY(m_planner->isWindowModified());
        QVERIFY(m_planner->plan() == edited);
    }
    // Unchanged, it closes without asking.
    if (!closes) {
        // The mark is cleared by hand and the window closed again, which must now work without a
        // box. This also shows that a cancelled or failed closing leaves the window usable.
        m_planner->setWindowModified(false);
        m_boxes->clear();
        QTest::keyClick(m_planner.get(), Qt::Key_W, Qt::ControlModifier);
        QVERIFY(!m_planner->isVisible());
        QVERIFY(m_boxes->boxes().empty());
    }
}

// Each row gives a plan file with the layout and the note expected for it. These two are texts for
// people that the companion's JSON does not hold in that form, so they are written out here, and
// all other figures come from the companion.
void SitePlannerTest::figuresMatchTheCompanion_data() {
    QTest::addColumn<QByteArray>("plan");
    QTest::addColumn<QString>("arrays");
    QTest::addColumn<QString>("notes");
    QTest::newRow("RAID 6 for a time") << QByteArray(R"({"storage": "4TB", "raid": "raid6",
        "arraySize": 8, "spares": 1, "days": 60, "hours": 0, "groups": [
        {"name": "Lobby", "cameras": 12, "resolution": "4CIF", "standard": "PAL",
         "frameRate": "25 FPS"},
        {"name": "Corridors", "cameras": 20, "resolution": "2CIF", "standard": "PAL",
         "frameRate": "12 FPS"},
        {"name": "Parking", "cameras": 16, "resolution": "DCIF", "standard": "PAL",
         "customKbps": 1200, "hoursPerDay": 12, "activityPercent": 35}]})")
                                       << QStringLiteral("2 arrays: 6 + 6 drives") << QString();
    // 20 installed drives less 2 spares leave 18. Arrays of at most 5 need four of them, and the
    // drives are spread as evenly as possible: 5 + 5 + 4 + 4.
    QTest::newRow("RAID 5 on installed drives") << QByteArray(R"({"storage": "2TB",
        "raid": "raid5", "arraySize": 5, "spares": 2, "drives": 20, "groups": [
        {"name": "Gate", "cameras": 4, "resolution": "CIF", "standard": "NTSC",
         "frameRate": "30 FPS", "hoursPerDay": 18.5, "activityPercent": 60},
        {"name": "Yard", "cameras": 37, "resolution": "4CIF", "standard": "NTSC",
         "frameRate": "1/2 FPS"}]})") << QStringLiteral("4 arrays: 5 + 5 + 4 + 4 drives")
                                                << QString();
    // 3.84TB is not in the list of sizes, so no row of the comparison can be marked. One data
    // drive would hold the volume, but the smallest RAID 10 array has 4 drives with 2 for data,
    // hence the note.
    QTest::newRow("RAID 10, a size of no list")
        << QByteArray(R"({"storage": "3.84TB",
        "raid": "raid10", "spares": 0, "days": 13, "hours": 12.5, "groups": [
        {"name": "Till", "cameras": 3, "resolution": "QCIF", "standard": "PAL",
         "customKbps": 333.3, "hoursPerDay": 9.75, "activityPercent": 12.5}]})")
        << QStringLiteral("1 array: 4 drives")
        << QStringLiteral("The data drives were raised from 1 to 2 so that the arrays can be "
                          "built.");
    // A RAID 1 array is a pair, so the third drive has no use. Array size and spares are left out
    // of the file.
    QTest::newRow("RAID 1 on 3 drives") << QByteArray(R"({"storage": "750GB", "raid": "raid1",
        "drives": 3, "groups": [
        {"name": "Door", "cameras": 1, "resolution": "2CIF", "standard": "PAL",
         "frameRate": "6 FPS"}]})") << QStringLiteral("1 array: 2 drives")
                                        << QStringLiteral("1 of the 3 installed drives is left "
                                                          "idle.");
    // The raid key is missing too, which stands for no RAID: there is no layout to show, and the
    // label must be hidden. The 100000 cameras are the most a group may have.
    QTest::newRow("no RAID, a very large group") << QByteArray(R"({"storage": "24TB",
        "days": 365, "hours": 0, "groups": [
        {"name": "City", "cameras": 100000, "resolution": "DCIF", "standard": "NTSC",
         "frameRate": "8 FPS", "hoursPerDay": 24, "activityPercent": 41}]})")
                                                 << QString() << QString();
    // One camera at 1 kb/s would take far more than 36500 days to fill these drives, so the answer
    // is cut there and a note says so. Of the 24 drives, 23 are in arrays and one is the spare.
    QTest::newRow("installed drives that hold more than 100 years")
        << QByteArray(R"({"storage": "24TB", "raid": "raid6", "arraySize": 10, "spares": 1,
        "drives": 24, "groups": [{"name": "Gate", "cameras": 1, "customKbps": 1}]})")
        << QStringLiteral("3 arrays: 8 + 8 + 7 drives")
        << QStringLiteral("The drives hold more than 36500 days; the answer stops at 36500 "
                          "days.");
}

// The window's figures as it shows them, what Copy puts on the clipboard and the CSV export, each
// row by row against the companion's JSON answer for the same file.
void SitePlannerTest::figuresMatchTheCompanion() {
    QFETCH(QByteArray, plan);
    QFETCH(QString, arrays);
    QFETCH(QString, notes);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plan.json"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(plan);
    file.close();

    QProcess companion;
    // The companion gets the very file that the window opens next, so both work from the same
    // bytes.
    companion.start(QStringLiteral(OMBRIX_CALC_PROGRAM),
                    {QStringLiteral("plan"), path, QStringLiteral("--json")});
    QVERIFY(companion.waitForFinished(30000));
    QCOMPARE(companion.exitCode(), 0);
    const auto answer =
        nlohmann::ordered_json::parse(companion.readAllStandardOutput().toStdString()).at("plan");

    openPlanner(SitePlan{});
    QVERIFY(m_planner->openFile(path));
    QVERIFY(m_boxes->boxes().empty());
    // A value of the JSON as files and the clipboard give it.
    const auto exact = [](const nlohmann::ordered_json& value) -> QString {
        // Integers are asked for first, since is_number is true for them as well and would send
        // them through the conversion for doubles.
        if (value.is_number_integer()) {
            return QString::number(value.get<std::int64_t>());
        }
        if (value.is_number()) {
            return numberText(value.get<double>());
        }
        if (value.is_boolean()) {
            return value.get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
        }
        // The arrays are a list of drive counts. In exports they form one field separated by
        // blanks, such as 6 6.
        if (value.is_array()) {
            QStringList drives;
            for (const auto& each : value) {
                drives << QString::number(each.get<std::int64_t>());
            }
            return drives.join(QLatin1Char(' '));
        }
        return QString::fromStdString(value.get<std::string>());
    };
    // A figure shown to people: the exact one rounded to one decimal, or to a whole number, its
    // whole part grouped by thousands.
    const auto checkShown = [](const QString& shown, double value, int decimals) {
        // With one decimal the point has to be the last character but one, so 482.5 passes and
        // 482.50 does not.
        QVERIFY2(decimals == 0 ? !shown.contains(QLatin1Char('.'))
                               : shown.indexOf(QLatin1Char('.')) == shown.size() - 2,
                 qPrintable(shown));
        static const QRegularExpression kGrouped(
            QStringLiteral("^-?[0-9]{1,3}(,[0-9]{3})*(\\.|$)"));
        QVERIFY2(kGrouped.match(shown).hasMatch(), qPrintable(shown));
        bool read = false;
        const double rounded = QString(shown).remove(QLatin1Char(',')).toDouble(&read);
        QVERIFY(read);
        // Half a unit of the last digit shown is allowed. The small factor is for exact halves:
        // 55.25 is shown as 55.3, and that difference may come out slightly above 0.05 in doubles.
        QVERIFY2(std::fabs(rounded - value) <= (decimals == 0 ? 0.5 : 0.05) * (1 + 1e-12),
                 qPrintable(shown));
    };

    // The results by group: every column is a field of the companion's group answer.
    const std::map<QString, std::pair<std::string, int>> groupColumns = {
        {QStringLiteral("kb/s a camera"), {"perCameraKbps", 0}},
        {QStringLiteral("Mb/s"), {"mbps", 1}},
        {QStringLiteral("GB/h"), {"gbPerHour", 1}},
        {QStringLiteral("GB/day"), {"gbPerDay", 1}},
        {QStringLiteral("Volume GB"), {"volumeGb", 1}}};
    const FigureTableModel* groups = m_planner->groupResults();
    QCOMPARE(groups->rowCount(), static_cast<int>(answer.at("groups").size()));
    // These groups have no schedule, events or retention of their own, so the table has the name
    // and the five figures and no further column.
    QCOMPARE(groups->columnCount(), 1 + static_cast<int>(groupColumns.size()));
    int row = 0;
    for (const auto& group : answer.at("groups")) {
        QCOMPARE(groups->index(row, 0).data().toString(),
                 QString::fromStdString(group.at("name").get<std::string>()));
        for (int column = 1; column < groups->columnCount(); ++column) {
            const QString caption = groups->headerData(column, Qt::Horizontal).toString();
            // A column without an entry in the map fails here, so a new figure in the table cannot
            // go unchecked.
            QVERIFY2(groupColumns.contains(caption), qPrintable(caption));
            const auto& [key, decimals] = groupColumns.at(caption);
            const auto& value = group.at(key);
            const QModelIndex cell = groups->index(row, column);
            QCOMPARE(numberText(cell.data(Qt::UserRole).toDouble()), exact(value));
            QVERIFY(cell.data(Qt::ToolTipRole)
                        .toString()
                        .endsWith(QStringLiteral("Exactly %1.").arg(exact(value))));
            checkShown(cell.data().toString(), value.get<double>(), decimals);
        }
        ++row;
    }

    // The site's figures, under the window's labels; the settings are in the site box and on
    // the clipboard.
    const std::map<std::string, std::pair<const char*, const char*>> siteFields = {
        {"storageGb", {nullptr, "Drive size"}},
        {"raid", {nullptr, "RAID level"}},
        {"arraySize", {nullptr, "Array size"}},
        {"spares", {"spareDrives", "Spare drives"}},
        {"days", {nullptr, "Days"}},
        {"hours", {nullptr, "Hours"}},
        {"capped", {nullptr, "Capped at 36500 days"}},
        {"totalMbps", {"totalMbps", "Total bandwidth (Mb/s)"}},
        {"gbPerDay", {"gbPerDay", "GB per day"}},
        {"volumeGb", {"volumeGb", "Volume (GB)"}},
        {"volumeDrives", {"volumeDrives", "Drives of the volume"}},
        {"dataDrives", {"dataDrives", "Data drives"}},
        {"parityDrives", {"parityDrives", "Parity drives"}},
        {"arrays", {"arrays", "Layout"}},
        {"drives", {"drives", "Total drives"}},
        {"installedDrives", {"installedDrives", "Drives installed"}},
        {"idleDrives", {"idleDrives", "Idle drives"}}};
    QMap<QString, QString> copied;
    const QStringList lines = m_planner->resultsText().split(QLatin1Char('\n'));
    // The site's figures begin after the heading line and end at the first empty line. Each is a
    // caption and a value with a tab between them.
    for (qsizetype i = 1; i < lines.size() && !lines[i].isEmpty(); ++i) {
        const QStringList cells = lines[i].split(QLatin1Char('\t'));
        QCOMPARE(cells.size(), 2);
        copied.insert(cells[0], cells[1]);
    }
    std::map<std::string, QString> json;
    for (const auto& [key, value] : answer.items()) {
        if (key == "groups") {
            continue;
        }
        json[key] = exact(value);
        // A key that the companion's answer has and the map lacks fails the test. A figure added
        // to the answer has to be given its caption, and its label if it has one, in the map
        // above.
        QVERIFY2(siteFields.contains(key), key.c_str());
        const auto& [name, caption] = siteFields.at(key);
        QCOMPARE(copied.value(QString::fromLatin1(caption)), exact(value));
        // Settings have no label among the results, as the site box shows them. For these the
        // clipboard is the only place to compare.
        if (name == nullptr) {
            continue;
        }
        auto* label = findControl<QLabel>(*m_planner, name);
        QVERIFY2(label->toolTip().endsWith(QStringLiteral("Exactly %1.").arg(exact(value))),
                 qPrintable(label->toolTip()));
        // The answer has the arrays even without RAID, but the window shows a layout for RAID
        // alone.
        const bool shown = key != "arrays" || answer.at("raid") != "none";
        QCOMPARE(label->isVisibleTo(m_planner.get()), shown);
        if (value.is_number()) {
            checkShown(label->text(), value.get<double>(),
                       key == "totalMbps" || key.ends_with("Gb") || key == "gbPerDay" ? 1 : 0);
        }
    }
    // What the answer lacks is not shown: no installed drives where a time was asked for.
    for (const char* absent : {"installedDrives", "idleDrives"}) {
        QCOMPARE(findControl<QLabel>(*m_planner, absent)->isVisibleTo(m_planner.get()),
                 answer.contains(absent));
    }
    // The capacities, from the companion's drives and drive size.
    const double storage = answer.at("storageGb").get<double>();
    // The companion gives drive counts and a size in GB, from which the two capacities are worked
    // out here: 13 drives of 4000 GB are 52 TB raw, and 8 data drives are 32 TB usable.
    const double raw = (answer.at("drives").get<double>() * storage) / 1000.0;
    const double usable = (answer.at("dataDrives").get<double>() * storage) / 1000.0;
    QCOMPARE(copied.value(QStringLiteral("Raw capacity (TB)")), numberText(raw));
    QCOMPARE(copied.value(QStringLiteral("Usable capacity (TB)")), numberText(usable));
    // The recording time for people, from the companion's days and hours.
    QCOMPARE(copied.value(QStringLiteral("Recording time")),
             QStringLiteral("%1 days %2 hours")
                 .arg(exact(answer.at("days")), exact(answer.at("hours"))));
    // The capacities, what fits and the recording time are the window's own.
    QCOMPARE(copied.size(), static_cast<qsizetype>(json.size()) + 2 + 2 + 1);
    QCOMPARE(labelText(*m_planner, "arrays"), arrays);
    QCOMPARE(labelText(*m_planner, "notes"), notes);
    QCOMPARE(findControl<QLabel>(*m_planner, "notes")->isVisibleTo(m_planner.get()),
             !notes.isEmpty());
    // A time that results from installed drives is one that is held, and the label says so. A time
    // that was asked for goes without the word.
    QString period = QStringLiteral("%1 days %2 hours").arg(json.at("days"), json.at("hours"));
    if (answer.contains("installedDrives")) {
        period += QStringLiteral(" held");
    }
    QCOMPARE(labelText(*m_planner, "period"), period);
    // The drive size is marked among the sizes where the list has it.
    const int chosen = m_planner->sizeResults()->chosenRow();
    // The plan with the 3840 GB drive is the one case whose size the list lacks, and there
    // chosenRow must be negative.
    QCOMPARE(chosen >= 0, answer.at("storageGb") != 3840);
    if (chosen >= 0) {
        // Rows of the comparison stand in the order of ExtendedStorageSizes, so the row number is
        // also the index into that list.
        QCOMPARE(ExtendedStorageSizes[static_cast<std::size_t>(chosen)].capacityGb,
                 answer.at("storageGb").get<std::int32_t>());
    }

    // The CSV export, a field a row after the groups, and each group's results.
    const QString csvPath = dir.filePath(QStringLiteral("plan.csv"));
    QVERIFY(m_planner->exportCsv(csvPath));
    QFile csv(csvPath);
    QVERIFY(csv.open(QIODevice::ReadOnly));
    const QStringList csvLines =
        QString::fromUtf8(csv.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    const QStringList header = csvLines[0].split(QLatin1Char(','));
    for (qsizetype i = 0; i < static_cast<qsizetype>(answer.at("groups").size()); ++i) {
        // Splitting at every comma is enough because no name or value in these plans has a comma
        // or a quote. Another plan added as a row has to keep to that.
        const QStringList cells = csvLines[i + 1].split(QLatin1Char(','));
        QCOMPARE(cells.size(), header.size());
        const auto& group = answer.at("groups")[static_cast<std::size_t>(i)];
        for (const auto& [key, value] : group.items()) {
            // Columns are found by their heading, which is the companion's own key. Each key of
            // the group must have a column, whatever the order.
            const qsizetype column = header.indexOf(QString::fromStdString(key));
            QVERIFY2(column >= 0, key.c_str());
            QCOMPARE(cells[column], exact(value));
        }
    }
    // This heading starts the last block of the file. The groups and the settings come before it,
    // so what follows is one result a line.
    const qsizetype fields = csvLines.indexOf(QStringLiteral("result,value"));
    QVERIFY(fields > static_cast<qsizetype>(answer.at("groups").size()));
    std::map<std::string, QString> exported;
    for (qsizetype i = fields + 1; i < csvLines.size(); ++i) {
        const QStringList cells = csvLines[i].split(QLatin1Char(','));
        QCOMPARE(cells.size(), 2);
        // emplace reports whether the key was new, so a field written twice fails here.
        QVERIFY2(exported.emplace(cells[0].toStdString(), cells[1]).second, qPrintable(cells[0]));
    }
    QCOMPARE(exported.at("rawTb"), numberText(raw));
    QCOMPARE(exported.at("usableTb"), numberText(usable));
    // The two capacities are the window's own and not in the companion's answer. Once checked they
    // are taken out, and the comparison of the maps then finds any field missing, added or
    // different.
    exported.erase("rawTb");
    exported.erase("usableTb");
    QVERIFY(exported == json);
}

void SitePlannerTest::exportsCsv() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("site.csv"));
    openPlanner(examplePlan());
    // A name with a comma and quotes has to be put in quotes, with each inner quote doubled, or it
    // would spill into the next column.
    editCell(0, GroupColumn::Name, QStringLiteral("Lobby, \"main\""));
    m_chooser.answers = {path};
    QTest::keyClick(m_planner.get(), Qt::Key_E, Qt::ControlModifier);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Figures from tests/plan/plan_model.py.
    const QByteArray expected =
        "name,cameras,resolution,standard,frameRate,customKbps,hoursPerDay,activityPercent,"
        "retentionDays,retentionHours,perHour,preSeconds,eventSeconds,postSeconds,schedule,"
        "perCameraKbps,mbps,gbPerHour,gbPerDay,volumeGb\r\n"
        "\"Lobby, \"\"main\"\"\",12,4CIF,PAL,25 FPS,,24,100,,,,,,,,2048,24,12.128906249999998,"
        "291.09374999999994,17465.624999999996\r\n"
        "Corridors,20,2CIF,PAL,12 FPS,,24,100,,,,,,,,640,12.5,6.317138671874999,"
        "151.61132812499997,9096.679687499998\r\n"
        "Parking,16,DCIF,PAL,,1200,12,35,,,,,,,,1200,18.75,9.4757080078125,39.7979736328125,"
        "2387.87841796875\r\n"
        "\r\n"
        "setting,value\r\n"
        "storage,4TB\r\nraid,raid6\r\narraySize,8\r\nspares,1\r\ndays,60\r\nhours,0\r\n"
        "\r\n"
        "result,value\r\n"
        "storageGb,4000\r\nraid,raid6\r\narraySize,8\r\nspares,1\r\ndays,60\r\nhours,0\r\n"
        "capped,false\r\ntotalMbps,55.25\r\ngbPerDay,482.5030517578124\r\n"
        "volumeGb,28950.183105468743\r\nvolumeDrives,8\r\ndataDrives,8\r\nparityDrives,4\r\n"
        "arrays,6 6\r\ndrives,13\r\nrawTb,52\r\nusableTb,32\r\n";
    // The file is compared byte for byte, CRLF line ends included. The figures can be followed in
    // the Parking row: 9.4757 GB an hour while recording, for 12 hours at 35 percent activity,
    // make 39.798 GB a day, and 60 days of that give the volume of 2387.878.
    QCOMPARE(file.readAll(), expected);
    // Exporting saves nothing of the plan.
    QVERIFY(m_planner->isWindowModified());
}

void SitePlannerTest::exportsPdf() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("site.pdf"));
    openPlanner(examplePlan());
    m_chooser.answers = {path};
    QTest::keyClick(m_planner.get(), Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(m_boxes->boxes().empty());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Pages are counted in the raw bytes. The text /Type /Page also matches the /Type /Pages node
    // of the page tree, so those matches are subtracted below.
    const QByteArray pdf = file.readAll();
    QVERIFY(pdf.startsWith("%PDF-"));
    // The summary on the first page, the picture, the groups and the RAID layout on the
    // second, the 25 sizes and the notes on the third.
    QCOMPARE(pdf.count("/Type /Page") - pdf.count("/Type /Pages"), 3);

    // Looking at the words of the report needs an outside tool. Where it is missing, QSKIP ends
    // the test at this point, after the file's start and its page count have been checked.
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty()) {
        QSKIP("pdftotext (poppler-utils) is not installed");
    }
    QProcess text;
    // The dash sends the text to standard output, and -layout keeps the words of a table row on
    // one line.
    text.start(pdftotext, {QStringLiteral("-layout"), path, QStringLiteral("-")});
    QVERIFY(text.waitForFinished(30000));
    const QString words = QString::fromUtf8(text.readAllStandardOutput());
    for (const char* expected :
         {"Untitled", "Lobby", "Corridors", "Parking", "482.5 GB", "17,465.6",
          "GB per day by group", "24TB", "120.0", "Page 3 of 3"}) {
        QVERIFY2(words.contains(QString::fromLatin1(expected)), expected);
    }

    // A report that cannot be written is said in a box.
    m_chooser.answers = {dir.filePath(QStringLiteral("none/site.pdf"))};
    // The folder in this path does not exist. The failure must show as exactly one box, since the
    // successful export before raised none.
    QTest::keyClick(m_planner.get(), Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(m_boxes->boxes().size(), std::size_t{1});
    QVERIFY(m_boxes->boxes()[0].text.startsWith(QStringLiteral("Cannot write ")));
}

void SitePlannerTest::accessibleNames() {
    openPlanner(examplePlan());
    // The table is asked through Qt's accessibility interfaces, which is what a screen reader
    // gets, and not through the model.
    QAccessibleInterface* view = QAccessible::queryAccessibleInterface(table());
    QVERIFY(view != nullptr);
    QCOMPARE(view->text(QAccessible::Name), QStringLiteral("Camera groups"));
    QAccessibleTableInterface* cells = view->tableInterface();
    QVERIFY(cells != nullptr);
    QCOMPARE(cells->rowCount(), 3);
    QCOMPARE(cells->columnCount(), 14);
    // Rows and columns count from 0 here, while the names count groups from 1. The entries pick
    // out the special texts: a recommended rate, a value not in force or not given, no events, and
    // the site's time where a group has no retention of its own.
    const struct {
        int row;
        int column;
        const char* name;
    } named[] = {
        {0, 0, "Name of group 1: Lobby"},
        {0, 1, "Cameras of group 1: 12"},
        {1, 4, "Frame Rate of group 2: 12 FPS"},
        {0, 5, "Custom kb/s of group 1: recommended"},
        {2, 5, "Custom kb/s of group 3: 1200"},
        {2, 2, "Resolution of group 3: DCIF, not in force"},
        {2, 4, "Frame Rate of group 3: not given"},
        {2, 7, "Activity % of group 3: 35"},
        {0, 8, "Events an Hour of group 1: no events"},
        {0, 12, "Retention Days of group 1: the site's time"},
        {1, 13, "Retention Hours of group 2: the site's time"},
    };
    for (const auto& n : named) {
        QAccessibleInterface* cell = cells->cellAt(n.row, n.column);
        QVERIFY(cell != nullptr);
        QCOMPARE(cell->text(QAccessible::Name), QString::fromUtf8(n.name));
    }
    QCOMPARE(cells->columnDescription(6), QStringLiteral("Hours a Day"));

    // Every control that takes the focus has a name, or a label that names it (as lists are
    // named on this platform: their name is their value).
    const auto labelledBy = [](QAccessibleInterface* iface) {
        QStringList names;
        // A relation is a pair of the other object and the kind of tie. Asking for Label gives the
        // objects that label this control.
        for (const auto& relation : iface->relations(QAccessible::Label)) {
            names << relation.first->text(QAccessible::Name);
        }
        return names;
    };
    for (QWidget* w : m_planner->findChildren<QWidget*>()) {
        // Hidden controls and those that never take the focus are passed over. Line edits are left
        // out of this sweep, and several of them are checked by name in the table below.
        if (!w->isVisible() || w->focusPolicy() == Qt::NoFocus ||
            qobject_cast<QLineEdit*>(w) != nullptr) {
            continue;
        }
        QAccessibleInterface* control = QAccessible::queryAccessibleInterface(w);
        QVERIFY(control != nullptr);
        QVERIFY2(!control->text(QAccessible::Name).isEmpty() || !labelledBy(control).isEmpty(),
                 qPrintable(w->objectName() + " " + w->metaObject()->className()));
    }
    // Drive size and RAID level are lists, so their own name is the current value, and what they
    // are for must come from the label. A null label means that the control names itself and no
    // label is checked.
    const struct {
        const char* control;
        const char* name;
        const char* label;
    } controls[] = {
        {"driveSize", "4TB", "Drive size:"},
        {"raid", "RAID 6", "RAID level:"},
        {"arraySize", "Array size", "Array size:"},
        {"spares", "Spares", "Spares:"},
        {"days", "Days", "Days:"},
        {"hours", "Hours", "Hours:"},
        {"drivesInstalled", "Drives installed", "Drives installed:"},
        {"drives", "Total drives: 13", "Total drives:"},
        {"addGroup", "Add", nullptr},
        {"timeTarget", "Recording time", nullptr},
    };
    for (const auto& c : controls) {
        QAccessibleInterface* control =
            QAccessible::queryAccessibleInterface(findControl<QWidget>(*m_planner, c.control));
        QCOMPARE(control->text(QAccessible::Name), QString::fromLatin1(c.name));
        // The label beside it comes first, then the box around it.
        if (c.label != nullptr) {
            QCOMPARE(labelledBy(control).value(0), QString::fromLatin1(c.label));
        }
    }
}

// Each column of the group table is as wide as its header, which Qt draws in bold for the current
// column, and as the texts it held when the plan came in; a long name is elided, not measured
// whole.
void SitePlannerTest::groupColumnsFitTheirTexts() {
    // The added groups stretch the columns. One has numbers with many digits, which must fit in
    // full, the other a name of 5000 letters, which must not set the width.
    SitePlan plan = examplePlan();
    plan.groups.push_back(
        CameraGroup{"Till", 2, 0, 0, CustomKbps{123456789.125}, 23.999999, 99.987654321});
    plan.groups.push_back(
        CameraGroup{std::string(5000, 'W'), 1, 0, 0, FrameRatePosition{0}, 24.0, 100.0});
    openPlanner(plan);
    QTableView* view = table();
    QHeaderView* header = view->horizontalHeader();
    const QFontMetrics metrics(view->font());
    QFont bold = header->font();
    // Qt draws the header of the current column in bold, which is wider. The widths are therefore
    // checked against bold metrics too, or a caption would be cut once its column is entered.
    bold.setBold(true);
    const QFontMetrics boldMetrics(bold);
    for (int column = 0; column < kGroupColumnCount; ++column) {
        const QString caption = m_planner->model()->headerData(column, Qt::Horizontal).toString();
        QVERIFY2(view->columnWidth(column) >= header->sectionSizeHint(column), qPrintable(caption));
        QVERIFY2(view->columnWidth(column) > boldMetrics.horizontalAdvance(caption),
                 qPrintable(caption));
        if (column == 0) {
            // Wide enough for a long name, never for 5000 letters.
            QVERIFY(view->columnWidth(0) > metrics.horizontalAdvance(QStringLiteral("Corridors")));
            // An upper limit of 200 wide letters shows that the long name was not measured whole.
            // The texts in the name column are not checked one by one, since this one cannot fit.
            QVERIFY(view->columnWidth(0) <
                    metrics.horizontalAdvance(QString(200, QLatin1Char('W'))));
            continue;
        }
        for (int row = 0; row < m_planner->model()->rowCount(); ++row) {
            const QString text = m_planner->model()->index(row, column).data().toString();
            // The width must be greater than the text's, not equal, because a cell also has
            // margins.
            QVERIFY2(view->columnWidth(column) > metrics.horizontalAdvance(text), qPrintable(text));
        }
    }
    QCOMPARE(
        m_planner->model()->index(3, static_cast<int>(GroupColumn::CustomKbps)).data().toString(),
        QStringLiteral("123456789.125"));
}

// The site's figures stand in two columns where the results are wide enough, else in one, so
// that no figure is cut at the right edge.
void SitePlannerTest::siteFiguresTakeOneColumnWhereTwoDoNotFit() {
    openPlanner(examplePlan());
    auto* scroll = findControl<QScrollArea>(*m_planner, "totalsScroll");
    const auto left = [&](const char* name) {
        auto* label = findControl<QLabel>(*m_planner, name);
        // The position is taken within the scrolled content, so it does not depend on how far the
        // area has been scrolled.
        return label->mapTo(scroll->widget(), QPoint(0, 0)).x();
    };
    const auto noneCut = [&] {
        for (const char* name : {"period", "totalMbps", "volumeGb", "usableTb", "spareDrives",
                                 "volumeDrives", "arrays", "drives"}) {
            auto* label = findControl<QLabel>(*m_planner, name);
            // The right edge is worked out from the size hint, the width the text needs. The
            // label's real width would hide the problem, as a label that is cut has simply been
            // made narrower.
            const int right =
                label->mapTo(scroll->viewport(), QPoint(0, 0)).x() + label->sizeHint().width();
            if (right > scroll->viewport()->width()) {
                return false;
            }
        }
        return true;
    };
    m_planner->resize(1400, m_planner->height());
    // The layout follows a resize from the event loop, so the change is waited for. The two labels
    // stand in different groups of figures: different left edges mean two columns, equal ones mean
    // one.
    QTRY_VERIFY(left("drives") > left("totalMbps"));
    QVERIFY(noneCut());
    // As on a screen 800 wide.
    m_planner->resize(790, m_planner->height());
    QTRY_COMPARE(left("drives"), left("totalMbps"));
    QVERIFY(noneCut());
    // The left column's figures first, then the drives.
    auto* figures = scroll->widget();
    // In one column the order becomes visible from top to bottom: the last capacity must stand
    // above the first drive count.
    QVERIFY(findControl<QLabel>(*m_planner, "usableTb")->mapTo(figures, QPoint(0, 0)).y() <
            findControl<QLabel>(*m_planner, "spareDrives")->mapTo(figures, QPoint(0, 0)).y());
    // Widening the window again has to restore the two columns, so the change works in both
    // directions and not just once.
    m_planner->resize(1400, m_planner->height());
    QTRY_VERIFY(left("drives") > left("totalMbps"));
}

// Makes the main function with a QApplication and runs the slots of the class. The moc file is
// included below because the class with Q_OBJECT is declared in a source file and not in a header.
QTEST_MAIN(SitePlannerTest)
#include "site_planner_test.moc"
