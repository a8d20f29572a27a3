/*
 * Drives the site planner window with key presses, menu actions and direct calls, then compares
 * what it shows, announces to accessibility tools, copies, saves and remembers with fixed
 * expectations. Most tests open a planner of their own on one example plan, so camera counts,
 * group names and drive figures in the checks are tied to that file. Two tests start from the
 * calculator instead and press F2 there; the planner then comes up as a modal window, and a queued
 * script works in it. A message box recorder stands in for the user throughout: it answers each
 * box and keeps it for the test to count.
 */
#include "core/plan_file.h"
#include "form/planner/figure_table_model.h"
#include "form/planner/plan_table_model.h"
#include "form/planner/site_planner_dlg.h"
#include "form/record_calculator_dlg.h"
#include "form/user_guide.h"
#include "tests/support/calculator_window_fixture.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/modal_script.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QRadioButton>
#include <QSettings>
#include <QSizeGrip>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

#include <memory>
#include <set>

using namespace ombrix;
using namespace ombrix::testing;

namespace {

// Ends the whole run through qFatal if the plan can't be read, since the tests that use it have
// nothing to check without it. QVERIFY is no option here: on failure it does a bare return, which
// a function with a return value can't contain.
SitePlan examplePlan() {
    QFile file(QStringLiteral(OMBRIX_EXAMPLE_PLAN));
    if (!file.open(QIODevice::ReadOnly)) {
        qFatal("cannot read the example plan");
    }
    const auto plan = readPlanJson(file.readAll().toStdString(), "mixed-site.json");
    if (!plan) {
        qFatal("%s", plan.error.c_str());
    }
    return *plan.value;
}

QString labelText(const QWidget& window, const char* name) {
    return findControl<QLabel>(window, name)->text();
}

// The letter after the '&' of a caption, lower case; none without one.
QChar mnemonic(const QString& text) {
    // The bound i + 1 < size keeps text[i + 1] inside the string, so a lone '&' at the very end
    // counts as no mnemonic.
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == QLatin1Char('&')) {
            // A doubled '&' shows as a plain ampersand and marks no key, so both characters are
            // skipped. In "R&&D &Plan" the pair at 1 and 2 is passed over and the '&' at 5 gives
            // 'p'.
            if (text[i + 1] == QLatin1Char('&')) {
                ++i;
                continue;
            }
            return text[i + 1].toLower();
        }
    }
    return {};
}

// Every name of the accessible tree below the interface, with the path of what has none.
void collectUnnamed(QAccessibleInterface* node, const QString& path, QStringList& unnamed,
                    int depth = 0) {
    // A null child ends its branch. The depth limit stops the recursion on a very deep tree: the
    // root is depth 0, so thirteen levels are looked at.
    if (node == nullptr || depth > 12) {
        return;
    }
    const QString name = node->text(QAccessible::Name);
    // Each step of the path is the role in hexadecimal, the class name or "-" where no object
    // stands behind the node, and the name in brackets. A part without a name therefore ends in
    // "()", and the steps before it show where to find it.
    const QString here =
        path + QStringLiteral("/") + QString::number(node->role(), 16) +
        QString::fromLatin1(node->object() ? node->object()->metaObject()->className() : "-") +
        QStringLiteral("(") + name + QStringLiteral(")");
    // Invisibility excuses only the node itself; its children are still walked and judged by their
    // own state.
    if (name.trimmed().isEmpty() && !node->state().invisible) {
        unnamed << here;
    }
    // The cells of a table are checked by their names elsewhere; their count grows with the plan.
    if (node->tableInterface() != nullptr) {
        return;
    }
    for (int i = 0; i < node->childCount(); ++i) {
        collectUnnamed(node->child(i), here, unnamed, depth + 1);
    }
}

} // namespace

// Qt Test runs the private slots: initTestCase once, then init before and cleanup after each test
// function. A new test needs only a slot here and a call to openPlanner; the recorder is already
// in place by then.
class PlannerWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void undoAndRedoEveryChange();
    void typedSiteValuesStayAsTyped();
    void escapeNeverClosesCtrlWDoes();
    void reopensWhatWasThereAfterF2();
    void menusHaveDistinctMnemonics();
    void unsavedChangesBoxHasMnemonics();
    void helpOpensTheGuideOrSaysWhy();
    void copyPutsTheWholeResultsOnTheClipboard();
    void everyResultHasATooltip();
    void refusedPlanClearsTheResults();
    void cellEditorIsInTheAccessibleTree();
    void everyPartIsNamed();
    void failedExportsSayTheSystemsReasonOnce();
    void openRecentListsTheLastPlans();

