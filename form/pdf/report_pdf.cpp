#include "form/pdf/report_pdf.h"

#include "core/site_report.h"
#include "core/version.h"
#include "form/pdf/pdf_pages.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextLayout>

#include <algorithm>
#include <array>
#include <cstdint>
#include <numeric>
#include <optional>
#include <utility>
#include <vector>

namespace ombrix::pdf {
namespace {

// The ground of a marked row: the row a reader looks for first.
const QColor kMarkFill{0xfb, 0xee, 0xc1};
const QColor kBarFill{0x34, 0x65, 0xa4};
const QColor kOthersFill{0x9a, 0xa8, 0xb5};

// Rows measured between two words of progress.
constexpr std::size_t kRowsBetweenProgress = 512;
// The share of the work that the layout takes; painting the pages takes the rest.
constexpr double kLayoutShare = 0.35;

QString qt(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The text without the blanks at its end, where a wrapped line breaks.
QString rightTrimmed(QString text) {
    qsizetype end = text.size();
    while (end > 0 && text[end - 1].isSpace()) {
        --end;
    }
    text.truncate(end);
    return text;
}

// A font, its metrics on the device and the distance from one of its lines to the next.
struct Face {
    Face(const QFont& face, const QPaintDevice* device, double spacing)
        : font(face), metrics(face, device), line(metrics.lineSpacing() * spacing) {}

    QFont font;
    QFontMetricsF metrics;
    double line;
};

QFont fontOf(double points, bool bold = false) {
    QFont font(kBodyFamily);
    font.setPointSizeF(points);
    if (bold) {
        font.setWeight(QFont::Bold);
    }
    return font;
}

enum FaceId : std::uint8_t {
    kTitleFace,
    kSubtitleFace,
    kHeadingFace,
    kBodyFace,
    kLeadFace,
    kCaptionFace,
    kDetailFace,
    kBarFace,
    kFaceCount
};

// What one placed thing on a page is: a line of text, a row of a table or of details, or the
// bars of a picture.
struct Item {
    enum class Kind : std::uint8_t { Line, Row, Bars };

    Kind kind = Kind::Line;
    FaceId face = kBodyFace;
    bool accent = false; ///< a line in the accent colour, or in the subtitle's
    bool subdued = false;
    bool closes = false; ///< a row whose bottom border ends its table on the page
    int page = 0;
    double y = 0.0;
    double height = 0.0;
    int part = -1;  ///< the report's part of a row or the bars
    int index = -1; ///< a row of the part; -1 for a table's header
    QString text;   ///< a line's text
};

// A table's columns, the widths of its cells on one line (-1 for a text of several lines), its
// header's first, and the edges of its columns.
struct TableMeasure {
    std::size_t columns = 0;
    std::vector<float> widths;
    std::vector<double> edges;
    /// The header's face, the cells' and the marked rows': the tables' own, or smaller where a
    /// table's words and figures would not fit across the page in them.
    std::vector<Face> faces;
};

class ReportLayout {
public:
    ReportLayout(const Report& report, const QPaintDevice& device, const Progress& progress)
        : m_report(report), m_device(&device), m_progress(progress),
          m_units(devicePointUnits(device)), m_width(textPageSize(device).width()),
          m_height(textPageSize(device).height()), m_faces{Face(fontOf(20.0, true), m_device, 1.0),
                                                           Face(fontOf(11.0), m_device, 1.0),
                                                           Face(fontOf(13.0, true), m_device, 1.0),
                                                           Face(fontOf(10.0), m_device, 1.25),
                                                           Face(fontOf(12.5), m_device, 1.25),
                                                           Face(fontOf(10.0, true), m_device, 1.1),
                                                           Face(fontOf(10.0), m_device, 1.1),
                                                           Face(fontOf(8.5), m_device, 1.0)} {
        for (const ReportPart& part : report.parts) {
            m_totalRows += part.kind == ReportPart::Kind::Table ? part.table.rows.size() : 0;
        }
    }

    // The pages' lines and rows; false when the progress stops it.
    bool layOut() {
        m_rows.resize(m_report.parts.size());
        m_tables.resize(m_report.parts.size());
        addLines(qt(m_report.title), kTitleFace, true, false);
        m_y += pt(4.0);
        if (!m_report.subtitle.empty()) {
            addLines(qt(m_report.subtitle), kSubtitleFace, false, true);
            m_y += pt(6.0);
        }
        for (std::size_t at = 0; at < m_report.parts.size(); ++at) {
            if (!measure(at)) {
                return false;
            }
        }
        for (std::size_t at = 0; at < m_report.parts.size(); ++at) {
            const ReportPart& part = m_report.parts[at];
            if (part.newPage && m_y > 0.0) {
                newPage();
            }
            if (!place(at)) {
                return false;
            }
        }
        closeTable();
        return true;
    }

    int pages() const { return m_items.empty() ? 1 : m_items.back().page + 1; }

    // The items of one page, in the order they were placed.
    std::pair<std::size_t, std::size_t> itemsOf(int page) const {
        const auto first = std::lower_bound(m_items.begin(), m_items.end(), page,
                                            [](const Item& item, int p) { return item.page < p; });
        const auto last = std::lower_bound(first, m_items.end(), page + 1,
                                           [](const Item& item, int p) { return item.page < p; });
        return {static_cast<std::size_t>(first - m_items.begin()),
                static_cast<std::size_t>(last - m_items.begin())};
    }

    void paint(QPainter& painter, int page) {
        m_font = nullptr;
        const auto [first, last] = itemsOf(page);
        for (std::size_t i = first; i < last; ++i) {
            const Item& item = m_items[i];
            switch (item.kind) {
            case Item::Kind::Line:
                useFont(painter, m_faces[item.face]);
                painter.setPen(item.accent    ? kAccent
                               : item.subdued ? kSubtitleText
                                              : QColor(Qt::black));
                painter.drawText(QPointF(0.0, item.y + m_faces[item.face].metrics.ascent()),
                                 item.text);
                break;
            case Item::Kind::Row:
                paintRow(painter, item);
                break;
            case Item::Kind::Bars:
                paintBars(
                    painter,
                    QRectF(0.0, item.y + pt(kBarRoom / 2.0), m_width, item.height - pt(kBarRoom)),
                    m_report.parts[static_cast<std::size_t>(item.part)].bars);
                break;
            }
        }
        drawFooter(painter, QSizeF(m_width, m_height), m_units, qt(m_report.title), page, pages());
    }

private:
    // The picture's rows, in points: one line of its 8.5-point text with room around it.
    static constexpr double kBarRow = 15.0;
    static constexpr double kBarRoom = 6.0;
    // Padding inside a table's cells and a details row's, and the indent of a part of a row.
    static constexpr double kCellPadding = 2.2;
    static constexpr double kDetailPadding = 1.5;
    static constexpr double kIndent = 8.0;
    static constexpr double kDetailCaptionShare = 0.22;
    // The longest word of a column of texts that its width is made for; a longer one breaks.
    static constexpr double kLongestWordShare = 0.3;
    // The smallest share of their size that a table's faces take to fit across the page.
    static constexpr double kLeastTableScale = 0.7;

    double pt(double points) const { return points * m_units; }

    bool fits(double height) const { return m_y + height <= m_height + 0.01; }

    void newPage() {
        closeTable();
        ++m_page;
        m_y = 0.0;
        m_headerOnPage = false;
    }

    // A margin above a part, which the top of a page leaves out.
    void space(double points) {
        if (m_y > 0.0) {
            m_y += pt(points);
        }
    }

    // The part starts on the next page unless what must stay together fits on this one.
    void keep(double height) {
        if (m_y > 0.0 && !fits(height)) {
            newPage();
        }
    }

    void addItem(Item item) {
        item.page = m_page;
        item.y = m_y;
        m_y += item.height;
        m_items.push_back(std::move(item));
    }

    QStringList wrapped(const QString& text, FaceId face, double width) const {
        return wrapped(text, m_faces[face], width);
    }

    QStringList wrapped(const QString& text, const Face& f, double width) const {
        QStringList lines;
        for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
            // Nearly every cell is one short line: measured once, never laid out.
            if (f.metrics.horizontalAdvance(paragraph) <= width) {
                lines << paragraph;
                continue;
            }
            QTextLayout layout(paragraph, f.font, m_device);
            QTextOption option;
            option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
            layout.setTextOption(option);
            layout.beginLayout();
            for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
                line.setLineWidth(std::max(width, 1.0));
                lines << rightTrimmed(paragraph.mid(line.textStart(), line.textLength()));
            }
            layout.endLayout();
        }
        return lines;
    }

