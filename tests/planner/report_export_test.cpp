// Export PDF, Print and Print Preview of large plans from the planner's File menu, as a user
// works them with keys and the mouse: the window keeps answering while the report is made, the
// progress box's Cancel leaves no file behind, a completed export writes the whole report, and
// the report never follows the row selected in the window.

#include "core/plan_file.h"
#include "form/planner/plan_report.h"
#include "form/planner/site_planner_dlg.h"
#include "tests/support/calculator_window_fixture.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/modal_script.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace ombrix;
using namespace ombrix::testing;

namespace {

// `count` groups that take turns: a schedule of day and night, events, a retention of their own
// and a plain group; on installed drives, so that each group is a row and the rows beneath it.
SitePlan largeSite(int count) {
    SitePlan plan;
    plan.storageGb = 8000;
    plan.raid = RaidLevel::Raid6;
    plan.spares = 1;
    plan.target = InstalledDrives{4000};
    for (int i = 0; i < count; ++i) {
        CameraGroup g;
        g.name = "Group " + std::to_string(i + 1);
        g.cameras = 1 + i % 32;
        g.rate = FrameRatePosition{i % 17};
        switch (i % 4) {
        case 0:
            g.schedule = {{"day", 14.0, FrameRatePosition{6}, 100.0, {}},
                          {"night", 10.0, FrameRatePosition{9}, 60.0, {}}};
            break;
        case 1:
            g.events = EventRecording{12.0, 10.0, 30.0, 20.0};
            break;
        case 2:
            g.retention = RecordingPeriod{30, 0.0};
            break;
        default:
            break;
        }
        plan.groups.push_back(g);
    }
    return plan;
}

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

class FixedChooser final : public PlanFileChooser {
public:
    QString choose(QWidget*, PlanFileKind, const QString&) override { return path; }
    QString path;
};

// The PDF's text, pages apart by form feeds, runs of blanks as one.
QString pdfText(const QString& path) {
    QProcess process;
    process.start(QStringLiteral(OMBRIX_PDFTOTEXT),
                  {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        return QStringLiteral("<pdftotext failed>");
    }
    return QString::fromUtf8(process.readAllStandardOutput()).simplified();
}

int pdfPages(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return -1;
    }
    const QByteArray pdf = file.readAll();
    return static_cast<int>(pdf.count("/Type /Page") - pdf.count("/Type /Pages"));
}

// Counts the paint events a widget gets.
class PaintCounter final : public QObject {
public:
    explicit PaintCounter(QWidget* widget) : m_widget(widget) { widget->installEventFilter(this); }
    ~PaintCounter() override { m_widget->removeEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        paints += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }

private:
    QWidget* m_widget;
};

} // namespace

class ReportExportTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void exportKeepsTheWindowAnsweringAndCancelLeavesNoFile();
    void exportOfTenThousandGroupsWritesTheWholeReport();
    void cancelledPrintToAFileLeavesNoFile();
    void cancelledPreviewOpensNoPreview();
    void previewAndPrintHaveThePagesOfThePdf();
    void reportDoesNotFollowTheSelectedRow();

private:
    void openPlanner(const SitePlan& plan);
    // While the progress box is up: the window paints and its timers run; then Cancel is
    // clicked with the mouse. Sets `answered` when all of it was seen. A step of a ModalScript,
    // it returns at once, so that the loops it runs in can end.
    void cancelFromTheBox(QWidget* up, bool* answered);

    QTemporaryDir m_dir;
    FixedChooser m_chooser;
    std::unique_ptr<MessageBoxRecorder> m_boxes;
    std::unique_ptr<SitePlannerDlg> m_planner;
};

void ReportExportTest::init() {
    m_boxes = std::make_unique<MessageBoxRecorder>();
}

void ReportExportTest::cleanup() {
    if (m_planner) {
        m_planner->setWindowModified(false);
    }
    m_planner.reset();
    m_boxes.reset();
    for (const QString& name : QDir(m_dir.path()).entryList(QDir::Files)) {
        QFile::remove(m_dir.filePath(name));
    }
}

void ReportExportTest::openPlanner(const SitePlan& plan) {
    m_planner = std::make_unique<SitePlannerDlg>(plan);
    m_planner->setFileChooser(&m_chooser);
    m_planner->show();
    QVERIFY(activate(*m_planner));
}

