/*
 * Turns report content into a paged text document and paints it on a paged device, in memory as
 * PDF bytes or on to a file. paintReport gives the document its device and page size first, since
 * column widths and pictures are measured with them. ReportLayout then builds the document, moves
 * headings and tables that would be parted or broken, and counts the pages worth drawing, in that
 * order. The block numbers noted while building guide the moves. Pictures are placeholder
 * characters whose format holds an index into the drawings that ChartObject keeps.
 */
#include "form/pdf/report_pdf.h"

#include "core/version.h"
#include "form/pdf/pdf_pages.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFontMetricsF>
#include <QLocale>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextObjectInterface>
#include <QTextTable>

#include <algorithm>
#include <cmath>
#include <vector>

namespace ombrix::pdf {

namespace {

// Qt leaves the object types from UserObject upwards to applications, so this one does not clash
// with its own images and tables.
constexpr int kChartObjectType = QTextFormat::UserObject + 1;

// The picture takes the text width and this share of it in height, unless its part says.
constexpr double kChartAspect = 0.5;

// The foot of each page below the text, in points: the rule and the page number.
constexpr double kFootRoom = 28.0;

// The ground of a marked row: the row a reader looks for first.
const QColor kMarkFill{0xfb, 0xee, 0xc1};

// Lets the text document reserve the picture's place and hands the device's painter and that
// place to the caller's drawing when the page is drawn.
class ChartObject : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)

public:
    ChartObject() = default;

    // One handler serves every picture of a document; each picture's format names its own.
    int add(std::function<void(QPainter&, const QRectF&)> draw, QSizeF size) {
        // Pictures are only appended, so the index returned here stays valid for as long as the
        // document refers to it.
        m_charts.push_back({std::move(draw), size});
        return static_cast<int>(m_charts.size()) - 1;
    }

    // Called by the document layout to learn how much room the placeholder character needs. The
    // size is in device units, as addChart computed it.
    QSizeF intrinsicSize(QTextDocument*, int, const QTextFormat& format) override {
        const Chart* chart = find(format);
        return chart != nullptr ? chart->size : QSizeF();
    }

    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument*, int,
                    const QTextFormat& format) override {
        const Chart* chart = find(format);
        if (chart == nullptr || !chart->draw) {
            return;
        }
        // Whatever pen, font or transform the caller's drawing sets is undone, so the text after
        // the picture is not affected.
        painter->save();
        chart->draw(*painter, rect);
        painter->restore();
    }

    static constexpr int kIndexProperty = QTextFormat::UserProperty + 1;

private:
    struct Chart {
        std::function<void(QPainter&, const QRectF&)> draw;
        QSizeF size;
    };

    // Gives null for an index outside the list. The pointer holds only until the next add, which
    // may move the entries.
    const Chart* find(const QTextFormat& format) const {
        const int index = format.intProperty(kIndexProperty);
        return index >= 0 && static_cast<std::size_t>(index) < m_charts.size()
                   ? &m_charts[static_cast<std::size_t>(index)]
                   : nullptr;
    }

    std::vector<Chart> m_charts;
};

// Reads numbers in the C locale, whatever the user's settings: "12.5" is a number, "12.5 mm" is
// not.
bool isNumber(const QString& text) {
    bool ok = false;
    QLocale::c().toDouble(text, &ok);
    return ok;
}

// A column whose body cells are all numbers (or empty) reads right-aligned.
std::vector<bool> numericColumns(const ReportTable& table, int columns) {
    // Each column counts as numeric until a cell disproves it. The caller passes a column count at
    // least as large as the longest row, because the row's own length bounds the indexing below.
    std::vector<bool> numeric(static_cast<std::size_t>(columns), true);
    std::vector<bool> seen(static_cast<std::size_t>(columns), false);
    for (const QStringList& row : table.rows) {
        for (int column = 0; column < row.size(); ++column) {
            const auto index = static_cast<std::size_t>(column);
            const QString cell = row[column].trimmed();
            if (cell.isEmpty()) {
                continue;
            }
            seen[index] = true;
            if (!isNumber(cell)) {
                numeric[index] = false;
            }
        }
    }
    // A column with nothing but empty cells has disproved nothing, so it must also have shown a
    // number. Cells "3", "", "4.5" make a numeric column; "3", "n/a" or only empty cells do not.
    for (std::size_t column = 0; column < numeric.size(); ++column) {
        numeric[column] = numeric[column] && seen[column];
    }
    return numeric;
}

