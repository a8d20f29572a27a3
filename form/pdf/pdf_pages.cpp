#include "form/pdf/pdf_pages.h"

#include "core/site_report.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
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
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(22.0, 20.0, 22.0, 24.0), QPageLayout::Millimeter));
}

double unitsPerPoint(const QPdfWriter& writer) {
    return writer.resolution() / 72.0;
}

QSizeF textPageSize(const QPaintDevice& device) {
    return QSizeF(device.width(), device.height() - kFootRoom * devicePointUnits(device));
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
    std::vector<std::pair<int, int>> ranges;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        ranges.emplace_back(it.fragment().position(), it.fragment().length());
    }
    for (const auto& [position, length] : ranges) {
        QTextCursor cursor(&doc);
        cursor.setPosition(position);
        cursor.setPosition(position + length, QTextCursor::KeepAnchor);
        cursor.setCharFormat(restyled(cursor.charFormat()));
    }
    QTextCursor(block).setBlockCharFormat(restyled(block.charFormat()));
}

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

Painted paintPages(QPainter& painter, QPagedPaintDevice& device, int pages,
                   const std::function<bool(QPainter&, int page)>& page) {
    if (!painter.isActive()) {
        return Painted::Failed;
    }
    for (int at = 0; at < pages; ++at) {
        if (at > 0 && !device.newPage()) {
            return Painted::Failed;
        }
        painter.save();
        const bool painted = page(painter, at);
        painter.restore();
        if (!painted) {
            return Painted::Cancelled;
        }
    }
    return Painted::Done;
}

double devicePointUnits(const QPaintDevice& device) {
    return device.logicalDpiY() / 72.0;
}

void drawPages(QTextDocument& doc, QPdfWriter& writer,
               const std::function<void(QPainter&, int page, int pages)>& decorate) {
    QPainter painter(&writer);
    const double width = doc.pageSize().width();
    const double height = doc.pageSize().height();
    const int pages = doc.pageCount();
    paintPages(painter, writer, pages, [&](QPainter& on, int page) {
        on.save();
        const QRectF clip(0, page * height, width, height);
        on.translate(0, -page * height);
        on.setClipRect(clip);
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = clip;
        context.palette.setColor(QPalette::Text, Qt::black);
        doc.documentLayout()->draw(&on, context);
        on.restore();
        if (decorate) {
            decorate(on, page, pages);
        }
        return true;
    });
}

void drawFooter(QPainter& painter, const QSizeF& textSize, double pointUnits, const QString& title,
                int page, int pages) {
    const double width = textSize.width();
    const double footerTop = textSize.height() + 12.0 * pointUnits;
    QFont footerFont(kBodyFamily);
    footerFont.setPointSizeF(8.0);
    painter.save();
    painter.setPen(QPen(kRule, 0.5 * pointUnits));
    painter.drawLine(QPointF(0, footerTop), QPointF(width, footerTop));
    painter.setFont(footerFont);
    painter.setPen(kFooterText);
    const QRectF footer(0, footerTop + 3.0 * pointUnits, width, 12.0 * pointUnits);
    const QString number = QString::fromStdString(pageNumberText(page + 1, pages));
    const QFontMetricsF metrics(footerFont, painter.device());
    const double room = width - metrics.horizontalAdvance(number) - 12.0 * pointUnits;
    painter.drawText(footer, Qt::AlignLeft | Qt::AlignTop,
                     metrics.elidedText(title, Qt::ElideRight, std::max(room, 0.0)));
    painter.drawText(footer, Qt::AlignRight | Qt::AlignTop, number);
    painter.restore();
}

} // namespace ombrix::pdf
