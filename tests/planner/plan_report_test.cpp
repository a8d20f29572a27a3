// The site report as a customer gets it, read back from the PDF with poppler's tools: the words
// of the worked example page by page, the pages of 1, 30 and 1000 groups with none left empty,
// the picture naming every bar it draws, and a site of schedules, events and a retention that
// falls short, as its first sentence and its tables tell it.

#include "core/figure_text.h"
#include "core/plan_file.h"
#include "core/version.h"
#include "form/pdf/report_pdf.h"
#include "form/planner/plan_report.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace ombrix;

namespace {

SitePlan planFile(const char* path) {
    QFile file(QString::fromUtf8(path));
    if (!file.open(QIODevice::ReadOnly)) {
        qFatal("cannot read %s", path);
    }
    const auto plan = readPlanJson(file.readAll().toStdString(), path);
    if (!plan) {
        qFatal("%s", plan.error.c_str());
    }
    return *plan.value;
}

SitePlan examplePlan() {
    return planFile(OMBRIX_EXAMPLE_PLAN);
}

// The worked example as an installer hands it over: with its project and a drive price.
SitePlan projectPlan() {
    SitePlan plan = examplePlan();
    PlanProject project;
    project.name = "Harbour Hotel";
    project.customer = "Harbour Hotel Ltd";
    // The line break must survive into the report, where "Portside" stands on a line of its own
    // under the site's first line.
    project.site = "1 Quay Street\nPortside";
    project.installer = "Secure Installs";
    project.date = "2025-03-14";
    project.notes = "Cameras as walked on 12 March.\nParking records on motion at night.";
    plan.project = project;
    // The site needs 13 drives, so the report shows 3120.00 EUR, and over 60 days 52.00 EUR a day.
    plan.pricePerDrive = 240.0;
    plan.currency = "EUR";
    return plan;
}

// Groups 1 to n of the example's Lobby, group k with k cameras.
SitePlan manyGroups(int groups) {
    SitePlan plan = projectPlan();
    // A copy, not a reference, since the next line clears the vector it comes from.
    const CameraGroup lobby = plan.groups.front();
    plan.groups.clear();
    for (int k = 1; k <= groups; ++k) {
        CameraGroup group = lobby;
        group.name = "Group " + std::to_string(k);
        // Different camera counts give each group a different daily volume, so the largest groups
        // of a plan are never in doubt. 1000 groups have 500500 cameras together.
        group.cameras = k;
        plan.groups.push_back(group);
    }
    return plan;
}

QByteArray reportOf(const SitePlan& plan, const QString& name = QStringLiteral("harbour.json")) {
    return pdf::renderReportPdf(planReport(plan, name, QDate(2025, 3, 14)));
}

// A failure or a run over 60 seconds comes back as text with the program's error output. It passes
// through pageLines like a page, so the reason shows up in the comparison that fails.
QString runPoppler(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        return QStringLiteral("<%1 failed: %2>")
            .arg(program, QString::fromUtf8(process.readAllStandardError()));
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Each page's lines as pdftotext lays them out, runs of spaces as one, empty lines left out,
// ligatures as their letters.
QList<QStringList> pageLines(const QByteArray& pdf) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.pdf"));
    QFile file(path);
    // A file that cannot be opened or is written short gives no pages, which the callers' checks
    // on the number of pages catch.
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size()) {
        return {};
    }
    // Closing flushes the buffered bytes; pdftotext opens the file by its path and would otherwise
    // miss some.
    file.close();
    // Normalization form KC splits a ligature character such as the one for "fi" into f and i, and
    // leaves × alone, so the expected lines can be typed as plain text.
    const QString text = runPoppler(QStringLiteral(OMBRIX_PDFTOTEXT),
                                    {QStringLiteral("-layout"), path, QStringLiteral("-")})
                             .normalized(QString::NormalizationForm_KC);
    QList<QStringList> pages;
    QStringList pageTexts = text.split(QLatin1Char('\f'));
    // The text ends with a form feed after the last page.
    if (!pageTexts.isEmpty() && pageTexts.back().trimmed().isEmpty()) {
        pageTexts.removeLast();
    }
    for (const QString& page : pageTexts) {
        QStringList lines;
        for (const QString& line : page.split(QLatin1Char('\n'))) {
            // With -layout, columns are kept apart by runs of spaces; reduced to one space, a
            // table row reads "Lobby 12 4CIF 25 FPS" whatever the column widths.
            const QString simple = line.simplified();
            if (!simple.isEmpty()) {
                lines << simple;
            }
        }
        pages << lines;
    }
    return pages;
}