void ReportExportTest::cancelFromTheBox(QWidget* up, bool* answered) {
    auto* progress = qobject_cast<QProgressDialog*>(up);
    QVERIFY2(progress != nullptr, up->metaObject()->className());
    QCOMPARE(progress->objectName(), QStringLiteral("reportProgress"));
    QCOMPARE(progress->windowModality(), Qt::WindowModal);
    // The window's own thread answers while the report is made: a timer of the window runs,
    // and the window paints when it is asked to.
    PaintCounter painted(m_planner.get());
    int ticks = 0;
    QTimer tick;
    connect(&tick, &QTimer::timeout, [&] { ++ticks; });
    tick.start(10);
    m_planner->update();
    QVERIFY(QTest::qWaitFor([&] { return ticks >= 3 && painted.paints > 0; }, 5000));
    QVERIFY2(progress->isVisible(), "the report was made before Cancel could be clicked");
    auto* cancel = progress->findChild<QPushButton*>();
    QVERIFY(cancel != nullptr);
    QCOMPARE(cancel->text(), QStringLiteral("Cancel"));
    QTest::mouseClick(cancel, Qt::LeftButton);
    *answered = true;
}

// 10,000 groups: Ctrl+Shift+E asks for the file, the progress box comes up over the window,
// the window keeps answering, and Cancel leaves nothing in the folder.
void ReportExportTest::exportKeepsTheWindowAnsweringAndCancelLeavesNoFile() {
    openPlanner(largeSite(10000));
    QVERIFY(m_planner->answer());
    m_chooser.path = m_dir.filePath(QStringLiteral("site.pdf"));
    bool answered = false;
    ModalScript script;
    script.then([&](QWidget* box) { cancelFromTheBox(box, &answered); });
    QTest::keyClick(m_planner.get(), Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
    QTRY_COMPARE(script.pendingSteps(), 0);
    QVERIFY(answered);
    QTRY_COMPARE(QApplication::activeModalWidget(), m_planner.get());
    QVERIFY(!QFile::exists(m_chooser.path));
    QCOMPARE(QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList());
    QVERIFY(m_boxes->boxes().empty());
    QCOMPARE(findControl<QLabel>(*m_planner, "status")->text(),
             QStringLiteral("The export was cancelled; nothing was written."));
    // The window takes the mouse again: a click selects a group.
    auto* table = findControl<QTableView>(*m_planner, "groupTable");
    const QRect cell = table->visualRect(table->model()->index(1, 0));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(m_planner->selectedGroup(), 1);
}

// Left to run, the same export ends with the whole report in the file, every group in it.
void ReportExportTest::exportOfTenThousandGroupsWritesTheWholeReport() {
    openPlanner(largeSite(10000));
    m_chooser.path = m_dir.filePath(QStringLiteral("site.pdf"));
    bool seen = false;
    ModalScript script;
    script.then([&](QWidget* box) { seen = box->objectName() == QLatin1String("reportProgress"); });
    QTest::keyClick(m_planner.get(), Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
    QTRY_COMPARE(QApplication::activeModalWidget(), m_planner.get());
    QVERIFY(seen);
    QVERIFY(QFile::exists(m_chooser.path));
    QVERIFY(m_boxes->boxes().empty());
    const QString text = pdfText(m_chooser.path);
    QVERIFY(text.contains(QStringLiteral("Group 1 ")));
    QVERIFY(text.contains(QStringLiteral("Group 10000 ")));
    QVERIFY(pdfPages(m_chooser.path) > 300);
}

// Printing to a PDF file: OK in the print dialog, then Cancel in the progress box; the file the
// printer would have written is not left behind.
void ReportExportTest::cancelledPrintToAFileLeavesNoFile() {
    openPlanner(largeSite(10000));
    const QString printed = m_dir.filePath(QStringLiteral("printed.pdf"));
    QPrinter& printer = m_planner->printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(printed);
    bool answered = false;
    ModalScript script;
    script.then([](QWidget* dialog) {
        QVERIFY(qobject_cast<QPrintDialog*>(dialog) != nullptr);
        qobject_cast<QDialog*>(dialog)->accept();
    });
    // The window is on top again once the print dialog has gone, until the box comes up.
    script.then([this](QWidget* up) { QCOMPARE(up, m_planner.get()); });
    script.then([&](QWidget* box) { cancelFromTheBox(box, &answered); });
    QTest::keyClick(m_planner.get(), Qt::Key_P, Qt::ControlModifier);
    QTRY_COMPARE(script.pendingSteps(), 0);
    QTRY_COMPARE(QApplication::activeModalWidget(), m_planner.get());
    QVERIFY(answered);
    QVERIFY(!QFile::exists(printed));
    QVERIFY(m_boxes->boxes().empty());
    QCOMPARE(findControl<QLabel>(*m_planner, "status")->text(),
             QStringLiteral("The print was cancelled."));
}

// Cancel while the preview's pages are made: no preview opens.
void ReportExportTest::cancelledPreviewOpensNoPreview() {
    openPlanner(largeSite(10000));
    bool answered = false;
    bool previewShown = false;
    ModalScript script;
    script.then([&](QWidget* box) { cancelFromTheBox(box, &answered); });
    script.then([&](QWidget* up) {
        // Where the preview shows at all, it closes of itself.
        previewShown = qobject_cast<QPrintPreviewDialog*>(up) != nullptr;
    });
    findControl<QAction>(*m_planner, "actionPrintPreview")->trigger();
    QTRY_COMPARE(QApplication::activeModalWidget(), m_planner.get());
    QVERIFY(answered);
    if (previewShown) {
        QVERIFY(m_planner->findChild<QPrintPreviewDialog*>() == nullptr);
    }
    QVERIFY(m_boxes->boxes().empty());
}

// 300 groups on many pages: the preview lays out as many pages as the PDF has, and the printer
// writing a file gets the PDF's words page for page.
void ReportExportTest::previewAndPrintHaveThePagesOfThePdf() {
    openPlanner(largeSite(300));
    m_chooser.path = m_dir.filePath(QStringLiteral("exported.pdf"));
    QVERIFY(m_planner->exportPdf(m_chooser.path));
    const int pages = pdfPages(m_chooser.path);
    QVERIFY(pages > 10);

    const QString printed = m_dir.filePath(QStringLiteral("printed.pdf"));
    QPrinter& printer = m_planner->printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(printed);
    QVERIFY(m_planner->printReport(printer));
    QCOMPARE(pdfPages(printed), pages);
    QCOMPARE(pdfText(printed), pdfText(m_chooser.path));

    int previewPages = -1;
    ModalScript script;
    script.then([&](QWidget* up) {
        auto* preview = qobject_cast<QPrintPreviewDialog*>(up);
        if (preview == nullptr) {
            qobject_cast<QDialog*>(up)->reject();
            return;
        }
        auto* widget = preview->findChild<QPrintPreviewWidget*>();
        if (widget != nullptr) {
            static_cast<void>(QTest::qWaitFor([widget] { return widget->pageCount() > 0; }));
            previewPages = widget->pageCount();
        }
        QTest::keyClick(up, Qt::Key_Escape);
    });
    QTest::keyClick(m_planner.get(), Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    QTRY_COMPARE(script.pendingSteps(), 0);
    QTRY_COMPARE(QApplication::activeModalWidget(), m_planner.get());
    QCOMPARE(previewPages, pages);
    QVERIFY(m_boxes->boxes().empty());
}

// The same plan with another row selected makes the same report, word for word.
void ReportExportTest::reportDoesNotFollowTheSelectedRow() {
    openPlanner(examplePlan());
    auto* table = findControl<QTableView>(*m_planner, "groupTable");
    QStringList texts;
    for (const int row : {0, 2}) {
        const QRect cell = table->visualRect(table->model()->index(row, 0));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(m_planner->selectedGroup(), row);
        m_chooser.path = m_dir.filePath(QStringLiteral("row%1.pdf").arg(row));
        QTest::keyClick(m_planner.get(), Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
        QTRY_VERIFY(QFile::exists(m_chooser.path));
        texts << pdfText(m_chooser.path);
    }
    QVERIFY(texts[0].contains(QStringLiteral("Lobby")));
    QCOMPARE(texts[1], texts[0]);
}

QTEST_MAIN(ReportExportTest)
#include "report_export_test.moc"
