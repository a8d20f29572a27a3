// The manual pages against the programs they describe: the window's page names the entries of
// the window menu, the site planner's key and the control that has the focus when the window
// opens; the companion's examples show each subcommand its --help lists, and no other.
#include "form/record_calculator_dlg.h"
#include "form/templates.h"
#include "tests/support/program_run.h"

#include <QApplication>
#include <QKeySequence>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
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

} // namespace

class ManualPagesTest : public QObject {
    Q_OBJECT

private slots:
    void windowPageNamesTheWindowMenu();
    void windowPageNamesTheFocusAtTheStart();
    void windowPageKnowsTheFiles();
    void companionExamplesShowEachSubcommand();
};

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

QTEST_MAIN(ManualPagesTest)
#include "manual_pages_test.moc"
