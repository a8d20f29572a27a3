#include "form/pdf/report_pdf.h"

#include "core/version.h"
#include "form/pdf/pdf_pages.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QLocale>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextObjectInterface>
#include <QTextTable>

#include <algorithm>
#include <vector>

namespace ombrix::pdf {

namespace {

constexpr int kChartObjectType = QTextFormat::UserObject + 1;

// The picture takes the text width and this share of it in height.
constexpr double kChartAspect = 0.5;

// Lets the text document reserve the picture's place and hands the PDF painter and that place
// to the caller's drawing when the page is drawn.
class ChartObject : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)

public:
    ChartObject(std::function<void(QPainter&, const QRectF&)> draw, QSizeF size)
        : m_draw(std::move(draw)), m_size(size) {}

    QSizeF intrinsicSize(QTextDocument*, int, const QTextFormat&) override { return m_size; }

    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument*, int,
                    const QTextFormat&) override {
        painter->save();
        m_draw(*painter, rect);
        painter->restore();
    }

private:
    std::function<void(QPainter&, const QRectF&)> m_draw;
    QSizeF m_size;
};

bool isNumber(const QString& text) {
    bool ok = false;
    QLocale::c().toDouble(text, &ok);
    return ok;
}

// A column whose body cells are all numbers (or empty) reads right-aligned.
std::vector<bool> numericColumns(const ReportTable& table, int columns) {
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
    for (std::size_t column = 0; column < numeric.size(); ++column) {
        numeric[column] = numeric[column] && seen[column];
    }
    return numeric;
}

class ReportLayout {
public:
    explicit ReportLayout(QTextDocument& doc) : m_doc(doc), m_cursor(&doc) {}

    // The layout counts margins, paddings and borders in pixels of a 96 dpi screen and scales
    // them to the writer itself.
    static double pt(double points) { return points * 96.0 / 72.0; }

    void build(const ReportContent& content) {
        // One edit block: the document is laid out once, when it is complete, not after every
        // cell.
        m_cursor.beginEditBlock();
        m_doc.setDefaultFont(bodyFont());
        QTextFrameFormat root = m_doc.rootFrame()->frameFormat();
        root.setMargin(0);
        m_doc.rootFrame()->setFrameFormat(root);

        QTextBlockFormat titleFormat;
        titleFormat.setBottomMargin(pt(4.0));
        QTextCharFormat titleChars;
        titleChars.setFontFamilies({kBodyFamily});
        titleChars.setFontWeight(QFont::Bold);
        titleChars.setFontPointSize(20.0);
        titleChars.setForeground(kAccent);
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
            addTable(table);
        }
        if (content.chart) {
            addChart(content.chartTitle, content.chart);
        }
        for (const QString& note : content.notes) {
            QTextBlockFormat noteFormat;
            noteFormat.setLineHeight(125, QTextBlockFormat::ProportionalHeight);
            noteFormat.setBottomMargin(pt(6.0));
            m_cursor.insertBlock(noteFormat, QTextCharFormat());
            m_cursor.insertText(note);
        }
        m_cursor.endEditBlock();
    }

    // A heading left alone at the foot of a page moves to the next page with what it leads.
    void paginate() {
        for (int round = 0; round < 100; ++round) {
            bool moved = false;
            for (const int number : m_headings) {
                const QTextBlock heading = m_doc.findBlockByNumber(number);
                if (heading.blockFormat().pageBreakPolicy() != QTextFormat::PageBreak_Auto) {
                    continue;
                }
                const double bottom = m_doc.documentLayout()->blockBoundingRect(heading).bottom();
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

private:
    void addHeading(const QString& text) {
        QTextBlockFormat format;
        format.setTopMargin(pt(14.0));
        format.setBottomMargin(pt(2.0));
        QTextCharFormat chars;
        chars.setFontFamilies({kBodyFamily});
        chars.setFontWeight(QFont::Bold);
        chars.setFontPointSize(13.0);
        chars.setForeground(kAccent);
        m_cursor.insertBlock(format, chars);
        m_cursor.insertText(text, chars);
        m_headings.push_back(m_cursor.block().blockNumber());
    }

    void addTable(const ReportTable& content) {
        int columns = static_cast<int>(content.header.size());
        for (const QStringList& row : content.rows) {
            columns = std::max(columns, static_cast<int>(row.size()));
        }
        if (columns == 0) {
            return;
        }
        if (!content.title.isEmpty()) {
            addHeading(content.title);
        }
        const bool hasHeader = !content.header.isEmpty();
        const int rows = static_cast<int>(content.rows.size()) + (hasHeader ? 1 : 0);
        if (rows == 0) {
            return;
        }
        m_cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
        QTextTable* table = m_cursor.insertTable(rows, columns);
        const std::vector<bool> numeric = numericColumns(content, columns);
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
        styleTable(m_doc, table, pt(1.0));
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
        m_cursor.movePosition(QTextCursor::End);
    }

    void addChart(const QString& title, const std::function<void(QPainter&, const QRectF&)>& draw) {
        if (!title.isEmpty()) {
            addHeading(title);
        }
        const double width = m_doc.pageSize().width();
        auto* handler = new ChartObject(draw, QSizeF(width, width * kChartAspect));
        handler->setParent(&m_doc);
        m_doc.documentLayout()->registerHandler(kChartObjectType, handler);
        QTextBlockFormat format;
        format.setTopMargin(pt(4.0));
        format.setBottomMargin(pt(10.0));
        m_cursor.insertBlock(format, QTextCharFormat());
        QTextCharFormat object;
        object.setObjectType(kChartObjectType);
        m_cursor.insertText(QString(QChar::ObjectReplacementCharacter), object);
    }

    double pageHeight() const { return m_doc.pageSize().height(); }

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
            return layout->position().y() + layout->lineAt(0).y() + layout->lineAt(0).height();
        }
        return m_doc.documentLayout()->blockBoundingRect(block).top();
    }

    QTextDocument& m_doc;
    QTextCursor m_cursor;
    std::vector<int> m_headings;
};

} // namespace

QByteArray renderReportPdf(const ReportContent& content) {
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&pdf);
        constexpr std::string_view kCreator = version::kApplicationName.view();
        setUpA4(writer, content.title,
                QString::fromUtf8(kCreator.data(), static_cast<qsizetype>(kCreator.size())));
        QTextDocument doc;
        setUpDocument(doc, writer);
        ReportLayout layout(doc);
        layout.build(content);
        layout.paginate();
        const double pointUnits = unitsPerPoint(writer);
        drawPages(doc, writer, [&](QPainter& painter, int page, int pages) {
            drawFooter(painter, doc, pointUnits, content.title, page, pages);
        });
    }
    pdf.close();
    return pdf.data();
}

bool writeReportPdf(const ReportContent& content, const QString& path, QString* reason) {
    const auto failed = [&](const QString& why) {
        if (reason) {
            *reason = QStringLiteral("Cannot write %1: %2").arg(path, why);
        }
        return false;
    };

    // The PDF is made in memory first, so that a file that cannot be written is known before
    // anything is on the disk, and the file appears whole or not at all.
    const QByteArray bytes = renderReportPdf(content);

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return failed(file.errorString());
    }
    if (file.write(bytes) != bytes.size()) {
        const QString why = file.errorString();
        file.cancelWriting();
        return failed(why);
    }
    if (!file.commit()) {
        return failed(file.errorString());
    }
    return true;
}

} // namespace ombrix::pdf

#include "report_pdf.moc"