    void addLines(const QString& text, FaceId face, bool accent, bool subdued) {
        for (const QString& line : wrapped(text, face, m_width)) {
            Item item;
            item.kind = Item::Kind::Line;
            item.face = face;
            item.accent = accent;
            item.subdued = subdued;
            item.height = m_faces[face].line;
            item.text = line;
            keep(item.height);
            addItem(std::move(item));
        }
    }

    double headingHeight(const QString& text) const {
        return static_cast<double>(wrapped(text, kHeadingFace, m_width).size()) *
                   m_faces[kHeadingFace].line +
               pt(2.0);
    }

    void addHeading(const QString& text, double following) {
        space(14.0);
        keep(headingHeight(text) + following);
        addLines(text, kHeadingFace, true, false);
        m_y += pt(2.0);
    }

    static const Face& rowFace(const TableMeasure& m, const ReportRow* row) {
        if (row == nullptr) {
            return m.faces[0];
        }
        return m.faces[row->kind == ReportRow::Kind::Marked ? 2 : 1];
    }

    // The faces of a table's header, cells and marked rows at a share of their size.
    std::vector<Face> tableFaces(double scale) const {
        return {Face(fontOf(8.0 * scale, true), m_device, 1.05),
                Face(fontOf(8.5 * scale), m_device, 1.05),
                Face(fontOf(8.5 * scale, true), m_device, 1.05)};
    }