private:
    void openPlanner(const SitePlan& plan);
    void editCell(int row, GroupColumn column, const QString& text);
    // Looks the table up afresh on each call and dereferences m_planner, so openPlanner must have
    // run first.
    QTableView* table() const { return findControl<QTableView>(*m_planner, "groupTable"); }
    void typeInto(const char* field, const QString& text);

    // Lives as long as the test object, so all tests of a run share one settings folder, which is
    // removed at the end.
    QTemporaryDir m_settings;
    std::unique_ptr<MessageBoxRecorder> m_boxes;
    std::unique_ptr<SitePlannerDlg> m_planner;
};

void PlannerWindowTest::initTestCase() {
    // What the planner remembers goes to a folder of the test's own, never the user's home.
    QVERIFY(m_settings.isValid());
    // The path is set for each format separately, so both are redirected. This has to come before
    // a planner is made, because setPath does not affect QSettings objects that already exist.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settings.path());
}

void PlannerWindowTest::init() {
    // A fresh recorder for each test makes the box counts start at zero and drops answers and
    // hooks set by the test before.
    m_boxes = std::make_unique<MessageBoxRecorder>();
}

void PlannerWindowTest::cleanup() {
    // Tests that work through the calculator never fill m_planner, so it may be null here.
    if (m_planner) {
        // Many tests end with changes in the plan; marking the stack clean leaves nothing unsaved
        // when the window goes. The planner is destroyed before the recorder, so the recorder is
        // there for as long as the window is.
        m_planner->undoStack()->setClean();
    }
    m_planner.reset();
    m_boxes.reset();
}

void PlannerWindowTest::openPlanner(const SitePlan& plan) {
    m_planner = std::make_unique<SitePlannerDlg>(plan);
    m_planner->show();
    // The tests send keys to QApplication::focusWidget(), which is null unless a window of the
    // program is active. A failed QVERIFY leaves this helper alone; the calling test carries on
    // with its next line.
    QVERIFY(activate(*m_planner));
}

