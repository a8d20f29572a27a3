// The site planner's own program, run as a script runs it: the report and the CSV written with no
// display, the same as the planner's window exports; each failure one line on standard error with
// ombrix-calc's exit status and words, and nothing written; the help and the version; and the
// window that needs a display it does not have.
#include "core/plan_file.h"
#include "form/planner/site_planner_dlg.h"
#include "tests/support/program_run.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <vector>

using namespace ombrix;
using ombrix::testing::ProgramRun;

namespace {

const std::string kProgram = OMBRIX_PLANNER_PATH;
// Several tests name things found in this plan: its file name, the groups Lobby, Corridors and
// Parking, and Lobby's 12 cameras at 4CIF. A change to the example has to be carried into them.
const std::string kExample = OMBRIX_EXAMPLE_PLAN;

ProgramRun run(const std::vector<std::string>& args, const std::string& input = "",
               ombrix::testing::Stdout out = ombrix::testing::Stdout::File) {
    return ombrix::testing::runProgram(kProgram, args, input, out);
}

// A file that cannot be opened and one that is empty both give an empty array, so a comparison of
// two contents proves something only where one side is known to hold bytes.
QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Opening for writing alone empties a file that is already there. The count that write returns is
// held against the whole size, so a short write is false too.
bool writeText(const QString& path, const QByteArray& text) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

// The text of a PDF as poppler reads it.
QString pdfText(const QString& path) {
    QProcess process;
    // The last "-" sends the text to the converter's standard output instead of a file beside the
    // PDF. A converter that does not start, or is not done in 30 seconds, is not told apart here:
    // the caller sees empty or partial text.
    process.start(QStringLiteral(OMBRIX_PDFTOTEXT),
                  {QStringLiteral("-layout"), path, QStringLiteral("-")});
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The environment of the runs, changed while it lives and put back after.
class Environment {
public:
    Environment() = default;
    // A copy would hold the same old values and put them back a second time, perhaps over a later
    // change, so copying is ruled out.
    Environment(const Environment&) = delete;
    Environment& operator=(const Environment&) = delete;
    ~Environment() {
        // Newest first, so that a name set twice ends at its first value. With A at "1", set to
        // "2" and then "3", the list holds "1", "2"; walked backwards it puts back "2" and then
        // "1", where walking forwards would leave "2".
        for (auto it = m_old.rbegin(); it != m_old.rend(); ++it) {
            if (it->second) {
                setenv(it->first.c_str(), it->second->c_str(), 1);
            } else {
                unsetenv(it->first.c_str());
            }
        }
    }
    void set(const std::string& name, const char* value) {
        const char* old = std::getenv(name.c_str());
        // The old value is copied before the change, as the pointer from getenv may not outlive a
        // setenv of the same name. A variable that was not set is kept as nullopt, apart from one
        // set to an empty text, so that it is unset again and not left empty.
        m_old.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        if (value != nullptr) {
            setenv(name.c_str(), value, 1);
        } else {
            unsetenv(name.c_str());
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> m_old;
};

// A session with no display of any kind.
void noDisplay(Environment& environment) {
    environment.set("DISPLAY", nullptr);
    environment.set("WAYLAND_DISPLAY", nullptr);
    // With WAYLAND_DISPLAY unset, a Wayland client still tries the default socket in the folder
    // this variable names, so it has to go as well.
    environment.set("XDG_RUNTIME_DIR", nullptr);
}

// The export of the plan file as the planner's window makes it, the window never shown.
QByteArray windowExport(const QString& plan, bool pdf, const QString& to) {
    // The window is built in the test's own process and starts from a default plan, which openFile
    // replaces. Any step that fails gives an empty array, which callers can tell from a real
    // export.
    SitePlannerDlg window(SitePlan{});
    if (!window.openFile(plan)) {
        return {};
    }
    if (!(pdf ? window.exportPdf(to) : window.exportCsv(to))) {
        return {};
    }
    return contentOf(to);
}

} // namespace

// Qt Test runs the private slots as tests, in the order declared. A slot whose name ends in _data
// fills the table for the slot of the same name without it, which then runs once for each row.
class SitePlannerProgramTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void writesTheWindowsExportsWithNoDisplay_data();
    void writesTheWindowsExportsWithNoDisplay();
    void readsThePlanFromStandardInput();
    void writesThroughALink();
    void failuresAreOneLineAndWriteNothing_data();
    void failuresAreOneLineAndWriteNothing();
    void aRefusedPlanIsSaidInTheCompanionsWords_data();
    void aRefusedPlanIsSaidInTheCompanionsWords();
    void helpAndVersion();
    void theManualPageGivesEveryOption();
    void theWindowWantsADisplay();

private:
    // One folder for the whole run, shared by the tests that expect the program to write. Files of
    // earlier rows and tests are still there, so each test uses names of its own; the tables of
    // failures make a fresh folder for each row instead.
    QTemporaryDir m_dir;
};

void SitePlannerProgramTest::initTestCase() {
    // A failure here stops the run before any test, so the others can use the folder without
    // asking again.
    QVERIFY(m_dir.isValid());
}

// With no display at all, and a window system asked for that cannot start without one, the
// program writes what the window's Export PDF and Export CSV write, and says nothing.
void SitePlannerProgramTest::writesTheWindowsExportsWithNoDisplay_data() {
    QTest::addColumn<bool>("pdf");
    QTest::addColumn<QByteArray>("platform");
    // An empty platform stands for QT_QPA_PLATFORM not set at all, not for one set to an empty
    // text.
    QTest::newRow("report") << true << QByteArray();
    QTest::newRow("report with xcb asked for") << true << QByteArray("xcb");
    QTest::newRow("csv") << false << QByteArray();
    QTest::newRow("csv with wayland asked for") << false << QByteArray("wayland");
}

void SitePlannerProgramTest::writesTheWindowsExportsWithNoDisplay() {
    QFETCH(bool, pdf);
    QFETCH(QByteArray, platform);
    const QString out =
        m_dir.filePath(pdf ? QStringLiteral("site.pdf") : QStringLiteral("site.csv"));
    // Two rows write the same name: without this, the xcb row could pass on the report that the
    // row before it left behind.
    QFile::remove(out);
    ProgramRun result;
    {
        // The block ends the changed environment right after the run, so that the converter and
        // the window's own export below work in the one the test was started with.
        Environment environment;
        noDisplay(environment);
        environment.set("QT_QPA_PLATFORM", platform.isEmpty() ? nullptr : platform.constData());
        result = run({pdf ? "--report" : "--csv", kExample, "-o", out.toStdString()});
    }
    QCOMPARE(result.status, 0);
    QCOMPARE(QString::fromStdString(result.err), QString());
    QCOMPARE(QString::fromStdString(result.out), QString());
    const QString shown = m_dir.filePath(QStringLiteral("window-export"));
    const QByteArray expected = windowExport(QString::fromStdString(kExample), pdf, shown);
    // Checked before the comparisons, since two exports that both failed would be equal as empty
    // arrays.
    QVERIFY(!expected.isEmpty());
    if (pdf) {
        QVERIFY(contentOf(out).startsWith("%PDF-"));
        const QString text = pdfText(out);
        // Reports are compared by their text, as the bytes of two PDFs may differ in such things
        // as the time of making; the CSV below has to match byte for byte.
        QCOMPARE(text, pdfText(shown));
        // Words from the plan itself, so that two empty texts, or two reports without their
        // groups, do not pass merely for being alike. The file name shows that the report is
        // titled after the plan it was given.
        for (const char* words : {"mixed-site.json", "Lobby", "Corridors", "Parking"}) {
            QVERIFY2(text.contains(QLatin1String(words)), words);
        }
    } else {
        QCOMPARE(contentOf(out), expected);
        // The window's export alone would not show a change made to both sides at once, so the
        // header and a row are also held to fixed text. The "\r\n" before Lobby pins the line
        // ending as well.
        QVERIFY(contentOf(out).startsWith("name,cameras,"));
        QVERIFY(contentOf(out).contains("\r\nLobby,12,4CIF,PAL,25 FPS,"));
    }
    // Nothing is left beside the file it wrote.
    QCOMPARE(
        QDir(m_dir.path()).entryList({QStringLiteral(".*ombrix-*")}, QDir::Files | QDir::Hidden),
        QStringList());
}

// "-" reads the plan from standard input; the report, of no file, is named as an unsaved plan's.
void SitePlannerProgramTest::readsThePlanFromStandardInput() {
    const QString out = m_dir.filePath(QStringLiteral("stdin.csv"));
    // The second argument is what the program finds on its standard input. The report further down
    // is a run of its own and is handed the plan again.
    const ProgramRun result = run({"--csv", "-", "-o", out.toStdString()},
                                  contentOf(QString::fromStdString(kExample)).toStdString());
    QCOMPARE(result.status, 0);
    QCOMPARE(QString::fromStdString(result.err), QString());
    QCOMPARE(contentOf(out), windowExport(QString::fromStdString(kExample), false,
                                          m_dir.filePath(QStringLiteral("stdin-window.csv"))));
    const QString pdf = m_dir.filePath(QStringLiteral("stdin.pdf"));
    QCOMPARE(run({"--report", "-", "-o", pdf.toStdString()},
                 contentOf(QString::fromStdString(kExample)).toStdString())
                 .status,
             0);
    QVERIFY(pdfText(pdf).contains(QStringLiteral("Untitled")));
}

// The output through a link: the link stays and the file it leads to is made.
void SitePlannerProgramTest::writesThroughALink() {
    const QString link = m_dir.filePath(QStringLiteral("latest.csv"));
    const QString target = m_dir.filePath(QStringLiteral("reports/latest.csv"));
    // The folder is made first because the program does not make one, as the row "an output in no
    // folder" shows. The file is not made, so the link leads nowhere until the run.
    QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("reports")));
    // The target is relative and so counts from the link's own folder, not from the folder the
    // test runs in.
    QVERIFY(QFile::link(QStringLiteral("reports/latest.csv"), link));
    const ProgramRun result = run({"--csv", kExample, "-o", link.toStdString()});
    QCOMPARE(result.status, 0);
    // A program that put its finished file in the place of the link would leave a plain file here,
    // and the reports folder empty.
    QVERIFY(QFileInfo(link).isSymLink());
    QVERIFY(contentOf(target).startsWith("name,cameras,"));
}