// "/Type /Page" is also found inside "/Type /Pages", the node of the page tree, so those hits are
// taken off: three pages and one tree node give 4 - 1 = 3. This relies on the page dictionaries
// standing uncompressed in the file with exactly one space between the two names.
int pdfPages(const QByteArray& pdf) {
    return static_cast<int>(pdf.count("/Type /Page") - pdf.count("/Type /Pages"));
}

// The lines from the one that starts with `from` up to the one before `to`.
QStringList between(const QStringList& lines, const QString& from, const QString& to) {
    QStringList out;
    bool in = false;
    for (const QString& line : lines) {
        // An end line counts only after the start line was seen. Without an end line the rest of
        // the page is taken; without a start line the list stays empty.
        if (line.startsWith(to) && in) {
            break;
        }
        in = in || line.startsWith(from);
        if (in) {
            out << line;
        }
    }
    return out;
}

} // namespace

class PlanReportTest : public QObject {
    Q_OBJECT

private slots:
    void exampleSiteReadsAsACustomerReadsIt();
    void pagesOfManyGroups_data();
    void pagesOfManyGroups();
    void pictureNamesEveryBar();
    void pictureOfManyGroupsShowsAllOthers();
    void titleWithoutAProject();
    void warehouseTellsWhatItHoldsAndWhatItLacks();
};

