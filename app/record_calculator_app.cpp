#include "app/record_calculator_app.h"

#include "app/about_dlg.h"
#include "app/display_start.h"
#include "core/version.h"
#include "form/record_calculator_dlg.h"
#include "form/templates.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>

#include <optional>

namespace ombrix {
namespace {

// Used when the program was started with no name at all (an empty argument list); argv holds
// writable texts, so this is a copy of its own.
auto gFallbackProgramName = version::kApplicationName;

} // namespace

bool CRecordCalculatorApp::start() {
    CRecordCalculatorDlg window;
    answerAboutCommand(window);
    // Whatever the run gives, a window that could not be shown included, the process ends.
    static_cast<void>(window.exec());
    return false;
}

void CRecordCalculatorApp::answerAboutCommand(CRecordCalculatorDlg& window) {
    QObject::connect(&window, &CRecordCalculatorDlg::aboutBoxRequested, &window, [&window] {
        CAboutDlg about(&window);
        static_cast<void>(about.exec());
    });
}

QtArguments::QtArguments(int argc, char** argv) {
    m_argv[0] =
        (argc > 0 && argv != nullptr && argv[0] != nullptr) ? argv[0] : gFallbackProgramName.chars;
}

QString applicationNameFromPath(const QString& programPath) {
    const QString file = QFileInfo(programPath).fileName();
    const qsizetype dot = file.lastIndexOf(QLatin1Char('.'));
    if (dot <= 0) {
        return file;
    }
    return file.left(dot);
}

void configureApplication() {
    configureApplication(QStringLiteral(OMBRIX_APP_ID));
}

void configureApplication(const QString& desktopId) {
    // applicationFilePath reads the running program's own path, with every link resolved.
    QString name = applicationNameFromPath(QCoreApplication::applicationFilePath());
    if (name.isEmpty()) {
        name = applicationNameFromPath(QCoreApplication::arguments().value(0));
    }
    QCoreApplication::setApplicationName(name);
    // Lets a Wayland compositor match the window to its desktop entry and icon.
    QGuiApplication::setDesktopFileName(desktopId);
    const QIcon icon = loadApplicationIcon();
    if (!icon.isNull()) {
        QApplication::setWindowIcon(icon);
    }
}

int applicationMain(int argc, char** argv) {
    QtArguments arguments(argc, argv);
    std::optional<DisplayStartGuard> displayStart;
    displayStart.emplace(applicationNameFromPath(QString::fromLocal8Bit(arguments.argv()[0])));
    QApplication qt(arguments.argc(), arguments.argv());
    displayStart.reset();
    configureApplication();

    CRecordCalculatorApp application;
    static_cast<void>(application.start());
    return 0;
}

} // namespace ombrix
