// Print and Print Preview from the planner's File menu: the printer's pages are the PDF's, page
// for page and word for word; the print dialog and the preview are real modal windows answered
// from inside their own loops.

#include "core/plan_file.h"
#include "form/planner/site_planner_dlg.h"
#include "tests/support/calculator_window_fixture.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/modal_script.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace ombrix;
using namespace ombrix::testing;

namespace {

// A failure here ends the whole run through qFatal, because QVERIFY returns without a value and
// cannot stand in a function that gives one.
SitePlan examplePlan() {
    QFile file(QStringLiteral(OMBRIX_EXAMPLE_PLAN));
    if (!file.open(QIODevice::ReadOnly)) {
        qFatal("cannot read the example plan");
    }
    const auto plan = readPlanJson(file.readAll().toStdString(), "mixed-site.json");
    if (!plan) {
        qFatal("%s", plan.error.c_str());
    }
    SitePlan site = *plan.value;
    // The project starts empty, so the name is its only entry set here, whatever the example file
    // holds.
    site.project = PlanProject{};
    site.project->name = "Harbour Hotel";
    site.pricePerDrive = 240.0;
    return site;
}

// The PDF's text page by page, runs of spaces as one; the pages' count first.
QStringList pdfText(const QString& path) {
    QProcess process;
    // The last argument, "-", sends the text to standard output, where it is read below.
    process.start(QStringLiteral(OMBRIX_PDFTOTEXT),
                  {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!process.waitForFinished(30000) || process.exitCode() != 0) {
        return {QStringLiteral("<pdftotext failed>")};
    }
    QStringList pages = QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\f'));
    // pdftotext ends each page with a form feed, so three pages split into four pieces, the last
    // one blank.
    if (!pages.isEmpty() && pages.back().trimmed().isEmpty()) {
        pages.removeLast();
    }
    for (QString& page : pages) {
        // Line breaks become single spaces too, so a page is one long line and a check can span
        // what were several lines.
        page = page.simplified();
    }
    return pages;
}

} // namespace

// QTest runs the slots on one object: the window and the box recorder are made anew for each slot,
// while the temporary folder and the files in it last for all of them. Slots therefore write to
// file names of their own, apart from the shared export.
class PlanPrintTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void printsThePagesOfThePdf();
    void printDialogPrintsOnAccept();
    void previewShowsThePages();
    void refusedPlanPrintsNothing();
    void keysOfTheFileMenu();

private:
    QString exportedPdf();

    QTemporaryDir m_dir;
    std::unique_ptr<MessageBoxRecorder> m_boxes;
    std::unique_ptr<SitePlannerDlg> m_planner;
};

void PlanPrintTest::init() {
    // The recorder is made before the window and dropped after it in cleanup, so it is there for
    // the window's whole life.
    m_boxes = std::make_unique<MessageBoxRecorder>();
    m_planner = std::make_unique<SitePlannerDlg>(examplePlan());
    m_planner->show();
    QVERIFY(activate(*m_planner));
}

void PlanPrintTest::cleanup() {
    m_planner->setWindowModified(false);
    m_planner.reset();
    m_boxes.reset();
}

// Gives an empty string when the export fails. The file name is the same on each call.
QString PlanPrintTest::exportedPdf() {
    const QString path = m_dir.filePath(QStringLiteral("exported.pdf"));
    return m_planner->exportPdf(path) ? path : QString();
}

// The printer set to write a PDF file: the same pages with the same words as Export PDF's.
void PlanPrintTest::printsThePagesOfThePdf() {
    const QString printed = m_dir.filePath(QStringLiteral("printed.pdf"));
    QPrinter& printer = m_planner->printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(printed);
    QVERIFY(m_planner->printReport(printer));
    QVERIFY(m_boxes->boxes().empty());
    const QStringList pages = pdfText(printed);
    QCOMPARE(pages.size(), 3);
    QVERIFY(pages[0].startsWith(QStringLiteral("Harbour Hotel Recorder storage plan")));
    QVERIFY(pages[0].endsWith(QStringLiteral("Harbour Hotel Page 1 of 3")));
    // 13 drives at the 240.00 set in examplePlan make 3,120.00.
    QVERIFY(pages[0].contains(QStringLiteral("Drive cost 3,120.00")));
    // Comparing the lists covers the number of pages as well as the words on each.
    QCOMPARE(pages, pdfText(exportedPdf()));
}