// Each failure: its exit status, its one line (FILE for the plan, OUT for the output, as given),
// nothing on standard output, and no output file, nor a changed one.
void SitePlannerProgramTest::failuresAreOneLineAndWriteNothing_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("plan");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("line");
    const QByteArray example = contentOf(QString::fromStdString(kExample));
    const QString help = QStringLiteral(" (see --help)");
    // Rows for faults in the arguments: exit status 2 and a line that ends by pointing to --help.
    // The plan is the good example in each, so only the arguments can be what is refused.
    const auto usage = [&](const char* name, QStringList args, const QString& line) {
        QTest::newRow(name) << args << example << 2 << line + help;
    };
    usage("--report without its plan", {"--report"}, "--report needs a value");
    usage("--report followed by -o", {"--report", "-o", "OUT"}, "--report needs a value");
    usage("-o without its file", {"--csv", "FILE", "-o"}, "-o needs a value");
    usage("an empty plan", {"--report=", "-o", "OUT"}, "--report: the value is empty");
    usage("an empty output", {"--csv", "FILE", "--output="}, "--output: the value is empty");
    usage("the report twice", {"--report", "FILE", "--report", "FILE", "-o", "OUT"},
          "--report is given more than once");
    // The line names the spelling that came second, --output, though the first was -o: both count
    // as the same option.
    usage("two outputs", {"--csv", "FILE", "-o", "OUT", "--output", "OUT"},
          "--output is given more than once");
    usage("report and csv", {"--report", "FILE", "--csv", "FILE", "-o", "OUT"},
          "--report and --csv go one at a time");
    usage("no output", {"--report", "FILE"}, "--report needs -o and the file to write");
    usage("an output of nothing", {"-o", "OUT"}, "-o goes with --report or --csv");
    usage("a plan twice", {"--csv", "FILE", "other.json", "-o", "OUT"},
          "the plan file goes after --csv, not also on its own: 'other.json'");
    usage("an unknown option", {"--report", "FILE", "-o", "OUT", "--landscape"},
          "Unexpected argument: '--landscape'");
    // QApplication would take these for itself and drop them from the arguments; the row shows
    // that they are refused instead. The word fusion is not named in the line, as one bare word
    // may be the window's plan; the row of two plans shows the second refused.
    usage("Qt's own options", {"-style", "fusion", "-reverse"},
          "Unexpected arguments: '-style', '-reverse'");
    usage("two plans for the window", {"one.json", "two.json"}, "Unexpected argument: 'two.json'");

    QTest::newRow("a plan that is not there")
        << QStringList{"--report", "FILE.missing", "-o", "OUT"} << example << 2
        << "cannot read FILE.missing: No such file or directory";
    QTest::newRow("a plan that is no JSON")
        << QStringList{"--csv", "FILE", "-o", "OUT"} << QByteArray("name,cameras\nA,2\n") << 2
        << "FILE:1:2: syntax error while parsing value - invalid literal; last read: 'na'";
    // 16 * 1024 * 1024 + 1 is 16777217 bytes, one more than the limit. The file is all blanks, so
    // a reader that went past the size would complain of its syntax with another line.
    QTest::newRow("a plan file larger than a plan")
        << QStringList{"--report", "FILE", "-o", "OUT"} << QByteArray(16 * 1024 * 1024 + 1, ' ')
        << 2 << "FILE: larger than 16 MiB; not a plan file";
    QTest::newRow("a folder for a plan") << QStringList{"--report", "FOLDER", "-o", "OUT"}
                                         << example << 2 << "cannot read FOLDER: Is a directory";

    QTest::newRow("the plan itself for an output")
        << QStringList{"--csv", "FILE", "-o", "FILE"} << example << 2
        << "the output FILE is the plan file itself; nothing is written";
    // The two paths differ as text and meet only when the link is followed, so comparing names
    // would not be enough to spare the plan.
    QTest::newRow("the plan itself through a link")
        << QStringList{"--report", "FILE", "-o", "FOLDER/to-plan.json"} << example << 2
        << "the output FOLDER/to-plan.json is the plan file itself; nothing is written";
    // From here on the arguments and the plan are good and only the writing fails, which is exit
    // status 1 instead of 2.
    QTest::newRow("an output in no folder")
        << QStringList{"--report", "FILE", "-o", "FOLDER/none/site.pdf"} << example << 1
        << "cannot write FOLDER/none/site.pdf: No such file or directory";
    QTest::newRow("an output that is a folder")
        << QStringList{"--csv", "FILE", "-o", "FOLDER"} << example << 1
        << "cannot write FOLDER: It is a folder";
    // This device opens without complaint and fails when bytes reach it, so the row covers an
    // error that comes while writing, not on opening.
    QTest::newRow("an output on a full disk")
        << QStringList{"--report", "FILE", "-o", "/dev/full"} << example << 1
        << "cannot write /dev/full: No space left on device";
    // Nobody reads the pipe, and a plain open for writing would wait for a reader, so the program
    // has to see what kind of file it is beforehand.
    QTest::newRow("an output that is a pipe")
        << QStringList{"--csv", "FILE", "-o", "FOLDER/pipe"} << example << 1
        << "cannot write FOLDER/pipe: It is not a regular file";
    QTest::newRow("an output through links in a loop")
        << QStringList{"--csv", "FILE", "-o", "FOLDER/loop.csv"} << example << 1
        << "cannot write FOLDER/loop.csv: It is a symbolic link that leads round in a loop";
    // The name holds a line feed, a control character, an accented letter and a quote. Each is
    // shown as an escape, which keeps the failure to one line; the doubled backslashes below are
    // single ones in the output.
    QTest::newRow("control characters in the output's name")
        << QStringList{"--csv", "FILE", "-o", QStringLiteral("FOLDER/none/a\nb\x01\u00e9'.csv")}
        << example << 1
        << "cannot write FOLDER/none/a\\nb\\x01\\u00e9\\'.csv: No such file or directory";
}

