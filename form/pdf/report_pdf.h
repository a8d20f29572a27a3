#pragma once

// Temporary stand-in of the PDF report library, replaced when the library is merged.

#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <functional>

class QPainter;

namespace ombrix::pdf {

struct ReportTable {
    QString title;
    QStringList header;
    QList<QStringList> rows;
};

struct ReportContent {
    QString title;
    QString subtitle;
    QList<ReportTable> tables;
    QString chartTitle;
    std::function<void(QPainter&, const QRectF&)> chart;
    QStringList notes;
};

/// Writes the report as an A4 PDF; false with the reason when the file cannot be written.
bool writeReportPdf(const ReportContent& content, const QString& path, QString* reason);

} // namespace ombrix::pdf
