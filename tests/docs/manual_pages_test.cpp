// The manual pages against the programs they describe: the window's page names the entries of
// the window menu, the site planner's key and the control that has the focus when the window
// opens; the companion's page gives the options of the estimate and of every subcommand as
// their --help does, and its examples show each subcommand its --help lists, and no other; the
// window's page and the user guide say where the planner keeps its settings, and it keeps them
// there.
#include "form/planner/site_planner_dlg.h"
#include "form/record_calculator_dlg.h"
#include "form/templates.h"
#include "tests/support/calculator_window_fixture.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/modal_script.h"
#include "tests/support/program_run.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeySequence>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace ombrix;

namespace {

QString readText(const char* path) {
    return QString::fromStdString(testing::readFile(path));
}

// The arguments of a macro line: words, or quoted runs of words.
QStringList macroArguments(const QString& text) {
    QStringList arguments;
    static const QRegularExpression argument(QStringLiteral("\"([^\"]*)\"|(\\S+)"));
    for (auto it = argument.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        arguments << (match.capturedStart(1) >= 0 ? match.captured(1) : match.captured(2));
    }
    return arguments;
}

// The text a reader sees of a page of man macros: the macro lines' words, font changes gone, the
// escapes spelled out and every run of blanks and line breaks one blank.
QString plainText(const QString& page) {
    QStringList words;
    for (QString line : page.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1Char('.'))) {
            const qsizetype blank = line.indexOf(QLatin1Char(' '));
            const QString macro = line.mid(1, blank < 0 ? -1 : blank - 1);
            const QStringList arguments = macroArguments(blank < 0 ? QString() : line.mid(blank));
            // Alternating fonts (.BR, .IR, ...) join their arguments without a blank.
            const bool alternating = macro.size() == 2 &&
                                     QStringLiteral("BIR").contains(macro[0]) &&
                                     QStringLiteral("BIR").contains(macro[1]);
            line = macro == QLatin1String("TH")
                       ? QString()
                       : arguments.join(alternating ? QString() : QStringLiteral(" "));
        }
        line.replace(QStringLiteral("\\-"), QStringLiteral("-"));
        line.remove(QStringLiteral("\\&"));
        static const QRegularExpression fontChange(QStringLiteral("\\\\f[BIRP]"));
        line.remove(fontChange);
        line.replace(QStringLiteral("\\e"), QStringLiteral("\\"));
        words << line;
    }
    return words.join(QLatin1Char(' ')).simplified();
}

// The names under "Subcommands:" in the companion's --help, one a line, each first on its line.
QStringList subcommandsOfHelp(const QString& help) {
    QStringList names;
    const qsizetype start = help.indexOf(QStringLiteral("\nSubcommands:\n"));
    if (start < 0) {
        return names;
    }
    static const QRegularExpression entry(QStringLiteral("^  (\\S+)\\s"));
    for (const QString& line : help.mid(start).split(QLatin1Char('\n')).mid(2)) {
        const QRegularExpressionMatch match = entry.match(line);
        if (!match.hasMatch()) {
            break;
        }
        names << match.captured(1);
    }
    return names;
}

// One entry of a block of a --help: the option's names and value ("--days N"), or a
// positional's name and value ("file FILE"), and its description.
struct HelpEntry {
    QString names;
    QString description;
};

// The column at which the help begins an entry's description, or the line below when the
// option's names reach it.
constexpr qsizetype kDescriptionColumn = 30;