// Line ends as plan files may hold them, each as one line break within its paragraph.
QString plainLines(QString text) {
    // The pair goes first: "a\r\nb" then yields one break, where replacing the single '\r' first
    // would yield two. The line separator at the end keeps the text in one block, while insertText
    // would start a new block at each '\n'.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    return text;
}

// Device units per point, for measures that bypass the layout's own scaling: 300 dpi gives 4.17.
// Lengths in block and table formats go through pt() instead.
double devicePointUnits(const QPaintDevice& device) {
    return device.logicalDpiY() / 72.0;
}

// Appends content at the end of a document and notes where headings and tables landed. Call build
// once, then paginate, then pagesWithContent; the document needs its paint device and page size
// before build. The document is held by reference and has to outlive this object.
class ReportLayout {
public:
    explicit ReportLayout(QTextDocument& doc) : m_doc(doc), m_cursor(&doc) {}

    // The layout counts margins, paddings and borders in pixels of a 96 dpi screen and scales
    // them to the device itself.
    static double pt(double points) { return points * 96.0 / 72.0; }

    // Fixes the order of a report: title, subtitle, tables, picture, notes, then the parts in
    // their own order.
    void build(const ReportContent& content) {
        // One edit block: the document is laid out once, when it is complete, not after every
        // cell.
        m_cursor.beginEditBlock();
        m_doc.setDefaultFont(bodyFont());
        QTextFrameFormat root = m_doc.rootFrame()->frameFormat();
        // The page size already is the text area, so the document's usual margin would push the
        // text inwards from the left end of the footer's rule.
        root.setMargin(0);
        m_doc.rootFrame()->setFrameFormat(root);
        m_charts = new ChartObject;
        // The document owns the handler and deletes it, so the handler is still there when the
        // pages are drawn after the build.
        m_charts->setParent(&m_doc);
        m_doc.documentLayout()->registerHandler(kChartObjectType, m_charts);

        QTextBlockFormat titleFormat;
        titleFormat.setBottomMargin(pt(4.0));
        QTextCharFormat titleChars;
        titleChars.setFontFamilies({kBodyFamily});
        titleChars.setFontWeight(QFont::Bold);
        titleChars.setFontPointSize(20.0);
        titleChars.setForeground(kAccent);
        // A new document already holds one empty block. The title formats and fills that block;
        // inserting another would leave an empty line above it.
        m_cursor.setBlockFormat(titleFormat);
        m_cursor.setBlockCharFormat(titleChars);
        m_cursor.insertText(content.title, titleChars);

        if (!content.subtitle.isEmpty()) {
            QTextBlockFormat subtitleFormat;
            subtitleFormat.setBottomMargin(pt(6.0));
            QTextCharFormat subtitleChars;
            subtitleChars.setFontPointSize(11.0);
            subtitleChars.setForeground(kSubtitleText);
            m_cursor.insertBlock(subtitleFormat, subtitleChars);
            m_cursor.insertText(content.subtitle, subtitleChars);
        }

        for (const ReportTable& table : content.tables) {
            addTable(table, false);
        }
        if (content.chart) {
            if (!content.chartTitle.isEmpty()) {
                addHeading(content.chartTitle, false);
            }
            // A height of 0 chooses the default share of the text width.
            addChart(content.chart, 0.0);
        }
        for (const QString& note : content.notes) {
            addParagraph(note);
        }
        for (const ReportPart& part : content.parts) {
            addPart(part);
        }
        m_cursor.endEditBlock();
    }