void SitePlannerProgramTest::failuresAreOneLineAndWriteNothing() {
    QFETCH(QStringList, args);
    QFETCH(QByteArray, plan);
    QFETCH(int, status);
    QFETCH(QString, line);
    // A new folder for each row, so that the lists of names before and after the run hold nothing
    // from another row.
    const QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("plan.json"));
    const QString out = dir.filePath(QStringLiteral("out.pdf"));
    QVERIFY(writeText(file, plan));
    QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("pipe"))).constData(), 0600),
             0);
    // The link names itself, which is the shortest loop there is.
    QVERIFY(QFile::link(QStringLiteral("loop.csv"), dir.filePath(QStringLiteral("loop.csv"))));
    QVERIFY(QFile::link(QStringLiteral("plan.json"), dir.filePath(QStringLiteral("to-plan.json"))));
    // Puts the row's real paths in place of its words, both in the arguments and in the expected
    // line. The match minds case, so OUT is replaced and --output is left alone, and a word inside
    // a longer one counts: FILE.missing becomes the plan's path with .missing after it.
    const auto fill = [&](QString text) {
        return text.replace(QStringLiteral("FOLDER"), dir.path())
            .replace(QStringLiteral("FILE"), file)
            .replace(QStringLiteral("OUT"), out);
    };
    std::vector<std::string> given;
    for (const QString& arg : args) {
        given.push_back(fill(arg).toStdString());
    }
    // Taken after the plan, the pipe and the links are made, so any new name is the program's
    // doing. The System flag is needed for the pipe and the looping link to be listed.
    const QStringList before =
        QDir(dir.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    const ProgramRun result = run(given);
    QCOMPARE(result.status, status);
    QCOMPARE(QString::fromStdString(result.out), QString());
    // Compared whole, the prefix, the one line and its end leave no room for a second message.
    const std::string expected = "ombrix-site-planner: " + fill(line).toStdString() + "\n";
    QCOMPARE(result.err, expected);
    QCOMPARE(QDir(dir.path())
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             before);
    // The lists hold names only, so a plan written over would not show there; this matters most in
    // the rows where the output is the plan itself.
    QVERIFY(contentOf(file) == plan);
}