// Page by page and line by line: the project and the summary on page 1, the picture, the groups
// and the RAID layout on page 2, the sizes compared with the chosen one marked on page 3. The
// figures are the plan model's (tests/plan/plan_model.py) rounded as the window rounds them. The
// parking cameras' customized rate leaves their resolution and frame rate out of force.
void PlanReportTest::exampleSiteReadsAsACustomerReadsIt() {
    const QByteArray pdf = reportOf(projectPlan());
    QCOMPARE(pdfPages(pdf), 3);
    const QList<QStringList> pages = pageLines(pdf);
    QCOMPARE(pages.size(), 3);
    QStringList page1{
        QStringLiteral("Harbour Hotel"),
        QStringLiteral(
            "Recorder storage plan, made with Ombrix Record Calculator %1 on 2025-03-14"),
        QStringLiteral("Customer Harbour Hotel Ltd"),
        QStringLiteral("Site 1 Quay Street"),
        QStringLiteral("Portside"),
        QStringLiteral("Installer Secure Installs"),
        QStringLiteral("Date 2025-03-14"),
        QStringLiteral("Plan file harbour.json"),
        QStringLiteral("13 × 4TB drives in RAID 6 hold 60 days for 48 cameras."),
        QStringLiteral("Key figures"),
        QStringLiteral("Cameras 48 in 3 groups"),
        QStringLiteral("Peak bandwidth 55.3 Mb/s"),
        QStringLiteral("Recorded per day 482.5 GB"),
        QStringLiteral("Recording time 60 days 0 hours"),
        QStringLiteral("Drives 13 of 4TB: 8 data, 4 parity, 1 spare"),
        QStringLiteral("Usable capacity 32.0 TB"),
        QStringLiteral("Raw capacity 52.0 TB"),
        QStringLiteral("Drive cost 3,120.00 EUR"),
        QStringLiteral("Drive cost per day 52.00 EUR"),
        QStringLiteral("Notes"),
        QStringLiteral("Cameras as walked on 12 March."),
        QStringLiteral("Parking records on motion at night."),
        QStringLiteral("Harbour Hotel Page 1 of 3"),
    };
    const QStringList page2{
        QStringLiteral("GB per day by group"),
        QStringLiteral("Lobby 291.1 GB"),
        QStringLiteral("Corridors 151.6 GB"),
        QStringLiteral("Parking 39.8 GB"),
        QStringLiteral("Camera groups"),
        QStringLiteral("Group Cameras Resolution Frame kb/s Hours Activity GB per Volume"),
        QStringLiteral("rate per a day % day GB"),
        QStringLiteral("camera"),
        QStringLiteral("Lobby 12 4CIF 25 FPS 2,048 24 100 291.1 17,465.6"),
        QStringLiteral("Corridors 20 2CIF 12 FPS 640 24 100 151.6 9,096.7"),
        QStringLiteral("Parking 16 - - 1,200 12 35 39.8 2,387.9"),
        QStringLiteral("RAID layout"),
        QStringLiteral("Drive size 4TB"),
        QStringLiteral("RAID RAID 6"),
        QStringLiteral("Array size 8"),
        QStringLiteral("Spare drives 1"),
        QStringLiteral("Data drives 8"),
        QStringLiteral("Parity drives 4"),
        QStringLiteral("Layout 2 arrays: 6 + 6 drives"),
        QStringLiteral("Drives 13"),
        QStringLiteral("Harbour Hotel Page 2 of 3"),
    };
    const QStringList page3{
        QStringLiteral("Drive sizes compared"),
        QStringLiteral("The drives of each size that hold the 60 days 0 hours, with the same RAID "
                       "level, arrays and"),
        QStringLiteral("spares. The chosen size is marked."),
        QStringLiteral("Drive size Data Parity Spares Total drives Raw TB Usable TB"),
        QStringLiteral("80GB 362 122 1 485 38.8 29.0"),
        QStringLiteral("160GB 181 62 1 244 39.0 29.0"),
        QStringLiteral("250GB 116 40 1 157 39.3 29.0"),
        QStringLiteral("320GB 91 32 1 124 39.7 29.1"),
        QStringLiteral("400GB 73 26 1 100 40.0 29.2"),
        QStringLiteral("500GB 58 20 1 79 39.5 29.0"),
        QStringLiteral("600GB 49 18 1 68 40.8 29.4"),
        QStringLiteral("640GB 46 16 1 63 40.3 29.4"),
        QStringLiteral("750GB 39 14 1 54 40.5 29.3"),
        QStringLiteral("1TB 29 10 1 40 40.0 29.0"),
        QStringLiteral("1.2TB 25 10 1 36 43.2 30.0"),
        QStringLiteral("1.5TB 20 8 1 29 43.5 30.0"),
        QStringLiteral("2TB 15 6 1 22 44.0 30.0"),
        QStringLiteral("3TB 10 4 1 15 45.0 30.0"),
        QStringLiteral("4TB (chosen) 8 4 1 13 52.0 32.0"),
        QStringLiteral("6TB 5 2 1 8 48.0 30.0"),
        QStringLiteral("8TB 4 2 1 7 56.0 32.0"),
        QStringLiteral("10TB 3 2 1 6 60.0 30.0"),
        QStringLiteral("12TB 3 2 1 6 72.0 36.0"),
        QStringLiteral("14TB 3 2 1 6 84.0 42.0"),
        QStringLiteral("16TB 2 2 1 5 80.0 32.0"),
        QStringLiteral("18TB 2 2 1 5 90.0 36.0"),
        QStringLiteral("20TB 2 2 1 5 100.0 40.0"),
        QStringLiteral("22TB 2 2 1 5 110.0 44.0"),
        QStringLiteral("24TB 2 2 1 5 120.0 48.0"),
        QStringLiteral("Usable capacity is the data drives times the drive size, what the "
                       "recordings can fill; raw"),
        QStringLiteral("capacity counts every drive. 1 TB is 1000 GB."),
        QStringLiteral("The 8 data drives hold 32,000.0 GB; the recordings fill 28,950.2 GB of it, "
                       "and 3,049.8 GB is"),
        QStringLiteral("left before the site needs more drives."),
        QStringLiteral("The drive cost is 13 drives at 240.00 EUR a drive; per day it is spread "
                       "over the 60 days 0"),
        QStringLiteral("hours recorded."),
        QStringLiteral("Harbour Hotel Page 3 of 3"),
    };
    page1[1] = page1[1].arg(QLatin1String(version::kVersionText.c_str()));
    QCOMPARE(pages[0], page1);
    QCOMPARE(pages[1], page2);
    QCOMPARE(pages[2], page3);
}

void PlanReportTest::pagesOfManyGroups_data() {
    QTest::addColumn<int>("groups");
    QTest::newRow("1 group") << 1;
    QTest::newRow("30 groups") << 30;
    QTest::newRow("1000 groups") << 1000;
}

