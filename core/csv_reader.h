#pragma once

// CSV as spreadsheets write it: cells separated by commas, a cell in double quotes when it
// holds a comma, a quote (doubled) or a line break; blanks around an unquoted cell are
// dropped. Lines end in LF, CR LF or CR alone; blank lines and rows of empty cells only are
// skipped.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ombrix {

/// One cell and where it begins.
struct CsvCell {
    std::string text;
    std::size_t line = 1;   ///< from 1
    std::size_t column = 1; ///< from 1, in characters
};

/// The most cells of a row that are kept; the others are counted. A plan has far fewer
/// columns, so a row that long is refused by its count, or by a cell among those kept.
inline constexpr std::size_t kKeptCsvCells = 256;

/// One row of cells.
struct CsvRecord {
    std::size_t line = 0;       ///< the line the row begins on
    std::vector<CsvCell> cells; ///< the first kKeptCsvCells of them
    std::size_t count = 0;      ///< the cells of the row, kept or not
    std::size_t filled = 0;     ///< the cells up to the last that is not empty, kept or not
    bool blank = true;          ///< every cell is empty
};

/// A fault of the text: where and why.
struct CsvFault {
    std::size_t line = 0;
    std::size_t column = 0;
    std::size_t cell = 0; ///< the cell's position in its row
    std::string reason;
};

/// Reads the rows of a CSV text one at a time; a UTF-8 byte order mark at the start is passed.
class CsvReader {
public:
    explicit CsvReader(std::string_view text);

    /// The next row; none at the end of the text or at a fault, which fault() then gives.
    std::optional<CsvRecord> next();
    const std::optional<CsvFault>& fault() const { return m_fault; }

private:
    bool atLineEnd() const;
    void endLine();
    void skipSpaces();
    std::size_t columnAt(std::size_t offset);
    bool readCell(CsvCell& cell, const CsvRecord& record);
    std::optional<CsvRecord> readRecord();

    std::string_view m_text;
    std::size_t m_pos = 0;
    std::size_t m_line = 1;
    std::size_t m_lineStart = 0;
    std::size_t m_columnLineStart = 0;
    std::size_t m_columnOffset = 0;
    std::size_t m_column = 1;
    std::optional<CsvFault> m_fault;
};

} // namespace ombrix