    // The width of a text on one line, or -1 for a text of several lines.
    static float widthOf(const std::string& text, const Face& face) {
        if (text.find('\n') != std::string::npos) {
            return -1.0F;
        }
        return static_cast<float>(face.metrics.horizontalAdvance(qt(text)));
    }

    // The least width of each column: its header's longest word, and its widest figure or,
    // in a column of texts, its longest word up to a share of the page.
    std::vector<double> leastWidths(const ReportTable& table, const TableMeasure& m) const {
        // Both paddings, and a little more, so that rounding never breaks a word measured to fit.
        const double pad = 2.0 * pt(kCellPadding) + pt(1.0);
        const double longestWord = m_width * kLongestWordShare;
        std::vector<double> least(m.columns, pad);
        const auto words = [&](const std::string& text, const Face& face, std::size_t c,
                               double indent) {
            // The core's texts hold no control characters: blanks part their words.
            for (const QString& word : qt(text).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                least[c] =
                    std::max(least[c], std::min(face.metrics.horizontalAdvance(word), longestWord) +
                                           pad + indent);
            }
        };
        for (std::size_t c = 0; c < m.columns && c < table.header.size(); ++c) {
            words(table.header[c], m.faces[0], c, 0.0);
        }
        for (std::size_t row = 0; row < table.rows.size(); ++row) {
            const ReportRow& r = table.rows[row];
            if (r.kind == ReportRow::Kind::Note) {
                continue;
            }
            for (std::size_t c = 0; c < m.columns && c < r.cells.size(); ++c) {
                const bool number = c < table.numberColumns.size() && table.numberColumns[c];
                const double width = m.widths[(row + 1) * m.columns + c];
                const double indent = indentedCell(&r, c) ? pt(kIndent) : 0.0;
                if (number && width >= 0.0) {
                    least[c] = std::max(least[c], width + pad + indent);
                } else if (!r.cells[c].empty() && width + pad + indent > least[c]) {
                    words(r.cells[c], rowFace(m, &r), c, indent);
                }
            }
        }
        return least;
    }

    // The column edges of a table across the text width: its shares, each column widened to its
    // least width, and the others narrowed where they have room to give.
    std::vector<double> edgesOf(const ReportTable& table, const std::vector<double>& least) const {
        const std::size_t columns = least.size();
        std::vector<double> width(columns);
        double leastSum = 0.0;
        for (std::size_t c = 0; c < columns; ++c) {
            const double share = c < table.columnShares.size()
                                     ? table.columnShares[c]
                                     : 100.0 / static_cast<double>(columns);
            width[c] = m_width * share / 100.0;
            leastSum += least[c];
        }
        if (leastSum >= m_width) {
            for (std::size_t c = 0; c < columns; ++c) {
                width[c] = m_width * least[c] / leastSum;
            }
        } else {
            double wanted = 0.0;
            double spare = 0.0;
            for (std::size_t c = 0; c < columns; ++c) {
                wanted += std::max(least[c] - width[c], 0.0);
                spare += std::max(width[c] - least[c], 0.0);
            }
            for (std::size_t c = 0; c < columns && wanted > 0.0; ++c) {
                width[c] = width[c] < least[c] ? least[c]
                                               : width[c] - (width[c] - least[c]) * wanted / spare;
            }
        }
        std::vector<double> edges{0.0};
        for (const double w : width) {
            edges.push_back(std::min(m_width, edges.back() + w));
        }
        edges.back() = m_width;
        return edges;
    }

