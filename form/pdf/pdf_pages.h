#pragma once

// The pages that the user guide and the reports share: A4 with fixed margins at 300 dpi, the
// fonts and colours, bordered tables with a shaded header row, the one loop that paints pages,
// and the foot of each page with its number.

#include <QColor>
#include <QFont>
#include <QSizeF>
#include <QString>

#include <functional>

class QPagedPaintDevice;
class QPaintDevice;
class QPainter;
class QPdfWriter;
class QTextBlock;
class QTextCharFormat;
class QTextDocument;
class QTextTable;

namespace ombrix::pdf {

/// Headings, the title band and the contents.
inline const QColor kAccent{0x0d, 0x3c, 0x78};
/// Table borders and the rule above the page number.
inline const QColor kRule{0x9a, 0xa8, 0xb5};
/// The header row of a table.
inline const QColor kHeaderFill{0xe3, 0xea, 0xf2};
/// Code blocks and inline code.
inline const QColor kCodeFill{0xf2, 0xf4, 0xf6};
/// Subtitles under a title.
inline const QColor kSubtitleText{0x44, 0x4c, 0x55};
/// The text in the foot of a page.
inline const QColor kFooterText{0x55, 0x5d, 0x66};

inline const QString kBodyFamily = QStringLiteral("DejaVu Sans");
inline const QString kMonoFamily = QStringLiteral("DejaVu Sans Mono");

/// The body font: DejaVu Sans at 10 points.
QFont bodyFont();

/// Sets the writer up for A4 portrait at 300 dpi with the pages' margins, and names the
/// document and the program that made it.
void setUpA4(QPdfWriter& writer, const QString& title, const QString& creator);

/// Device units of the writer per point.
double unitsPerPoint(const QPdfWriter& writer);

/// The size of the text on one of the device's pages, in its units: the foot of each page is
/// left free for the page number.
QSizeF textPageSize(const QPaintDevice& device);

/// Lays the document out on the writer's pages: its fonts measure with the writer, and its pages
/// are textPageSize(writer). A document laid out on pages relays the rest of itself after every
/// edit, so a document that is styled edit by edit is best set up after its styling.
void setUpDocument(QTextDocument& doc, QPdfWriter& writer);

/// Gives every character of a block the properties of format. A relative size that the
/// Markdown importer set on headings would win over a point size, so it is removed first.
void mergeBlockChars(QTextDocument& doc, const QTextBlock& block, const QTextCharFormat& format);

/// A thin solid border around every cell, a shaded bold header row that repeats on each page
/// the table runs onto, the full text width and 9-point cell text. The border, padding and
/// margins are given in points and scaled by lengthPerPoint, the layout's lengths per point.
void styleTable(QTextDocument& doc, QTextTable* table, double lengthPerPoint);

/// How a painting of pages ended.
enum class Painted {
    Done,      ///< every page is painted
    Cancelled, ///< the caller stopped it
    Failed,    ///< the device took no painter, or no new page
};

/// The one loop that paints pages, for the guide and the reports: for each of `pages` pages,
/// after the first a new page of the device, then `page` paints it (0-based). Stops, cancelled,
/// where `page` returns false.
Painted paintPages(QPainter& painter, QPagedPaintDevice& device, int pages,
                   const std::function<bool(QPainter&, int page)>& page);

/// Device units per point of a paint device.
double devicePointUnits(const QPaintDevice& device);

/// Draws the document's pages onto the writer through paintPages, one page of the writer per
/// page of the document. decorate then draws what goes around the text of a page (0-based) of
/// pages.
void drawPages(QTextDocument& doc, QPdfWriter& writer,
               const std::function<void(QPainter&, int page, int pages)>& decorate);

/// Draws the foot of a page below text of the size given: a rule, the title at the left, cut
/// to leave room, and "Page n of m" at the right.
void drawFooter(QPainter& painter, const QSizeF& textSize, double pointUnits, const QString& title,
                int page, int pages);

} // namespace ombrix::pdf
