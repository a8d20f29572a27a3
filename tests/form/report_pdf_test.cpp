// The core's report laid out on pages and read back from the PDF with poppler's tools: long
// tables broken row by row with their header on each page, a row kept with the rows beneath it,
// headings kept with what follows, long cells wrapped inside their column, the bars drawn, the
// work stopped when asked, and a write that fails leaving nothing behind.

#include "core/site_report.h"
#include "form/pdf/report_pdf.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <unistd.h>

using namespace ombrix;

namespace {

// On failure the result is a marker text holding the tool's error output, not an empty string,
// because a function that returns a value cannot use QVERIFY. The comparison that follows then
// fails and can show what went wrong.
QString runPoppler(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    // A program that cannot be started also makes the wait return false, so a missing tool ends in
    // the same marker as a bad exit code or a run beyond 60 seconds.
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        return QStringLiteral("<%1 failed: %2>")
            .arg(program, QString::fromUtf8(process.readAllStandardError()));
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The name is fixed, so a second call with the same folder overwrites the first PDF. The file is
// closed when the function returns, so its bytes are on disk before a tool opens the path. A
// failed write gives an empty path.
QString saved(const QByteArray& pdf, const QTemporaryDir& dir) {
    const QString path = dir.filePath(QStringLiteral("report.pdf"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size()) {
        return {};
    }
    return path;
}

// Each page's lines as pdftotext lays them out, runs of blanks as one, empty lines left out.
QList<QStringList> pageLines(const QByteArray& pdf) {
    QTemporaryDir dir;
    // The "-layout" option keeps the cells of one table row on one line, which the row comparisons
    // rely on, and the last "-" sends the text to standard output.
    const QString text =
        runPoppler(QStringLiteral(OMBRIX_PDFTOTEXT),
                   {QStringLiteral("-layout"), saved(pdf, dir), QStringLiteral("-")});
    // pdftotext ends each page with a form feed, so the split leaves one empty piece after the
    // last page. Just that piece is dropped: a blank page elsewhere, or a blank last page, stays
    // in the list for the tests to find.
    QStringList pages = text.split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.back().trimmed().isEmpty()) {
        pages.removeLast();
    }
    QList<QStringList> out;
    for (const QString& page : pages) {
        QStringList lines;
        for (const QString& line : page.split(QLatin1Char('\n'))) {
            if (!line.simplified().isEmpty()) {
                lines << line.simplified();
            }
        }
        out << lines;
    }
    return out;
}

// One word of the PDF with its zero-based page. In the box y grows down the page, so a larger top
// means lower down.
struct Word {
    int page;
    QRectF box;
    QString text;
};

// Every word with its box, in points, as pdftotext -bbox gives them.
QList<Word> words(const QByteArray& pdf) {
    QTemporaryDir dir;
    QXmlStreamReader xml(
        runPoppler(QStringLiteral(OMBRIX_PDFTOTEXT),
                   {QStringLiteral("-bbox"), saved(pdf, dir), QStringLiteral("-")}));
    QList<Word> out;
    // The count starts at -1 so that the first page element makes it 0.
    int page = -1;
    // A parse error also counts as the end, so unreadable output gives the words found so far and
    // no endless loop.
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) {
            continue;
        }
        if (xml.name() == QLatin1String("page")) {
            ++page;
        } else if (xml.name() == QLatin1String("word")) {
            const auto at = [&](const char* name) {
                return xml.attributes().value(QLatin1String(name)).toDouble();
            };
            // The box is taken before readElementText, which moves the reader on to the word's end
            // tag, where the attributes are no longer at hand.
            const QRectF box(QPointF(at("xMin"), at("yMin")), QPointF(at("xMax"), at("yMax")));
            out.push_back({page, box, xml.readElementText()});
        }
    }
    return out;
}

ReportRow row(std::vector<std::string> cells, ReportRow::Kind kind = ReportRow::Kind::Body) {
    return {kind, std::move(cells)};
}

ReportPart tablePart(ReportTable table) {
    ReportPart part;
    part.kind = ReportPart::Kind::Table;
    part.table = std::move(table);
    return part;
}

ReportPart textPart(ReportPart::Kind kind, std::string text) {
    ReportPart part;
    part.kind = kind;
    part.text = std::move(text);
    return part;
}

