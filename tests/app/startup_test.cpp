// The start-up as the program does it: Qt is made from the arguments the program hands it, here
// with Qt's own options among them, which must change nothing.
#include "app/record_calculator_app.h"

#include "form/templates.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QStyle>
#include <QTest>

#include <cstring>

using namespace ombrix;

namespace {

// Writable arrays rather than string literals, because argv is a list of char*, to which a literal
// does not convert in C++.
char kProgram[] = "/opt/ombrix/startup_test";
char kReverse[] = "-reverse";
char kStyleOption[] = "-style";
char kStyle[] = "windows";
char kPlatformOption[] = "-platform";
char kPlatform[] = "minimal";
char kOther[] = "--calculate=4";
// Ends in a null pointer, as a real argv does. QApplication would act on -reverse, -style windows
// and -platform minimal if it saw them.
char* kGivenArguments[] = {kProgram,        kReverse,  kStyleOption, kStyle,
                           kPlatformOption, kPlatform, kOther,       nullptr};
// Counts the seven strings without the closing null, so a string added to the list needs this
// raised too.
constexpr int kGivenCount = 7;

} // namespace

class StartupTest : public QObject {
    Q_OBJECT

private slots:
    void qtSeesTheProgramNameOnly();
    void qtArguments_data();
    void qtArguments();
    void applicationNameFromPath_data();
    void applicationNameFromPath();
    void applicationIsNamedAfterTheRunningProgram();
};

// Looks at the QApplication that main built. Had the options reached Qt, the layout would be right
// to left, the style windows and the platform minimal.
void StartupTest::qtSeesTheProgramNameOnly() {
    QCOMPARE(QCoreApplication::arguments(), QStringList({QString::fromLatin1(kProgram)}));
    QCOMPARE(QGuiApplication::layoutDirection(), Qt::LeftToRight);
    QVERIFY(QApplication::style()->name().compare("windows", Qt::CaseInsensitive) != 0);
    // For this to hold, the run must select the offscreen platform by some means other than the
    // -platform argument.
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("offscreen"));
}

void StartupTest::qtArguments_data() {
    QTest::addColumn<int>("argc");
    QTest::addColumn<bool>("noArgv");
    QTest::addColumn<bool>("nullName");
    QTest::addColumn<QString>("name");
    QTest::newRow("name and options")
        << kGivenCount << false << false << QString::fromLatin1(kProgram);
    QTest::newRow("name only") << 1 << false << false << QString::fromLatin1(kProgram);
    // The count decides here: the array still holds the program's name, but with argc 0 the
    // fallback name is expected.
    QTest::newRow("no arguments at all")
        << 0 << false << false << QStringLiteral("Ombrix Record Calculator");
    QTest::newRow("no argument list")
        << 0 << true << false << QStringLiteral("Ombrix Record Calculator");
    QTest::newRow("a null name") << 1 << false << true
                                 << QStringLiteral("Ombrix Record Calculator");
}

void StartupTest::qtArguments() {
    QFETCH(int, argc);
    QFETCH(bool, noArgv);
    QFETCH(bool, nullName);
    QFETCH(QString, name);
    char* nullArguments[] = {nullptr};
    // noArgv is looked at first, so nullName matters only when there is a list to pass.
    char** argv = noArgv ? nullptr : (nullName ? nullArguments : kGivenArguments);
    QtArguments arguments(argc, argv);
    QCOMPARE(arguments.argc(), 1);
    QVERIFY(arguments.argv()[0] != nullptr);
    QCOMPARE(QString::fromLatin1(arguments.argv()[0]), name);
    // The name sits at index 0, so index 1 must hold the null that closes an argv.
    QCOMPARE(arguments.argv()[1], nullptr);
}

// The expected name is what follows the last slash, cut at its last dot unless that dot comes
// first: "/tmp/calc.v2.bin" gives "calc.v2", while "/tmp/.calc" stays ".calc".
void StartupTest::applicationNameFromPath_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("name");
    QTest::newRow("installed program")
        << "/usr/bin/Ombrix Record Calculator" << QStringLiteral("Ombrix Record Calculator");
    QTest::newRow("the version record's file name")
        << "C:/Programs/Ombrix Record Calculator.EXE" << QStringLiteral("Ombrix Record Calculator");
    QTest::newRow("a copy under another name") << "/tmp/x/My Calculator"
                                               << "My Calculator";
    QTest::newRow("only the last extension goes") << "/tmp/calc.v2.bin"
                                                  << "calc.v2";
    QTest::newRow("a dot in the directory stays out") << "/opt/ombrix.d/calc"
                                                      << "calc";
    QTest::newRow("relative") << "calc.exe"
                              << "calc";
    QTest::newRow("trailing dot") << "/tmp/calc."
                                  << "calc";
    QTest::newRow("a dot file keeps its name") << "/tmp/.calc"
                                               << ".calc";
    QTest::newRow("lowercase command") << "/usr/bin/ombrix-record-calculator"
                                       << "ombrix-record-calculator";
    QTest::newRow("empty") << ""
                           << "";
}

void StartupTest::applicationNameFromPath() {
    QFETCH(QString, path);
    QFETCH(QString, name);
    QCOMPARE(ombrix::applicationNameFromPath(path), name);
}

void StartupTest::applicationIsNamedAfterTheRunningProgram() {
    configureApplication();
    // The real program file, not the name given as argv[0].
    QCOMPARE(QCoreApplication::applicationName(),
             QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    // Together with the comparison above, this requires the test executable's file to be called
    // startup_test, with no extension.
    QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("startup_test"));
    QVERIFY(!QApplication::windowIcon().isNull());
    // A stored 32 by 32 size is enough; failing that, the icon must be able to produce a pixmap
    // when asked for one.
    QVERIFY(QApplication::windowIcon().availableSizes().contains(QSize(32, 32)) ||
            !QApplication::windowIcon().pixmap(32).isNull());
}

int main(int argc, char** argv) {
    // QApplication keeps references to the count and the list, so the object that holds them is
    // made first and outlives it.
    QtArguments arguments(kGivenCount, kGivenArguments);
    QApplication app(arguments.argc(), arguments.argv());
    StartupTest test;
    // The test's own options come from the real command line.
    return QTest::qExec(&test, argc, argv);
}

#include "startup_test.moc"
