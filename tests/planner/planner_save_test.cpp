// What the planner saves it can open: a plan of the largest file is saved and opened again, one
// byte more is refused in a box before anything is written, and the plan stays open; saves
// through links keep them, and links in a loop are said. Saved as the user saves, with Ctrl+S and
// the file dialog answered.
#include "core/plan_file.h"
#include "form/planner/plan_table_model.h"
#include "form/planner/site_planner_dlg.h"
#include "tests/support/calculator_window_fixture.h"
#include "tests/support/large_plan.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/modal_script.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QSettings>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <unistd.h>

using namespace ombrix;
using namespace ombrix::testing;

namespace {

// Answers the file dialogs with the names given, in order.
class ScriptedChooser final : public PlanFileChooser {
public:
    QString choose(QWidget*, PlanFileKind kind, const QString&) override {
        asked.push_back(kind);
        return answers.isEmpty() ? QString() : answers.takeFirst();
    }
    QStringList answers;
    std::vector<PlanFileKind> asked;
};

QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

SitePlan smallPlan() {
    return largePlan(2, 0);
}

} // namespace

class PlannerSaveTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void savesTheLargestPlanFileAndNoLarger();
    void savesThroughLinksAndSaysALoop();
    void exportsAreNamedAfterThePlan_data();
    void exportsAreNamedAfterThePlan();
    void closingSaysWhereUnsavedChangesGo();
    void aNewPlanGetsThePlanEnding();

private:
    void openPlanner(const SitePlan& plan);
    void pressSaveAs(const QString& answer);

    QTemporaryDir m_settings;
    QTemporaryDir m_dir;
    ScriptedChooser m_chooser;
    std::unique_ptr<MessageBoxRecorder> m_boxes;
    std::unique_ptr<SitePlannerDlg> m_planner;
};

void PlannerSaveTest::initTestCase() {
    QVERIFY(m_settings.isValid() && m_dir.isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settings.path());
}

void PlannerSaveTest::init() {
    m_boxes = std::make_unique<MessageBoxRecorder>();
    m_chooser.answers.clear();
    m_chooser.asked.clear();
}

void PlannerSaveTest::cleanup() {
    if (m_planner) {
        m_planner->undoStack()->setClean();
    }
    m_planner.reset();
    m_boxes.reset();
}

void PlannerSaveTest::openPlanner(const SitePlan& plan) {
    m_planner = std::make_unique<SitePlannerDlg>(plan);
    m_planner->setFileChooser(&m_chooser);
    m_planner->show();
    QVERIFY(activate(*m_planner));
}

// Save As from its keys, the file dialog answered with the name.
void PlannerSaveTest::pressSaveAs(const QString& answer) {
    m_chooser.answers = {answer};
    QTest::keyClick(m_planner.get(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
}

// A plan of the largest file is saved, and the reader takes the file; with a group duplicated it
// is larger, and Save says so before it writes anything.
void PlannerSaveTest::savesTheLargestPlanFileAndNoLarger() {
    const SitePlan plan = planOfSize(kLargestPlanFileBytes, compactSize);
    QVERIFY(!plan.groups.empty());
    openPlanner(plan);
    const QString path = m_dir.filePath(QStringLiteral("largest.ombrix.json"));
    pressSaveAs(path);
    QCOMPARE(m_boxes->boxes().size(), std::size_t{0});
    QCOMPARE(QFileInfo(path).size(), qint64{16777216});
    QVERIFY(!m_planner->isWindowModified());
    QCOMPARE(m_planner->filePath(), path);
    // The reader takes the file, as Open and ombrix-calc read it (the core's test reads such a
    // file back to its plan).
    const auto read = readPlanFileText(QFile::encodeName(path).toStdString(), "largest.ombrix.json",
                                       PlanFileSource::RegularFileOnly);
    QVERIFY2(read, read.error.c_str());
    QCOMPARE(read.value->size(), std::size_t{16777216});

    const QByteArray saved = contentOf(path);
    auto* table = findControl<QTableView>(*m_planner, "groupTable");
    table->setFocus(Qt::OtherFocusReason);
    table->setCurrentIndex(m_planner->model()->index(0, 0));
    QTest::keyClick(m_planner.get(), Qt::Key_D, Qt::ControlModifier);
    QCOMPARE(m_planner->model()->rowCount(), static_cast<int>(plan.groups.size()) + 1);
    QVERIFY(m_planner->isWindowModified());
    QTest::keyClick(m_planner.get(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(m_boxes->boxes().size(), std::size_t{1});
    QCOMPARE(m_boxes->boxes()[0].owner, m_planner.get());
    QCOMPARE(m_boxes->boxes()[0].text,
             QStringLiteral("The plan cannot be saved: its file would be larger than 16 MiB, the "
                            "most a plan file may be, even without indentation. Fewer groups or "
                            "periods, or shorter names, make it smaller."));
    QVERIFY(contentOf(path) == saved);
    QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("largest.ombrix.json")});
    // The plan stays open, changed and unsaved, under its file's name.
    QVERIFY(m_planner->isVisible());
    QVERIFY(m_planner->isWindowModified());
    QCOMPARE(m_planner->filePath(), path);
    // Undo takes the group back, and the plan saves again.
    QTest::keyClick(m_planner.get(), Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(!m_planner->isWindowModified());
}

void PlannerSaveTest::savesThroughLinksAndSaysALoop() {
    const QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("plans/site.ombrix.json"));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("plans")));
    const QString link = dir.filePath(QStringLiteral("site.ombrix.json"));
    QVERIFY(QFile::link(QStringLiteral("plans/site.ombrix.json"), link));
    openPlanner(smallPlan());
    pressSaveAs(link);
    QCOMPARE(m_boxes->boxes().size(), std::size_t{0});
    QVERIFY(QFileInfo(link).isSymLink());
    const auto read = readPlanJson(contentOf(target).toStdString(), "site.ombrix.json");
    QVERIFY2(read, read.error.c_str());
    QVERIFY(read.value->groups == smallPlan().groups);

    const QString loop = dir.filePath(QStringLiteral("loop.ombrix.json"));
    QVERIFY(QFile::link(QStringLiteral("loop.ombrix.json"), loop));
    auto* table = findControl<QTableView>(*m_planner, "groupTable");
    table->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(m_planner.get(), Qt::Key_D, Qt::ControlModifier);
    QVERIFY(m_planner->isWindowModified());
    pressSaveAs(loop);
    QCOMPARE(m_boxes->boxes().size(), std::size_t{1});
    QCOMPARE(m_boxes->boxes()[0].text,
             QStringLiteral("Cannot write %1: It is a symbolic link that leads round in a loop")
                 .arg(loop));
    QVERIFY(QFileInfo(loop).isSymLink());
    QVERIFY(m_planner->isWindowModified());
    QCOMPARE(m_planner->filePath(), link);
}