// The title and subtitle become the first two lines of page one, so the tests find the first part
// of the report at line index 2. The title also returns in the foot of each page.
Report titled() {
    Report report;
    report.title = "Site plan: lobby-and-parking.json";
    report.subtitle = "Ombrix Record Calculator 1.0, 19 December 2026";
    return report;
}

// `rows` rows of three columns, the last two of figures: more than two pages of 9-point rows.
ReportTable longTable(int rows) {
    ReportTable table;
    table.title = "Every drive size";
    table.header = {"Drive", "Drives needed", "Total raw TB"};
    table.columnShares = {40.0, 30.0, 30.0};
    // One entry per column, in the order of the header, as with the shares above.
    table.numberColumns = {false, true, true};
    for (int r = 1; r <= rows; ++r) {
        // Row 7 reads "size-007", "1007", "7.5". The number is padded to at least three digits, so
        // rows from 1000 on simply get longer. Each row differs from the others, which lets a test
        // notice one that is lost, doubled or moved.
        table.rows.push_back(
            row({QStringLiteral("size-%1").arg(r, 3, 10, QLatin1Char('0')).toStdString(),
                 std::to_string(1000 + r), std::to_string(r) + ".5"}));
    }
    return table;
}

// The page and line of each line that matches, in order.
QList<std::pair<int, QString>> matching(const QList<QStringList>& pages,
                                        const QRegularExpression& pattern) {
    // Page numbers here are zero-based, and a line is listed once however often the pattern occurs
    // in it.
    QList<std::pair<int, QString>> out;
    for (int page = 0; page < pages.size(); ++page) {
        for (const QString& line : pages[page]) {
            if (pattern.match(line).hasMatch()) {
                out.push_back({page, line});
            }
        }
    }
    return out;
}

} // namespace

// QtTest runs each private slot as a test of its own, apart from the one ending in _data, which
// supplies rows to the slot of the same name.
class ReportPdfTest : public QObject {
    Q_OBJECT

private slots:
    void breaksLongTablesRowByRowWithTheirHeader();
    void keepsARowWithTheRowsBeneathIt();
    void keepsHeadingsWithWhatFollows();
    void wrapsLongCellsInsideTheirColumn();
    void drawsTheBarsWithTheirNamesAndValues();
    void stopsWhenAskedAndSaysHowFarItIs();
    void failsWithAReasonAndNoFile_data();
    void failsWithAReasonAndNoFile();
};

// 150 rows: each on one line, each once and in order; every page that holds rows starts them
// under the header; every page has its foot; no page is empty.
void ReportPdfTest::breaksLongTablesRowByRowWithTheirHeader() {
    Report report = titled();
    report.parts.push_back(tablePart(longTable(150)));
    report.parts.push_back(textPart(ReportPart::Kind::Paragraph, "First closing paragraph."));
    const QList<QStringList> pages = pageLines(pdf::renderReportPdf(report));
    // Three pages or more make sure that there is a middle page, where the table both continues
    // from the page before and goes on to the next.
    QVERIFY(pages.size() >= 3);
    QCOMPARE(pages[0][0], QStringLiteral("Site plan: lobby-and-parking.json"));
    QCOMPARE(pages[0][1], QStringLiteral("Ombrix Record Calculator 1.0, 19 December 2026"));
    QCOMPARE(pages[0][2], QStringLiteral("Every drive size"));
    const auto rows = matching(pages, QRegularExpression(QStringLiteral("^size-")));
    QCOMPARE(rows.size(), 150);
    for (int r = 0; r < rows.size(); ++r) {
        // The whole line is compared: the first must be "size-001 1001 1.5" and the last "size-150
        // 1150 150.5". Together with the count of 150 this shows that no row is wrapped, repeated
        // or out of order.
        QCOMPARE(rows[r].second, QStringLiteral("size-%1 %2 %3.5")
                                     .arg(r + 1, 3, 10, QLatin1Char('0'))
                                     .arg(1001 + r)
                                     .arg(r + 1));
    }
    for (int page = 0; page < pages.size(); ++page) {
        const QStringList& lines = pages[page];
        // The foot alone makes one line, so two means that the page has content as well. The check
        // also has to come before back(), which needs a list that is not empty.
        QVERIFY2(lines.size() >= 2, qPrintable(QStringLiteral("page %1 is empty").arg(page + 1)));
        QCOMPARE(lines.back(), QStringLiteral("Site plan: lobby-and-parking.json Page %1 of %2")
                                   .arg(page + 1)
                                   .arg(pages.size()));
        // An exact match: the whole line.
        const qsizetype first = lines.indexOf(QRegularExpression(QStringLiteral("size-.*")));
        // A page without rows is allowed, such as a last page with just the closing paragraph.
        if (first < 0) {
            continue;
        }
        // This guards the next check too, which reads the line at first - 1.
        QVERIFY2(first > 0, qPrintable(QStringLiteral("page %1 has no header").arg(page + 1)));
        QCOMPARE(lines[first - 1], QStringLiteral("Drive Drives needed Total raw TB"));
        QCOMPARE(lines.count(QStringLiteral("Drive Drives needed Total raw TB")), 1);
    }
    QCOMPARE(pages.back()[pages.back().size() - 2], QStringLiteral("First closing paragraph."));
}

