// The real calculator window, exiting right after its first paint.
#include "first_paint.h"
#include "form/record_calculator_dlg.h"

#include <QApplication>

int main(int /*argc*/, char** argv) {
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    QApplication app(qtArgc, qtArgv);
    CRecordCalculatorDlg dialog;
    ombrix::bench::quitAfterFirstPaint(dialog);
    dialog.show();
    return QApplication::exec();
}
