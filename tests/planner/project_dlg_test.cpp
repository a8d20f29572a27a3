/*
 * Drives the project dialog through a real planner window, with keys and mouse clicks, and checks
 * what reaches the plan, the undo stack, the labels and the saved file. Each test starts from a
 * fresh planner on the example plan, made in init and torn down in cleanup. A test hands its
 * dialog work to onProjectDialog as a callback, which runs while the dialog is up; the checks
 * after that call see the planner with the dialog gone. Refused input is table-driven, one run per
 * data row.
 */
#include "core/plan_file.h"
#include "form/planner/project_dlg.h"
#include "form/planner/site_planner_dlg.h"
#include "tests/support/calculator_window_fixture.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/modal_script.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

#include <memory>

using namespace ombrix;
using namespace ombrix::testing;

namespace {

// The file is read anew on every call, so a test may change its copy freely. Failures go through
// qFatal because QVERIFY expands to a bare return, which a function with a result cannot hold.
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

// Replaces the text of a field as a user does: select all, then type.
void retype(QWidget* editor, const QString& text) {
    // Deleting is a step of its own, so the field is empty before the first character arrives and
    // nothing of the old text can survive in front of the new.
    editor->setFocus(Qt::TabFocusReason);
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_Delete);
    typeKeys(editor, text);
}

void clickOk(QWidget* dialog) {
    // The button is looked up by its standard role, so the test does not depend on its caption.
    auto* buttons = findControl<QDialogButtonBox>(*dialog, "buttons");
    QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
}

} // namespace

// Qt Test runs the private slots as tests, apart from init and cleanup, which surround every test
// and every data row, and the slot ending in _data, which feeds its namesake.
class ProjectDlgTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void editsTheProjectWithUndo();
    void refusedTextsKeepTheDialogOpen_data();
    void refusedTextsKeepTheDialogOpen();
    void cancelAndUnchangedOkChangeNothing();
    void savedPlanKeepsTheProject();

private:
    // Opens the Project dialog from the File menu and runs the step on it, inside its own loop.
    void onProjectDialog(const std::function<void(QWidget*)>& step);

    std::unique_ptr<MessageBoxRecorder> m_boxes;
    std::unique_ptr<SitePlannerDlg> m_planner;
};

void ProjectDlgTest::init() {
    // The recorder is made before the planner and dropped after it, so it exists for the planner's
    // whole life.
    m_boxes = std::make_unique<MessageBoxRecorder>();
    m_planner = std::make_unique<SitePlannerDlg>(examplePlan());
    m_planner->show();
    QVERIFY(activate(*m_planner));
}

void ProjectDlgTest::cleanup() {
    m_planner->setWindowModified(false);
    m_planner.reset();
    m_boxes.reset();
}

void ProjectDlgTest::onProjectDialog(const std::function<void(QWidget*)>& step) {
    ModalScript script;
    // The script is filled before the action is triggered, because the dialog's own loop runs
    // inside trigger(). It must also outlive that loop, since the lambda refers to locals of this
    // function.
    script.then([&](QWidget* up) {
        if (up->objectName() == QStringLiteral("ProjectDlg")) {
            // A failed QVERIFY inside the step returns from the step only, so control still
            // reaches the visibility check below.
            step(up);
        }
        // A step that failed part-way leaves the dialog up: it goes, and the test goes on.
        if (up->isVisible()) {
            qobject_cast<QDialog*>(up)->reject();
            QFAIL("the dialog was left open");
        }
    });
    findControl<QAction>(*m_planner, "actionProject")->trigger();
    QTRY_COMPARE(script.pendingSteps(), 0);
    // The planner is itself modal, so it becomes the active modal widget again once the dialog has
    // gone.
    QTRY_COMPARE(QApplication::activeModalWidget(), m_planner.get());
}