// Groups of a row and three parts of it: a page breaks between groups, never inside one.
void ReportPdfTest::keepsARowWithTheRowsBeneathIt() {
    ReportTable table;
    table.header = {"Group", "GB per day"};
    table.columnShares = {70.0, 30.0};
    table.numberColumns = {false, true};
    // Sixty groups of four lines make 240 lines, enough to force page breaks at places that would
    // often fall inside a group.
    for (int g = 1; g <= 60; ++g) {
        table.rows.push_back(row({"G" + std::to_string(g), "1.0"}));
        for (int p = 1; p <= 2; ++p) {
            table.rows.push_back(
                row({"G" + std::to_string(g) + " part " + std::to_string(p), "0.5"},
                    ReportRow::Kind::Part));
        }
        // A note has a single cell although the table has two columns.
        table.rows.push_back(
            row({"G" + std::to_string(g) + " note of the group"}, ReportRow::Kind::Note));
    }
    Report report = titled();
    report.parts.push_back(tablePart(table));
    const QList<QStringList> pages = pageLines(pdf::renderReportPdf(report));
    QVERIFY(pages.size() >= 2);
    QMap<QString, int> pageOf;
    for (int page = 0; page < pages.size(); ++page) {
        for (const QString& line : pages[page]) {
            // The blank or line end after the digits keeps "G1" apart from "G10", and the header
            // "Group" does not match because a digit must follow the G.
            const QRegularExpressionMatch m =
                QRegularExpression(QStringLiteral("^(G\\d+)( |$)")).match(line);
            if (!m.hasMatch()) {
                continue;
            }
            const QString group = m.captured(1);
            // The first line of a group records its page and the later ones must agree. The
            // contains() test comes first because the index operator of a map inserts a missing
            // key with page 0.
            QVERIFY2(!pageOf.contains(group) || pageOf[group] == page, qPrintable(line));
            pageOf[group] = page;
        }
    }
    QCOMPARE(pageOf.size(), 60);
    // The last group must be beyond the first page, or no break between groups was tested at all.
    QVERIFY(pageOf[QStringLiteral("G60")] > 0);
    // Counted separately, since a note that was lost would not show in the map as long as another
    // line of its group is there.
    const auto notes = matching(pages, QRegularExpression(QStringLiteral("note of the group$")));
    QCOMPARE(notes.size(), 60);
}

// Headings between paragraphs of several lines: no page ends with a heading.
void ReportPdfTest::keepsHeadingsWithWhatFollows() {
    Report report = titled();
    // This name hides the helper words() for the rest of the function, which reads the PDF through
    // pageLines instead.
    std::string words;
    for (int w = 0; w < 60; ++w) {
        words += "words ";
    }
    for (int h = 1; h <= 80; ++h) {
        report.parts.push_back(textPart(ReportPart::Kind::Heading, "Heading " + std::to_string(h)));
        report.parts.push_back(textPart(ReportPart::Kind::Paragraph, words + "end."));
    }
    const QList<QStringList> pages = pageLines(pdf::renderReportPdf(report));
    QVERIFY(pages.size() >= 3);
    int headings = 0;
    for (const QStringList& page : pages) {
        // The foot is the last line; what comes before it is never a heading.
        QVERIFY2(!page[page.size() - 2].startsWith(QStringLiteral("Heading ")),
                 qPrintable(page[page.size() - 2]));
        // The paragraph lines consist of "words" and "end.", so just real headings match, and the
        // total of 80 shows that none was lost or printed twice.
        headings += static_cast<int>(
            page.filter(QRegularExpression(QStringLiteral("^Heading \\d+$"))).size());
    }
    QCOMPARE(headings, 80);
}