// A plan that reads but holds a fault is refused with the first refusal that `ombrix-calc plan`
// gives for it, exit status 2, and nothing written, even where a file of that name was.
void SitePlannerProgramTest::aRefusedPlanIsSaidInTheCompanionsWords_data() {
    QTest::addColumn<QByteArray>("plan");
    QTest::addColumn<QString>("line");
    // The expected columns count these 56 characters, so a change here moves them all. In the
    // second row "days": fills columns 57 to 63 and its value stands at 64, as the line says.
    const QByteArray site = R"({"storage":"4TB","raid":"none","arraySize":8,"spares":0,)";
    QTest::newRow("no cameras")
        << site + R"("days":30,"hours":0,"groups":[{"name":"A","cameras":0,"customKbps":100}]})"
        << "plan.json:1:109: groups[0].cameras: wants a whole number from 1 to 100000, found 0";
    QTest::newRow("no recording time yet")
        << site + R"("days":0,"hours":0,"groups":[{"name":"A","cameras":2,"customKbps":100}]})"
        << "plan.json:1:64: days: not set yet; wants days and hours that make a recording time "
           "above 0";
    // This row leaves hours out altogether, and the first refusal is still the one for the
    // cameras.
    QTest::newRow("a text for a number")
        << site + R"("days":3,"groups":[{"name":"A","cameras":"two","customKbps":100}]})"
        << "plan.json:1:98: groups[0].cameras: wants a whole number from 1 to 100000, found "
           "\"two\"";
}