    // The room for text in a cell of a table.
    double cellRoom(const std::vector<double>& edges, std::size_t column, bool indented) const {
        return edges[column + 1] - edges[column] - 2.0 * pt(kCellPadding) -
               (indented ? pt(kIndent) : 0.0);
    }

    static bool indentedCell(const ReportRow* row, std::size_t column) {
        return row != nullptr && row->kind == ReportRow::Kind::Part && column == 0;
    }

    double noteRoom() const { return m_width - 2.0 * pt(kCellPadding) - pt(kIndent); }

    // The lines of a row: the most of its cells, each one line where its width fits.
    double tableRowHeight(const TableMeasure& m, const ReportTable& table, std::size_t at,
                          const ReportRow* row) const {
        const Face& face = rowFace(m, row);
        const std::vector<std::string>& cells = row != nullptr ? row->cells : table.header;
        const float* widths = &m.widths[at * m.columns];
        qsizetype lines = 1;
        if (row != nullptr && row->kind == ReportRow::Kind::Note) {
            if (!cells.empty() && !(widths[0] >= 0.0F && widths[0] <= noteRoom())) {
                lines = wrapped(qt(cells.front()), face, noteRoom()).size();
            }
        } else {
            for (std::size_t c = 0; c < m.columns && c < cells.size(); ++c) {
                const double room = cellRoom(m.edges, c, indentedCell(row, c));
                if (widths[c] < 0.0F || widths[c] > room) {
                    lines = std::max(lines, wrapped(qt(cells[c]), face, room).size());
                }
            }
        }
        return static_cast<double>(lines) * face.line + 2.0 * pt(kCellPadding);
    }

    double detailHeight(const std::pair<std::string, std::string>& row) const {
        const double captionWidth = m_width * kDetailCaptionShare - 2.0 * pt(kDetailPadding);
        const double textWidth = m_width * (1.0 - kDetailCaptionShare) - 2.0 * pt(kDetailPadding);
        const qsizetype lines = std::max(wrapped(qt(row.first), kCaptionFace, captionWidth).size(),
                                         wrapped(qt(row.second), kDetailFace, textWidth).size());
        return static_cast<double>(lines) * m_faces[kDetailFace].line + 2.0 * pt(kDetailPadding);
    }

    // The width of each cell of a table on one line in its faces; false when the progress stops
    // it.
    bool measureCells(const ReportTable& table, TableMeasure& m) {
        for (std::size_t c = 0; c < m.columns && c < table.header.size(); ++c) {
            m.widths[c] = widthOf(table.header[c], m.faces[0]);
        }
        for (std::size_t row = 0; row < table.rows.size(); ++row) {
            const ReportRow& r = table.rows[row];
            const Face& face = rowFace(m, &r);
            for (std::size_t c = 0; c < m.columns && c < r.cells.size(); ++c) {
                m.widths[(row + 1) * m.columns + c] = widthOf(r.cells[c], face);
            }
            if (++m_rowsMeasured % kRowsBetweenProgress == 0 && !report(0.0)) {
                return false;
            }
        }
        return true;
    }

    // The heights of a part's rows, and a table's cells and columns, measured once.
    bool measure(std::size_t at) {
        const ReportPart& part = m_report.parts[at];
        std::vector<double>& heights = m_rows[at];
        if (part.kind == ReportPart::Kind::Details) {
            for (const auto& row : part.details) {
                heights.push_back(detailHeight(row));
            }
            return true;
        }
        if (part.kind != ReportPart::Kind::Table) {
            return true;
        }
        const ReportTable& table = part.table;
        TableMeasure& m = m_tables[at];
        m.columns = std::max(table.header.size(), table.columnShares.size());
        m.widths.assign((table.rows.size() + 1) * m.columns, 0.0F);
        // A table whose words and figures do not fit across the page in its faces takes smaller
        // ones, down to a least share of their size.
        std::vector<double> least;
        for (double scale = 1.0;;) {
            m.faces = tableFaces(scale);
            if (!measureCells(table, m)) {
                return false;
            }
            least = leastWidths(table, m);
            const double sum = std::accumulate(least.begin(), least.end(), 0.0);
            if (sum <= m_width || scale <= kLeastTableScale) {
                break;
            }
            scale = std::max(kLeastTableScale, scale * m_width / sum * 0.98);
        }
        m.edges = edgesOf(table, least);
        heights.reserve(table.rows.size() + 1);
        heights.push_back(table.header.empty() ? 0.0 : tableRowHeight(m, table, 0, nullptr));
        for (std::size_t row = 0; row < table.rows.size(); ++row) {
            heights.push_back(tableRowHeight(m, table, row + 1, &table.rows[row]));
        }
        return true;
    }