// A cell of many words takes several lines, every word inside its own column, left of where
// the next column's text starts.
void ReportPdfTest::wrapsLongCellsInsideTheirColumn() {
    ReportTable table;
    table.header = {"Name", "Where", "Count"};
    table.columnShares = {30.0, 40.0, 30.0};
    table.numberColumns = {false, false, true};
    std::string name;
    for (int w = 1; w <= 30; ++w) {
        name += "long" + std::to_string(w) + " ";
    }
    // Thirty short words can wrap at their blanks, but the last one has no blank and tests the
    // case where a single word may be wider than the column.
    table.rows.push_back(
        row({name + "Averyveryveryveryveryveryveryveryverylongwordwithoutblanks", "Yard", "7"}));
    table.rows.push_back(row({"After", "Gate", "8"}));
    Report report = titled();
    report.parts.push_back(tablePart(table));
    const QList<Word> all = words(pdf::renderReportPdf(report));
    // The value -1 stands for a header word not found, which is caught below before any box is
    // compared with it.
    double where = -1.0;
    for (const Word& w : all) {
        if (w.text == QLatin1String("Where")) {
            where = w.box.left();
        }
    }
    QVERIFY(where > 0.0);
    QSet<double> lines;
    int seen = 0;
    for (const Word& w : all) {
        if (w.text.startsWith(QLatin1String("long")) || w.text.startsWith(QLatin1String("Avery"))) {
            ++seen;
            QVERIFY2(w.box.right() < where, qPrintable(w.text));
            // Tops are rounded to whole points, so words of one line whose boxes differ by a
            // fraction count as one line in the set.
            lines.insert(std::round(w.box.top()));
        }
    }
    // Thirty numbered words and the start of the long one make 31. More is possible, because a
    // break inside the long word can leave a piece that itself starts with "long".
    QVERIFY(seen >= 31);
    QVERIFY(lines.size() >= 4);
    // The next row starts below the last line of the long cell.
    for (const Word& w : all) {
        if (w.text == QLatin1String("After")) {
            // The set holds at least four entries by now, so max_element has an element to point
            // to.
            QVERIFY(w.box.top() > *std::max_element(lines.begin(), lines.end()));
        }
    }
}

// The bars' names and values are text, in order, and the bars are drawn in their colour.
void ReportPdfTest::drawsTheBarsWithTheirNamesAndValues() {
    Report report = titled();
    report.parts.push_back(textPart(ReportPart::Kind::Heading, "GB per day by group"));
    ReportPart bars;
    bars.kind = ReportPart::Kind::Bars;
    bars.bars = {{"Lobby", 421.875, "421.9 GB", false},
                 {"Parking", 63.28, "63.3 GB", false},
                 {"all others (3 groups)", 900.0, "900.0 GB", true}};
    report.parts.push_back(bars);
    report.parts.push_back(textPart(ReportPart::Kind::Paragraph, "After the picture."));
    // From here on the variable hides the namespace of the same name in ordinary use. The call in
    // its own initializer still works, because a name before "::" is looked up among namespaces
    // and types.
    const QByteArray pdf = pdf::renderReportPdf(report);
    const QList<QStringList> pages = pageLines(pdf);
    QCOMPARE(pages.size(), 1);
    // These are the lines at index 2 to 6, after the title and subtitle and before the foot.
    const QStringList expected{QStringLiteral("GB per day by group"),
                               QStringLiteral("Lobby 421.9 GB"), QStringLiteral("Parking 63.3 GB"),
                               QStringLiteral("all others (3 groups) 900.0 GB"),
                               QStringLiteral("After the picture.")};
    QCOMPARE(pages[0].mid(2, 5), expected);

    QTemporaryDir dir;
    const QString path = saved(pdf, dir);
    // At 50 dots per inch the picture stays small enough to visit pixel by pixel. With
    // "-singlefile" the output is named page.png with no page number added.
    runPoppler(QStringLiteral(OMBRIX_PDFTOPPM),
               {QStringLiteral("-r"), QStringLiteral("50"), QStringLiteral("-png"),
                QStringLiteral("-singlefile"), path, dir.filePath(QStringLiteral("page"))});
    const QImage image(dir.filePath(QStringLiteral("page.png")));
    // The result of the tool is not looked at above, so a failed conversion shows up here as an
    // image that does not load.
    QVERIFY(!image.isNull());
    int bar = 0;
    int others = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // The colours must match exactly, so pixels blended at the edge of a bar are not
            // counted.
            bar += c == QColor(0x34, 0x65, 0xa4) ? 1 : 0;
            others += c == QColor(0x9a, 0xa8, 0xb5) ? 1 : 0;
        }
    }
    // The largest group sets the scale: the others' bar runs to the end of the scale and the
    // groups' bars are a part of it.
    QVERIFY2(bar > 50, qPrintable(QString::number(bar)));
    QVERIFY2(others > bar / 2, qPrintable(QString::number(others)));
}

