#include "form/pdf/report_pdf.h"

#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace ombrix::pdf {

bool writeReportPdf(const ReportContent& content, const QString& path, QString* reason) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (reason != nullptr) {
            *reason = file.errorString();
        }
        return false;
    }
    QPdfWriter writer(&file);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setResolution(96);
    QPainter painter(&writer);
    const QRectF page(0, 0, writer.width(), writer.height());
    double y = 0;
    const auto line = [&](const QString& text) {
        if (y > page.height() - 20) {
            writer.newPage();
            y = 0;
        }
        painter.drawText(QPointF(0, y + 14), text);
        y += 18;
    };
    line(content.title);
    line(content.subtitle);
    for (const ReportTable& table : content.tables) {
        line(table.title);
        line(table.header.join(QStringLiteral("  ")));
        for (const QStringList& row : table.rows) {
            line(row.join(QStringLiteral("  ")));
        }
    }
    if (content.chart) {
        writer.newPage();
        line(content.chartTitle);
        content.chart(painter, QRectF(0, y, page.width(), 300));
        y += 300;
    }
    for (const QString& note : content.notes) {
        line(note);
    }
    return painter.end();
}

} // namespace ombrix::pdf