void ProjectDlgTest::editsTheProjectWithUndo() {
    onProjectDialog([](QWidget* up) {
        retype(findControl<QLineEdit>(*up, "projectName"), QStringLiteral("Harbour Hotel"));
        retype(findControl<QLineEdit>(*up, "customer"), QStringLiteral("Harbour Hotel Ltd"));
        auto* site = findControl<QPlainTextEdit>(*up, "siteAddress");
        site->setFocus(Qt::TabFocusReason);
        // Typed without clearing first, which works because the example plan has no project and
        // the box starts empty. Return adds a line break here, giving the "\n" expected below.
        typeKeys(site, QStringLiteral("1 Quay Street"));
        QTest::keyClick(site, Qt::Key_Return);
        typeKeys(site, QStringLiteral("Portside"));
        retype(findControl<QLineEdit>(*up, "date"), QStringLiteral("2025-03-14"));
        retype(findControl<QLineEdit>(*up, "pricePerDrive"), QStringLiteral("239.5"));
        retype(findControl<QLineEdit>(*up, "currency"), QStringLiteral("EUR"));
        clickOk(up);
    });
    const SitePlan plan = m_planner->plan();
    QVERIFY(plan.project.has_value());
    QCOMPARE(plan.project->name, std::optional<std::string>("Harbour Hotel"));
    QCOMPARE(plan.project->customer, std::optional<std::string>("Harbour Hotel Ltd"));
    QCOMPARE(plan.project->site, std::optional<std::string>("1 Quay Street\nPortside"));
    QCOMPARE(plan.project->date, std::optional<std::string>("2025-03-14"));
    // Fields left untouched stay absent; an optional holding an empty string would fail here.
    QCOMPARE(plan.project->installer, std::optional<std::string>());
    QCOMPARE(plan.project->notes, std::optional<std::string>());
    // Optionals are compared with plain ==, without the tolerance QCOMPARE gives bare doubles.
    // 239.5 and 13 × 239.5 = 3113.5 are exact in binary, so this is sound.
    QCOMPARE(plan.pricePerDrive, std::optional<double>(239.5));
    QCOMPARE(plan.currency, std::optional<std::string>("EUR"));
    QVERIFY(m_planner->isWindowModified());
    // Six fields were edited but they make one undo entry, so the single undo below takes back the
    // project, the price and the currency together.
    QCOMPARE(m_planner->undoStack()->count(), 1);

    // 13 drives of the example at 239.5: the cost follows the price at once.
    QCOMPARE(m_planner->answer()->driveCost, std::optional<double>(3113.5));
    QCOMPARE(findControl<QLabel>(*m_planner, "driveCost")->text(), QStringLiteral("3,113.50 EUR"));
    // 3113.5 over the example's 60 days.
    QCOMPARE(findControl<QLabel>(*m_planner, "costPerDay")->text(), QStringLiteral("51.89 EUR"));

    findControl<QAction>(*m_planner, "actionUndo")->trigger();
    QCOMPARE(m_planner->plan().project, std::optional<PlanProject>());
    QCOMPARE(m_planner->plan().pricePerDrive, std::optional<double>());
    // Without a price there is no cost at all, rather than a cost of zero, and the label is
    // hidden.
    QCOMPARE(m_planner->answer()->driveCost, std::optional<double>());
    QVERIFY(findControl<QLabel>(*m_planner, "driveCost")->isHidden());
    QVERIFY(!m_planner->isWindowModified());
    findControl<QAction>(*m_planner, "actionRedo")->trigger();
    QCOMPARE(m_planner->plan().project->name, std::optional<std::string>("Harbour Hotel"));
    QCOMPARE(m_planner->plan().pricePerDrive, std::optional<double>(239.5));
}

void ProjectDlgTest::refusedTextsKeepTheDialogOpen_data() {
    // Column names and types must match the QFETCH calls in the test. The field must name a
    // QLineEdit, as the test looks it up as one.
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("reason");
    // Well formed, but 2025 is not a leap year, so checking the pattern alone would let it
    // through.
    QTest::newRow("no such day")
        << "date"
        << "2025-02-29"
        << "Date: wants a day written YYYY-MM-DD, such as 2025-03-14, found "
           "\"2025-02-29\"";
    QTest::newRow("day first") << "date"
                               << "14.03.2025"
                               << "Date: wants a day written YYYY-MM-DD, such as 2025-03-14, found "
                                  "\"14.03.2025\"";
    // Zero is the excluded lower bound. It parses as a number and is quoted bare in the reason,
    // while text that is no number appears in quotation marks.
    QTest::newRow("price zero") << "pricePerDrive"
                                << "0"
                                << "Price per drive: wants a number above 0 and at most "
                                   "1000000000, found 0";
    QTest::newRow("price text") << "pricePerDrive"
                                << "cheap"
                                << "Price per drive: wants a number above 0 and at most "
                                   "1000000000, found \"cheap\"";
    // 201 is the limit of 200 plus one.
    QTest::newRow("name one character too long")
        << "projectName" << QString(201, QLatin1Char('p'))
        << "Project name: wants text of at most 200 characters on one line, found 201 characters";
    QTest::newRow("installer one character too long")
        << "installer" << QString(201, QLatin1Char('i'))
        << "Installer: wants text of at most 200 characters on one line, found 201 characters";
    // Five times three letters plus four spaces make 19 characters, over the limit of 16.
    QTest::newRow("long currency")
        << "currency"
        << "EUR EUR EUR EUR EUR"
        << "Currency: wants text of at most 16 characters on one line, found 19 characters";
}

