// The report PDF read back as text: titles, headers and cells where they belong, a long table
// broken across pages with its header on each, the caller's picture drawn as vectors, and a
// write that fails leaving nothing behind.

#include "form/pdf/report_pdf.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <tuple>

#include <unistd.h>

using ombrix::pdf::ReportContent;
using ombrix::pdf::ReportTable;
using ombrix::pdf::writeReportPdf;

namespace {

// Runs the tool to its end and returns what it printed. On failure the result is a "<program
// failed: ...>" text instead, so a positive search in it fails. A check that some text is absent
// would pass on it, so the tests put a positive check on the same text first.
QString runPoppler(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    // waitForFinished also returns false when the program could not be started, so a missing tool
    // takes this branch just as a run beyond 30 seconds does.
    if (!process.waitForFinished(30000) || process.exitCode() != 0) {
        return QStringLiteral("<%1 failed: %2>")
            .arg(program, QString::fromUtf8(process.readAllStandardError()));
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The text of the whole PDF, or of one page (1-based).
QString pdfText(const QString& path, int page = 0) {
    // -layout keeps cells that stand side by side on one text line, which the row patterns of the
    // tests rely on.
    QStringList arguments{QStringLiteral("-layout")};
    if (page > 0) {
        // -f and -l are the first and last page to convert; the same number for both gives that
        // one page.
        arguments << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l")
                  << QString::number(page);
    }
    // The "-" sends the text to standard output, where runPoppler collects it, instead of to a
    // file beside the PDF.
    arguments << path << QStringLiteral("-");
    return runPoppler(QStringLiteral(OMBRIX_PDFTOTEXT), arguments);
}

// Takes the number from the "Pages:" line of pdfinfo. That line stands among others, so ^ and $
// must match at line ends, hence the multiline option. Without such a line, as after a failed run,
// the result is -1, which equals no expected count.
int pdfPages(const QString& path) {
    const QString info = runPoppler(QStringLiteral(OMBRIX_PDFINFO), {path});
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)$"),
                                                             QRegularExpression::MultilineOption)
                                              .match(info);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// 150 rows of three columns: more than two pages of 9-point rows.
ReportTable longTable() {
    ReportTable table{
        QStringLiteral("Every drive size"),
        {QStringLiteral("Drive"), QStringLiteral("Drives needed"), QStringLiteral("Total raw TB")},
        {}};
    // Row 7 becomes "size-007", "1007", "7.5". The padding to three digits keeps one name from
    // being the start of another, as "size-1" would be of "size-10", so searching for a name finds
    // its own row.
    for (int row = 1; row <= 150; ++row) {
        table.rows.append({QStringLiteral("size-%1").arg(row, 3, 10, QLatin1Char('0')),
                           QStringLiteral("%1").arg(1000 + row), QStringLiteral("%1.5").arg(row)});
    }
    return table;
}

// The chart callback reports through the three pointers, so the variables behind them must outlive
// the call that writes the report.
ReportContent sampleReport(int* chartCalls, QRectF* chartRect, bool* chartOnPdf) {
    ReportContent content;
    content.title = QStringLiteral("Site plan: lobby-and-parking.json");
    content.subtitle = QStringLiteral("Ombrix Record Calculator 1.0, 19 December 2026");
    content.tables.append(
        {QStringLiteral("Camera groups"),
         {QStringLiteral("Name"), QStringLiteral("Cameras"), QStringLiteral("GB per day")},
         {{QStringLiteral("Lobby"), QStringLiteral("8"), QStringLiteral("421.88")},
          {QStringLiteral("Parking"), QStringLiteral("4"), QStringLiteral("63.28")}}});
    content.tables.append(longTable());
    content.chartTitle = QStringLiteral("GB per day by group");
    // The capture copies the pointers, not what they point to, so the callback's writes reach the
    // test's variables.
    content.chart = [=](QPainter& painter, const QRectF& rect) {
        // Counting, rather than setting a flag, shows a second drawing too. The cast below gives
        // null when the painter works on another device, such as an image.
        ++*chartCalls;
        *chartRect = rect;
        *chartOnPdf = dynamic_cast<QPdfWriter*>(painter.device()) != nullptr;
        painter.fillRect(QRectF(rect.left(), rect.top(), rect.width() / 2, rect.height() / 3),
                         Qt::darkBlue);
        // pdftotext can find this word only if it reaches the PDF as text and not as pixels.
        painter.drawText(rect, Qt::AlignCenter, QStringLiteral("BAR-LOBBY"));
    };
    content.notes = {QStringLiteral("First closing paragraph of the report."),
                     QStringLiteral("Second closing paragraph of the report.")};
    return content;
}

} // namespace

class ReportPdfTest : public QObject {
    Q_OBJECT

private slots:
    void writesTitlesTablesChartAndNotes() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("report.pdf"));
        int chartCalls = 0;
        QRectF chartRect;
        bool chartOnPdf = false;
        // A marker value: the comparison after the call shows that a successful write leaves the
        // reason alone.
        QString reason = QStringLiteral("untouched");
        QVERIFY(writeReportPdf(sampleReport(&chartCalls, &chartRect, &chartOnPdf), path, &reason));
        QCOMPARE(reason, QStringLiteral("untouched"));
        // Nothing but the report is left in the folder: no temporary file.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files),
                 QStringList{QStringLiteral("report.pdf")});

        // 29 rows on page 1, 39 on each of pages 2 to 4 and 4 on page 5 make the 150. A change of
        // font, margins or row height moves these breaks, and the page table below with them.
        QCOMPARE(pdfPages(path), 5);
        const QString text = pdfText(path);
        for (const char* expected :
             {"Site plan: lobby-and-parking.json", "Ombrix Record Calculator 1.0, 19 December 2026",
              "Camera groups", "Name", "Cameras", "GB per day", "Lobby", "421.88", "Parking",
              "63.28", "Every drive size", "Drives needed", "Total raw TB", "GB per day by group",
              "BAR-LOBBY", "First closing paragraph of the report.",
              "Second closing paragraph of the report.", "Page 1 of 5", "Page 5 of 5"}) {
            QVERIFY2(text.contains(QLatin1String(expected)), expected);
        }
        // Every cell of the long table, in order, each row on one line.
        qsizetype from = 0;
        for (int row = 1; row <= 150; ++row) {
            const QRegularExpression line(QStringLiteral("size-%1\\s+%2\\s+%3\\.5\\n")
                                              .arg(row, 3, 10, QLatin1Char('0'))
                                              .arg(1000 + row)
                                              .arg(row));
            const QRegularExpressionMatch match = line.match(text, from);
            QVERIFY2(match.hasMatch(), qPrintable(line.pattern()));
            // The next search starts behind this match, so a row that comes out of order is not
            // found.
            from = match.capturedEnd();
        }

        // The long table runs from page 1 to page 5, 29 or 39 rows a page, and each page
        // shows its header.
        for (const auto& [page, first, last] :
             {std::tuple{1, "size-001", "size-029"}, std::tuple{2, "size-030", "size-068"},
              std::tuple{3, "size-069", "size-107"}, std::tuple{4, "size-108", "size-146"},
              std::tuple{5, "size-147", "size-150"}}) {
            const QString pageText = pdfText(path, page);
            const QString where = QStringLiteral("page %1").arg(page);
            QVERIFY2(pageText.contains(QRegularExpression(
                         QStringLiteral("Drive\\s+Drives needed\\s+Total raw TB"))),
                     qPrintable(where));
            // The first name on the page shows where the page starts; a row repeated from the page
            // before would be caught here.
            const QRegularExpressionMatch firstRow =
                QRegularExpression(QStringLiteral("size-\\d{3}")).match(pageText);
            QCOMPARE(firstRow.captured(), QLatin1String(first));
            QVERIFY2(pageText.contains(QLatin1String(last)), qPrintable(where));
            // The row after the last must not be on this page: "size-029" gives 29, then
            // "size-030". For page 5 this is "size-151", which the table does not have.
            QVERIFY2(!pageText.contains(QStringLiteral("size-%1").arg(
                         QString::fromLatin1(last).mid(5).toInt() + 1, 3, 10, QLatin1Char('0'))),
                     qPrintable(where));
        }

        // The picture is drawn once, by the PDF's own painter, a text-wide box on page 5, and
        // its text stays text.
        QCOMPARE(chartCalls, 1);
        QVERIFY(chartOnPdf);
        // A4 less 2 x 22 mm of margins is 166 mm, 1960.6 units at 300 dpi, less than a
        // quarter of a millimetre of rounding; the box is half as high as it is wide.
        QVERIFY2(qAbs(chartRect.width() - 1960.6) < 3.0,
                 qPrintable(QString::number(chartRect.width())));
        QVERIFY(qAbs(chartRect.height() - chartRect.width() / 2) < 1.0);
        const QString last = pdfText(path, 5);
        QVERIFY(last.contains(QStringLiteral("GB per day by group")));
        QVERIFY(last.contains(QStringLiteral("BAR-LOBBY")));
        // indexOf gives -1 for a missing text, which would pass as the smaller side; the earlier
        // checks have already found "size-150" and "BAR-LOBBY" on this page.
        QVERIFY(last.indexOf(QStringLiteral("size-150")) <
                last.indexOf(QStringLiteral("GB per day by group")));
        QVERIFY(last.indexOf(QStringLiteral("BAR-LOBBY")) <
                last.indexOf(QStringLiteral("First closing paragraph")));
    }

    void leavesThePictureOutWhenThereIsNone() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("plain.pdf"));
        ReportContent content;
        content.title = QStringLiteral("Plain report");
        // The title is set while the chart callback stays empty, so the test shows that the title
        // depends on the callback.
        content.chartTitle = QStringLiteral("Unused picture title");
        content.tables.append({QStringLiteral("Only table"),
                               {QStringLiteral("Key"), QStringLiteral("Value")},
                               {{QStringLiteral("days"), QStringLiteral("30")}}});
        QString reason;
        QVERIFY(writeReportPdf(content, path, &reason));
        QCOMPARE(pdfPages(path), 1);
        const QString text = pdfText(path);
        QVERIFY(text.contains(QRegularExpression(QStringLiteral("days\\s+30"))));
        QVERIFY(!text.contains(QStringLiteral("Unused picture title")));
    }

    // QtTest calls this first, then runs failsWithAReasonAndNoFile once for each row.
    void failsWithAReasonAndNoFile_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("missing folder") << QStringLiteral("missing");
        QTest::newRow("path is a folder") << QStringLiteral("folder");
        QTest::newRow("read-only folder") << QStringLiteral("read-only");
    }

    void failsWithAReasonAndNoFile() {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QString path = dir.filePath(QStringLiteral("report.pdf"));
        if (kind == QStringLiteral("missing")) {
            path = dir.filePath(QStringLiteral("no-such-folder/report.pdf"));
        } else if (kind == QStringLiteral("folder")) {
            // A folder takes the report's own name, so the target exists but cannot be written as
            // a file.
            QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("report.pdf")));
        } else {
            QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
            // Permission bits do not hold back a user such as root, for whom the write would
            // succeed. The rights are given back before QSKIP because it leaves the function.
            if (::access(qPrintable(dir.path()), W_OK) == 0) {
                QFile::setPermissions(dir.path(),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
                QSKIP("this user writes into read-only folders");
            }
        }
        int calls = 0;
        QRectF rect;
        bool onPdf = false;
        QString reason;
        // The result and the folder's entries are only stored here. A failing check returns at
        // once, so the rights must be restored first or the temporary folder could not be cleaned
        // up.
        const bool written = writeReportPdf(sampleReport(&calls, &rect, &onPdf), path, &reason);
        const QStringList left =
            QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY(!written);
        QVERIFY2(reason.startsWith(QStringLiteral("Cannot write ") + path + QStringLiteral(": ")),
                 qPrintable(reason));
        // Something must follow the prefix; its wording is left open.
        QVERIFY2(reason.size() >
                     (QStringLiteral("Cannot write ") + path + QStringLiteral(": ")).size(),
                 qPrintable(reason));
        // Only the folder made by the test itself may remain, and in the missing-folder case the
        // writer must not have created the parent.
        QCOMPARE(left, kind == QStringLiteral("folder") ? QStringList{QStringLiteral("report.pdf")}
                                                        : QStringList{});
        QVERIFY(!QFileInfo(path).isFile());
    }
};

// The macro's main creates the application object before the tests run, which Qt needs for drawing
// text with fonts.
QTEST_MAIN(ReportPdfTest)
#include "report_pdf_test.moc"