    // A heading left alone at the foot of a page moves to the next page with what it leads, and
    // so does a table kept whole that would break.
    void paginate() {
        // Each round makes at most one move and starts over, because a page break shifts
        // everything below it and the rectangles already read no longer hold. It ends with the
        // first round that moves nothing, or after 100 rounds. Block numbers stay valid
        // throughout, since only formats change here.
        for (int round = 0; round < 100; ++round) {
            bool moved = false;
            for (const auto& [table, number, whole] : m_tables) {
                const QRectF frame = m_doc.documentLayout()->frameBoundingRect(table);
                const QTextBlock lead = m_doc.findBlockByNumber(number);
                const double leadTop = m_doc.documentLayout()->blockBoundingRect(lead).top();
                // A table whose first row does not fit starts on the next page, and its title
                // goes with it; a table kept whole goes there when it would break.
                const bool apart = pageOf(leadTop) != pageOf(frame.top());
                // One unit is taken off the bottom so that a table ending exactly at a page's foot
                // is not counted as broken: with pages 2800 high, a bottom of 2800 gives 2799 /
                // 2800, page 0. A table of nine tenths of a page or more is allowed to break, as
                // it might not fit on one page with its title.
                const bool broken = whole && pageOf(frame.top()) != pageOf(frame.bottom() - 1.0) &&
                                    frame.height() < pageHeight() * 0.9;
                // A lead that already starts a page is left alone. So no block is moved twice, and
                // a table that still breaks after its move does not keep the loop going.
                if (lead.blockFormat().pageBreakPolicy() == QTextFormat::PageBreak_Auto &&
                    (apart || broken)) {
                    QTextBlockFormat format = lead.blockFormat();
                    format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
                    QTextCursor(lead).setBlockFormat(format);
                    moved = true;
                    break;
                }
            }
            // Headings wait until no table moves, since a table's move can take its title along
            // and settle the matter.
            for (const int number : m_headings) {
                if (moved) {
                    break;
                }
                const QTextBlock heading = m_doc.findBlockByNumber(number);
                if (heading.blockFormat().pageBreakPolicy() != QTextFormat::PageBreak_Auto) {
                    continue;
                }
                const double bottom = m_doc.documentLayout()->blockBoundingRect(heading).bottom();
                // For a text block leadTop gives the foot of its first line, so a heading stays
                // where it is only when that line fits on the same page.
                if (pageOf(bottom) != pageOf(leadTop(heading.next()) + 1.0)) {
                    QTextBlockFormat format = heading.blockFormat();
                    format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
                    QTextCursor(heading).setBlockFormat(format);
                    moved = true;
                    break;
                }
            }
            if (!moved) {
                return;
            }
        }
    }

    // The pages up to the last that shows anything: a table's last row may fill a page to its
    // foot, and the empty line the document keeps after the table must not make a page of its
    // own.
    int pagesWithContent() const {
        QAbstractTextDocumentLayout* layout = m_doc.documentLayout();
        double bottom = 0.0;
        // Walks back from the end to the first block that is in a table or holds text. A picture
        // counts too, because its placeholder is a character of its block.
        for (QTextBlock block = m_doc.lastBlock(); block.isValid(); block = block.previous()) {
            if (QTextTable* table = QTextCursor(block).currentTable()) {
                bottom = layout->frameBoundingRect(table).bottom();
                break;
            }
            if (!block.text().isEmpty()) {
                bottom = layout->blockBoundingRect(block).bottom();
                break;
            }
        }
        // With pages 2800 high, a bottom of 2800 gives one page and a bottom of 2801 gives two.
        const int last = static_cast<int>(std::ceil(bottom / pageHeight())) - 1;
        // An empty report still gets one page. The inner maximum keeps the upper bound from
        // falling below the lower one, which std::clamp requires.
        return std::clamp(last + 1, 1, std::max(1, m_doc.pageCount()));
    }

private:
    // Reads only the fields that belong to the part's kind; newPage matters for headings and
    // tables and is ignored for the others.
    void addPart(const ReportPart& part) {
        switch (part.kind) {
        case ReportPart::Kind::Heading:
            addHeading(part.text, part.newPage);
            return;
        case ReportPart::Kind::Paragraph:
            addParagraph(part.text);
            return;
        case ReportPart::Kind::Lead:
            addLead(part.text);
            return;
        case ReportPart::Kind::Details:
            addDetails(part.details);
            return;
        case ReportPart::Kind::Table:
            addTable(part.table, part.newPage);
            return;
        case ReportPart::Kind::Chart:
            addChart(part.chart, part.chartHeight);
            return;
        }
    }