// Edits a cell the way a user does: make it current, open the editor with F2, select the old text
// so that typing replaces it, and commit with Return. The edit lands on the undo stack as one
// step.
void PlannerWindowTest::editCell(int row, GroupColumn column, const QString& text) {
    QTableView* view = table();
    view->setFocus(Qt::OtherFocusReason);
    view->setCurrentIndex(m_planner->model()->index(row, static_cast<int>(column)));
    QTest::keyClick(view, Qt::Key_F2);
    // The editor is created by the view and has no name to find it by, but it takes the focus when
    // it opens. If the focus were still on the view, no editor has opened and the text would be
    // typed into the table itself, hence the check.
    QWidget* editor = QApplication::focusWidget();
    QVERIFY(editor != nullptr && editor != view);
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    typeKeys(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    // Waits until the editor has closed and handed the focus back, so that keys sent next reach
    // the table and not the closing editor.
    QTRY_VERIFY(QApplication::focusWidget() == view);
}

// Replaces the field's text without pressing Return or leaving the field. The planner takes up the
// value while it is typed, so status, results and undo stack can be checked straight after; the
// focus stays in the field.
void PlannerWindowTest::typeInto(const char* field, const QString& text) {
    auto* edit = findControl<QLineEdit>(*m_planner, field);
    edit->setFocus(Qt::TabFocusReason);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    typeKeys(edit, text);
}

// Each cell edit, add, duplicate, remove and site change is one step back with Ctrl+Z, and one
// step forward with Ctrl+Shift+Z, wherever the focus is.
void PlannerWindowTest::undoAndRedoEveryChange() {
    openPlanner(examplePlan());
    PlanTableModel* model = m_planner->model();
    const SitePlan start = m_planner->plan();
    QTableView* view = table();
    // One string holds both the names and their order, so a single comparison catches a row that
    // is missing, added or in the wrong place.
    const auto names = [&] {
        QStringList out;
        for (const GroupRow& row : model->rows()) {
            out << QString::fromStdString(row.name);
        }
        return out.join(QLatin1Char(','));
    };

    editCell(0, GroupColumn::Cameras, QStringLiteral("30"));
    view->setCurrentIndex(model->index(1, 0));
    QTest::keyClick(view, Qt::Key_Insert);
    QTest::keyClick(view, Qt::Key_D, Qt::ControlModifier);
    // Insert put "Group 4" in row 2, below Corridors, and Ctrl+D put its copy in row 3 and made
    // that current. Three steps up from row 3 reach row 0, so Delete removes Lobby.
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(view, Qt::Key_Up);
    }
    QTest::keyClick(view, Qt::Key_Delete);
    QCOMPARE(names(), QStringLiteral("Corridors,Group 4,Group 4 copy,Parking"));
    typeInto("days", QStringLiteral("45"));
    auto* raid = findControl<QComboBox>(*m_planner, "raid");
    raid->setFocus(Qt::TabFocusReason);
    QTest::keyClick(raid, Qt::Key_Up); // RAID 6 to RAID 5
    QCOMPARE(raid->currentText(), QStringLiteral("RAID 5"));
    // The two keys typed in Days are one change.
    QCOMPARE(m_planner->undoStack()->count(), 6);
    // Coming back to the field and typing again is another.
    typeInto("days", QStringLiteral("46"));
    QCOMPARE(m_planner->undoStack()->count(), 7);
    // Takes back only the second visit to the field, 46 to 45. The step stays on the stack to be
    // redone, so there are still seven, with six of them applied.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(findControl<QLineEdit>(*m_planner, "days")->text(), QStringLiteral("45"));
    QVERIFY(m_planner->isWindowModified());

    // Undone in the order back, the focus in a field whose own undo would take back a key.
    auto* days = findControl<QLineEdit>(*m_planner, "days");
    days->setFocus(Qt::TabFocusReason);
    const auto undoKey = [&] {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
    };
    // The focus is in Days, yet the RAID level goes back first, because it was the last change
    // made in the window. The key has reached the window's undo stack and not the field's own.
    undoKey();
    QCOMPARE(raid->currentText(), QStringLiteral("RAID 6"));
    undoKey();
    QCOMPARE(days->text(), QStringLiteral("60"));
    undoKey();
    // Undoing the removal brings Lobby back to row 0 with its 30 cameras, since the cell edit made
    // before it still stands.
    QCOMPARE(names(), QStringLiteral("Lobby,Corridors,Group 4,Group 4 copy,Parking"));
    QCOMPARE(model->rows()[0].cameras, 30);
    undoKey();
    QCOMPARE(names(), QStringLiteral("Lobby,Corridors,Group 4,Parking"));
    undoKey();
    QCOMPARE(names(), QStringLiteral("Lobby,Corridors,Parking"));
    undoKey();
    // With all steps undone the stack is back at its clean state, so the plan equals the start and
    // the title loses its modified mark. The results follow too: 8 data, 4 parity and 1 spare
    // drive make 13.
    QVERIFY(m_planner->plan() == start);
    QVERIFY(!m_planner->isWindowModified());
    QCOMPARE(labelText(*m_planner, "drives"), QStringLiteral("13"));

    // And forward again to the end.
    for (int i = 0; i < 6; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z,
                        Qt::ControlModifier | Qt::ShiftModifier);
    }
    QCOMPARE(names(), QStringLiteral("Corridors,Group 4,Group 4 copy,Parking"));
    QCOMPARE(days->text(), QStringLiteral("45"));
    QCOMPARE(raid->currentText(), QStringLiteral("RAID 5"));
    QVERIFY(m_planner->isWindowModified());
}

// A site field keeps what was typed, whole, and says why it is refused.
void PlannerWindowTest::typedSiteValuesStayAsTyped() {
    openPlanner(examplePlan());
    // Reasons quote the text as typed, not the number read from it: "1e3" is understood as 1000
    // and refused as too large, but shown as 1e3. The array size limit depends on the RAID level,
    // so the last case holds because the example plan uses RAID 6.
    const struct {
        const char* field;
        const char* text;
        const char* reason;
    } cases[] = {
        {"days", "99999", "Days: a whole number from 0 to 36500; 99999 is too large"},
        {"days", "-5", "Days: a whole number from 0 to 36500; -5 is too small"},
        {"hours", "24.5", "Hours: from 0 up to but not including 24; 24.5 is too large"},
        {"hours", "1e3", "Hours: from 0 up to but not including 24; 1e3 is too large"},
        {"spares", "x", "Spares: a whole number of 0 or more; \"x\" is not a number"},
        {"arraySize", "2", "Array size: a whole number of 4 or more for RAID 6; 2 is too small"},
    };
    for (const auto& c : cases) {
        typeInto(c.field, QString::fromLatin1(c.text));
        auto* edit = findControl<QLineEdit>(*m_planner, c.field);
        QCOMPARE(edit->text(), QString::fromLatin1(c.text));
        QCOMPARE(labelText(*m_planner, "status"), QString::fromLatin1(c.reason));
        // The reason is also the field's accessible description, so a screen reader gives it at
        // the field and not just in the status line.
        QCOMPARE(edit->accessibleDescription(), QString::fromLatin1(c.reason));
        QVERIFY(!m_planner->answer().has_value());
        // All keys typed in one visit are one undo step, so a single Ctrl+Z takes back even the
        // five of "99999". The plan is valid again for the next case, and the empty description
        // shows that the old reason does not linger.
        QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(m_planner->answer().has_value());
        QVERIFY(edit->accessibleDescription().isEmpty());
    }
}

