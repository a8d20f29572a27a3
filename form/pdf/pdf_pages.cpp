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
#include <QTextLayout>
#include <QTextTable>

#include <algorithm>
#include <utility>
#include <vector>

namespace ombrix::pdf {

namespace {

// The foot of each page below the text, in points: the rule and the page number.
constexpr double kFootRoom = 28.0;

// A block whose lines run on from the page before onto the page from `top`.
struct RunOnBlock {
    QTextBlock block;
    QPointF at; ///< where the block's layout stands in the document
};

// The middle of a line of a layout that stands at y: the line belongs to the page that holds it.
double lineMiddle(double y, const QTextLine& line) {
    return y + line.y() + line.height() / 2.0;
}

// The blocks that begin on a page before `top` and go on after it. Qt's text layout draws, with
// the lines within its clip, the last line above the clip too: hidden by the page's clip, but
// kept in the PDF's text, where a reader who copies the page or searches it meets the line twice.
std::vector<RunOnBlock> runOnBlocks(const QTextDocument& doc, double top) {
    std::vector<RunOnBlock> out;
    QAbstractTextDocumentLayout* layout = doc.documentLayout();
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const QTextLayout* lines = block.layout();
        if (lines == nullptr || lines->lineCount() < 2) {
            continue;
        }
        const QRectF rect = layout->blockBoundingRect(block);
        if (rect.top() >= top || rect.bottom() <= top) {
            continue;
        }
        // The block's rectangle is its lines' bounds, placed in the document.
        const QPointF at = rect.topLeft() - lines->boundingRect().topLeft();
        const double first = lineMiddle(at.y(), lines->lineAt(0));
        const double last = lineMiddle(at.y(), lines->lineAt(lines->lineCount() - 1));
        if (first < top && last >= top) {
            out.push_back({block, at});
        }
    }
    return out;
}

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
        // The layout places a line that it moves to the next page a fraction of a unit above the
        // page's top, where its text would be drawn, unseen, on the page before as well: the
        // layout's clip stops a unit above the foot.
        context.clip = clip.adjusted(0, 0, 0, -1.0);
        context.palette.setColor(QPalette::Text, Qt::black);
        // A block that runs on from the page before is hidden from the layout, and its lines that
        // belong to this page are drawn here.
        const std::vector<RunOnBlock> runOn = runOnBlocks(doc, clip.top());
        for (const RunOnBlock& shown : runOn) {
            QTextBlock(shown.block).setVisible(false);
        }
        doc.documentLayout()->draw(&on, context);
        on.setPen(Qt::black);
        for (const RunOnBlock& shown : runOn) {
            QTextBlock block = shown.block;
            block.setVisible(true);
            const QTextLayout* lines = block.layout();
            const QBrush ground = block.blockFormat().background();
            if (ground.style() != Qt::NoBrush) {
                on.fillRect(lines->boundingRect().translated(shown.at), ground);
            }
            for (int i = 0; i < lines->lineCount(); ++i) {
                const QTextLine line = lines->lineAt(i);
                const double middle = lineMiddle(shown.at.y(), line);
                if (middle >= clip.top() && middle < clip.bottom()) {
                    line.draw(&on, shown.at);
                }
            }
        }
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
