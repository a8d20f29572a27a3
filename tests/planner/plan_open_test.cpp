// The planner's Open with files that are no plan files: a FIFO with no writer, a device that
// never ends, a folder and a sparse file larger than any plan. Each is refused at once in one
// warning box, and the plan that was open stays as it was.

#include "core/plan_file.h"
#include "form/planner/site_planner_dlg.h"
#include "tests/support/calculator_window_fixture.h"
#include "tests/support/message_box_recorder.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace ombrix;
using namespace ombrix::testing;

namespace {

// Opens paths of several kinds in a planner dialog that already holds a plan, then compares the
// dialog with its state before. The data function gives each row a kind and the expected box text;
// the test turns the kind into a real path and passes it to openFile. The example plan serves both
// as the plan that must survive and as the file that must load, so a failure to read it ends the
// program through qFatal.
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

} // namespace

class PlanOpenTest : public QObject {
    Q_OBJECT

private slots:
    void filesThatAreNoPlansAreRefusedAtOnce_data();
    void filesThatAreNoPlansAreRefusedAtOnce();
    void aPlanFileStillOpens();
};

// PATH stands for the real path, which is known only once the test has made its temporary folder;
// the test puts it in before comparing.
void PlanOpenTest::filesThatAreNoPlansAreRefusedAtOnce_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("a FIFO without a writer")
        << "fifo"
        << "Cannot open the plan:\nPATH: not a regular file; a plan is read from a file";
    QTest::newRow("a device that never ends")
        << "device"
        << "Cannot open the plan:\nPATH: not a regular file; a plan is read from a file";
    QTest::newRow("a folder")
        << "folder"
        << "Cannot open the plan:\nPATH: not a regular file; a plan is read from a file";
    QTest::newRow("a sparse file beyond 16 MiB")
        << "sparse"
        << "Cannot open the plan:\nPATH: larger than 16 MiB; not a plan file";
    // No branch of the test makes anything for this kind, so site.json does not exist in the fresh
    // folder.
    QTest::newRow("a file that is not there") << "missing"
                                              << "Cannot read PATH: No such file or directory";
}

void PlanOpenTest::filesThatAreNoPlansAreRefusedAtOnce() {
    QFETCH(QString, kind);
    QFETCH(QString, message);
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("site.json"));
    if (kind == QStringLiteral("fifo")) {
        // A plain blocking open for reading waits on a FIFO until some process opens it for
        // writing, and none does here.
        QCOMPARE(::mkfifo(path.toLocal8Bit().constData(), 0600), 0);
    } else if (kind == QStringLiteral("device")) {
        path = QStringLiteral("/dev/zero");
    } else if (kind == QStringLiteral("folder")) {
        path = dir.path();
    } else if (kind == QStringLiteral("sparse")) {
        // The size is 17825792 bytes, 1 MiB past the limit in the message. The QFile closes at the
        // end of this block, before the planner opens the path.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // A hole reads as zeros: 17 MiB that take no room on the disk.
        QVERIFY(file.resize(17 * 1024 * 1024));
    }

    MessageBoxRecorder boxes;
    SitePlannerDlg planner(examplePlan());
    planner.show();
    QVERIFY(activate(planner));
    const SitePlan before = planner.plan();
    const QString title = planner.windowTitle();

    QVERIFY(!planner.openFile(path));
    // A failed QCOMPARE returns from the test, so the count also guards the index 0 below.
    QCOMPARE(boxes.boxes().size(), std::size_t{1});
    QCOMPARE(boxes.boxes()[0].icon, MessageIcon::Warning);
    QCOMPARE(boxes.boxes()[0].text, QString(message).replace(QStringLiteral("PATH"), path));
    QVERIFY(planner.plan() == before);
    QCOMPARE(planner.windowTitle(), title);
    QVERIFY(planner.filePath().isEmpty());
}

// Starts from a default SitePlan, so the last comparison tests what openFile loaded.
void PlanOpenTest::aPlanFileStillOpens() {
    MessageBoxRecorder boxes;
    SitePlannerDlg planner(SitePlan{});
    planner.show();
    QVERIFY(activate(planner));
    QVERIFY(planner.openFile(QStringLiteral(OMBRIX_EXAMPLE_PLAN)));
    QVERIFY(boxes.boxes().empty());
    QVERIFY(planner.plan() == examplePlan());
}

// The class with Q_OBJECT is declared in a .cpp, so its moc output has to be included below.
QTEST_MAIN(PlanOpenTest)
#include "plan_open_test.moc"