void PlannerWindowTest::escapeNeverClosesCtrlWDoes() {
    openPlanner(examplePlan());
    QTableView* view = table();
    view->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(view, Qt::Key_Escape);
    // A value other than the plan's 60 makes the plan changed, which the questions on closing
    // further down depend on. Escape is tried in the table before the change and in the field
    // after it.
    typeInto("days", QStringLiteral("61"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(m_planner->isVisible());
    QVERIFY(m_boxes->boxes().empty());
    // Closing a changed plan asks; Cancel keeps the window.
    m_boxes->answer = [](const MessageBoxRequest&) { return QMessageBox::Cancel; };
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_W, Qt::ControlModifier);
    QCOMPARE(m_boxes->boxes().size(), std::size_t{1});
    QVERIFY(m_planner->isVisible());
    // The title bar's close button asks the same.
    m_planner->close();
    // The recorder is not cleared in between, so the count runs on: one box from Ctrl+W, one from
    // close().
    QCOMPARE(m_boxes->boxes().size(), std::size_t{2});
    QVERIFY(m_planner->isVisible());
    m_boxes->answer = [](const MessageBoxRequest&) { return QMessageBox::Discard; };
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_W, Qt::ControlModifier);
    QVERIFY(!m_planner->isVisible());
    // The plan stays in the window, still unsaved.
    QCOMPARE(m_planner->siteTexts().days, QStringLiteral("61"));
    QVERIFY(m_planner->isWindowModified());
}

