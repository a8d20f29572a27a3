#pragma once

// A report on A4 pages: a title and subtitle, bordered tables whose header row repeats on each
// page they run onto, a picture drawn by the caller, and closing paragraphs.

#include <QByteArray>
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
    QString title;                                       // e.g. "Site plan: lobby-and-parking.json"
    QString subtitle;                                    // e.g. program name, version and date
    QList<ReportTable> tables;                           // inputs, results, comparison, ...
    QString chartTitle;                                  // e.g. "GB per day by group"
    std::function<void(QPainter&, const QRectF&)> chart; // draws the bar picture, may be empty
    QStringList notes;                                   // paragraphs after the tables
};

/// The report as the bytes of an A4 PDF.
QByteArray renderReportPdf(const ReportContent& content);

/// Writes the report as an A4 PDF; false with the reason when the file cannot be written.
bool writeReportPdf(const ReportContent& content, const QString& path, QString* reason);

} // namespace ombrix::pdf
