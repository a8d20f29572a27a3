/*
 * Splits a CSV text into rows on demand. next() takes rows from readRecord, which takes cells from
 * readCell, and all of them advance one shared position while the line number and line start are
 * kept in step for reporting places. The first fault is stored and ends the reading for good. The
 * reader holds only a view, so the text must outlive it.
 */
#include "core/csv_reader.h"

namespace ombrix {

CsvReader::CsvReader(std::string_view text) : m_text(text) {
    constexpr std::string_view bom = "\xef\xbb\xbf";
    if (m_text.starts_with(bom)) {
        m_pos = bom.size();
        // The line start moves too, so that the mark is not counted and the first cell is at
        // column 1.
        m_lineStart = m_pos;
    }
}

bool CsvReader::atLineEnd() const {
    return m_pos >= m_text.size() || m_text[m_pos] == '\n' || m_text[m_pos] == '\r';
}

void CsvReader::endLine() {
    if (m_pos >= m_text.size()) {
        return;
    }
    if (m_text[m_pos] == '\r') {
        ++m_pos;
        // CR LF is passed as one break, so the line number rises once.
        if (m_pos < m_text.size() && m_text[m_pos] == '\n') {
            ++m_pos;
        }
    } else if (m_text[m_pos] == '\n') {
        ++m_pos;
    } else {
        return;
    }
    ++m_line;
    m_lineStart = m_pos;
}

std::size_t CsvReader::columnAt(std::size_t offset) {
    // Counted on from the last place asked for on the same line, so that a long line is
    // counted once, however many cells it has.
    if (m_columnLineStart != m_lineStart || m_columnOffset > offset) {
        m_columnLineStart = m_lineStart;
        m_columnOffset = m_lineStart;
        m_column = 1;
    }
    for (; m_columnOffset < offset && m_columnOffset < m_text.size(); ++m_columnOffset) {
        const auto byte = static_cast<unsigned char>(m_text[m_columnOffset]);
        // UTF-8 continuation bytes are not counted: in "é," the comma is at byte 2 but in column
        // 2, not 3.
        if (byte < 0x80 || byte > 0xbf) {
            ++m_column;
        }
    }
    return m_column;
}

void CsvReader::skipSpaces() {
    while (m_pos < m_text.size() && m_text[m_pos] == ' ') {
        ++m_pos;
    }
}

// Expects a fresh cell, as quoted text is appended to it. On success the position rests on a comma
// or a line end, which readRecord then passes.
bool CsvReader::readCell(CsvCell& cell, const CsvRecord& record) {
    skipSpaces();
    cell.line = m_line;
    cell.column = columnAt(m_pos);
    if (m_pos < m_text.size() && m_text[m_pos] == '"') {
        ++m_pos;
        for (;;) {
            if (m_pos >= m_text.size()) {
                // Reports where the cell began, not the end of the text where the search gave up.
                m_fault =
                    CsvFault{cell.line, cell.column, record.cells.size(), "wants a closing quote"};
                return false;
            }
            const char c = m_text[m_pos++];
            if (c == '"') {
                // Two quotes stand for one: "a""b" reads as a"b.
                if (m_pos < m_text.size() && m_text[m_pos] == '"') {
                    cell.text += '"';
                    ++m_pos;
                    continue;
                }
                break;
            }
            // A line break inside the quotes belongs to the cell; the lines still count.
            if (c == '\n' || c == '\r') {
                // For CR LF the CR is skipped in the count and the LF counts; both stay in the
                // cell's text.
                const bool pair = c == '\r' && m_pos < m_text.size() && m_text[m_pos] == '\n';
                if (!pair) {
                    ++m_line;
                    m_lineStart = m_pos;
                }
            }
            cell.text += c;
        }
        skipSpaces();
        if (!atLineEnd() && m_text[m_pos] != ',') {
            m_fault = CsvFault{m_line, columnAt(m_pos), record.cells.size(),
                               "wants a comma or the end of the line after the closing quote"};
            return false;
        }
        return true;
    }
    // Outside a quoted cell a quote is ordinary text, so 5" stays as it is.
    const std::size_t start = m_pos;
    while (!atLineEnd() && m_text[m_pos] != ',') {
        ++m_pos;
    }
    std::string_view raw = m_text.substr(start, m_pos - start);
    while (!raw.empty() && raw.back() == ' ') {
        raw.remove_suffix(1);
    }
    cell.text.assign(raw);
    return true;
}

std::optional<CsvRecord> CsvReader::readRecord() {
    CsvRecord record;
    record.line = m_line;
    for (;;) {
        CsvCell cell;
        if (!readCell(cell, record)) {
            return std::nullopt;
        }
        ++record.count;
        record.blank = record.blank && cell.text.empty();
        // The row a,,b,, has count 5 and filled 3. The text is examined before the cell is moved
        // away below.
        if (!cell.text.empty()) {
            record.filled = record.count;
        }
        if (record.cells.size() < kKeptCsvCells) {
            record.cells.push_back(std::move(cell));
        }
        if (m_pos < m_text.size() && m_text[m_pos] == ',') {
            ++m_pos;
            continue;
        }
        endLine();
        return record;
    }
}

std::optional<CsvRecord> CsvReader::next() {
    while (m_pos < m_text.size() && !m_fault) {
        auto record = readRecord();
        if (!record) {
            return std::nullopt;
        }
        // Blank lines and the rows of commas that spreadsheets leave below a table.
        if (!record->blank) {
            return record;
        }
    }
    return std::nullopt;
}

} // namespace ombrix
