#pragma once

// A report on A4 pages: a title and subtitle, bordered tables whose header row repeats on each
// page they run onto, a picture drawn by the caller, and closing paragraphs; or, in place of
// those, parts in reading order (headings, paragraphs, a lead sentence, captioned details,
// tables, pictures). The same drawing makes the PDF and the pages of a printer.

#include <QByteArray>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <functional>

class QPainter;
class QPagedPaintDevice;

namespace ombrix::pdf {

struct ReportTable {
    QString title;
    QStringList header;
    QList<QStringList> rows;
    int markedRow = -1; ///< a body row shown bold on a shaded ground; -1 for none
    QString lead{};     ///< a paragraph between the title and the table
    /// The table and its title start a new page rather than break, where it fits on one.
    bool keepTogether = false;
    /// Each column's share of the width in per cent; empty for shares by the columns' texts.
    QList<double> columnWidths{};
};

/// One part of a report after its title and subtitle.
struct ReportPart {
    enum class Kind {
        Heading,   ///< text as a heading, kept on the page of what follows it
        Paragraph, ///< text, whose line breaks start new lines
        Lead,      ///< text a size larger than the body, for a summary
        Details,   ///< rows of a caption and a text, without borders
        Table,     ///< table, its title as a heading
        Chart,     ///< chart drawn across the text's width, chartHeight points high
    };

    Kind kind = Kind::Paragraph;
    QString text;
    QList<QStringList> details;
    ReportTable table;
    std::function<void(QPainter&, const QRectF&)> chart;
    double chartHeight = 0.0;
    bool newPage = false; ///< the part starts a page of its own

    static ReportPart heading(const QString& text, bool newPage = false);
    static ReportPart paragraph(const QString& text);
    static ReportPart lead(const QString& text);
    static ReportPart detailRows(const QList<QStringList>& rows);
    static ReportPart tablePart(const ReportTable& table, bool newPage = false);
    static ReportPart chartPart(std::function<void(QPainter&, const QRectF&)> draw,
                                double heightPoints);
};

struct ReportContent {
    QString title;                                       // e.g. "Site plan: lobby-and-parking.json"
    QString subtitle;                                    // e.g. program name, version and date
    QList<ReportTable> tables;                           // inputs, results, comparison, ...
    QString chartTitle;                                  // e.g. "GB per day by group"
    std::function<void(QPainter&, const QRectF&)> chart; // draws the bar picture, may be empty
    QStringList notes;                                   // paragraphs after the tables
    QList<ReportPart> parts;                             // after the notes, in reading order
};

/// The report as the bytes of an A4 PDF.
QByteArray renderReportPdf(const ReportContent& content);

/// Writes the report as an A4 PDF; false with the reason when the file cannot be written.
bool writeReportPdf(const ReportContent& content, const QString& path, QString* reason);

/// Lays the report out on the pages of a printer or a PDF writer, as it is set up, and draws
/// them, each with the title and "Page n of N" in its foot; no page is left without text. False
/// when the device cannot be painted on.
bool paintReport(const ReportContent& content, QPagedPaintDevice& device);

} // namespace ombrix::pdf