    void addHeading(const QString& text, bool newPage) {
        QTextBlockFormat format;
        // At the top of a page the space above a heading has nothing to set it apart from, so it
        // is dropped.
        format.setTopMargin(pt(newPage ? 0.0 : 14.0));
        format.setBottomMargin(pt(2.0));
        if (newPage) {
            format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        }
        QTextCharFormat chars;
        chars.setFontFamilies({kBodyFamily});
        chars.setFontWeight(QFont::Bold);
        chars.setFontPointSize(13.0);
        chars.setForeground(kAccent);
        m_cursor.insertBlock(format, chars);
        m_cursor.insertText(text, chars);
        // Content is added only after this block while building, so the number still names the
        // heading when paginate looks it up.
        m_headings.push_back(m_cursor.block().blockNumber());
    }

    void addParagraph(const QString& text) {
        QTextBlockFormat format;
        format.setLineHeight(125, QTextBlockFormat::ProportionalHeight);
        format.setBottomMargin(pt(6.0));
        // The default character format ends the style of the block before; without it a paragraph
        // after a heading could take on its bold and colour.
        m_cursor.insertBlock(format, QTextCharFormat());
        m_cursor.insertText(plainLines(text));
    }

    void addLead(const QString& text) {
        QTextBlockFormat format;
        format.setLineHeight(125, QTextBlockFormat::ProportionalHeight);
        format.setTopMargin(pt(8.0));
        format.setBottomMargin(pt(8.0));
        QTextCharFormat chars;
        chars.setFontPointSize(12.5);
        m_cursor.insertBlock(format, chars);
        m_cursor.insertText(plainLines(text), chars);
    }

    // Captions in the first column, texts of one line or several in the second; no borders.
    void addDetails(const QList<QStringList>& rows) {
        // Without rows nothing is inserted, not even the block that would separate the table from
        // the text above.
        if (rows.isEmpty()) {
            return;
        }
        m_cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
        QTextTableFormat format;
        format.setBorder(0);
        format.setBorderStyle(QTextFrameFormat::BorderStyle_None);
        format.setCellSpacing(0);
        format.setCellPadding(pt(1.5));
        format.setTopMargin(pt(4.0));
        format.setBottomMargin(pt(4.0));
        format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
        format.setColumnWidthConstraints({QTextLength(QTextLength::PercentageLength, 22),
                                          QTextLength(QTextLength::PercentageLength, 78)});
        QTextTable* table = m_cursor.insertTable(static_cast<int>(rows.size()), 2, format);
        QTextCharFormat caption;
        caption.setFontWeight(QFont::Bold);
        caption.setForeground(kSubtitleText);
        for (int row = 0; row < rows.size(); ++row) {
            const QStringList& cells = rows[row];
            // value() gives an empty string where a row is too short, so a row with a caption
            // alone leaves its second cell empty. Cells after the second are not shown.
            table->cellAt(row, 0).firstCursorPosition().insertText(cells.value(0), caption);
            table->cellAt(row, 1).firstCursorPosition().insertText(plainLines(cells.value(1)),
                                                                   QTextCharFormat());
        }
        // insertTable leaves the cursor in the first cell. Unless it goes back to the end of the
        // document, the next block would land inside the table.
        m_cursor.movePosition(QTextCursor::End);
    }

