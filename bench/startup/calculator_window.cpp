// The real calculator window, started as the program starts it, exiting right after its first
// paint.
#include "app/record_calculator_app.h"
#include "first_paint.h"
#include "form/record_calculator_dlg.h"

#include <QApplication>

int main(int argc, char** argv) {
    ombrix::QtArguments arguments(argc, argv);
    QApplication app(arguments.argc(), arguments.argv());
    ombrix::configureApplication();
    ombrix::CRecordCalculatorDlg dialog;
    ombrix::CRecordCalculatorApp::answerAboutCommand(dialog);
    ombrix::bench::quitAfterFirstPaint(dialog);
    dialog.show();
    return QApplication::exec();
}