// The entries under the heading ("Options:", "Positionals:") of a --help, in their order.
QList<HelpEntry> helpEntries(const QString& help, const QString& heading) {
    QList<HelpEntry> entries;
    const QStringList lines = help.split(QLatin1Char('\n'));
    const qsizetype start = lines.indexOf(heading);
    if (start < 0) {
        return entries;
    }
    static const QRegularExpression entry(QStringLiteral("^  (\\S+(?: \\S+)*)(?: {2,}(.*))?$"));
    for (qsizetype i = start + 1; i < lines.size() && !lines[i].trimmed().isEmpty(); ++i) {
        const QRegularExpressionMatch match = entry.match(lines[i]);
        if (lines[i].startsWith(QString(kDescriptionColumn, QLatin1Char(' '))) &&
            !entries.isEmpty()) {
            // A description that begins on the line below its option's names.
            entries.last().description =
                (entries.last().description + QLatin1Char(' ') + lines[i].trimmed()).trimmed();
        } else if (match.hasMatch()) {
            entries.append({match.captured(1), match.captured(2).trimmed()});
        }
    }
    return entries;
}

QString programHelp(const std::vector<std::string>& args) {
    const testing::ProgramRun run = testing::runProgram(OMBRIX_CALC_PATH, args);
    return run.status == 0 ? QString::fromStdString(run.out) : QString();
}

// A file dialog that answers with the one file it was given.
class ChosenFile final : public PlanFileChooser {
public:
    explicit ChosenFile(QString path) : m_path(std::move(path)) {}
    QString choose(QWidget*, PlanFileKind, const QString&) override { return m_path; }

private:
    QString m_path;
};

// Where the planner keeps its settings, as the pages write it.
const QString kSettingsPath =
    QStringLiteral("~/.config/Ombrix Record Calculator/site-planner.conf");

} // namespace

class ManualPagesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void windowPageNamesTheWindowMenu();
    void windowPageNamesTheFocusAtTheStart();
    void windowPageKnowsTheFiles();
    void companionPageGivesTheEstimatesOptions();
    void companionPageGivesEverySubcommandsOptions();
    void companionExamplesShowEachSubcommand();
    void plannerKeepsItsSettingsWhereThePagesSay();

private:
    // The home folder of this test, where the planner's settings go.
    QTemporaryDir m_home;
};

void ManualPagesTest::initTestCase() {
    // Before the first QSettings of the process, which takes its folder from the environment.
    QVERIFY(m_home.isValid());
    qputenv("HOME", QFile::encodeName(m_home.path()));
    qunsetenv("XDG_CONFIG_HOME");
}

void ManualPagesTest::windowPageNamesTheWindowMenu() {
    const QString page = plainText(readText(OMBRIX_WINDOW_MAN_PAGE));
    const QString planner = QString::fromLatin1(kSitePlannerMenuText);
    const QString key = QKeySequence(kSitePlannerKey).toString(QKeySequence::PortableText);
    const QString about = QString::fromLatin1(kAboutBoxMenuText.c_str());
    QVERIFY2(page.contains(QStringLiteral("\"%1\" and \"%2\"").arg(planner, about)),
             qPrintable(page));
    QVERIFY2(page.contains(QStringLiteral("%1 in the window menu, or %2, opens the site planner")
                               .arg(planner, key)),
             qPrintable(page));
    QVERIFY2(page.contains(QStringLiteral("%1 the site planner").arg(key)), qPrintable(page));
}

void ManualPagesTest::windowPageNamesTheFocusAtTheStart() {
    CRecordCalculatorDlg dlg;
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    auto* focused = qobject_cast<QPushButton*>(QApplication::focusWidget());
    QVERIFY2(focused != nullptr, "the window opens with the focus on no button");
    const QString page = plainText(readText(OMBRIX_WINDOW_MAN_PAGE));
    QVERIFY2(page.contains(QStringLiteral("The window opens with the focus on %1, so Enter right "
                                          "after the start closes the window")
                               .arg(focused->text())),
             qPrintable(page));
}

void ManualPagesTest::windowPageKnowsTheFiles() {
    const QString page = plainText(readText(OMBRIX_WINDOW_MAN_PAGE));
    QVERIFY2(page.contains(QStringLiteral("/usr/share/doc/ombrix-record-calculator/"
                                          "Ombrix Record Calculator User Guide.pdf")),
             qPrintable(page));
    QVERIFY2(page.contains(QStringLiteral(
                 "/usr/share/doc/ombrix-record-calculator/examples/mixed-site.json")),
             qPrintable(page));
    QVERIFY2(page.contains(QStringLiteral("Only the site planner reads and writes files")),
             qPrintable(page));
    QVERIFY2(!page.contains(QStringLiteral("no files")), qPrintable(page));
}