    void addTable(const ReportTable& content, bool newPage) {
        int columns = static_cast<int>(content.header.size());
        // The widest row decides: a header of three cells and a row of four make four columns, and
        // shorter rows leave their last cells empty.
        for (const QStringList& row : content.rows) {
            columns = std::max(columns, static_cast<int>(row.size()));
        }
        // A table without any cells is skipped together with its title and lead.
        if (columns == 0) {
            return;
        }
        if (!content.title.isEmpty()) {
            // The title is the first block of the table, so it takes the page break when one is
            // asked for.
            addHeading(content.title, newPage);
        }
        if (!content.lead.isEmpty()) {
            addParagraph(content.lead);
        }
        const bool hasHeader = !content.header.isEmpty();
        const int rows = static_cast<int>(content.rows.size()) + (hasHeader ? 1 : 0);
        if (rows == 0) {
            return;
        }
        QTextBlockFormat before;
        // With a title the break is already made; a second one here would leave the title alone on
        // its page.
        if (newPage && content.title.isEmpty()) {
            before.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        }
        // This empty block directly before the table is what leadTop recognises when it looks for
        // a table behind a heading.
        m_cursor.insertBlock(before, QTextCharFormat());
        // What moves to the next page with a table kept whole: its title, or the line it
        // stands on.
        const int lead =
            content.title.isEmpty() ? m_cursor.block().blockNumber() : m_headings.back();
        QTextTable* table = m_cursor.insertTable(rows, columns);
        m_tables.push_back({table, lead, content.keepTogether});
        const std::vector<bool> numeric = numericColumns(content, columns);
        // The row is a row of the finished table, header included. Alignment comes from the body
        // cells but goes for the header as well, so a header stands over its numbers.
        const auto fill = [table, &numeric](int row, const QStringList& cells) {
            for (int column = 0; column < cells.size(); ++column) {
                QTextCursor cell = table->cellAt(row, column).firstCursorPosition();
                if (numeric[static_cast<std::size_t>(column)]) {
                    QTextBlockFormat right = cell.blockFormat();
                    right.setAlignment(Qt::AlignRight);
                    cell.setBlockFormat(right);
                }
                cell.insertText(cells[column]);
            }
        };
        if (hasHeader) {
            fill(0, content.header);
        }
        for (int row = 0; row < content.rows.size(); ++row) {
            fill(row + (hasHeader ? 1 : 0), content.rows[row]);
        }
        // Comes after the filling, because it sets size and weight on the characters found in the
        // cells.
        styleTable(m_doc, table, pt(1.0));
        {
            QTextTableFormat format = table->format();
            QList<QTextLength> widths;
            // Widths given by the caller count only when there is one for each column; otherwise
            // all of them are measured.
            const QList<double> shares = content.columnWidths.size() == columns
                                             ? content.columnWidths
                                             : fittedColumns(content, columns);
            for (const double share : shares) {
                widths << QTextLength(QTextLength::PercentageLength, share);
            }
            format.setColumnWidthConstraints(widths);
            table->setFormat(format);
        }
        // styleTable has treated row 0 as a header. For a table without one, that row is body
        // text, so its repetition on later pages, its shading and its bold are all taken back.
        if (!hasHeader) {
            QTextTableFormat format = table->format();
            format.setHeaderRowCount(0);
            table->setFormat(format);
            for (int column = 0; column < columns; ++column) {
                QTextTableCell cell = table->cellAt(0, column);
                QTextTableCellFormat cellFormat = cell.format().toTableCellFormat();
                cellFormat.clearBackground();
                cellFormat.setFontWeight(QFont::Normal);
                cell.setFormat(cellFormat);
                QTextCursor cursor = cell.firstCursorPosition();
                cursor.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
                QTextCharFormat normal;
                normal.setFontWeight(QFont::Normal);
                cursor.mergeCharFormat(normal);
            }
        }
        // markedRow counts body rows, so with a header row 2 is table row 3. An index outside the
        // body marks nothing. This follows the step above, which would otherwise wipe the mark
        // from the first row of a table without a header.
        if (content.markedRow >= 0 && content.markedRow < content.rows.size()) {
            const int row = content.markedRow + (hasHeader ? 1 : 0);
            for (int column = 0; column < columns; ++column) {
                QTextTableCell cell = table->cellAt(row, column);
                QTextTableCellFormat cellFormat = cell.format().toTableCellFormat();
                cellFormat.setBackground(kMarkFill);
                cell.setFormat(cellFormat);
                QTextCursor cursor = cell.firstCursorPosition();
                cursor.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
                QTextCharFormat bold;
                bold.setFontWeight(QFont::Bold);
                cursor.mergeCharFormat(bold);
            }
        }
        m_cursor.movePosition(QTextCursor::End);
    }