// Every page has its foot, "Page n of N", and something above it; every group is in the table
// once, in order.
void PlanReportTest::pagesOfManyGroups() {
    QFETCH(int, groups);
    const QByteArray pdf = reportOf(manyGroups(groups));
    const QList<QStringList> text = pageLines(pdf);
    const int pages = static_cast<int>(text.size());
    QCOMPARE(pdfPages(pdf), pages);
    QVERIFY(pages >= 3);
    int next = 1;
    for (const QStringList& lines : text) {
        for (const QString& line : lines) {
            // A row of the groups table: its name, then its 12 fields and figures.
            if (line.startsWith(
                    QStringLiteral("Group %1 %2 4CIF 25 FPS 2,048 24 100 ")
                        .arg(next)
                        .arg(QString::fromStdString(figureText(next, FigureKind::Drives))))) {
                ++next;
            }
        }
    }
    QCOMPARE(next, groups + 1);
    for (int page = 0; page < pages; ++page) {
        const QStringList& lines = text[page];
        QVERIFY2(lines.size() >= 2, qPrintable(QStringLiteral("page %1 is empty").arg(page + 1)));
        QCOMPARE(lines.back(),
                 QStringLiteral("Harbour Hotel Page %1 of %2").arg(page + 1).arg(pages));
    }
}

// 30 groups: one bar each, its name before it and its GB per day with the unit after it.
void PlanReportTest::pictureNamesEveryBar() {
    const QList<QStringList> pages = pageLines(reportOf(manyGroups(30)));
    QVERIFY(pages.size() > 1);
    // The picture is on the second page and ends where the table of groups begins.
    const QStringList picture =
        between(pages[1], QStringLiteral("GB per day by group"), QStringLiteral("Camera groups"));
    // Group k records k times a camera's 24.2578125 GB a day.
    QStringList expected{QStringLiteral("GB per day by group")};
    // Rounded only after multiplying: group 4 has 97.03125 GB and shows 97.0, where four times the
    // rounded 24.3 would give 97.2. The bars keep the plan's order here, from the smallest group
    // to the largest.
    const char* const values[] = {
        "24.3",  "48.5",  "72.8",  "97.0",  "121.3", "145.5", "169.8", "194.1", "218.3", "242.6",
        "266.8", "291.1", "315.4", "339.6", "363.9", "388.1", "412.4", "436.6", "460.9", "485.2",
        "509.4", "533.7", "557.9", "582.2", "606.4", "630.7", "655.0", "679.2", "703.5", "727.7"};
    for (int k = 1; k <= 30; ++k) {
        expected << QStringLiteral("Group %1 %2 GB").arg(k).arg(QLatin1String(values[k - 1]));
    }
    QCOMPARE(picture, expected);
}

// 1000 groups: the 39 largest, one bar for the other 961, and a sentence that says so.
void PlanReportTest::pictureOfManyGroupsShowsAllOthers() {
    const QList<QStringList> pages = pageLines(reportOf(manyGroups(1000)));
    QVERIFY(pages.size() > 1);
    const QStringList picture = between(pages[1], QStringLiteral("GB per day by group"),
                                        QStringLiteral("Harbour Hotel Page 2 of"));
    QStringList expected{QStringLiteral("GB per day by group")};
    for (int k = 1000; k >= 962; --k) {
        expected << QStringLiteral("Group %1").arg(k);
    }
    expected << QStringLiteral("all others (961 groups) 11,212,955.5 GB");
    QCOMPARE(picture.size(), expected.size() + 2);
    for (int line = 1; line < expected.size() - 1; ++line) {
        QVERIFY2(picture[line].startsWith(expected[line] + QLatin1Char(' ')),
                 qPrintable(picture[line]));
        QVERIFY2(picture[line].endsWith(QStringLiteral(" GB")), qPrintable(picture[line]));
    }
    QCOMPARE(picture[1], QStringLiteral("Group 1000 24,257.8 GB"));
    QCOMPARE(picture[39], QStringLiteral("Group 962 23,336.0 GB"));
    QCOMPARE(picture[40], expected.back());
    QCOMPARE(picture[41] + QLatin1Char(' ') + picture[42],
             QStringLiteral("The picture shows the 39 groups that record the most, and one bar, "
                            "\"all others\", for the other 961 of the 1,000 groups together."));
}

