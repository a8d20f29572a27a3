#include "app/record_calculator_app.h"

#include "app/about_dlg.h"
#include "form/record_calculator_dlg.h"
#include "form/templates.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QPointer>

namespace {

QPointer<QWidget>& mainWindowPointer() {
    static QPointer<QWidget> window;
    return window;
}

// Used when the program was started with no name at all (an empty argument list).
char kFallbackProgramName[] = "Ombrix Record Calculator";

} // namespace

bool CRecordCalculatorApp::start() {
    CRecordCalculatorDlg window;
    attachMainWindow(window);
    // Whatever the run gives, a window that could not be shown included, the process ends.
    static_cast<void>(window.exec());
    return false;
}

QWidget* CRecordCalculatorApp::mainWindow() {
    return mainWindowPointer().data();
}

void CRecordCalculatorApp::attachMainWindow(CRecordCalculatorDlg& window) {
    mainWindowPointer() = &window;
    QObject::connect(&window, &CRecordCalculatorDlg::aboutBoxRequested, &window, [] {
        CAboutDlg about;
        static_cast<void>(about.exec());
    });
}

namespace ombrix {

QtArguments::QtArguments(int argc, char** argv) {
    m_argv[0] =
        (argc > 0 && argv != nullptr && argv[0] != nullptr) ? argv[0] : kFallbackProgramName;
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
    // applicationFilePath reads the running program's own path, with every link resolved.
    QString name = applicationNameFromPath(QCoreApplication::applicationFilePath());
    if (name.isEmpty()) {
        name = applicationNameFromPath(QCoreApplication::arguments().value(0));
    }
    QCoreApplication::setApplicationName(name);
#ifdef OMBRIX_APP_ID
    // Lets a Wayland compositor match the window to its desktop entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(OMBRIX_APP_ID));
#endif
    const QIcon icon = loadApplicationIcon();
    if (!icon.isNull()) {
        QApplication::setWindowIcon(icon);
    }
}

int applicationMain(int argc, char** argv) {
    QtArguments arguments(argc, argv);
    QApplication qt(arguments.argc(), arguments.argv());
    configureApplication();

    CRecordCalculatorApp application;
    static_cast<void>(application.start());
    return 0;
}

} // namespace ombrix