    // Shares of the width that keep every word of a column on one line where the width allows,
    // and give what is left to the columns by how much more their texts want.
    QList<double> fittedColumns(const ReportTable& content, int columns) const {
        // Measuring with the document's own device gives widths in the same units as the page
        // width they are compared with below.
        const QPaintDevice* device = m_doc.documentLayout()->paintDevice();
        QFont body(kBodyFamily);
        // Has to match the size that styleTable gives the cells, or the measured words would not
        // be as wide as the drawn ones.
        body.setPointSizeF(9.0);
        QFont bold = body;
        bold.setWeight(QFont::Bold);
        const QFontMetricsF bodyMetrics(body, device);
        const QFontMetricsF boldMetrics(bold, device);
        const double units = device != nullptr ? devicePointUnits(*device) : 1.0;
        // Padding on both sides, the borders, and a little more, so that the layout's own
        // rounding never breaks a word that was measured to fit.
        const double room = 9.0 * units;
        // For each column, least is the width of its widest word and wanted that of its widest
        // line. Both start at the bare room, so an empty column keeps some width and neither sum
        // can be zero.
        std::vector<double> least(static_cast<std::size_t>(columns), room);
        std::vector<double> wanted(static_cast<std::size_t>(columns), room);
        // A header may take several lines, one word each; a body cell wants its whole lines.
        const auto measure = [&](const QStringList& cells, const QFontMetricsF& metrics,
                                 bool header) {
            for (int column = 0; column < std::min(columns, static_cast<int>(cells.size()));
                 ++column) {
                const auto at = static_cast<std::size_t>(column);
                for (const QString& line : cells[column].split(QLatin1Char('\n'))) {
                    if (!header) {
                        wanted[at] = std::max(wanted[at], metrics.horizontalAdvance(line) + room);
                    }
                    for (const QString& word : line.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                        least[at] = std::max(least[at], metrics.horizontalAdvance(word) + room);
                    }
                }
                // A header word may be wider than any body line. Raising wanted keeps it from
                // falling below least, so no column's part of the spare width is negative.
                wanted[at] = std::max(wanted[at], least[at]);
            }
        };
        measure(content.header, boldMetrics, true);
        for (const QStringList& row : content.rows) {
            measure(row, bodyMetrics, false);
        }
        const double width = m_doc.pageSize().width();
        double leastSum = 0.0;
        double wantedSum = 0.0;
        for (int column = 0; column < columns; ++column) {
            leastSum += least[static_cast<std::size_t>(column)];
            wantedSum += wanted[static_cast<std::size_t>(column)];
        }
        QList<double> shares;
        for (int column = 0; column < columns; ++column) {
            const auto at = static_cast<std::size_t>(column);
            double share = 0.0;
            // Everything fits: wanted widths 300 and 500 on a width of 1000 give 37.5 and 62.5
            // percent, and the spare width is spread in proportion.
            if (wantedSum <= width) {
                share = wanted[at] / wantedSum;
            } else if (leastSum < width) {
                // Only the words fit. With width 1000, least 200 and 300, wanted 400 and 900,
                // there are 500 to hand out over an extra of 800: the first column gets 200 + 500
                // * 200 / 800 = 325, or 32.5 percent, the second 675. The extra is above zero
                // here, as wantedSum exceeds the width and leastSum does not.
                const double extra = wantedSum - leastSum;
                share = (least[at] + (width - leastSum) * (wanted[at] - least[at]) / extra) / width;
            } else {
                // Not even the words fit, so the columns shrink alike and some words break: least
                // widths 600 and 900 give 40 and 60 percent.
                share = least[at] / leastSum;
            }
            shares << share * 100.0;
        }
        return shares;
    }

