#include "core/plan_file.h"
#include "form/planner/figure_table_model.h"
#include "form/planner/plan_table_model.h"
#include "form/planner/result_fields.h"
#include "form/planner/schedule_editor.h"
#include "form/planner/site_planner_dlg.h"
#include "tests/support/calculator_window_fixture.h"
#include "tests/support/message_box_recorder.h"

#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QProcess>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

#include <nlohmann/json.hpp>

#include <memory>

using namespace ombrix;
using namespace ombrix::testing;

// QtTest calls init before and cleanup after each test slot. The recorder therefore exists when a
// test body starts, while m_planner is null until the test calls openPlanner.
class ScheduleWindowTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void typedSiteMatchesTheCompanion();
    void refusesPeriodsAsTheFileDoes();
    void undoTakesBackEachPeriodEdit();
    void saysByHowMuchARetentionIsShort();

private:
    // Kept out of the private slots, because QtTest would run each slot there as a test. By
    // default a QVERIFY that fails in a helper returns from that helper alone, so the calling test
    // goes on to its own next check.
    void openPlanner(const SitePlan& plan);
    void editCell(QTableView* view, int row, int column, const QString& text);
    void editGroupCell(int row, GroupColumn column, const QString& text);
    QTableView* openSchedule(int group);

    // Declared before the planner, so that members destroyed in reverse order also take the
    // planner first.
    std::unique_ptr<MessageBoxRecorder> m_boxes;
    std::unique_ptr<SitePlannerDlg> m_planner;
};

namespace {

// The site settings of the example with three plain groups: what the test types starts here.
SitePlan plainSite() {
    // A file that cannot be opened or read gives an empty plan rather than a failure here. A test
    // then fails at its first use of the groups, such as the check for 3 rows.
    QFile file(QStringLiteral(OMBRIX_RETENTION_PLAN));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    Checked<SitePlan> read = readPlanJson(file.readAll().toStdString(), "retention-site.json");
    SitePlan plan = read ? *read.value : SitePlan{};
    // The names stay because the expected messages quote them, as in "group 1 (Yard)", and because
    // the companion's answer is compared by name. Cameras, rate, schedule, events and retention
    // all go back to the defaults of CameraGroup.
    for (CameraGroup& g : plan.groups) {
        CameraGroup plain;
        plain.name = g.name;
        g = plain;
    }
    return plan;
}

// Numbers pass through double and numberText, so an integer 13 and a 13.0 in the JSON give the
// same text as a figure of the window. Anything else is dumped as JSON, where a string keeps its
// quotes.
QString exact(const nlohmann::json& value) {
    return value.is_number() ? numberText(value.get<double>())
                             : QString::fromStdString(value.dump());
}

} // namespace

void ScheduleWindowTest::init() {
    m_boxes = std::make_unique<MessageBoxRecorder>();
}

void ScheduleWindowTest::cleanup() {
    if (m_planner) {
        // With the mark cleared there are no unsaved changes to ask about while the planner is
        // being destroyed.
        m_planner->setWindowModified(false);
    }
    m_planner.reset();
    m_boxes.reset();
}

void ScheduleWindowTest::openPlanner(const SitePlan& plan) {
    m_planner = std::make_unique<SitePlannerDlg>(plan);
    m_planner->show();
    // The helpers find editors through QApplication::focusWidget, which is null while no window of
    // the application has the focus. Without activation every later key would miss its target.
    QVERIFY(activate(*m_planner));
}

// Moves to the cell, opens its editor with F2, replaces its text and presses Enter.
void ScheduleWindowTest::editCell(QTableView* view, int row, int column, const QString& text) {
    view->setFocus(Qt::OtherFocusReason);
    view->setCurrentIndex(view->model()->index(row, column));
    QTest::keyClick(view, Qt::Key_F2);
    // The editor has no name to look up, so it is taken as whatever holds the focus after F2. If
    // that is still the view, the cell did not open and the keys below would go to the table.
    QWidget* editor = QApplication::focusWidget();
    QVERIFY(editor != nullptr && editor != view);
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_Delete);
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    // This is also the check that the value was taken: a refused one leaves the editor open with
    // the focus, and the wait runs out.
    QTRY_VERIFY(QApplication::focusWidget() == view);
}

void ScheduleWindowTest::editGroupCell(int row, GroupColumn column, const QString& text) {
    editCell(findControl<QTableView>(*m_planner, "groupTable"), row, static_cast<int>(column),
             text);
}

