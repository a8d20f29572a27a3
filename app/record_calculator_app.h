#pragma once

#include <QString>

namespace ombrix {

class CRecordCalculatorDlg;

/// The application object: runs the calculator window as the one modal main window. It holds no
/// data; the process ends when start returns.
class CRecordCalculatorApp {
public:
    CRecordCalculatorApp() = default;
    ~CRecordCalculatorApp() = default;
    CRecordCalculatorApp(const CRecordCalculatorApp&) = delete;
    CRecordCalculatorApp& operator=(const CRecordCalculatorApp&) = delete;

    /// Constructs the calculator window without a parent, runs it until "Exit", Escape or its
    /// close box ends it, drops the result and destroys it. False: there is nothing more to run.
    bool start();

    /// Answers the window's About command with the About box, owned by that window.
    static void answerAboutCommand(CRecordCalculatorDlg& window);
};

/// The arguments handed to Qt: the program's name alone, so that no argument, Qt's own options
/// such as -reverse or -style among them, changes anything. Keeps its own storage, which must
/// outlive the QApplication made from it.
class QtArguments {
public:
    QtArguments(int argc, char** argv);
    QtArguments(const QtArguments&) = delete;
    QtArguments& operator=(const QtArguments&) = delete;

    int& argc() { return m_argc; }
    char** argv() { return m_argv; }

private:
    int m_argc = 1;
    char* m_argv[2] = {nullptr, nullptr};
};

/// The application's name from the program file's path: the file name without its directory and
/// its last extension ("Ombrix Record Calculator.EXE" gives "Ombrix Record Calculator"). A name
/// that would be left empty (".calc") is kept whole.
QString applicationNameFromPath(const QString& programPath);

/// Names the application after the program file that runs (symbolic links resolved, so the
/// terminal command keeps the installed program's name), gives it the desktop's id of its entry
/// and sets its icon; after QApplication exists. The calculator's id unless another is given.
void configureApplication();
void configureApplication(const QString& desktopId);

/// The program: Qt with the program's name only, the application set up, the calculator run.
/// The status is 0, or 1 when no display could be opened.
int applicationMain(int argc, char** argv);

} // namespace ombrix
