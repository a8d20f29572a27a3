/*
 * Prepares a PDF writer, styles a text document and paints it page by page. The writer's
 * resolution and margins decide every later measure, so setUpA4 has to come before textPageSize,
 * setUpDocument and drawPages. The laid-out document is one tall strip of equal pages; drawPages
 * moves that strip up one page height at a time and clips it. The callback then draws around the
 * text, for which drawFooter is suited.
 */
#include "form/pdf/pdf_pages.h"

#include <QAbstractTextDocumentLayout>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include <algorithm>
#include <utility>
#include <vector>

namespace ombrix::pdf {

namespace {

// The foot of each page below the text, in points: the rule and the page number.
constexpr double kFootRoom = 28.0;

} // namespace

QFont bodyFont() {
    QFont body(kBodyFamily);
    body.setPointSizeF(10.0);
    return body;
}

void setUpA4(QPdfWriter& writer, const QString& title, const QString& creator) {
    writer.setResolution(300);
    writer.setTitle(title);
    writer.setCreator(creator);
    // The margins leave 166 by 253 mm for text and foot, which is about 1960 by 2988 units at 300
    // dpi.
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(22.0, 20.0, 22.0, 24.0), QPageLayout::Millimeter));
}

double unitsPerPoint(const QPdfWriter& writer) {
    return writer.resolution() / 72.0;
}

QSizeF textPageSize(const QPdfWriter& writer) {
    // At 300 dpi the foot takes 28 * 300 / 72, about 117 units, so the text gets about 2871 of the
    // 2988.
    return QSizeF(writer.width(), writer.height() - kFootRoom * unitsPerPoint(writer));
}

void setUpDocument(QTextDocument& doc, QPdfWriter& writer) {
    doc.documentLayout()->setPaintDevice(&writer);
    doc.setPageSize(textPageSize(writer));
}

void mergeBlockChars(QTextDocument& doc, const QTextBlock& block, const QTextCharFormat& format) {
    const auto restyled = [&format](QTextCharFormat chars) {
        if (format.hasProperty(QTextFormat::FontPointSize)) {
            chars.clearProperty(QTextFormat::FontSizeAdjustment);
        }
        chars.merge(format);
        return chars;
    };
    // The ranges are collected before any change, because setting a format can split or join the
    // fragments that the iterator walks over.
    std::vector<std::pair<int, int>> ranges;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        ranges.emplace_back(it.fragment().position(), it.fragment().length());
    }
    for (const auto& [position, length] : ranges) {
        QTextCursor cursor(&doc);
        cursor.setPosition(position);
        cursor.setPosition(position + length, QTextCursor::KeepAnchor);
        // A fragment has one format throughout, so the format read at the cursor holds for the
        // whole range. Properties that the new format does not name, such as bold, stay.
        cursor.setCharFormat(restyled(cursor.charFormat()));
    }
    // An empty block has no fragments; its height follows from this format, so it has to change
    // too.
    QTextCursor(block).setBlockCharFormat(restyled(block.charFormat()));
}

// Expects a table that is already filled, since bold and size are set on the characters present,
// and treats row 0 as the header. With 1.333 lengths per point the border would be 0.8 and is
// raised to 1.
void styleTable(QTextDocument& doc, QTextTable* table, double lengthPerPoint) {
    QTextTableFormat format = table->format();
    // A border thinner than one unit of the layout is not drawn at all.
    format.setBorder(std::max(0.6 * lengthPerPoint, 1.0));
    format.setBorderBrush(kRule);
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    format.setBorderCollapse(true);
    format.setCellSpacing(0);
    format.setCellPadding(2.2 * lengthPerPoint);
    format.setHeaderRowCount(1);
    format.setTopMargin(4.0 * lengthPerPoint);
    format.setBottomMargin(10.0 * lengthPerPoint);
    format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    table->setFormat(format);
    for (int column = 0; column < table->columns(); ++column) {
        QTextTableCell cell = table->cellAt(0, column);
        QTextTableCellFormat cellFormat = cell.format().toTableCellFormat();
        cellFormat.setBackground(kHeaderFill);
        cell.setFormat(cellFormat);
        QTextCursor cursor = cell.firstCursorPosition();
        cursor.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
        QTextCharFormat bold;
        bold.setFontWeight(QFont::Bold);
        cursor.mergeCharFormat(bold);
    }
    for (int row = 0; row < table->rows(); ++row) {
        for (int column = 0; column < table->columns(); ++column) {
            const QTextTableCell cell = table->cellAt(row, column);
            for (auto it = cell.begin(); !it.atEnd(); ++it) {
                const QTextBlock block = it.currentBlock();
                // The iterator of a cell also stops at nested frames, where there is no current
                // block.
                if (!block.isValid()) {
                    continue;
                }
                QTextBlockFormat blockFormat = block.blockFormat();
                blockFormat.setLineHeight(105, QTextBlockFormat::ProportionalHeight);
                blockFormat.setBottomMargin(0);
                blockFormat.setTopMargin(0);
                QTextCursor(block).setBlockFormat(blockFormat);
                QTextCharFormat small;
                small.setFontPointSize(9.0);
                mergeBlockChars(doc, block, small);
            }
        }
    }
}

void drawPages(QTextDocument& doc, QPdfWriter& writer,
               const std::function<void(QPainter&, int page, int pages)>& decorate) {
    QPainter painter(&writer);
    const double width = doc.pageSize().width();
    const double height = doc.pageSize().height();
    const int pages = doc.pageCount();
    for (int page = 0; page < pages; ++page) {
        if (page > 0) {
            writer.newPage();
        }
        painter.save();
        const QRectF clip(0, page * height, width, height);
        // Page 2 of a document with pages 2871 high is drawn shifted up by 5742. The clip is set
        // after the shift, so it is in document coordinates like the text.
        painter.translate(0, -page * height);
        painter.setClipRect(clip);
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = clip;
        context.palette.setColor(QPalette::Text, Qt::black);
        doc.documentLayout()->draw(&painter, context);
        painter.restore();
        // The painter is restored by now, so decorate works in page coordinates and may draw below
        // the text area.
        if (decorate) {
            decorate(painter, page, pages);
        }
    }
}

void drawFooter(QPainter& painter, const QTextDocument& doc, double pointUnits,
                const QString& title, int page, int pages) {
    const double width = doc.pageSize().width();
    // The rule stands 12 points below the text and the line of text takes 3 to 15 points below the
    // rule, so the foot ends at 27 of the 28 points that textPageSize keeps free.
    const double footerTop = doc.pageSize().height() + 12.0 * pointUnits;
    QFont footerFont(kBodyFamily);
    footerFont.setPointSizeF(8.0);
    painter.save();
    painter.setPen(QPen(kRule, 0.5 * pointUnits));
    painter.drawLine(QPointF(0, footerTop), QPointF(width, footerTop));
    painter.setFont(footerFont);
    painter.setPen(kFooterText);
    const QRectF footer(0, footerTop + 3.0 * pointUnits, width, 12.0 * pointUnits);
    painter.drawText(footer, Qt::AlignLeft | Qt::AlignTop, title);
    painter.drawText(footer, Qt::AlignRight | Qt::AlignTop,
                     QStringLiteral("Page %1 of %2").arg(page + 1).arg(pages));
    painter.restore();
}

} // namespace ombrix::pdf
