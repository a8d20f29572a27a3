// Starts the calculator window and ends the process when it closes.
#include "form/record_calculator_dlg.h"

#include <QApplication>

int main(int /*argc*/, char** argv) {
    // Qt sees only the program's name: arguments, Qt's own options among them, change nothing.
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    QApplication app(qtArgc, qtArgv);

    CRecordCalculatorDlg dialog;
    dialog.exec();
    return 0;
}