    // The height is in points and becomes device units: 180 points are 750 units at 300 dpi. Zero
    // or less takes half the text width.
    void addChart(const std::function<void(QPainter&, const QRectF&)>& draw, double heightPoints) {
        const double width = m_doc.pageSize().width();
        const QPaintDevice* device = m_doc.documentLayout()->paintDevice();
        const double units = device != nullptr ? devicePointUnits(*device) : 1.0;
        // A picture never runs over a page: the text document cannot break it.
        const double height = std::min(
            heightPoints > 0.0 ? heightPoints * units : width * kChartAspect, pageHeight() * 0.9);
        const int index = m_charts->add(draw, QSizeF(width, height));
        QTextBlockFormat format;
        format.setTopMargin(pt(4.0));
        format.setBottomMargin(pt(10.0));
        m_cursor.insertBlock(format, QTextCharFormat());
        QTextCharFormat object;
        object.setObjectType(kChartObjectType);
        object.setProperty(ChartObject::kIndexProperty, index);
        // The character stands for the picture in the text. Its object type leads the layout to
        // the registered handler, and the index property tells the handler which drawing is meant.
        m_cursor.insertText(QString(QChar::ObjectReplacementCharacter), object);
    }

    double pageHeight() const { return m_doc.pageSize().height(); }

    // Vertical positions run on through the whole document, with the pages stacked without gaps:
    // 5900 on pages 2800 high is page 2, counted from 0.
    int pageOf(double y) const { return static_cast<int>(y / pageHeight()); }

    // Where the first line after a heading stands: a table's top, or the block's first line.
    double leadTop(const QTextBlock& block) const {
        if (!block.isValid()) {
            return 0.0;
        }
        QTextCursor cursor(block);
        if (QTextTable* table = cursor.currentTable()) {
            return m_doc.documentLayout()->frameBoundingRect(table).top();
        }
        // An empty block holds the place of a table that follows it.
        if (block.text().isEmpty() && block.next().isValid()) {
            if (QTextTable* table = QTextCursor(block.next()).currentTable()) {
                return m_doc.documentLayout()->frameBoundingRect(table).top();
            }
        }
        const QTextLayout* layout = block.layout();
        if (layout && layout->lineCount() > 0) {
            // This is the foot of the first line, not its top, so the comparison in paginate asks
            // for room for a whole line.
            return layout->position().y() + layout->lineAt(0).y() + layout->lineAt(0).height();
        }
        // Without a laid-out line the top of the block's rectangle has to do.
        return m_doc.documentLayout()->blockBoundingRect(block).top();
    }

    QTextDocument& m_doc;
    // Stands at the end of the document between two additions; every method that inserts a table
    // puts it back there.
    QTextCursor m_cursor;
    // Owned by the document, and null until build has made it.
    ChartObject* m_charts = nullptr;
    // Block numbers in document order, titles of tables included; the last entry is the title of
    // the table just being added.
    std::vector<int> m_headings;
    // A table, the block that leads it (its title, or the line it stands on) and whether it is
    // kept whole.
    struct PlacedTable {
        QTextTable* table;
        // A block number, like those in m_headings.
        int lead;
        bool whole;
    };
    std::vector<PlacedTable> m_tables;
};

} // namespace

// This and the functions below set the kind together with the fields that addPart reads for it,
// and leave the rest at their defaults.
ReportPart ReportPart::heading(const QString& text, bool newPage) {
    ReportPart part;
    part.kind = Kind::Heading;
    part.text = text;
    part.newPage = newPage;
    return part;
}

ReportPart ReportPart::paragraph(const QString& text) {
    ReportPart part;
    part.kind = Kind::Paragraph;
    part.text = text;
    return part;
}

ReportPart ReportPart::lead(const QString& text) {
    ReportPart part;
    part.kind = Kind::Lead;
    part.text = text;
    return part;
}

ReportPart ReportPart::detailRows(const QList<QStringList>& rows) {
    ReportPart part;
    part.kind = Kind::Details;
    part.details = rows;
    return part;
}