    bool report(double paintShare) const {
        if (!m_progress) {
            return true;
        }
        const double laidOut =
            m_totalRows > 0 ? static_cast<double>(m_rowsMeasured) / static_cast<double>(m_totalRows)
                            : 1.0;
        return m_progress(kLayoutShare * std::min(laidOut, 1.0) +
                          (1.0 - kLayoutShare) * paintShare);
    }

    // Where a body row and the part and note rows beneath it end.
    static std::size_t blockEnd(const ReportTable& table, std::size_t row) {
        std::size_t end = row + 1;
        while (end < table.rows.size() && (table.rows[end].kind == ReportRow::Kind::Part ||
                                           table.rows[end].kind == ReportRow::Kind::Note)) {
            ++end;
        }
        return end;
    }

    double blockHeight(std::size_t at, std::size_t from, std::size_t to) const {
        double height = 0.0;
        for (std::size_t row = from; row < to; ++row) {
            height += m_rows[at][row + 1];
        }
        return height;
    }

    // What must stay with a heading above the part: its first line, row or the picture.
    double firstUnit(std::size_t at) const {
        if (at >= m_report.parts.size()) {
            return 0.0;
        }
        const ReportPart& part = m_report.parts[at];
        switch (part.kind) {
        case ReportPart::Kind::Heading:
            return headingHeight(qt(part.text));
        case ReportPart::Kind::Paragraph:
            return m_faces[kBodyFace].line;
        case ReportPart::Kind::Lead:
            return pt(8.0) + m_faces[kLeadFace].line;
        case ReportPart::Kind::Details:
            return part.details.empty() ? 0.0 : detailHeightOfFirst(part);
        case ReportPart::Kind::Table:
            return tableStart(at);
        case ReportPart::Kind::Bars:
            return barsHeight(part);
        }
        return 0.0;
    }

    double detailHeightOfFirst(const ReportPart& part) const {
        return pt(4.0) + detailHeight(part.details.front());
    }

    // A table's lead, its header and its first rows kept together, below its title.
    double tableStart(std::size_t at) const {
        const ReportTable& table = m_report.parts[at].table;
        const std::size_t end = table.rows.empty() ? 0 : blockEnd(table, 0);
        double height = pt(4.0) + m_rows[at].front() + blockHeight(at, 0, end);
        if (!table.lead.empty()) {
            height += m_faces[kBodyFace].line + pt(6.0);
        }
        return height;
    }

    double barsHeight(const ReportPart& part) const {
        return std::min(pt(static_cast<double>(part.bars.size()) * kBarRow + kBarRoom),
                        m_height * 0.9);
    }

    bool place(std::size_t at) {
        const ReportPart& part = m_report.parts[at];
        switch (part.kind) {
        case ReportPart::Kind::Heading:
            addHeading(qt(part.text), firstUnit(at + 1));
            return true;
        case ReportPart::Kind::Paragraph:
            addLines(qt(part.text), kBodyFace, false, false);
            m_y += pt(6.0);
            return true;
        case ReportPart::Kind::Lead:
            space(8.0);
            addLines(qt(part.text), kLeadFace, false, false);
            m_y += pt(8.0);
            return true;
        case ReportPart::Kind::Details:
            space(4.0);
            for (std::size_t row = 0; row < part.details.size(); ++row) {
                Item item;
                item.kind = Item::Kind::Row;
                item.part = static_cast<int>(at);
                item.index = static_cast<int>(row);
                item.height = m_rows[at][row];
                keep(item.height);
                addItem(std::move(item));
            }
            m_y += pt(4.0);
            return true;
        case ReportPart::Kind::Table:
            return placeTable(at);
        case ReportPart::Kind::Bars: {
            space(4.0);
            Item item;
            item.kind = Item::Kind::Bars;
            item.part = static_cast<int>(at);
            item.height = barsHeight(part);
            keep(item.height);
            addItem(std::move(item));
            m_y += pt(10.0);
            return true;
        }
        }
        return true;
    }