// Selects the group in the table and opens its schedule by the menu's key.
QTableView* ScheduleWindowTest::openSchedule(int group) {
    // The group is a row counted from 0, so openSchedule(0) opens what the messages call group 1.
    // Null is returned when the window does not show or the focus does not arrive, and callers
    // test for it before sending keys.
    auto* table = findControl<QTableView>(*m_planner, "groupTable");
    table->setFocus(Qt::OtherFocusReason);
    table->setCurrentIndex(m_planner->model()->index(group, 0));
    QTest::keyClick(table, Qt::Key_K, Qt::ControlModifier);
    auto* window = m_planner->findChild<QDialog*>(QStringLiteral("scheduleWindow"));
    // Finding the dialog is not enough, because it stays a child of the planner after it is closed
    // and is then merely hidden.
    if (window == nullptr || !window->isVisible()) {
        return nullptr;
    }
    auto* view = window->findChild<QTableView*>(QStringLiteral("scheduleTable"));
    // The key leaves the focus in the periods, for the keys that follow, once the window is
    // active.
    if (!QTest::qWaitFor([&] { return QApplication::focusWidget() == view; }, 5000)) {
        return nullptr;
    }
    return QApplication::focusWidget() == view ? view : nullptr;
}

// A day/night group, an event group and a 90-day group, typed by keys alone, answer as the
// companion answers the same site from its plan file.
void ScheduleWindowTest::typedSiteMatchesTheCompanion() {
    openPlanner(plainSite());
    QCOMPARE(m_planner->model()->rowCount(), 3);
    auto* schedule = m_planner->findChild<ScheduleEditor*>();
    QVERIFY(schedule != nullptr);
    QAbstractItemModelTester tester(schedule->model(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);

    editGroupCell(0, GroupColumn::Cameras, QStringLiteral("16"));
    QTableView* periods = openSchedule(0);
    QVERIFY(periods != nullptr);
    // Every part of the schedule window that takes the focus has a name for screen readers.
    for (QWidget* part : periods->window()->findChildren<QWidget*>()) {
        if (part->focusPolicy() != Qt::NoFocus && part->isVisible()) {
            QAccessibleInterface* about = QAccessible::queryAccessibleInterface(part);
            QVERIFY2(about != nullptr && !about->text(QAccessible::Name).isEmpty(),
                     part->metaObject()->className());
        }
    }
    // Insert starts the schedule from the group's own fields, then adds the hours left.
    QTest::keyClick(periods, Qt::Key_Insert);
    QCOMPARE(periods->model()->rowCount(), 1);
    editCell(periods, 0, static_cast<int>(PeriodColumn::Name), QStringLiteral("day"));
    editCell(periods, 0, static_cast<int>(PeriodColumn::Hours), QStringLiteral("14"));
    QTest::keyClick(periods, Qt::Key_Insert);
    QCOMPARE(periods->model()->rowCount(), 2);
    QCOMPARE(periods->model()->index(1, 1).data().toString(), QStringLiteral("10"));
    editCell(periods, 1, static_cast<int>(PeriodColumn::Name), QStringLiteral("night"));
    editCell(periods, 1, static_cast<int>(PeriodColumn::FrameRate), QStringLiteral("8 FPS"));
    editCell(periods, 1, static_cast<int>(PeriodColumn::Activity), QStringLiteral("40"));
    // Escape leaves the schedule for the planner.
    QTest::keyClick(periods, Qt::Key_Escape);
    QTRY_VERIFY(!m_planner->findChild<QDialog*>(QStringLiteral("scheduleWindow"))->isVisible());
    QVERIFY(activate(*m_planner));
    QCOMPARE(m_planner->model()->index(0, static_cast<int>(GroupColumn::HoursPerDay)).data(),
             QVariant(QStringLiteral("schedule")));

    editGroupCell(1, GroupColumn::Cameras, QStringLiteral("8"));
    editGroupCell(1, GroupColumn::CustomKbps, QStringLiteral("1536"));
    editGroupCell(1, GroupColumn::EventsPerHour, QStringLiteral("12"));
    editGroupCell(1, GroupColumn::PreSeconds, QStringLiteral("10"));
    editGroupCell(1, GroupColumn::EventSeconds, QStringLiteral("30"));
    editGroupCell(1, GroupColumn::PostSeconds, QStringLiteral("20"));

    editGroupCell(2, GroupColumn::Cameras, QStringLiteral("6"));
    editGroupCell(2, GroupColumn::RetentionDays, QStringLiteral("90"));
    QVERIFY2(m_planner->refusals().empty(), qPrintable(m_planner->refusal()));

    QProcess companion;
    companion.start(
        QStringLiteral(OMBRIX_CALC_PROGRAM),
        {QStringLiteral("plan"), QStringLiteral("--json"), QStringLiteral(OMBRIX_RETENTION_PLAN)});
    QVERIFY(companion.waitForFinished(30000));
    QCOMPARE(companion.exitCode(), 0);
    const auto answer = nlohmann::json::parse(companion.readAllStandardOutput().toStdString());
    const auto& plan = answer.at("plan");

    // The groups' figures, cell by cell, every digit.
    const std::map<QString, std::string> keys = {{QStringLiteral("kb/s a camera"), "perCameraKbps"},
                                                 {QStringLiteral("Mb/s"), "mbps"},
                                                 {QStringLiteral("GB/h"), "gbPerHour"},
                                                 {QStringLiteral("GB/day"), "gbPerDay"},
                                                 {QStringLiteral("Volume GB"), "volumeGb"}};
    const FigureTableModel* groups = m_planner->groupResults();
    QCOMPARE(groups->rowCount(), 3);
    for (int row = 0; row < 3; ++row) {
        const auto& group = plan.at("groups").at(static_cast<std::size_t>(row));
        QCOMPARE(groups->index(row, 0).data().toString(),
                 QString::fromStdString(group.at("name").get<std::string>()));
        for (int column = 1; column < groups->columnCount(); ++column) {
            const QString caption = groups->headerData(column, Qt::Horizontal).toString();
            if (!keys.contains(caption)) {
                continue;
            }
            QCOMPARE(numberText(groups->index(row, column).data(Qt::UserRole).toDouble()),
                     exact(group.at(keys.at(caption))));
        }
    }
    // The site's figures and its retention check, exactly in the tooltips.
    for (const auto& [name, key] :
         {std::pair{"totalMbps", "totalMbps"}, std::pair{"gbPerDay", "gbPerDay"},
          std::pair{"volumeGb", "volumeGb"}, std::pair{"drives", "drives"},
          std::pair{"fixedGb", "fixedGb"}}) {
        auto* label = findControl<QLabel>(*m_planner, name);
        QVERIFY2(label->toolTip().endsWith(QStringLiteral("Exactly %1.").arg(exact(plan.at(key)))),
                 qPrintable(label->toolTip()));
    }
    QCOMPARE(findControl<QLabel>(*m_planner, "retentionMet")->text(), QStringLiteral("yes"));
    // Met, the drives that would meet it are in the JSON but not among the figures.
    QVERIFY(plan.contains("drivesToMeetRetention"));
    QVERIFY(
        !findControl<QLabel>(*m_planner, "drivesToMeetRetention")->isVisibleTo(m_planner.get()));
    QCOMPARE(findControl<QLabel>(*m_planner, "period")->text(),
             QStringLiteral("%1 days 0 hours held").arg(plan.at("days").get<int>()));
    // Each group says whose time it keeps, and the 90-day group that the drives hold it.
    const int retention = groups->columnCount() - 1;
    QCOMPARE(groups->headerData(retention, Qt::Horizontal).toString(), QStringLiteral("Retention"));
    QCOMPARE(groups->index(0, retention).data().toString(), QStringLiteral("the site's time"));
    QCOMPARE(groups->index(1, retention).data().toString(), QStringLiteral("the site's time"));
    QCOMPARE(groups->index(2, retention).data().toString(),
             QStringLiteral("90 days 0 hours, retention met"));

    // And the plan typed is the plan of the file.
    QFile file(QStringLiteral(OMBRIX_RETENTION_PLAN));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const Checked<SitePlan> read = readPlanJson(file.readAll().toStdString(), "file");
    QVERIFY(read);
    const SitePlan typed = m_planner->plan();
    for (std::size_t i = 0; i < 3; ++i) {
        const CameraGroup& g = typed.groups[i];
        const CameraGroup& f = read.value->groups[i];
        QCOMPARE(g.cameras, f.cameras);
        QVERIFY(g.schedule == f.schedule);
        QVERIFY(g.events == f.events);
        QVERIFY(g.retention == f.retention);
    }
}

// Hours past the day, periods of no hours and a ninth period are refused with the reason, the
// schedule as it was.
void ScheduleWindowTest::refusesPeriodsAsTheFileDoes() {
    openPlanner(plainSite());
    QTableView* periods = openSchedule(0);
    QVERIFY(periods != nullptr);
    QTest::keyClick(periods, Qt::Key_Insert);
    editCell(periods, 0, static_cast<int>(PeriodColumn::Hours), QStringLiteral("14"));
    QTest::keyClick(periods, Qt::Key_Insert);
    const std::vector<SchedulePeriod> two = m_planner->model()->rows()[0].schedule;
    QCOMPARE(two.size(), std::size_t{2});

    auto* status = findControl<QLabel>(*m_planner, "status");
    struct Case {
        int period;
        PeriodColumn column;
        const char* typed;
        const char* starts;
    };
    const Case cases[] = {
        {0, PeriodColumn::Hours, "20",
         "Period 2 of group 1 (Yard): wants hours that add up with the periods before to at "
         "most 24"},
        {1, PeriodColumn::Hours, "0", "Period 2: Period Hours of group 1 (Yard): "},
        {1, PeriodColumn::Hours, "25", "Period 2: Period Hours of group 1 (Yard): "},
        {0, PeriodColumn::Activity, "150", "Period 1: Activity % of group 1 (Yard): "},
        {0, PeriodColumn::FrameRate, "30 FPS", "Period 1: Frame Rate of group 1 (Yard): "},
        {1, PeriodColumn::CustomKbps, "fast", "Period 2: Custom kb/s of group 1 (Yard): "},
        {1, PeriodColumn::EventsPerHour, "3601", "Period 2: Events an Hour of group 1 (Yard): "},
        {0, PeriodColumn::Name, "ttttttttttttttttttttttttttttttttttttttttt", // 41 characters
         "Period 1: Period of group 1 (Yard): text of at most 40 characters; it has 41 "
         "characters"},
    };
    for (const Case& c : cases) {
        periods->setCurrentIndex(periods->model()->index(c.period, static_cast<int>(c.column)));
        QTest::keyClick(periods, Qt::Key_F2);
        const QPointer<QLineEdit> editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(editor != nullptr);
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, QString::fromLatin1(c.typed));
        QTest::keyClick(editor, Qt::Key_Return);
        // The view closes an editor from its event loop: the editor stays open with what was
        // typed once that has run; Escape leaves the cell as it was.
        QTest::qWait(50);
        QVERIFY(!editor.isNull());
        QCOMPARE(QApplication::focusWidget(), editor.data());
        QCOMPARE(editor->text(), QString::fromLatin1(c.typed));
        QTest::keyClick(editor, Qt::Key_Escape);
        QTRY_COMPARE(QApplication::focusWidget(), periods);
        QVERIFY2(status->text().startsWith(QString::fromLatin1(c.starts)),
                 qPrintable(status->text()));
        QVERIFY(m_planner->model()->rows()[0].schedule == two);
        QVERIFY(!periods->model()
                     ->index(c.period, static_cast<int>(c.column))
                     .data(Qt::BackgroundRole)
                     .isNull());
    }
    // A name of the most characters is taken as typed, blanks and all.
    const QString longest = QStringLiteral(" %1 ").arg(QString(38, QLatin1Char('t')));
    editCell(periods, 0, static_cast<int>(PeriodColumn::Name), longest);
    QCOMPARE(QString::fromStdString(m_planner->model()->rows()[0].schedule[0].name), longest);
    // The day is full: no period is added until the hours leave room.
    QTest::keyClick(periods, Qt::Key_Insert);
    QCOMPARE(periods->model()->rowCount(), 2);
    QVERIFY2(status->text().contains(QStringLiteral("add up to 24 already")),
             qPrintable(status->text()));
    editCell(periods, 1, static_cast<int>(PeriodColumn::Hours), QStringLiteral("1"));
    for (int i = 2; i < 8; ++i) {
        QTest::keyClick(periods, Qt::Key_Insert);
        QCOMPARE(periods->model()->rowCount(), i + 1);
        editCell(periods, i, static_cast<int>(PeriodColumn::Hours), QStringLiteral("1"));
    }
    QTest::keyClick(periods, Qt::Key_Insert);
    QCOMPARE(periods->model()->rowCount(), 8);
    QVERIFY2(status->text().contains(QStringLiteral("1 to 8 periods")), qPrintable(status->text()));
    // Delete takes the periods away; without any the group has its own fields again.
    for (int i = 8; i > 0; --i) {
        QTest::keyClick(periods, Qt::Key_Delete);
        QCOMPARE(periods->model()->rowCount(), i - 1);
    }
    QVERIFY(m_planner->model()->rows()[0].schedule.empty());
    QCOMPARE(m_planner->model()->index(0, static_cast<int>(GroupColumn::HoursPerDay)).data(),
             QVariant(QStringLiteral("24")));
}

