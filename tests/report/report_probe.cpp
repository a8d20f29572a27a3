// Makes the site report of each plan file given, as Export PDF makes it, for the Python
// cross-check:
//   report_probe PLAN.json OUT.pdf [PLAN.json OUT.pdf ...]
// A plan that cannot be read or is refused gives one line on standard error and exit code 1.

#include "core/plan_file.h"
#include "core/site_report.h"
#include "form/pdf/report_pdf.h"

#include <QDate>
#include <QFileInfo>
#include <QGuiApplication>

#include <iostream>
#include <string>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    if (argc < 3 || argc % 2 != 1) {
        std::cerr << "usage: report_probe PLAN.json OUT.pdf [PLAN.json OUT.pdf ...]\n";
        return 2;
    }
    const std::string today = QDate::currentDate().toString(Qt::ISODate).toStdString();
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string path = argv[i];
        const auto text = ombrix::readPlanFileText(path, path, ombrix::PlanFileSource::AnyFile);
        if (!text) {
            std::cerr << text.error << "\n";
            return 1;
        }
        const std::string name = QFileInfo(QString::fromStdString(path)).fileName().toStdString();
        const auto plan = ombrix::readPlanJson(*text.value, name);
        if (!plan) {
            std::cerr << plan.error << "\n";
            return 1;
        }
        if (const auto refusal = ombrix::checkPlan(*plan.value)) {
            std::cerr << name << ": " << refusal->field << ": " << refusal->reason << "\n";
            return 1;
        }
        QString reason;
        if (!ombrix::pdf::writeReportPdf(ombrix::siteReport(*plan.value, {name, today}),
                                         QString::fromLocal8Bit(argv[i + 1]), &reason)) {
            std::cerr << reason.toStdString() << "\n";
            return 1;
        }
    }
    return 0;
}