// The calculator keeps its planner: F2 brings back the plan, its unsaved changes, its file name
// and its undo history.
void PlannerWindowTest::reopensWhatWasThereAfterF2() {
    QTemporaryDir dir;
    const QString saved = dir.filePath(QStringLiteral("site.json"));
    CRecordCalculatorDlg calculator;
    calculator.show();
    QVERIFY(activate(calculator));
    // The first visit ends with a cell edit that is not saved, so closing asks; this answer lets
    // the window close and keeps the change in it.
    m_boxes->answer = [](const MessageBoxRequest&) { return QMessageBox::Discard; };

    ModalScript first;
    // The steps are queued before F2 is pressed, because they have to run while the planner is up
    // as a modal window. Each script closes the planner with Ctrl+W as its last act, and the test
    // then waits until no step is pending and no modal window is left.
    first.then([&](QWidget* up) {
        auto* planner = qobject_cast<SitePlannerDlg*>(up);
        QVERIFY(planner != nullptr);
        auto* days = findControl<QLineEdit>(*planner, "days");
        days->setFocus(Qt::TabFocusReason);
        QTest::keyClick(days, Qt::Key_A, Qt::ControlModifier);
        typeKeys(days, QStringLiteral("30"));
        // Saving sets the clean state after the first undo step, the days. The cell edit that
        // follows becomes the second step and the one unsaved change.
        QVERIFY(planner->saveFile(saved));
        auto* view = findControl<QTableView>(*planner, "groupTable");
        view->setFocus(Qt::OtherFocusReason);
        view->setCurrentIndex(planner->model()->index(0, 1));
        QTest::keyClick(view, Qt::Key_F2);
        QWidget* editor = QApplication::focusWidget();
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        typeKeys(editor, QStringLiteral("40"));
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_VERIFY(QApplication::focusWidget() == view);
        QTest::keyClick(view, Qt::Key_W, Qt::ControlModifier);
    });
    QTest::keyClick(calculator.windowHandle(), Qt::Key_F2);
    QTRY_COMPARE(first.pendingSteps(), 0);
    QTRY_COMPARE(QApplication::activeModalWidget(), nullptr);
    // The one box is the question on closing; saving to the new file raised none.
    QCOMPARE(m_boxes->boxes().size(), std::size_t{1});

    std::optional<SitePlan> seen;
    ModalScript second;
    second.then([&](QWidget* up) {
        auto* planner = qobject_cast<SitePlannerDlg*>(up);
        QVERIFY(planner != nullptr);
        // Copied before the undo below, so it still holds the 40 cameras typed on the first visit.
        // It lives outside the lambda, and having a value also shows that the second script ran
        // this far.
        seen = planner->plan();
        QCOMPARE(planner->filePath(), QFileInfo(saved).absoluteFilePath());
        QCOMPARE(planner->windowTitle(), QStringLiteral("site.json[*] - Site Planner"));
        QVERIFY(planner->isWindowModified());
        QCOMPARE(planner->undoStack()->count(), 2); // the days typed before saving, the cell
        // One step back reaches the state that was saved, so the modified mark goes although the
        // days typed before saving stay changed. The calculator's own plan starts with 16 cameras
        // in the first group, not the example's 12.
        QTest::keyClick(up, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(planner->model()->rows()[0].cameras, 16);
        QVERIFY(!planner->isWindowModified());
        QTest::keyClick(up, Qt::Key_W, Qt::ControlModifier);
    });
    QVERIFY(activate(calculator));
    QTest::keyClick(calculator.windowHandle(), Qt::Key_F2);
    QTRY_COMPARE(second.pendingSteps(), 0);
    QTRY_COMPARE(QApplication::activeModalWidget(), nullptr);
    QVERIFY(seen.has_value());
    QCOMPARE(seen->groups[0].cameras, 40);
    // One planner for the calculator's run.
    QCOMPARE(calculator.findChildren<SitePlannerDlg*>().size(), 1);
}

void PlannerWindowTest::menusHaveDistinctMnemonics() {
    openPlanner(examplePlan());
    auto* bar = m_planner->findChild<QMenuBar*>();
    QVERIFY(bar != nullptr);
    // The menu titles and the window's own Alt keys share one set.
    std::set<QChar> windowKeys;
    QStringList clashes;
    const auto take = [&](std::set<QChar>& keys, const QString& text) {
        const QChar key = mnemonic(text);
        // A caption with no mnemonic is reported in the same way as a letter already taken;
        // insert().second is false for the latter. Letters are compared in lower case, so "&File"
        // and "&find" would clash.
        if (key.isNull() || !keys.insert(key).second) {
            clashes << text;
        }
    };
    for (QAction* title : bar->actions()) {
        take(windowKeys, title->text());
        std::set<QChar> entries;
        // Relies on every title in the menu bar having a menu; a plain action placed there would
        // give a null pointer.
        for (QAction* entry : title->menu()->actions()) {
            if (!entry->isSeparator()) {
                take(entries, entry->text());
            }
        }
    }
    for (QLabel* label : m_planner->findChildren<QLabel*>()) {
        // On a label the '&' works as a key only when there is a buddy to move the focus to. Buddy
        // labels without one are let through, unlike menu titles and radio buttons.
        if (label->buddy() != nullptr && label->text().contains(QLatin1Char('&'))) {
            take(windowKeys, label->text());
        }
    }
    for (QRadioButton* radio : m_planner->findChildren<QRadioButton*>()) {
        take(windowKeys, radio->text());
    }
    QVERIFY2(clashes.isEmpty(), qPrintable(clashes.join(QStringLiteral(" | "))));
    // Without a fixed count the test would also pass if the searches found nothing. It has to be
    // changed when a menu, a labelled field or a radio button with a key of its own is added or
    // removed.
    QCOMPARE(windowKeys.size(), std::size_t{13});
}

void PlannerWindowTest::unsavedChangesBoxHasMnemonics() {
    openPlanner(examplePlan());
    editCell(0, GroupColumn::Cameras, QStringLiteral("3"));
    QStringList buttons;
    // The buttons exist only while the box is up, so their captions are collected from the active
    // modal window at that time.
    m_boxes->whileShown = [&](const MessageBoxRequest&) {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        for (QAbstractButton* button : box->buttons()) {
            buttons << button->text();
        }
    };
    // Cancel keeps the plan open and changed, so Ctrl+O below has a reason to ask as well.
    m_boxes->answer = [](const MessageBoxRequest&) { return QMessageBox::Cancel; };
    QTest::keyClick(m_planner.get(), Qt::Key_W, Qt::ControlModifier);
    // The order of buttons in a box differs between platforms, so the captions are sorted. '&'
    // sorts before letters, which puts "Close &Without Saving" last.
    buttons.sort();
    QCOMPARE(buttons, (QStringList{"&Cancel", "&Save", "Close &Without Saving"}));
    buttons.clear();
    QTest::keyClick(m_planner.get(), Qt::Key_O, Qt::ControlModifier);
    buttons.sort();
    QCOMPARE(buttons, (QStringList{"&Cancel", "&Discard", "&Save"}));
}

void PlannerWindowTest::helpOpensTheGuideOrSaysWhy() {
    QTemporaryDir dir;
    const QString oldCurrent = QDir::currentPath();
    // The guide is looked for in the current folder, so an empty one makes it missing at first and
    // lets the test supply it later. The old folder is restored at the end, before the temporary
    // one is removed.
    QVERIFY(QDir::setCurrent(dir.path()));
    CRecordCalculatorDlg calculator;
    RecordingOpener opener;
    calculator.setDocumentOpener(&opener);
    calculator.show();
    QVERIFY(activate(calculator));
    const QString guide = dir.filePath(QString::fromLatin1(kUserGuideFileName.c_str()));
    ModalScript script;
    script.then([&](QWidget* up) {
        // With no guide beside the program, a box owned by the planner says where it looked.
        QTest::keyClick(up, Qt::Key_F1);
        QCOMPARE(m_boxes->boxes().size(), std::size_t{1});
        QCOMPARE(m_boxes->boxes()[0].owner, up);
        QVERIFY(m_boxes->boxes()[0].text.contains(QStringLiteral("was not found")));
        // An empty file is enough, as the guide is only found and passed on, not read.
        QFile file(guide);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        // From the Help menu, the guide is handed to the desktop.
        findControl<QAction>(*up, "actionHelp")->trigger();
        // A list of exactly one path also shows that F1, pressed while there was no guide, handed
        // nothing to the opener.
        QCOMPARE(opener.opened, QStringList{QFileInfo(guide).absoluteFilePath()});
        QTest::keyClick(up, Qt::Key_W, Qt::ControlModifier);
    });
    QTest::keyClick(calculator.windowHandle(), Qt::Key_F2);
    QTRY_COMPARE(script.pendingSteps(), 0);
    QTRY_COMPARE(QApplication::activeModalWidget(), nullptr);
    QVERIFY(QDir::setCurrent(oldCurrent));
}

// Ctrl+C on any part of the results copies them all, every digit kept.
void PlannerWindowTest::copyPutsTheWholeResultsOnTheClipboard() {
    openPlanner(examplePlan());
    // Emptied before each copy, so that text left from an earlier one can't pass the check.
    QApplication::clipboard()->clear();
    auto* drives = findControl<QLabel>(*m_planner, "drives");
    drives->setFocus(Qt::TabFocusReason);
    QTest::keyClick(drives, Qt::Key_C, Qt::ControlModifier);
    const QString text = QApplication::clipboard()->text();
    // Figures from tests/plan/plan_model.py.
    const QString expectedStart =
        QStringLiteral("Result\tValue\n"
                       "Drive size\t4000\n"
                       "RAID level\traid6\n"
                       "Array size\t8\n"
                       "Spare drives\t1\n"
                       "Days\t60\n"
                       "Hours\t0\n"
                       "Recording time\t60 days 0 hours\n"
                       "Capped at 36500 days\tfalse\n"
                       "Total bandwidth (Mb/s)\t55.25\n"
                       "GB per day\t482.5030517578124\n"
                       "Volume (GB)\t28950.183105468743\n"
                       "Drives of the volume\t8\n"
                       "Data drives\t8\n"
                       "Parity drives\t4\n"
                       "Layout\t6 6\n"
                       "Total drives\t13\n"
                       "Raw capacity (TB)\t52\n"
                       "Usable capacity (TB)\t32\n"
                       "Most cameras of the selected group\t14\n"
                       "Most kb/s a camera of the selected group\t2405.618178565039\n"
                       "\n"
                       "Group\tkb/s a camera\tMb/s\tGB/h\tGB/day\tVolume GB\n"
                       "Lobby\t2048\t24\t12.128906249999998\t291.09374999999994\t"
                       "17465.624999999996\n"
                       "Corridors\t640\t12.5\t6.317138671874999\t151.61132812499997\t"
                       "9096.679687499998\n"
                       "Parking\t1200\t18.75\t9.4757080078125\t39.7979736328125\t"
                       "2387.87841796875\n"
                       "\n"
                       "Drive size\tData\tParity\tSpares\tTotal drives\tRaw TB\tUsable TB\n"
                       "80GB\t");
    QVERIFY2(text.startsWith(expectedStart), qPrintable(text.left(900)));
    QVERIFY(text.endsWith(QStringLiteral("24TB\t2\t2\t1\t5\t120\t48\n")));
    // 21 lines of totals with their header, a blank line, 4 for the groups (a header and three
    // groups), a blank line and 26 for the drive sizes (a header and 25 sizes): 53 in all. The
    // rows between the first and last size are checked by this count alone.
    QCOMPARE(text.count(QLatin1Char('\n')), 21 + 1 + 4 + 1 + 26);

    // From a table of the results too, and from the menu.
    QApplication::clipboard()->clear();
    auto* sizes = findControl<QTableView>(*m_planner, "comparison");
    sizes->setFocus(Qt::TabFocusReason);
    QTest::keyClick(sizes, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), text);
    QApplication::clipboard()->clear();
    findControl<QAction>(*m_planner, "actionCopyResults")->trigger();
    QCOMPARE(QApplication::clipboard()->text(), text);
}