    void addHeader(std::size_t at) {
        if (m_report.parts[at].table.header.empty() || m_headerOnPage) {
            return;
        }
        Item item;
        item.kind = Item::Kind::Row;
        item.part = static_cast<int>(at);
        item.index = -1;
        item.height = m_rows[at].front();
        addItem(std::move(item));
        m_lastRow = m_items.size() - 1;
        m_headerOnPage = true;
    }

    void addTableRow(std::size_t at, std::size_t row) {
        Item item;
        item.kind = Item::Kind::Row;
        item.part = static_cast<int>(at);
        item.index = static_cast<int>(row);
        item.height = m_rows[at][row + 1];
        addItem(std::move(item));
        m_lastRow = m_items.size() - 1;
    }

    // The last row of a table on its page draws the table's bottom border.
    void closeTable() {
        if (m_lastRow) {
            m_items[*m_lastRow].closes = true;
            m_lastRow.reset();
        }
    }

    bool placeTable(std::size_t at) {
        const ReportTable& table = m_report.parts[at].table;
        const double header = m_rows[at].front();
        if (table.keepTogether) {
            double whole = pt(4.0) + header + blockHeight(at, 0, table.rows.size());
            if (!table.title.empty()) {
                whole += pt(14.0) + headingHeight(qt(table.title));
            }
            if (!table.lead.empty()) {
                whole += static_cast<double>(wrapped(qt(table.lead), kBodyFace, m_width).size()) *
                             m_faces[kBodyFace].line +
                         pt(6.0);
            }
            if (whole <= m_height) {
                keep(whole);
            }
        }
        if (!table.title.empty()) {
            addHeading(qt(table.title), tableStart(at));
        }
        if (!table.lead.empty()) {
            addLines(qt(table.lead), kBodyFace, false, false);
            m_y += pt(6.0);
        }
        space(4.0);
        m_headerOnPage = false;
        for (std::size_t row = 0; row < table.rows.size();) {
            const std::size_t end = blockEnd(table, row);
            const double height = blockHeight(at, row, end);
            const double withHeader = height + (m_headerOnPage ? 0.0 : header);
            if (!fits(withHeader) && m_y > 0.0 && height + header <= m_height) {
                newPage();
            }
            addHeader(at);
            for (std::size_t r = row; r < end; ++r) {
                // A block taller than a page breaks between its rows.
                if (!fits(m_rows[at][r + 1]) && m_y > header + 0.01) {
                    newPage();
                    addHeader(at);
                }
                addTableRow(at, r);
            }
            row = end;
        }
        if (table.rows.empty()) {
            addHeader(at);
        }
        closeTable();
        m_y += pt(10.0);
        return true;
    }

    void useFont(QPainter& painter, const Face& face) {
        if (m_font != &face) {
            painter.setFont(face.font);
            m_font = &face;
        }
    }

    void drawLines(QPainter& painter, const QStringList& lines, const Face& f, double left,
                   double right, double top, bool alignRight) {
        useFont(painter, f);
        double baseline = top + f.metrics.ascent();
        for (const QString& line : lines) {
            const double x = alignRight ? right - f.metrics.horizontalAdvance(line) : left;
            painter.drawText(QPointF(x, baseline), line);
            baseline += f.line;
        }
    }

    // A cell's text between its left and right edges: one line, placed by its measured width,
    // or the lines it wraps into.
    void drawCell(QPainter& painter, const std::string& text, float width, const Face& face,
                  double left, double right, double top, bool alignRight) {
        if (width >= 0.0F && width <= right - left) {
            const double x = alignRight ? right - static_cast<double>(width) : left;
            painter.drawText(QPointF(x, top + face.metrics.ascent()), qt(text));
            return;
        }
        drawLines(painter, wrapped(qt(text), face, right - left), face, left, right, top,
                  alignRight);
    }