void SitePlannerProgramTest::aRefusedPlanIsSaidInTheCompanionsWords() {
    QFETCH(QByteArray, plan);
    QFETCH(QString, line);
    const QTemporaryDir dir;
    // Both programs are given the bare name plan.json, so their lines begin with it and not with
    // the path of a temporary folder.
    QVERIFY(QDir::setCurrent(dir.path()));
    QVERIFY(writeText(QStringLiteral("plan.json"), plan));
    QVERIFY(writeText(QStringLiteral("old.pdf"), "old report"));
    const ProgramRun companion =
        ombrix::testing::runProgram(OMBRIX_CALC_PATH, {"plan", "plan.json"});
    const ProgramRun result = run({"--report", "plan.json", "-o", "old.pdf"});
    // Both programs are held to the same text from the row, with only the program's name in front
    // different, so wording changed in one alone fails here.
    QCOMPARE(companion.status, 2);
    QCOMPARE(result.status, 2);
    QCOMPARE(QString::fromStdString(result.err),
             QStringLiteral("ombrix-site-planner: %1\n").arg(line));
    QCOMPARE(QString::fromStdString(companion.err), QStringLiteral("ombrix-calc: %1\n").arg(line));
    // The old report has to be whole, which rules out emptying the output before the plan has been
    // accepted.
    QCOMPARE(contentOf(QStringLiteral("old.pdf")), QByteArray("old report"));
    // Steps out of the folder before it is removed at the end of the test, so that later tests and
    // the programs they start have a working folder that exists.
    QVERIFY(QDir::setCurrent(QDir::tempPath()));
}