// Each edit of a schedule is one step of the planner's undo, and the editor follows it.
void ScheduleWindowTest::undoTakesBackEachPeriodEdit() {
    openPlanner(plainSite());
    QTableView* periods = openSchedule(0);
    QVERIFY(periods != nullptr);
    QTest::keyClick(periods, Qt::Key_Insert);
    editCell(periods, 0, static_cast<int>(PeriodColumn::Hours), QStringLiteral("14"));
    QTest::keyClick(periods, Qt::Key_Insert);
    editCell(periods, 1, static_cast<int>(PeriodColumn::Name), QStringLiteral("night"));
    QUndoStack* undo = m_planner->undoStack();
    // Two inserts and two cell edits make four steps. Opening the schedule and moving between
    // cells add none.
    QCOMPARE(undo->count(), 4);
    undo->undo();
    // Steps come back newest first: the name, the second period, the 14 hours and last the first
    // period, after which the group has no schedule.
    QCOMPARE(periods->model()->index(1, 0).data().toString(), QString());
    undo->undo();
    QCOMPARE(periods->model()->rowCount(), 1);
    undo->undo();
    QCOMPARE(periods->model()->index(0, 1).data().toString(), QStringLiteral("24"));
    undo->undo();
    QCOMPARE(periods->model()->rowCount(), 0);
    QVERIFY(m_planner->model()->rows()[0].schedule.empty());
    // Two redos bring back the insert and the 14 hours but not the second period, so row 0 alone
    // is read.
    undo->redo();
    undo->redo();
    QCOMPARE(periods->model()->index(0, 1).data().toString(), QStringLiteral("14"));
}