// The field is marked with the reason beside it, and the dialog stays open with the text as
// typed; corrected, it is taken.
void ProjectDlgTest::refusedTextsKeepTheDialogOpen() {
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, reason);
    // Kept in a local because constData() points into it while the step runs.
    const QByteArray name = field.toLatin1();
    onProjectDialog([&](QWidget* up) {
        auto* editor = findControl<QLineEdit>(*up, name.constData());
        retype(editor, typed);
        clickOk(up);
        QVERIFY(up->isVisible());
        QCOMPARE(editor->text(), typed);
        // A property that was not set reads as false, so a missing mark fails too.
        QVERIFY(editor->property("refused").toBool());
        QCOMPARE(editor->accessibleDescription(), reason);
        auto* why = findControl<QLabel>(*up, "reason");
        QVERIFY(why->isVisible());
        QCOMPARE(why->text(), reason);
        // The focus must be back on the refused field after the click on OK.
        QCOMPARE(QApplication::focusWidget(), editor);
        QCOMPARE(m_planner->undoStack()->count(), 0);
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(editor, Qt::Key_Delete);
        // This second OK has to close the dialog; if it were refused again, onProjectDialog would
        // find it visible and fail.
        clickOk(up);
    });
    // Emptied, the field leaves its member out: nothing changed.
    QCOMPARE(m_planner->undoStack()->count(), 0);
    // Compares with an empty optional: a project that is present but has no members set would not
    // be equal.
    QCOMPARE(m_planner->plan().project, std::optional<PlanProject>());
    QCOMPARE(m_planner->plan().pricePerDrive, std::optional<double>());
}

void ProjectDlgTest::cancelAndUnchangedOkChangeNothing() {
    onProjectDialog([](QWidget* up) {
        retype(findControl<QLineEdit>(*up, "projectName"), QStringLiteral("Not taken"));
        QTest::keyClick(up, Qt::Key_Escape);
    });
    QCOMPARE(m_planner->plan().project, std::optional<PlanProject>());
    // The dialog opens a second time on the same planner, so the count of 0 below covers both the
    // cancelled and the unchanged run.
    onProjectDialog([](QWidget* up) { clickOk(up); });
    QCOMPARE(m_planner->undoStack()->count(), 0);
    QVERIFY(!m_planner->isWindowModified());
}

// Written and read back, the plan holds the project and the price as typed; line ends of a
// text not edited in the dialog stay as the file held them.
void ProjectDlgTest::savedPlanKeepsTheProject() {
    SitePlan plan = examplePlan();
    // The optional must hold a project before its members can be set through the arrow.
    plan.project = PlanProject{};
    // QPlainTextEdit hands its text back with "\n" alone, so writing the untouched editor text
    // into the plan would lose the "\r" and fail the comparison below.
    plan.project->notes = "First line\r\nsecond line";
    plan.project->installer = "Secure Installs";
    m_planner->setPlan(plan);
    onProjectDialog([](QWidget* up) {
        retype(findControl<QLineEdit>(*up, "projectName"), QStringLiteral("Harbour Hotel"));
        retype(findControl<QLineEdit>(*up, "pricePerDrive"), QStringLiteral("240"));
        clickOk(up);
    });
    // The folder and the saved file are removed when this goes out of scope; the QFile declared
    // later is closed before that.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("site.json"));
    QVERIFY(m_planner->saveFile(path));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const auto read = readPlanJson(bytes.toStdString(), "site.json");
    QVERIFY2(read, read.error.c_str());
    QCOMPARE(read.value->project->name, std::optional<std::string>("Harbour Hotel"));
    QCOMPARE(read.value->project->installer, std::optional<std::string>("Secure Installs"));
    QCOMPARE(read.value->project->notes, std::optional<std::string>("First line\r\nsecond line"));
    QCOMPARE(read.value->project->customer, std::optional<std::string>());
    QCOMPARE(read.value->pricePerDrive, std::optional<double>(240.0));
    QCOMPARE(read.value->currency, std::optional<std::string>());
    // The raw bytes are checked as well as the parsed plan, which pins the key names and the
    // single space after the colon.
    QVERIFY(bytes.contains("\"pricePerDrive\": 240"));
    QVERIFY(bytes.contains("\"name\": \"Harbour Hotel\""));
    // Compared with the local plan given to setPlan, so editing the project must leave the camera
    // groups as they were.
    QCOMPARE(read.value->groups, plan.groups);
}

// Supplies main() with the QApplication that widgets need. The moc file is included below because
// the Q_OBJECT class is defined in this source file, not in a header.
QTEST_MAIN(ProjectDlgTest)
#include "project_dlg_test.moc"