void SitePlannerProgramTest::helpAndVersion() {
    const ProgramRun help = run({"--help"});
    QCOMPARE(help.status, 0);
    QCOMPARE(QString::fromStdString(help.err), QString());
    for (const char* option :
         {"-h,--help", "--version", "--report FILE", "--csv FILE", "-o,--output OUT", "file FILE",
          "exits 2", "exits 1", "~/.config/Ombrix Record Calculator/site-planner.conf"}) {
        // The option is also the message, so a failure tells which of the texts is not in the
        // help.
        QVERIFY2(help.out.find(option) != std::string::npos, option);
    }
    QCOMPARE(run({"-h"}).out, help.out);
    const ProgramRun version = run({"--version"});
    QCOMPARE(version.status, 0);
    // The version is spelled out here and has to be changed together with the program's own.
    QCOMPARE(QString::fromStdString(version.out), QStringLiteral("ombrix-site-planner 2.0.6\n"));
    // Help that cannot be written is a failed run.
    const ProgramRun lost = run({"--help"}, "", ombrix::testing::Stdout::DevFull);
    QCOMPARE(lost.status, 1);
    QCOMPARE(QString::fromStdString(lost.err),
             QStringLiteral("ombrix-site-planner: cannot write the result: No space left on "
                            "device\n"));
}

// The options of --help and of the manual page are the same ones, and the page gives the file of
// settings that --help names.
void SitePlannerProgramTest::theManualPageGivesEveryOption() {
    const QString help = QString::fromStdString(run({"--help"}).out);
    QFile file(QStringLiteral(OMBRIX_PLANNER_MAN_PAGE));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The page's source writes a hyphen of an option as "\-"; turned back, "\-\-report" reads
    // --report and can be matched like the help's text.
    const QString page =
        QString::fromUtf8(file.readAll()).replace(QStringLiteral("\\-"), QStringLiteral("-"));
    // The look behind wants no letter, digit, underscore or hyphen before the option. So
    // site-planner does not give -planner, and --report is not found a second time from its second
    // hyphen, while -h,--help gives both.
    static const QRegularExpression option(QStringLiteral("(?<![\\w-])(--?[a-z][a-z-]*)"));
    const auto optionsOf = [](const QString& text) {
        // A set, as an option may be mentioned several times and in another order in the two
        // texts.
        QSet<QString> found;
        for (auto it = option.globalMatch(text); it.hasNext();) {
            found.insert(it.next().captured(1));
        }
        return found;
    };
    const qsizetype start = page.indexOf(QStringLiteral(".SH OPTIONS"));
    // The search starts one past the heading, or it would find that same heading again and the
    // section would be empty.
    const qsizetype end = page.indexOf(QStringLiteral(".SH"), start + 1);
    QVERIFY(start >= 0 && end > start);
    // Qt's -style is named as an option that is not taken.
    QSet<QString> inPage = optionsOf(page.mid(start, end - start));
    inPage.remove(QStringLiteral("-style"));
    const qsizetype options = help.indexOf(QStringLiteral("Options:"));
    // Only the part up to the first blank line counts, so options mentioned in the text after the
    // list are not taken for entries of it.
    const qsizetype footer = help.indexOf(QStringLiteral("\n\n"), options);
    QSet<QString> inHelp = optionsOf(help.mid(options, footer - options));
    // Equal sets work both ways: an option added to the help alone, or to the page alone, fails.
    QCOMPARE(inPage, inHelp);
    QVERIFY(page.contains(QStringLiteral("~/.config/Ombrix Record Calculator/site-planner.conf")));
}

// The window, on a plan or on none, needs a display: without one the program says so in one line
// and exits 1, as the calculator does, and never aborts.
void SitePlannerProgramTest::theWindowWantsADisplay() {
    Environment environment;
    noDisplay(environment);
    // A platform kept from the test's own environment, such as offscreen, would let the window
    // open with no display, so the variable is cleared too.
    environment.set("QT_QPA_PLATFORM", nullptr);
    // No arguments and then the good example: the plan gives no reason for a failure of its own,
    // so the line must be about the display in both runs.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{}, std::vector<std::string>{kExample}}) {
        const ProgramRun result = run(args);
        QCOMPARE(result.status, 1);
        QCOMPARE(QString::fromStdString(result.err),
                 QStringLiteral("ombrix-site-planner: no display could be opened: no display is "
                                "set (DISPLAY is empty)\n"));
    }
}

// The planner's window is built in this process for comparison, so this main has to set up the
// application object before the tests run.
QTEST_MAIN(SitePlannerProgramTest)
#include "site_planner_program_test.moc"