// Five drives installed hold less than the 90-day group needs: its row and the site's check say
// by how much, as the companion says it for the same site.
void ScheduleWindowTest::saysByHowMuchARetentionIsShort() {
    QFile file(QStringLiteral(OMBRIX_RETENTION_PLAN));
    QVERIFY(file.open(QIODevice::ReadOnly));
    auto json = nlohmann::ordered_json::parse(file.readAll().toStdString());
    const Checked<SitePlan> read = readPlanJson(json.dump(), "file");
    QVERIFY(read);
    openPlanner(*read.value);
    auto* installed = findControl<QLineEdit>(*m_planner, "drivesInstalled");
    installed->setFocus(Qt::TabFocusReason);
    QTest::keyClick(installed, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(installed, QStringLiteral("5"));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("short.json"));
    json["drives"] = 5;
    QFile out(path);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(QByteArray::fromStdString(json.dump()));
    out.close();
    QProcess companion;
    companion.start(QStringLiteral(OMBRIX_CALC_PROGRAM),
                    {QStringLiteral("plan"), QStringLiteral("--json"), path});
    QVERIFY(companion.waitForFinished(30000));
    const auto plan =
        nlohmann::json::parse(companion.readAllStandardOutput().toStdString()).at("plan");
    QCOMPARE(plan.at("retentionMet").get<bool>(), false);
    const double shortBy = plan.at("shortByGb").get<double>();

    QCOMPARE(findControl<QLabel>(*m_planner, "retentionMet")->text(), QStringLiteral("no"));
    auto* shortLabel = findControl<QLabel>(*m_planner, "shortByGb");
    QVERIFY(shortLabel->isVisibleTo(m_planner.get()));
    QVERIFY2(shortLabel->toolTip().endsWith(QStringLiteral("Exactly %1.").arg(numberText(shortBy))),
             qPrintable(shortLabel->toolTip()));
    // The fewest drives installed that would hold it: 4 data drives of 4 TB for its 13099.2 GB,
    // with their parity drive in one RAID 5 array, and the spare.
    QCOMPARE(plan.at("drivesToMeetRetention").get<int>(), 6);
    auto* least = findControl<QLabel>(*m_planner, "drivesToMeetRetention");
    QVERIFY(least->isVisibleTo(m_planner.get()));
    QCOMPARE(least->text(), QStringLiteral("6"));
    QCOMPARE(least->accessibleName(), QStringLiteral("Drives to meet retention: 6"));
    const FigureTableModel* groups = m_planner->groupResults();
    const QModelIndex note = groups->index(2, groups->columnCount() - 1);
    // Rounded as the window rounds GB, exact in the tooltip.
    QCOMPARE(note.data().toString(),
             QStringLiteral("90 days 0 hours, short by %1 GB")
                 .arg(QLocale(QLocale::English, QLocale::UnitedStates).toString(shortBy, 'f', 1)));
    QVERIFY(note.data(Qt::ToolTipRole).toString().contains(numberText(shortBy)));
}

QTEST_MAIN(ScheduleWindowTest)
#include "schedule_window_test.moc"