void PlannerWindowTest::everyResultHasATooltip() {
    openPlanner(examplePlan());
    for (const char* name :
         {"totalMbps", "gbPerDay", "volumeGb", "volumeDrives", "dataDrives", "parityDrives",
          "arrays", "spareDrives", "drives", "rawTb", "usableTb", "period", "whatFits"}) {
        QVERIFY2(!findControl<QLabel>(*m_planner, name)->toolTip().isEmpty(), name);
    }
    QVERIFY(findControl<QLabel>(*m_planner, "totalMbps")
                ->toolTip()
                .startsWith(QStringLiteral("The peak bandwidth of all cameras while they record, "
                                           "before activity. Exactly 55.25.")));
    // A newly opened planner has its first group selected, which is Lobby here.
    QVERIFY(findControl<QLabel>(*m_planner, "whatFits")
                ->toolTip()
                .startsWith(QStringLiteral("For the selected group (Lobby)")));
    const FigureTableModel* groups = m_planner->groupResults();
    QVERIFY(groups->headerData(3, Qt::Horizontal, Qt::ToolTipRole)
                .toString()
                .contains(QStringLiteral("while recording")));
    for (const FigureTableModel* model :
         {groups, static_cast<const FigureTableModel*>(m_planner->sizeResults())}) {
        for (int column = 0; column < model->columnCount(); ++column) {
            // Asks the cells of row 0, so a table without rows fails as well: an invalid index
            // yields an empty tooltip.
            QVERIFY(!model->index(0, column).data(Qt::ToolTipRole).toString().isEmpty());
        }
    }
    // The caption of what fits names the group it is for.
    QTableView* view = table();
    view->setFocus(Qt::OtherFocusReason);
    view->setCurrentIndex(m_planner->model()->index(2, 0));
    QVERIFY(m_planner->findChildren<QLabel*>().size() > 0);
    bool named = false;
    for (QLabel* label : m_planner->findChildren<QLabel*>()) {
        named = named || label->text() == QStringLiteral("What fits for the selected group "
                                                         "(Parking):");
    }
    QVERIFY(named);
}