void ManualPagesTest::companionExamplesShowEachSubcommand() {
    const testing::ProgramRun help = testing::runProgram(OMBRIX_CALC_PATH, {"--help"});
    QCOMPARE(help.status, 0);
    const QStringList listed = subcommandsOfHelp(QString::fromStdString(help.out));
    QVERIFY2(!listed.isEmpty(), help.out.c_str());

    // Each example is the bold line of an entry: the command, a subcommand or an option.
    const QString examples = readText(OMBRIX_CALC_H2M);
    static const QRegularExpression example(QStringLiteral("^\\.B ombrix\\\\-calc (\\S+)"),
                                            QRegularExpression::MultilineOption);
    QSet<QString> shown;
    for (auto it = example.globalMatch(examples); it.hasNext();) {
        const QString first = it.next().captured(1);
        if (!first.startsWith(QLatin1Char('\\'))) {
            QVERIFY2(listed.contains(first),
                     qPrintable(QStringLiteral("an example runs \"%1\", which --help does not "
                                               "list among %2")
                                    .arg(first, listed.join(QStringLiteral(", ")))));
            shown.insert(first);
        }
    }
    for (const QString& subcommand : listed) {
        QVERIFY2(shown.contains(subcommand),
                 qPrintable(QStringLiteral("no example shows \"%1\"").arg(subcommand)));
    }
}

void ManualPagesTest::companionPageGivesTheEstimatesOptions() {
#ifndef OMBRIX_CALC_MAN_PAGE
    QSKIP("help2man is not installed: the build makes no manual page of ombrix-calc");
#else
    const QString page = plainText(readText(OMBRIX_CALC_MAN_PAGE));
    const QList<HelpEntry> options =
        helpEntries(programHelp({"--help"}), QStringLiteral("Options:"));
    QVERIFY(options.size() > 3);
    const qsizetype end = page.indexOf(QStringLiteral(" SUBCOMMANDS "));
    QVERIFY2(end > 0, qPrintable(page));
    for (const HelpEntry& option : options) {
        const QString shown = option.names + QLatin1Char(' ') + option.description;
        const qsizetype at = page.indexOf(shown);
        QVERIFY2(at >= 0 && at < end,
                 qPrintable(QStringLiteral("the options give no \"%1\"").arg(shown)));
    }
#endif
}

void ManualPagesTest::companionPageGivesEverySubcommandsOptions() {
#ifndef OMBRIX_CALC_MAN_PAGE
    QSKIP("help2man is not installed: the build makes no manual page of ombrix-calc");
#else
    const QString page = plainText(readText(OMBRIX_CALC_MAN_PAGE));
    const QStringList listed = subcommandsOfHelp(programHelp({"--help"}));
    QVERIFY(!listed.isEmpty());
    // Each subcommand's part begins with its usage and ends where the next one's begins.
    QList<qsizetype> starts;
    for (const QString& subcommand : listed) {
        const QString usage = QStringLiteral("ombrix-calc %1 [OPTIONS]").arg(subcommand);
        const qsizetype at = page.indexOf(usage, starts.isEmpty() ? 0 : starts.last());
        QVERIFY2(at >= 0, qPrintable(QStringLiteral("no part for \"%1\"").arg(usage)));
        starts << at;
    }
    starts << page.indexOf(QStringLiteral(" EXIT STATUS "), starts.last());
    QVERIFY(starts.last() > 0);

    for (qsizetype i = 0; i < listed.size(); ++i) {
        const QString part = page.mid(starts[i], starts[i + 1] - starts[i]);
        const QString help = programHelp({listed[i].toStdString(), "--help"});
        const QString summary = help.section(QLatin1Char('\n'), 0, 0);
        QVERIFY2(part.contains(summary), qPrintable(part));
        const QList<HelpEntry> options = helpEntries(help, QStringLiteral("Options:"));
        QVERIFY2(options.size() >= 2, qPrintable(help));
        QList<HelpEntry> entries = options;
        for (const HelpEntry& positional : helpEntries(help, QStringLiteral("Positionals:"))) {
            // A positional is shown by its value's name, the argument a user types.
            entries.append(
                {positional.names.section(QLatin1Char(' '), -1), positional.description});
        }
        bool json = false;
        for (const HelpEntry& entry : entries) {
            const QString shown = entry.names + QLatin1Char(' ') + entry.description;
            QVERIFY2(part.contains(shown),
                     qPrintable(QStringLiteral("%1: the page gives no \"%2\" in:\n%3")
                                    .arg(listed[i], shown, part)));
            json = json || entry.names == QLatin1String("--json");
        }
        QVERIFY2(json, qPrintable(QStringLiteral("%1 --help lists no --json").arg(listed[i])));
    }
#endif
}