ReportPart ReportPart::tablePart(const ReportTable& table, bool newPage) {
    ReportPart part;
    part.kind = Kind::Table;
    part.table = table;
    part.newPage = newPage;
    return part;
}

// The drawing is called later, while its page is painted, so whatever it captures by reference has
// to live until then.
ReportPart ReportPart::chartPart(std::function<void(QPainter&, const QRectF&)> draw,
                                 double heightPoints) {
    ReportPart part;
    part.kind = Kind::Chart;
    part.chart = std::move(draw);
    part.chartHeight = heightPoints;
    return part;
}

bool paintReport(const ReportContent& content, QPagedPaintDevice& device) {
    QTextDocument doc;
    // Set before the page size and the build, so that fonts, columns and pictures are measured for
    // the device that will show them.
    doc.documentLayout()->setPaintDevice(&device);
    const double pointUnits = devicePointUnits(device);
    // Takes the room for the foot off each page, so the layout breaks the text above it and
    // drawFooter has the strip to itself.
    doc.setPageSize(QSizeF(device.width(), device.height() - kFootRoom * pointUnits));
    ReportLayout layout(doc);
    layout.build(content);
    layout.paginate();

    QPainter painter;
    if (!painter.begin(&device)) {
        return false;
    }
    const double width = doc.pageSize().width();
    const double height = doc.pageSize().height();
    // Counted after paginate, whose page breaks can add pages.
    const int pages = layout.pagesWithContent();
    for (int page = 0; page < pages; ++page) {
        // The device already has its first page when painting begins, so three pages take two
        // calls of newPage.
        if (page > 0 && !device.newPage()) {
            return false;
        }
        painter.save();
        const QRectF clip(0, page * height, width, height);
        // Moves the wanted page of the tall document to the top of the device page. Setting the
        // clip afterwards keeps it in document coordinates, so lines of the neighbouring pages do
        // not show in the margins.
        painter.translate(0, -page * height);
        painter.setClipRect(clip);
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = clip;
        // Text without a colour of its own would otherwise follow the desktop's palette, which may
        // be light on dark.
        context.palette.setColor(QPalette::Text, Qt::black);
        doc.documentLayout()->draw(&painter, context);
        painter.restore();
        // Drawn after the restore: the foot lies below the clip, and its position is counted from
        // the top of the page.
        drawFooter(painter, doc, pointUnits, content.title, page, pages);
    }
    return painter.end();
}

QByteArray renderReportPdf(const ReportContent& content) {
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    {
        // The writer refers to the buffer, so its scope ends before the buffer is closed and read.
        QPdfWriter writer(&pdf);
        constexpr std::string_view kCreator = version::kApplicationName.view();
        setUpA4(writer, content.title,
                QString::fromUtf8(kCreator.data(), static_cast<qsizetype>(kCreator.size())));
        paintReport(content, writer);
    }
    pdf.close();
    return pdf.data();
}

bool writeReportPdf(const ReportContent& content, const QString& path, QString* reason) {
    // Returns false in every case, so a failing step can report and leave in one statement. The
    // reason is optional and may be null.
    const auto failed = [&](const QString& why) {
        if (reason) {
            *reason = QStringLiteral("Cannot write %1: %2").arg(path, why);
        }
        return false;
    };

    // The PDF is made in memory first, so that a file that cannot be written is known before
    // anything is on the disk, and the file appears whole or not at all.
    const QByteArray bytes = renderReportPdf(content);

    // QSaveFile writes to a temporary file and puts it in the place of the target on commit. Until
    // then a file already at the path keeps its contents.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return failed(file.errorString());
    }
    // A count below the full size means failure as well, not just -1.
    if (file.write(bytes) != bytes.size()) {
        // Taken before the cancelling, so the message is that of the write itself.
        const QString why = file.errorString();
        file.cancelWriting();
        return failed(why);
    }
    // The data may reach the disk only now, so an error can still appear here, and success is
    // reported only after it.
    if (!file.commit()) {
        return failed(file.errorString());
    }
    return true;
}

} // namespace ombrix::pdf

#include "report_pdf.moc"