// The work says how far it is, from the start to the end, and stops where the answer is no.
void ReportPdfTest::stopsWhenAskedAndSaysHowFarItIs() {
    Report report = titled();
    // The table is long so that the callback is asked often enough for an early, a middle and a
    // late stop.
    report.parts.push_back(tablePart(longTable(3000)));
    QList<double> seen;
    const QByteArray whole = pdf::renderReportPdf(report, [&](double done) {
        seen << done;
        return true;
    });
    QVERIFY(!whole.isEmpty());
    // This comes before front() and back(), which need entries, and it keeps the last stopping
    // point below above 5.
    QVERIFY(seen.size() > 10);
    QVERIFY(std::is_sorted(seen.begin(), seen.end()));
    QVERIFY(seen.front() >= 0.0 && seen.front() < 0.5);
    QVERIFY(seen.back() > 0.99 && seen.back() <= 1.0);

    // The stops are at the first call, the fifth and the one before the last, so even work that is
    // nearly done must be thrown away when the answer is no.
    for (const int stopAt : {1, 5, static_cast<int>(seen.size()) - 1}) {
        int calls = 0;
        const QByteArray stopped =
            pdf::renderReportPdf(report, [&](double) { return ++calls < stopAt; });
        QVERIFY2(stopped.isEmpty(), qPrintable(QString::number(stopAt)));
        QCOMPARE(calls, stopAt);
    }
}

// Each row runs the test below once, with its text fetched as "kind".
void ReportPdfTest::failsWithAReasonAndNoFile_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("missing folder") << QStringLiteral("missing");
    QTest::newRow("path is a folder") << QStringLiteral("folder");
    QTest::newRow("read-only folder") << QStringLiteral("read-only");
}

void ReportPdfTest::failsWithAReasonAndNoFile() {
    QFETCH(QString, kind);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString path = dir.filePath(QStringLiteral("report.pdf"));
    if (kind == QStringLiteral("missing")) {
        path = dir.filePath(QStringLiteral("no-such-folder/report.pdf"));
    } else if (kind == QStringLiteral("folder")) {
        // A folder takes the very name that the report is to have, so the path exists but cannot
        // be opened as a file.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("report.pdf")));
    } else {
        // The owner may still list and enter the folder but not create anything in it.
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
        // Some users, such as root, can write in spite of the permissions, and then the failure
        // cannot be brought about.
        if (::access(qPrintable(dir.path()), W_OK) == 0) {
            // QSKIP leaves the function at once, so the permissions are given back here and not by
            // the reset further down.
            QFile::setPermissions(dir.path(),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            QSKIP("this user writes into read-only folders");
        }
    }
    Report report = titled();
    report.parts.push_back(tablePart(longTable(20)));
    QString reason;
    const bool written = pdf::writeReportPdf(report, path, &reason);
    // The listing and the reset of the permissions come before the first check, because a QVERIFY
    // that fails returns immediately and would leave the folder read-only.
    const QStringList left = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY(!written);
    QVERIFY2(reason.startsWith(QStringLiteral("Cannot write ") + path + QStringLiteral(": ")),
             qPrintable(reason));
    // The prefix alone is not enough: some text must follow the colon to say why the write failed.
    QVERIFY2(reason.size() > (QStringLiteral("Cannot write ") + path + QStringLiteral(": ")).size(),
             qPrintable(reason));
    // In the folder case the folder made above must be the one thing left, and in the other cases
    // nothing, which also rules out a leftover temporary file with a visible name.
    QCOMPARE(left, kind == QStringLiteral("folder") ? QStringList{QStringLiteral("report.pdf")}
                                                    : QStringList{});
    QVERIFY(!QFileInfo(path).isFile());
}

// The class is declared in a source file and uses Q_OBJECT, so its generated meta-object code has
// to be included here, after the class.
QTEST_MAIN(ReportPdfTest)
#include "report_pdf_test.moc"