// While the plan is refused, nothing of the old results is left for a screen reader to read.
void PlannerWindowTest::refusedPlanClearsTheResults() {
    openPlanner(examplePlan());
    // Hours must be below 24, so 30 is refused. The example plan had results before this, so the
    // checks show that they were cleared and not merely never filled.
    typeInto("hours", QStringLiteral("30"));
    for (const char* name : {"totalMbps", "drives", "usableTb"}) {
        auto* label = findControl<QLabel>(*m_planner, name);
        QCOMPARE(label->text(), QStringLiteral("-"));
        QVERIFY(label->accessibleName().endsWith(QStringLiteral(": -")));
    }
    QCOMPARE(findControl<QLabel>(*m_planner, "whatFits")->accessibleName(),
             QStringLiteral("What fits: -"));
    QCOMPARE(m_planner->groupResults()->rowCount(), 0);
    QCOMPARE(m_planner->sizeResults()->rowCount(), 0);
    QAccessibleInterface* chart =
        QAccessible::queryAccessibleInterface(findControl<QWidget>(*m_planner, "chart"));
    QVERIFY(chart->text(QAccessible::Description).isEmpty());
    QVERIFY(m_planner->resultsText().isEmpty());
}

// While a cell is edited, its editor is among the accessible children of the table's box, named
// for its cell.
void PlannerWindowTest::cellEditorIsInTheAccessibleTree() {
    openPlanner(examplePlan());
    QTableView* view = table();
    view->setFocus(Qt::OtherFocusReason);
    // Rows count from 0 but the names given to a screen reader count from 1, so row 2 is announced
    // as group 3.
    view->setCurrentIndex(m_planner->model()->index(2, 7));
    QTest::keyClick(view, Qt::Key_F2);
    QWidget* editor = QApplication::focusWidget();
    QVERIFY(editor != view);
    QAccessibleInterface* box =
        QAccessible::queryAccessibleInterface(findControl<QGroupBox>(*m_planner, "groupsBox"));
    QAccessibleInterface* found = nullptr;
    // Compares the objects behind the children, as the editor's place among them is not fixed.
    for (int i = 0; i < box->childCount(); ++i) {
        if (box->child(i)->object() == editor) {
            found = box->child(i);
        }
    }
    QVERIFY(found != nullptr);
    QCOMPARE(found->text(QAccessible::Name), QStringLiteral("Activity % of group 3"));
    QCOMPARE(found->text(QAccessible::Value), QStringLiteral("35"));
    QVERIFY(found->state().focused);
    // Closes the editor without a change, so that the window is not torn down in the middle of an
    // edit.
    QTest::keyClick(editor, Qt::Key_Escape);
}