// An export is offered beside the plan under the plan's name, without the ending of plan files.
void PlannerSaveTest::exportsAreNamedAfterThePlan_data() {
    QTest::addColumn<QString>("plan");
    QTest::addColumn<QString>("csv");
    QTest::newRow("a plan's ending") << "north.ombrix.json"
                                     << "north.csv";
    QTest::newRow("in capitals") << "NORTH.OMBRIX.JSON"
                                 << "NORTH.csv";
    QTest::newRow("plain JSON") << "north.json"
                                << "north.csv";
    QTest::newRow("dots of its own") << "site.2026.json"
                                     << "site.2026.csv";
    QTest::newRow("only the ending") << ".ombrix.json"
                                     << ".csv";
}

void PlannerSaveTest::exportsAreNamedAfterThePlan() {
    QFETCH(QString, plan);
    QFETCH(QString, csv);
    openPlanner(smallPlan());
    QVERIFY(m_planner->exportName(QStringLiteral("csv")).isEmpty());
    pressSaveAs(m_dir.filePath(plan));
    QCOMPARE(m_planner->filePath(), m_dir.filePath(plan));
    QCOMPARE(m_planner->exportName(QStringLiteral("csv")), m_dir.filePath(csv));
    QFile::remove(m_dir.filePath(plan));
}

// Closed with unsaved changes, the planner asks; opened from the calculator it says that the
// plan stays while the calculator runs, on its own it does not.
void PlannerSaveTest::closingSaysWhereUnsavedChangesGo() {
    for (const bool ofCalculator : {false, true}) {
        QWidget calculator;
        m_planner =
            std::make_unique<SitePlannerDlg>(smallPlan(), ofCalculator ? &calculator : nullptr);
        m_planner->show();
        QVERIFY(activate(*m_planner));
        auto* table = findControl<QTableView>(*m_planner, "groupTable");
        table->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(table, Qt::Key_Insert);
        m_boxes->clear();
        m_boxes->answer = [](const MessageBoxRequest&) { return QMessageBox::Cancel; };
        QTest::keyClick(m_planner.get(), Qt::Key_W, Qt::ControlModifier);
        QCOMPARE(m_boxes->boxes().size(), std::size_t{1});
        QCOMPARE(m_boxes->boxes()[0].text,
                 ofCalculator
                     ? QStringLiteral("The plan has unsaved changes. Save them before closing?"
                                      "\n\nUnsaved, they stay in the planner until the "
                                      "calculator is closed.")
                     : QStringLiteral("The plan has unsaved changes. Save them before closing?"));
        QVERIFY(m_planner->isVisible());
        m_planner->undoStack()->setClean();
        m_planner.reset();
    }
}

// Save As in the desktop's file dialog: a name typed without an ending gets the ending by which
// the desktop knows plan files; a name with one keeps it.
void PlannerSaveTest::aNewPlanGetsThePlanEnding() {
    const QTemporaryDir dir;
    const QString oldCurrent = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));
    m_planner = std::make_unique<SitePlannerDlg>(smallPlan());
    m_planner->show();
    QVERIFY(activate(*m_planner));
    for (const char* typed : {"north", "south.json"}) {
        // The planner active again, as the dialog before it leaves it.
        QVERIFY(activate(*m_planner));
        ModalScript script;
        script.then([typed](QWidget* up) {
            auto* dialog = qobject_cast<QFileDialog*>(up);
            QVERIFY(dialog != nullptr);
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            QVERIFY(name != nullptr);
            name->setFocus(Qt::OtherFocusReason);
            QTest::keyClicks(name, QString::fromLatin1(typed));
            QTest::keyClick(name, Qt::Key_Return);
        });
        QTest::keyClick(m_planner.get(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(script.pendingSteps(), 0);
    }
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files, QDir::Name),
             (QStringList{QStringLiteral("north.ombrix.json"), QStringLiteral("south.json")}));
    QCOMPARE(m_boxes->boxes().size(), std::size_t{0});
    QVERIFY(QDir::setCurrent(oldCurrent));
}

QTEST_MAIN(PlannerSaveTest)
#include "planner_save_test.moc"