    void paintRow(QPainter& painter, const Item& item) {
        const ReportPart& part = m_report.parts[static_cast<std::size_t>(item.part)];
        if (part.kind == ReportPart::Kind::Details) {
            const auto& [caption, text] = part.details[static_cast<std::size_t>(item.index)];
            const double pad = pt(kDetailPadding);
            const double split = m_width * kDetailCaptionShare;
            painter.setPen(kSubtitleText);
            drawLines(painter, wrapped(qt(caption), kCaptionFace, split - 2.0 * pad),
                      m_faces[kCaptionFace], pad, split - pad, item.y + pad, false);
            painter.setPen(Qt::black);
            drawLines(painter, wrapped(qt(text), kDetailFace, m_width - split - 2.0 * pad),
                      m_faces[kDetailFace], split + pad, m_width - pad, item.y + pad, false);
            return;
        }
        const ReportTable& table = part.table;
        const TableMeasure& m = m_tables[static_cast<std::size_t>(item.part)];
        const std::vector<double>& edges = m.edges;
        const ReportRow* row =
            item.index < 0 ? nullptr : &table.rows[static_cast<std::size_t>(item.index)];
        const float* widths = &m.widths[static_cast<std::size_t>(item.index + 1) * m.columns];
        const Face& face = rowFace(m, row);
        const QRectF rect(0.0, item.y, m_width, item.height);
        if (row == nullptr) {
            painter.fillRect(rect, kHeaderFill);
        } else if (row->kind == ReportRow::Kind::Marked) {
            painter.fillRect(rect, kMarkFill);
        }
        const double pad = pt(kCellPadding);
        const double top = item.y + pad;
        const bool note = row != nullptr && row->kind == ReportRow::Kind::Note;
        useFont(painter, face);
        if (note) {
            painter.setPen(kSubtitleText);
            if (!row->cells.empty()) {
                drawCell(painter, row->cells.front(), widths[0], face, pad + pt(kIndent),
                         m_width - pad, top, false);
            }
        } else {
            painter.setPen(Qt::black);
            const std::vector<std::string>& cells = row != nullptr ? row->cells : table.header;
            for (std::size_t c = 0; c < m.columns && c < cells.size(); ++c) {
                if (cells[c].empty()) {
                    continue;
                }
                const bool indented = indentedCell(row, c);
                const bool right = c < table.numberColumns.size() && table.numberColumns[c];
                drawCell(painter, cells[c], widths[c], face,
                         edges[c] + pad + (indented ? pt(kIndent) : 0.0), edges[c + 1] - pad, top,
                         right);
            }
        }
        // A border thinner than one unit of the device is not drawn at all.
        painter.setPen(QPen(kRule, std::max(0.6 * m_units, 1.0)));
        painter.drawLine(QPointF(0.0, rect.top()), QPointF(m_width, rect.top()));
        if (item.closes) {
            painter.drawLine(QPointF(0.0, rect.bottom()), QPointF(m_width, rect.bottom()));
        }
        for (std::size_t e = 0; e < edges.size(); ++e) {
            if (note && e != 0 && e + 1 != edges.size()) {
                continue;
            }
            painter.drawLine(QPointF(edges[e], rect.top()), QPointF(edges[e], rect.bottom()));
        }
    }