// The example goes in without an added project or price, so the file name becomes the title and
// the "Plan file" line follows directly, with no customer, site or installer between.
void PlanReportTest::titleWithoutAProject() {
    SitePlan plan = examplePlan();
    const QList<QStringList> pages = pageLines(reportOf(plan));
    QVERIFY(!pages.isEmpty());
    QCOMPARE(pages[0].front(), QStringLiteral("harbour.json"));
    QCOMPARE(pages[0][1], QStringLiteral("Recorder storage plan, made with Ombrix Record "
                                         "Calculator %1 on 2025-03-14")
                              .arg(QLatin1String(version::kVersionText.c_str())));
    QCOMPARE(pages[0][2], QStringLiteral("Plan file harbour.json"));
    // The lower-case word occurs in the key figures and in the sentence under the size table, so
    // no page may mention a price.
    for (const QStringList& page : pages) {
        for (const QString& line : page) {
            QVERIFY2(!line.contains(QStringLiteral("cost")), qPrintable(line));
        }
    }
}

// The site of day and night, events and a retention of its own, with Entrances keeping 900
// days: the first sentence says by how much the drives fall short and how many would hold it;
// the key figures and the groups table say it too, each group as it records. The figures are the
// companion's for the same plan (ombrix-calc plan docs/examples/warehouse-site.json).
void PlanReportTest::warehouseTellsWhatItHoldsAndWhatItLacks() {
    SitePlan plan = planFile(OMBRIX_WAREHOUSE_PLAN);
    plan.groups.at(2).retention = RecordingPeriod{900, 0.0};
    const QList<QStringList> pages = pageLines(reportOf(plan, QStringLiteral("warehouse.json")));
    QVERIFY(pages.size() >= 2);
    const QStringList lead =
        between(pages[0], QStringLiteral("12 \u00d7 8TB"), QStringLiteral("Key figures"));
    QCOMPARE(lead.join(QLatin1Char(' ')),
             QStringLiteral("12 \u00d7 8TB drives in RAID 6 fall 74,992.2 GB short of holding 900 "
                            "days for Entrances (6 cameras), and hold 0 hours for the other 15 "
                            "cameras. Holding it takes 24 such drives installed, with the same "
                            "RAID level, arrays and spares."));
    const QStringList key{
        QStringLiteral("Key figures"),
        QStringLiteral("Cameras 21 in 3 groups"),
        QStringLiteral("Peak bandwidth 29.0 Mb/s"),
        QStringLiteral("Recorded per day 254.6 GB"),
        QStringLiteral("Recording time held 0 days 0 hours"),
        QStringLiteral("Own retention 1 group, 6 cameras: 130,992.2 GB, short by 74,992.2 GB"),
        QStringLiteral("Drives to meet retention 24 of 8TB, the same RAID level and spares"),
        QStringLiteral("Drives 12 of 8TB: 7 data, 4 parity, 1 spare; 12 installed"),
        QStringLiteral("Usable capacity 56.0 TB"),
        QStringLiteral("Raw capacity 96.0 TB"),
    };
    QCOMPARE(between(pages[0], QStringLiteral("Key figures"), QStringLiteral("warehouse.json")),
             key);
    const QStringList groups =
        between(pages[1], QStringLiteral("Camera groups"), QStringLiteral("RAID layout"));
    for (const QString& row :
         {QStringLiteral("Parking 11 4CIF 94.5 0.0"),
          QStringLiteral("day 12 FPS 1,024 14 100 77.8"),
          QStringLiteral("night 6 FPS 512 10 60 16.7"),
          QStringLiteral("Events: 12 an hour, each with 10 s before, 30 s during and 20 s after: "
                         "20.0% of the time")}) {
        QVERIFY2(groups.contains(row), qPrintable(row + QLatin1Char('\n') + groups.join('\n')));
    }
    QVERIFY2(groups.contains(QStringLiteral("Loading bay 4 - - 1,536 24 20.0 14.6 0.0")),
             qPrintable(groups.join('\n')));
    // A long retention wraps inside its column.
    const qsizetype entrances = groups.indexOf(
        QStringLiteral("Entrances 6 4CIF 25 FPS 2,048 24 100 145.5 130,992.2 900 days,"));
    QVERIFY2(entrances > 0, qPrintable(groups.join('\n')));
    QCOMPARE(groups.mid(entrances + 1, 2).join(QLatin1Char(' ')),
             QStringLiteral("short by 74,992.2 GB"));
}

QTEST_MAIN(PlanReportTest)
#include "plan_report_test.moc"