// Ctrl+P asks with the print dialog; OK prints on the printer it was set to.
void PlanPrintTest::printDialogPrintsOnAccept() {
    const QString printed = m_dir.filePath(QStringLiteral("dialog.pdf"));
    // This is the planner's own printer, set up before the dialog opens, so an accepted print goes
    // to the file.
    QPrinter& printer = m_planner->printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(printed);
    ModalScript script;
    QString seen;
    // The step is queued before the key is pressed, because the dialog has to be answered while
    // its own loop runs.
    script.then([&](QWidget* up) {
        // The class name is only noted here and compared later: a failed QCOMPARE inside the
        // lambda would leave the lambda, not the test.
        seen = QString::fromLatin1(up->metaObject()->className());
        qobject_cast<QDialog*>(up)->accept();
    });
    QTest::keyClick(m_planner.get(), Qt::Key_P, Qt::ControlModifier);
    QTRY_COMPARE(script.pendingSteps(), 0);
    // The planner is itself modal, so it becomes the active modal window again once the dialog has
    // closed.
    QTRY_COMPARE(QApplication::activeModalWidget(), m_planner.get());
    QCOMPARE(seen, QStringLiteral("QPrintDialog"));
    QVERIFY(m_boxes->boxes().empty());
    QCOMPARE(pdfText(printed), pdfText(exportedPdf()));

    // Cancelled, nothing is printed.
    QVERIFY(QFile::remove(printed));
    ModalScript cancel;
    cancel.then([](QWidget* up) { QTest::keyClick(up, Qt::Key_Escape); });
    findControl<QAction>(*m_planner, "actionPrint")->trigger();
    QTRY_COMPARE(cancel.pendingSteps(), 0);
    QTRY_COMPARE(QApplication::activeModalWidget(), m_planner.get());
    QVERIFY(!QFile::exists(printed));
}

// The preview lays out the three pages of the report, and closes with Escape.
void PlanPrintTest::previewShowsThePages() {
    ModalScript script;
    // No page count is -1, so the last check fails if the step never finds the preview widget.
    int pages = -1;
    QString title;
    script.then([&](QWidget* up) {
        auto* preview = qobject_cast<QPrintPreviewDialog*>(up);
        if (preview == nullptr) {
            // Some other dialog is still closed, so its loop ends; the title then stays empty and
            // the check on it fails.
            qobject_cast<QDialog*>(up)->reject();
            return;
        }
        title = preview->windowTitle();
        auto* widget = preview->findChild<QPrintPreviewWidget*>();
        if (widget != nullptr) {
            // The page count can be 0 until the preview has laid out its pages. The result of the
            // wait is dropped because a timeout shows up anyway, as a count that is not 3.
            static_cast<void>(QTest::qWaitFor([widget] { return widget->pageCount() > 0; }));
            pages = widget->pageCount();
        }
        QTest::keyClick(up, Qt::Key_Escape);
    });
    findControl<QAction>(*m_planner, "actionPrintPreview")->trigger();
    QTRY_COMPARE(script.pendingSteps(), 0);
    QTRY_COMPARE(QApplication::activeModalWidget(), m_planner.get());
    QCOMPARE(title, QStringLiteral("Print Preview"));
    QCOMPARE(pages, 3);
}

// A plan that is refused has no report: a box says why, and no dialog opens.
void PlanPrintTest::refusedPlanPrintsNothing() {
    SitePlan plan = examplePlan();
    // Without groups the planner has no answer, which is checked before the actions are tried.
    plan.groups.clear();
    m_planner->setPlan(plan);
    QVERIFY(!m_planner->answer());
    for (const char* action : {"actionPrint", "actionPrintPreview"}) {
        // Cleared on each turn, so the count of one belongs to this action alone.
        m_boxes->clear();
        findControl<QAction>(*m_planner, action)->trigger();
        QCOMPARE(m_boxes->boxes().size(), std::size_t{1});
        QVERIFY2(m_boxes->boxes()[0].text.startsWith(QStringLiteral("Nothing to p")),
                 qPrintable(m_boxes->boxes()[0].text));
    }
    // The planner is still the active modal window, so neither action left a dialog open above it.
    QCOMPARE(QApplication::activeModalWidget(), m_planner.get());
}

void PlanPrintTest::keysOfTheFileMenu() {
    // Shift works differently in the two pairs: with P it turns print into preview, while with E
    // the plain key is CSV and Shift gives PDF.
    const struct {
        const char* action;
        QKeySequence keys;
    } cases[] = {
        {"actionPrint", QKeySequence(Qt::CTRL | Qt::Key_P)},
        {"actionPrintPreview", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P)},
        {"actionExportPdf", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E)},
        {"actionExportCsv", QKeySequence(Qt::CTRL | Qt::Key_E)},
    };
    for (const auto& c : cases) {
        QCOMPARE(findControl<QAction>(*m_planner, c.action)->shortcut(), c.keys);
    }
}

// The class with Q_OBJECT stands in a .cpp file, so its moc output has to be included below it.
QTEST_MAIN(PlanPrintTest)
#include "plan_print_test.moc"
