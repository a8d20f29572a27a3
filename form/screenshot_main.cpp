// Renders the calculator window, as it opens, to the PNG file named by the first argument; with
// --planner PLAN.json OUT.png, the site planner opened with that plan instead.
#include "core/plan_file.h"
#include "form/planner/site_planner_dlg.h"
#include "form/record_calculator_dlg.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPixmap>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

int main(int argc, char** argv) {
    const bool planner = argc == 4 && std::strcmp(argv[1], "--planner") == 0;
    if (argc != 2 && !planner) {
        std::fprintf(stderr, "usage: %s OUTPUT.png\n       %s --planner PLAN.json OUTPUT.png\n",
                     argv[0], argv[0]);
        return 2;
    }
    // No display is needed: the window is painted into an image.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    int qtArgc = 1;
    QApplication app(qtArgc, argv);

    std::unique_ptr<QWidget> window;
    if (planner) {
        QFile file(QString::fromLocal8Bit(argv[2]));
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", argv[2]);
            return 1;
        }
        const QByteArray text = file.readAll();
        const auto plan = ombrix::readPlanJson(
            std::string_view(text.constData(), static_cast<std::size_t>(text.size())), argv[2]);
        if (!plan) {
            std::fprintf(stderr, "%s\n", plan.error.c_str());
            return 1;
        }
        auto dialog = std::make_unique<ombrix::SitePlannerDlg>(*plan.value);
        // Shows the file name in the title, as opening the file in the window does.
        dialog->openFile(QString::fromLocal8Bit(argv[2]));
        window = std::move(dialog);
    } else {
        window = std::make_unique<ombrix::CRecordCalculatorDlg>();
    }
    window->show();
    QApplication::processEvents();
    const QPixmap picture = window->grab();
    const char* out = argv[argc - 1];
    if (!picture.save(QString::fromLocal8Bit(out), "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", out);
        return 1;
    }
    return 0;
}