void PlannerWindowTest::everyPartIsNamed() {
    openPlanner(examplePlan());
    QStringList unnamed;
    collectUnnamed(QAccessible::queryAccessibleInterface(m_planner.get()), QString(), unnamed);
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QLatin1Char('\n'))));
    // The walk above stops at each table, so the button in a table's corner is not reached by it
    // and is checked here.
    for (QTableView* view : m_planner->findChildren<QTableView*>()) {
        for (QAbstractButton* corner : view->findChildren<QAbstractButton*>()) {
            QVERIFY(!corner->accessibleName().isEmpty());
        }
    }
    QVERIFY(!m_planner->findChild<QSizeGrip*>()->accessibleName().isEmpty());
}

void PlannerWindowTest::failedExportsSayTheSystemsReasonOnce() {
    // /dev/full is a Linux device that can be opened but fails every write with "No space left on
    // device", which gives a failing export without filling a disk.
    if (!QFileInfo(QStringLiteral("/dev/full")).exists()) {
        QSKIP("no /dev/full here");
    }
    openPlanner(examplePlan());
    for (const bool pdf : {false, true}) {
        // Cleared for each format, so that the count of one holds for the CSV and the PDF export
        // separately.
        m_boxes->clear();
        QVERIFY(pdf ? !m_planner->exportPdf(QStringLiteral("/dev/full"))
                    : !m_planner->exportCsv(QStringLiteral("/dev/full")));
        QCOMPARE(m_boxes->boxes().size(), std::size_t{1});
        QCOMPARE(m_boxes->boxes()[0].text,
                 QStringLiteral("Cannot write /dev/full: No space left on device"));
    }
    // The device is still no regular file, so neither export has put a file of its own in its
    // place.
    QVERIFY(QFileInfo(QStringLiteral("/dev/full")).isFile() == false);
}

void PlannerWindowTest::openRecentListsTheLastPlans() {
    QTemporaryDir dir;
    openPlanner(examplePlan());
    auto* recent = m_planner->findChild<QMenu*>(QStringLiteral("recentMenu"));
    QVERIFY(!recent->isEnabled());
    QStringList paths;
    for (const char* name : {"a.json", "b.json", "c.json"}) {
        paths << dir.filePath(QString::fromLatin1(name));
        QVERIFY(m_planner->saveFile(paths.back()));
    }
    QVERIFY(recent->isEnabled());
    QCOMPARE(recent->actions().size(), 3);
    // The latest file comes first: a, b and c were saved in that order, so c.json is entry 1 and
    // a.json entry 3.
    QCOMPARE(recent->actions()[0]->text(), QStringLiteral("&1 ") + paths[2]);
    QCOMPARE(recent->actions()[2]->text(), QStringLiteral("&3 ") + paths[0]);
    // An unsaved change makes opening another plan ask first; the Discard answer lets it go ahead.
    // The 12 cameras seen afterwards are those in a.json, written before this edit to 2.
    editCell(0, GroupColumn::Cameras, QStringLiteral("2"));
    m_boxes->answer = [](const MessageBoxRequest&) { return QMessageBox::Discard; };
    recent->actions()[2]->trigger();
    QCOMPARE(m_planner->filePath(), paths[0]);
    QCOMPARE(m_planner->model()->rows()[0].cameras, 12);
    // Opening a file from the list moves it to the front.
    QCOMPARE(recent->actions()[0]->text(), QStringLiteral("&1 ") + paths[0]);
}

// Supplies main() with a QApplication and runs the slots. The moc output is included below because
// the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(PlannerWindowTest)
#include "planner_window_test.moc"