void ManualPagesTest::plannerKeepsItsSettingsWhereThePagesSay() {
    for (const char* source : {OMBRIX_WINDOW_MAN_PAGE, OMBRIX_USER_GUIDE}) {
        const QString text = plainText(readText(source));
        QVERIFY2(text.contains(kSettingsPath), source);
        QVERIFY2(
            text.contains(QStringLiteral("under $XDG_CONFIG_HOME in place of ~/.config")) ||
                text.contains(QStringLiteral("under `$XDG_CONFIG_HOME` in place of `~/.config`")),
            source);
    }

    // The planner as the calculator opens it, a plan opened in it, then closed: what it keeps is
    // in that file and in no other.
    const QString example = QFileInfo(QStringLiteral(OMBRIX_EXAMPLE_PLAN)).absoluteFilePath();
    ChosenFile chooser(example);
    testing::MessageBoxRecorder boxes;
    {
        CRecordCalculatorDlg calculator;
        calculator.show();
        QVERIFY(testing::activate(calculator));
        testing::ModalScript script;
        script.then([&](QWidget* up) {
            auto* planner = qobject_cast<SitePlannerDlg*>(up);
            QVERIFY(planner != nullptr);
            planner->setFileChooser(&chooser);
            QTest::keyClick(up, Qt::Key_O, Qt::ControlModifier);
            QCOMPARE(planner->filePath(), example);
            QTest::keyClick(up, Qt::Key_W, Qt::ControlModifier);
        });
        QTest::keyClick(calculator.windowHandle(), Qt::Key_F2);
        QTRY_COMPARE(script.pendingSteps(), 0);
        QTRY_COMPARE(QApplication::activeModalWidget(), nullptr);
    }
    QVERIFY(boxes.boxes().empty());

    const QString file = kSettingsPath.mid(1).prepend(m_home.path());
    QVERIFY2(QFileInfo::exists(file), qPrintable(file));
    QDir config(m_home.path() + QStringLiteral("/.config"));
    QCOMPARE(config.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{QStringLiteral("Ombrix Record Calculator")});
    QVERIFY(config.cd(QStringLiteral("Ombrix Record Calculator")));
    QCOMPARE(config.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{QStringLiteral("site-planner.conf")});
    // The recent files, the window's size and its three borders, which the pages describe: a
    // new setting is described there before this list grows.
    const QSettings kept(file, QSettings::IniFormat);
    QStringList keys = kept.allKeys();
    keys.sort();
    QCOMPARE(keys, (QStringList{QStringLiteral("leftSplitter"), QStringLiteral("mainSplitter"),
                                QStringLiteral("recent"), QStringLiteral("resultsSplitter"),
                                QStringLiteral("size")}));
    QCOMPARE(kept.value(QStringLiteral("recent")).toStringList(), QStringList{example});
}

QTEST_MAIN(ManualPagesTest)
#include "manual_pages_test.moc"