    // The bars across the area, one row each: the name before the bar, the value with its unit
    // after it.
    void paintBars(QPainter& painter, const QRectF& area, const std::vector<ReportBar>& bars) {
        if (bars.empty() || area.width() <= 0.0 || area.height() <= 0.0) {
            return;
        }
        useFont(painter, m_faces[kBarFace]);
        const QFontMetricsF& metrics = m_faces[kBarFace].metrics;
        std::vector<QString> labels;
        std::vector<QString> values;
        double labelWidth = 0.0;
        double valueWidth = 0.0;
        double largest = 0.0;
        for (const ReportBar& bar : bars) {
            labels.push_back(qt(bar.label));
            values.push_back(qt(bar.valueText));
            labelWidth = std::max(labelWidth, metrics.horizontalAdvance(labels.back()));
            valueWidth = std::max(valueWidth, metrics.horizontalAdvance(values.back()));
            if (!bar.others) {
                largest = std::max(largest, bar.value);
            }
        }
        // The groups set the scale; a bar of all the others that is longer is cut, and shows it.
        if (largest <= 0.0) {
            largest = bars.back().value;
        }
        labelWidth = std::min(labelWidth, area.width() * 0.38);
        const double gap = metrics.averageCharWidth();
        const double barLeft = area.left() + labelWidth + gap;
        const double barSpace = std::max(0.0, area.right() - barLeft - valueWidth - gap);
        const double rowHeight = area.height() / static_cast<double>(bars.size());
        const double barHeight = std::max(1.0, rowHeight * 0.62);
        const double baselineOffset = (rowHeight + metrics.ascent() - metrics.descent()) / 2.0;
        for (std::size_t i = 0; i < bars.size(); ++i) {
            const ReportBar& bar = bars[i];
            const double top = area.top() + rowHeight * static_cast<double>(i);
            const double share = largest > 0.0 ? bar.value / largest : 0.0;
            const double length = barSpace * std::clamp(share, 0.0, 1.0);
            const QRectF rect(barLeft, top + (rowHeight - barHeight) / 2.0, length, barHeight);
            painter.fillRect(rect, bar.others ? kOthersFill : kBarFill);
            if (share > 1.0) {
                // Two slanted gaps near the end: the bar goes on beyond the scale.
                const double at = rect.right() - barHeight * 1.5;
                painter.setPen(QPen(Qt::white, barHeight * 0.18));
                for (const double x : {at, at + barHeight * 0.4}) {
                    painter.drawLine(QPointF(x, rect.bottom() + 0.5),
                                     QPointF(x + barHeight * 0.35, rect.top() - 0.5));
                }
            }
            painter.setPen(Qt::black);
            const QString label = metrics.elidedText(labels[i], Qt::ElideRight, labelWidth);
            painter.drawText(QPointF(area.left() + labelWidth - metrics.horizontalAdvance(label),
                                     top + baselineOffset),
                             label);
            painter.drawText(QPointF(rect.right() + gap, top + baselineOffset), values[i]);
        }
        painter.setPen(QPen(kRule, 0));
        painter.drawLine(QPointF(barLeft, area.top()), QPointF(barLeft, area.bottom()));
    }

    const Report& m_report;
    const QPaintDevice* m_device;
    const Progress& m_progress;
    double m_units;
    double m_width;
    double m_height;
    std::array<Face, kFaceCount> m_faces;
    std::vector<Item> m_items;
    // Each part's row heights, a table's header first; and a table's column edges.
    std::vector<std::vector<double>> m_rows;
    std::vector<TableMeasure> m_tables;
    std::size_t m_totalRows = 0;
    std::size_t m_rowsMeasured = 0;
    std::optional<std::size_t> m_lastRow;
    bool m_headerOnPage = false;
    int m_page = 0;
    double m_y = 0.0;
    const Face* m_font = nullptr;
};

} // namespace

Painted paintReport(const Report& report, QPainter& painter, QPagedPaintDevice& device,
                    const Progress& progress) {
    ReportLayout layout(report, device, progress);
    if (!layout.layOut()) {
        return Painted::Cancelled;
    }
    const int pages = layout.pages();
    return paintPages(painter, device, pages, [&](QPainter& on, int page) {
        layout.paint(on, page);
        return !progress ||
               progress(kLayoutShare + (1.0 - kLayoutShare) * static_cast<double>(page + 1) /
                                           static_cast<double>(pages));
    });
}

Painted paintReport(const Report& report, QPagedPaintDevice& device, const Progress& progress) {
    QPainter painter;
    if (!painter.begin(&device)) {
        return Painted::Failed;
    }
    const Painted painted = paintReport(report, painter, device, progress);
    return painter.end() || painted != Painted::Done ? painted : Painted::Failed;
}

QByteArray renderReportPdf(const Report& report, const Progress& progress) {
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    Painted painted = Painted::Failed;
    {
        QPdfWriter writer(&pdf);
        constexpr std::string_view kCreator = version::kApplicationName.view();
        setUpA4(writer, qt(report.title),
                QString::fromUtf8(kCreator.data(), static_cast<qsizetype>(kCreator.size())));
        painted = paintReport(report, writer, progress);
    }
    pdf.close();
    return painted == Painted::Done ? pdf.data() : QByteArray();
}

bool writeReportPdf(const Report& report, const QString& path, QString* reason) {
    const auto failed = [&](const QString& why) {
        if (reason) {
            *reason = QStringLiteral("Cannot write %1: %2").arg(path, why);
        }
        return false;
    };

    // The PDF is made in memory first, so that a file that cannot be written is known before
    // anything is on the disk, and the file appears whole or not at all.
    const QByteArray bytes = renderReportPdf(report);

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
